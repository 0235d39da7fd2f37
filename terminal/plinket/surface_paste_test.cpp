#include "terminal/plinket/surface_clipboard.h"
#include "terminal/plinket/surface_container_view.h"

#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/keyboard/keys_typed_ahead_of_a_question.h"
#include "foundation/keyboard/return_presses_buttons.h"
#include "foundation/keyboard/window_focus_hand_back.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

struct SurfaceWindow {
    SurfaceWindow() : view(&controller) {
        controller.onTransportWrite = [this](const QByteArray& bytes) { sent += bytes; };
        view.resize(500, 300);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    PlinketTerminalController controller;
    SurfaceContainerView view;
    QByteArray sent;
};

QPushButton* button(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == text) {
            return qobject_cast<QPushButton*>(b);
        }
    }
    return nullptr;
}

// The question a paste of several lines asks first, with the window's keyboard rules at work: it
// opens with the keyboard on Cancel, which wears the keyboard's ring; keys typed at once answer
// nothing; once it could be read, Return answers neither (a line ending in what is pasted could
// otherwise confirm itself); Space answers the focused one, and the keys typed at once after it
// reach the program after the pasted lines.
TEST(SurfacePaste, MultipleLinesAreAskedAboutFirst) {
    ReturnPressesButtons returns;
    FocusRing ring;
    WindowFocusHandBack keeper;
    SurfaceWindow window;
    window.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.view));
    window.view.setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText(QStringLiteral("echo one\necho two"));
    for (const char* answer : {"Paste", "Cancel"}) {
        SCOPED_TRACE(answer);
        window.sent.clear();
        QTest::keyClick(&window.view, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(testing::waitUntil([&] {
            return window.view.pasteConfirmation() != nullptr &&
                   window.view.pasteConfirmation()->isAncestorOf(QApplication::focusWidget());
        }));
        QMessageBox* box = window.view.pasteConfirmation();
        EXPECT_EQ(box->text(), QStringLiteral("Paste multiple lines into Terminal?"));
        EXPECT_EQ(ring.target(), QApplication::focusWidget()) << "the focused answer wears no ring";
        EXPECT_EQ(QApplication::focusWidget(), button(box, QStringLiteral("Cancel")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(window.view.pasteConfirmation(), box) << "a Space typed at once answered";
        ASSERT_TRUE(testing::waitUntil([&] { return KeysTypedAheadOfAQuestion::takesKeys(*box); }));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        QTest::qWait(300);
        EXPECT_TRUE(window.sent.isEmpty()) << "Return answered: " << window.sent.toStdString();
        ASSERT_EQ(window.view.pasteConfirmation(), box) << "Return closed the question";
        // Tab to the answer, then Space and keys at once, each where the keyboard is as it comes.
        QPushButton* chosen = button(box, QString::fromLatin1(answer));
        for (int tab = 0; tab < 4 && !chosen->hasFocus(); ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_TRUE(chosen->hasFocus());
        EXPECT_EQ(ring.target(), chosen);
        // The question with the ring on the answer, kept for a look (BRIMVALE_TEST_SCREENSHOTS).
        testing::keepScreenshot(box->grab().toImage(), QStringLiteral("paste-question-%1").arg(QString::fromLatin1(answer)));
        // The window system still sends the keys typed at once to the question's window, closed
        // with Space, until the terminal's window has the keyboard back.
        const QPointer<QPushButton> typedTo = chosen;
        QTest::keyClick(chosen, Qt::Key_Space);
        ASSERT_FALSE(typedTo.isNull());
        QTest::keyClicks(typedTo, QStringLiteral("abc"));
        // As a window manager does once the question is gone: with none here, the X server
        // leaves the keyboard nowhere after a question that had it for a while.
        window.view.activateWindow();
        const QByteArray expected = answer == std::string("Paste") ? QByteArray("echo one\recho twoabc") : "abc";
        EXPECT_TRUE(testing::waitUntil([&] { return window.sent == expected; })) << window.sent.toStdString();
        EXPECT_EQ(window.view.pasteConfirmation(), nullptr);
    }
}

TEST(SurfacePaste, AMiddleClickOfThePrimarySelectionIsAskedAboutToo) {
    SurfaceWindow window;
    QGuiApplication::clipboard()->setText(QStringLiteral("echo one\necho two"), QClipboard::Selection);
    QTest::mouseClick(&window.view, Qt::MiddleButton, Qt::NoModifier, QPoint(40, 40));
    ASSERT_TRUE(testing::waitUntil([&] { return window.view.pasteConfirmation() != nullptr; }));
    EXPECT_TRUE(window.sent.isEmpty());
    button(window.view.pasteConfirmation(), QStringLiteral("Paste"))->click();
    ASSERT_TRUE(testing::waitUntil([&] { return !window.sent.isEmpty(); }));
    EXPECT_EQ(window.sent, QByteArray("echo one\recho two"));

    window.sent.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("ls"), QClipboard::Selection);
    QTest::mouseClick(&window.view, Qt::MiddleButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_EQ(window.sent, QByteArray("ls"));
}

TEST(SurfacePaste, SafeTextAndBracketedPastesGoStraightThrough) {
    SurfaceWindow window;
    QGuiApplication::clipboard()->setText(QStringLiteral("ls -la"));
    window.view.performBindingAction(QStringLiteral("paste_from_clipboard"));
    EXPECT_EQ(window.sent, QByteArray("ls -la"));
    EXPECT_EQ(window.view.pasteConfirmation(), nullptr);

    window.sent.clear();
    window.view.feedOutput("\x1b[?2004h");
    QGuiApplication::clipboard()->setText(QStringLiteral("a\nb"));
    window.view.performBindingAction(QStringLiteral("paste_from_clipboard"));
    EXPECT_EQ(window.sent, QByteArray("\x1b[200~a\nb\x1b[201~"));
}

TEST(SurfaceClipboard, FilesPasteAsQuotedPaths) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/plain.txt")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/it's here; rm -rf ~"))});
    EXPECT_EQ(pasteText(&data), QStringLiteral("/tmp/plain.txt '/tmp/it'\\''s here; rm -rf ~'"));
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/"))});
    web.setText(QStringLiteral("https://example.com/"));
    EXPECT_EQ(pasteText(&web), QStringLiteral("https://example.com/"));
}

// The Ctrl keys a shell reads go to it before the window's shortcuts; a Ctrl key that makes no
// control character (Ctrl+, for Settings) is the window's, and the shell's when no shortcut takes it.
TEST(SurfaceKeys, ControlKeysBelongToTheShellAndOtherCtrlKeysToTheWindowFirst) {
    SurfaceWindow window;
    window.view.setFocus();
    QStringList fired;
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Comma),
          QKeySequence(Qt::CTRL | Qt::Key_Left)}) {
        auto* shortcut = new QShortcut(keys, &window.view);
        QObject::connect(shortcut, &QShortcut::activated, &window.view,
                         [&fired, keys] { fired << keys.toString(); });
    }
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QByteArray bytes;
        bool shells;  // whether the terminal keeps it from the window's shortcuts
    };
    const Case cases[] = {
        {Qt::Key_W, Qt::ControlModifier, "\x17", true},
        {Qt::Key_D, Qt::ControlModifier, "\x04", true},
        {Qt::Key_Q, Qt::ControlModifier, "\x11", true},
        {Qt::Key_BracketRight, Qt::ControlModifier, "\x1d", true},
        // Those whose Ctrl makes a control character in xterm, with Shift where the sign needs it.
        {Qt::Key_J, Qt::ControlModifier, "\n", true},
        {Qt::Key_BracketLeft, Qt::ControlModifier, "\x1b", true},
        {Qt::Key_2, Qt::ControlModifier, QByteArray(1, '\0'), true},
        {Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier, QByteArray(1, '\0'), true},
        {Qt::Key_Slash, Qt::ControlModifier, "\x1f", true},
        {Qt::Key_Underscore, Qt::ControlModifier | Qt::ShiftModifier, "\x1f", true},
        {Qt::Key_J, Qt::ControlModifier | Qt::AltModifier, "\x1b\n", true},
        // Ctrl+Shift with a letter stays the window's first.
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "\x01", false},
        // The scrollback's keys on the normal screen send nothing.
        {Qt::Key_PageUp, Qt::ShiftModifier, "", true},
        {Qt::Key_Left, Qt::ControlModifier, "\x1b[1;5D", true},
        {Qt::Key_Tab, Qt::NoModifier, "\t", false},
        {Qt::Key_Left, Qt::NoModifier, "\x1b[D", false},
        {Qt::Key_Return, Qt::NoModifier, "\r", false},
        {Qt::Key_A, Qt::NoModifier, "a", false},
        // Every function key and every Alt key is the program's (htop's F10, readline's Alt+F).
        {Qt::Key_F1, Qt::NoModifier, "\x1bOP", true},
        {Qt::Key_F6, Qt::ShiftModifier, "\x1b[17;2~", true},
        {Qt::Key_F10, Qt::AltModifier, "\x1b[21;3~", true},
        {Qt::Key_F, Qt::AltModifier, "\x1b" "f", true},
        {Qt::Key_Comma, Qt::ControlModifier, "", false},
        // No shortcut takes it: the terminal sends the key's own character, as xterm does.
        {Qt::Key_Period, Qt::ControlModifier, ".", false},
    };
    for (const auto& c : cases) {
        const std::string what = QKeySequence(c.key | c.modifiers).toString().toStdString();
        window.sent.clear();
        fired.clear();
        QTest::keyClick(&window.view, c.key, c.modifiers);
        EXPECT_EQ(window.sent, c.bytes) << what << ": " << window.sent.toHex().constData();
        EXPECT_EQ(fired.isEmpty(), c.shells || c.bytes.size() > 0)
            << what << " fired " << fired.join(u' ').toStdString();
        QKeyEvent shortcut(QEvent::ShortcutOverride, c.key, c.modifiers);
        QCoreApplication::sendEvent(&window.view, &shortcut);
        EXPECT_EQ(shortcut.isAccepted(), c.shells) << what;
    }
}

TEST(SurfaceKeys, ZoomKeysChangeTheFontSizeAndReachNoShell) {
    SurfaceWindow window;
    window.view.setFocus();
    const auto columns = [&] { return window.view.currentSize()->columns; };
    const auto initial = columns();
    QTest::keyClick(&window.view, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&window.view, Qt::Key_Equal, Qt::ControlModifier);
    const auto larger = columns();
    EXPECT_LT(larger, initial);
    QTest::keyClick(&window.view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_GT(columns(), larger);
    QTest::keyClick(&window.view, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&window.view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_GT(columns(), initial);
    QTest::keyClick(&window.view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(columns(), initial);
    EXPECT_TRUE(window.sent.isEmpty()) << window.sent.toHex().constData();
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_0, Qt::ControlModifier);
    QCoreApplication::sendEvent(&window.view, &shortcut);
    EXPECT_TRUE(shortcut.isAccepted());
}

TEST(SurfaceKeys, InputMethodCompositionIsShownAndOnlyItsCommitReachesTheShell) {
    SurfaceWindow window;
    window.view.setFocus();
    const auto compose = [&](const QString& preedit, const QString& commit) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(&window.view, &event);
    };
    // A dead key shows its accent, and the letter replaces it by the composed character.
    compose(QStringLiteral("\u00b4"), QString());
    EXPECT_EQ(window.view.engine().preedit(), QStringLiteral("\u00b4"));
    EXPECT_TRUE(window.sent.isEmpty());
    compose(QString(), QStringLiteral("\u00e9"));
    EXPECT_TRUE(window.view.engine().preedit().isEmpty());
    EXPECT_EQ(window.sent, QByteArray("\xc3\xa9"));

    window.sent.clear();
    compose(QStringLiteral("\u306b\u307b\u3093"), QString());
    EXPECT_EQ(window.view.engine().preedit(), QStringLiteral("\u306b\u307b\u3093"));
    compose(QString(), QStringLiteral("\u65e5\u672c"));
    EXPECT_EQ(window.sent, QStringLiteral("\u65e5\u672c").toUtf8());

    // Commits holding a line feed or a tab could run commands: nothing reaches the shell.
    window.sent.clear();
    compose(QString(), QStringLiteral("rm -rf x\n"));
    compose(QString(), QStringLiteral("a\tb"));
    EXPECT_TRUE(window.sent.isEmpty());
    // The input method places its window at the cursor.
    QInputMethodQueryEvent query(Qt::ImCursorRectangle | Qt::ImEnabled);
    QCoreApplication::sendEvent(&window.view, &query);
    EXPECT_EQ(query.value(Qt::ImCursorRectangle).toRect(), window.view.cursorRect());
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
}

}  // namespace
}  // namespace brimvale
