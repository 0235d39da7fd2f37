#include "platform/i2c/i2c_bus.h"

#include <cerrno>

namespace brimvale {

int FakeI2cBus::transfer(std::uint8_t chip, const QByteArray& bytes, int readLength, QByteArray& reply) {
    state_->transfers.push_back({chip, bytes, readLength});
    constexpr std::uint8_t edidChip = 0x50;
    if (chip == edidChip && readLength > 0 && !state_->edid.isNull()) {
        reply = state_->edid.left(readLength);
        return 0;
    }
    int status = 0;
    if (!state_->statuses.empty()) {
        status = state_->statuses.front();
        state_->statuses.erase(state_->statuses.begin());
    }
    if (status != 0 || readLength == 0) {
        return status;
    }
    if (state_->replies.empty()) {
        return EIO;
    }
    reply = state_->replies.front().left(readLength);
    state_->replies.erase(state_->replies.begin());
    return 0;
}

std::vector<std::uint64_t> FakeI2cBuses::busNumbers() {
    std::vector<std::uint64_t> numbers;
    for (const auto& entry : buses) {
        numbers.push_back(entry.first);
    }
    return numbers;
}

std::unique_ptr<I2cBus> FakeI2cBuses::open(std::uint64_t bus) {
    const auto found = buses.find(bus);
    if (found == buses.end()) {
        return nullptr;
    }
    return std::make_unique<FakeI2cBus>(found->second);
}

}  // namespace brimvale
