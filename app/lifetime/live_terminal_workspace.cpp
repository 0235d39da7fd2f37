#include "app/lifetime/live_terminal_workspace.h"

#include "app/menus/focused_actions.h"
#include "core/launch.h"
#include "git/service/git_repository_service.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcLiveTerminal, "brimvale.TerminalWorkspace.Shell")

TerminalWorkspaceModel::Dependencies gitBackedDependencies() {
    TerminalWorkspaceModel::Dependencies dependencies;
    dependencies.currentBranch = [](QString folder) {
        return GitRepositoryService::shared().currentBranch(std::move(folder));
    };
    return dependencies;
}

}  // namespace

LiveTerminalWorkspace::LiveTerminalWorkspace(QObject* parent)
    : TerminalWorkspace(parent),
      model_(gitBackedDependencies()),
      repositories_(std::make_shared<std::vector<TerminalPage::Repository>>()) {
    connect(&model_, &TerminalWorkspaceModel::ownerIDChanged, this, &TerminalWorkspace::ownerIDChanged);
    connect(&model_, &TerminalWorkspaceModel::sessionsChanged, this, &TerminalWorkspace::sessionsChanged);
}

void LiveTerminalWorkspace::setOwner(const std::optional<QString>& owner) {
    model_.setOwner(owner);
}

QCoro::Task<> LiveTerminalWorkspace::prepareForQuit() {
    co_await model_.finishPendingWork();
}

void LiveTerminalWorkspace::openFolder(const QString& folder) {
    model_.openDirectory(folder);
}

void LiveTerminalWorkspace::refreshRepositories() {
    auto load = [](std::weak_ptr<std::vector<TerminalPage::Repository>> target) -> QCoro::Task<> {
        const auto repositories = co_await GitRepositoryService::shared().repositories();
        std::vector<TerminalPage::Repository> list;
        for (const auto& repository : repositories) {
            list.push_back({repository.name, repository.path});
        }
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
        if (auto cache = target.lock()) {
            *cache = std::move(list);
        }
    };
    launch(load(repositories_), [](std::exception_ptr) {
        qCInfo(lcLiveTerminal) << "The repository list could not be read for the terminal's add menu.";
    });
}

QWidget* LiveTerminalWorkspace::makePage(QWidget* parent) {
    refreshRepositories();
    auto cache = repositories_;
    auto* page = new TerminalPage(
        model_,
        [this, cache] {
            // The menu shows the list as last read and asks for a fresh one for next time.
            auto list = *cache;
            refreshRepositories();
            return list;
        },
        parent);
    publishCommands(page);
    return page;
}

void LiveTerminalWorkspace::publishCommands(TerminalPage* page) {
    // The menu's items are enabled by what is offered, so what is offered follows the model.
    const auto update = [this, page = QPointer<TerminalPage>(page)] {
        if (!page) {
            return;
        }
        auto& focused = FocusedActions::shared();
        const auto offer = [&](const QString& key, bool available, std::function<void()> action) {
            if (available) {
                focused.publish(page, key, std::move(action));
            } else {
                focused.withdraw(page, key);
            }
        };
        const bool owned = model_.ownerID().has_value();
        const TerminalProject* project = model_.state().selectedProject();
        const bool hasTab = project != nullptr && project->selectedTab() != nullptr;
        offer(FocusedActions::kTerminalNewHome, owned, [this] { model_.openHomeProject(); });
        offer(FocusedActions::kTerminalAddProject, owned, [page] {
            if (page) {
                page->showAddProjectMenu();
            }
        });
        offer(FocusedActions::kTerminalNewTab, model_.canSplit(), [this] {
            if (const auto index = model_.selectedProjectIndex(); index && model_.canSplit()) {
                model_.newTab(*index);
            }
        });
        offer(FocusedActions::kTerminalSplitRight, hasTab && model_.canSplit(),
              [this] { model_.splitFocusedPane(TerminalSplitDirection::right); });
        offer(FocusedActions::kTerminalSplitDown, hasTab && model_.canSplit(),
              [this] { model_.splitFocusedPane(TerminalSplitDirection::down); });
        offer(FocusedActions::kTerminalToggleHistory, true, [page] {
            if (page) {
                page->toggleHistory();
            }
        });
    };
    connect(&model_, &TerminalWorkspaceModel::stateChanged, page, update);
    connect(&model_, &TerminalWorkspaceModel::ownerIDChanged, page, update);
    connect(&model_, &TerminalWorkspaceModel::unavailableProjectsChanged, page, update);
    update();
}

}  // namespace brimvale
