#include "remote/client/screens/workspace_presentation.h"

#include <algorithm>

namespace brimvale {

std::vector<RemoteWorkspace> WorkspacePresentation::ordered(const std::vector<RemoteWorkspace>& workspaces) const {
    std::vector<RemoteWorkspace> result;
    for (const QString& id : order_) {
        const auto found =
            std::find_if(workspaces.begin(), workspaces.end(), [&](const RemoteWorkspace& w) { return w.id == id; });
        if (found != workspaces.end()) {
            result.push_back(*found);
        }
    }
    for (const RemoteWorkspace& workspace : workspaces) {
        if (std::find(order_.begin(), order_.end(), workspace.id) == order_.end()) {
            result.push_back(workspace);
        }
    }
    return result;
}

void WorkspacePresentation::setOrder(std::vector<QString> order) {
    order_ = std::move(order);
    Q_EMIT changed();
}

void WorkspacePresentation::select(std::optional<QString> id) {
    if (selection_ == id) {
        return;
    }
    selection_ = std::move(id);
    Q_EMIT changed();
}

void WorkspacePresentation::detach(const QString& id) {
    if (detached_.insert(id).second) {
        Q_EMIT changed();
    }
}

void WorkspacePresentation::reattach(const QString& id) {
    if (detached_.erase(id) > 0) {
        Q_EMIT changed();
    }
}

void WorkspacePresentation::viewerOpened(const void* viewer) { viewers_.insert(viewer); }

void WorkspacePresentation::viewerClosed(const void* viewer) {
    if (viewers_.erase(viewer) == 0) {
        return;
    }
    if (viewers_.empty() && onLastViewerClosed) {
        onLastViewerClosed();
    }
}

}  // namespace brimvale
