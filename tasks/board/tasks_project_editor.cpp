/*
 * Runs the sheet that names a new project or renames the given one. Typing, a store change and a
 * failed save all lead to refresh(), which shows the current message and decides whether Save is
 * usable. Saving hands the name to the store; success reports the id and closes the sheet, failure
 * keeps it open with the store's message.
 */
#include "tasks/board/tasks_project_editor.h"

#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_board_rules.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_operation_log.h"
#include "tasks/store/tasks_store.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_text_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brimvale {

TasksProjectEditor::TasksProjectEditor(TasksStore& store, std::optional<TasksRecord> record,
                                       std::function<void(QString)> onSaved, QWidget* parent)
    : TasksSheet(parent, 440, 18), store_(store), record_(std::move(record)), onSaved_(std::move(onSaved)) {
    setObjectName(QStringLiteral("projectEditor"));
    // The title is passed as an untranslated key because addHeader() expects one; the other texts
    // here are translated on the spot.
    addHeader(record_ ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Rename project"))
                      : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "New project")));
    auto* group = new QVBoxLayout;
    group->setSpacing(8);
    group->addWidget(
        new TasksTextLabel(Localizer::tr("Project name"), 14, TasksPalette::secondaryText, this));
    field_ = new TasksTextField(Localizer::tr("Project name"), false, this);
    field_->setObjectName(QStringLiteral("projectName"));
    field_->setAutofocus(true);
    field_->setText(record_ ? record_->string(QStringLiteral("name")) : QString());
    group->addWidget(field_);
    message_ = new TasksTextLabel({}, 12, TasksPalette::danger, this);
    message_->setObjectName(QStringLiteral("projectNameMessage"));
    message_->setWordWrap(true);
    group->addWidget(message_);
    group->addWidget(new TasksTextLabel(Localizer::tr("Projects help organize your tasks."), 12,
                                        TasksPalette::secondaryText, this));
    column()->addLayout(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new TasksButton(Localizer::tr("Cancel"), {}, this);
    // Stops Cancel from taking over Enter from Save, the sheet's default button.
    cancel->setAutoDefault(false);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    save_ = new TasksButton(record_ ? Localizer::tr("Save") : Localizer::tr("Create project"),
                            {.prominent = true}, this);
    save_->setObjectName(QStringLiteral("saveProject"));
    save_->setDefault(true);
    connect(save_, &QAbstractButton::clicked, this, &TasksProjectEditor::save);
    buttons->addWidget(save_);
    column()->addLayout(buttons);
    // Connected only now because refresh() uses message_ and save_, which did not exist when
    // setText() filled the field above.
    connect(field_, &TasksTextField::textChanged, this, [this] {
        saveError_.reset();
        refresh();
    });
    connect(&store_, &TasksStore::stateChanged, this, &TasksProjectEditor::refresh);
    refresh();
}

// The rule on the typed name comes first; the store's error shows only while that rule has nothing
// to report.
std::optional<QString> TasksProjectEditor::validationMessage() const {
    if (auto message =
            projectNameMessage(store_, field_->text(), record_ ? std::optional(record_->id) : std::nullopt)) {
        return message;
    }
    return saveError_;
}

void TasksProjectEditor::refresh() {
    const auto message = validationMessage();
    field_->setInvalid(message.has_value());
    message_->setText(message.value_or(QString()));
    message_->setVisible(message.has_value());
    // An empty or blank name disables Save even when there is no message to show.
    const bool enabled = !field_->text().trimmed().isEmpty() && !message;
    setSheetButtonUsable(save_, enabled);
}

void TasksProjectEditor::save() {
    // This method is public and can be called without a click, so it checks the button's state
    // itself.
    if (!save_->isEnabled()) {
        return;
    }
    // A new project's id is made here rather than left to the store, so that onSaved_ can be given
    // it.
    const QString id = record_ ? record_->id : newTasksID();
    if (store_.saveNamedRecord(kTasksProjectKind, field_->text(), id, {})) {
        if (onSaved_) {
            onSaved_(id);
        }
        accept();
        return;
    }
    // The error counts as a validation message, so Save stays disabled until an edit of the name
    // clears it.
    saveError_ = store_.message();
    refresh();
}

}  // namespace brimvale
