#include "foundation/controls/file_dialog_answer.h"

#include <QCoreApplication>
#include <QFileDialog>

#include <coroutine>

namespace brimvale {

namespace {

// What the dialog answered, kept apart from the dialog so it outlives it.
struct DialogOutcome {
    QStringList files;
    bool ended = false;
    std::coroutine_handle<> waiting;

    // Resumes from the event loop, through a call tied to the application rather than to the
    // dialog, and never inside the dialog's own signal or destructor.
    void end(const std::shared_ptr<DialogOutcome>& self) {
        if (ended) {
            return;
        }
        ended = true;
        if (waiting) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [self] { self->waiting.resume(); }, Qt::QueuedConnection);
        }
    }
};

class DialogEnd {
public:
    explicit DialogEnd(std::shared_ptr<DialogOutcome> outcome) : outcome_(std::move(outcome)) {}
    bool await_ready() const noexcept { return outcome_->ended; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { outcome_->waiting = waiting; }
    QStringList await_resume() const { return outcome_->files; }

private:
    std::shared_ptr<DialogOutcome> outcome_;
};

}  // namespace

QCoro::Task<QStringList> fileDialogAnswer(std::unique_ptr<QFileDialog> dialog) {
    QFileDialog* const shown = dialog.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    auto outcome = std::make_shared<DialogOutcome>();
    QObject::connect(shown, &QDialog::finished, shown, [outcome, shown](int result) {
        if (result == QDialog::Accepted) {
            outcome->files = shown->selectedFiles();
        }
        outcome->end(outcome);
    });
    QObject::connect(shown, &QObject::destroyed, [outcome] { outcome->end(outcome); });
    shown->open();
    DialogEnd end(outcome);
    QStringList files = co_await end;
    co_return files;
}

}  // namespace brimvale
