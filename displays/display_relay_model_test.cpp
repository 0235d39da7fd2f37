/*
 * Drives the relay model against fake display services, fake I2C adapters and a settings store in
 * a temporary folder. A typical test prepares the fakes, calls the model, waits in idle() until
 * both busy flags are down and then compares the published state, the stored codes or the calls
 * the fakes recorded. Waiting matters because reads, layout changes and input switches finish
 * later than the call that asked for them. The fakes are shared with the model, so a test can
 * change the system between two calls without the model being told.
 */
#include "displays/display_relay_model.h"
#include "displays/relay_monitor_replies_for_tests.h"

#include "core/user_defaults.h"
#include "platform/display/display_services.h"
#include "platform/i2c/i2c_bus.h"
#include "testing/support/wait_until.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace brimvale {
namespace {

using State = FakeI2cBus::State;
using Kind = MonitorInputReading::Kind;

// One model over three outputs and three adapters, rebuilt for each test. The displays have ids 1
// to 3 and the adapters bus numbers 4 to 6; the EDID bytes are what both sides have in common.
class DisplayRelayModelTest : public ::testing::Test {
protected:
    // The model member already exists when this body runs. It holds the same fake objects, so what
    // is filled in here is what its first refresh finds.
    DisplayRelayModelTest() {
        services->displays = {{1, QStringLiteral("DP-1"), display10, 0, true},
                              {2, QStringLiteral("HDMI-1"), display2, 0, false},
                              {3, QStringLiteral("DP-2"), unnamedSerial, 0, false}};
        bus10->edid = display10;
        bus2->edid = display2;
        bus3->edid = unnamedSerial;
        buses->buses = {{4, bus10}, {5, bus2}, {6, bus3}};
    }

    // Lets running jobs report back while the model, the settings and the fakes still exist.
    ~DisplayRelayModelTest() override { idle(); }

    // Waits until both sides are quiet: every queued job has reported back.
    void idle() {
        // Both flags count, because a display refresh is followed by a read of the monitors. A
        // timeout fails the test but returns only from idle(), so the caller's next lines still
        // run.
        ASSERT_TRUE(testing::waitUntil([&] { return !model.displayBusy() && !model.inputBusy(); }));
    }

    // The reference points into the model's own list, which a refresh can replace. Tests that need
    // the monitor across a switch therefore take a copy.
    const InputMonitor& monitorNamed(const QString& name) {
        for (const InputMonitor& monitor : model.monitors()) {
            if (monitor.name == name) {
                return monitor;
            }
        }
        ADD_FAILURE() << name.toStdString();
        return model.monitors().front();
    }

    const QByteArray display10 = relayEdid("Display 10", "S10");
    // The only EDID made without a serial, so the recent codes of this monitor can't be stored
    // under a serial key.
    const QByteArray display2 = relayEdid("Display 2");
    const QByteArray unnamedSerial = relayEdid("Display 3", "S3");
    std::shared_ptr<FakeDisplayServices> services = std::make_shared<FakeDisplayServices>();
    std::shared_ptr<FakeI2cBuses> buses = std::make_shared<FakeI2cBuses>();
    std::shared_ptr<State> bus10 = std::make_shared<State>();
    std::shared_ptr<State> bus2 = std::make_shared<State>();
    std::shared_ptr<State> bus3 = std::make_shared<State>();
    QTemporaryDir folder;
    // Declared after the folder, so the settings are destroyed before their directory is deleted.
    UserDefaults defaults{folder.filePath(QStringLiteral("relay.conf"))};
    DisplayChangeSource changes;
    // Must stay the last member: it keeps plain pointers to the settings and the change source,
    // and so has to be destroyed before them. The two empty functions replace the DDC and display
    // pauses, which keeps the tests from really waiting.
    DisplayRelayModel model{DisplayRelayServices{services, buses, [](std::chrono::milliseconds) {},
                                                 [](std::chrono::milliseconds) {}, &defaults, &changes}};
};

TEST_F(DisplayRelayModelTest, StartReadsTheDisplaysThenListsTheMonitorsBeforeReadingThem) {
    // The first argument is the reply's result and the second the input value: 0 with 0x0F is read
    // as the value 0x0F, while result 1 is read as unsupported.
    bus10->replies = {relayReply(0, 0x0F)};
    bus2->replies = {relayReply(1, 0)};
    // bus3 answers nothing: its read fails on the bus.
    std::vector<std::vector<Kind>> published;
    // Records the kinds at every publication, since the checking state is already gone once idle()
    // returns.
    QObject::connect(&model, &DisplayRelayModel::monitorsChanged, &model, [&] {
        std::vector<Kind> kinds;
        for (const InputMonitor& monitor : model.monitors()) {
            kinds.push_back(monitor.reading.kind);
        }
        published.push_back(kinds);
    });

    model.start();
    idle();

    EXPECT_EQ(model.displays().size(), 3U);
    EXPECT_EQ(model.current().online, (std::set<std::uint32_t>{1, 2, 3}));
    ASSERT_EQ(model.monitors().size(), 3U);
    // Numbers inside names compare by value.
    EXPECT_EQ(model.monitors()[0].name, QStringLiteral("Display 2"));
    EXPECT_EQ(model.monitors()[1].name, QStringLiteral("Display 3"));
    EXPECT_EQ(model.monitors()[2].name, QStringLiteral("Display 10"));
    EXPECT_EQ(model.monitors()[0].reading, MonitorInputReading::unsupported());
    EXPECT_EQ(model.monitors()[1].reading, MonitorInputReading::unavailable());
    EXPECT_EQ(model.monitors()[2].reading, MonitorInputReading::value(0x0F));
    // Exactly two publications: the list with every monitor still checking, then the list with the
    // finished readings.
    ASSERT_EQ(published.size(), 2U);
    EXPECT_EQ(published[0], (std::vector<Kind>{Kind::checking, Kind::checking, Kind::checking}));
}

TEST_F(DisplayRelayModelTest, ScreenChangesAndWakeUpsRefreshUntilTheSubscriptionIsDropped) {
    model.start();
    model.start();  // subscribes once
    idle();
    int reads = 0;
    // Adds 1 when the flag goes up and 0 when it comes down, so this counts reads begun, not flag
    // changes.
    QObject::connect(&model, &DisplayRelayModel::displayBusyChanged, &model, [&] { reads += model.displayBusy(); });

    services->displays.pop_back();
    Q_EMIT changes.screensChanged();
    idle();
    // With a doubled subscription one signal would ask for two refreshes; the second would run
    // after the first and make this 2.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(model.current().online, (std::set<std::uint32_t>{1, 2}));
    // The adapter on bus 6 is still there, but its display is gone, so the monitor is no longer
    // listed.
    EXPECT_EQ(model.monitors().size(), 2U);

    Q_EMIT changes.didWake();
    idle();
    EXPECT_EQ(reads, 2);

    model.dropScreenChanges();
    Q_EMIT changes.screensChanged();
    Q_EMIT changes.didWake();
    idle();
    EXPECT_EQ(reads, 2);
}

TEST_F(DisplayRelayModelTest, RefreshesAskedWhileBusyRunOnceAfterwards) {
    int displayReads = 0;
    int monitorReads = 0;
    QObject::connect(&model, &DisplayRelayModel::displayBusyChanged, &model,
                     [&] { displayReads += model.displayBusy(); });
    QObject::connect(&model, &DisplayRelayModel::inputBusyChanged, &model, [&] { monitorReads += model.inputBusy(); });

    model.refreshDisplays();
    model.refreshDisplays(QStringLiteral("dropped"));
    model.refreshDisplays();
    idle();
    // Three requests give two reads: the first starts at once, and the two made while it runs are
    // merged into one.
    EXPECT_EQ(displayReads, 2);
    // The monitors are read once, after the display side went quiet.
    EXPECT_EQ(monitorReads, 1);
    EXPECT_EQ(model.displayMessage(), std::nullopt);

    model.refreshMonitors();
    model.refreshMonitors();
    model.refreshMonitors();
    idle();
    // One monitor read came from the display refreshes. The three requests here add two, the first
    // and one merged repeat, which gives 3.
    EXPECT_EQ(monitorReads, 3);

    model.refreshDisplays(QStringLiteral("Shown after the read"));
    idle();
    EXPECT_EQ(model.displayMessage(), QStringLiteral("Shown after the read"));
}

TEST_F(DisplayRelayModelTest, AFailedReadEmptiesTheDisplaysAndShowsTheError) {
    model.start();
    idle();
    services->failure = 11;
    // The message passed here belongs to a successful read only, so the error takes its place.
    model.refreshDisplays(QStringLiteral("not shown"));
    idle();
    EXPECT_TRUE(model.displays().empty());
    EXPECT_EQ(model.current(), DisplayMirrorLayout{});
    EXPECT_EQ(model.editor(), DisplayMirrorEditor{DisplayMirrorLayout{}});
    EXPECT_EQ(model.displayMessage(), DisplayConfigurationError::displayServer(11).message());
}

TEST_F(DisplayRelayModelTest, AnEditIsKeptOrDiscardedWithAWarningWhenTheSystemChanges) {
    const QString warning = QStringLiteral("The displays changed. Review the refreshed layout and try again.");
    struct Case {
        const char* what;
        bool edit;
        // Maps a display's id to the id of the display it mirrors: {2, 1} means that display 2
        // shows display 1.
        std::map<std::uint32_t, std::uint32_t> systemMirrors;
        bool addOwnVirtual;
        std::optional<QString> message;
    };
    const std::vector<Case> cases = {
        {"the system took the edited layout", true, {{2, 1}}, false, std::nullopt},
        {"the system took another layout", true, {{3, 1}}, false, warning},
        {"only our own virtual display came", true, {{2, 1}}, true, std::nullopt},
        {"nothing was edited", false, {{3, 1}}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fakes and the model carry over from case to case, so each one starts by undoing all
        // mirroring and removing display 9. No edit is pending at this point, so this refresh
        // doesn't discard one.
        for (auto& display : services->displays) {
            display.mirrors = 0;
        }
        std::erase_if(services->displays, [](const auto& display) { return display.id == 9; });
        model.refreshDisplays();
        idle();
        ASSERT_EQ(model.current().sources.size(), 0U);

        if (c.edit) {
            DisplayMirrorEditor edited = model.editor();
            // Makes display 1 the source of display 2, the same layout as {{2, 1}} in the cases.
            setSource(edited.layout, 1, 2);
            model.updateEditor(edited);
            ASSERT_TRUE(model.hasPendingChanges());
        }
        for (auto& display : services->displays) {
            const auto found = c.systemMirrors.find(display.id);
            display.mirrors = found != c.systemMirrors.end() ? found->second : 0;
        }
        if (c.addOwnVirtual) {
            services->displays.push_back({9, QStringLiteral("Brimvale-desktop"), {}, 0, false});
        }
        model.refreshDisplays();
        idle();
        EXPECT_EQ(model.displayMessage(), c.message);
        // Holds in every case: either the system now has the edited layout, or the edit was given
        // up for the one just read.
        EXPECT_FALSE(model.hasPendingChanges());
        EXPECT_EQ(model.current().sources, c.systemMirrors);
    }

    // A read that finds the layout unchanged keeps the edit in progress.
    DisplayMirrorEditor edited = model.editor();
    // The last case left display 3 mirroring display 1. Clearing that source makes an edit that
    // differs from the layout in force.
    setSource(edited.layout, std::nullopt, 3);
    model.updateEditor(edited);
    model.refreshDisplays();
    idle();
    EXPECT_EQ(model.editor(), edited);
}

TEST_F(DisplayRelayModelTest, TheEditorIsReplacedOnlyForTheSameDisplaysWhileIdle) {
    model.start();
    idle();
    model.setDisplayMessage(QStringLiteral("old"));

    DisplayMirrorLayout fewer = model.current();
    fewer.online.erase(3);
    model.updateEditor(DisplayMirrorEditor{fewer});
    EXPECT_EQ(model.editor(), DisplayMirrorEditor{model.current()});
    // A refused update leaves the message alone; the accepted one further down clears it.
    EXPECT_EQ(model.displayMessage(), QStringLiteral("old"));

    DisplayMirrorEditor edited = model.editor();
    edited.setMode(DisplayMirrorEditor::Mode::mirrored, 1);
    // The busy flag is up as soon as this call returns, so the update on the next line is refused.
    model.refreshDisplays();
    model.updateEditor(edited);  // busy: ignored
    EXPECT_FALSE(model.hasPendingChanges());
    idle();
    model.updateEditor(edited);
    EXPECT_TRUE(model.hasPendingChanges());
    EXPECT_EQ(model.displayMessage(), std::nullopt);
}

TEST_F(DisplayRelayModelTest, ApplyingTheEditorChangesTheSystemAndReadsItBack) {
    model.start();
    idle();
    const DisplayMirrorLayout before = model.current();
    DisplayMirrorLayout wanted = before;
    setSource(wanted, 1, 2);

    // Proposals that are not against the layout in force, or change nothing, are ignored.
    DisplayMirrorLayout otherBase = before;
    otherBase.online.erase(3);
    DisplayMirrorLayout otherDisplays = wanted;
    otherDisplays.online.insert(7);
    // Three refusals in turn: a base without display 3 is not the layout in force, a proposal with
    // display 7 covers other displays, and a proposal equal to its base changes no source.
    model.applyLayout(wanted, otherBase);
    model.applyLayout(otherDisplays, before);
    model.applyLayout(before, before);
    idle();
    EXPECT_TRUE(services->calls.empty());

    DisplayMirrorEditor edited = model.editor();
    edited.layout = wanted;
    model.updateEditor(edited);
    model.applyEditor();
    model.applyEditor();  // busy: ignored
    idle();
    EXPECT_EQ(std::count(services->calls.begin(), services->calls.end(), QStringLiteral("complete")), 1);
    EXPECT_EQ(model.current(), wanted);
    EXPECT_FALSE(model.hasPendingChanges());
    EXPECT_EQ(model.displayMessage(), std::nullopt);
}

TEST_F(DisplayRelayModelTest, AnApplyAgainstAChangedSystemShowsItsErrorAfterTheFreshRead) {
    model.start();
    idle();
    DisplayMirrorEditor edited = model.editor();
    setSource(edited.layout, 1, 2);
    model.updateEditor(edited);
    // Index 2 is display 3. No signal is sent, so the model still takes its old layout for the one
    // in force, and the difference is found only while applying.
    services->displays[2].mirrors = 1;  // changed behind the model's back

    model.applyEditor();
    idle();
    // The fresh read also discards the edit, yet the message shown is the apply error, not the
    // warning about changed displays.
    EXPECT_EQ(model.displayMessage(), DisplayConfigurationError::displaysChanged().message());
    EXPECT_EQ(model.current().sources, (std::map<std::uint32_t, std::uint32_t>{{3, 1}}));
    EXPECT_FALSE(model.hasPendingChanges());
}

TEST_F(DisplayRelayModelTest, ASwitchStoresTheCodesAndReportsTheOutcome) {
    bus10->replies = {relayReply(0, 0x0F)};
    bus3->replies = {relayReply(0, 0x11)};
    model.start();
    idle();
    const InputMonitor withSerial = monitorNamed(QStringLiteral("Display 10"));
    const InputMonitor noSerial = monitorNamed(QStringLiteral("Display 2"));

    // Confirmed, remembered as the model's custom input.
    bus10->replies = {relayReply(0, 0x1B), relayReply(0, 0x1B)};
    model.selectInput(0x1B, withSerial, true);
    // Had this been accepted, 17 would also appear in the stored list below, which holds only 27,
    // the decimal form of 0x1B.
    model.selectInput(0x11, withSerial, false);  // busy: ignored
    idle();
    EXPECT_EQ(model.inputMessage(), QStringLiteral("Input change confirmed on Display 10."));
    // The custom code is stored per model, the recent codes per model and serial.
    EXPECT_EQ(defaults.integerValue(QStringLiteral("displayRelay.customInput.1234-5678")), 0x1B);
    EXPECT_EQ(defaults.stringListValue(QStringLiteral("displayRelay.recentInputs.1234-5678.S10")),
              QStringList{QStringLiteral("27")});
    EXPECT_EQ(monitorNamed(QStringLiteral("Display 10")).reading, MonitorInputReading::value(0x1B));

    // Not confirmed (silence after the command): the newest code goes first, each code once.
    bus10->replies = {relayReply(0, 0x0F)};
    model.selectInput(0x0F, withSerial, false);
    idle();
    bus10->replies = {};
    model.selectInput(0x1B, withSerial, false);
    idle();
    EXPECT_EQ(model.inputMessage(), QStringLiteral("Command sent. Display 10 has not confirmed the new input."));
    // The list went from {0x1B} to {0x0F, 0x1B}, and choosing 0x1B again moved it to the front
    // instead of adding it twice. The unconfirmed switch counts too, because its command was sent.
    EXPECT_EQ(model.recentInputs(withSerial), (std::vector<std::uint16_t>{0x1B, 0x0F}));

    // A monitor without a serial keeps its recent codes in memory, by connection.
    bus2->replies = {relayReply(0, 0x12)};
    model.selectInput(0x12, noSerial, false);
    idle();
    EXPECT_EQ(model.recentInputs(noSerial), std::vector<std::uint16_t>{0x12});
    for (const QString& key : defaults.allKeys()) {
        EXPECT_FALSE(key.startsWith(QStringLiteral("displayRelay.recentInputs.1234-5678.")) &&
                     !key.endsWith(QStringLiteral(".S10")))
            << key.toStdString();
    }
    InputMonitor elsewhere = noSerial;
    // The same monitor on another bus has another address, so the codes kept in memory don't
    // follow it.
    elsewhere.address.bus = 9;
    EXPECT_TRUE(model.recentInputs(elsewhere).empty());

    // The offered inputs: the standard ones, then the current value, the custom code and the
    // recent codes not offered yet.
    InputMonitor reading = withSerial;
    reading.reading = MonitorInputReading::value(0x33);
    std::vector<std::uint16_t> offered;
    for (const MonitorInput& input : model.inputOptions(reading)) {
        offered.push_back(input.code);
    }
    std::vector<std::uint16_t> expected;
    for (const MonitorInput& input : standardInputs()) {
        expected.push_back(input.code);
    }
    // 0x33 is the current value, 0x1B is both the custom and the newest recent code and so appears
    // once, and 0x0F is the older recent code. The search skips codes that the standard table
    // already offers.
    for (const std::uint16_t code : {0x33, 0x1B, 0x0F}) {
        if (std::find(expected.begin(), expected.end(), code) == expected.end()) {
            expected.push_back(code);
        }
    }
    EXPECT_EQ(offered, expected);
}

TEST_F(DisplayRelayModelTest, AFailedOrRefusedSwitchStoresNothing) {
    bus2->replies = {relayReply(1, 0)};
    model.start();
    idle();
    // Hides the fixture's EDID bytes of the same name; from here on display10 is the monitor.
    const InputMonitor display10 = monitorNamed(QStringLiteral("Display 10"));
    const InputMonitor unsupported = monitorNamed(QStringLiteral("Display 2"));
    int switches = 0;
    QObject::connect(&model, &DisplayRelayModel::inputMessageChanged, &model, [&] { ++switches; });

    InputMonitor unknown = display10;
    unknown.address.bus = 42;
    // Refused before any job starts: code 0, a monitor read as unsupported, and an address that is
    // not in the model's list. The message therefore never changes.
    model.selectInput(0, display10, true);
    model.selectInput(0x11, unsupported, true);
    model.selectInput(0x11, unknown, true);
    idle();
    EXPECT_EQ(switches, 0);

    // The monitor's adapter went away: the switch fails before anything is sent.
    buses->buses.erase(4);
    model.selectInput(0x11, display10, true);
    idle();
    EXPECT_EQ(model.inputMessage(), MonitorInputError::disconnected(QStringLiteral("Display 10")).message());
    // Empty although remember was true: neither the custom code nor a recent one is stored when
    // the switch fails.
    EXPECT_TRUE(defaults.allKeys().isEmpty());
    EXPECT_EQ(model.monitors().size(), 2U);
}

TEST_F(DisplayRelayModelTest, StoredCodesAreReadWithCare) {
    // Built by hand and unknown to the model; the model key and the serial are enough to find its
    // stored codes.
    InputMonitor monitor;
    monitor.modelKey = QStringLiteral("1234-5678");
    monitor.serial = QStringLiteral("S1");
    const QString recentKey = QStringLiteral("displayRelay.recentInputs.1234-5678.S1");
    const QString customKey = QStringLiteral("displayRelay.customInput.1234-5678");

    // Numbers outside 16 bits are dropped one by one, so 70000 and -1 go while 5 and 3 stay in
    // order. An entry that is no number voids the whole list, including the valid 5.
    const std::vector<std::pair<QStringList, std::vector<std::uint16_t>>> recents = {
        {{QStringLiteral("5"), QStringLiteral("70000"), QStringLiteral("-1"), QStringLiteral("3")}, {5, 3}},
        {{QStringLiteral("5"), QStringLiteral("x")}, {}},
        {{}, {}},
    };
    for (const auto& [stored, expected] : recents) {
        defaults.setStringList(recentKey, stored);
        EXPECT_EQ(model.recentInputs(monitor), expected) << stored.join(u',').toStdString();
    }
    defaults.setString(recentKey, QStringLiteral("not a list"));
    EXPECT_TRUE(model.recentInputs(monitor).empty());

    // Valid codes run from 1 to 65535. Zero gives no code, in line with selectInput, which refuses
    // it.
    const std::vector<std::pair<QString, std::optional<std::uint16_t>>> customs = {
        {QStringLiteral("7"), 7},          {QStringLiteral("65535"), 65535}, {QStringLiteral("0"), std::nullopt},
        {QStringLiteral("-4"), std::nullopt}, {QStringLiteral("65536"), std::nullopt},
        {QStringLiteral("abc"), std::nullopt},
    };
    for (const auto& [stored, expected] : customs) {
        defaults.setString(customKey, stored);
        EXPECT_EQ(model.customInputCode(monitor), expected) << stored.toStdString();
    }
    defaults.remove(customKey);
    EXPECT_EQ(model.customInputCode(monitor), std::nullopt);
}

}  // namespace
}  // namespace brimvale
