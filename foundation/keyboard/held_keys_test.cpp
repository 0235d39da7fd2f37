#include "foundation/keyboard/held_keys.h"

#include "testing/support/wait_until.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

QKeyEvent press(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
}

// Two fields in a shown, active window.
struct TwoFields {
    TwoFields() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ::testing::AssertionResult focus(QWidget* field) {
        field->setFocus(Qt::OtherFocusReason);
        return waitUntil([field] { return field->hasFocus(); }) ? ::testing::AssertionSuccess()
                                                                : ::testing::AssertionFailure() << "no focus";
    }

    QWidget window;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
};

// Each key goes where the keyboard is as it comes: a Tab among the keys moves the rest on.
TEST(HeldKeys, EachKeyGoesWhereTheKeyboardIsAsItComes) {
    TwoFields fields;
    ASSERT_TRUE(fields.focus(fields.first));
    HeldKeys keys;
    for (const QKeyEvent& key :
         {press(Qt::Key_A, "a"), press(Qt::Key_B, "b"), press(Qt::Key_Tab), press(Qt::Key_C, "c")}) {
        ASSERT_TRUE(keys.hold(key));
    }
    keys.giveIn(&fields.window);
    EXPECT_EQ(fields.first->text(), "ab");
    EXPECT_EQ(fields.second->text(), "c");
    EXPECT_TRUE(keys.empty());
}

// Shift pressed alone types nothing and is not kept; the capital it made comes with its own key.
// An input method's text (a Chinese word) is kept and given as it came.
TEST(HeldKeys, KeepsWhatTypesAndInputMethodTextButNoModifierAlone) {
    TwoFields fields;
    ASSERT_TRUE(fields.focus(fields.second));
    HeldKeys keys;
    EXPECT_FALSE(keys.hold(press(Qt::Key_Shift)));
    EXPECT_TRUE(keys.hold(press(Qt::Key_A, "A", Qt::ShiftModifier)));
    QInputMethodEvent word;
    word.setCommitString(QStringLiteral("你好"));
    EXPECT_TRUE(keys.hold(word));
    EXPECT_FALSE(keys.hold(QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, "A")));
    EXPECT_EQ(keys.size(), 2U);
    keys.giveIn(&fields.window);
    EXPECT_EQ(fields.second->text(), QStringLiteral("A你好"));
}

// What grows with the user's typing is bounded: keys past the most kept are dropped, the first
// ones given in their order.
TEST(HeldKeys, KeepsAtMostItsBound) {
    TwoFields fields;
    ASSERT_TRUE(fields.focus(fields.first));
    fields.first->setMaxLength(1000);
    HeldKeys keys;
    for (std::size_t i = 0; i < HeldKeys::kMost + 10; ++i) {
        keys.hold(press(Qt::Key_X, QString::number(i % 10)));
    }
    EXPECT_EQ(keys.size(), HeldKeys::kMost);
    keys.giveIn(&fields.window);
    ASSERT_EQ(fields.first->text().size(), static_cast<qsizetype>(HeldKeys::kMost));
    EXPECT_TRUE(fields.first->text().startsWith("0123456789"));
}

// With nothing in the window having the keyboard, giveIn drops what is held; giveFrom gives it to
// the control it starts from.
TEST(HeldKeys, WhileNothingHasTheKeyboard) {
    TwoFields fields;
    ASSERT_TRUE(fields.focus(fields.first));
    fields.first->clearFocus();
    ASSERT_EQ(fields.window.focusWidget(), nullptr);
    HeldKeys dropped;
    dropped.hold(press(Qt::Key_A, "a"));
    dropped.giveIn(&fields.window);
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(fields.first->text(), "");
    EXPECT_EQ(fields.second->text(), "");

    HeldKeys given;
    given.hold(press(Qt::Key_A, "a"));
    given.hold(press(Qt::Key_B, "b"));
    given.giveFrom(fields.second, &fields.window);
    EXPECT_EQ(fields.second->text(), "ab");
}

}  // namespace
}  // namespace brimvale
