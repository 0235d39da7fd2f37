// Under icewm (the test process's own desktop), through the X server: the window manager
// activates a window a modal dialog blocks when it is clicked or chosen, as Alt+Tab chooses it.
#include "foundation/keyboard/modal_keeps_the_keyboard.h"

#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool clickInto(const QWidget& widget) {
    const QPoint at = widget.mapToGlobal(widget.rect().center());
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

bool chooseThroughTheWindowManager(const QWidget& window) {
    return xdotool({QStringLiteral("windowactivate"), QString::number(window.winId())});
}

enum class Modality { window, application };
enum class Way { click, windowManager };

class ModalKeepsTheKeyboardTest : public ::testing::TestWithParam<std::tuple<Modality, Way>> {};

// The window behind the dialog is clicked or chosen, then a word typed: it reaches the dialog's
// field, where it went before nothing (Qt drops keys for a blocked window), Escape included.
TEST_P(ModalKeepsTheKeyboardTest, ActivatingTheWindowADialogBlocksLeavesTheKeysToTheDialog) {
    const auto [modality, way] = GetParam();
    ModalKeepsTheKeyboard rule;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Behind"));
    auto* field = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.setGeometry(100, 100, 600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QDialog dialog(&window);
    dialog.setWindowTitle(QStringLiteral("Connect"));
    auto* address = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(address);
    dialog.setGeometry(450, 150, 300, 120);
    if (modality == Modality::window) {
        dialog.open();
    } else {
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
    }
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(waitUntil([&] { return address->hasFocus(); }));

    ASSERT_TRUE(way == Way::click ? clickInto(*field) : chooseThroughTheWindowManager(window));
    // As a person looks before typing: the window manager's change has come and gone.
    QTest::qWait(300);
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &dialog; }))
        << "the keyboard stayed with the window the dialog blocks";
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                         QStringLiteral("10.0.0.5")}));
    EXPECT_TRUE(waitUntil([&] { return address->text() == QStringLiteral("10.0.0.5"); }))
        << "the dialog's field holds \"" << address->text().toStdString() << "\"";
    EXPECT_TRUE(field->text().isEmpty());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(waitUntil([&] { return !dialog.isVisible(); })) << "Escape did not reach the dialog";
}

INSTANTIATE_TEST_SUITE_P(Ways, ModalKeepsTheKeyboardTest,
                         ::testing::Combine(::testing::Values(Modality::window, Modality::application),
                                            ::testing::Values(Way::click, Way::windowManager)));

// A window the dialog does not block (its dialog stands over another window) keeps the
// activation it is given: the keys typed reach its own field.
TEST(ModalKeepsTheKeyboard, AWindowTheDialogDoesNotBlockKeepsItsKeyboard) {
    ModalKeepsTheKeyboard rule;
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QWidget other;
    auto* field = new QLineEdit(&other);
    (new QVBoxLayout(&other))->addWidget(field);
    other.setGeometry(600, 100, 400, 300);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QDialog dialog(&owner);
    (new QVBoxLayout(&dialog))->addWidget(new QLineEdit(&dialog));
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    ASSERT_TRUE(clickInto(*field));
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &other && field->hasFocus(); }));
    QTest::qWait(300);
    EXPECT_EQ(QApplication::activeWindow(), &other);
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                         QStringLiteral("mine")}));
    EXPECT_TRUE(waitUntil([&] { return field->text() == QStringLiteral("mine"); }));
}

}  // namespace
}  // namespace brimvale
