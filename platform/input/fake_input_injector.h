#pragma once

#include "platform/input/input_injector.h"

#include <variant>
#include <vector>

namespace brimvale {

// Records every event in order, for tests of what the layers above post.
class FakeInputInjector : public InputInjector {
public:
    using Posted = std::variant<PointerEvent, ScrollEvent, KeyEvent>;

    void postPointer(const PointerEvent& event) override { posted.emplace_back(event); }
    void postScroll(const ScrollEvent& event) override { posted.emplace_back(event); }
    void postKey(const KeyEvent& event) override { posted.emplace_back(event); }
    std::optional<QPointF> cursorLocation() override { return cursor; }
    std::vector<std::uint16_t> sessionInputTag() const override { return {1}; }
    QString mechanism() const override { return QStringLiteral("fake"); }

    std::vector<PointerEvent> pointerEvents() const;
    std::vector<ScrollEvent> scrollEvents() const;
    std::vector<KeyEvent> keyEvents() const;

    std::vector<Posted> posted;
    std::optional<QPointF> cursor;
};

}  // namespace brimvale
