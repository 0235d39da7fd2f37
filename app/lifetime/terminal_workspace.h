#pragma once

#include <QObject>
#include <QString>

class QWidget;

#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The terminal's command history; the shell writes a pending save at once when the process ends.
class TerminalCommandHistory {
public:
    virtual ~TerminalCommandHistory() = default;

    // Whether a delayed save is waiting.
    virtual bool hasPendingSave() const = 0;
    // Drops the delayed save without writing.
    virtual void cancelPendingSave() = 0;
    // Writes the history now.
    virtual void save() = 0;
};

// The terminal workspace: running sessions per account. The shell binds it to the signed-in
// account, waits for its sessions at quit and opens folders in it.
class TerminalWorkspace : public QObject {
    Q_OBJECT

public:
    static TerminalWorkspace& shared();

    using QObject::QObject;

    // Nothing when the owner is unchanged; otherwise the old owner's sessions stop and the new
    // owner's layout and history load (none for no owner).
    virtual void setOwner(const std::optional<QString>& owner) = 0;
    virtual std::optional<QString> ownerID() const = 0;
    // Running sessions exist.
    virtual bool hasSessions() const = 0;
    // Sessions are still stopping.
    virtual bool hasStoppingSessions() const = 0;
    virtual TerminalCommandHistory& history() = 0;
    // Saves a pending history, hides the workspace, stops every session and waits for them.
    virtual QCoro::Task<> prepareForQuit() = 0;
    // Opens a terminal in `folder`; nothing while no owner is set.
    virtual void openFolder(const QString& folder) = 0;
    // The terminal page, or nothing when this workspace has none to show.
    virtual QWidget* makePage(QWidget* parent) = 0;

Q_SIGNALS:
    void ownerIDChanged();
    void sessionsChanged();
};

class NullMacTerminalCommandHistory : public TerminalCommandHistory {
public:
    bool hasPendingSave() const override { return false; }
    void cancelPendingSave() override {}
    void save() override {}
};

class NullMacTerminalWorkspace : public TerminalWorkspace {
    Q_OBJECT

public:
    using TerminalWorkspace::TerminalWorkspace;

    // The owner is kept, so the account binding can be seen working before terminals exist.
    void setOwner(const std::optional<QString>& owner) override;
    std::optional<QString> ownerID() const override { return owner_; }
    bool hasSessions() const override { return false; }
    bool hasStoppingSessions() const override { return false; }
    TerminalCommandHistory& history() override { return history_; }
    QCoro::Task<> prepareForQuit() override;
    void openFolder(const QString&) override {}
    QWidget* makePage(QWidget*) override { return nullptr; }

private:
    std::optional<QString> owner_;
    NullMacTerminalCommandHistory history_;
};

}  // namespace brimvale
