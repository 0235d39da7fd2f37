#pragma once

#include <QString>

#include <optional>

namespace brimvale {

// A text field of another application that the focused-text bridge reads and rewrites whole.
class FocusedTextTarget {
public:
    virtual ~FocusedTextTarget() = default;
    // The field's whole current text, or nothing when it cannot be read.
    virtual std::optional<QString> text() const = 0;
    // What the controller is shown for a text just read (a known placeholder shows as empty).
    virtual QString visibleText(const QString& text) const = 0;
    // Writes a whole new text; whether it took.
    virtual bool replace(const QString& text) = 0;
    virtual bool isSame(const FocusedTextTarget& other) const = 0;
};

}  // namespace brimvale
