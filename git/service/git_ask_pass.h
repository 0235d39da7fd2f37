#pragma once

#include "core/cancellation_token.h"
#include "git/service/git_authenticate.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>

namespace brimvale {

// The credential relay of one git run. git (or ssh) runs the helper script with its question; the
// script leaves the question in the relay's private folder and waits on the folder's FIFO. Each
// poll() hands a new question to the authentication handler and writes an accepted answer (and one
// line feed) into the FIFO. A refused prompt or answer sets rejected(), and the runner then stops
// git. The folder, "brimvale-askpass-<UUID>" under the temporary folder (0700, FIFO 0600, script
// 0700), is removed by end().
class GitAskPass : public std::enable_shared_from_this<GitAskPass> {
public:
    static constexpr qsizetype kMaxBytes = 8192;
    static constexpr char kScript[] =
        "#!/bin/sh\numask 077\nprintf '%s' \"$1\" > \"$BRIMVALE_ASKPASS_DIR/prompt.tmp\" || exit 1\n"
        "/bin/mv \"$BRIMVALE_ASKPASS_DIR/prompt.tmp\" \"$BRIMVALE_ASKPASS_DIR/prompt\" || exit 1\n"
        "exec /bin/cat \"$BRIMVALE_ASKPASS_DIR/answer\"";

    // Makes the folder, the FIFO and the script. Throws FileError, leaving no folder behind.
    static std::shared_ptr<GitAskPass> make(const QString& requestID, GitAuthenticate authenticate);

    const QString& directory() const { return directory_; }
    QString helper() const;

    // One round: writes a waiting answer when the script's reader is there, or hands a new prompt
    // to the handler. Never blocks on another process.
    void poll();
    // The handler's result.
    void receive(const std::optional<QString>& answer);
    bool rejected() const;
    // Stops the relay for good, cancels a running handler and removes the folder.
    void end();

    // Whether a handler's answer can be written to git: at most kMaxBytes of UTF-8, no NUL, CR or LF.
    static bool isUsableAnswer(const QString& answer);

    GitAskPass(QString directory, QString requestID, GitAuthenticate authenticate);

private:
    QString directory_;
    QString requestID_;
    GitAuthenticate authenticate_;

    mutable std::mutex mutex_;
    std::optional<CancellationSource> task_;
    std::optional<QString> answer_;
    bool answered_ = false;
    bool ended_ = false;
    bool rejected_ = false;
};

}  // namespace brimvale
