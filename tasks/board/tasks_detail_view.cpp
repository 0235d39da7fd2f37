/*
 * Builds the side panel for one task and keeps its fields and the store in step both ways. Typing
 * and picking write to the store, and its stateChanged signal runs refresh(), which reads the
 * record again and sets the widgets from it. The panel holds the task's id rather than a record,
 * so task() looks it up afresh and may find it gone. storedTitle_ and storedNotes_ remember the
 * last values seen in the store, which lets refresh() tell typed text from text it may replace;
 * following_ keeps such a replacement from being saved again.
 */
#include "tasks/board/tasks_detail_view.h"

#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_board_rules.h"
#include "tasks/board/tasks_project_picker.h"
#include "tasks/board/tasks_status_picker.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_store.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_field_row.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"
#include "tasks/tasks_symbol_view.h"
#include "tasks/tasks_text_field.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Keeps a missing task apart from an empty field: no record gives nullopt, while a record gives
// its string, which may be empty. refresh() depends on that difference.
std::optional<QString> storedString(const std::optional<TasksRecord>& task, const char* key) {
    if (!task) {
        return std::nullopt;
    }
    return task->string(QString::fromLatin1(key));
}

}  // namespace

// The title and notes passed in fill the fields and may differ from the stored ones. The stored
// values are read separately before the first refresh(), which then finds no change and leaves
// unsaved text in place.
TasksDetailView::TasksDetailView(TasksStore& store, QString taskID, Actions actions, const QString& title,
                                 const QString& notes, QWidget* parent)
    : QWidget(parent), store_(store), taskID_(std::move(taskID)), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("taskDetails"));
    setFont(tasksFont(14));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 18, 20, 12);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(7);
    heading->addWidget(new TasksTextLabel(Localizer::tr("TASK DETAILS"), 12, TasksPalette::secondaryText,
                                          this, QFont::Medium));
    auto* saved = new QHBoxLayout;
    saved->setSpacing(5);
    saved->addWidget(new TasksSymbolView(QStringLiteral("icloud"), 12, TasksPalette::success, this));
    saved->addWidget(new TasksTextLabel(Localizer::tr("Saved"), 12, TasksPalette::success, this));
    saved->addStretch(1);
    heading->addLayout(saved);
    header->addLayout(heading);
    header->addStretch(1);
    auto* close =
        new TasksIconButton(QStringLiteral("xmark"),
                            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Close task details")), this);
    close->setObjectName(QStringLiteral("closeTaskDetails"));
    connect(close, &QAbstractButton::clicked, this, [this] { actions_.close(); });
    header->addWidget(close, 0, Qt::AlignTop);
    options_ = new QToolButton(this);
    options_->setObjectName(QStringLiteral("taskDetailOptions"));
    options_->setAutoRaise(true);
    options_->setPopupMode(QToolButton::InstantPopup);
    options_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    options_->setText(QStringLiteral("…"));
    options_->setFixedSize(28, 30);
    options_->setToolTip(Localizer::tr("Task options"));
    auto* menu = new QMenu(options_);
    // The record is fetched when the entry is chosen, so the page gets the task's present state,
    // and nothing happens if it has gone.
    menu->addAction(Localizer::tr("Delete task…"), this, [this] {
        if (const auto shown = task()) {
            actions_.remove(*shown);
        }
    });
    options_->setMenu(menu);
    header->addWidget(options_, 0, Qt::AlignTop);
    outer->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 0, 20, 24);
    column->setSpacing(22);

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(6);
    title_ = new TasksTextField(Localizer::tr("Task title"), true, content);
    title_->setObjectName(QStringLiteral("detailTitle"));
    title_->setText(title);
    titleBlock->addWidget(title_);
    message_ = new TasksTextLabel({}, 11, TasksPalette::danger, content);
    message_->setObjectName(QStringLiteral("detailTitleMessage"));
    message_->setWordWrap(true);
    titleBlock->addWidget(message_);
    column->addLayout(titleBlock);

    project_ = new TasksProjectPicker(store_, false, content);
    // An empty pick is written as a default-constructed TasksValue, not as one holding an empty
    // string; the priority below does the same.
    connect(project_, &TasksProjectPicker::picked, this, [this](const QString& value) {
        store_.edit(kTasksTaskKind, taskID_,
                    {{QStringLiteral("project_id"), value.isEmpty() ? TasksValue() : TasksValue(value)}});
    });
    column->addWidget(new TasksFieldRow(Localizer::tr("Project"), project_, content));
    status_ = new TasksStatusPicker(store_, std::nullopt, true, content);
    // A status pick goes through moveTask() with the whole record instead of a field edit, so
    // without a record it does nothing.
    connect(status_, &TasksStatusPicker::picked, this, [this](const QString& value) {
        if (const auto shown = task()) {
            store_.moveTask(*shown, value);
        }
    });
    column->addWidget(new TasksFieldRow(Localizer::tr("Status"), status_, content));
    badge_ = new TasksFilledBox(content);
    badge_->setObjectName(QStringLiteral("completedBadge"));
    badge_->setFill(TasksPalette::success, 0.12);
    auto* badgeRow = new QHBoxLayout(badge_);
    badgeRow->setContentsMargins(10, 6, 10, 6);
    badgeRow->setSpacing(6);
    badgeRow->addWidget(
        new TasksSymbolView(QStringLiteral("checkmark.circle.fill"), 12, TasksPalette::success, badge_));
    badgeRow->addWidget(new TasksTextLabel(Localizer::tr("Completed"), 12, TasksPalette::success, badge_));
    // Half the height makes the ends fully round: a hint of 28 gives a radius of 14. The hint
    // comes from the row inside, so this has to follow the addWidget() calls.
    badge_->setRadius(badge_->sizeHint().height() / 2.0);
    badge_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(badge_);
    priority_ = new TasksPriorityPicker(content);
    connect(priority_, &TasksPriorityPicker::picked, this, [this](const QString& value) {
        store_.edit(kTasksTaskKind, taskID_,
                    {{QStringLiteral("priority"), value.isEmpty() ? TasksValue() : TasksValue(value)}});
    });
    column->addWidget(new TasksFieldRow(Localizer::tr("Priority"), priority_, content));
    auto* notesBlock = new QVBoxLayout;
    notesBlock->setSpacing(10);
    notesBlock->addWidget(
        new TasksTextLabel(Localizer::tr("Notes"), 14, TasksPalette::secondaryText, content));
    notes_ = new TasksNotesField(140, content);
    notes_->setObjectName(QStringLiteral("detailNotes"));
    notes_->setText(notes);
    notesBlock->addWidget(notes_);
    column->addLayout(notesBlock);
    column->addWidget(new TasksSeparator(content));
    completion_ = new TasksButton(QStringLiteral("circle"), Localizer::tr("Mark complete"), {}, content);
    completion_->setObjectName(QStringLiteral("detailCompletion"));
    connect(completion_, &QAbstractButton::clicked, this, [this] {
        if (const auto shown = task()) {
            actions_.toggle(*shown);
        }
    });
    column->addWidget(completion_, 0, Qt::AlignLeft);
    column->addStretch(1);
    // setWidget() takes ownership of the parentless content and turns its background filling on,
    // so the fill has to be switched off after this call.
    scroll->setWidget(content);
    // The scroll area fills what it hosts with the window colour; the page colour shows instead.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);

    const auto shown = task();
    storedTitle_ = storedString(shown, "title");
    storedNotes_ = storedString(shown, "notes");
    // Connected after the fields were filled, so that opening the panel does not write their text
    // to the store. The opening title is therefore first checked by refresh() below.
    connect(title_, &TasksTextField::textChanged, this, &TasksDetailView::titleEdited);
    connect(notes_, &TasksNotesField::textChanged, this, &TasksDetailView::notesEdited);
    connect(&store_, &TasksStore::stateChanged, this, &TasksDetailView::refresh);
    refresh();
}

std::optional<TasksRecord> TasksDetailView::task() const {
    return store_.record(kTasksTaskKind, taskID_);
}

std::optional<QString> TasksDetailView::titleMessage() const {
    return detailTitleMessage(title_->text());
}

// Runs for typed text and for text that refresh() puts in. A title that fails the check stays in
// the field with its message but is not stored.
void TasksDetailView::titleEdited() {
    const auto message = titleMessage();
    message_->setText(message.value_or(QString()));
    message_->setVisible(message.has_value());
    title_->setInvalid(message.has_value());
    if (!message && !following_) {
        // The stored copy is trimmed while the field stays as typed: "Plan " is saved as "Plan",
        // and the user can go on to a second word.
        store_.edit(kTasksTaskKind, taskID_,
                    {{QStringLiteral("title"), TasksValue(title_->text().trimmed())}});
    }
}

void TasksDetailView::notesEdited() {
    if (!following_) {
        store_.edit(kTasksTaskKind, taskID_, {{QStringLiteral("notes"), TasksValue(notes_->text())}});
    }
}

// Without a record this hides the completion button and the options and gives the pickers fallback
// values, but leaves the title and notes in their fields.
void TasksDetailView::refresh() {
    const auto shown = task();
    // A change made elsewhere replaces a buffer only when the user has not typed past the value
    // it replaces.
    const auto title = storedString(shown, "title");
    // With "Plan" stored and remembered, typing "Plan a" saves it; the field then differs from the
    // remembered "Plan", so it is kept and "Plan a" is remembered. If "Trip" now arrives from
    // elsewhere, the field equals the remembered "Plan a" and is replaced.
    if (title != storedTitle_) {
        if (storedTitle_ && title && title_->text() == *storedTitle_) {
            // Setting the text leads to titleEdited(), which would otherwise save the incoming
            // title as a new edit.
            following_ = true;
            title_->setText(*title);
            following_ = false;
        }
        // Remembered even when the field was left alone, so the next change is compared with the
        // newest stored value. A vanished task leaves nullopt, and its return then does not
        // overwrite the field.
        storedTitle_ = title;
    }
    const auto notes = storedString(shown, "notes");
    if (notes != storedNotes_) {
        if (storedNotes_ && notes && notes_->text() == *storedNotes_) {
            following_ = true;
            notes_->setText(*notes);
            following_ = false;
        }
        storedNotes_ = notes;
    }
    const bool completed = shown && store_.isCompleted(*shown);
    const auto message = titleMessage();
    message_->setText(message.value_or(QString()));
    message_->setVisible(message.has_value());
    title_->setInvalid(message.has_value());
    title_->setCompleted(completed);
    project_->setValue(shown ? shown->string(QStringLiteral("project_id")) : QString());
    status_->setValue(shown ? shown->string(QStringLiteral("status_id")) : QStringLiteral("todo"));
    priority_->setValue(shown ? shown->string(QStringLiteral("priority")) : QString());
    badge_->setVisible(completed);
    options_->setVisible(shown.has_value());
    completion_->setVisible(shown.has_value());
    // completion_ is declared as a QAbstractButton, but the constructor makes a TasksButton, which
    // is what this cast rests on.
    auto* button = static_cast<TasksButton*>(completion_);
    button->setText(completed ? Localizer::tr("Reopen task") : Localizer::tr("Mark complete"));
    button->setSymbol(completed ? QStringLiteral("arrow.counterclockwise") : QStringLiteral("circle"));
}

// The colour is resolved at each paint rather than kept, so a repaint picks up its current value.
void TasksDetailView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), TasksPalette::background.resolved());
}

}  // namespace brimvale
