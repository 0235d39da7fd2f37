#include "app/application/quit_saving_notice.h"

#include "foundation/localization/localizer.h"

#include <QApplication>
#include <QMainWindow>
#include <QProgressDialog>

namespace brimvale {

QuitSavingNotice::~QuitSavingNotice() {
    hide();
}

QWidget* QuitSavingNotice::windowInUse() {
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && active->isVisible()) {
        return active;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) != nullptr && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

void QuitSavingNotice::show() {
    if (dialog_) {
        return;
    }
    // No cancel button: the check cannot be stopped halfway, and answers soon on its own.
    auto* dialog =
        new QProgressDialog(Localizer::tr("Saving changes before quitting…"), QString(), 0, 0, windowInUse());
    dialog->setObjectName(QStringLiteral("quitSavingNotice"));
    dialog->setWindowTitle(Localizer::tr("Quitting Brimvale"));
    dialog->setWindowModality(dialog->parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    // Room for its title in the window manager's bar, which is no wider than the window.
    dialog->setMinimumWidth(360);
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog_ = dialog;
    dialog->show();
}

void QuitSavingNotice::hide() {
    if (dialog_) {
        dialog_->close();
        dialog_ = nullptr;
    }
}

}  // namespace brimvale
