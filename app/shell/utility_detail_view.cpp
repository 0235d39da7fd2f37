#include "app/shell/utility_detail_view.h"

#include "app/lifetime/shell_utilities.h"
#include "app/shell/tolm_model.h"
#include "app/shell/tolm_tools.h"
#include "app/shell/unbuilt_section_page.h"
#include "canvas/canvas_tool_kind.h"
#include "displays/views/display_relay_workspace.h"
#include "downloads/views/downloads_workspace_view.h"
#include "downloads/views/shared_downloads_model.h"
#include "sharing/input/ui/input_sharing_workspace.h"
#include "utilities/panels/capture_actions_target.h"
#include "utilities/panels/recent_dock.h"
#include "utilities/recording/recording_workspace_view.h"
#include "utilities/screenshot/screenshot_workspace_view.h"

#include <QWidget>

#include <optional>

namespace brimvale {

namespace {

std::optional<CanvasToolKind> canvasKindOf(UtilityTool tool) {
    switch (tool) {
        case UtilityTool::mindMap:
            return CanvasToolKind::mindMap;
        case UtilityTool::whiteboard:
            return CanvasToolKind::whiteboard;
        case UtilityTool::word:
            return CanvasToolKind::word;
        case UtilityTool::excel:
            return CanvasToolKind::excel;
        case UtilityTool::powerPoint:
            return CanvasToolKind::powerPoint;
        default:
            return std::nullopt;
    }
}

// The recent captures strip under a capture page, where the shell has the coordinator's
// capture actions.
std::function<QWidget*(QWidget*)> recentCapturesStrip(ShellUtilities& utilities, UtilityMediaKind kind) {
    CaptureActionsTarget* captures = utilities.captureActions();
    if (captures == nullptr) {
        return {};
    }
    return [captures, kind](QWidget* parent) -> QWidget* {
        // The page's usual width; the tiles keep their size when the window is wider.
        constexpr double kAvailableWidth = 760;
        return new UtilityRecentDock(*captures, kind, kAvailableWidth, false, parent);
    };
}

QWidget* makeToolPage(UtilityTool tool, const TolmServices& services, QWidget* parent) {
    if (const std::optional<CanvasToolKind> kind = canvasKindOf(tool)) {
        return services.tools.makeCanvasPage(*kind, parent);
    }
    UtilitiesCoordinator* coordinator = services.utilities.coordinator();
    switch (tool) {
        case UtilityTool::pdf:
            return services.tools.makePDFPage(parent);
        case UtilityTool::note:
            return services.tools.makeNotesPage(parent);
        case UtilityTool::screenshot:
            return coordinator == nullptr
                       ? nullptr
                       : new ScreenshotWorkspaceView(
                             *coordinator,
                             recentCapturesStrip(services.utilities, UtilityMediaKind::screenshot), parent);
        case UtilityTool::recording:
            return coordinator == nullptr
                       ? nullptr
                       : new RecordingWorkspaceView(
                             *coordinator,
                             recentCapturesStrip(services.utilities, UtilityMediaKind::recording),
                             listAudioInputs, watchAudioInputs, parent);
        case UtilityTool::displayRelay:
            return new DisplayRelayWorkspace(services.utilities.displayRelay(), parent);
        case UtilityTool::inputSharing:
            return new InputSharingWorkspace(services.utilities.sharingSession(), parent);
        case UtilityTool::downloads:
            // One model per process, made by the first page that finds none.
            return new DownloadsWorkspaceView(sharedDownloadsModel(services.utilities.account()), parent);
        default:
            // The main window shows these through pages of their own.
            return new QWidget(parent);
    }
}

}  // namespace

QWidget* UtilityDetailView::make(UtilityTool tool, const TolmServices& services, QWidget* parent) {
    if (QWidget* page = makeToolPage(tool, services, parent)) {
        return page;
    }
    return new UnbuiltSectionPage(QString::fromUtf8(tool.titleKey()), parent);
}

}  // namespace brimvale
