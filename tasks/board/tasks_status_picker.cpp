/*
 * Provides two dropdown pickers, one for the workflow's statuses and one for a task's priority.
 * Each keeps its value and a trigger button that refresh() redraws from it. Opening builds a new
 * popup of rows; a click on a row stores the value, redraws the trigger, closes the popup and then
 * emits picked. setValue() takes the same path without the signal, so an owner can push a value in
 * without hearing it back. The status picker also redraws when the store changes, because the name
 * and colour it shows live there.
 */
#include "tasks/board/tasks_status_picker.h"

#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_board_rules.h"
#include "tasks/board/tasks_dropdown.h"
#include "tasks/board/tasks_management_view.h"
#include "tasks/board/tasks_priority_label.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_store.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"

#include <QVBoxLayout>

namespace brimvale {

namespace {

// The colour is given as a callable that resolves the name each time it is called, so the dot is
// not tied to the colour of one appearance. The name is captured by value because the caller's
// string may be gone by then.
TasksChoiceIcon statusDot(const QString& colorName) {
    return {QString(), [colorName] { return paletteColor(colorName).resolved(); }, 13};
}

// High, medium and low share the filled circle and differ by colour; the minus stands for no
// priority.
QString priorityIconName(const QString& value) {
    return value.isEmpty() ? QStringLiteral("minus") : QStringLiteral("circle.fill");
}

}  // namespace

TasksStatusPicker::TasksStatusPicker(TasksStore& store, std::optional<QString> excluding, bool allowsManagement,
                                     QWidget* parent)
    : QWidget(parent),
      store_(store),
      excluding_(std::move(excluding)),
      allowsManagement_(allowsManagement),
      trigger_(new TasksDropdown(this)) {
    trigger_->setObjectName(QStringLiteral("statusPickerTrigger"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(trigger_);
    connect(trigger_, &QAbstractButton::clicked, this, &TasksStatusPicker::openPopup);
    // A status can be renamed, recoloured or removed while its id stays in value_, so the trigger
    // has to be redrawn without a setValue() call.
    connect(&store_, &TasksStore::stateChanged, this, &TasksStatusPicker::refresh);
    refresh();
}

// Redraws the trigger but emits nothing. Rows of a popup that is already open were marked when it
// was built.
void TasksStatusPicker::setValue(const QString& value) {
    value_ = value;
    refresh();
}

QString TasksStatusPicker::selectedTitle() const {
    // When the store has no record under value_, the prompt is shown and value_ itself is left as
    // it was.
    if (const auto status = store_.record(kTasksStatusKind, value_)) {
        return status->displayName();
    }
    return Localizer::tr("Choose status");
}

QStringList TasksStatusPicker::listedIDs() const {
    QStringList ids;
    for (const auto& status : orderedStatuses(store_)) {
        // The same filter as in openPopup(), and the two have to agree: with statuses a, b, c and
        // b excluded, both give a, c.
        if (!excluding_ || status.id != *excluding_) {
            ids.append(status.id);
        }
    }
    return ids;
}

void TasksStatusPicker::refresh() {
    const auto status = store_.record(kTasksStatusKind, value_);
    // An id without a record falls back to gray here and to the prompt in selectedTitle(), so the
    // dot and the title agree.
    const QString colorName = status ? status->string(QStringLiteral("color")) : QStringLiteral("gray");
    const QString title = selectedTitle();
    trigger_->setContent(statusDot(colorName), title);
    trigger_->setAccessibleName(Localizer::tr("Status: %@", title));
}

void TasksStatusPicker::openPopup() {
    auto* popup = new TasksPickerPopup(trigger_, 250, 3);
    // The guarded pointer turns null once the popup is destroyed, which is why the click handlers
    // test it before closing.
    popup_ = popup;
    for (const auto& status : orderedStatuses(store_)) {
        if (excluding_ && status.id == *excluding_) {
            continue;
        }
        const QString colorName = status.string(QStringLiteral("color"));
        // Statuses that complete a task carry a check mark, so they can be told from the others by
        // more than colour.
        TasksChoiceIcon icon{status.boolean(QStringLiteral("is_completed")) ? QStringLiteral("checkmark.circle.fill")
                                                                            : QStringLiteral("circle.fill"),
                             [colorName] { return paletteColor(colorName).resolved(); }, 16};
        auto* row = new TasksChoiceRow(status.displayName(), value_ == status.id, icon, popup);
        row->setObjectName(QStringLiteral("statusChoice"));
        // The id is copied into the handler because the loop's record is gone by the time of the
        // click. The value is set before the signal, so a slot that reads value() already gets the
        // new one.
        connect(row, &QAbstractButton::clicked, this, [this, id = status.id] {
            value_ = id;
            refresh();
            if (popup_) {
                popup_->close();
            }
            Q_EMIT picked(id);
        });
        popup->column()->addWidget(row);
    }
    if (allowsManagement_) {
        auto* separator = new TasksSeparator(popup);
        popup->column()->addSpacing(5);
        popup->column()->addWidget(separator);
        popup->column()->addSpacing(5);
        auto* manage = new TasksChoiceRow(Localizer::tr("Manage statuses…"), false,
                                          {QStringLiteral("slider.horizontal.3"),
                                           [] { return TasksPalette::text.resolved(); }, 16},
                                          popup);
        manage->setObjectName(QStringLiteral("statusPickerManage"));
        connect(manage, &QAbstractButton::clicked, this, [this] {
            if (popup_) {
                // The popup is closed before the manager opens, and the manager's parent is the
                // window, so it does not depend on the popup's life.
                popup_->close();
            }
            (new TasksManagementView(store_, TasksManagementSection::statuses, window()))->present();
        });
        popup->column()->addWidget(manage);
        auto* note = new TasksTextLabel(Localizer::tr("Choosing a completed status completes this task."), 11,
                                        TasksPalette::secondaryText, popup);
        note->setWordWrap(true);
        note->setContentsMargins(8, 8, 8, 8);
        popup->column()->addWidget(note);
    }
    popup->showBelowAnchor();
}

TasksPriorityPicker::TasksPriorityPicker(QWidget* parent) : QWidget(parent), trigger_(new TasksDropdown(this)) {
    trigger_->setObjectName(QStringLiteral("priorityPickerTrigger"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(trigger_);
    connect(trigger_, &QAbstractButton::clicked, this, &TasksPriorityPicker::openPopup);
    refresh();
}

// A value other than the three known words reads as "No priority", the same as the empty one.
QString TasksPriorityPicker::title(const QString& value) {
    if (value == u"high") {
        return Localizer::tr("High");
    }
    if (value == u"medium") {
        return Localizer::tr("Medium");
    }
    if (value == u"low") {
        return Localizer::tr("Low");
    }
    return Localizer::tr("No priority");
}

void TasksPriorityPicker::setValue(const QString& value) {
    value_ = value;
    refresh();
}

void TasksPriorityPicker::refresh() {
    // Copied so that the colour callable keeps the value it was made for, even if value_ changes
    // before it is next called.
    const QString value = value_;
    trigger_->setContent({priorityIconName(value), [value] { return TasksPriorityLabel::color(value); }, 14},
                         title(value), TasksPriorityLabel::color(value));
    trigger_->setAccessibleName(Localizer::tr("Priority: %@", title(value)));
}

void TasksPriorityPicker::openPopup() {
    auto* popup = new TasksPickerPopup(trigger_, 210, 3);
    popup_ = popup;
    // The rows appear in this order. The empty string is the value for no priority and is emitted
    // like the others when picked.
    for (const QString& value : {QString(), QStringLiteral("high"), QStringLiteral("medium"), QStringLiteral("low")}) {
        auto* row = new TasksChoiceRow(title(value), value_ == value,
                                       {priorityIconName(value), [value] { return TasksPriorityLabel::color(value); }, 14},
                                       popup);
        row->setObjectName(QStringLiteral("priorityChoice"));
        connect(row, &QAbstractButton::clicked, this, [this, value] {
            value_ = value;
            refresh();
            if (popup_) {
                popup_->close();
            }
            Q_EMIT picked(value);
        });
        popup->column()->addWidget(row);
    }
    popup->showBelowAnchor();
}

}  // namespace brimvale
