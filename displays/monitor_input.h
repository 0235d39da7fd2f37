#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace brimvale {

// The input a monitor reported for VCP code 0x60 (input source), as last read.
struct MonitorInputReading {
    enum class Kind { value, checking, unsupported, unavailable };

    Kind kind = Kind::checking;
    // The reported code; 0 unless `kind` is value.
    std::uint16_t code = 0;

    static MonitorInputReading value(std::uint16_t code) { return {Kind::value, code}; }
    static MonitorInputReading checking() { return {Kind::checking, 0}; }
    static MonitorInputReading unsupported() { return {Kind::unsupported, 0}; }
    static MonitorInputReading unavailable() { return {Kind::unavailable, 0}; }

    friend bool operator==(const MonitorInputReading&, const MonitorInputReading&) = default;
};

// An external monitor reachable for input switching.
struct InputMonitor {
    // The identity of the monitor and the way to reach it again: the I2C adapter carrying its
    // DDC lines and the 128-byte EDID base block read when it was listed. Everything remembered
    // per connection is keyed by it.
    struct Address {
        std::uint64_t bus = 0;
        QByteArray edid;

        friend bool operator==(const Address&, const Address&) = default;
    };

    Address address;
    // The EDID monitor name, or "External Display <model key>".
    QString name;
    std::optional<QString> serial;
    // Vendor and product codes as "VVVV-PPPP".
    QString modelKey;
    MonitorInputReading reading;

    // The name, told apart from other monitors of `shown` with the same name by the serial (when
    // it is unique among them) or else by the 1-based place among them.
    QString label(const std::vector<InputMonitor>& shown) const;

    friend bool operator==(const InputMonitor&, const InputMonitor&) = default;
};

std::size_t qHash(const InputMonitor::Address& address, std::size_t seed = 0) noexcept;

// One selectable input.
struct MonitorInput {
    enum class Connector { hdmi, usbC, displayPort, other };

    QString name;
    std::uint16_t code = 0;
    Connector connector = Connector::other;

    friend bool operator==(const MonitorInput&, const MonitorInput&) = default;
};

// The inputs offered for every monitor.
const std::vector<MonitorInput>& standardInputs();
// The standard inputs, then each code of `codes` (in order of preference) that is not 0 and not
// offered already, named by its hexadecimal form ("0x%02X").
std::vector<MonitorInput> inputOptions(const std::vector<std::uint16_t>& codes);
// A typed input code, decimal or "0x" hexadecimal, in 1...65535; nothing for anything else.
std::optional<std::uint16_t> inputCode(const QString& typed);
// "0x%02X": upper-case, at least two digits.
QString formatInputCode(std::uint16_t code);

// A switch of input failed; the message is the user's sentence.
class MonitorInputError : public Error {
public:
    enum class Kind { disconnected, commandFailed, inputUnchanged };

    static MonitorInputError disconnected(const QString& name);
    static MonitorInputError commandFailed(const QString& name);
    static MonitorInputError inputUnchanged(const QString& name, std::uint16_t reported);

    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    // The code the monitor still reported (inputUnchanged only).
    std::uint16_t reported() const { return reported_; }

private:
    MonitorInputError(Kind kind, QString name, std::uint16_t reported, QString message)
        : Error(std::move(message)), kind_(kind), name_(std::move(name)), reported_(reported) {}

    Kind kind_;
    QString name_;
    std::uint16_t reported_;
};

}  // namespace brimvale
