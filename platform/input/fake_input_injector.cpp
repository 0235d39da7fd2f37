#include "platform/input/fake_input_injector.h"

namespace brimvale {

namespace {
template <typename T>
std::vector<T> fakeEventsOfKind(const std::vector<FakeInputInjector::Posted>& posted) {
    std::vector<T> result;
    for (const auto& event : posted) {
        if (const auto* value = std::get_if<T>(&event)) {
            result.push_back(*value);
        }
    }
    return result;
}
}  // namespace

std::vector<PointerEvent> FakeInputInjector::pointerEvents() const {
    return fakeEventsOfKind<PointerEvent>(posted);
}

std::vector<ScrollEvent> FakeInputInjector::scrollEvents() const {
    return fakeEventsOfKind<ScrollEvent>(posted);
}

std::vector<KeyEvent> FakeInputInjector::keyEvents() const {
    return fakeEventsOfKind<KeyEvent>(posted);
}

}  // namespace brimvale
