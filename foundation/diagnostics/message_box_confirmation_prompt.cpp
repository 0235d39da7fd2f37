/*
 * Opens a warning box without blocking and reports through the completion whether the destructive
 * button was the one clicked. The box deletes itself once closed and is the context of the
 * handler, which therefore cannot run after it.
 */
#include "foundation/diagnostics/message_box_confirmation_prompt.h"
#include "foundation/controls/safe_answer.h"

#include <QMessageBox>
#include <QPushButton>

#include <memory>
#include <utility>

namespace brimvale {

void MessageBoxConfirmationPrompt::confirm(QWidget* parent, const QString& title,
                                           const QString& destructiveAction, const QString& cancelAction,
                                           Completion done) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    // The action names the question in its title bar; the question is its text.
    box->setWindowTitle(destructiveAction);
    box->setText(title);
    QPushButton* destroy = box->addButton(destructiveAction, QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(cancelAction, QMessageBox::RejectRole);
    makeSafeAnswerTheDefault(*box, cancel);

    auto pending = std::make_shared<Completion>(std::move(done));
    QObject::connect(box, &QMessageBox::finished, box, [box, destroy, pending](int) {
        // The completion is emptied before it is called, so a repeated signal would find nothing
        // to run.
        if (auto callback = std::exchange(*pending, nullptr)) {
            // Compares the button and not the result code, which is opaque for custom buttons.
            // Escape counts as cancelling, since the only RejectRole button is the escape button.
            callback(box->clickedButton() == destroy);
        }
    });
    box->open();
}

}  // namespace brimvale
