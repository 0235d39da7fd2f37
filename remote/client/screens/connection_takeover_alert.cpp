/*
 * Asks one question and turns its outcome into a single callback. The constructor sets up the two
 * buttons and makes Cancel the default answer, and the dialog's finished signal leads to answer().
 * There the takeover button accepts the offer, while any other ending dismisses it.
 */
#include "remote/client/screens/connection_takeover_alert.h"

#include "foundation/controls/safe_answer.h"
#include "foundation/localization/localizer.h"

#include <QPushButton>

namespace brimvale {

ConnectionTakeoverAlert::ConnectionTakeoverAlert(QUuid offer, std::function<void(const QUuid&)> accept,
                                                 std::function<void()> dismiss, QWidget* parent)
    : QMessageBox(parent), offer_(offer), accept_(std::move(accept)), dismiss_(std::move(dismiss)) {
    setObjectName(QStringLiteral("connectionTakeoverAlert"));
    setIcon(QMessageBox::Warning);
    setText(Localizer::tr("Computer already connected"));
    setInformativeText(
        Localizer::tr("Another device is connected to this computer. Disconnect it and connect from this device?"));
    takeover_ = addButton(Localizer::tr("Disconnect previous device and connect"), QMessageBox::DestructiveRole);
    cancel_ = addButton(Localizer::tr("Cancel"), QMessageBox::RejectRole);
    takeover_->setObjectName(QStringLiteral("takeoverButton"));
    cancel_->setObjectName(QStringLiteral("takeoverCancel"));
    // The cast holds because addButton with a text and a role creates a QPushButton.
    makeSafeAnswerTheDefault(*this, static_cast<QPushButton*>(cancel_), QT_TRANSLATE_NOOP("Localizable", "Take Over Connection"));
    // Every way the alert ends (a button, Escape, closing it) finishes it exactly once.
    connect(this, &QDialog::finished, this, [this] { answer(); });
}

void ConnectionTakeoverAlert::answer() {
    if (!answered_) {
        // Set before the callback runs, so a callback that ends the dialog again cannot cause a
        // second answer. Either callback may be empty.
        answered_ = true;
        if (clickedButton() == takeover_) {
            if (accept_) {
                accept_(offer_);
            }
        } else if (dismiss_) {
            dismiss_();
        }
    }
}

}  // namespace brimvale
