#pragma once

#include "link/wire/tolm_message.h"
#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"
#include "sharing/note/shared_note_session.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace brimvale {

class FileTransferModel;
class Pasteboard;
class RemoteClient;
class SharedNoteStore;

// The controller's clipboards and shared text over one remote client: the one-shot text
// clipboard, the two-way desktop clipboard and the shared Markdown text. Started from the host's
// "welcome" as its capabilities allow, handed the host's payloads, stopped when the session ends.
// One for the life of the process, made before the client it follows; main thread.
class RemoteSharingChannels : public QObject {
    Q_OBJECT

public:
    // Clipboard files go to the host through file transfer; `completion` runs once either way.
    using Upload = DesktopClipboard::Upload;

    struct Dependencies {
        Pasteboard* pasteboard = nullptr;
        SharedNoteStore* noteStore = nullptr;
        // Milliseconds since 1970, for the shared text's versions.
        std::function<std::int64_t()> now;
        // False: the desktop clipboard looks only when poll() is called (tests).
        bool watchClipboard = true;
    };

    explicit RemoteSharingChannels(Dependencies dependencies, QObject* parent = nullptr);
    ~RemoteSharingChannels() override;

    // Follows that client's sessions from now on; once. Until then nothing is sent.
    void attach(RemoteClient& client);

    TextClipboard& clipboard() { return clipboard_; }
    DesktopClipboard& desktopClipboard() { return desktopClipboard_; }
    SharedNoteSession& sharedNote() { return sharedNote_; }

    // Where clipboard files are handed to file transfer; none: a files offer sends nothing and
    // its completion runs at once.
    Upload upload;

    // Clipboard files go through this side's file transfers, both ways: the host's fetch of
    // what was copied here is sent by its engine, and the files fetched from the host reach the
    // clipboard once they have landed. Once, before the first session; `files` outlives this.
    void followFiles(FileTransferModel& files);

private:
    void welcomed(const TolmMessage& welcome);
    void receive(const TolmMessage& message);
    void connectionChanged(bool connected);
    void stopAll();
    // Sends on the session that was current when it was made; nothing after that session ended.
    std::function<void(const TolmMessage&)> sessionSend();

    RemoteClient* client_ = nullptr;
    TextClipboard clipboard_;
    DesktopClipboard desktopClipboard_;
    SharedNoteSession sharedNote_;
    std::uint64_t session_ = 0;
};

}  // namespace brimvale
