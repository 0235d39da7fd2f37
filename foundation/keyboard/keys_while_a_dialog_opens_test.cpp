// Under icewm (the test process's own desktop). The screen reader bridge's copies of keys are
// posted to the window each key went to, as the bridge posts them once the reader has heard them.
#include "foundation/keyboard/keys_while_a_dialog_opens.h"

#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Whether Return has reached the button.
struct ReturnOn : QObject {
    explicit ReturnOn(QWidget* button) { button->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
            seen = true;
        }
        return false;
    }
    bool seen = false;
};

void postAsTheBridgeDoes(QWindow* to, int key, const QString& text) {
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// Return on a button, then "pack.zip" typed at once, the reader slow to hear it: the bridge posts
// its copy of the first letter, typed before the dialog had the keyboard, to the window the dialog
// now blocks, and the copies of the others right after it to the dialog. The field reads the
// letters in the order typed: the first, held for the dialog, was given after the others, which
// went straight to the field ("ackp.zip"). Then keys typed once nothing waits go straight in.
TEST(KeysWhileADialogOpens, TheBridgesCopiesReachTheDialogsFieldInTheOrderTyped) {
    KeysWhileADialogOpens rule;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Files"));
    auto* button = new QPushButton(QStringLiteral("Open…"), &window);
    (new QVBoxLayout(&window))->addWidget(button);
    window.setGeometry(100, 100, 600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return button->hasFocus(); }));

    QDialog dialog(&window);
    dialog.setWindowTitle(QStringLiteral("Open"));
    auto* name = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(name);
    dialog.setGeometry(250, 150, 300, 120);
    // Return through the X server, on the button; the dialog it opens.
    ReturnOn pressed(button);
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}), 0);
    ASSERT_TRUE(waitUntil([&] { return pressed.seen; }));
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(waitUntil([&] { return name->hasFocus(); }));

    const QString typed = QStringLiteral("pack.zip");
    postAsTheBridgeDoes(window.windowHandle(), Qt::Key_P, typed.left(1));
    for (const QChar letter : typed.mid(1)) {
        const int key = letter == u'.' ? Qt::Key_Period : Qt::Key_A + (letter.unicode() - u'a');
        postAsTheBridgeDoes(dialog.windowHandle(), key, QString(letter));
    }
    EXPECT_TRUE(waitUntil([&] { return name->text().size() >= typed.size(); }))
        << "the field reads \"" << name->text().toStdString() << "\"";
    EXPECT_EQ(name->text().toStdString(), typed.toStdString());

    postAsTheBridgeDoes(dialog.windowHandle(), Qt::Key_X, QStringLiteral("x"));
    EXPECT_TRUE(waitUntil([&] { return name->text() == typed + u'x'; }))
        << "the field reads \"" << name->text().toStdString() << "\"";
}

}  // namespace
}  // namespace brimvale
