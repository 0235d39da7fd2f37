#include "app/lifetime/live_terminal_workspace.h"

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
    return new TerminalPage(
        model_,
        [this, cache] {
            // The menu shows the list as last read and asks for a fresh one for next time.
            auto list = *cache;
            refreshRepositories();
            return list;
        },
        parent);
}

}  // namespace brimvale
