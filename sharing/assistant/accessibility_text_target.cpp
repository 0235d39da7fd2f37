/*
 * Finds the text field that has keyboard focus in another application and wraps it so its text can
 * be read and replaced through accessibility attributes. focusedTarget() does the vetting once,
 * and the object it returns keeps only the element, so later calls fetch text and selection afresh
 * from the other application. A field recognised as the composer carries bounds, and that mark
 * changes two things: a lone newline reads as empty text, and replace() refuses. The range methods
 * work on the raw value, so their positions are not shifted by that newline rule.
 */
#include "sharing/assistant/accessibility_text_target.h"

#include "core/text_measures.h"
#include "sharing/assistant/app_voice_action_matcher.h"

namespace brimvale {
namespace {

const QStringList kTextRoles{QStringLiteral("AXTextField"), QStringLiteral("AXTextArea"), QStringLiteral("AXComboBox")};

// Both limits are needed because one grapheme can take many bytes: 1000 emoji of 25 bytes each
// pass the grapheme limit but make 25000 bytes and are refused.
bool withinLimits(const QString& text) {
    return text::graphemeCount(text) <= 2000 && text::utf8Length(text) <= 16384;
}

}  // namespace

// Keeps a reference to the helpers, not a copy, so they must outlive this target.
AccessibilityTextTarget::AccessibilityTextTarget(const AccessibilityHelpers& helpers, AccessibleElement element,
                                                 std::optional<QRectF> composerBounds,
                                                 IdentifierOfProcess identifierOfProcess)
    : helpers_(helpers),
      element_(std::move(element)),
      composerBounds_(composerBounds),
      identifierOfProcess_(std::move(identifierOfProcess)) {}

// Each test returns null on the first failure, so a caller can't tell a missing permission from an
// unsuitable field. Without a process ID the search starts at the system-wide element and may find
// a field of whichever application has focus.
std::unique_ptr<AccessibilityTextTarget> AccessibilityTextTarget::focusedTarget(
    const AccessibilityHelpers& helpers, std::optional<std::int64_t> processID,
    const std::optional<AccessibleElement>& window, const QRectF& bounds, IdentifierOfProcess identifierOfProcess) {
    Accessibility& accessibility = helpers.accessibility();
    if (!accessibility.isTrusted()) {
        return nullptr;
    }
    const AccessibleElement root =
        processID ? accessibility.applicationElement(*processID) : accessibility.systemWideElement();
    if (root.isNull()) {
        return nullptr;
    }
    root.setMessagingTimeout(AccessibilityHelpers::kFocusedFieldTimeout);
    const auto focused = accessibleAs<AccessibleElement>(accessibility.attribute(root, QStringLiteral("AXFocusedUIElement")));
    if (!focused || focused->isNull()) {
        return nullptr;
    }
    focused->setMessagingTimeout(AccessibilityHelpers::kFocusedFieldTimeout);
    const auto role = helpers.roleOf(*focused);
    if (!role || !kTextRoles.contains(*role)) {
        return nullptr;
    }
    // Password fields are never read or written, and neither is a field the user cannot see.
    if (accessibleAs<QString>(accessibility.attribute(*focused, QStringLiteral("AXSubrole"))) ==
            QStringLiteral("AXSecureTextField") ||
        accessibleAs<bool>(accessibility.attribute(*focused, QStringLiteral("AXHidden"))) != false) {
        return nullptr;
    }
    // Only a definite false refuses here; a field that doesn't report AXEnabled passes. The hidden
    // test above is the other way round: an unreadable AXHidden counts as hidden.
    if (accessibleAs<bool>(accessibility.attribute(*focused, QStringLiteral("AXEnabled"))) == false) {
        return nullptr;
    }
    const auto frame = AccessibilityHelpers::frameFromPositionAndSize(
        accessibility.attribute(*focused, QStringLiteral("AXPosition")), accessibility.attribute(*focused, QStringLiteral("AXSize")));
    // Some overlap with the bounds is enough, so a field partly scrolled out still qualifies; one
    // that merely touches an edge does not.
    if (!frame || !frame->intersects(bounds)) {
        return nullptr;
    }
    std::optional<QRectF> composerBounds;
    if (window) {
        // When a window is given, focus in another window of the same application must not be
        // taken for it, and an unreadable AXWindow is refused too.
        const auto ownWindow = accessibleAs<AccessibleElement>(accessibility.attribute(*focused, QStringLiteral("AXWindow")));
        if (!ownWindow || !(*ownWindow == *window)) {
            return nullptr;
        }
        // The stored rectangle is the caller's bounds, not the field's own frame. Its presence is
        // what marks the target as a composer from here on.
        if (isAntigravityComposer(helpers, *focused, *window)) {
            composerBounds = bounds;
        }
    }
    // Accepts either of the two ways replace() can write: the whole value, or a selection that can
    // be both set and overwritten.
    const bool writable = accessibility.isSettable(*focused, QStringLiteral("AXValue")) ||
                          (accessibility.isSettable(*focused, QStringLiteral("AXSelectedTextRange")) &&
                           accessibility.isSettable(*focused, QStringLiteral("AXSelectedText")));
    if (!writable) {
        return nullptr;
    }
    return std::make_unique<AccessibilityTextTarget>(helpers, *focused, composerBounds, std::move(identifierOfProcess));
}

// The name may be in the description or the title. The secure and enabled tests are repeated
// because this can be called with an element that focusedTarget() has not vetted.
bool AccessibilityTextTarget::isAntigravityComposer(const AccessibilityHelpers& helpers, const AccessibleElement& element,
                                                    const AccessibleElement& window) {
    Accessibility& accessibility = helpers.accessibility();
    const QString name = QStringLiteral("Message input");
    if (accessibleAs<QString>(accessibility.attribute(element, QStringLiteral("AXDescription"))) != name &&
        accessibleAs<QString>(accessibility.attribute(element, QStringLiteral("AXTitle"))) != name) {
        return false;
    }
    if (accessibleAs<QString>(accessibility.attribute(element, QStringLiteral("AXSubrole"))) == QStringLiteral("AXSecureTextField") ||
        accessibleAs<bool>(accessibility.attribute(element, QStringLiteral("AXEnabled"))) == false ||
        accessibleAs<bool>(accessibility.attribute(element, QStringLiteral("AXReadOnly"))) == true) {
        return false;
    }
    if (!helpers.isInAntigravityComposerCard(element)) {
        return false;
    }
    // A composer must have a settable AXValue; being writable through its selection is not enough
    // here, unlike for ordinary fields.
    const auto ownWindow = accessibleAs<AccessibleElement>(accessibility.attribute(element, QStringLiteral("AXWindow")));
    return ownWindow && *ownWindow == window && accessibility.isSettable(element, QStringLiteral("AXValue"));
}

std::optional<QString> AccessibilityTextTarget::text() const {
    auto value = accessibleAs<QString>(helpers_.accessibility().attribute(element_, QStringLiteral("AXValue")));
    // An empty composer can report a single newline as its value, which would otherwise pass for
    // user text.
    if (value && composerBounds_ && *value == QLatin1String("\n")) {
        return QString();
    }
    return value;
}

// Measures the raw value in UTF-16 units, so a composer holding just a newline gives length 1 here
// while text() gives an empty string.
std::optional<AccessibleTextRange> AccessibilityTextTarget::wholeRange() const {
    const auto raw = accessibleAs<QString>(helpers_.accessibility().attribute(element_, QStringLiteral("AXValue")));
    if (!raw) {
        return std::nullopt;
    }
    return AccessibleTextRange{0, raw->size()};
}

std::optional<AccessibleTextRange> AccessibilityTextTarget::selectedRange() const {
    return accessibleAs<AccessibleTextRange>(
        helpers_.accessibility().attribute(element_, QStringLiteral("AXSelectedTextRange")));
}

std::optional<QString> AccessibilityTextTarget::string(const AccessibleTextRange& range) const {
    const auto raw = accessibleAs<QString>(helpers_.accessibility().attribute(element_, QStringLiteral("AXValue")));
    // An empty range at the very end is valid: with 5 units, location 5 and length 0 gives an
    // empty string, while location 4 and length 2 gives nothing.
    if (!raw || range.location < 0 || range.length < 0 || range.location + range.length > raw->size()) {
        return std::nullopt;
    }
    return raw->mid(range.location, range.length);
}

bool AccessibilityTextTarget::contains(const AccessibleTextRange& range) const {
    const auto whole = wholeRange();
    return whole && range.location >= 0 && range.length >= 0 && range.location + range.length <= whole->length;
}

AccessibilityStatus AccessibilityTextTarget::select(const AccessibleTextRange& range) {
    return helpers_.accessibility().setAttribute(element_, QStringLiteral("AXSelectedTextRange"), range);
}

// Hides a placeholder the application reports as real text. When the process or its identifier
// can't be determined the text comes back unchanged, so user text is not dropped on a guess.
QString AccessibilityTextTarget::visibleText(const QString& text) const {
    const auto pid = helpers_.accessibility().processID(element_);
    if (!pid || !identifierOfProcess_) {
        return text;
    }
    if (AppVoiceActionMatcher::application(identifierOfProcess_(*pid)) == AppVoiceActionMatcher::Application::chatGPT &&
        text.trimmed() == QLatin1String("Work with ChatGPT")) {
        return QString();
    }
    return text;
}

// Setting the value is preferred and its result is final: if that call fails, the selection route
// is not tried. The size limits apply to the selection route alone, and to the current text, not
// the new one.
bool AccessibilityTextTarget::replace(const QString& newText) {
    if (composerBounds_) {
        return false;
    }
    Accessibility& accessibility = helpers_.accessibility();
    if (accessibility.isSettable(element_, QStringLiteral("AXValue"))) {
        return accessibility.setAttribute(element_, QStringLiteral("AXValue"), newText) == AccessibilityStatus::success;
    }
    const auto current = text();
    if (!current || !withinLimits(*current)) {
        return false;
    }
    // The user's selection is saved before anything changes, because the failure path below has to
    // put it back.
    const auto previous =
        accessibleAs<AccessibleTextRange>(accessibility.attribute(element_, QStringLiteral("AXSelectedTextRange")));
    if (!previous || !accessibility.isSettable(element_, QStringLiteral("AXSelectedText")) ||
        !accessibility.isSettable(element_, QStringLiteral("AXSelectedTextRange"))) {
        return false;
    }
    const AccessibleTextRange whole{0, current->size()};
    if (accessibility.setAttribute(element_, QStringLiteral("AXSelectedTextRange"), whole) != AccessibilityStatus::success) {
        return false;
    }
    // A successful status doesn't prove that everything got selected, so the selection is read
    // back. If it differed from the full text, writing would replace just a part and leave the
    // rest around it.
    const auto selected = accessibleAs<QString>(accessibility.attribute(element_, QStringLiteral("AXSelectedText")));
    if (selected == *current &&
        accessibility.setAttribute(element_, QStringLiteral("AXSelectedText"), newText) == AccessibilityStatus::success) {
        return true;
    }
    // Reached when the selection didn't match or the write failed; the result of this restore is
    // ignored, since the replacement has failed either way.
    accessibility.setAttribute(element_, QStringLiteral("AXSelectedTextRange"), *previous);
    return false;
}

// Compares whether both are composers, not the rectangles, so the same composer found again with
// different bounds still counts as the same. A target of another class gives a null cast and
// false.
bool AccessibilityTextTarget::isSame(const FocusedTextTarget& other) const {
    const auto* target = dynamic_cast<const AccessibilityTextTarget*>(&other);
    return target && target->composerBounds_.has_value() == composerBounds_.has_value() && target->element_ == element_;
}

}  // namespace brimvale
