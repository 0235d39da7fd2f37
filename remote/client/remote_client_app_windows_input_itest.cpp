// Input in App Windows, through the controller's picture, against the real host controller in a
// second process. The host's desktop is Xorg on the dummy video driver under icewm (with-desktop
// --xorg): its screen is 1280 x 800 on DUMMY0, and the spare outputs show the virtual displays.
// Three programs of the host show a window each (remote-input-window tells what input reaches
// it): "Backdrop" covers the screen and is never chosen, "Drafts" and "Ledger" are. The
// controller's session page clicks, drags and types in each chosen window; each window gets
// what was meant for it, at the place meant, and nothing reaches the screen behind. On a stock
// Xvfb App Windows is refused.
#include "remote/client/host_desktop_probes.h"
#include "remote/client/host_process_fixture.h"

#include "remote/client/screens/remote_desktop_canvas.h"
#include "remote/client/screens/remote_session_view.h"
#include "remote/client/screens/remote_window_state.h"
#include "remote/client/screens/workspace_presentation.h"

#include <QTest>
#include <QVBoxLayout>

#include <csignal>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using namespace host_process_test;
using namespace host_desktop_probes;
using ::brimvale::testing::LineReadingProcess;
using ::brimvale::testing::waitUntil;

// The lines of the host's programs that start with `prefix` ("Drafts CLICKED"), in order.
QList<QByteArray> linesOf(LineReadingProcess& programs, const QByteArray& prefix) {
    QList<QByteArray> found;
    for (const QByteArray& line : programs.output().split('\n')) {
        if (line.startsWith(prefix)) {
            found.push_back(line);
        }
    }
    return found;
}

QRect rectangle(const QByteArray& text) {
    const QList<QByteArray> parts = text.split(',');
    return parts.size() == 4 ? QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt())
                             : QRect();
}

QPoint pointOf(const QByteArray& text) {
    const QList<QByteArray> parts = text.split(',');
    return parts.size() == 2 ? QPoint(parts[0].toInt(), parts[1].toInt()) : QPoint(-1, -1);
}

// Where a program's window shows its parts on the host's screen, as it last told.
struct Shown {
    QRect button;
    QRect pad;
    QRect edit;
};
std::optional<Shown> lastShown(LineReadingProcess& programs, const QByteArray& app) {
    const QList<QByteArray> shown = linesOf(programs, app + " SHOWN ");
    if (shown.isEmpty()) {
        return std::nullopt;
    }
    const QList<QByteArray> parts = shown.back().split(' ');
    if (parts.size() != 5) {
        return std::nullopt;
    }
    return Shown{rectangle(parts[2]), rectangle(parts[3]), rectangle(parts[4])};
}

// The colour each chosen app fills its pad with.
const std::map<QByteArray, QColor> kPadColours = {{"Drafts", QColor(0x2060c0)}, {"Ledger", QColor(0x30a050)}};

bool near(QPoint seen, QPoint meant) {
    return (seen - meant).manhattanLength() <= 4;
}

class RemoteClientAppWindowsInputTest : public RemoteClientAgainstHostProcessTest {
protected:
    void SetUp() override {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BRIMVALE_DESKTOP_SCREEN"), QStringLiteral("1280x800x24"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("INPUT_WINDOW"), QStringLiteral(BRIMVALE_REMOTE_INPUT_WINDOW));
        // No output is primary, as on many desktops. The programs read the holder's input, and
        // end with it.
        const QString script = QStringLiteral(
            "xrandr --noprimary\n"
            "\"$INPUT_WINDOW\" Backdrop Backdrop d04020 0 0 1280 740 <&0 &\n"
            "\"$INPUT_WINDOW\" Drafts Drafts 2060c0 60 60 560 440 <&0 &\n"
            "\"$INPUT_WINDOW\" Ledger Ledger 30a050 660 90 540 420 <&0 &\n");
        held_ = std::make_unique<HeldDesktop>(QStringList{QStringLiteral("--xorg")}, script, environment,
                                              kPatience);
        desktop_ = &held_->programs();
        hostDisplay_ = held_->display();
        ASSERT_FALSE(hostDisplay_.isEmpty()) << desktop_->output().toStdString();
        for (const char* app : {"Backdrop SHOWN", "Drafts SHOWN", "Ledger SHOWN"}) {
            ASSERT_FALSE(desktop_->waitForLine(app, kPatience).isEmpty()) << desktop_->output().toStdString();
        }
        hostVariables_[QStringLiteral("DISPLAY")] = hostDisplay_;
        RemoteClientAgainstHostProcessTest::SetUp();
    }

    void TearDown() override {
        window_.reset();
        RemoteClientAgainstHostProcessTest::TearDown();
        desktop_ = nullptr;
        held_.reset();
    }

    // The controller's session page, as its window shows it.
    RemoteSessionView& showSessionPage(RemoteClient& client) {
        window_ = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window_.get());
        column->setContentsMargins(0, 0, 0, 0);
        auto* view =
            new RemoteSessionView(client, presentation_, std::nullopt, windowState_, {}, window_.get());
        column->addWidget(view);
        window_->resize(1024, 700);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *view;
    }

    std::optional<RemoteWindow> windowOf(const RemoteClient& client, const QString& app) const {
        for (const RemoteWindow& window : client.windows()) {
            if (window.bundleID == app) {
                return window;
            }
        }
        return std::nullopt;
    }

    // The virtual display that shows `place` now.
    std::optional<ListedMonitor> monitorShowing(QPoint place) const {
        for (const ListedMonitor& monitor : listedMonitors(hostDisplay_)) {
            if (monitor.name.startsWith(QStringLiteral("Brimvale-")) && monitor.geometry.contains(place)) {
                return monitor;
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<HeldDesktop> held_;
    // What the host's programs tell.
    LineReadingProcess* desktop_ = nullptr;
    QString hostDisplay_;
    RemoteWindowState windowState_;
    WorkspacePresentation presentation_;
    std::unique_ptr<QWidget> window_;
};

// A click, a drag and typing in each of two chosen windows reach that window at the places meant
// and nothing of the screen's own; meanwhile the screen's output is first and primary, icewm's
// panel stays on it, and afterwards the server is as it was.
TEST_F(RemoteClientAppWindowsInputTest, AClickADragAndTypingReachEachChosenWindowAndNothingBehind) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"));
    RemoteSessionView& view = showSessionPage(client);
    client.connect(loopback(), code_);
    expectConnected(client);
    ASSERT_TRUE(waitUntil(
        [&] {
            return windowOf(client, QStringLiteral("Drafts")) && windowOf(client, QStringLiteral("Ledger"));
        },
        kPatience))
        << "the catalogue does not offer both windows";
    ASSERT_NO_FATAL_FAILURE(openAppWindows(client, {windowOf(client, QStringLiteral("Drafts"))->id,
                                                    windowOf(client, QStringLiteral("Ledger"))->id}));

    // The screen's output stays first and primary, so icewm keeps its panel on the screen.
    const std::vector<ListedMonitor> monitors = listedMonitors(hostDisplay_);
    ASSERT_EQ(monitors.size(), 3u);
    EXPECT_EQ(monitors[0].name, QStringLiteral("DUMMY0"));
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_EQ(monitors[0].geometry, QRect(0, 0, 1280, 800));
    const std::optional<QRect> panel = icewmPanel(hostDisplay_);
    ASSERT_TRUE(panel.has_value());
    EXPECT_TRUE(QRect(0, 0, 1280, 800).contains(*panel))
        << "the panel left the screen for " << panel->x() << "," << panel->y();

    RemoteDesktopCanvas* canvas = view.canvas();
    for (const char* name : {"Drafts", "Ledger"}) {
        SCOPED_TRACE(name);
        const QByteArray app(name);
        const std::uint32_t windowID = windowOf(client, QLatin1String(name))->id;
        std::optional<RemoteWorkspace> tab;
        for (const RemoteWorkspace& workspace : client.workspaces()) {
            if (workspace.configuration.windowID == windowID) {
                tab = workspace;
            }
        }
        ASSERT_TRUE(tab.has_value());
        client.activateWorkspace(tab->id);
        // The window on its virtual display, and the picture of that display on the page.
        std::optional<Shown> shown;
        std::optional<ListedMonitor> monitor;
        ASSERT_TRUE(waitUntil(
            [&] {
                shown = lastShown(*desktop_, app);
                monitor = shown ? monitorShowing(shown->button.center()) : std::nullopt;
                // Input counts once the controller has shown the workspace and told the host so.
                return monitor && client.activeWorkspaceID() == tab->id &&
                       client.displayedWorkspaceID() == tab->id && client.displayedStreamReady() &&
                       client.streaming() && !client.starting() && canvas->isVisible() &&
                       canvas->picture().size() == monitor->geometry.size();
            },
            kPatience))
            << "no picture of the window on its virtual display: " << describe(client, 0);
        const QPoint origin = monitor->geometry.topLeft();
        const auto onCanvas = [&](QPoint host) {
            const QRectF area = canvas->pictureRect();
            const QSize picture = canvas->picture().size();
            return QPoint(
                static_cast<int>(area.x() + (host.x() - origin.x() + 0.5) * area.width() / picture.width()),
                static_cast<int>(area.y() +
                                 (host.y() - origin.y() + 0.5) * area.height() / picture.height()));
        };
        // The pad's colour shows where the pad is: the picture is this window's, live.
        const QPoint padCentre = shown->pad.center();
        const QColor padColour = kPadColours.at(app);
        ASSERT_TRUE(waitUntil(
            [&] {
                const QColor seen = canvas->picture().pixelColor(padCentre - origin);
                return std::abs(seen.red() - padColour.red()) < 40 &&
                       std::abs(seen.green() - padColour.green()) < 40 &&
                       std::abs(seen.blue() - padColour.blue()) < 40;
            },
            kPatience))
            << "the picture does not show the window's pad";
        ::brimvale::testing::keepScreenshot(
            window_->grab().toImage(), QStringLiteral("app-windows-input-controller-") + QLatin1String(name));

        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, onCanvas(shown->button.center()));
        ASSERT_TRUE(waitUntil([&] { return !linesOf(*desktop_, app + " CLICKED").isEmpty(); }, kPatience))
            << "the click never reached the button: " << desktop_->output().toStdString();

        const QPoint from = shown->pad.topLeft() + QPoint(40, 30);
        const QPoint to = shown->pad.bottomRight() - QPoint(60, 30);
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, onCanvas(from));
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(canvas, onCanvas(from + (to - from) * step / 8));
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, onCanvas(to));
        ASSERT_TRUE(waitUntil([&] { return !linesOf(*desktop_, app + " RELEASE ").isEmpty(); }, kPatience))
            << "the drag never ended in the pad: " << desktop_->output().toStdString();
        const QList<QByteArray> pressed = linesOf(*desktop_, app + " PRESS ");
        const QList<QByteArray> released = linesOf(*desktop_, app + " RELEASE ").back().split(' ');
        ASSERT_EQ(pressed.size(), 1);
        ASSERT_EQ(released.size(), 5);
        const QPoint pressedAt = pointOf(pressed.front().split(' ').value(2));
        const QPoint releasedAt = pointOf(released[2]);
        EXPECT_TRUE(near(pressedAt, from)) << "pressed at " << pressedAt.x() << "," << pressedAt.y()
                                           << ", meant " << from.x() << "," << from.y();
        EXPECT_TRUE(near(releasedAt, to)) << "released at " << releasedAt.x() << "," << releasedAt.y()
                                          << ", meant " << to.x() << "," << to.y();
        // Qt folds moves that arrive together into one, so a loaded desktop may see a single one.
        EXPECT_GE(released[4].toInt(), 1) << "the pointer moved with the button held";

        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, onCanvas(shown->edit.center()));
        const QString typed = QStringLiteral("typed into ") + QLatin1String(name);
        QTest::keyClicks(canvas, typed);
        ASSERT_TRUE(waitUntil([&] { return !linesOf(*desktop_, app + " TEXT " + typed.toUtf8()).isEmpty(); },
                              kPatience))
            << "the text never reached the window: " << desktop_->output().toStdString();
        keepHostScreenshot(hostDisplay_, QStringLiteral("app-windows-input-host-") + QLatin1String(name));
    }

    // Each window got its own input once, and the window behind on the screen got none.
    EXPECT_EQ(linesOf(*desktop_, "Drafts CLICKED").size(), 1);
    EXPECT_EQ(linesOf(*desktop_, "Ledger CLICKED").size(), 1);
    EXPECT_EQ(linesOf(*desktop_, "Drafts PRESS ").size(), 1);
    EXPECT_EQ(linesOf(*desktop_, "Ledger PRESS ").size(), 1);
    for (const char* stray : {"Backdrop CLICKED", "Backdrop PRESS ", "Backdrop RELEASE ", "Backdrop TEXT "}) {
        EXPECT_TRUE(linesOf(*desktop_, stray).isEmpty()) << "the screen behind got " << stray;
    }

    for (const RemoteWorkspace& workspace : client.workspaces()) {
        client.removeWorkspace(workspace.id);
    }
    ASSERT_TRUE(waitUntil([&] { return client.workspaces().empty() && !client.starting(); }, kPatience));
    // Every output, mode, monitor and the primary output as they were, and the screen's size.
    ASSERT_TRUE(waitUntil([&] { return listedMonitors(hostDisplay_).size() == 1; }, kPatience));
    const QString query =
        QString::fromUtf8(runOn(hostDisplay_, QStringLiteral("xrandr"), {QStringLiteral("--verbose")}));
    EXPECT_FALSE(query.contains(QStringLiteral("Brimvale-"))) << query.toStdString();
    EXPECT_FALSE(query.contains(QStringLiteral("primary"))) << "no output was primary before";
    EXPECT_EQ(rootSize(hostDisplay_), QSize(1280, 800));
    client.disconnect();
}

// A host killed while App Windows runs cannot give the screen back; the server keeps the output,
// mode, monitor and primary output it was told. The host's next start puts them back.
TEST_F(RemoteClientAppWindowsInputTest, WhatAKilledHostLeftOnTheScreenIsPutBackAtItsNextStart) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"));
    client.connect(loopback(), code_);
    expectConnected(client);
    ASSERT_TRUE(waitUntil([&] { return windowOf(client, QStringLiteral("Drafts")).has_value(); }, kPatience));
    ASSERT_NO_FATAL_FAILURE(openAppWindows(client, {windowOf(client, QStringLiteral("Drafts"))->id}));

    host_->stop(SIGKILL);
    const QStringList verbose{QStringLiteral("--verbose")};
    const QString left = QString::fromUtf8(runOn(hostDisplay_, QStringLiteral("xrandr"), verbose));
    ASSERT_TRUE(left.contains(QStringLiteral("Brimvale-42560001-800x600"))) << "the kill left its mode";
    ASSERT_EQ(listedMonitors(hostDisplay_).size(), 2u) << "and its monitor";
    ASSERT_TRUE(left.contains(QStringLiteral("primary"))) << "and the primary output it set";

    ASSERT_NO_FATAL_FAILURE(startHost());
    const QString after = QString::fromUtf8(runOn(hostDisplay_, QStringLiteral("xrandr"), verbose));
    EXPECT_FALSE(after.contains(QStringLiteral("Brimvale-"))) << after.toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("primary"))) << "no output was primary before";
    EXPECT_EQ(listedMonitors(hostDisplay_).size(), 1u);
    EXPECT_EQ(rootSize(hostDisplay_), QSize(1280, 800));
    keepHostScreenshot(hostDisplay_, QStringLiteral("app-windows-host-after-a-kill"));
}

// A stock Xvfb has one output, which its screen uses, however large its root may grow: App
// Windows would show a virtual display the pointer could never reach, and is refused on both
// sides with the sentence that says so. Nothing moves and the screen keeps its size.
class RemoteClientAppWindowsOnXvfbTest : public RemoteClientAgainstHostProcessTest {
protected:
    void SetUp() override {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BRIMVALE_DESKTOP_SCREEN"), QStringLiteral("4096x2160x24"));
        const QString script = QStringLiteral(
            "xrandr --newmode 1280x800_host 60 1280 1300 1400 1500 800 803 806 830\n"
            "xrandr --addmode screen 1280x800_host\n"
            "xrandr --output screen --mode 1280x800_host --fb 1280x800\n"
            "xclock -title 'Chosen xclock' -geometry 260x240+700+120 >/dev/null 2>&1 &\n");
        desktop_ = std::make_unique<HeldDesktop>(QStringList(), script, environment, kPatience);
        hostDisplay_ = desktop_->display();
        ASSERT_FALSE(hostDisplay_.isEmpty()) << desktop_->programs().output().toStdString();
        ASSERT_TRUE(waitUntil(
            [&] { return windowPlaces(hostDisplay_).contains(QStringLiteral("Chosen xclock")); }, kPatience));
        hostVariables_[QStringLiteral("DISPLAY")] = hostDisplay_;
        RemoteClientAgainstHostProcessTest::SetUp();
    }

    void TearDown() override {
        RemoteClientAgainstHostProcessTest::TearDown();
        desktop_.reset();
    }

    std::unique_ptr<HeldDesktop> desktop_;
    QString hostDisplay_;
};

TEST_F(RemoteClientAppWindowsOnXvfbTest, AppWindowsIsRefusedForWantOfAFreeOutput) {
    const std::map<QString, QRect> before = windowPlaces(hostDisplay_);
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"));
    client.connect(loopback(), code_);
    expectConnected(client);
    std::optional<RemoteWindow> chosen;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const RemoteWindow& window : client.windows()) {
                if (window.bundleID == QLatin1String("XClock")) {
                    chosen = window;
                }
            }
            return chosen.has_value();
        },
        kPatience));
    SessionConfiguration app;
    app.selection = CaptureSelection::application;
    app.windowID = chosen->id;
    app.size = DesktopSize{800, 600};
    app.preferHEVC = false;
    client.openApps({app});
    ASSERT_TRUE(
        waitUntil([&] { return !client.starting() && (client.note() || client.error()); }, kPatience));
    EXPECT_EQ(
        client.error().value_or(client.note().value_or(QString())).toStdString(),
        "The controlled computer's X server has no free output for the virtual display of App Windows, and "
        "the pointer can only reach what an output shows. Control the Desktop instead, or give that X server "
        "a spare output (an unused connector of its graphics card, or another output of Xorg's dummy "
        "driver).");
    EXPECT_TRUE(client.workspaces().empty());
    for (const ListedMonitor& monitor : listedMonitors(hostDisplay_)) {
        EXPECT_FALSE(monitor.name.startsWith(QStringLiteral("Brimvale-")));
    }
    EXPECT_EQ(rootSize(hostDisplay_), QSize(1280, 800));
    EXPECT_EQ(windowPlaces(hostDisplay_), before) << describePlaces(windowPlaces(hostDisplay_));
    client.disconnect();
}

}  // namespace
}  // namespace brimvale
