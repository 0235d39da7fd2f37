#pragma once

#include <QByteArray>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace brimvale {

// Which wire key code (the key's position, see virtual_key_table.h) a key of this computer's own
// keyboard has, from the native key code a key event carries. The inverse of what the host does
// with a wire key code.
class LocalKeyCodes {
public:
    virtual ~LocalKeyCodes() = default;
    // Nothing for a key the wire has no code for (and for native code 0, a synthesised event).
    virtual std::optional<std::uint16_t> virtualKey(std::uint32_t nativeKeyCode) const = 0;
};

// The keyboard map of the X server `displayName` (the DISPLAY variable's when empty), read once.
// Nothing when there is no server or it has no XKB.
std::unique_ptr<LocalKeyCodes> readX11LocalKeyCodes(const QByteArray& displayName = {});

// A fixed table, for tests.
class FakeLocalKeyCodes : public LocalKeyCodes {
public:
    explicit FakeLocalKeyCodes(std::map<std::uint32_t, std::uint16_t> table) : table_(std::move(table)) {}
    std::optional<std::uint16_t> virtualKey(std::uint32_t nativeKeyCode) const override;

private:
    std::map<std::uint32_t, std::uint16_t> table_;
};

}  // namespace brimvale
