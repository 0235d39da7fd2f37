#pragma once

#include "files/file_transfer_snapshot.h"
#include "link/wire/tolm_message.h"
#include "platform/pasteboard/pasteboard.h"
#include "sharing/clipboard/clipboard_assembly.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace brimvale {

// The two-way clipboard of a remote session: whatever the user copies on one device (text, or
// files) is offered to the other. Text travels as the one-shot clipboard's transfer; files are
// offered by name ("files"), fetched when the user on the other side accepts ("fetch"), sent by
// the file transfer engine through `upload`, and confirmed once on the peer's clipboard
// ("applied"); a "clear" withdraws an offer whose clipboard changed. Everything that arrives waits
// in `prompt` for the user; content a password manager marked secret is never offered.
// Main thread only.
class DesktopClipboard : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QString prompt READ prompt NOTIFY changed)

public:
    using Clock = ClipboardAssembly::Clock;
    using Send = std::function<void(const TolmMessage&)>;
    // Sends local files to the peer as the answer to the fetch of offer `offerID` (the engine's
    // sendClipboardFiles); `completion` runs once the engine no longer needs them.
    using Upload =
        std::function<void(const QStringList& paths, const QString& offerID, std::function<void()> completion)>;

    struct Hooks {
        std::function<PasteboardContent()> read;
        std::function<void(const QString&)> writeText;
        std::function<void(const QStringList&)> writeFiles;
        std::function<std::int64_t()> changeCount;
        std::function<bool()> secret;
    };
    static Hooks hooksFor(Pasteboard& pasteboard);

    static constexpr std::chrono::milliseconds kPollInterval{600};
    static constexpr qsizetype kMaxOfferedFiles = 100;
    // An accepted fetch whose transfers show no progress for this long gives up.
    static constexpr std::chrono::seconds kFetchStallLimit{30};

    // `watch` false leaves the clipboard unwatched until poll() is called (tests that poll).
    explicit DesktopClipboard(Hooks hooks, std::function<Clock::time_point()> now = &Clock::now, bool watch = true,
                              QObject* parent = nullptr);

    bool available() const { return available_; }
    bool controller() const { return controller_; }
    bool privacyPaused() const { return privacyPaused_; }
    // "Text from <peer> – Copy?" or "Files from <peer> – Copy?" while an offer waits; else empty.
    QString prompt() const;
    const QString& status() const { return status_; }

    void start(bool controller, Send send, Upload upload, QString peerName = {});
    void stop();
    void receive(const ClipboardWire& wire);
    void acceptPrompt();
    void declinePrompt();
    // Drops the prompt and every offer in flight (a privacy pause, a new session).
    void dropPendingOffers();
    void setPrivacyPaused(bool paused);
    // The files this side fetched have been placed (the paths of the received items).
    void filesReceived(const QStringList& paths);
    // The file transfers of this side as they stand. Only the transfers the peer's engine sent
    // for the accepted offer (clipboardTransferIDs) answer it: once all have been received they
    // go to the clipboard; one that ends otherwise ends the fetch with its reason.
    void transfersChanged(const std::vector<FileTransferItem>& items);
    // True while an accepted offer's files are awaited.
    bool fetching() const { return fetchingID_.has_value(); }

    // One look at the clipboard (the timer does it every 0.6 seconds); also gives up a fetch that
    // stalled for kFetchStallLimit.
    void poll();

Q_SIGNALS:
    void changed();
    // The user answered the question about a text from the peer: copied it, or not.
    void textPromptAnswered(bool copied);

private:
    void sendWire(const ClipboardWire& wire);
    void withdrawOffer();
    void setStatus(const QString& status);
    void endFetch();
    void failFetch(const QString& reason);

    Hooks hooks_;
    std::function<Clock::time_point()> now_;
    bool available_ = false;
    bool controller_ = false;
    bool privacyPaused_ = false;
    Send send_;
    Upload upload_;
    QString peerName_;
    QString status_;
    QTimer timer_;
    bool watch_ = true;
    ClipboardAssembly assembly_;
    std::int64_t lastChange_ = 0;
    std::optional<PasteboardContent> lastApplied_;  // what we wrote; not offered back
    std::optional<QString> offeredID_;              // our files offer standing with the peer
    QStringList offeredPaths_;
    std::optional<QString> pendingText_;
    std::optional<std::pair<QString, QStringList>> pendingFiles_;  // the peer's offer: id, names
    std::optional<QString> fetchingID_;
    std::map<QString, qsizetype> fetchIDs_;             // transfer id the peer's engine uses -> place in the offer
    std::map<qsizetype, QString> fetchedPaths_;         // place in the offer -> placed path
    std::map<QString, std::pair<QString, std::int64_t>> fetchProgress_;  // transfer id -> status, bytes
    Clock::time_point fetchActivity_{};
};

}  // namespace brimvale
