/*
 * Finds the two column dividers in a ChatGPT window and drags them to fixed places. The layout
 * class works on plain frames: it looks for real divider elements first and falls back to pane
 * edges. The panels class feeds it from a bounded walk of the accessibility tree, repeated until a
 * reading is accepted or time runs out. Preparation posts the panel shortcut if no dividers
 * appear, moves the left divider, reads again, then moves the right one. The public flags carry
 * the shortcut's state from one call to the next.
 */
#include "sharing/assistant/chatgpt_panels.h"

#include "core/cancellable_sleep.h"
#include "link/wire/tolm_error.h"
#include "sharing/assistant/assistant_logging.h"

#include <cmath>
#include <unordered_set>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

// These containers are recorded by the tree walk, and their edges stand in for dividers when no
// pair of real dividers fits.
const QStringList kPaneRoles{QStringLiteral("AXGroup"),   QStringLiteral("AXSplitGroup"), QStringLiteral("AXScrollArea"),
                             QStringLiteral("AXWebArea"), QStringLiteral("AXOutline"),    QStringLiteral("AXList"),
                             QStringLiteral("AXTable")};
const QStringList kDividerRoles{QStringLiteral("AXSplitter"), QStringLiteral("AXSeparator")};
// The walk does not read the children of these roles, which saves its element and time budget for
// containers.
const QStringList kLeafRoles{QStringLiteral("AXStaticText"), QStringLiteral("AXTextArea"), QStringLiteral("AXTextField"),
                             QStringLiteral("AXButton"),     QStringLiteral("AXImage"),    QStringLiteral("AXPopUpButton")};

const QString kLostFocus = QStringLiteral("ChatGPT lost focus. Keep ChatGPT in the foreground and retry App Split.");
const QString kNoColumns =
    QStringLiteral("Could not read ChatGPT's three columns. Expand the left sidebar and right panel, then retry App Split.");
const QString kNotSettled = QStringLiteral("ChatGPT's column widths have not settled. Reconnect App Split.");

// Target positions are measured from the frame's left edge, so the left and middle columns get 600
// points each.
constexpr double kLeftWidth = 600;
constexpr double kLeftAndMiddle = 1200;
// Each column must be wider than this, and so must a pane before its edges count.
constexpr double kMinimumColumn = 180;

// NaN or infinite values would upset the comparisons and costs that follow, so such frames are
// dropped. Zero width is allowed.
bool finiteFrame(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()) &&
           r.width() >= 0;
}

}  // namespace

// Tries the candidates in pairs and keeps the one closest to the target positions, by summed
// distance. With the frame at 0, the pair 260 and 1760 costs 340 + 560 = 900. Gives nothing when
// no pair leaves all three columns wide enough.
std::optional<std::pair<double, double>> ChatGPTPanelLayout::chooseDividers(const std::vector<double>& left,
                                                                            const std::vector<double>& right,
                                                                            const QRectF& frame) {
    std::optional<std::pair<double, double>> best;
    double bestCost = 0;
    for (const double x1 : left) {
        if (!(x1 > frame.left() + kMinimumColumn)) {
            continue;
        }
        for (const double x2 : right) {
            // Both lists may hold the same splitters, so this also stops a divider from pairing
            // with itself or with one to its left.
            if (!(x2 > x1 + kMinimumColumn && x2 < frame.right() - kMinimumColumn)) {
                continue;
            }
            const double cost = std::abs(x1 - frame.left() - kLeftWidth) + std::abs(x2 - frame.left() - kLeftAndMiddle);
            // The strict comparison keeps the first of equal pairs, so the order of the candidates
            // decides ties.
            if (!best || cost < bestCost) {
                best = std::pair{x1, x2};
                bestCost = cost;
            }
        }
    }
    return best;
}

std::optional<std::pair<double, double>> ChatGPTPanelLayout::dividers(const std::vector<Node>& nodes, const QRectF& frame) {
    std::vector<const Node*> inside;
    for (const Node& node : nodes) {
        // The overlap is negative when the element lies wholly above or below the frame. In a
        // frame 1000 high an element must cover more than 550 points, which drops short elements.
        const double overlap = std::min(node.frame.bottom(), frame.bottom()) - std::max(node.frame.top(), frame.top());
        if (finiteFrame(node.frame) && overlap > 0.55 * frame.height() && node.frame.left() >= frame.left() - 12 &&
            node.frame.right() <= frame.right() + 12) {
            inside.push_back(&node);
        }
    }
    std::vector<double> splitters;
    for (const Node* node : inside) {
        // The centre becomes the point where the drag starts, so an element too wide to mark one
        // clear line is not used.
        if (kDividerRoles.contains(node->role) && node->frame.width() <= 24) {
            splitters.push_back(node->frame.center().x());
        }
    }
    // Real dividers win even when pane edges would lie nearer the targets.
    if (auto found = chooseDividers(splitters, splitters, frame)) {
        return found;
    }
    std::vector<double> leftEdges;
    std::vector<double> rightEdges;
    for (const Node* node : inside) {
        if (!kPaneRoles.contains(node->role) || node->frame.width() <= kMinimumColumn) {
            continue;
        }
        // A pane at the left side offers its right edge as the first divider, so a sidebar from 0
        // to 320 gives 320. A pane spanning the whole window lands in both lists, but the column
        // width checks reject its edges.
        if (node->frame.left() <= frame.left() + 80) {
            leftEdges.push_back(node->frame.right());
        }
        if (node->frame.right() >= frame.right() - 80) {
            rightEdges.push_back(node->frame.left());
        }
    }
    // Splitters join both lists so that a single real divider can pair with a pane edge on the
    // other side.
    leftEdges.insert(leftEdges.end(), splitters.begin(), splitters.end());
    rightEdges.insert(rightEdges.end(), splitters.begin(), splitters.end());
    return chooseDividers(leftEdges, rightEdges, frame);
}

// `helpers` and `input` are kept by reference and must outlive this object. The process is looked
// up once, through the member because the parameter has been moved from, and the ID stays 0 if
// that fails.
ChatGPTPanels::ChatGPTPanels(const AccessibilityHelpers& helpers, AccessibleElement window, DividerDrag& input,
                             ShortcutPoster postShortcut)
    : helpers_(helpers), window_(std::move(window)), input_(input), postShortcut_(std::move(postShortcut)) {
    processID_ = helpers_.accessibility().processID(window_).value_or(0);
}

// Walks the window breadth first, so outer containers are read before deep content if a limit is
// hit. It stops after 1600 elements or about half a second and returns what it has, so the list
// may be incomplete.
std::vector<ChatGPTPanelLayout::Node> ChatGPTPanels::collectLayoutNodes() const {
    std::vector<ChatGPTPanelLayout::Node> nodes;
    std::vector<AccessibleElement> queue{window_};
    std::unordered_set<AccessibleElement, AccessibleElementHash> visited;
    const double start = systemUptime();
    for (std::size_t at = 0; at < queue.size() && visited.size() < 1600 && systemUptime() - start < 0.5; ++at) {
        // This is a copy because pushing children below can reallocate the queue.
        const AccessibleElement element = queue[at];
        // An element can be queued more than once, and a loop in the tree would otherwise repeat
        // until a limit.
        if (visited.contains(element)) {
            continue;
        }
        visited.insert(element);
        const QString role = helpers_.roleOf(element).value_or(QString());
        if (kPaneRoles.contains(role) || kDividerRoles.contains(role)) {
            if (const auto frame = helpers_.elementFrame(element)) {
                nodes.push_back({role, *frame});
            }
        }
        if (kLeafRoles.contains(role)) {
            continue;
        }
        const auto children =
            accessibleAs<std::vector<AccessibleElement>>(helpers_.accessibility().attribute(element, QStringLiteral("AXChildren")));
        for (const AccessibleElement& child : children.value_or(std::vector<AccessibleElement>{})) {
            if (queue.size() >= 4000) {
                break;
            }
            queue.push_back(child);
        }
    }
    return nodes;
}

// Given to the drag as its check, so losing the foreground raises an error between two pointer
// steps.
void ChatGPTPanels::checkForeground(const std::function<void()>& check) const {
    check();
    if (!helpers_.isApplicationFrontmost(processID_)) {
        throw TolmError(kLostFocus);
    }
}

// Reads at once, then about every 200 ms until 2.5 s have passed. `check` runs before each
// reading, so an unwanted request ends here with its error.
QCoro::Task<std::optional<std::pair<double, double>>> ChatGPTPanels::waitForGeometry(std::function<void()> check,
                                                                                       QRectF frame,
                                                                                       CancellationToken cancel,
                                                                                       std::function<bool(const std::pair<double, double>&)> settled) {
    // Right after a drag the app may not have laid itself out again yet (a busy app handles the
    // pointer late): geometry that does not show the drag's result yet is read again.
    const auto accepted = [&settled](const std::optional<std::pair<double, double>>& found) {
        return found && (!settled || settled(*found));
    };
    const double start = systemUptime();
    check();
    std::optional<std::pair<double, double>> found = ChatGPTPanelLayout::dividers(collectLayoutNodes(), frame);
    if (accepted(found)) {
        co_return found;
    }
    while (true) {
        co_await sleepFor(200ms, cancel);
        if (systemUptime() - start >= 2.5) {
            break;
        }
        check();
        found = ChatGPTPanelLayout::dividers(collectLayoutNodes(), frame);
        if (accepted(found)) {
            co_return found;
        }
    }
    check();
    const auto nodes = collectLayoutNodes();
    // Past the time limit `settled` is no longer asked: a readable pair is returned even if it
    // does not show the drag's result. Callers get nothing only when this last reading has no
    // pair.
    if (auto last = ChatGPTPanelLayout::dividers(nodes, frame)) {
        co_return last;
    }
    QStringList candidates;
    // The log lists up to 16 tall elements that are clearly narrower than the window, using the
    // same height share as the search.
    for (const auto& node : nodes) {
        if (candidates.size() < 16 && node.frame.width() < frame.width() - 180 && node.frame.height() > 0.55 * frame.height()) {
            candidates << QStringLiteral("%1:(%2,%3,%4,%5)")
                              .arg(node.role)
                              .arg(node.frame.x())
                              .arg(node.frame.y())
                              .arg(node.frame.width())
                              .arg(node.frame.height());
        }
    }
    qCCritical(lcAppSplit).noquote() << "ChatGPT pane geometry unavailable in" << frame << ":" << candidates.join(QStringLiteral("; "));
    co_return std::nullopt;
}

QCoro::Task<ChatGPTPanels::Panes> ChatGPTPanels::preparePanes(std::function<void()> check, QRectF frame,
                                                             CancellationToken cancel) {
    check();
    qCInfo(lcAppSplit) << "pane preparation begin size=" << qRound(frame.width()) << "x" << qRound(frame.height());
    const AccessibleElement application = helpers_.accessibility().applicationElement(processID_);
    application.setMessagingTimeout(AccessibilityHelpers::kElementTimeout);
    window_.setMessagingTimeout(AccessibilityHelpers::kElementTimeout);
    qCInfo(lcAppSplit).noquote() << "ChatGPT renderer accessibility:"
                                 << AccessibilityHelpers::activationSummary(
                                        activation_.activate(helpers_.accessibility(), processID_, application));

    // A missing pair is taken to mean that the right panel is closed, so the shortcut is posted
    // only after this full wait.
    auto dividers = co_await waitForGeometry(check, frame, cancel);
    if (!dividers) {
        check();
        if (!helpers_.isApplicationFrontmost(processID_)) {
            throw TolmError(kLostFocus);
        }
        // The flag survives an error or cancellation in the wait below, so a retry waits for the
        // panel without posting the shortcut again.
        if (!awaitingRightPane) {
            // This tests whether the optional holds a value, not whether the panel was open, so
            // only the first observation is stored.
            if (!originalRightOpen) {
                originalRightOpen = false;
            }
            postShortcut_();
            awaitingRightPane = true;
        }
        dividers = co_await waitForGeometry(check, frame, cancel);
        if (!dividers) {
            check();
            // The second press takes back the first, and clearing the flag lets the next call
            // start afresh.
            postShortcut_();
            awaitingRightPane = false;
            throw TolmError(kNoColumns);
        }
    }
    if (awaitingRightPane) {
        openedRight = true;
    } else if (!originalRightOpen) {
        originalRightOpen = true;
    }
    const double y = frame.center().y();
    std::function<void()> foreground = [this, check] { checkForeground(check); };
    const auto near = [](double x, double target) { return std::abs(x - target) <= 12; };
    co_await input_.drag(QPointF(dividers->first, y), QPointF(frame.left() + kLeftWidth, y), foreground);
    // The second drag starts from this new reading, because moving the left divider may shift the
    // right one. The test allows 12 points, so 588 to 612 pass when the frame starts at 0.
    dividers = co_await waitForGeometry(check, frame, cancel, [&](const std::pair<double, double>& found) {
        return near(found.first, frame.left() + kLeftWidth);
    });
    if (!dividers) {
        throw TolmError(kNotSettled);
    }
    co_await input_.drag(QPointF(dividers->second, y), QPointF(frame.left() + kLeftAndMiddle, y), foreground);
    dividers = co_await waitForGeometry(check, frame, cancel, [&](const std::pair<double, double>& found) {
        return near(found.second, frame.left() + kLeftAndMiddle);
    });
    if (!dividers) {
        throw TolmError(kNotSettled);
    }
    const double d1 = dividers->first;
    const double d2 = dividers->second;
    qCInfo(lcAppSplit) << "pane preparation ready widths=" << qRound(d1 - frame.left()) << qRound(d2 - d1)
                       << qRound(frame.right() - d2);
    // The rectangles are relative to the frame's top left corner. With a frame from 100 to 2500
    // and dividers at 700 and 1300, the columns run from 0 to 600, 600 to 1200 and 1200 to 2400.
    co_return Panes{QRectF(0, 0, d1 - frame.left(), frame.height()), QRectF(d1 - frame.left(), 0, d2 - d1, frame.height()),
                    QRectF(d2 - frame.left(), 0, frame.right() - d2, frame.height())};
}

// A window or layout that cannot be read counts as drifted.
bool ChatGPTPanels::layoutDrifted(const Panes& panes, const QRectF& frame) {
    const auto window = helpers_.elementFrame(window_);
    // The window's top is expected 28 points below the frame's top, so an offset above 16 and
    // below 40 passes.
    if (!window || std::abs(window->left() - frame.left()) >= 8 || std::abs(window->top() - frame.top() - 28) >= 12 ||
        std::abs(window->width() - frame.width()) >= 8) {
        return true;
    }
    const auto dividers = ChatGPTPanelLayout::dividers(collectLayoutNodes(), frame);
    if (!dividers || panes.size() != 3) {
        return true;
    }
    return !(std::abs(dividers->first - frame.left() - panes[0].right()) <= 12 &&
             std::abs(dividers->second - frame.left() - panes[1].right()) <= 12);
}

}  // namespace brimvale
