#pragma once

#include "app/lifetime/terminal_workspace.h"
#include "terminal/workspace/terminal_page.h"
#include "terminal/workspace/terminal_workspace_model.h"

#include <memory>
#include <vector>

namespace brimvale {

// The terminal workspace the application runs: the shell's interface over the terminal tool's
// model, with Git's branch lookup and repository list handed in. Main thread.
class LiveTerminalWorkspace : public TerminalWorkspace {
    Q_OBJECT

public:
    explicit LiveTerminalWorkspace(QObject* parent = nullptr);

    void setOwner(const std::optional<QString>& owner) override;
    std::optional<QString> ownerID() const override { return model_.ownerID(); }
    bool hasSessions() const override { return model_.hasSessions(); }
    bool hasStoppingSessions() const override { return model_.hasStoppingSessions(); }
    TerminalCommandHistory& history() override { return history_; }
    QCoro::Task<> prepareForQuit() override;
    void openFolder(const QString& folder) override;
    QWidget* makePage(QWidget* parent) override;

    TerminalWorkspaceModel& model() { return model_; }

private:
    // The shell's view of the account's command history.
    class StoreHistory : public TerminalCommandHistory {
    public:
        explicit StoreHistory(TerminalCommandHistoryStore& store) : store_(store) {}
        bool hasPendingSave() const override { return store_.hasPendingSave(); }
        void cancelPendingSave() override { store_.cancelPendingSave(); }
        void save() override { store_.save(); }

    private:
        TerminalCommandHistoryStore& store_;
    };

    // The Git service's registered repositories, read afresh; its read errors are thrown.
    static QCoro::Task<std::vector<TerminalRepository>> registeredRepositories();
    void publishCommands(TerminalPage* page);

    TerminalWorkspaceModel model_;
    StoreHistory history_{model_.history()};
};

}  // namespace brimvale
