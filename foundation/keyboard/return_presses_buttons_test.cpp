#include "foundation/keyboard/return_presses_buttons.h"

#include "testing/support/wait_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

using testing::waitUntil;

// Gives `widget` the keyboard in its shown, active window.
::testing::AssertionResult focus(QWidget* widget) {
    QWidget* window = widget->window();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        return ::testing::AssertionFailure() << "the window did not become active";
    }
    widget->setFocus(Qt::TabFocusReason);
    if (!waitUntil([widget] { return widget->hasFocus(); })) {
        return ::testing::AssertionFailure() << "no focus";
    }
    return ::testing::AssertionSuccess();
}

// Return, then keypad Enter, on each of `buttons` in turn with the keyboard on it: each key
// presses it once.
void expectReturnAndEnterPressEach(std::initializer_list<QAbstractButton*> buttons) {
    for (QAbstractButton* button : buttons) {
        QSignalSpy pressed(button, &QAbstractButton::clicked);
        ASSERT_TRUE(focus(button));
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return pressed.count() == 1; })) << "Return on " << button->text().toStdString();
        // Shown and given the keyboard again: on a loaded desktop the window manager's late
        // answer to an earlier window can close a popup between the two keys.
        ASSERT_TRUE(focus(button));
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(waitUntil([&] { return pressed.count() == 2; }))
            << "Enter on " << button->text().toStdString() << "; shown " << button->isVisible() << ", focused "
            << button->hasFocus() << ", down " << button->isDown() << ", keyboard on "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->metaObject()->className()
                    : "nothing");
    }
}

// A button of its own kind, drawn as a card: what the pages' start cards are.
class CardButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

// A button that answers Return itself, as the sidebar's entries do.
class OwnReturnButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    int ownReturns = 0;

protected:
    void paintEvent(QPaintEvent*) override {}
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return) {
            ++ownReturns;
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
};

// In a page, Return and Enter on a focused button of any kind press it, as Space does, and open
// its menu; with a modifier, on a check box, and in a multi-line field they do what they did.
TEST(ReturnPressesButtons, ReturnPressesAPagesFocusedButtonAndLeavesEverythingElseAsItWas) {
    ReturnPressesButtons filter;
    QWidget page;
    auto* layout = new QHBoxLayout(&page);
    auto* push = new QPushButton(QStringLiteral("New"));
    auto* tool = new QToolButton;
    // Inside a part of the page, as a hub's cards stand in their grid.
    auto* grid = new QWidget;
    auto* card = new CardButton(grid);
    card->setFocusPolicy(Qt::StrongFocus);
    card->setFixedSize(120, 80);
    auto* withMenu = new QToolButton;
    withMenu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(withMenu);
    menu->addAction(QStringLiteral("HTTP Request"));
    withMenu->setMenu(menu);
    auto* own = new OwnReturnButton;
    own->setFocusPolicy(Qt::StrongFocus);
    own->setFixedSize(40, 20);
    auto* check = new QCheckBox(QStringLiteral("System audio"));
    auto* radio = new QRadioButton(QStringLiteral("Area"));
    auto* editor = new QPlainTextEdit;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{push, tool, grid, withMenu, own, check, radio, editor}) {
        layout->addWidget(widget);
    }

    struct Kind {
        QAbstractButton* button;
        const char* kind;
    };
    for (const Kind& c : {Kind{push, "push button"}, Kind{tool, "tool button"}, Kind{card, "card"}}) {
        QAbstractButton* button = c.button;
        const char* kind = c.kind;
        QSignalSpy pressed(button, &QAbstractButton::clicked);
        ASSERT_TRUE(focus(button)) << kind;
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return pressed.count() == 1; })) << "Return on a " << kind;
        // Shown and given the keyboard again: on a loaded desktop the window manager's late
        // answer to an earlier window can close a popup between the two keys.
        ASSERT_TRUE(focus(button));
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(waitUntil([&] { return pressed.count() == 2; })) << "Enter on a " << kind;
        ASSERT_TRUE(waitUntil([&] { return !button->isDown(); }));
        QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(button, Qt::Key_Return, Qt::ShiftModifier);
        // A press shows at once and is released a moment later: none began.
        EXPECT_FALSE(button->isDown()) << "a modified Return is the window's, on a " << kind;
        EXPECT_EQ(pressed.count(), 2) << kind;
    }

    int menusShown = 0;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
        ++menusShown;
        QTimer::singleShot(0, menu, &QMenu::close);
    });
    ASSERT_TRUE(focus(withMenu));
    QTest::keyClick(withMenu, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return menusShown == 1; })) << "the menu did not open";

    QSignalSpy ownClicks(own, &QAbstractButton::clicked);
    ASSERT_TRUE(focus(own));
    QTest::keyClick(own, Qt::Key_Return);
    EXPECT_EQ(own->ownReturns, 1);
    EXPECT_FALSE(own->isDown()) << "a button that answers Return itself was pressed as well";
    EXPECT_EQ(ownClicks.count(), 0);

    for (QAbstractButton* choice : std::initializer_list<QAbstractButton*>{check, radio}) {
        ASSERT_TRUE(focus(choice));
        QTest::keyClick(choice, Qt::Key_Return);
        EXPECT_FALSE(choice->isDown());
        EXPECT_FALSE(choice->isChecked()) << "Space checks a box or a choice; Return is left to the window";
    }

    QSignalSpy pushed(push, &QAbstractButton::clicked);
    ASSERT_TRUE(focus(editor));
    QTest::keyClicks(editor, QStringLiteral("a"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("b"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(pushed.count(), 0);
}

// One key does one thing. A field's Return that starts work and moves the keyboard onto a button
// (a pairing or a sign-in under way offering Cancel, a sheet's search or name field handing over to
// its buttons) does not press that button too; the keys come as the window system gives them
// (through the window) and as a widget is sent them, and the button pressed by Return afterwards
// still works.
TEST(ReturnPressesButtons, AFieldsReturnThatMovesTheKeyboardOntoAButtonDoesNotPressIt) {
    ReturnPressesButtons filter;
    QWidget page;
    auto* layout = new QHBoxLayout(&page);
    auto* field = new QLineEdit;
    auto* nested = new QWidget;  // a button inside a part of the page, as a sheet's row
    auto* nestedLayout = new QHBoxLayout(nested);
    auto* sibling = new QPushButton(QStringLiteral("Cancel"));
    auto* inPart = new QPushButton(QStringLiteral("Cancel"));
    nestedLayout->addWidget(inPart);
    layout->addWidget(field);
    layout->addWidget(sibling);
    layout->addWidget(nested);

    struct Case {
        const char* what;
        QAbstractButton* target;
        bool hideField;  // the field goes as the work starts; the keyboard is put on the button
        bool throughWindow;
    };
    const Case cases[] = {
        {"onto the field's neighbour", sibling, false, false},
        {"onto a button in another part of the page", inPart, false, false},
        {"onto the neighbour while the field goes", sibling, true, false},
        {"onto the neighbour, keys through the window", sibling, false, true},
        {"onto a button in another part, keys through the window", inPart, false, true},
        {"while the field goes, keys through the window", sibling, true, true},
    };
    for (const Case& c : cases) {
        field->show();
        int started = 0;
        const QMetaObject::Connection moves = QObject::connect(field, &QLineEdit::returnPressed, field, [&] {
            ++started;
            c.target->setFocus(Qt::OtherFocusReason);
            if (c.hideField) {
                field->hide();
            }
        });
        QSignalSpy pressed(c.target, &QAbstractButton::clicked);
        ASSERT_TRUE(focus(field)) << c.what;
        if (c.throughWindow) {
            QTest::keyClick(page.windowHandle(), Qt::Key_Return);
        } else {
            QTest::keyClick(field, Qt::Key_Return);
        }
        EXPECT_EQ(started, 1) << c.what;
        ASSERT_TRUE(c.target->hasFocus()) << c.what;
        QTest::qWait(0);
        EXPECT_FALSE(c.target->isDown()) << c.what << ": the field's key pressed the button too";
        EXPECT_EQ(pressed.count(), 0) << c.what;
        QObject::disconnect(moves);

        // The next Return is the button's own.
        if (c.throughWindow) {
            QTest::keyClick(page.windowHandle(), Qt::Key_Return);
        } else {
            QTest::keyClick(c.target, Qt::Key_Return);
        }
        EXPECT_TRUE(waitUntil([&] { return pressed.count() == 1; })) << c.what << ": the next Return";
        ASSERT_TRUE(waitUntil([&] { return !c.target->isDown(); }));
    }
}

// In a dialog Qt's rules stay: Return presses the focused button, or the default one from a field.
TEST(ReturnPressesButtons, DialogsKeepTheirOwnReturn) {
    ReturnPressesButtons filter;
    QDialog dialog;
    auto* layout = new QHBoxLayout(&dialog);
    auto* field = new QLineEdit;
    auto* other = new QPushButton(QStringLiteral("Choose…"));
    auto* accept = new QPushButton(QStringLiteral("Create"));
    accept->setDefault(true);
    layout->addWidget(field);
    layout->addWidget(other);
    layout->addWidget(accept);
    QSignalSpy chosen(other, &QAbstractButton::clicked);
    QSignalSpy accepted(accept, &QAbstractButton::clicked);

    ASSERT_TRUE(focus(other));
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 1) << "the focused button, at once, as Qt presses it";
    EXPECT_EQ(accepted.count(), 0);

    ASSERT_TRUE(focus(field));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1) << "the default button from the field";
    EXPECT_EQ(chosen.count(), 1);
}

// A tool panel answers Return itself wherever its focus is (the recording panel starts): its
// focused button is left alone.
TEST(ReturnPressesButtons, ToolPanelsKeepTheirOwnReturn) {
    ReturnPressesButtons filter;
    QWidget panel(nullptr, Qt::Tool);
    auto* layout = new QHBoxLayout(&panel);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    layout->addWidget(cancel);
    QSignalSpy cancelled(cancel, &QAbstractButton::clicked);
    ASSERT_TRUE(focus(cancel));
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(cancel->isDown());
    EXPECT_EQ(cancelled.count(), 0);
}

// A sheet's buttons that may not be its default ("Choose…" beside a field, a tool button) take
// Return and Enter as in a page; from the field Return still presses the default button.
TEST(ReturnPressesButtons, ASheetsButtonsThatAreNoDefaultTakeReturnToo) {
    ReturnPressesButtons filter;
    QDialog sheet;
    auto* layout = new QHBoxLayout(&sheet);
    auto* field = new QLineEdit;
    auto* choose = new QPushButton(QStringLiteral("Choose…"));
    choose->setAutoDefault(false);
    auto* tool = new QToolButton;
    tool->setText(QStringLiteral("Paste"));
    tool->setFocusPolicy(Qt::StrongFocus);
    auto* clone = new QPushButton(QStringLiteral("Clone"));
    clone->setDefault(true);
    for (QWidget* widget : std::initializer_list<QWidget*>{field, choose, tool, clone}) {
        layout->addWidget(widget);
    }
    QSignalSpy cloned(clone, &QAbstractButton::clicked);
    expectReturnAndEnterPressEach({choose, tool});
    EXPECT_EQ(cloned.count(), 0) << "the default button pressed besides";
    ASSERT_TRUE(focus(field));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(cloned.count(), 1) << "the default button from the field";
}

// A popover's buttons (a branch picker's Switch, a row of the terminal's "+") take Return and
// Enter as a page's do; its apply button, the default, still presses itself once.
TEST(ReturnPressesButtons, APopoversFocusedButtonTakesReturn) {
    ReturnPressesButtons filter;
    QFrame popover(nullptr, Qt::Popup);
    auto* layout = new QHBoxLayout(&popover);
    auto* row = new CardButton;
    row->setText(QStringLiteral("brimvale"));
    row->setFocusPolicy(Qt::StrongFocus);
    auto* tool = new QToolButton;
    tool->setText(QStringLiteral("Switch"));
    tool->setFocusPolicy(Qt::StrongFocus);
    auto* apply = new QPushButton(QStringLiteral("Apply"));
    apply->setDefault(true);
    for (QWidget* widget : std::initializer_list<QWidget*>{row, tool, apply}) {
        layout->addWidget(widget);
    }
    expectReturnAndEnterPressEach({row, tool, apply});
}

}  // namespace
}  // namespace brimvale
