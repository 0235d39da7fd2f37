#include "sharing/assistant/screenshot_composer_scanner.h"

#include "core/cancellable_sleep.h"
#include "core/error.h"
#include "link/wire/tolm_error.h"
#include "platform/dispatch/main_thread.h"
#include "sharing/assistant/assistant_logging.h"

#include <unordered_set>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using Status = ScreenshotComposerTreeWalk::Status;

const QStringList kFocusPassRoles{QStringLiteral("AXGroup"), QStringLiteral("AXStaticText"), QStringLiteral("AXTextArea"),
                                  QStringLiteral("AXTextField")};

}  // namespace

ScreenshotComposerScanner::ScreenshotComposerScanner(const AccessibilityHelpers& helpers) : helpers_(helpers) {}

std::pair<std::optional<ScreenshotComposerScanner::Target>, Status> ScreenshotComposerScanner::discover(
    const AccessibleElement& givenWindow, std::int64_t processID, const QRectF& bounds, bool includeApplication) {
    Accessibility& accessibility = helpers_.accessibility();
    const AccessibleElement application = accessibility.applicationElement(processID);
    application.setMessagingTimeout(AccessibilityHelpers::kElementTimeout);
    activation_.activate(accessibility, processID, application);
    AccessibleElement window = givenWindow;
    if (includeApplication) {
        if (const auto focused = helpers_.elementAttribute(application, QStringLiteral("AXFocusedWindow"))) {
            const auto frame = helpers_.elementFrame(*focused);
            if (frame && bounds.contains(frame->center())) {
                window = *focused;
            }
        }
    }
    const auto frame = helpers_.elementFrame(window);
    if (!frame || !frame->intersects(bounds) || helpers_.boolAttribute(QStringLiteral("AXMinimized"), window)) {
        return {std::nullopt, Status::unavailable};
    }
    const auto sheets = accessibleAs<std::vector<AccessibleElement>>(accessibility.attribute(window, QStringLiteral("AXSheets")));
    if (sheets && !sheets->empty()) {
        return {std::nullopt, Status::modal};
    }
    const QRectF search = bounds.intersected(*frame);
    const auto result = ScreenshotComposerTreeWalk::find(window, 2000, search, 2.0, [this](const AccessibleElement& e) {
        return ScreenshotComposerTreeWalk::messageFieldNode(helpers_, e);
    });
    qCInfo(lcScreenshotPaste).noquote() << QStringLiteral("Composer discovery: status=%1 visited=%2")
                                               .arg(ScreenshotComposerTreeWalk::rawValue(result.status))
                                               .arg(result.visited);
    if (result.field) {
        return {Target{*result.field, window, search}, Status::found};
    }
    return {std::nullopt, result.status};
}

QCoro::Task<ScreenshotComposerScanner::Target> ScreenshotComposerScanner::prepareTarget(
    AccessibleElement window, std::int64_t processID, QRectF bounds, bool includeApplication,
    std::function<bool()> isCurrent, CancellationToken cancel) {
    const double start = systemUptime();
    std::optional<Target> target;
    for (int attempt = 0;; ++attempt) {
        if (cancel.isCancelled() || !isCurrent()) {
            throw CancellationError();
        }
        co_await queue_.schedule();
        std::pair<std::optional<Target>, Status> discovered = discover(window, processID, bounds, includeApplication);
        co_await onMain();
        if (cancel.isCancelled() || !isCurrent()) {
            throw CancellationError();
        }
        const Status status = discovered.second;
        if (discovered.first) {
            target = std::move(discovered.first);
            break;
        }
        if ((status == Status::missing || status == Status::unavailable) && attempt != 19 &&
            systemUptime() < start + 6.0) {
            co_await sleepFor(150ms, cancel);
            continue;
        }
        throw TolmError(kNotFound);
    }

    helpers_.raiseApplicationWindow(processID, target->window);
    const AccessibleElement targetWindow = target->window;
    std::function<bool()> windowCheck = [this, targetWindow, processID] { return isWindowReady(targetWindow, processID); };
    const QString windowLabel = QStringLiteral("window");
    co_await waitForFocus(windowLabel, windowCheck, isCurrent, cancel);
    target->field.setMessagingTimeout(AccessibilityHelpers::kElementTimeout);
    helpers_.accessibility().setAttribute(target->field, QStringLiteral("AXFocused"), true);
    const Target prepared = *target;
    std::function<bool()> editorCheck = [this, prepared, processID] { return editorFocused(prepared, processID); };
    bool focused = false;
    try {
        const QString editorLabel = QStringLiteral("editor");
        co_await waitForFocus(editorLabel, editorCheck, isCurrent, cancel);
        focused = true;
    } catch (const CancellationError&) {
        throw;
    } catch (const Error&) {
    }
    if (focused) {
        co_return prepared;
    }

    // Click fallback: one verified click at the field's centre.
    const double t0 = systemUptime();
    for (int attempt = 1;; ++attempt) {
        if (cancel.isCancelled() || systemUptime() >= t0 + 0.8 || !isCurrent() || !isWindowReady(prepared.window, processID) ||
            !isStillValid(prepared, processID)) {
            throw TolmError(kFocusFailure);
        }
        if (hitTestReaches(prepared, processID)) {
            break;
        }
        if (attempt == 7) {
            throw TolmError(kFocusFailure);
        }
        try {
            co_await sleepFor(80ms, cancel);
        } catch (const CancellationError&) {
            throw TolmError(kFocusFailure);
        }
    }
    if (!isCurrent() || !isWindowReady(prepared.window, processID) || !isStillValid(prepared, processID)) {
        throw TolmError(kFocusFailure);
    }
    const auto frame = helpers_.elementFrame(prepared.field);
    const auto point = frame ? AccessibilityHelpers::visibleCenter(*frame, prepared.bounds) : std::nullopt;
    if (!point || !helpers_.postCheckedClick(*point, [&] { return isCurrent() && hitTestReaches(prepared, processID); })) {
        throw TolmError(kFocusFailure);
    }
    const QString clickedLabel = QStringLiteral("clicked editor");
    co_await waitForFocus(clickedLabel, editorCheck, isCurrent, cancel);
    co_return prepared;
}

QCoro::Task<> ScreenshotComposerScanner::waitForFocus(QString label, std::function<bool()> check,
                                                      std::function<bool()> isCurrent, CancellationToken cancel) {
    cancel.throwIfCancelled();
    int checks = 1;
    if (!isCurrent()) {
        throw CancellationError();
    }
    bool previous = check();
    while (true) {
        co_await sleepFor(80ms, cancel);
        cancel.throwIfCancelled();
        const int old = checks++;
        if (!isCurrent()) {
            throw CancellationError();
        }
        const bool ready = check();
        if (ready && previous) {
            co_return;
        }
        if (old == 7) {
            qCCritical(lcScreenshotPaste).noquote() << "Composer focus timed out:" << label;
            throw TolmError(kFocusFailure);
        }
        previous = ready;
    }
}

bool ScreenshotComposerScanner::editorFocused(const Target& target, std::int64_t processID) const {
    if (!isWindowReady(target.window, processID) || !isStillValid(target, processID)) {
        return false;
    }
    const AccessibleElement application = helpers_.accessibility().applicationElement(processID);
    const auto focused = helpers_.elementAttribute(application, QStringLiteral("AXFocusedUIElement"));
    return focused && focusReaches(*focused, target.field);
}

bool ScreenshotComposerScanner::isWindowReady(const AccessibleElement& window, std::int64_t processID) const {
    if (!helpers_.isApplicationFrontmost(processID)) {
        return false;
    }
    window.setMessagingTimeout(AccessibilityHelpers::kElementTimeout);
    const auto sheets =
        accessibleAs<std::vector<AccessibleElement>>(helpers_.accessibility().attribute(window, QStringLiteral("AXSheets")));
    if ((sheets && !sheets->empty()) || helpers_.boolAttribute(QStringLiteral("AXMinimized"), window)) {
        return false;
    }
    const AccessibleElement application = helpers_.accessibility().applicationElement(processID);
    const auto focusedWindow = helpers_.elementAttribute(application, QStringLiteral("AXFocusedWindow"));
    return focusedWindow && *focusedWindow == window;
}

bool ScreenshotComposerScanner::isStillValid(const Target& target, std::int64_t processID) const {
    Accessibility& accessibility = helpers_.accessibility();
    target.field.setMessagingTimeout(AccessibilityHelpers::kElementTimeout);
    if (accessibility.processID(target.field) != processID) {
        return false;
    }
    const auto window = helpers_.elementAttribute(target.field, QStringLiteral("AXWindow"));
    if (!window || !(*window == target.window)) {
        return false;
    }
    if (accessibleAs<bool>(accessibility.attribute(target.field, QStringLiteral("AXHidden"))) == true ||
        accessibleAs<bool>(accessibility.attribute(target.field, QStringLiteral("AXEnabled"))) == false) {
        return false;
    }
    const auto frame = helpers_.elementFrame(target.field);
    return frame && frame->width() > 0 && frame->height() > 0 && target.bounds.contains(frame->center());
}

bool ScreenshotComposerScanner::focusReaches(const AccessibleElement& start, const AccessibleElement& target) const {
    std::unordered_set<AccessibleElement, AccessibleElementHash> passed;
    AccessibleElement current = start;
    for (int compared = 0; compared < 8; ++compared) {
        if (current == target) {
            return true;
        }
        if (passed.contains(current)) {
            return false;
        }
        passed.insert(current);
        const auto role = helpers_.roleOf(current);
        if (!role || !kFocusPassRoles.contains(*role)) {
            return false;
        }
        const auto parent = helpers_.elementAttribute(current, QStringLiteral("AXParent"));
        if (!parent) {
            return false;
        }
        current = *parent;
    }
    return false;
}

bool ScreenshotComposerScanner::hitTestReaches(const Target& target, std::int64_t processID) const {
    if (!isStillValid(target, processID) || !isWindowReady(target.window, processID)) {
        return false;
    }
    const auto frame = helpers_.elementFrame(target.field);
    const auto point = frame ? AccessibilityHelpers::visibleCenter(*frame, target.bounds) : std::nullopt;
    if (!point) {
        return false;
    }
    Accessibility& accessibility = helpers_.accessibility();
    const AccessibleElement systemWide = accessibility.systemWideElement();
    systemWide.setMessagingTimeout(AccessibilityHelpers::kElementTimeout);
    const auto hit = accessibility.elementAtPosition(systemWide, *point);
    if (!hit || accessibility.processID(*hit) != processID) {
        return false;
    }
    return focusReaches(*hit, target.field);
}

}  // namespace brimvale
