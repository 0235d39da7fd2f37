#include "app/lifetime/live_terminal_workspace.h"

#include "app/menus/focused_actions.h"
#include "foundation/keyboard/focus_ring.h"
#include "git/service/git_repository_service.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace brimvale {

namespace {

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
      model_(gitBackedDependencies()) {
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

QCoro::Task<std::vector<TerminalRepository>> LiveTerminalWorkspace::registeredRepositories() {
    const auto repositories = co_await GitRepositoryService::shared().repositories();
    std::vector<TerminalRepository> list;
    for (const auto& repository : repositories) {
        list.push_back({repository.id, repository.name, repository.path});
    }
    co_return list;
}

QWidget* LiveTerminalWorkspace::makePage(QWidget* parent) {
    auto* page = new TerminalPage(model_, &LiveTerminalWorkspace::registeredRepositories, parent);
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
                page->showAddProject();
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
        offer(FocusedActions::kTerminalLeaveKeyboard, true, [page] {
            // Once the menu has given the keyboard back: Ctrl+Tab on the terminal moves it on.
            QTimer::singleShot(0, page, [page] {
                QWidget* keyboard = QApplication::focusWidget();
                if (page && keyboard != nullptr && page->isAncestorOf(keyboard)) {
                    // Chosen with a click or not, the command moves the keyboard: the control
                    // it reaches wears the ring.
                    FocusRing::keyboardMovedByCommand();
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
                    QCoreApplication::sendEvent(keyboard, &press);
                }
            });
        });
    };
    connect(&model_, &TerminalWorkspaceModel::stateChanged, page, update);
    connect(&model_, &TerminalWorkspaceModel::ownerIDChanged, page, update);
    connect(&model_, &TerminalWorkspaceModel::unavailableProjectsChanged, page, update);
    update();
}

}  // namespace brimvale
