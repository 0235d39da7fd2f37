#pragma once

#include "platform/accessibility/accessibility.h"

#include <memory>
#include <mutex>

struct _AtspiAccessible;

namespace brimvale {

class X11WindowList;

// Other applications' trees over AT-SPI 2 (libatspi) on the session's accessibility bus. Every
// call is serialised by one lock and waits at most the element's time-out (atspi_set_timeout
// before each call). libatspi's connection runs on a main context of our own that only this
// backend iterates, under the lock, so its bookkeeping never runs on another thread meanwhile.
// The X11 window list gives what AT-SPI does not: which window is in front at a point, and
// raising a window. Made on the main thread.
class AtspiAccessibility : public Accessibility {
public:
    AtspiAccessibility();
    ~AtspiAccessibility() override;

    bool isTrusted() override;
    AccessibleElement applicationElement(std::int64_t processID) override;
    AccessibleElement systemWideElement() override;
    std::optional<AccessibleValue> attribute(const AccessibleElement& element, const QString& name) override;
    // One element's attributes with its role, states, extents and children read once.
    std::vector<std::optional<AccessibleValue>> attributes(const AccessibleElement& element,
                                                           const QStringList& names) override;
    bool isSettable(const AccessibleElement& element, const QString& name) override;
    AccessibilityStatus setAttribute(const AccessibleElement& element, const QString& name,
                                     const AccessibleValue& value) override;
    std::optional<QStringList> actionNames(const AccessibleElement& element) override;
    AccessibilityStatus performAction(const AccessibleElement& element, const QString& action) override;
    std::optional<AccessibleElement> elementAtPosition(const AccessibleElement& root, QPointF point) override;
    std::optional<std::int64_t> processID(const AccessibleElement& element) override;
    QString mechanism() const override { return QStringLiteral("at-spi"); }

private:
    struct State;
    class ReadCache;
    std::optional<AccessibleValue> read(const AccessibleElement& element, ::_AtspiAccessible* a, ReadCache* cache,
                                        const QString& name);
    std::unique_ptr<State> state_;
    std::unique_ptr<X11WindowList> windows_;
    std::recursive_mutex mutex_;
};

}  // namespace brimvale
