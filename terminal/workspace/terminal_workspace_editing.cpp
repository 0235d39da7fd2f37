/*
 * Changes the projects, tabs and panes of the layout. The edits work on a copy of the state and
 * hand it to setState(); where panes may need sessions refresh() follows, and saveLayout() writes
 * the result. Since setState() replaces the whole state, pointers, references and iterators into
 * the old one are dead afterwards, which is why ids, indexes and copies are taken beforehand.
 * Sessions are not part of the state: panes that go away have to be passed to stopSessions() as
 * well.
 */
#include "terminal/workspace/terminal_workspace_model.h"

#include <QFileInfo>

#include <algorithm>

namespace brimvale {

namespace {

// Projects are found by comparing these addresses, so each folder needs a single spelling:
// “/srv/app” and “/srv/app/” both end in the slash.
QUrl folderUrl(const QString& path) {
    return QUrl::fromLocalFile(path.endsWith(u'/') ? path : path + u'/');
}

// Covers the tabs that are not selected too. Panes that never had a session may be in the list, as
// stopSessions() skips them.
std::vector<QUuid> panesOf(const TerminalProject& project) {
    std::vector<QUuid> panes;
    for (const TerminalTab& tab : project.tabs) {
        const auto ids = tab.layout.paneIDs();
        panes.insert(panes.end(), ids.begin(), ids.end());
    }
    return panes;
}

}  // namespace

// The default project is made first, so that in an empty workspace the folder is added beside the
// home project and does not take its place.
void TerminalWorkspaceModel::openDirectory(const QString& folder) {
    if (!ownerID_) {
        return;
    }
    ensureDefaultProject();
    addProjectFolder(folder);
    // Read only after the two calls above, both of which may replace the state. The project can be
    // without a tab if it existed already and its last tab had been closed.
    const TerminalProject* project = state_.selectedProject();
    if (project != nullptr && project->selectedTab() == nullptr) {
        if (const auto index = selectedProjectIndex()) {
            newTab(*index);
        }
    }
}

// An existing home project gets one more tab, and newTab() selects it; a missing one is added,
// which brings its first tab along.
void TerminalWorkspaceModel::openHomeProject() {
    if (!ownerID_) {
        return;
    }
    const QUrl home = folderUrl(homeFolder());
    for (std::size_t i = 0; i < state_.projects.size(); ++i) {
        if (state_.projects[i].directory == home) {
            newTab(static_cast<int>(i));
            return;
        }
    }
    addProjectFolder(homeFolder());
}

// Keeps to one project for a directory: a folder that is already there is only selected. The path
// is normalized first, so a symbolic link and its target lead to the same project.
void TerminalWorkspaceModel::addProjectFolder(const QString& folder) {
    if (!ownerID_) {
        return;
    }
    const QUrl directory = folderUrl(normalizedFolder(folder));
    for (const TerminalProject& project : state_.projects) {
        if (project.directory == directory) {
            selectProject(project.id);
            return;
        }
    }
    TerminalProject project;
    project.id = QUuid::createUuid();
    project.directory = directory;
    project.tabs.push_back(TerminalTab::make());
    project.selectedTabID = project.tabs.front().id;
    // Kept aside because the project is moved into the state before selectProject() needs its id.
    const QUuid id = project.id;
    TerminalWorkspaceState state = state_;
    state.projects.push_back(std::move(project));
    setState(std::move(state));
    // Has to come after setState(), since it looks the id up in the current state. It also does
    // the refresh and the save for the new project.
    selectProject(id);
}

// Selecting the project that is already selected is not a no-op: it still looks for the folder and
// the branch again and saves. relocateProject() relies on this function to finish its work.
void TerminalWorkspaceModel::selectProject(const QUuid& projectID) {
    const bool found = std::any_of(state_.projects.begin(), state_.projects.end(),
                                   [&](const TerminalProject& p) { return p.id == projectID; });
    if (!found) {
        return;
    }
    TerminalWorkspaceState state = state_;
    state.selectedProjectID = projectID;
    setState(std::move(state));
    refresh(true);
    saveLayout();
}

// The home project cannot be moved. If another project already has the folder, that one is
// selected and this one stays where it was, so no two projects share a directory.
void TerminalWorkspaceModel::relocateProject(const QUuid& projectID, const QString& folder) {
    auto it = std::find_if(state_.projects.begin(), state_.projects.end(),
                           [&](const TerminalProject& p) { return p.id == projectID; });
    if (it == state_.projects.end() || it->directory == folderUrl(homeFolder())) {
        return;
    }
    const QUrl directory = folderUrl(normalizedFolder(folder));
    if (it->directory == directory) {
        selectProject(projectID);
        return;
    }
    for (const TerminalProject& other : state_.projects) {
        if (other.id != projectID && other.directory == directory) {
            selectProject(other.id);
            return;
        }
    }
    // The running shells were started in the old folder. The tabs and pane ids stay, and refresh()
    // makes a session only for a pane that has none, so the old ones must be gone before
    // selectProject() runs.
    stopSessions(panesOf(*it));
    TerminalWorkspaceState state = state_;
    for (TerminalProject& project : state.projects) {
        if (project.id == projectID) {
            project.directory = directory;
        }
    }
    // The remembered branch belongs to the old folder; the lookup started by selectProject() fills
    // it in again.
    branches_.erase(projectID);
    Q_EMIT branchesChanged();
    setState(std::move(state));
    selectProject(projectID);
}

void TerminalWorkspaceModel::removeProject(const QUuid& projectID) {
    auto it = std::find_if(state_.projects.begin(), state_.projects.end(),
                           [&](const TerminalProject& p) { return p.id == projectID; });
    if (it == state_.projects.end() || it->directory == folderUrl(homeFolder())) {
        return;
    }
    const auto index = static_cast<std::size_t>(it - state_.projects.begin());
    // Compares addresses inside the current state, so it has to be settled before setState()
    // replaces it.
    const bool wasSelected = state_.selectedProject() == &*it;
    TerminalWorkspaceState state = state_;
    // A copy, as the pane ids are still needed after the project has been erased.
    const TerminalProject removed = state.projects[index];
    state.projects.erase(state.projects.begin() + static_cast<long>(index));
    if (wasSelected) {
        if (state.projects.empty()) {
            state.selectedProjectID.reset();
        } else {
            // The project that moves into the gap is selected, or the new last one: removing index
            // 2 of three leaves two, and min(2, 1) picks index 1.
            state.selectedProjectID = state.projects[std::min(index, state.projects.size() - 1)].id;
        }
    }
    setState(std::move(state));
    stopSessions(panesOf(removed));
    branches_.erase(projectID);
    unavailable_.erase(projectID);
    Q_EMIT branchesChanged();
    Q_EMIT unavailableProjectsChanged();
    // The branch is looked up only if a different project has come to the front.
    refresh(wasSelected);
    saveLayout();
}

std::optional<int> TerminalWorkspaceModel::selectedProjectIndex() const {
    const TerminalProject* selected = state_.selectedProject();
    if (selected == nullptr) {
        return std::nullopt;
    }
    // The subtraction holds only because selectedProject() points into this very vector.
    return static_cast<int>(selected - state_.projects.data());
}

void TerminalWorkspaceModel::newTab(int projectIndex) {
    if (projectIndex < 0 || projectIndex >= static_cast<int>(state_.projects.size())) {
        return;
    }
    // Worked out before the state changes. With no project selected the comparison is true as
    // well, so the branch is then looked up too.
    const bool otherProject = selectedProjectIndex() != projectIndex;
    TerminalWorkspaceState state = state_;
    TerminalProject& project = state.projects[static_cast<std::size_t>(projectIndex)];
    project.tabs.push_back(TerminalTab::make());
    project.selectedTabID = project.tabs.back().id;
    state.selectedProjectID = project.id;
    setState(std::move(state));
    refresh(otherProject);
    saveLayout();
}

// Finds tabs of the selected project only. The refresh starts sessions for a tab that is being
// shown for the first time.
void TerminalWorkspaceModel::selectTab(const QUuid& tabID) {
    TerminalWorkspaceState state = state_;
    TerminalProject* project = state.selectedProject();
    if (project == nullptr || std::none_of(project->tabs.begin(), project->tabs.end(),
                                           [&](const TerminalTab& t) { return t.id == tabID; })) {
        return;
    }
    project->selectedTabID = tabID;
    setState(std::move(state));
    refresh(false);
    saveLayout();
}

void TerminalWorkspaceModel::renameTab(const QUuid& tabID, const QString& name) {
    TerminalWorkspaceState state = state_;
    TerminalProject* project = state.selectedProject();
    if (project == nullptr) {
        return;
    }
    for (TerminalTab& tab : project->tabs) {
        if (tab.id == tabID) {
            const QString trimmed = name.trimmed();
            // A name of nothing but spaces removes the custom name: “  build ” becomes “build”, “
            // ” becomes no name at all.
            tab.name = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
            setState(std::move(state));
            saveLayout();
            return;
        }
    }
}

// closePane() passes an id that lives inside the current state, so tabID must not be read once
// setState() has run. Closing the last tab leaves the project in place with no tab selected.
void TerminalWorkspaceModel::closeTab(const QUuid& tabID) {
    TerminalWorkspaceState state = state_;
    TerminalProject* project = state.selectedProject();
    if (project == nullptr) {
        return;
    }
    const auto it = std::find_if(project->tabs.begin(), project->tabs.end(),
                                 [&](const TerminalTab& t) { return t.id == tabID; });
    if (it == project->tabs.end()) {
        return;
    }
    const auto index = static_cast<std::size_t>(it - project->tabs.begin());
    const bool wasSelected = project->selectedTab() == &*it;
    // Copied before the erase, which would invalidate the iterator, because its panes still have
    // to be stopped.
    const TerminalTab removed = *it;
    project->tabs.erase(it);
    stopSessions(removed.layout.paneIDs());
    if (wasSelected) {
        if (project->tabs.empty()) {
            project->selectedTabID.reset();
        } else {
            project->selectedTabID = project->tabs[std::min(index, project->tabs.size() - 1)].id;
        }
    }
    setState(std::move(state));
    refresh(false);
    saveLayout();
}

// Tells what the last refresh() found out about the folder; the disk is not asked again here.
bool TerminalWorkspaceModel::canSplit() const {
    const TerminalProject* project = state_.selectedProject();
    return project != nullptr && !unavailable_.contains(project->id);
}

// Runs the change at once on a copy, so callers may capture locals by reference. It does not
// refresh: a change that adds a pane needs a refresh() afterwards to get its session.
void TerminalWorkspaceModel::updateSelectedTab(const std::function<void(TerminalTab&)>& change) {
    TerminalWorkspaceState state = state_;
    TerminalProject* project = state.selectedProject();
    TerminalTab* tab = project ? project->selectedTab() : nullptr;
    if (tab == nullptr) {
        return;
    }
    change(*tab);
    setState(std::move(state));
    saveLayout();
}

void TerminalWorkspaceModel::splitFocusedPane(TerminalSplitDirection direction) {
    const TerminalProject* project = state_.selectedProject();
    if (project == nullptr || project->selectedTab() == nullptr || !canSplit()) {
        return;
    }
    // The id is made up front because the layout, the focus and later the session all refer to the
    // new pane by it.
    const QUuid pane = QUuid::createUuid();
    updateSelectedTab([&](TerminalTab& tab) {
        tab.layout = tab.layout.splittingPane(tab.focusedPaneID, direction, pane);
        tab.focusedPaneID = pane;
    });
    refresh(false);
}

void TerminalWorkspaceModel::focusPane(const QUuid& paneID) {
    const TerminalProject* project = state_.selectedProject();
    const TerminalTab* tab = project ? project->selectedTab() : nullptr;
    // Leaving early when the pane already has the focus spares a state signal and a write of the
    // file.
    if (tab == nullptr || tab->focusedPaneID == paneID) {
        return;
    }
    const auto panes = tab->layout.paneIDs();
    // Keeps the focus on a pane that the tab really contains.
    if (std::find(panes.begin(), panes.end(), paneID) == panes.end()) {
        return;
    }
    updateSelectedTab([&](TerminalTab& t) { t.focusedPaneID = paneID; });
}

// The id is taken by value, so it stays valid even if the caller read it from the layout that is
// replaced here.
void TerminalWorkspaceModel::closePane(QUuid paneID) {
    const TerminalProject* project = state_.selectedProject();
    const TerminalTab* tab = project ? project->selectedTab() : nullptr;
    if (tab == nullptr) {
        return;
    }
    const auto panes = tab->layout.paneIDs();
    const auto position = std::find(panes.begin(), panes.end(), paneID);
    if (position == panes.end()) {
        return;
    }
    const auto k = static_cast<std::size_t>(position - panes.begin());
    const auto remaining = tab->layout.removingPane(paneID);
    if (!remaining) {
        closeTab(tab->id);
        return;
    }
    stopSessions({paneID});
    updateSelectedTab([&](TerminalTab& t) {
        t.layout = *remaining;
        if (t.focusedPaneID == paneID) {
            const auto left = remaining->paneIDs();
            // The focus goes to the pane that takes the closed one's position, or to the last. Of
            // A, B, C, closing B (k = 1) focuses C; closing C (k = 2) gives min(2, 1) = 1, so B.
            t.focusedPaneID = left[std::min(k, left.size() - 1)];
        }
    });
}

// Reaches splits of the selected tab only, and each call signals a new state and saves the layout,
// also when calls follow each other quickly.
void TerminalWorkspaceModel::setSplitFraction(const QUuid& splitID, double fraction) {
    updateSelectedTab([&](TerminalTab& tab) { tab.layout = tab.layout.settingFraction(splitID, fraction); });
}

}  // namespace brimvale
