#include "testing/support/file_dialogs.h"

#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace brimvale::testing {

namespace {

QFileDialog* shownFileDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

QPushButton* acceptButton(QFileDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (buttons == nullptr) {
        return nullptr;
    }
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            return qobject_cast<QPushButton*>(button);
        }
    }
    return nullptr;
}

// Handles what the answer posted the way the application's own loop does, in order: a dialog
// deleted on close goes before the calls queued after its deletion. (A test that goes on to wait
// inside a nested loop, such as runSync's, would hold the deletion back and hide that order.)
void settle() {
    QCoreApplication::processEvents();
}

}  // namespace

QFileDialog* waitForFileDialog(std::chrono::milliseconds timeout) {
    QFileDialog* found = nullptr;
    if (!waitUntil([&] { return (found = shownFileDialog()) != nullptr; }, timeout)) {
        return nullptr;
    }
    return QTest::qWaitForWindowExposed(found) ? found : nullptr;
}

bool answerFileDialog(QFileDialog& dialog, const QString& path) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QPushButton* accept = acceptButton(dialog);
    if (name == nullptr || accept == nullptr) {
        return false;
    }
    name->setFocus();
    name->setText(path);
    if (!waitUntil([&] { return accept->isEnabled(); })) {
        return false;
    }
    QTest::mouseClick(accept, Qt::LeftButton);
    settle();
    return true;
}

void cancelFileDialog(QFileDialog& dialog) {
    QTest::keyClick(&dialog, Qt::Key_Escape);
    settle();
}

}  // namespace brimvale::testing
