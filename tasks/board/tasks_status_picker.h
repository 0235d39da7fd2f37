#pragma once

#include "tasks/board/tasks_dropdown.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace brimvale {

class TasksDropdown;
class TasksPickerPopup;
class TasksStore;

// Chooses a status of the workflow, optionally leaving one out; with management it also leads
// to the statuses manager and notes that a completed status completes the task.
class TasksStatusPicker : public QWidget {
    Q_OBJECT

public:
    TasksStatusPicker(TasksStore& store, std::optional<QString> excluding, bool allowsManagement,
                      QWidget* parent = nullptr);
    const QString& value() const { return value_; }
    void setValue(const QString& value);
    QString selectedTitle() const;
    // The ids the popup lists, in workflow order.
    QStringList listedIDs() const;
    TasksDropdown* trigger() const { return trigger_; }
    TasksPickerPopup* popup() const { return popup_; }
    void openPopup();

Q_SIGNALS:
    void picked(const QString& value);

private:
    void refresh();

    TasksStore& store_;
    std::optional<QString> excluding_;
    bool allowsManagement_;
    QString value_;
    TasksDropdown* trigger_;
    QPointer<TasksPickerPopup> popup_;
};

// Chooses a task's priority: none, high, medium or low.
class TasksPriorityPicker : public QWidget {
    Q_OBJECT

public:
    explicit TasksPriorityPicker(QWidget* parent = nullptr);
    const QString& value() const { return value_; }
    void setValue(const QString& value);
    static QString title(const QString& value);
    TasksDropdown* trigger() const { return trigger_; }
    TasksPickerPopup* popup() const { return popup_; }
    void openPopup();

Q_SIGNALS:
    void picked(const QString& value);

private:
    void refresh();

    QString value_;
    TasksDropdown* trigger_;
    QPointer<TasksPickerPopup> popup_;
};

}  // namespace brimvale
