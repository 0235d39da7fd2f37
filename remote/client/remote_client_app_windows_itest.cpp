// App Windows against the real host controller in a second process, on a host desktop of its own
// with a real window manager (Xorg on the dummy video driver and icewm, started by with-desktop
// --xorg) whose screen, 1280 x 800 on its first output, can grow and has spare outputs to show the
// host's virtual monitor beside it. Two programs show a window each; the controller chooses one
// of them.
// Whether the chip closes, the session ends or the host quits, every window is back where it was
// (as `wmctrl -lG` lists them) and the screen has its size again (`xdpyinfo`).
#include "remote/client/host_desktop_probes.h"
#include "remote/client/host_process_fixture.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using namespace host_process_test;
using namespace host_desktop_probes;
using ::brimvale::testing::LineReadingProcess;
using ::brimvale::testing::waitUntil;

// The chosen program and the parameter's name: xterm names its process (_NET_WM_PID), xclock
// (an Xaw program) does not, and the host finds it through the X server.
struct ChosenProgram {
    const char* name;
    const char* className;
};
const ChosenProgram kPrograms[] = {{"xterm", "XTerm"}, {"xclock", "XClock"}};

class RemoteClientAppWindowsOnIcewmTest : public RemoteClientAgainstHostProcessTest,
                                          public ::testing::WithParamInterface<ChosenProgram> {
protected:
    void SetUp() override {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BRIMVALE_DESKTOP_SCREEN"), QStringLiteral("1280x800x24"));
        // The two windows sit where a user left them. The desktop lasts while its holder reads
        // standard input.
        const QString script = QStringLiteral(
            "xterm -title 'Chosen xterm' -geometry 60x20+140+90 >/dev/null 2>&1 &\n"
            "xclock -title 'Chosen xclock' -geometry 260x240+700+120 >/dev/null 2>&1 &\n"
            "xlogo -title 'Left alone' -geometry 220x200+420+460 >/dev/null 2>&1 &\n");
        desktop_ = std::make_unique<HeldDesktop>(QStringList{QStringLiteral("--xorg")}, script, environment,
                                                 kPatience);
        hostDisplay_ = desktop_->display();
        ASSERT_FALSE(hostDisplay_.isEmpty()) << desktop_->programs().output().toStdString();
        ASSERT_TRUE(waitUntil([&] { return windowPlaces(hostDisplay_).size() >= 3; }, kPatience))
            << describePlaces(windowPlaces(hostDisplay_));
        hostVariables_[QStringLiteral("DISPLAY")] = hostDisplay_;
        RemoteClientAgainstHostProcessTest::SetUp();
    }

    void TearDown() override {
        RemoteClientAgainstHostProcessTest::TearDown();
        desktop_.reset();
    }

    // Opens App Windows on the chosen program's window and waits for its picture; checks that the
    // window left the screen for the virtual monitor beside it, and the other one stayed.
    void openOnTheChosenWindow(RemoteClient& client) {
        ASSERT_TRUE(
            waitUntil([&] { return chosenWindow(client).has_value() && !client.starting(); }, kPatience))
            << "the catalogue does not offer " << GetParam().name;
        ASSERT_NO_FATAL_FAILURE(openAppWindows(client, {chosenWindow(client)->id}));
        const std::map<QString, QRect> moved = windowPlaces(hostDisplay_);
        keepHostScreenshot(hostDisplay_,
                           QStringLiteral("app-windows-host-open-") + QLatin1String(GetParam().name));
        EXPECT_GE(moved.at(chosenTitle()).x(), 1280) << describePlaces(moved);
        EXPECT_GT(rootSize(hostDisplay_).width(), 1280);
        EXPECT_EQ(moved, withChosen(moved.at(chosenTitle())))
            << "only the chosen window moved: " << describePlaces(moved);
    }

    // The windows and the screen as they were, once the host is done. The window manager may move
    // windows again some time after the monitor is gone, a loaded machine's icewm all of them into
    // a row at the top, and the host puts them back while it holds their places; so after
    // `hostDone` the windows count as back once they have stood at their places for a second.
    void expectPutBack(const char* after, const std::function<bool()>& hostDone) {
        const auto asBefore = [&] {
            return windowPlaces(hostDisplay_) == before_ && rootSize(hostDisplay_) == QSize(1280, 800);
        };
        std::optional<QElapsedTimer> standing;
        const auto settledAsBefore = [&] {
            if (!asBefore()) {
                standing.reset();
                return false;
            }
            if (!standing) {
                standing.emplace();
                standing->start();
            }
            return standing->elapsed() >= 1000;
        };
        const auto seen = [&] {
            return describePlaces(windowPlaces(hostDisplay_)) + "screen " +
                   std::to_string(rootSize(hostDisplay_).width()) + "x" +
                   std::to_string(rootSize(hostDisplay_).height()) + "; before: " + describePlaces(before_);
        };
        EXPECT_TRUE(waitUntil(asBefore, kPatience)) << "after " << after << ": " << seen();
        ASSERT_TRUE(waitUntil(hostDone, kPatience)) << "the host never finished after " << after;
        EXPECT_TRUE(waitUntil(settledAsBefore, kPatience))
            << "once the host finished after " << after << ": " << seen();
        keepHostScreenshot(hostDisplay_,
                           QStringLiteral("app-windows-host-after-") +
                               QString::fromUtf8(after).replace(QLatin1Char(' '), QLatin1Char('-')) +
                               QLatin1Char('-') + QLatin1String(GetParam().name));
    }

    std::optional<RemoteWindow> chosenWindow(const RemoteClient& client) const {
        for (const RemoteWindow& window : client.windows()) {
            if (window.bundleID == QLatin1String(GetParam().className)) {
                return window;
            }
        }
        return std::nullopt;
    }

    QString chosenTitle() const { return QStringLiteral("Chosen ") + QLatin1String(GetParam().name); }

    // The places before, with the chosen window at `place`.
    std::map<QString, QRect> withChosen(const QRect& place) const {
        std::map<QString, QRect> places = before_;
        places[chosenTitle()] = place;
        return places;
    }

    std::unique_ptr<HeldDesktop> desktop_;
    QString hostDisplay_;
    std::map<QString, QRect> before_;
};

TEST_P(RemoteClientAppWindowsOnIcewmTest,
       EveryWindowAndTheScreenAreBackWhenTheChipClosesTheSessionEndsOrTheHostQuits) {
    before_ = windowPlaces(hostDisplay_);
    keepHostScreenshot(hostDisplay_,
                       QStringLiteral("app-windows-host-before-") + QLatin1String(GetParam().name));
    ASSERT_EQ(rootSize(hostDisplay_), QSize(1280, 800));

    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"));
    client.connect(loopback(), code_);
    expectConnected(client);
    ASSERT_NO_FATAL_FAILURE(openOnTheChosenWindow(client));
    client.removeWorkspace(client.workspaces().front().id);
    // The host answers the removal once its monitor is gone and the windows are back.
    expectPutBack("the chip closed", [&] { return client.workspaces().empty() && !client.starting(); });

    ASSERT_NO_FATAL_FAILURE(openOnTheChosenWindow(client));
    client.disconnect();
    // The host takes the next controller at once, while it may still hold the last session's
    // windows at their places.
    RemoteClient& again = makeClient(*controller_, QStringLiteral("Desk"));
    again.connect(loopback(), code_);
    expectPutBack("the session ended", [&] { return attemptEnded(again); });
    ASSERT_NO_FATAL_FAILURE(expectConnected(again));

    ASSERT_NO_FATAL_FAILURE(openOnTheChosenWindow(again));
    host_->tell("QUIT");
    expectPutBack("the host quit", [&] { return host_->process().waitForFinished(1000); });
}

// A controller back at once after its session ended asks for App Windows while the host still
// holds the last session's windows at their places: only the chosen window moves, and the rest
// stay where the user left them, not where the window manager put them meanwhile.
TEST_P(RemoteClientAppWindowsOnIcewmTest,
       AControllerBackStraightAfterItsSessionEndedMovesOnlyTheChosenWindow) {
    before_ = windowPlaces(hostDisplay_);
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"));
    client.connect(loopback(), code_);
    expectConnected(client);
    ASSERT_NO_FATAL_FAILURE(openOnTheChosenWindow(client));
    client.disconnect();
    RemoteClient& again = makeClient(*controller_, QStringLiteral("Desk"));
    again.connect(loopback(), code_);
    // Its link may reach the host before the old one's goodbye: the host then waits for that
    // session to end, and never offers to take it over.
    ASSERT_NO_FATAL_FAILURE(expectConnected(again));

    ASSERT_NO_FATAL_FAILURE(openOnTheChosenWindow(again));
    const std::map<QString, QRect> opened = withChosen(windowPlaces(hostDisplay_).at(chosenTitle()));
    QElapsedTimer watched;
    watched.start();
    while (watched.elapsed() < 1500) {
        const std::map<QString, QRect> now = windowPlaces(hostDisplay_);
        ASSERT_EQ(now, opened) << "moved after App Windows came up: " << describePlaces(now);
        waitUntil([] { return false; }, 100ms);
    }
    again.removeWorkspace(again.workspaces().front().id);
    expectPutBack("the chip closed", [&] { return again.workspaces().empty() && !again.starting(); });
}

INSTANTIATE_TEST_SUITE_P(Programs, RemoteClientAppWindowsOnIcewmTest, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<ChosenProgram>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace brimvale
