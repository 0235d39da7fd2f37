#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The task board kept in step with the account. The main window tells it whether its page is on
// screen and asks it to refresh.
class TasksStore : public QObject {
    Q_OBJECT

public:
    static TasksStore& shared();

    using QObject::QObject;

    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    // Starts the live event stream while the page is visible, the application active and an
    // owner set; stops it otherwise.
    virtual void updateEventStream() = 0;
    // Reloads the board and pulls changes; failures show in the store's own state.
    virtual QCoro::Task<> refresh() = 0;
    // Follows the signed-in account: another owner's board replaces the published one, and work
    // pending for the previous owner is dropped (its saved file stays).
    virtual void syncOwner() = 0;
    // Local changes not yet uploaded: signing out warns about them.
    virtual int pendingChangeCount() const = 0;
};

class NullTasksStore : public TasksStore {
    Q_OBJECT

public:
    using TasksStore::TasksStore;

    bool visible() const override { return visible_; }
    void setVisible(bool visible) override { visible_ = visible; }
    void updateEventStream() override {}
    QCoro::Task<> refresh() override;
    void syncOwner() override {}
    int pendingChangeCount() const override { return 0; }

private:
    bool visible_ = false;
};

}  // namespace brimvale
