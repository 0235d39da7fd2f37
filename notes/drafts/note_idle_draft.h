#pragma once

#include "notes/drafts/note_draft_recovery.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

namespace brimvale {

// Keeps a recovery draft of the note page's unsaved text once typing pauses, so a crash or a kill
// loses at most that pause; the next start offers it back like any other draft. Each capture
// supersedes the one before, and a capture that finds nothing unsaved deletes it. Main thread;
// owned by its note host, and ends with it.
class NoteIdleDraft : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPause{3000};

    NoteIdleDraft(NoteDraftRecovery& recovery, QString login, NoteDraftRecovery::ReadPage readPage,
                  std::chrono::milliseconds pause = kPause);

    // The page was typed in: a capture follows once it has been quiet for the pause.
    void edited();
    // The page's text is in the notes folder, or a later draft holds it (the host's close, a
    // quit): the draft goes, and no capture waits.
    void drop();
    // No more captures (a quit or close is capturing the page itself); the draft stays.
    void stop() { timer_.stop(); }

    const std::optional<QString>& draftId() const { return draftId_; }

private:
    void capture();

    NoteDraftRecovery& recovery_;
    QString login_;
    NoteDraftRecovery::ReadPage readPage_;
    QTimer timer_;
    std::optional<QString> draftId_;
    // Captures started and not yet done; a drop while one runs also drops what it writes.
    int running_ = 0;
    bool droppedWhileRunning_ = false;
};

}  // namespace brimvale
