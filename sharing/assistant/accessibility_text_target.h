#pragma once

#include "sharing/assistant/accessibility_helpers.h"
#include "sharing/assistant/focused_text_target.h"

#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// A text field of another application reached through accessibility: found as the focused
// editable field, read whole, written whole (by its value, or by selecting everything and
// replacing the selection). Password fields, hidden fields and fields of unknown role are never
// returned. Main thread.
class AccessibilityTextTarget : public FocusedTextTarget {
public:
    // Tells which app a process is (the assistant app table's identifiers), for the placeholder rule.
    using IdentifierOfProcess = std::function<QString(std::int64_t processID)>;

    AccessibilityTextTarget(const AccessibilityHelpers& helpers, AccessibleElement element,
                            std::optional<QRectF> composerBounds, IdentifierOfProcess identifierOfProcess);

    static std::unique_ptr<AccessibilityTextTarget> focusedTarget(const AccessibilityHelpers& helpers,
                                                                  std::optional<std::int64_t> processID,
                                                                  const std::optional<AccessibleElement>& window,
                                                                  const QRectF& bounds,
                                                                  IdentifierOfProcess identifierOfProcess);
    static bool isAntigravityComposer(const AccessibilityHelpers& helpers, const AccessibleElement& element,
                                      const AccessibleElement& window);

    std::optional<QString> text() const override;
    QString visibleText(const QString& text) const override;
    bool replace(const QString& text) override;
    bool isSame(const FocusedTextTarget& other) const override;

    // The composer's text markers: ranges of UTF-16 positions over the field's raw text.
    std::optional<AccessibleTextRange> wholeRange() const;
    std::optional<AccessibleTextRange> selectedRange() const;
    std::optional<QString> string(const AccessibleTextRange& range) const;
    bool contains(const AccessibleTextRange& range) const;
    AccessibilityStatus select(const AccessibleTextRange& range);

    const AccessibleElement& element() const { return element_; }
    const AccessibilityHelpers& helpers() const { return helpers_; }
    const std::optional<QRectF>& composerBounds() const { return composerBounds_; }

private:
    const AccessibilityHelpers& helpers_;
    AccessibleElement element_;
    std::optional<QRectF> composerBounds_;
    IdentifierOfProcess identifierOfProcess_;
};

}  // namespace brimvale
