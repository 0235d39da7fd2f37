#pragma once

#include "displays/monitor_input.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

class DisplayServices;
class I2cBus;
class I2cBuses;

// The pause between I2C transfers. Tests pass one that records the pauses; the default sleeps.
using DdcPause = std::function<void(std::chrono::milliseconds)>;
DdcPause sleepingDdcPause();

// A host-to-display DDC/CI message: 0x51, 0x80 | length, the payload (at most 255 bytes) and
// the checksum (0x6E xor every byte before it).
QByteArray ddcFrame(const QByteArray& payload);
// The reply to a get-VCP-feature request for 0x60 (12 bytes read): a value, unsupported, or
// nothing when the reply is short, malformed or its checksum is wrong.
std::optional<MonitorInputReading> parseInputSourceReply(const QByteArray& reply);

// A DDC/CI conversation with one monitor.
class DdcTransport {
public:
    virtual ~DdcTransport() = default;
    // Writes the framed payload, up to three times, 10 ms after each try; true when one write
    // went through.
    virtual bool sendCommand(const QByteArray& payload) = 0;
    // Reads VCP 0x60 with up to `attempts` requests: value, unsupported or unavailable.
    virtual MonitorInputReading readInputSource(int attempts) = 0;
};

// DDC/CI over one I2C adapter: the monitor's DDC/CI endpoint answers at 0x37 and its EDID at
// 0x50. Blocks its thread between transfers; call it off the main thread.
class I2cDdcChannel : public DdcTransport {
public:
    static constexpr std::uint8_t kDdcChip = 0x37;
    static constexpr std::uint8_t kEdidChip = 0x50;

    I2cDdcChannel(std::unique_ptr<I2cBus> bus, DdcPause pause);
    ~I2cDdcChannel() override;

    // The 128-byte EDID base block, or nothing when it cannot be read or is not valid.
    std::optional<QByteArray> readEdid();
    bool sendCommand(const QByteArray& payload) override;
    MonitorInputReading readInputSource(int attempts) override;

private:
    int write(const QByteArray& payload);

    std::unique_ptr<I2cBus> bus_;
    DdcPause pause_;
};

// Opens the channel on `address`'s adapter when the monitor there still reports the EDID
// remembered in `address`; nothing when the adapter is gone or leads to another monitor.
std::unique_ptr<I2cDdcChannel> reopenDdcChannel(I2cBuses& buses, const InputMonitor::Address& address,
                                                DdcPause pause);

// The EDIDs of the outputs of an external connector (not a built-in panel: eDP, LVDS, DSI).
std::vector<QByteArray> externalOutputEdids(DisplayServices& services);

// The monitors reachable over DDC/CI, in adapter order: each adapter that opens and whose EDID
// is valid and equals the base block of one of `externalEdids` (the adapters of a built-in
// panel and those of other devices are left out). Their readings are `checking`.
std::vector<InputMonitor> externalMonitors(I2cBuses& buses, const std::vector<QByteArray>& externalEdids,
                                           const DdcPause& pause);

// Sends "set VCP 0x60 to `code`" and reads the input back up to three times, 500 ms apart: true
// when the monitor reports `code`, false when it stops answering. Throws MonitorInputError
// (commandFailed, or inputUnchanged with the other code it kept reporting).
bool setInputSource(std::uint16_t code, const QString& name, DdcTransport& transport, const DdcPause& pause);
// setInputSource on a listed monitor's reopened channel; throws MonitorInputError::disconnected
// when the channel cannot be reopened.
bool switchInput(std::uint16_t code, const InputMonitor& monitor, I2cBuses& buses, const DdcPause& pause);

}  // namespace brimvale
