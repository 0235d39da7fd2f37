/*
 * Drives the desktop's real input injector and checks what Qt widgets receive from it. Posted
 * events travel through the X server and come back later, so the tests wait for a result instead
 * of reading it at once. They need a display on which a window can be exposed and take the focus,
 * and they move the real pointer and press real keys there.
 */
#include "remote/host/remote_input.h"

#include "platform/input/input_injector.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Records the pointer events that reach it, in its own coordinates.
class PointerLog : public QWidget {
public:
    // One entry per event, such as "press 50,50", or "wheel 120" with the vertical angle alone.
    QStringList seen;

protected:
    void mousePressEvent(QMouseEvent* event) override { note("press", event); }
    void mouseReleaseEvent(QMouseEvent* event) override { note("release", event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { note("double", event); }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Plain moves are left out, so the move that scroll() posts ahead of the wheel adds no
        // entry.
        if (event->buttons() != Qt::NoButton) {
            note("drag", event);
        }
    }
    void wheelEvent(QWheelEvent* event) override {
        seen << QStringLiteral("wheel %1").arg(event->angleDelta().y());
    }

private:
    void note(const char* what, QMouseEvent* event) {
        seen << QStringLiteral("%1 %2,%3")
                    .arg(QLatin1String(what))
                    .arg(event->position().toPoint().x())
                    .arg(event->position().toPoint().y());
    }
};

// The input object borrows the injector's pointer, so the injector is declared first and destroyed
// last.
struct DesktopInput {
    std::unique_ptr<InputInjector> injector = makeInputInjector();
    RemoteInput input{{.injector = injector.get()}};
};

// Injected pointer events land on whatever is on the screen, so the window must be up before a
// test posts. ASSERT_TRUE needs a function returning void, and its failure ends this helper only.
void showAndWait(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(
        testing::waitUntil([&] { return widget.windowHandle() && widget.windowHandle()->isExposed(); }));
}

TEST(RemoteInputOnDesktop, DoubleClicksDragsAndScrollsAWidget) {
    DesktopInput desktop;
    // The expected entries below are written for X11, so the test ends here under another
    // mechanism.
    ASSERT_EQ(desktop.injector->mechanism(), QStringLiteral("x11-xtest"));
    PointerLog log;
    log.setGeometry(200, 200, 300, 300);
    showAndWait(log);
    // Read once the window is exposed, as a window manager may place it elsewhere than asked.
    const QPointF origin = log.mapToGlobal(QPoint(0, 0));

    desktop.input.pointer(QStringLiteral("click"), std::nullopt, 0, origin + QPointF(50, 50));
    // Only 2 points from the first click and right after it, so Qt reports a double click in place
    // of the second press.
    desktop.input.pointer(QStringLiteral("click"), std::nullopt, 0, origin + QPointF(52, 50));
    ASSERT_TRUE(testing::waitUntil([&] { return log.seen.size() >= 4; }))
        << log.seen.join(" | ").toStdString();
    EXPECT_EQ(log.seen, (QStringList{"press 50,50", "release 50,50", "double 52,50", "release 52,50"}));

    log.seen.clear();
    // Starts 32 across and 30 down from the last click, far enough for Qt to see a fresh press.
    desktop.input.pointer(QStringLiteral("down"), 1, 0, origin + QPointF(20, 20));
    desktop.input.pointer(QStringLiteral("drag"), std::nullopt, 0, origin + QPointF(60, 40));
    desktop.input.pointer(QStringLiteral("drag"), std::nullopt, 0, origin + QPointF(120, 80));
    desktop.input.pointer(QStringLiteral("up"), std::nullopt, 0, origin + QPointF(120, 80));
    ASSERT_TRUE(testing::waitUntil([&] { return log.seen.contains(QStringLiteral("release 120,80")); }))
        << log.seen.join(" | ").toStdString();
    // Qt folds moves that arrive together into the last one; the drag ends where it was told.
    EXPECT_EQ(log.seen.front(), QStringLiteral("press 20,20"));
    EXPECT_TRUE(log.seen.contains(QStringLiteral("drag 120,80"))) << log.seen.join(" | ").toStdString();
    EXPECT_EQ(log.seen.back(), QStringLiteral("release 120,80"));

    log.seen.clear();
    // One wheel notch is 120 in Qt's angle units: 30 comes back as three notches up and -10 as one
    // down. The second scroll names no point and turns the wheel where the first left the pointer.
    desktop.input.scroll(origin + QPointF(100, 100), 0, 30);
    desktop.input.scroll(std::nullopt, 0, -10);
    ASSERT_TRUE(testing::waitUntil([&] { return log.seen.size() == 4; }))
        << log.seen.join(" | ").toStdString();
    EXPECT_EQ(log.seen, (QStringList{"wheel 120", "wheel 120", "wheel 120", "wheel -120"}));
}

TEST(RemoteInputOnDesktop, TypesTextALineEditReadsBackExactly) {
    DesktopInput desktop;
    QLineEdit edit;
    edit.setGeometry(200, 200, 500, 40);
    showAndWait(edit);
    // The typing below names no process, so the text goes to whatever has the focus.
    ASSERT_TRUE(testing::waitUntil([&] { return edit.hasFocus(); }));
    // The emoji lie outside the basic plane and take two UTF-16 units each in a QString, so they
    // test that pairs stay together.
    const QString texts[] = {
        QStringLiteral("Hello, World! 42"),
        QStringLiteral("àéîõü ÀÉÎÕÜ ß ñ"),
        QStringLiteral("€100"),
        QStringLiteral("日本語の文章と中文"),
        QStringLiteral("\U0001F600\U0001F44D"),
        QStringLiteral("mixed: a€日\U0001F600é"),
    };
    for (const auto& text : texts) {
        edit.clear();
        desktop.input.typeText(text, std::nullopt);
        EXPECT_TRUE(testing::waitUntil([&] { return edit.text() == text; }))
            << "typed " << text.toStdString() << ", read " << edit.text().toStdString();
    }
}

TEST(RemoteInputOnDesktop, ReleaseInputLetsGoOfHeldKeysAndButtons) {
    DesktopInput desktop;
    PointerLog log;
    log.setGeometry(200, 200, 300, 300);
    showAndWait(log);
    const QPointF at = log.mapToGlobal(QPoint(30, 30));
    desktop.input.key(56, HardwareKeyEvent::Phase::down, 0x20000, std::nullopt);  // Shift
    desktop.input.key(59, HardwareKeyEvent::Phase::down, 0x40000, std::nullopt);  // Control (Super here)
    desktop.input.pointer(QStringLiteral("down"), 1, 0x20000, at);
    // The press and Shift must have arrived first; otherwise the check for no modifiers could pass
    // before the keys went down.
    ASSERT_TRUE(testing::waitUntil([&] { return log.seen.contains(QStringLiteral("press 30,30")); }));
    ASSERT_TRUE(testing::waitUntil(
        [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }));

    desktop.input.releaseInput();
    EXPECT_TRUE(testing::waitUntil([&] { return log.seen.contains(QStringLiteral("release 30,30")); }));
    // Asks for no modifier at all, which covers key 59 as well as Shift.
    EXPECT_TRUE(testing::waitUntil([] {
        return QGuiApplication::queryKeyboardModifiers() == Qt::NoModifier;
    })) << QGuiApplication::queryKeyboardModifiers().toInt();
    EXPECT_FALSE(desktop.input.pressed());
    EXPECT_TRUE(desktop.input.heldKeys().empty());
}

}  // namespace
}  // namespace brimvale
