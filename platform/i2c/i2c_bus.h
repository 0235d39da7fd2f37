#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace brimvale {

// One I2C adapter (a display connector's DDC lines among them), reached through i2c-dev.
class I2cBus {
public:
    virtual ~I2cBus() = default;
    // One combined transfer with the chip at the 7-bit address `chip`: `bytes` are written (none
    // for a plain read), then `readLength` bytes are read into `reply` (none for a plain write).
    // Returns 0 or the errno of the failure.
    virtual int transfer(std::uint8_t chip, const QByteArray& bytes, int readLength, QByteArray& reply) = 0;
};

// Whether the display connectors' adapters can be reached at all.
enum class I2cAccess {
    available,      // at least one opens, or no connector has DDC lines to offer
    moduleMissing,  // connectors name adapters, but no /dev/i2c-N is there: i2c-dev is not loaded
    denied,         // the adapters are there, and none may be opened for reading and writing
};

// The I2C adapters of the machine, by adapter number.
class I2cBuses {
public:
    virtual ~I2cBuses() = default;
    // Why no adapter can be opened, looked at when none could; available by default.
    virtual I2cAccess access() { return I2cAccess::available; }
    // The adapter numbers present now, ascending.
    virtual std::vector<std::uint64_t> busNumbers() = 0;
    // The adapter, or null when it cannot be opened (gone, or no permission).
    virtual std::unique_ptr<I2cBus> open(std::uint64_t bus) = 0;
};

// The adapters under `devices` (i2c-N) that a display connector of the graphics driver links as
// its DDC lines (`connectors`/card*-*/ddc), external connectors only; the folders are there
// for tests.
std::unique_ptr<I2cBuses> makeLinuxI2cBuses(QString devices = QStringLiteral("/dev"),
                                            QString connectors = QStringLiteral("/sys/class/drm"));

// An in-memory adapter for tests: each transfer is recorded, takes the next status of
// `statuses` (0 once they are used up) and, for a read, the next of `replies` (a failure with
// EIO once they are used up).
class FakeI2cBus : public I2cBus {
public:
    struct Transfer {
        std::uint8_t chip = 0;
        QByteArray bytes;
        int readLength = 0;
    };
    struct State {
        std::vector<int> statuses;
        std::vector<QByteArray> replies;
        std::vector<Transfer> transfers;
        // Read by a read of the EDID chip (0x50) at offset 0, whatever `replies` holds.
        QByteArray edid;
    };

    explicit FakeI2cBus(std::shared_ptr<State> state) : state_(std::move(state)) {}
    int transfer(std::uint8_t chip, const QByteArray& bytes, int readLength, QByteArray& reply) override;

private:
    std::shared_ptr<State> state_;
};

// Fake adapters by number; a number without state cannot be opened.
class FakeI2cBuses : public I2cBuses {
public:
    std::map<std::uint64_t, std::shared_ptr<FakeI2cBus::State>> buses;
    I2cAccess reach = I2cAccess::available;

    I2cAccess access() override { return reach; }
    std::vector<std::uint64_t> busNumbers() override;
    std::unique_ptr<I2cBus> open(std::uint64_t bus) override;
};

}  // namespace brimvale
