#pragma once

#include "platform/accessibility/accessible_element.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace brimvale {

// The accessibility trees of other applications on this desktop, read and driven through
// attributes named as the features name them ("AXRole", "AXChildren", "AXPosition", "AXValue",
// "AXFocusedUIElement", ...; docs/assistant-apps.md lists them with their AT-SPI meaning).
//
// Every call waits at most the element's messaging time-out for the other application; a read
// that fails, times out or has no such attribute gives nothing, never an exception. Calls may come
// from any thread; a backend serialises them. Never read an element of this very process: its
// application could not answer while the caller blocks.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // Whether other applications' trees can be read at all (the accessibility bus is there).
    virtual bool isTrusted() = 0;
    // The application element of a process; null when that process shows no tree.
    virtual AccessibleElement applicationElement(std::int64_t processID) = 0;
    // The whole desktop: hit tests and the focused element of whichever application is in front.
    virtual AccessibleElement systemWideElement() = 0;

    virtual std::optional<AccessibleValue> attribute(const AccessibleElement& element, const QString& name) = 0;
    // Several attributes in one go (one round trip where the backend can); a value that cannot
    // be read is nothing in its place.
    virtual std::vector<std::optional<AccessibleValue>> attributes(const AccessibleElement& element,
                                                                   const QStringList& names);
    virtual bool isSettable(const AccessibleElement& element, const QString& name) = 0;
    virtual AccessibilityStatus setAttribute(const AccessibleElement& element, const QString& name,
                                             const AccessibleValue& value) = 0;
    // Nothing when the names cannot be read; "AXPress" stands for the element's press or click.
    virtual std::optional<QStringList> actionNames(const AccessibleElement& element) = 0;
    virtual AccessibilityStatus performAction(const AccessibleElement& element, const QString& action) = 0;
    // The deepest element under a desktop point, from `root` (an application, or the system-wide
    // element for whatever window is in front there).
    virtual std::optional<AccessibleElement> elementAtPosition(const AccessibleElement& root, QPointF point) = 0;
    virtual std::optional<std::int64_t> processID(const AccessibleElement& element) = 0;
    // "at-spi", "fake": for logs.
    virtual QString mechanism() const = 0;
};

// Reads of one attribute as the type the caller needs; another type counts as absent.
template <typename T>
std::optional<T> accessibleAs(const std::optional<AccessibleValue>& value) {
    if (value && std::holds_alternative<T>(*value)) {
        return std::get<T>(*value);
    }
    return std::nullopt;
}

// The AT-SPI 2 trees of the session's accessibility bus, with the X11 window list for stacking and
// raising. Made on the main thread.
std::unique_ptr<Accessibility> makeAccessibility();

}  // namespace brimvale
