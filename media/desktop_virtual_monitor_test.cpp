/*
 * Checks the life of a virtual monitor, from choosing a serial to giving everything back, mostly
 * against a fake display with a hand-moved clock. Later tests copy the state of a fake server
 * while a monitor is live and let adoptVirtualDisplayRecord() clean it up, as the next start after
 * a crash would. The last three use real X servers, with xrandr and xdotool as outside witnesses
 * of what the server shows. The fake starts with one 1280x800 screen, and most of the numbers
 * below follow from that.
 */
#include "media/desktop_virtual_monitor.h"

#include "core/atomic_file.h"
#include "core/cancellable_sleep.h"
#include "core/run_sync.h"
#include "link/wire/tolm_error.h"
#include "media/owned_displays.h"
#include "media/virtual_display_adoption.h"
#include "media/virtual_display_record.h"
#include "platform/capture/x11_test_screen.h"
#include "platform/display/display_configuration.h"
#include "platform/display/private_x_server.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A fake display with a clock the test moves: sleeping advances it at once.
struct FakeDesk {
    FakeDisplayConfiguration displays;
    OwnedDisplays owned;
    double now = 1000;

    // The callbacks and pointers refer to this object, so a FakeDesk must stay where it is and
    // outlive its monitors; the tests declare it first for that reason. The sleep finishes without
    // suspending, so a wait of six seconds runs through at once.
    DesktopVirtualMonitor::Dependencies dependencies() {
        return {&displays, &owned, [this] { return now; },
                [this](std::chrono::milliseconds duration) -> QCoro::Task<> {
                    now += std::chrono::duration<double>(duration).count();
                    co_return;
                }};
    }
    std::unique_ptr<DesktopVirtualMonitor> make(DesktopSize size = {1280, 800}) {
        return std::make_unique<DesktopVirtualMonitor>(dependencies(), size);
    }
};

// Gives the message of a TolmError, or "no error" when the action succeeds. Another type of
// exception is not caught and fails the test, so this also checks that callers get the type they
// expect.
QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const TolmError& error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

TEST(DesktopVirtualMonitor, TakesTheFirstFreeSerialAndSitsRightOfEveryMonitor) {
    FakeDesk desk;
    // A monitor with our first serial that this process did not make. It covers columns 1280 to
    // 2079, so the new one starts at 2080 and needs 2080 + 1024 = 3104 columns.
    desk.displays.shown.push_back(Monitor{7, QStringLiteral("Brimvale-42560001"), QRect(1280, 0, 800, 600)});
    QSignalSpy changed(&desk.owned, &OwnedDisplays::changed);
    auto monitor = desk.make(DesktopSize{1024, 768});
    EXPECT_EQ(monitor->serial(), 0x42560002u) << "a serial the server still shows is not reused";
    EXPECT_EQ(monitor->name(), QStringLiteral("Brimvale-42560002"));
    EXPECT_EQ(monitor->frame(), QRectF(2080, 0, 1024, 768));
    EXPECT_EQ(desk.displays.root, QSize(3104, 800)) << "the root grew to hold it";
    EXPECT_EQ(changed.count(), 1);
    auto second = desk.make(DesktopSize{640, 480});
    EXPECT_EQ(second->serial(), 0x42560003u);
    monitor->close();
    // One signal for each of the two monitors made and one for the close.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(desk.owned.reservedSerials.contains(0x42560002u));
    // The freed serial is the lowest one open again, as 0x42560001 and 0x42560003 are still
    // listed.
    EXPECT_EQ(desk.make(DesktopSize{640, 480})->serial(), 0x42560002u);
}

// The screen grows for the monitors and gets its size back once the last of them is closed
// (a resize and a monitor that failed to be made included); a size someone else gave the screen
// meanwhile stays.
TEST(DesktopVirtualMonitor, TheScreenGetsItsSizeBackWhenTheLastMonitorCloses) {
    FakeDesk desk;
    auto first = desk.make(DesktopSize{800, 600});
    auto second = desk.make(DesktopSize{640, 480});
    // The first monitor takes columns 1280 to 2079 and the second 2080 to 2719. After the resize
    // the second still starts at 2080, and 2080 + 1024 gives 3104.
    EXPECT_EQ(desk.displays.root, QSize(2720, 800));
    runSync(second->resize(DesktopSize{1024, 768}));
    EXPECT_EQ(desk.displays.root, QSize(3104, 800));
    first->close();
    EXPECT_EQ(desk.displays.root, QSize(3104, 800)) << "another monitor still needs the room";
    second->close();
    EXPECT_EQ(desk.displays.root, QSize(1280, 800));

    // The root is grown before an output is tried, so a refusal at the output leaves a larger
    // screen that the failing constructor has to shrink again.
    desk.displays.refuse = true;
    EXPECT_NE(errorOf([&] { desk.make(DesktopSize{800, 600}); }), QStringLiteral("no error"));
    EXPECT_EQ(desk.displays.root, QSize(1280, 800)) << "a monitor that could not be made gives the room back";

    FakeDesk changed;
    auto monitor = changed.make(DesktopSize{800, 600});
    // This no longer equals the size recorded as grown, which is how close() knows to leave it
    // alone.
    changed.displays.root = QSize(3840, 2160);  // the user chose another size meanwhile
    monitor->close();
    EXPECT_EQ(changed.displays.root, QSize(3840, 2160));
}

TEST(DesktopVirtualMonitor, RefusesAMonitorWhenEverySerialIsTaken) {
    FakeDesk desk;
    // Room for all sixteen monitors, 1280 + 16 x 480 = 8960 columns, so the root is not what stops
    // the next one.
    desk.displays.maximumRoot = QSize(20000, 2000);
    desk.displays.outputs.clear();
    // One output more than there are serials. The free outputs are checked first, so with sixteen
    // the last attempt would fail for want of an output and never reach the serials.
    for (int i = 0; i < 17; ++i) {
        desk.displays.outputs.push_back(FakeDisplayConfiguration::Output{QStringLiteral("OUT%1").arg(i)});
    }
    std::vector<std::unique_ptr<DesktopVirtualMonitor>> monitors;
    for (int i = 0; i < 16; ++i) {
        monitors.push_back(desk.make(DesktopSize{480, 480}));
    }
    EXPECT_EQ(errorOf([&] { desk.make(); }),
              QStringLiteral("macOS is still removing previous virtual screens. Wait a moment before trying again."));
}

// Each case breaks another step of the constructor, then follows the pause on the moved clock.
// With the fake repaired, the refusals that follow come from the pause kept in OwnedDisplays and
// not from the display.
TEST(DesktopVirtualMonitor, AFailurePausesNewMonitorsForThirtySeconds) {
    const struct {
        const char* why;
        std::function<void(FakeDesk&)> breakIt;
        QString text;
    } cases[] = {
        {"the server refuses", [](FakeDesk& d) { d.displays.refuse = true; },
         QStringLiteral("Could not create the virtual display.")},
        {"the root cannot grow", [](FakeDesk& d) { d.displays.maximumRoot = QSize(1280, 800); },
         QStringLiteral("The controlled computer's X server cannot make its screen larger, so there is no room "
                        "for the virtual display of App Windows at this size. Start that X server with a larger "
                        "screen (for an Xvfb, for example \"-screen 0 4096x2160x24\"), choose a smaller "
                        "resolution, or control the Desktop instead.")},
        {"a step takes two seconds", [](FakeDesk& d) { d.displays.onRequest = [&d] { d.now += 2.0; }; },
         QStringLiteral("macOS display configuration took too long. Virtual display setup stopped. Try again later.")},
    };
    for (const auto& c : cases) {
        FakeDesk desk;
        c.breakIt(desk);
        EXPECT_EQ(errorOf([&] { desk.make(); }), c.text) << c.why;
        // The one monitor left is the fake's own screen.
        EXPECT_EQ(desk.displays.shown.size(), 1u) << c.why << ": nothing is left behind";
        EXPECT_TRUE(desk.owned.reservedSerials.empty()) << c.why;
        // A new fake removes the fault and the callback that moves the clock, while desk.owned
        // keeps the pause.
        desk.displays = FakeDisplayConfiguration();
        // 29.5 seconds are left, shown as 30. This also holds for the slow case, where a close of
        // two seconds or more sets the pause anew from its own end.
        desk.now += 0.5;
        EXPECT_EQ(errorOf([&] { desk.make(); }),
                  QStringLiteral("Wait 30 seconds after virtual display setup fails before trying again, to avoid "
                                 "repeated display changes."))
            << c.why;
        // Now 29.9 seconds have passed, and the 0.1 left is rounded up to 1. The next step of 0.2
        // goes past the end.
        desk.now += 29.4;
        EXPECT_EQ(errorOf([&] { desk.make(); }).left(7), QStringLiteral("Wait 1 ")) << c.why;
        desk.now += 0.2;
        EXPECT_EQ(errorOf([&] { desk.make(); }), QStringLiteral("no error")) << c.why;
    }
}

TEST(DesktopVirtualMonitor, SizesOutsideTheDesktopRulesAndAnUnreadableServerAreRefused) {
    FakeDesk desk;
    // One below 480, a width that another test here uses with success.
    EXPECT_NE(errorOf([&] { desk.make(DesktopSize{479, 600}); }), QStringLiteral("no error"));
    // The list is read before a serial is reserved and outside the block that marks a failure,
    // which is why pauseUntil keeps its starting value.
    desk.displays.unreadable = true;
    EXPECT_EQ(errorOf([&] { desk.make(); }), QStringLiteral("Could not check the connected displays. Try again later."));
    EXPECT_EQ(desk.owned.pauseUntil, 0) << "nothing was made, so nothing pauses";
}

TEST(DesktopVirtualMonitor, WaitsUntilTheServerShowsItAndGivesUpAfterSixSeconds) {
    FakeDesk desk;
    desk.displays.pollsBeforeShown = 3;
    auto monitor = desk.make();
    // The constructor does not know the ID; prepare() takes it from the server's list.
    EXPECT_FALSE(monitor->displayID());
    const double start = desk.now;
    runSync(monitor->prepare(DesktopSize{1280, 800}));
    EXPECT_TRUE(monitor->displayID().has_value());
    // The placement read the list once; the wait's fourth read finds it, after three polls.
    EXPECT_NEAR(desk.now - start, 0.6, 0.01);

    FakeDesk slow;
    // Far more reads than fit into the deadline: at 0.2 seconds a poll, six seconds allow about
    // thirty.
    slow.displays.pollsBeforeShown = 1000;
    auto never = slow.make();
    EXPECT_EQ(errorOf([&] { runSync(never->prepare(DesktopSize{1280, 800})); }),
              QStringLiteral(
                  "The virtual display did not settle at the selected size. Retries have stopped. Reconnect later."));
    EXPECT_EQ(slow.owned.pauseUntil, 0) << "the session marks the failure, not the wait";
    never->markPreparationFailed();
    // The pause ends 30 seconds after the mark, and the clock has not moved since.
    EXPECT_GT(slow.owned.pauseUntil, slow.now + 29);
}

// Spelled out instead of taken from noFreeOutputText(), so a change to the sentence the controller
// reads shows up as a failing test.
const QString kNoFreeOutput = QStringLiteral(
    "The controlled computer's X server has no free output for the virtual display of App Windows, and "
    "the pointer can only reach what an output shows. Control the Desktop instead, or give that X server "
    "a spare output (an unused connector of its graphics card, or another output of Xorg's dummy driver).");

// The server keeps the pointer inside what outputs show: each monitor has an output of its own,
// in a mode of its size, until it closes.
TEST(DesktopVirtualMonitor, EachMonitorIsShownByAFreeOutputOfItsOwnInAModeOfItsSize) {
    FakeDesk desk;
    // The first free output fails on showMonitorOn(), so the constructor has to go on to the
    // second. The third is for the second monitor.
    desk.displays.outputs[0].refuses = true;
    desk.displays.outputs.push_back(FakeDisplayConfiguration::Output{QStringLiteral("OUT3")});
    auto first = desk.make(DesktopSize{800, 600});
    EXPECT_EQ(desk.displays.outputs[1].showsMonitor, first->name())
        << "an output that refuses is passed over";
    EXPECT_EQ(desk.displays.outputs[1].mode, QSize(800, 600));
    runSync(first->resize(DesktopSize{1024, 768}));
    EXPECT_EQ(desk.displays.outputs[1].mode, QSize(1024, 768)) << "a resize keeps its output";
    auto second = desk.make(DesktopSize{640, 480});
    EXPECT_EQ(desk.displays.outputs[2].showsMonitor, second->name());
    first->close();
    // Closing the first monitor frees its own output and leaves the other monitor's alone.
    EXPECT_TRUE(desk.displays.outputs[1].free);
    EXPECT_TRUE(desk.displays.outputs[1].showsMonitor.isEmpty());
    EXPECT_EQ(desk.displays.outputs[2].showsMonitor, second->name());
}

// A server without a free output is refused before anything changes, so trying again at once
// says the same and not to wait.
TEST(DesktopVirtualMonitor, WithoutAFreeOutputItIsRefusedWithoutAPause) {
    FakeDesk desk;
    // One output refuses and the other is in use, so the list of free outputs is not empty but
    // none of them works. That is found out after the root has grown, hence the check of its size
    // below.
    desk.displays.outputs[0].refuses = true;
    desk.displays.outputs[1].free = false;
    EXPECT_EQ(errorOf([&] { desk.make(); }), QStringLiteral("Could not create the virtual display."))
        << "every free output refused";
    EXPECT_EQ(desk.displays.root, QSize(1280, 800));

    FakeDesk none;
    none.displays.outputs.clear();
    // The second attempt is the real check: had the first one started a pause, this would say
    // "Wait 30 seconds" instead.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(errorOf([&] { none.make(); }), kNoFreeOutput);
    }
    EXPECT_EQ(none.owned.pauseUntil, 0);
    EXPECT_TRUE(none.owned.reservedSerials.empty());
    EXPECT_EQ(none.displays.root, QSize(1280, 800));
    EXPECT_EQ(none.displays.shown.size(), 1u);
}

// Without a primary output the server lists a client's monitor first, and desktops put their
// panels there: the screen's output is primary while monitors live, and only then.
TEST(DesktopVirtualMonitor, TheScreensOutputIsPrimaryWhileMonitorsLive) {
    FakeDesk desk;
    auto first = desk.make(DesktopSize{800, 600});
    EXPECT_EQ(desk.displays.primary, QStringLiteral("screen"));
    auto second = desk.make(DesktopSize{640, 480});
    first->close();
    EXPECT_EQ(desk.displays.primary, QStringLiteral("screen")) << "another monitor still lives";
    second->close();
    EXPECT_EQ(desk.displays.primary, QString()) << "no output was primary before";

    // One the user made primary meanwhile stays, and one primary before is never touched.
    auto third = desk.make();
    // Differs from the output recorded as set by us, so closing the monitor must not touch it.
    desk.displays.primary = QStringLiteral("OUT9");
    third->close();
    EXPECT_EQ(desk.displays.primary, QStringLiteral("OUT9"));
    // An output is already primary here, so nothing is changed or recorded for the fourth monitor
    // and its close has no primary output to restore.
    auto fourth = desk.make();
    EXPECT_EQ(desk.displays.primary, QStringLiteral("OUT9"));
    fourth->close();
    EXPECT_EQ(desk.displays.primary, QStringLiteral("OUT9"));
}

// What the monitors change is written down as it changes, and nothing is left once all is back.
TEST(DesktopVirtualMonitor, TheRecordFollowsWhatIsChangedAndGoesWhenAllIsBack) {
    QTemporaryDir folder;
    FakeDesk desk;
    desk.owned.recordPath = folder.filePath(QStringLiteral("virtual-displays.json"));
    desk.owned.displayName = QByteArrayLiteral(":7");
    auto monitor = desk.make(DesktopSize{800, 600});
    const std::optional<QByteArray> bytes = readFile(desk.owned.recordPath, 65536);
    ASSERT_TRUE(bytes.has_value());
    const VirtualDisplayRecord record = VirtualDisplayRecord::decoded(*bytes);
    EXPECT_EQ(record.display, QByteArrayLiteral(":7"));
    EXPECT_EQ(record.lit,
              (std::vector<VirtualDisplayRecord::Lit>{{monitor->name(), QStringLiteral("OUT1")}}));
    EXPECT_EQ(record.primaryBefore, QString());
    EXPECT_EQ(record.primarySetTo, QStringLiteral("screen"));
    EXPECT_EQ(record.rootBefore, QSize(1280, 800));
    EXPECT_EQ(record.rootGrownTo, QSize(2080, 800));
    monitor->close();
    // With the last monitor closed there is nothing left to put back, so the file must be gone and
    // not merely empty.
    EXPECT_FALSE(QFile::exists(desk.owned.recordPath));
}

// Lends the test's fake to code that owns the display configuration it is given.
class LentDisplays : public DisplayConfiguration {
public:
    explicit LentDisplays(FakeDisplayConfiguration& fake) : fake_(fake) {}
    std::vector<Monitor> monitors() override { return fake_.monitors(); }
    QSize rootSize() override { return fake_.rootSize(); }
    bool ensureRootCovers(QSize size) override { return fake_.ensureRootCovers(size); }
    bool setRootSize(QSize size) override { return fake_.setRootSize(size); }
    std::vector<QString> freeOutputs() override { return fake_.freeOutputs(); }
    void showMonitorOn(const QString& name, const QString& output, const QRect& geometry) override {
        fake_.showMonitorOn(name, output, geometry);
    }
    void releaseMonitorOutput(const QString& name, const QString& output) override {
        fake_.releaseMonitorOutput(name, output);
    }
    QString primaryOutput() override { return fake_.primaryOutput(); }
    QString mainOutput() override { return fake_.mainOutput(); }
    bool setPrimaryOutput(const QString& output) override { return fake_.setPrimaryOutput(output); }

private:
    // A reference, not a copy: the adopting code destroys its LentDisplays, and the test then
    // looks at the fake to see what was done. The fake has to outlive this object.
    FakeDisplayConfiguration& fake_;
};

// A run that ended without closing its monitor (a crash): the server as it left it, and its record.
struct LeftBehind {
    FakeDisplayConfiguration server;
    QByteArray record;
};
// Leaves a record at `path` and returns the matching server. Both are taken while the monitor is
// live; the close that follows deletes the file and cleans up the original fake, but not the copy,
// so the record is then written back.
LeftBehind leftBehind(const QString& path) {
    FakeDesk crashed;
    crashed.owned.recordPath = path;
    crashed.owned.displayName = QByteArrayLiteral(":7");
    auto monitor = crashed.make(DesktopSize{800, 600});
    LeftBehind left{crashed.displays, readFile(path, 65536).value_or(QByteArray())};
    monitor->close();
    AtomicFile::write(path, left.record);
    return left;
}

// The next start puts back what the record names, where it is still as that run left it (a
// screen size or a primary output chosen since stays), and forgets the record.
TEST(DesktopVirtualMonitor, TheNextStartPutsBackWhatARunLeftBehind) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("virtual-displays.json"));
    LeftBehind left = leftBehind(path);
    ASSERT_FALSE(left.record.isEmpty());
    // Makes sure the copy was taken with the output still lit; otherwise the checks below would
    // pass without any cleaning up.
    ASSERT_FALSE(left.server.outputs[0].free);
    OwnedDisplays next;
    QByteArray asked;
    // The callback opens the display the record names. An empty result means that no damaged
    // record was set aside.
    EXPECT_FALSE(adoptVirtualDisplayRecord(path, next, [&](const QByteArray& display) {
                     asked = display;
                     return std::make_unique<LentDisplays>(left.server);
                 }).has_value());
    EXPECT_EQ(asked, QByteArrayLiteral(":7"));
    EXPECT_EQ(left.server.monitors().size(), 1u) << "the monitor is gone";
    EXPECT_TRUE(left.server.outputs[0].free) << "its output is dark";
    EXPECT_EQ(left.server.primary, QString());
    EXPECT_EQ(left.server.root, QSize(1280, 800));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(next.recordPath, path) << "this run writes its own changes there";

    // The same crash again, but with the primary output and the root changed afterwards. The lit
    // output is still released, since it is as the run left it, and the two changed settings stay.
    LeftBehind changed = leftBehind(path);
    changed.server.primary = QStringLiteral("OUT9");
    changed.server.root = QSize(3840, 2160);
    OwnedDisplays after;
    adoptVirtualDisplayRecord(
        path, after, [&](const QByteArray&) { return std::make_unique<LentDisplays>(changed.server); });
    EXPECT_TRUE(changed.server.outputs[0].free);
    EXPECT_EQ(changed.server.primary, QStringLiteral("OUT9"));
    EXPECT_EQ(changed.server.root, QSize(3840, 2160));
}

TEST(DesktopVirtualMonitor, ADamagedRecordIsSetAsideAndAGoneServerForgotten) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("virtual-displays.json"));
    // Valid JSON of the wrong shape, a number where the monitors belong, so it is the decoding
    // that must notice the damage.
    AtomicFile::write(path, QByteArrayLiteral("{\"display\": \":7\", \"monitors\": 3}"));
    OwnedDisplays owned;
    bool asked = false;
    const auto aside = adoptVirtualDisplayRecord(path, owned, [&](const QByteArray&) {
        asked = true;
        return std::unique_ptr<DisplayConfiguration>();
    });
    ASSERT_TRUE(aside.has_value());
    EXPECT_TRUE(QFile::exists(*aside));
    EXPECT_TRUE(aside->contains(QStringLiteral("corrupt-")));
    EXPECT_FALSE(QFile::exists(path));
    // A record that cannot be read names no display to trust, so no server may be opened for it.
    EXPECT_FALSE(asked);

    // Now a sound record whose server cannot be reached. It is deleted and not set aside as
    // damaged.
    leftBehind(path);
    adoptVirtualDisplayRecord(path, owned, [](const QByteArray&) -> std::unique_ptr<DisplayConfiguration> {
        throw DisplayError(QStringLiteral("no display server"));
    });
    EXPECT_FALSE(QFile::exists(path)) << "what that server showed went with it";
}

// The pointer reaches what a CRTC shows: on Xorg's dummy driver the monitor is shown by an output
// of its own, the screen's output stays primary and listed first, and the server is as before
// once it closes.
TEST(DesktopVirtualMonitor, OnXorgsDummyDriverTheMonitorHasAnOutputOfItsOwnAndThePointerReachesIt) {
    PrivateXServer server(PrivateXServer::Kind::dummyXorg, QSize(1280, 800));
    // Without a primary output the monitor has to make the screen's output primary itself, and the
    // end of the test can check that this was undone.
    ASSERT_TRUE(server.xrandr({QStringLiteral("--noprimary")}));
    const auto query = [&server](const QStringList& arguments) {
        QString output;
        QString error;
        EXPECT_TRUE(server.xrandr(arguments, &output, &error)) << error.toStdString();
        return output;
    };
    // Moves the pointer and reads back where it ended up, as "x:1279" for example. The server
    // clamps a target that no output shows, so the answer tells how far the visible area reaches.
    const auto pointerAfterMovingTo = [&server](int x, int y) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.displayName()));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x),
                                               QString::number(y), QStringLiteral("getmouselocation")});
        tool.waitForFinished(30000);
        return QString::fromUtf8(tool.readAllStandardOutput()).section(u' ', 0, 0);
    };
    const QString before = query({QStringLiteral("--query")});
    ASSERT_EQ(pointerAfterMovingTo(1500, 300), QStringLiteral("x:1279"))
        << "the screen alone shows 1280 wide";

    const auto displays = makeDisplayConfiguration(server.displayName());
    OwnedDisplays owned;
    auto monitor = std::make_unique<DesktopVirtualMonitor>(
        DesktopVirtualMonitor::Dependencies{
            displays.get(), &owned,
            [] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                    .count();
            },
            [](std::chrono::milliseconds duration) { return sleepFor(duration, CancellationToken()); }},
        DesktopSize{800, 640});
    runSync(monitor->prepare(DesktopSize{800, 640}));
    EXPECT_EQ(monitor->frame(), QRectF(1280, 0, 800, 640));
    const QStringList monitors = query({QStringLiteral("--listmonitors")}).split(u'\n', Qt::SkipEmptyParts);
    // A heading line and two monitors.
    ASSERT_EQ(monitors.size(), 3) << monitors.join(u'\n').toStdString();
    // In xrandr's list the star marks the primary monitor.
    EXPECT_TRUE(monitors[1].contains(QStringLiteral("+*DUMMY0 1280/"))) << "the screen first, and primary";
    EXPECT_TRUE(monitors[2].contains(QStringLiteral("Brimvale-42560001 800/")) &&
                monitors[2].contains(QStringLiteral("+1280+0")) &&
                monitors[2].endsWith(QStringLiteral("DUMMY1")))
        << monitors[2].toStdString();
    EXPECT_TRUE(
        query({QStringLiteral("--query")}).contains(QStringLiteral("DUMMY1 connected 800x640+1280+0")));
    // Column 1500 lies inside the new monitor, which covers 1280 to 2079; before it was made the
    // same move stopped at 1279.
    EXPECT_EQ(pointerAfterMovingTo(1500, 300), QStringLiteral("x:1500"));

    runSync(monitor->resize(DesktopSize{1024, 768}));
    const QString resized = query({QStringLiteral("--verbose")});
    EXPECT_TRUE(resized.contains(QStringLiteral("DUMMY1 connected 1024x768+1280+0")))
        << resized.toStdString();
    // The mode's name carries the monitor's name and its size, so a mode left over from before the
    // resize can be told apart.
    EXPECT_TRUE(resized.contains(QStringLiteral("Brimvale-42560001-1024x768")));
    EXPECT_FALSE(resized.contains(QStringLiteral("Brimvale-42560001-800x640")))
        << "the earlier size's mode is gone";
    // Column 2200 and row 700 both lie outside the earlier 800x640 and inside 1024x768, so the
    // pointer gets there only if the output really shows the new size.
    EXPECT_EQ(pointerAfterMovingTo(2200, 700), QStringLiteral("x:2200"));

    monitor->close();
    const QString after = query({QStringLiteral("--verbose")});
    EXPECT_FALSE(after.contains(QStringLiteral("Brimvale-"))) << "no mode or monitor of ours is left";
    EXPECT_FALSE(query({QStringLiteral("--listmonitors")}).contains(QStringLiteral("Brimvale-")));
    EXPECT_FALSE(query({QStringLiteral("--query")}).contains(QStringLiteral("primary")))
        << "no output is primary again";
    EXPECT_TRUE(query({QStringLiteral("--query")}).contains(QStringLiteral("current 1280 x 800")));
    // The pointer stops at the screen's edge again, so the extra output is dark and not just
    // missing from the list.
    EXPECT_EQ(pointerAfterMovingTo(1500, 300), QStringLiteral("x:1279"));
}

// What a killed run left on a real server is put back at the next start.
TEST(DesktopVirtualMonitor, OnXorgsDummyDriverTheNextStartPutsBackWhatAKilledRunLeft) {
    PrivateXServer server(PrivateXServer::Kind::dummyXorg, QSize(1280, 800));
    ASSERT_TRUE(server.xrandr({QStringLiteral("--noprimary")}));
    QString before;
    ASSERT_TRUE(server.xrandr({QStringLiteral("--verbose")}, &before));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("virtual-displays.json"));
    {
        // The run's own connection ends with it, as a killed process's does; the server keeps
        // what it was told.
        const auto displays = makeDisplayConfiguration(server.displayName());
        OwnedDisplays owned;
        owned.recordPath = path;
        owned.displayName = server.displayName();
        std::unique_ptr<DesktopVirtualMonitor> monitor = std::make_unique<DesktopVirtualMonitor>(
            DesktopVirtualMonitor::Dependencies{
                displays.get(), &owned, [] { return 0.0; },
                [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; }},
            DesktopSize{800, 640});
        // Read before the close, which deletes the file.
        const std::optional<QByteArray> record = readFile(path, 65536);
        ASSERT_TRUE(record.has_value());
        // Closed properly first, because an object that still counted as created would undo the
        // rebuilt state in its destructor at the end of this block.
        monitor->close();
        // Lit again as the run had it, and its record back: the state a kill leaves.
        displays->setPrimaryOutput(QStringLiteral("DUMMY0"));
        // The 1280 columns of the screen and the 800 of the monitor. The root has to be this wide
        // before the monitor can be shown at column 1280.
        ASSERT_TRUE(displays->ensureRootCovers(QSize(2080, 800)));
        displays->showMonitorOn(QStringLiteral("Brimvale-42560001"), QStringLiteral("DUMMY1"),
                                QRect(1280, 0, 800, 640));
        AtomicFile::write(path, *record);
    }
    QString left;
    ASSERT_TRUE(server.xrandr({QStringLiteral("--listmonitors")}, &left));
    // Confirms that the server kept the monitor after the connection closed, so there is something
    // for the adoption to remove.
    ASSERT_TRUE(left.contains(QStringLiteral("Brimvale-42560001"))) << left.toStdString();

    OwnedDisplays next;
    adoptVirtualDisplayRecord(path, next,
                              [](const QByteArray& display) { return makeDisplayConfiguration(display); });
    QString after;
    ASSERT_TRUE(server.xrandr({QStringLiteral("--verbose")}, &after));
    EXPECT_FALSE(after.contains(QStringLiteral("Brimvale-")));
    EXPECT_FALSE(after.contains(QStringLiteral("primary")));
    EXPECT_TRUE(after.contains(QStringLiteral("current 1280 x 800")));
    // A lit output has its size and place between "connected" and the bracket, as in "DUMMY1
    // connected 800x640+1280+0". The bracket right after the word means that it shows nothing,
    // whichever of the two states the driver reports.
    EXPECT_TRUE(after.contains(QStringLiteral("DUMMY1 connected (normal)")) ||
                after.contains(QStringLiteral("DUMMY1 disconnected (normal)")))
        << "DUMMY1 shows nothing: " << after.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// Xvfb has one output, and its screen uses it: the pointer could never reach a monitor beside
// the screen, so none is made, however large the root.
TEST(DesktopVirtualMonitor, OnXvfbNoMonitorIsMadeForWantOfAFreeOutput) {
    // Twice as wide as the monitor set up below, which leaves 1280 free columns beside it. The
    // refusal therefore cannot come from a lack of room.
    X11TestScreen screen(QSize(2560, 800));
    const QString display = QString::fromLatin1(screen.displayName());
    QProcess setMain;
    setMain.start(QStringLiteral("xrandr"), {"-display", display, "--setmonitor", "Main", "1280/339x800/212+0+0", "screen"});
    ASSERT_TRUE(setMain.waitForFinished(30000));
    ASSERT_EQ(setMain.exitCode(), 0) << setMain.readAllStandardError().toStdString();

    const auto displays = makeDisplayConfiguration(screen.displayName());
    OwnedDisplays owned;
    EXPECT_EQ(errorOf([&] {
                  // The temporary is never completed, as its constructor throws, so the checks
                  // below see what a refused attempt leaves on the server.
                  DesktopVirtualMonitor({displays.get(), &owned, [] { return 0.0; },
                                         [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; }},
                                        DesktopSize{1280, 800});
              }),
              kNoFreeOutput);
    QProcess list;
    list.start(QStringLiteral("xrandr"), {"-display", display, "--listmonitors"});
    ASSERT_TRUE(list.waitForFinished(30000));
    EXPECT_FALSE(QString::fromUtf8(list.readAllStandardOutput()).contains(QStringLiteral("Brimvale-")));
    EXPECT_EQ(displays->rootSize(), QSize(2560, 800));
}

}  // namespace
}  // namespace brimvale
