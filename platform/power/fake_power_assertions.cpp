#include "platform/power/fake_power_assertions.h"

namespace brimvale {

PowerAssertionApi FakePowerAssertions::api() {
    auto self = shared_from_this();
    return {[self](const QString& type, std::uint32_t& id) { return self->create(type, id); },
            [self](std::uint32_t id) { return self->release(id); }};
}

std::int32_t FakePowerAssertions::create(const QString& type, std::uint32_t& id) {
    ++creates;
    if (const auto failure = failCreate.find(type); failure != failCreate.end()) {
        const std::int32_t code = failure->second;
        failCreate.erase(failure);
        return code;
    }
    id = nextID_++;
    held.emplace(id, type);
    return PowerAssertionApi::kSuccess;
}

std::int32_t FakePowerAssertions::release(std::uint32_t id) {
    ++releases;
    if (failRelease) {
        return *failRelease;
    }
    if (held.erase(id) == 0) {
        return PowerAssertionApi::kBadArgument;
    }
    return PowerAssertionApi::kSuccess;
}

std::vector<QString> FakePowerAssertions::heldTypes() const {
    std::vector<QString> types;
    for (const auto& [id, type] : held) {
        types.push_back(type);
    }
    return types;
}

}  // namespace brimvale
