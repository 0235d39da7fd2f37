#pragma once

#include "core/cancellation_token.h"
#include "sharing/assistant/accessibility_helpers.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Where ChatGPT's two column dividers are, from the layout elements of its window.
class ChatGPTPanelLayout {
public:
    struct Node {
        QString role;
        QRectF frame;
    };

    static std::optional<std::pair<double, double>> chooseDividers(const std::vector<double>& left,
                                                                   const std::vector<double>& right, const QRectF& frame);
    static std::optional<std::pair<double, double>> dividers(const std::vector<Node>& nodes, const QRectF& frame);
};

// The host session's divider drag: presses at `from`, moves to `to` in steps running `check`
// before each, and lets go (also when it fails). Throws the check's error.
class DividerDrag {
public:
    virtual ~DividerDrag() = default;
    virtual QCoro::Task<> drag(QPointF from, QPointF to, std::function<void()> check) = 0;
};

// Brings one ChatGPT window into three columns for App Split: reads its layout, opens the right
// panel with ChatGPT's shortcut when it is closed, drags the dividers to 600 and 1,200 points
// from the left edge and returns the three column rectangles. Main thread.
class ChatGPTPanels {
public:
    using Panes = std::array<QRectF, 3>;
    // Posts ChatGPT's panel shortcut (Ctrl+Shift+B here) to its process.
    using ShortcutPoster = std::function<void()>;

    ChatGPTPanels(const AccessibilityHelpers& helpers, AccessibleElement window, DividerDrag& input,
                  ShortcutPoster postShortcut);

    // `check` throws when the App Split request is no longer wanted. Throws TolmError.
    QCoro::Task<Panes> preparePanes(std::function<void()> check, QRectF frame, CancellationToken cancel = {});
    // Whether the window or its columns no longer stand where `panes` were laid out on the
    // display `frame`: the user moved the window or dragged a divider.
    bool layoutDrifted(const Panes& panes, const QRectF& frame);
    void checkForeground(const std::function<void()>& check) const;
    std::vector<ChatGPTPanelLayout::Node> collectLayoutNodes() const;

    bool openedRight = false;
    bool awaitingRightPane = false;
    std::optional<bool> originalRightOpen;
    std::int64_t processID() const { return processID_; }

private:
    QCoro::Task<std::optional<std::pair<double, double>>> waitForGeometry(std::function<void()> check, QRectF frame,
                                                                           CancellationToken cancel,
                                                                          std::function<bool(const std::pair<double, double>&)> settled = {});

    const AccessibilityHelpers& helpers_;
    AccessibleElement window_;
    DividerDrag& input_;
    ShortcutPoster postShortcut_;
    AppActionAccessibilityActivation activation_;
    std::int64_t processID_ = 0;
};

}  // namespace brimvale
