#include "remote/host/window_manager.h"

#include "core/run_sync.h"
#include "platform/windows/x11_window_list.h"
#include "testing/support/wait_until.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The client area's position and size as xdotool reports them.
QRect xdotoolGeometry(std::uint32_t window) {
    const QString text =
        run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QString::number(window)});
    const auto position = QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(text);
    const auto size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(text);
    EXPECT_TRUE(position.hasMatch() && size.hasMatch()) << text.toStdString();
    return QRect(position.captured(1).toInt(), position.captured(2).toInt(), size.captured(1).toInt(),
                 size.captured(2).toInt());
}

// The window's line of `wmctrl -lG`: x, y, width and height of the client as the window
// manager's list gives them.
QRect wmctrlGeometry(std::uint32_t window) {
    const QString text = run(QStringLiteral("wmctrl"), {QStringLiteral("-lG")});
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        bool ok = false;
        if (fields.size() >= 6 && fields[0].toUInt(&ok, 16) == window && ok) {
            return QRect(fields[2].toInt(), fields[3].toInt(), fields[4].toInt(), fields[5].toInt());
        }
    }
    ADD_FAILURE() << "wmctrl does not list window " << window << ":\n" << text.toStdString();
    return {};
}

struct TestWindow {
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    std::uint32_t id = 0;

    TestWindow(const QString& title, QRect geometry) {
        widget->setWindowTitle(title);
        widget->setGeometry(geometry);
        widget->show();
        EXPECT_TRUE(testing::waitUntil(
            [&] { return widget->windowHandle() && widget->windowHandle()->isExposed(); }));
        id = static_cast<std::uint32_t>(widget->winId());
    }
};

TEST(WindowManagerOnDesktop, ListsMovesRaisesAndRestoresRealWindows) {
    X11WindowList windows;
    ASSERT_TRUE(windows.isConnected());
    // The test's own windows stand in for another application's: no process is left out.
    WindowManager manager({.windows = &windows, .ownProcessID = 0});
    TestWindow notes(QStringLiteral("Notes"), QRect(100, 120, 500, 400));
    TestWindow draft(QStringLiteral("Draft \u00e9"), QRect(300, 200, 420, 300));
    TestWindow small(QStringLiteral("Tiny"), QRect(50, 50, 90, 60));

    std::vector<RemoteWindow> listed;
    ASSERT_TRUE(testing::waitUntil([&] {
        listed = manager.listWindows();
        return listed.size() == 2;
    }));
    EXPECT_EQ(listed[0].id, draft.id) << "by title within one application";
    EXPECT_EQ(listed[0].title, QStringLiteral("Draft \u00e9"));
    EXPECT_EQ(listed[1].id, notes.id);
    EXPECT_EQ(listed[1].processID, QCoreApplication::applicationPid());

    const DesktopWindow capture = manager.captureWindow(notes.id);
    const QRect before = capture.frame;
    manager.selectWindow(capture, false);
    const QRectF target(600, 228, 640, 480);
    const QSizeF size = runSync(manager.moveSelectedWindow(capture, target, false, [] {}));
    EXPECT_EQ(size, QSizeF(640, 480));
    const QRect frame = windows.readWindow(notes.id)->frame;
    EXPECT_EQ(frame, target.toRect());

    // Both outside tools see the client area inside that frame, and agree with each other.
    const QRect client = xdotoolGeometry(notes.id);
    EXPECT_TRUE(frame.contains(client))
        << client.x() << "," << client.y() << " " << client.width() << "x" << client.height();
    EXPECT_EQ(wmctrlGeometry(notes.id).size(), client.size());
    // Qt learns of the move from the window manager's notice, which may still be queued when the
    // move reports the frame the display server already has.
    EXPECT_TRUE(testing::waitUntil([&] { return notes.widget->geometry() == client; }))
        << notes.widget->x() << "," << notes.widget->y() << " " << notes.widget->width() << "x"
        << notes.widget->height();
    EXPECT_TRUE(testing::waitUntil([&] { return windows.snapshot().activeWindow == notes.id; }))
        << "raised and focused";

    manager.restoreWindows();
    EXPECT_TRUE(testing::waitUntil([&] { return windows.readWindow(notes.id)->frame == before; }))
        << "back where it was";
    EXPECT_EQ(manager.selectedWindow(), std::nullopt);
}

TEST(WindowManagerOnDesktop, MinimisedWindowsComeBackMinimised) {
    X11WindowList windows;
    WindowManager manager({.windows = &windows, .ownProcessID = 0});
    TestWindow app(QStringLiteral("Editor"), QRect(100, 100, 400, 300));
    TestWindow hidden(QStringLiteral("Editor find"), QRect(150, 150, 300, 200));
    ASSERT_TRUE(testing::waitUntil([&] { return manager.listWindows().size() == 2; }));
    windows.setMinimised(hidden.id, true);
    ASSERT_TRUE(testing::waitUntil([&] { return windows.readWindow(hidden.id)->minimised; }));

    const auto capture = manager.captureWindow(app.id);
    manager.selectWindow(capture, true);
    runSync(manager.moveSelectedWindow(capture, QRectF(700, 100, 500, 400), true, [] {}));
    EXPECT_TRUE(testing::waitUntil([&] { return !windows.readWindow(hidden.id)->minimised; }))
        << "a moved window is shown";
    manager.restoreWindows();
    EXPECT_TRUE(testing::waitUntil([&] { return windows.readWindow(hidden.id)->minimised; }));
}

// icewm keeps a window off its panel's strip at the foot of the screen, as it does at the foot
// of every monitor a virtual display adds: asked for a frame that reaches the strip, it moves
// the window up. Still whole on the display, it counts as placed there.
TEST(WindowManagerOnDesktop, AWindowTheWindowManagerKeepsOffItsPanelIsPlacedOnTheDisplay) {
    X11WindowList windows;
    WindowManager manager({.windows = &windows, .ownProcessID = 0});
    TestWindow app(QStringLiteral("Ledger"), QRect(100, 100, 400, 300));
    ASSERT_TRUE(testing::waitUntil([&] { return manager.listWindows().size() == 1; }));
    const QRectF screen(QPointF(0, 0), QSizeF(app.widget->screen()->geometry().size()));
    const QRectF target(200, screen.height() - 400, 500, 400);

    const auto capture = manager.captureWindow(app.id);
    manager.selectWindow(capture, false);
    const QSizeF size = runSync(manager.moveSelectedWindow(
        capture, target, false, [] {}, screen));
    EXPECT_EQ(size, target.size());
    const QRect frame = windows.readWindow(app.id)->frame;
    EXPECT_TRUE(screen.contains(QRectF(frame))) << frame.x() << "," << frame.y();
    EXPECT_EQ(frame.x(), 200);
    EXPECT_LT(frame.y(), target.y()) << "the window manager kept it off its panel";
    manager.restoreWindows();
}

// icewm places every window anew, from the top left, whenever a monitor is added before the
// screen's own in the server's list or taken away again, as a virtual display is at the start and
// the end of a session. The windows are held where they stood: the others at the monitor's
// coming, the chosen one too (at its place from before the session) at its going.
TEST(WindowManagerOnDesktop, WindowsTheWindowManagerPlacesAnewWhenAMonitorComesOrGoesArePutBack) {
    X11WindowList windows;
    WindowManager manager({.windows = &windows, .ownProcessID = 0});
    TestWindow chosen(QStringLiteral("Chosen"), QRect(300, 260, 300, 200));
    TestWindow other(QStringLiteral("Other"), QRect(700, 420, 320, 220));
    ASSERT_TRUE(testing::waitUntil([&] { return manager.listWindows().size() == 2; }));
    const QRect chosenBefore = windows.readWindow(chosen.id)->frame;
    const QRect otherBefore = windows.readWindow(other.id)->frame;
    const auto capture = manager.captureWindow(chosen.id);
    manager.selectWindow(capture, false);

    const std::vector<WindowManager::Place> others = manager.otherWindowsPlaces();
    ASSERT_EQ(others.size(), 1u) << "the chosen window is the session's to move";
    // Beside the screen, where a root that grows would have it.
    run(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), QStringLiteral("Brimvale-test"),
                                   QStringLiteral("400/106x300/79+1280+0"), QStringLiteral("none")});
    const std::shared_ptr<void> monitorGone(nullptr, [](void*) {
        run(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), QStringLiteral("Brimvale-test")});
    });
    ASSERT_TRUE(testing::waitUntil([&] { return windows.readWindow(other.id)->frame != otherBefore; }))
        << "icewm left the windows where they were: the test shows nothing";
    // The event loop runs while the windows settle: a timer of the application's keeps firing.
    int ticks = 0;
    QTimer application;
    QObject::connect(&application, &QTimer::timeout, [&ticks] { ++ticks; });
    application.start(10);
    runSync(manager.holdPlaces(others));
    EXPECT_GE(ticks, 10) << "the hold of at least half a second stood the event loop still";
    EXPECT_EQ(windows.readWindow(other.id)->frame, otherBefore);

    runSync(manager.moveSelectedWindow(capture, QRectF(60, 60, 400, 272), false, [] {}));
    manager.restoreWindows();
    const std::vector<WindowManager::Place> keep = manager.placesAfterLeaving(QRectF(1280, 0, 400, 300));
    run(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), QStringLiteral("Brimvale-test")});
    runSync(manager.holdPlaces(keep));
    EXPECT_EQ(windows.readWindow(chosen.id)->frame, chosenBefore);
    EXPECT_EQ(windows.readWindow(other.id)->frame, otherBefore);
}

}  // namespace
}  // namespace brimvale
