#pragma once

#include "platform/accessibility/accessibility.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace brimvale {

class InputInjector;

// One element as the tree walks see it, read in one batch.
struct AppActionNode {
    QString role;
    std::vector<AccessibleElement> children;
    bool hidden = false;
    bool modal = false;
    std::optional<QRectF> frame;
    std::optional<QString> subrole;
};

// Per process, the outcome of turning an app's tree on, so the attempt is made once per process
// for the life of its holder. Touched only on the holder's queue.
struct AppActionAccessibilityActivation {
    struct Result {
        std::int32_t manual = 0;
        std::optional<std::int32_t> enhanced;
    };
    std::map<std::int64_t, Result> results;

    Result activate(Accessibility& accessibility, std::int64_t processID, const AccessibleElement& application);
};

// The reads and acts every walk, scanner and press shares, each with its time-out. None throws:
// a failed read gives nothing or false.
class AccessibilityHelpers {
public:
    static constexpr double kElementTimeout = 0.08;
    static constexpr double kFocusTimeout = 0.15;
    static constexpr double kActionNamesTimeout = 0.25;
    static constexpr double kFocusedFieldTimeout = 0.5;

    // `input` posts the checked clicks; `anyMouseButtonDown` tells whether the user holds one.
    AccessibilityHelpers(Accessibility& accessibility, InputInjector* input = nullptr,
                         std::function<bool()> anyMouseButtonDown = {});

    Accessibility& accessibility() const { return accessibility_; }
    InputInjector* input() const { return input_; }

    std::optional<QString> roleOf(const AccessibleElement& element) const;
    bool boolAttribute(const QString& name, const AccessibleElement& element) const;
    std::optional<AccessibleElement> elementAttribute(const AccessibleElement& element, const QString& name) const;
    std::optional<QRectF> elementFrame(const AccessibleElement& element) const;
    static std::optional<QRectF> frameFromPositionAndSize(const std::optional<AccessibleValue>& position,
                                                          const std::optional<AccessibleValue>& size);
    static std::optional<QPointF> visibleCenter(const QRectF& frame, const QRectF& bounds);
    QStringList domClassList(const AccessibleElement& element) const;
    QStringList accessibilityLabels(const AccessibleElement& element) const;
    static bool isButtonLike(const QString& role, const std::optional<QString>& subrole);
    std::optional<AppActionNode> readActionNode(const AccessibleElement& element, bool preferVisibleChildren) const;
    bool isInAntigravityComposerCard(const AccessibleElement& element) const;
    AccessibilityStatus raiseApplicationWindow(std::int64_t processID, const AccessibleElement& window) const;
    bool isApplicationFrontmost(std::int64_t processID) const;
    static QString activationSummary(const AppActionAccessibilityActivation::Result& result);
    // Posts one left click at the point only if `finalCheck` holds once the events are built.
    bool postCheckedClick(QPointF point, const std::function<bool()>& finalCheck) const;
    bool anyMouseButtonDown() const { return anyMouseButtonDown_ && anyMouseButtonDown_(); }

private:
    Accessibility& accessibility_;
    InputInjector* input_;
    std::function<bool()> anyMouseButtonDown_;
};

// Seconds of a monotonic clock; the features' "system uptime".
double systemUptime();

}  // namespace brimvale
