/*
 * Tests the DDC/CI code against scripted I2C adapters, from single frames up to switching a listed
 * monitor. A test queues statuses and replies in a state object it shares with the fake bus, makes
 * one call, then inspects the recorded transfers and pauses, so both the bytes sent and their
 * timing are fixed. No test really waits, because the recorder takes the place of the sleeping
 * pause. The last test builds device and connector folders on disk to check which Linux adapters
 * are offered.
 */
#include "displays/ddc_transport.h"
#include "displays/relay_monitor_replies_for_tests.h"

#include "platform/display/display_services.h"
#include "platform/i2c/i2c_bus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using State = FakeI2cBus::State;

// The function returned by pause() keeps a pointer to this recorder, so the recorder must outlive
// each channel it is given to.
struct Recorder {
    std::vector<std::chrono::milliseconds> pauses;
    DdcPause pause() {
        return [this](std::chrono::milliseconds duration) { pauses.push_back(duration); };
    }
};

const QByteArray kGetInputFrame = QByteArray::fromHex("51820160DC");

TEST(DdcFrame, FramesCarryLengthAndChecksum) {
    // The last two bytes follow from the rest: 6E ^ 51 ^ 84 ^ 03 ^ 60 ^ 00 is D8, so value 0x11
    // ends in C9 and 0x0F in D7. An empty payload still gives a full frame, 51 80 and 6E ^ 51 ^ 80
    // = BF.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {QByteArray::fromHex("0160"), QByteArray::fromHex("51820160DC")},
        {QByteArray::fromHex("03600011"), QByteArray::fromHex("518403600011C9")},
        {QByteArray::fromHex("0360000F"), QByteArray::fromHex("51840360000FD7")},
        {QByteArray(), QByteArray::fromHex("5180BF")},
    };
    for (const auto& [payload, frame] : cases) {
        EXPECT_EQ(ddcFrame(payload).toHex(), frame.toHex());
    }
}

TEST(DdcFrame, InputSourceRepliesAreCheckedBeforeTheyAreRead) {
    QByteArray badChecksum = relayReply(0, 0x11);
    // One flipped bit in the checksum, with the rest of the reply intact.
    badChecksum[10] = static_cast<char>(badChecksum[10] ^ 0x01);
    QByteArray otherCode = relayReply(0, 0x11);
    otherCode[4] = 0x10;
    // Changing byte 4 from 0x60 to 0x10 alters the xor by 0x70. With the checksum mended this way,
    // only the check of the feature code can reject the reply.
    otherCode[10] = static_cast<char>(otherCode[10] ^ 0x70);  // checksum right for the other code
    QByteArray otherOpcode = relayReply(0, 0x11);
    otherOpcode[2] = 0x03;
    // 0x02 became 0x03, a difference of 0x01, so the checksum is right again and the opcode check
    // alone is tested.
    otherOpcode[10] = static_cast<char>(otherOpcode[10] ^ 0x01);
    QByteArray lastByteIgnored = relayReply(0, 0x0F);
    // Byte 11 lies behind the checksum, so any value there must leave the reading as it was.
    lastByteIgnored[11] = 0x55;

    // Result code 2 is neither success nor "unsupported" and gives nothing. Cutting a reply to 10
    // bytes removes its checksum, one byte short of the minimum of 11. Twelve zero bytes fail at
    // the first byte.
    const std::vector<std::pair<QByteArray, std::optional<MonitorInputReading>>> cases = {
        {relayReply(0, 0x11), MonitorInputReading::value(0x11)},
        {relayReply(0, 0x1234), MonitorInputReading::value(0x1234)},
        {relayReply(1, 0x11), MonitorInputReading::unsupported()},
        {relayReply(2, 0x11), std::nullopt},
        {badChecksum, std::nullopt},
        {otherCode, std::nullopt},
        {otherOpcode, std::nullopt},
        {relayReply(0, 0x11).left(10), std::nullopt},
        {QByteArray(), std::nullopt},
        {QByteArray(12, '\0'), std::nullopt},
        {lastByteIgnored, MonitorInputReading::value(0x0F)},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(parseInputSourceReply(cases[i].first), cases[i].second) << "case " << i;
    }
}

class DdcChannelTest : public ::testing::Test {
protected:
    // The channel takes ownership of its bus, so the test keeps its own hold on the state behind
    // it. `state` and `recorder` must stay declared before `channel`, whose initializer uses them
    // both.
    std::shared_ptr<State> state = std::make_shared<State>();
    Recorder recorder;
    I2cDdcChannel channel{std::make_unique<FakeI2cBus>(state), recorder.pause()};
};

// A single good reply ends the read on the first of three attempts: two writes, each after 10 ms,
// then one read after another 50 ms.
TEST_F(DdcChannelTest, ReadingTheInputWritesTheRequestTwiceThenReadsTwelveBytes) {
    state->replies = {relayReply(0, 0x11)};
    EXPECT_EQ(channel.readInputSource(3), MonitorInputReading::value(0x11));
    ASSERT_EQ(state->transfers.size(), 3U);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(state->transfers[i].chip, 0x37);
        EXPECT_EQ(state->transfers[i].bytes.toHex(), kGetInputFrame.toHex());
        EXPECT_EQ(state->transfers[i].readLength, 0);
    }
    // The read carries no bytes to write; the request went out in the transfers before it.
    EXPECT_EQ(state->transfers[2].chip, 0x37);
    EXPECT_TRUE(state->transfers[2].bytes.isEmpty());
    EXPECT_EQ(state->transfers[2].readLength, 12);
    EXPECT_EQ(recorder.pauses, (std::vector{10ms, 10ms, 50ms}));
}

TEST_F(DdcChannelTest, MalformedRepliesAreRetriedAndUnsupportedEndsAtOnce) {
    QByteArray bad = relayReply(0, 0x11);
    bad[10] = static_cast<char>(bad[10] ^ 0x01);
    // A wrong checksum and then a short reply each cost one attempt, so the third reply is the one
    // used: 3 attempts × 3 transfers = 9.
    state->replies = {bad, relayReply(0, 0x11).left(5), relayReply(0, 0x12)};
    EXPECT_EQ(channel.readInputSource(3), MonitorInputReading::value(0x12));
    EXPECT_EQ(state->transfers.size(), 9U);

    state->transfers.clear();
    // The second reply would give a value if the read went on, so this shows that "unsupported" is
    // final.
    state->replies = {relayReply(1, 0), relayReply(0, 0x11)};
    EXPECT_EQ(channel.readInputSource(3), MonitorInputReading::unsupported());
    EXPECT_EQ(state->transfers.size(), 3U);

    state->transfers.clear();
    // With as many bad replies as attempts the result is unavailable, after 2 × 3 transfers.
    state->replies = {bad, bad};
    EXPECT_EQ(channel.readInputSource(2), MonitorInputReading::unavailable());
    EXPECT_EQ(state->transfers.size(), 6U);
}

TEST_F(DdcChannelTest, BusFailuresEndTheReadAtOnce) {
    // Both requests fail: no reply is read although attempts remain.
    state->statuses = {EIO, EIO};
    // This reply would be accepted if it were read; the count of two transfers shows that it was
    // not.
    state->replies = {relayReply(0, 0x11)};
    EXPECT_EQ(channel.readInputSource(3), MonitorInputReading::unavailable());
    EXPECT_EQ(state->transfers.size(), 2U);

    // One request is enough to go on.
    state->transfers.clear();
    // Only the first request fails. The reply queued above is still there, and this read picks it
    // up.
    state->statuses = {EIO, 0};
    EXPECT_EQ(channel.readInputSource(1), MonitorInputReading::value(0x11));

    // A failed read of the reply ends it too.
    state->transfers.clear();
    // Both writes succeed and the third transfer, the read, fails. Three transfers show that no
    // second attempt follows, although a bad reply would have led to one.
    state->statuses = {0, 0, ENXIO};
    state->replies = {relayReply(0, 0x11)};
    EXPECT_EQ(channel.readInputSource(3), MonitorInputReading::unavailable());
    EXPECT_EQ(state->transfers.size(), 3U);
}

// The loop body holds the pauses as well as the transfers, so zero attempts leave both records
// empty.
TEST_F(DdcChannelTest, NoAttemptsMeansNoTraffic) {
    EXPECT_EQ(channel.readInputSource(0), MonitorInputReading::unavailable());
    EXPECT_TRUE(state->transfers.empty());
    EXPECT_TRUE(recorder.pauses.empty());
}

TEST_F(DdcChannelTest, CommandsAreTriedThreeTimes) {
    state->statuses = {EIO, EIO, 0};
    EXPECT_TRUE(channel.sendCommand(QByteArray::fromHex("03600011")));
    ASSERT_EQ(state->transfers.size(), 3U);
    EXPECT_EQ(state->transfers[2].bytes.toHex(), QByteArray("518403600011c9"));
    // Three pauses for three tries: each write is preceded by its pause, and none follows the
    // success.
    EXPECT_EQ(recorder.pauses, (std::vector{10ms, 10ms, 10ms}));

    // The fourth status would succeed, but the command gives up after three tries; the total goes
    // from 3 to 6 transfers.
    state->statuses = {EIO, EIO, EIO, 0};
    EXPECT_FALSE(channel.sendCommand(QByteArray::fromHex("03600011")));
    EXPECT_EQ(state->transfers.size(), 6U);
}

TEST_F(DdcChannelTest, SettingAnInputIsConfirmedByReadingItBack) {
    // The first read-back still reports the old input and the second the new one, so one mismatch
    // must not count as failure.
    state->replies = {relayReply(0, 0x0F), relayReply(0, 0x11)};
    EXPECT_TRUE(setInputSource(0x11, QStringLiteral("Studio 27"), channel, recorder.pause()));
    EXPECT_EQ(state->transfers.front().bytes.toHex(), QByteArray("518403600011c9"));
    // The channel and setInputSource record into the same list, so it shows their order: 10 ms
    // before the command, then for each read-back 500 ms and the 10, 10 and 50 ms of one read.
    const std::vector expected{10ms, 500ms, 10ms, 10ms, 50ms, 500ms, 10ms, 10ms, 50ms};
    EXPECT_EQ(recorder.pauses, expected);
}

TEST_F(DdcChannelTest, AMonitorThatKeepsItsInputRaisesInputUnchanged) {
    // Three read-backs see 0x0F. The fourth reply would confirm the switch, and finding it still
    // queued at the end proves that reading stopped after three.
    state->replies = {relayReply(0, 0x0F), relayReply(0, 0x0F), relayReply(0, 0x0F), relayReply(0, 0x11)};
    try {
        setInputSource(0x11, QStringLiteral("Studio 27"), channel, recorder.pause());
        // Without this line the test would pass if nothing were thrown.
        FAIL() << "no error";
    } catch (const MonitorInputError& error) {
        EXPECT_EQ(error.kind(), MonitorInputError::Kind::inputUnchanged);
        EXPECT_EQ(error.message(),
                  QStringLiteral("Studio 27 still reports input 0x0F. Check its cable and input code."));
    }
    EXPECT_EQ(state->replies.size(), 1U);
}

TEST_F(DdcChannelTest, SilenceAfterTheCommandIsNotConfirmedAndAFailedCommandIsAnError) {
    // No reply is queued, so the command goes out but the read-back gets no usable answer. That
    // returns false instead of throwing.
    EXPECT_FALSE(setInputSource(0x11, QStringLiteral("Studio 27"), channel, recorder.pause()));

    // Each of the three tries of the command fails, so no read-back is made and the call throws.
    state->statuses = {EIO, EIO, EIO};
    try {
        setInputSource(0x11, QStringLiteral("Studio 27"), channel, recorder.pause());
        FAIL() << "no error";
    } catch (const MonitorInputError& error) {
        EXPECT_EQ(error.kind(), MonitorInputError::Kind::commandFailed);
        EXPECT_EQ(error.name(), QStringLiteral("Studio 27"));
    }
}

class DdcMonitorListTest : public ::testing::Test {
protected:
    // The returned state is the one the adapter uses, so a test can later change its EDID or
    // replies and read its transfers.
    std::shared_ptr<State> addBus(std::uint64_t number, const QByteArray& edid) {
        auto state = std::make_shared<State>();
        state->edid = edid;
        buses.buses[number] = state;
        return state;
    }

    FakeI2cBuses buses;
    Recorder recorder;
};

TEST_F(DdcMonitorListTest, ListsTheAdaptersOfExternalOutputsByTheirEdid) {
    const QByteArray studio = relayEdid("Studio 27", "ABC123");
    // An EDID without name or serial, for the fallback name built from the model key.
    const QByteArray unnamed = relayEdid({});
    QByteArray badChecksum = relayEdid("Broken");
    // Byte 127 is the checksum of the EDID base block, so changing it alone makes the block
    // invalid.
    badChecksum[127] = static_cast<char>(badChecksum[127] + 1);
    QByteArray badHeader = relayEdid("Headless");
    // Byte 0 belongs to the fixed header that starts each EDID.
    badHeader[0] = 0x01;
    // A valid EDID that is left out of the external list below, so only the comparison can exclude
    // it.
    const QByteArray builtIn = relayEdid("Panel");

    addBus(7, unnamed);
    addBus(2, studio);
    addBus(3, badChecksum);
    addBus(4, badHeader);
    addBus(5, builtIn);
    addBus(6, QByteArray());  // an adapter without a monitor

    // The two damaged EDIDs are listed as external on purpose: they would match their adapters
    // byte for byte, so only the validity check keeps them out. Of the six adapters, 2 and 7
    // remain, in number order although 7 was added first.
    const auto monitors = externalMonitors(buses, {studio, unnamed, badChecksum, badHeader}, recorder.pause());
    ASSERT_EQ(monitors.size(), 2U);
    EXPECT_EQ(monitors[0].address, (InputMonitor::Address{2, studio}));
    EXPECT_EQ(monitors[0].name, QStringLiteral("Studio 27"));
    EXPECT_EQ(monitors[0].serial, QStringLiteral("ABC123"));
    EXPECT_EQ(monitors[0].modelKey, QStringLiteral("1234-5678"));
    EXPECT_EQ(monitors[0].reading, MonitorInputReading::checking());
    EXPECT_EQ(monitors[1].name, QStringLiteral("External Display 1234-5678"));
    EXPECT_EQ(monitors[1].serial, std::nullopt);
    // Listing reads the EDID at 0x50 from offset 0 and nothing else, on every adapter: a
    // damaged EDID or none at all gets no other traffic, and nothing goes to 0x37.
    for (const auto& [number, bus] : buses.buses) {
        SCOPED_TRACE(number);
        ASSERT_EQ(bus->transfers.size(), 1U);
        EXPECT_EQ(bus->transfers[0].chip, 0x50);
        EXPECT_EQ(bus->transfers[0].bytes, QByteArray(1, '\0'));
        EXPECT_EQ(bus->transfers[0].readLength, 128);
    }
}

TEST_F(DdcMonitorListTest, OnlyOutputsOfExternalConnectorsCount) {
    FakeDisplayServices services;
    const QByteArray panel = relayEdid("Panel");
    const QByteArray studio = relayEdid("Studio 27");
    // The panel has a valid EDID but is dropped for its "eDP" name. The DP output has an extra
    // block of 128 bytes that must be cut off, and the HDMI output has no EDID and is skipped.
    services.displays = {{1, QStringLiteral("eDP-1"), panel, 0, true},
                         {2, QStringLiteral("DP-2"), studio + QByteArray(128, '\1'), 0, false},
                         {3, QStringLiteral("HDMI-1"), QByteArray(), 0, false}};
    EXPECT_EQ(externalOutputEdids(services), std::vector<QByteArray>{studio});
}

TEST_F(DdcMonitorListTest, SwitchingReopensTheAdapterAndChecksTheMonitorIsStillThere) {
    const QByteArray studio = relayEdid("Studio 27", "A1");
    auto state = addBus(2, studio);
    InputMonitor monitor;
    monitor.address = {2, studio};
    monitor.name = QStringLiteral("Studio 27");

    state->replies = {relayReply(0, 0x12)};
    EXPECT_TRUE(switchInput(0x12, monitor, buses, recorder.pause()));
    // Transfer 0 is the EDID check made on reopening, so the command is transfer 1. Its checksum
    // is D8 ^ 12 = CA.
    EXPECT_EQ(state->transfers[1].bytes.toHex(), QByteArray("518403600012ca"));

    // Another monitor on the same adapter, a damaged EDID, none at all, and an adapter that is
    // gone: the monitor may not be the one chosen, so nothing is sent to 0x37.
    QByteArray damaged = studio;
    damaged[127] = static_cast<char>(damaged[127] + 1);
    // The first round has the same name but another serial, so it shows that the whole EDID is
    // compared and not just the name. The empty optional stands for the adapter being removed.
    const std::vector<std::optional<QByteArray>> rounds = {relayEdid("Studio 27", "B2"), damaged,
                                                           QByteArray(), std::nullopt};
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE(round);
        if (rounds[round]) {
            state->edid = *rounds[round];
        } else {
            buses.buses.erase(2);
        }
        // Earlier rounds and the successful switch have left transfers behind, so only those added
        // from here on are examined. The round without an adapter adds none.
        const auto before = state->transfers.size();
        try {
            switchInput(0x12, monitor, buses, recorder.pause());
            FAIL() << "no error";
        } catch (const MonitorInputError& error) {
            // The four causes give the same error, since reopenDdcChannel returns null for each.
            EXPECT_EQ(error.kind(), MonitorInputError::Kind::disconnected);
            EXPECT_EQ(error.message(),
                      QStringLiteral("The connection to Studio 27 changed. Refresh the monitors and try again."));
        }
        for (auto i = before; i < state->transfers.size(); ++i) {
            EXPECT_EQ(state->transfers[i].chip, 0x50);
        }
    }
}

// Two temporary folders take the place of the device folder and the kernel's folder of graphics
// connectors, so the result does not depend on the machine's own adapters.
TEST(LinuxI2cBuses, OnlyTheDdcLinesOfExternalConnectorsAreOffered) {
    QTemporaryDir devices;
    QTemporaryDir drm;
    ASSERT_TRUE(devices.isValid() && drm.isValid());
    // Ordinary files with adapter names are enough for the listing, but they are no I2C devices.
    for (const char* name : {"i2c-10", "i2c-2", "i2c-3", "i2c-4", "i2c-7", "tty0"}) {
        QFile file(devices.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The links as the kernel makes them: connector -> ddc -> ../../i2c-N. Adapter 3 is a
    // built-in panel's, 4 a sensor's that no connector links, 7 is linked twice.
    const std::vector<std::pair<const char*, const char*>> connectors = {
        {"card0-DP-1", "i2c-10"},
        {"card0-HDMI-A-1", "i2c-2"},
        {"card0-eDP-1", "i2c-3"},
        {"card1-DP-3", "i2c-7"},
        {"card1-DP-4", "i2c-7"},
        {"card0-DP-2", nullptr},
        {"card0-Virtual-1", "not-an-adapter"}};
    QDir root(drm.path());
    // Only i2c-10 gets a folder for its link to lead to. The links to 2 and 7 dangle, yet both are
    // expected below, so an adapter's number must be found without its link target existing.
    ASSERT_TRUE(root.mkdir(QStringLiteral("i2c-10")));
    for (const auto& [connector, adapter] : connectors) {
        ASSERT_TRUE(root.mkdir(QString::fromLatin1(connector)));
        if (adapter != nullptr) {
            // The target is relative to the connector's own folder, so "../i2c-10" names a sibling
            // of the connector.
            ASSERT_TRUE(QFile::link(QStringLiteral("../") + QString::fromLatin1(adapter),
                                    root.filePath(QString::fromLatin1(connector) + QStringLiteral("/ddc"))));
        }
    }
    // An entry that is no connector and has no DDC link; it must be passed over.
    ASSERT_TRUE(root.mkdir(QStringLiteral("version")));

    auto buses = makeLinuxI2cBuses(devices.path(), drm.path());
    // The order is numeric, since as text "i2c-10" would come before "i2c-2". Adapter 7 appears
    // once despite its two links, and the built-in panel's adapter 3 is left out.
    EXPECT_EQ(buses->busNumbers(), (std::vector<std::uint64_t>{2, 7, 10}));
    // An unlinked adapter is never opened, nor is a file that is no I2C adapter, nor a missing one.
    EXPECT_EQ(buses->open(4), nullptr);
    // Adapter 3 has both a file and a link, but the link belongs to a built-in panel's connector.
    EXPECT_EQ(buses->open(3), nullptr);
    // Adapter 2 is offered, yet its file is not a real adapter, so being listed does not mean that
    // it opens.
    EXPECT_EQ(buses->open(2), nullptr);
    EXPECT_EQ(buses->open(11), nullptr);

    // Without the graphics driver's connectors there is nothing to offer.
    EXPECT_TRUE(
        makeLinuxI2cBuses(devices.path(), devices.filePath(QStringLiteral("none")))->busNumbers().empty());

    // Why nothing opens: adapters there can be opened; linked ones with no device node mean
    // i2c-dev is not loaded; no connector with DDC lines is no fault of access.
    EXPECT_EQ(buses->access(), I2cAccess::available);
    // The connectors stay the same and only the device files are missing, which separates this
    // case from the one above.
    QTemporaryDir noNodes;
    EXPECT_EQ(makeLinuxI2cBuses(noNodes.path(), drm.path())->access(), I2cAccess::moduleMissing);
    EXPECT_EQ(makeLinuxI2cBuses(noNodes.path(), noNodes.filePath(QStringLiteral("none")))->access(),
              I2cAccess::available);
}

}  // namespace
}  // namespace brimvale
