#include "foundation/controls/safe_answer.h"

#include <QEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>

#include "foundation/localization/localizer.h"

namespace brimvale {
namespace {

// Titles a message box with the name of its action, or when it has none and no title of its own
// with its question, when it shows and again after each change of language: an untitled window's
// title bar names the program instead. Without an action, a title the box is given later is its
// own and stays. A child of the box, so it goes with it.
class QuestionAsTitle : public QObject {
public:
    QuestionAsTitle(QMessageBox& box, const char* action) : QObject(&box), box_(box), action_(action) {
        setObjectName(kName);
        box_.installEventFilter(this);
        if (action_ != nullptr) {
            // The action's name from the start, in place of any title the box was built with.
            given_ = Localizer::tr(action_);
            box_.setWindowTitle(given_);
        }
    }

    // Its name among the box's children: one is enough however often the box is set up.
    static constexpr QLatin1StringView kName{"questionAsTitle"};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &box_) {
            if (event->type() == QEvent::Show) {
                title();
            } else if (event->type() == QEvent::LanguageChange) {
                // Once the box and the page that asks have said their words in the new language.
                QMetaObject::invokeMethod(this, &QuestionAsTitle::title, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void title() {
        const QString own = box_.windowTitle();
        if (action_ == nullptr && !own.isEmpty() && own != given_) {
            return;
        }
        given_ = action_ != nullptr ? Localizer::tr(action_) : box_.text();
        box_.setWindowTitle(given_);
    }

    QMessageBox& box_;
    const char* action_;
    QString given_;
};

}  // namespace

void makeSafeAnswerTheDefault(QWidget& question, QAbstractButton* answer, const char* title) {
    auto* box = qobject_cast<QMessageBox*>(&question);
    if (box != nullptr &&
        box->findChild<QObject*>(QuestionAsTitle::kName, Qt::FindDirectChildrenOnly) == nullptr) {
        new QuestionAsTitle(*box, title);
    }
    auto* safe = qobject_cast<QPushButton*>(answer);
    if (safe == nullptr) {
        return;
    }
    if (box != nullptr) {
        box->setDefaultButton(safe);
        box->setEscapeButton(safe);
    }
    // No other button of the question is pressed by Return while the keyboard is elsewhere in it.
    // (A sheet's Escape is its own reject, the safe answer already.)
    for (QPushButton* other : question.findChildren<QPushButton*>()) {
        if (other != safe) {
            other->setDefault(false);
        }
    }
    safe->setAutoDefault(true);
    safe->setDefault(true);
    safe->setFocus(Qt::OtherFocusReason);
}

}  // namespace brimvale
