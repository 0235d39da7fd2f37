// The office pages' question before the shown document goes to the Trash.
#include "canvas/canvas_panels.h"

#include "foundation/diagnostics/message_box_confirmation_prompt.h"
#include "foundation/localization/localizer.h"

#include <QCoreApplication>

#include <coroutine>
#include <memory>

namespace brimvale {
namespace {

// The answer, kept apart from the question so it outlives it; resumed from the event loop,
// never inside the question's own signal.
struct Answer {
    bool moveToTrash = false;
    bool given = false;
    std::coroutine_handle<> waiting;
};

class AnswerGiven {
public:
    explicit AnswerGiven(std::shared_ptr<Answer> answer) : answer_(std::move(answer)) {}
    bool await_ready() const noexcept { return answer_->given; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { answer_->waiting = waiting; }
    bool await_resume() const noexcept { return answer_->moveToTrash; }

private:
    std::shared_ptr<Answer> answer_;
};

}  // namespace

QCoro::Task<bool> DialogCanvasPanels::confirmMoveToTrash(QString question) {
    auto answer = std::make_shared<Answer>();
    MessageBoxConfirmationPrompt().confirm(
        window_ ? window_() : nullptr, question, Localizer::tr("Move to Trash"), Localizer::tr("Cancel"),
        [answer](bool confirmed) {
            answer->moveToTrash = confirmed;
            answer->given = true;
            if (answer->waiting) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [answer] { answer->waiting.resume(); },
                    Qt::QueuedConnection);
            }
        });
    const bool moveToTrash = co_await AnswerGiven(answer);
    co_return moveToTrash;
}

}  // namespace brimvale
