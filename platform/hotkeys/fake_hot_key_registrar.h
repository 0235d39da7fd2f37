#pragma once

#include "platform/hotkeys/hot_key_registrar.h"

#include <map>
#include <set>
#include <utility>

namespace brimvale {

// Registrations kept in memory. `taken` stands for combinations other programs hold; `press`
// plays a press of a combination as the system would deliver it.
class FakeHotKeyRegistrar : public HotKeyRegistrar {
    Q_OBJECT
public:
    using Combination = std::pair<std::uint32_t, std::uint32_t>;  // key code, modifiers

    std::optional<HotKeyReference> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                  std::uint32_t id) override;
    void unregisterHotKey(HotKeyReference reference) override;

    // True when a registration caught it.
    bool press(std::uint32_t keyCode, std::uint32_t modifiers);

    struct Registration {
        Combination combination;
        std::uint32_t id = 0;
    };
    const std::map<HotKeyReference, Registration>& registrations() const { return registrations_; }

    std::set<Combination> taken;
    int registerCalls = 0;
    int unregisterCalls = 0;

private:
    std::map<HotKeyReference, Registration> registrations_;
    HotKeyReference next_ = 1;
};

}  // namespace brimvale
