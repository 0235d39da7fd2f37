#pragma once

#include "platform/power/power_assertion_api.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// Power requests held in memory, for tests: it records what is held and can be told to fail the
// next creation of a type, or every release, with a return code.
class FakePowerAssertions : public std::enable_shared_from_this<FakePowerAssertions> {
public:
    PowerAssertionApi api();

    std::int32_t create(const QString& type, std::uint32_t& id);
    std::int32_t release(std::uint32_t id);

    // Types currently held, in order of creation.
    std::vector<QString> heldTypes() const;

    std::map<std::uint32_t, QString> held;
    std::map<QString, std::int32_t> failCreate;  // type -> code, used once
    std::optional<std::int32_t> failRelease;     // every release while set
    int creates = 0;
    int releases = 0;

private:
    std::uint32_t nextID_ = 100;
};

}  // namespace brimvale
