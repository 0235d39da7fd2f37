/*
 * Puts a yes-or-no question and delivers the answer through a callback, either from a real message
 * box or from a test's script. Both forms return from confirm before any answer exists. Both also
 * watch the parent through a QPointer and drop the answer once it is gone.
 */
#include "account/views/pages/account_confirmation.h"

#include "foundation/controls/safe_answer.h"
#include "foundation/controls/title_bar_room.h"
#include "foundation/localization/localizer.h"

#include <QMessageBox>
#include <QPushButton>

#include <stdexcept>

namespace brimvale {

void MessageBoxAccountConfirmation::confirm(QWidget* parent, const QString& title,
                                            const std::optional<QString>& message, const QString& action,
                                            Completion done) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setText(title);
    if (message) {
        box->setInformativeText(*message);
    }
    QPushButton* destructive = box->addButton(action, QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(Localizer::tr("Cancel"), QMessageBox::RejectRole);
    makeSafeAnswerTheDefault(*box, cancel, QT_TRANSLATE_NOOP("Localizable", "Sign Out"));
    // Its buttons alone would leave the title bar narrower than its title.
    keepTitleWhole(*box);
    const QPointer<QWidget> owner(parent);
    QObject::connect(box, &QMessageBox::finished, box, [box, destructive, owner, done = std::move(done)] {
        if (!owner.isNull()) {
            // Anything but the destructive button, including closing with Escape, counts as false.
            // A null parent is treated like a destroyed one, so the callback does not run.
            done(box->clickedButton() == destructive);
        }
    });
    box->open();
}

void ScriptedAccountConfirmation::confirm(QWidget* parent, const QString& title,
                                          const std::optional<QString>& message, const QString& action,
                                          Completion done) {
    // Questions accumulate, but only the latest callback is kept: asking again before an answer
    // discards the earlier one uncalled.
    questions_.push_back({title, message, action});
    parent_ = parent;
    pending_ = std::move(done);
}

void ScriptedAccountConfirmation::answer(bool confirmed) {
    if (!pending_) {
        throw std::logic_error("nothing is asked");
    }
    // Emptied before the call, so the callback may ask a new question without having it wiped
    // afterwards. The explicit null is needed because a moved-from std::function has an
    // unspecified state.
    Completion done = std::move(pending_);
    pending_ = nullptr;
    if (!parent_.isNull()) {
        done(confirmed);
    }
}

}  // namespace brimvale
