#pragma once

#include "link/wire/remote_workspace.h"

#include <QScrollArea>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QPushButton;

namespace brimvale {

class RemoteClient;

// The row of workspace chips of a session with App Split workspaces: brings one to the front,
// removes one, or adds one. It holds nothing of its own: `show` is given what the controller
// publishes, and `bindToClient` does that at every change of a controller.
class WorkspaceSwitcher : public QScrollArea {
    Q_OBJECT

public:
    // What the controller publishes that the row shows.
    struct Source {
        std::vector<RemoteWorkspace> workspaces;
        std::vector<QString> titles;  // the tab title of each workspace, in the same order
        int workspaceLimit = 3;
        bool starting = false;
        std::optional<QString> displayedWorkspaceID;
        std::optional<QString> activeWorkspaceID;
        bool onlyAppWorkspaces = true;
    };
    struct Actions {
        std::function<void(const QString&)> activate;
        std::function<void(const QString&)> remove;
        // Called after a chip was chosen.
        std::function<void()> onSelect;
        // Without it there is no add button.
        std::function<void()> onAdd;
    };

    WorkspaceSwitcher(Actions actions, bool compact, QWidget* parent = nullptr);

    void show(const Source& source);
    // Follows `client` from now on.
    void bindToClient(RemoteClient& client);
    static Source sourceOf(RemoteClient& client);

    // For tests and screen readers: the add button, or null when not shown.
    QPushButton* addButton() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    // The buttons' spoken names and tips in the language of the moment; the chips stay.
    void retranslate();

    Actions actions_;
    bool compact_;
    Source source_;
    QWidget* row_;
    QHBoxLayout* layout_;
    QPushButton* add_ = nullptr;
};

}  // namespace brimvale
