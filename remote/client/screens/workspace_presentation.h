#pragma once

#include "link/wire/remote_workspace.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace brimvale {

// How the remote app streams are laid out across the session's windows: their order, the one
// selected, those shown in windows of their own, and which viewer windows are open. The app
// makes one and gives it to every remote-session window.
class WorkspacePresentation : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The workspaces in the user's order; ones not yet ordered follow in the host's order.
    std::vector<RemoteWorkspace> ordered(const std::vector<RemoteWorkspace>& workspaces) const;
    void setOrder(std::vector<QString> order);

    const std::optional<QString>& selection() const { return selection_; }
    void select(std::optional<QString> id);

    bool isDetached(const QString& id) const { return detached_.contains(id); }
    const std::set<QString>& detached() const { return detached_; }
    void detach(const QString& id);
    void reattach(const QString& id);

    // A viewer window opened or closed. When the last one closes, `onLastViewerClosed` runs.
    void viewerOpened(const void* viewer);
    void viewerClosed(const void* viewer);
    int viewerCount() const { return static_cast<int>(viewers_.size()); }
    std::function<void()> onLastViewerClosed;

Q_SIGNALS:
    void changed();

private:
    std::vector<QString> order_;
    std::optional<QString> selection_;
    std::set<QString> detached_;
    std::set<const void*> viewers_;
};

}  // namespace brimvale
