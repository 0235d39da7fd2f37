/*
 * Builds a window list entry and an accessibility tree that describe the same ChatGPT window,
 * joined by a shared process ID, and hands them with the other fakes to a real RemoteSession.
 * Moving a divider afterwards changes only the accessibility tree.
 */
#include "remote/host/fake_columns_desktop.h"

#include "sharing/assistant/assistant_app_ids.h"

namespace brimvale {

FakeColumnsDesktop::FakeColumnsDesktop() {
    DesktopWindow window;
    window.id = kWindow;
    window.pid = kProcess;
    window.className = QStringLiteral("ChatGPT");
    window.title = QStringLiteral("ChatGPT");
    // The listed frame lies on the physical screen, while the accessible window below already
    // stands on the virtual display.
    window.frame = QRect(100, 100, 800, 600);
    windows.state.windows = {window};
    const int app = ax.add(-1, QStringLiteral("AXApplication"), std::nullopt, kProcess);
    // Spans x 1280 to 3680 and y 28 to 1280, the full width of a 2,400 by 1,280 display and its
    // height below the top 28 points.
    const int element = ax.add(app, QStringLiteral("AXWindow"), QRectF(1280, 28, 2400, 1252), kProcess);
    for (std::size_t i = 0; i < kDividers.size(); ++i) {
        // A divider is 4 points wide and centred on its position: 1880 gives 1878 to 1882, and
        // 1880 - 1280 is 600 points from the display's left edge.
        dividers_[i] =
            ax.add(element, QStringLiteral("AXSplitter"), QRectF(kDividers[i] - 2, 28, 4, 1252), kProcess);
    }
    ax.set(app, QStringLiteral("AXFocusedWindow"), ax.element(element));
    ax.set(app, QStringLiteral("AXFrontmost"), true);
}

SessionConfiguration FakeColumnsDesktop::configuration() {
    SessionConfiguration configuration;
    configuration.selection = CaptureSelection::appPanels;
    configuration.windowID = kWindow;
    configuration.size = DesktopSize{2400, 1280};
    return configuration;
}

std::shared_ptr<RemoteSession> FakeColumnsDesktop::makeSession(std::optional<QString> workspaceID, HostClock clock,
                                                               std::function<void(const TolmMessage&)> send) {
    // Calling an empty std::function throws, so a session made without a sender gets one that
    // drops its messages.
    if (!send) {
        send = [](const TolmMessage&) {};
    }
    // The session receives plain pointers to this object's members, so the desktop must outlive
    // it.
    return std::make_shared<RemoteSession>(
        RemoteSession::Dependencies{.send = std::move(send),
                                    .desktopAccess = &access,
                                    .media = &media,
                                    .windows = &windows,
                                    .injector = &injector,
                                    .clock = std::move(clock),
                                    .ownProcessID = 1,
                                    .doubleClickInterval = [] { return std::chrono::milliseconds(500); },
                                    .accessibility = &ax,
                                    .assistantApps = AssistantAppIds()},
        std::move(workspaceID), false, false);
}

void FakeColumnsDesktop::moveDivider(int divider, double x) {
    // Any divider but 0 or 1 throws std::out_of_range; a negative one becomes a huge index in the
    // cast.
    FakeAccessibility::Node& node = ax.node(dividers_.at(static_cast<std::size_t>(divider)));
    node.frame = QRectF(x - 2, 28, 4, 1252);
}

}  // namespace brimvale
