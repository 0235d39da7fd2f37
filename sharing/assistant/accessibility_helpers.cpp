#include "sharing/assistant/accessibility_helpers.h"

#include "platform/input/input_injector.h"


#include <chrono>
#include <cmath>

namespace brimvale {

double systemUptime() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

AppActionAccessibilityActivation::Result AppActionAccessibilityActivation::activate(
    Accessibility& accessibility, std::int64_t processID, const AccessibleElement& application) {
    if (const auto found = results.find(processID); found != results.end()) {
        return found->second;
    }
    accessibility.attribute(application, QStringLiteral("AXRole"));
    Result result;
    const auto manualOn = accessibleAs<bool>(accessibility.attribute(application, QStringLiteral("AXManualAccessibility")));
    if (manualOn != true) {
        result.manual = statusCode(accessibility.setAttribute(application, QStringLiteral("AXManualAccessibility"), true));
        if (result.manual != 0) {
            const auto enhancedOn =
                accessibleAs<bool>(accessibility.attribute(application, QStringLiteral("AXEnhancedUserInterface")));
            result.enhanced = enhancedOn == true
                                  ? 0
                                  : statusCode(accessibility.setAttribute(
                                        application, QStringLiteral("AXEnhancedUserInterface"), true));
        }
    }
    results[processID] = result;
    return result;
}

AccessibilityHelpers::AccessibilityHelpers(Accessibility& accessibility, InputInjector* input,
                                           std::function<bool()> anyMouseButtonDown)
    : accessibility_(accessibility), input_(input), anyMouseButtonDown_(std::move(anyMouseButtonDown)) {}

std::optional<QString> AccessibilityHelpers::roleOf(const AccessibleElement& element) const {
    return accessibleAs<QString>(accessibility_.attribute(element, QStringLiteral("AXRole")));
}

bool AccessibilityHelpers::boolAttribute(const QString& name, const AccessibleElement& element) const {
    return accessibleAs<bool>(accessibility_.attribute(element, name)).value_or(false);
}

std::optional<AccessibleElement> AccessibilityHelpers::elementAttribute(const AccessibleElement& element,
                                                                        const QString& name) const {
    element.setMessagingTimeout(kElementTimeout);
    auto value = accessibleAs<AccessibleElement>(accessibility_.attribute(element, name));
    if (value && value->isNull()) {
        return std::nullopt;
    }
    return value;
}

std::optional<QRectF> AccessibilityHelpers::elementFrame(const AccessibleElement& element) const {
    element.setMessagingTimeout(kElementTimeout);
    const auto position = accessibility_.attribute(element, QStringLiteral("AXPosition"));
    const auto size = accessibility_.attribute(element, QStringLiteral("AXSize"));
    return frameFromPositionAndSize(position, size);
}

std::optional<QRectF> AccessibilityHelpers::frameFromPositionAndSize(const std::optional<AccessibleValue>& position,
                                                                     const std::optional<AccessibleValue>& size) {
    const auto point = accessibleAs<QPointF>(position);
    const auto extent = accessibleAs<QSizeF>(size);
    if (!point || !extent) {
        return std::nullopt;
    }
    return QRectF(*point, *extent);
}

std::optional<QPointF> AccessibilityHelpers::visibleCenter(const QRectF& frame, const QRectF& bounds) {
    if (!std::isfinite(frame.x()) || !std::isfinite(frame.y()) || !std::isfinite(frame.width()) ||
        !std::isfinite(frame.height()) || frame.width() <= 0 || frame.height() <= 0) {
        return std::nullopt;
    }
    const QPointF center = frame.center();
    if (!bounds.contains(center)) {
        return std::nullopt;
    }
    return center;
}

QStringList AccessibilityHelpers::domClassList(const AccessibleElement& element) const {
    return accessibleAs<QStringList>(accessibility_.attribute(element, QStringLiteral("AXDOMClassList"))).value_or(QStringList());
}

QStringList AccessibilityHelpers::accessibilityLabels(const AccessibleElement& element) const {
    QStringList labels;
    const auto values = accessibility_.attributes(
        element, {QStringLiteral("AXIdentifier"), QStringLiteral("AXTitle"), QStringLiteral("AXDescription"),
                  QStringLiteral("AXHelp")});
    for (const auto& value : values) {
        if (const auto text = accessibleAs<QString>(value)) {
            labels << *text;
        }
    }
    return labels;
}

bool AccessibilityHelpers::isButtonLike(const QString& role, const std::optional<QString>& subrole) {
    return role == QLatin1String("AXButton") ||
           (role == QLatin1String("AXCheckBox") && subrole == QStringLiteral("AXToggleButton"));
}

std::optional<AppActionNode> AccessibilityHelpers::readActionNode(const AccessibleElement& element,
                                                                  bool preferVisibleChildren) const {
    element.setMessagingTimeout(kElementTimeout);
    const auto values = accessibility_.attributes(
        element, {QStringLiteral("AXRole"), QStringLiteral("AXChildren"), QStringLiteral("AXHidden"),
                  QStringLiteral("AXModal"), QStringLiteral("AXVisibleChildren"), QStringLiteral("AXPosition"),
                  QStringLiteral("AXSize"), QStringLiteral("AXSubrole")});
    if (values.size() != 8) {
        return std::nullopt;
    }
    const auto role = accessibleAs<QString>(values[0]);
    if (!role) {
        return std::nullopt;
    }
    AppActionNode node;
    node.role = *role;
    using Elements = std::vector<AccessibleElement>;
    if (const auto visible = accessibleAs<Elements>(values[4]); preferVisibleChildren && visible) {
        node.children = *visible;
    } else if (const auto children = accessibleAs<Elements>(values[1])) {
        node.children = *children;
    }
    node.hidden = accessibleAs<bool>(values[2]) == true;
    node.modal = accessibleAs<bool>(values[3]) == true;
    node.frame = frameFromPositionAndSize(values[5], values[6]);
    node.subrole = accessibleAs<QString>(values[7]);
    return node;
}

bool AccessibilityHelpers::isInAntigravityComposerCard(const AccessibleElement& element) const {
    bool card = false;
    AccessibleElement current = element;
    for (int step = 0; step < 16; ++step) {
        const auto parent = elementAttribute(current, QStringLiteral("AXParent"));
        if (!parent) {
            return false;
        }
        if (accessibleAs<QString>(accessibility_.attribute(*parent, QStringLiteral("AXDOMIdentifier"))) ==
            QStringLiteral("antigravity.agentSidePanelInputBox")) {
            return card;
        }
        if (!card && domClassList(*parent).contains(QStringLiteral("surface-composer-card"))) {
            card = true;
        }
        current = *parent;
    }
    return false;
}

AccessibilityStatus AccessibilityHelpers::raiseApplicationWindow(std::int64_t processID,
                                                                 const AccessibleElement& window) const {
    const AccessibleElement application = accessibility_.applicationElement(processID);
    application.setMessagingTimeout(kFocusTimeout);
    window.setMessagingTimeout(kFocusTimeout);
    const AccessibilityStatus status = accessibility_.setAttribute(application, QStringLiteral("AXFrontmost"), true);
    accessibility_.performAction(window, QStringLiteral("AXRaise"));
    accessibility_.setAttribute(application, QStringLiteral("AXFocusedWindow"), window);
    return status;
}

bool AccessibilityHelpers::isApplicationFrontmost(std::int64_t processID) const {
    const AccessibleElement application = accessibility_.applicationElement(processID);
    if (application.isNull()) {
        return false;
    }
    application.setMessagingTimeout(kFocusTimeout);
    return boolAttribute(QStringLiteral("AXFrontmost"), application);
}

QString AccessibilityHelpers::activationSummary(const AppActionAccessibilityActivation::Result& result) {
    return QStringLiteral("manual=%1 enhanced=%2")
        .arg(result.manual)
        .arg(result.enhanced ? QString::number(*result.enhanced) : QStringLiteral("unused"));
}

bool AccessibilityHelpers::postCheckedClick(QPointF point, const std::function<bool()>& finalCheck) const {
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || input_ == nullptr) {
        return false;
    }
    PointerEvent down;
    down.action = PointerAction::leftDown;
    down.at = point;
    down.clickState = 1;
    PointerEvent up = down;
    up.action = PointerAction::leftUp;
    up.releaseMarker = true;
    if (!finalCheck()) {
        return false;
    }
    input_->postPointer(down);
    input_->postPointer(up);
    return true;
}

}  // namespace brimvale
