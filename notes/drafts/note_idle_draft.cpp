#include "notes/drafts/note_idle_draft.h"

#include "core/error.h"

#include <QPointer>

#include <memory>

namespace brimvale {

NoteIdleDraft::NoteIdleDraft(NoteDraftRecovery& recovery, QString login, NoteDraftRecovery::ReadPage readPage,
                             std::chrono::milliseconds pause)
    : recovery_(recovery), login_(std::move(login)), readPage_(std::move(readPage)) {
    timer_.setSingleShot(true);
    timer_.setInterval(pause);
    connect(&timer_, &QTimer::timeout, this, &NoteIdleDraft::capture);
}

void NoteIdleDraft::edited() {
    timer_.start();
}

void NoteIdleDraft::drop() {
    timer_.stop();
    if (running_ > 0) {
        droppedWhileRunning_ = true;
    }
    if (const std::optional<QString> id = std::exchange(draftId_, std::nullopt)) {
        try {
            recovery_.deleteDraft(*id, login_);
        } catch (const Error&) {
            // Left on disk, it is offered at the next start like any draft; nothing is lost.
        }
    }
}

void NoteIdleDraft::capture() {
    const QPointer<NoteIdleDraft> self(this);
    const auto written = std::make_shared<bool>(false);
    ++running_;
    droppedWhileRunning_ = false;
    recovery_.startCapture(
        readPage_, login_, draftId_, false,
        [self, written](const QString& id) {
            *written = true;
            if (self) {
                self->draftId_ = id;
            }
        },
        [self, written](bool ok) {
            if (!self) {
                return;
            }
            --self->running_;
            // Nothing unsaved any more, or the text was saved or handed to a later draft meanwhile.
            if ((ok && !*written) || std::exchange(self->droppedWhileRunning_, false)) {
                self->drop();
            }
        });
}

}  // namespace brimvale
