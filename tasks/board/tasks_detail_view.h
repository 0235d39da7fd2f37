/*
 * Declares the task panel and the state it keeps between store changes: the task's id, the last
 * title and notes seen in the store, and the widgets that show the record.
 */
#pragma once

#include "tasks/store/tasks_record.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QToolButton;

namespace brimvale {

class TasksNotesField;
class TasksPriorityPicker;
class TasksProjectPicker;
class TasksStatusPicker;
class TasksStore;
class TasksTextField;
class TasksTextLabel;
class TasksFilledBox;

// The selected task beside the board or list, edited in place: every keystroke and every pick is
// saved at once; completing and deleting are handed to the page.
class TasksDetailView : public QWidget {
    Q_OBJECT

public:
    // All three must be set, as they are called without a check for an empty function.
    struct Actions {
        std::function<void(const TasksRecord&)> toggle;
        std::function<void(const TasksRecord&)> remove;
        std::function<void()> close;
    };
    TasksDetailView(TasksStore& store, QString taskID, Actions actions, const QString& title, const QString& notes,
                    QWidget* parent = nullptr);

    const QString& taskID() const { return taskID_; }
    // Tells why the title now in the field cannot be saved, or gives nullopt when it can.
    std::optional<QString> titleMessage() const;
    TasksTextField* titleField() const { return title_; }
    TasksNotesField* notesField() const { return notes_; }
    TasksProjectPicker* projectPicker() const { return project_; }
    TasksStatusPicker* statusPicker() const { return status_; }
    TasksPriorityPicker* priorityPicker() const { return priority_; }
    QAbstractButton* completionButton() const { return completion_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<TasksRecord> task() const;
    void refresh();
    void titleEdited();
    void notesEdited();

    TasksStore& store_;
    QString taskID_;
    Actions actions_;
    // Last value seen in the store, not what the field shows; nullopt while the task does not
    // exist.
    std::optional<QString> storedTitle_;
    std::optional<QString> storedNotes_;
    // True while refresh() puts a stored text into a field, so the edit handlers do not save it
    // again.
    bool following_ = false;
    TasksTextField* title_;
    TasksTextLabel* message_;
    TasksProjectPicker* project_;
    TasksStatusPicker* status_;
    TasksFilledBox* badge_;
    TasksPriorityPicker* priority_;
    TasksNotesField* notes_;
    QAbstractButton* completion_;
    QToolButton* options_;
};

}  // namespace brimvale
