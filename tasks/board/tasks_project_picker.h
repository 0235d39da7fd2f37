#pragma once

#include "tasks/board/tasks_dropdown.h"

#include <QPointer>
#include <QWidget>

namespace brimvale {

class TasksDropdown;
class TasksPickerPopup;
class TasksStore;

// Chooses a project: the page's filter (all projects, no project, a project) or a task's project
// (no project or a project). It writes only its own value and reports the user's choice.
class TasksProjectPicker : public QWidget {
    Q_OBJECT

public:
    TasksProjectPicker(TasksStore& store, bool includesAll, QWidget* parent = nullptr);
    const QString& value() const { return value_; }
    // Sets the value without reporting it.
    void setValue(const QString& value);
    QString selectedTitle() const;
    // The choices the popup lists for a query: (value, title) pairs.
    std::vector<std::pair<QString, QString>> choices(const QString& query) const;
    TasksDropdown* trigger() const { return trigger_; }
    TasksPickerPopup* popup() const { return popup_; }
    void openPopup();

Q_SIGNALS:
    void picked(const QString& value);

private:
    void refresh();
    void choose(const QString& value);
    void fillRows(QWidget* holder, const QString& query);

    TasksStore& store_;
    bool includesAll_;
    QString value_;
    TasksDropdown* trigger_;
    QPointer<TasksPickerPopup> popup_;
};

}  // namespace brimvale
