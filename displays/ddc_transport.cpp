/*
 * Speaks DDC/CI over I2C to find external monitors and to read and set their input source.
 * externalMonitors matches the EDID on each adapter with those of the external outputs, and
 * switchInput later reopens the adapter and compares the EDID again before it sends a command.
 * Requests go out through ddcFrame, and replies come back through parseInputSourceReply. The
 * pauses come from a function the caller supplies, and with the sleeping one these calls block
 * their thread.
 */
#include "displays/ddc_transport.h"

#include "foundation/localization/localizer.h"
#include "platform/display/display_services.h"
#include "platform/display/edid.h"
#include "platform/i2c/i2c_bus.h"

#include <algorithm>
#include <thread>

namespace brimvale {
namespace {

constexpr std::uint8_t kHostSubAddress = 0x51;
constexpr std::uint8_t kChecksumSeed = 0x6E;
constexpr std::uint8_t kInputSourceCode = 0x60;
constexpr int kEdidLength = 128;
constexpr int kReplyLength = 12;
constexpr int kCommandTries = 3;
constexpr int kReadBacks = 3;
constexpr std::chrono::milliseconds kWritePause{10};
constexpr std::chrono::milliseconds kReplyPause{50};
constexpr std::chrono::milliseconds kReadBackPause{500};

// Where char is signed, 0x88 would read as a negative number and never equal the constants it is
// compared with; the cast prevents that.
std::uint8_t replyByte(const QByteArray& bytes, int index) {
    return static_cast<std::uint8_t>(bytes.at(index));
}

QByteArray getInputSourcePayload() {
    return QByteArray::fromHex("0160");
}

// Output names carry a number, as in "eDP-1", so only the prefix is compared.
bool isBuiltInPanel(const QString& outputName) {
    return outputName.startsWith(QStringLiteral("eDP")) || outputName.startsWith(QStringLiteral("LVDS")) ||
           outputName.startsWith(QStringLiteral("DSI"));
}

}  // namespace

DdcPause sleepingDdcPause() {
    return [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); };
}

QByteArray ddcFrame(const QByteArray& payload) {
    Q_ASSERT(payload.size() <= 255);
    QByteArray frame;
    frame.append(static_cast<char>(kHostSubAddress));
    // The length byte has its top bit set: a payload of two bytes gives 0x82.
    frame.append(static_cast<char>(0x80 | std::min<qsizetype>(payload.size(), 255)));
    frame.append(payload.left(255));
    // The seed is the display's write address, 0x37 shifted left by one, which the bus sends and
    // the frame therefore lacks. For payload 01 60: 6E ^ 51 ^ 82 ^ 01 ^ 60 = DC.
    std::uint8_t checksum = kChecksumSeed;
    for (const char byte : frame) {
        checksum ^= static_cast<std::uint8_t>(byte);
    }
    frame.append(static_cast<char>(checksum));
    return frame;
}

std::optional<MonitorInputReading> parseInputSourceReply(const QByteArray& reply) {
    // Bytes 0 to 10 hold the message and its checksum and the twelfth byte is never looked at, so
    // 11 are enough. This check also keeps the indexing below in range.
    if (reply.size() < kReplyLength - 1) {
        return std::nullopt;
    }
    // The sender's address, the length (0x80 | 8), the reply opcode and the feature code. Checking
    // the code keeps an answer about another feature from passing as the input.
    if (replyByte(reply, 0) != 0x6E || replyByte(reply, 1) != 0x88 || replyByte(reply, 2) != 0x02 ||
        replyByte(reply, 4) != kInputSourceCode) {
        return std::nullopt;
    }
    // The reply's checksum: 0x50 (the host's read address) xor bytes 0 to 9 equals byte 10.
    std::uint8_t checksum = 0x50;
    for (int i = 0; i < 10; ++i) {
        checksum ^= replyByte(reply, i);
    }
    if (checksum != replyByte(reply, 10)) {
        return std::nullopt;
    }
    // Byte 3 is the monitor's result code. An unknown one counts as an unusable reply, which
    // readInputSource may ask for again.
    switch (replyByte(reply, 3)) {
    case 0:
        // Bytes 8 and 9 are the current value, high byte first: 12 34 gives 0x1234.
        return MonitorInputReading::value(static_cast<std::uint16_t>(replyByte(reply, 8) << 8 | replyByte(reply, 9)));
    case 1:
        return MonitorInputReading::unsupported();
    default:
        return std::nullopt;
    }
}

I2cDdcChannel::I2cDdcChannel(std::unique_ptr<I2cBus> bus, DdcPause pause)
    : bus_(std::move(bus)), pause_(std::move(pause)) {}

I2cDdcChannel::~I2cDdcChannel() = default;

std::optional<QByteArray> I2cDdcChannel::readEdid() {
    QByteArray edid;
    // Offset 0 first, then the base block.
    if (bus_->transfer(kEdidChip, QByteArray(1, '\0'), kEdidLength, edid) != 0 || edid.size() != kEdidLength ||
        !Edid::isValid(edid)) {
        return std::nullopt;
    }
    return edid;
}

// A read length of 0 makes this a pure write. Returns the bus status, where 0 is success.
int I2cDdcChannel::write(const QByteArray& payload) {
    QByteArray reply;
    return bus_->transfer(kDdcChip, ddcFrame(payload), 0, reply);
}

bool I2cDdcChannel::sendCommand(const QByteArray& payload) {
    for (int attempt = 0; attempt < kCommandTries; ++attempt) {
        // The pause precedes each write, the first included, so a success or the last failure
        // returns without waiting.
        pause_(kWritePause);
        if (write(payload) == 0) {
            return true;
        }
    }
    return false;
}

// Only an unusable reply uses up an attempt and leads to another; a bus failure or a clear
// "unsupported" ends the read at once. With 0 attempts nothing is sent and the result is
// unavailable.
MonitorInputReading I2cDdcChannel::readInputSource(int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // The request goes out twice: some monitors miss the first after a quiet bus.
        pause_(kWritePause);
        const bool firstWritten = write(getInputSourcePayload()) == 0;
        pause_(kWritePause);
        const bool secondWritten = write(getInputSourcePayload()) == 0;
        // One accepted request is enough for the monitor to answer, so only two failures give up.
        if (!firstWritten && !secondWritten) {
            return MonitorInputReading::unavailable();
        }
        // The monitor needs time to prepare its reply before it is read.
        pause_(kReplyPause);
        QByteArray reply;
        if (bus_->transfer(kDdcChip, {}, kReplyLength, reply) != 0) {
            return MonitorInputReading::unavailable();
        }
        if (const auto reading = parseInputSourceReply(reply)) {
            return *reading;
        }
    }
    return MonitorInputReading::unavailable();
}

std::unique_ptr<I2cDdcChannel> reopenDdcChannel(I2cBuses& buses, const InputMonitor::Address& address,
                                                DdcPause pause) {
    std::unique_ptr<I2cBus> bus = buses.open(address.bus);
    if (!bus) {
        return nullptr;
    }
    auto channel = std::make_unique<I2cDdcChannel>(std::move(bus), std::move(pause));
    const auto edid = channel->readEdid();
    // An adapter number can come to lead to another monitor, so the whole base block must match
    // before the caller gets a channel to send commands on.
    if (!edid || *edid != address.edid) {
        return nullptr;
    }
    return channel;
}

std::vector<QByteArray> externalOutputEdids(DisplayServices& services) {
    std::vector<QByteArray> edids;
    for (const DisplayServices::DisplayID id : services.onlineDisplays()) {
        const QByteArray edid = services.edid(id);
        if (!edid.isEmpty() && !isBuiltInPanel(services.outputName(id))) {
            // An output's EDID may include extension blocks, while readEdid returns only the base
            // block; cutting it here makes the two comparable.
            edids.push_back(edid.left(kEdidLength));
        }
    }
    return edids;
}

std::vector<InputMonitor> externalMonitors(I2cBuses& buses, const std::vector<QByteArray>& externalEdids,
                                           const DdcPause& pause) {
    std::vector<InputMonitor> monitors;
    for (const std::uint64_t number : buses.busNumbers()) {
        std::unique_ptr<I2cBus> bus = buses.open(number);
        if (!bus) {
            continue;
        }
        // The channel owns the bus for this iteration only; switchInput opens the adapter anew
        // from the address stored below.
        I2cDdcChannel channel(std::move(bus), pause);
        const auto edid = channel.readEdid();
        if (!edid || std::find(externalEdids.begin(), externalEdids.end(), *edid) == externalEdids.end()) {
            continue;
        }
        InputMonitor monitor;
        monitor.address = {number, *edid};
        monitor.modelKey = Edid::modelKey(*edid);
        const auto name = Edid::descriptorText(*edid, Edid::kNameTag);
        monitor.name = name ? *name : Localizer::tr("External Display %@", monitor.modelKey);
        monitor.serial = Edid::descriptorText(*edid, Edid::kSerialTag);
        // Listing reads no input, so the reading stays a placeholder until a caller asks the
        // monitor.
        monitor.reading = MonitorInputReading::checking();
        monitors.push_back(std::move(monitor));
    }
    return monitors;
}

// The payload is the set opcode, the feature code and the value with its high byte first: code
// 0x11 gives 03 60 00 11.
bool setInputSource(std::uint16_t code, const QString& name, DdcTransport& transport, const DdcPause& pause) {
    QByteArray payload = QByteArray::fromHex("0360");
    payload.append(static_cast<char>(code >> 8));
    payload.append(static_cast<char>(code & 0xFF));
    if (!transport.sendCommand(payload)) {
        throw MonitorInputError::commandFailed(name);
    }
    std::uint16_t reported = 0;
    for (int readBack = 0; readBack < kReadBacks; ++readBack) {
        // The pause comes before the first read-back too, so the monitor has time to switch. With
        // three read-backs of 500 + 10 + 10 + 50 ms each, confirming can take about 1.7 seconds
        // plus the transfers.
        pause(kReadBackPause);
        const MonitorInputReading reading = transport.readInputSource(1);
        // Silence is no error: a monitor may stop answering on this connection once it shows
        // another input. False therefore means unconfirmed, not refused.
        if (reading.kind != MonitorInputReading::Kind::value) {
            return false;
        }
        if (reading.code == code) {
            return true;
        }
        reported = reading.code;
    }
    // Reached only when each read-back gave a value other than `code`; the error carries the last
    // one.
    throw MonitorInputError::inputUnchanged(name, reported);
}

bool switchInput(std::uint16_t code, const InputMonitor& monitor, I2cBuses& buses, const DdcPause& pause) {
    const auto channel = reopenDdcChannel(buses, monitor.address, pause);
    if (!channel) {
        throw MonitorInputError::disconnected(monitor.name);
    }
    return setInputSource(code, monitor.name, *channel, pause);
}

}  // namespace brimvale
