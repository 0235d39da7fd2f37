/*
 * Declares a sheet for one status that keeps the chosen colour, the completed flag and an error
 * text as members, beside pointers to the widgets of the form. The record is optional, so one
 * class serves both a new status and an existing one. Colour and completed are read straight from
 * members, while the name, default and quick-complete values have no member of their own here.
 */
#pragma once

#include "tasks/board/tasks_sheet.h"
#include "tasks/store/tasks_record.h"

#include <optional>

class QCheckBox;
class QAbstractButton;

namespace brimvale {

class TasksButton;
class TasksStore;
class TasksTextField;
class TasksTextLabel;

// Adds a status to the workflow or edits one: name, colour and the three workflow flags, with the
// workflow's rules checked before the store sees a change.
class TasksStatusEditor : public TasksSheet {
    Q_OBJECT

public:
    TasksStatusEditor(TasksStore& store, std::optional<TasksRecord> record, QWidget* parent = nullptr);

    static const QStringList& colorChoices();
    std::optional<QString> validationMessage() const;
    bool canSave() const;
    void setCompleted(bool completed);
    void requestSave();
    void save();

    // Returns a reference into the sheet, so a caller that needs the colour after the sheet is
    // gone must copy it.
    const QString& color() const { return color_; }
    void setColor(const QString& color);
    bool completed() const { return completed_; }
    bool defaultNew() const;
    bool quickComplete() const;
    const std::optional<QString>& error() const { return error_; }
    TasksTextField* nameField() const { return field_; }
    QAbstractButton* completedSwitch() const { return switch_; }
    QCheckBox* defaultBox() const { return default_; }
    QCheckBox* quickBox() const { return quick_; }
    TasksButton* saveButton() const { return save_; }

private:
    void refresh();
    void openDelete(bool protection);

    // Held by reference, so the store has to outlive the sheet.
    TasksStore& store_;
    // Empty when a status is being added.
    std::optional<TasksRecord> record_;
    QString color_;
    bool completed_ = false;
    std::optional<QString> error_;
    TasksTextField* field_;
    TasksTextLabel* nameMessage_;
    std::vector<QAbstractButton*> swatches_;
    QAbstractButton* switch_;
    QCheckBox* default_;
    QCheckBox* quick_;
    TasksTextLabel* quickNote_;
    TasksTextLabel* errorLabel_;
    TasksButton* save_;
};

}  // namespace brimvale
