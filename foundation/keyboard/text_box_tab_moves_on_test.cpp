#include "foundation/keyboard/text_box_tab_moves_on.h"

#include "testing/support/wait_until.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

// A field, the box the case makes, a button: Tab from the box goes to the button and Shift+Tab
// to the field, unless the box is a code editor, whose Tab is a character.
// Each typed into first, as a person does.
TEST(TextBoxTabMovesOn, TabMovesOnFromEveryTextBoxButACodeEditor) {
    const struct Case {
        const char* what;
        std::function<QWidget*()> make;
        bool movesOn;
    } cases[] = {
        {"a plain text box", [] { return new QPlainTextEdit; }, true},
        {"a rich text box", [] { return new QTextEdit; }, true},
        {"a code editor",
         [] {
             auto* editor = new QPlainTextEdit;
             typeTabAsText(*editor);
             return editor;
         },
         false},
        {"a box made as a code editor that holds no code",
         [] {
             auto* editor = new QPlainTextEdit;
             typeTabAsText(*editor);
             moveOnWithTab(*editor);
             return editor;
         },
         true},
    };
    TextBoxTabMovesOn rule;
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit;
        QWidget* box = one.make();
        auto* button = new QPushButton(QStringLiteral("Next"));
        layout->addWidget(field);
        layout->addWidget(box);
        layout->addWidget(button);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (const bool back : {false, true}) {
            if (back && !one.movesOn) {
                continue;  // Shift+Tab is the code editor's own (Qt's way: out of it)
            }
            box->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(testing::waitUntil([&] { return box->hasFocus(); }));
            QTest::keyClicks(box, QStringLiteral("ab"));
            QTest::keyClick(box, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            const QString text = box->inputMethodQuery(Qt::ImSurroundingText).toString();
            if (one.movesOn) {
                EXPECT_EQ(QApplication::focusWidget(), back ? static_cast<QWidget*>(field) : button);
                EXPECT_FALSE(text.contains(u'\t'));
            } else {
                EXPECT_EQ(QApplication::focusWidget(), box);
            }
        }
        if (!one.movesOn) {
            EXPECT_TRUE(box->inputMethodQuery(Qt::ImSurroundingText).toString().contains(u'\t'));
        }
    }
}

}  // namespace
}  // namespace brimvale
