/*
 * Edits a task status, or creates one, with its name, colour, completion and two flags. The
 * members and check boxes hold a draft that refresh() mirrors into the widgets, and nothing
 * reaches the store until save(). Turning completion on or off goes through setCompleted(), which
 * asks the board rules first and may open the delete sheet instead. The Save button calls
 * requestSave(), which puts a confirmation before save() when an existing status changes its
 * completion.
 */
#include "tasks/board/tasks_status_editor.h"

#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_board_rules.h"
#include "tasks/board/tasks_completion_change_view.h"
#include "tasks/board/tasks_delete_view.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_store.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_symbol_view.h"
#include "tasks/tasks_text_field.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// One colour choice: a 27-point dot with a ring around it while chosen.
class StatusSwatch : public QAbstractButton {
public:
    StatusSwatch(const QString& name, QWidget* parent) : QAbstractButton(parent), name_(name) {
        setFixedSize(35, 35);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        QString capitalised = name;
        // Makes "gray" read as "Gray" in the accessible name. The colour name must not be empty,
        // since its first character is accessed directly.
        capitalised[0] = capitalised[0].toUpper();
        setAccessibleName(Localizer::tr("%@ status color", capitalised));
        // refresh() recognises the chosen swatch by this object name, so the prefix has to match
        // the one used there.
        setObjectName(QStringLiteral("swatch-") + name);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(paletteColor(name_).resolved());
        painter.drawEllipse(QRectF(4, 4, 27, 27));
        if (isChecked()) {
            painter.setPen(QPen(TasksPalette::text.resolved(), 1.5));
            painter.setBrush(Qt::NoBrush);
            // The inset of 0.75 is half the pen width, so the 1.5 wide ring just touches the
            // 35-pixel edge without being cut off. Its inner edge lies at 1.5 and the dot starts
            // at 4, which leaves a gap of 2.5.
            painter.drawEllipse(QRectF(0.75, 0.75, 33.5, 33.5));
        }
    }

private:
    QString name_;
};

// The "Counts as completed" switch: a pill with a knob.
class CompletionSwitch : public QAbstractButton {
public:
    explicit CompletionSwitch(QWidget* parent) : QAbstractButton(parent) {
        setCheckable(true);
        setFixedSize(38, 22);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(Localizer::tr("Counts as completed"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isChecked() ? TasksPalette::accent.resolved() : TasksPalette::border.resolved());
        painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
        painter.setBrush(Qt::white);
        // At a height of 22 the knob is 18 wide. It sits at x = 2 when off and at 38 - 18 - 2 = 18
        // when on, so the margin is 2 on both sides.
        const qreal side = height() - 4;
        painter.drawEllipse(QRectF(isChecked() ? width() - side - 2 : 2, 2, side, side));
    }
};

}  // namespace

// The order here is the order of the swatches. A stored colour outside this list leaves them all
// unchecked, yet it stays in color_ and is saved again unless another is picked.
const QStringList& TasksStatusEditor::colorChoices() {
    static const QStringList choices = {QStringLiteral("gray"),   QStringLiteral("blue"),
                                        QStringLiteral("yellow"), QStringLiteral("green"),
                                        QStringLiteral("purple"), QStringLiteral("red")};
    return choices;
}

TasksStatusEditor::TasksStatusEditor(TasksStore& store, std::optional<TasksRecord> record, QWidget* parent)
    : TasksSheet(parent, 460, 22), store_(store), record_(std::move(record)) {
    setObjectName(QStringLiteral("statusEditor"));
    // A new status starts out blue and not completed.
    color_ = record_ ? record_->string(QStringLiteral("color")) : QStringLiteral("blue");
    completed_ = record_ && record_->boolean(QStringLiteral("is_completed"));
    addHeader(record_ ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Edit status"))
                      : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Add status")));

    auto* nameBlock = new QVBoxLayout;
    nameBlock->setSpacing(8);
    nameBlock->addWidget(new TasksTextLabel(Localizer::tr("Name"), 14, TasksPalette::secondaryText, this));
    field_ = new TasksTextField(Localizer::tr("Status name"), false, this);
    field_->setObjectName(QStringLiteral("statusName"));
    field_->setAutofocus(true);
    // Shows the display name, which can differ from the stored one; save() compares against it to
    // tell whether the user changed the name.
    field_->setText(record_ ? record_->displayName() : QString());
    nameBlock->addWidget(field_);
    nameMessage_ = new TasksTextLabel({}, 12, TasksPalette::danger, this);
    nameMessage_->setObjectName(QStringLiteral("statusNameMessage"));
    nameBlock->addWidget(nameMessage_);
    column()->addLayout(nameBlock);

    auto* colorBlock = new QVBoxLayout;
    colorBlock->setSpacing(12);
    colorBlock->addWidget(new TasksTextLabel(Localizer::tr("Color"), 14, TasksPalette::secondaryText, this));
    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(13);
    for (const auto& name : colorChoices()) {
        auto* swatch = new StatusSwatch(name, this);
        // A checkable button flips itself on a click, so clicking the chosen swatch would uncheck
        // it. setColor() ends in refresh(), which checks it again.
        connect(swatch, &QAbstractButton::clicked, this, [this, name] { setColor(name); });
        swatches->addWidget(swatch);
        swatches_.push_back(swatch);
    }
    swatches->addStretch(1);
    colorBlock->addLayout(swatches);
    column()->addLayout(colorBlock);

    auto* completion = new QVBoxLayout;
    completion->setSpacing(9);
    auto* switchRow = new QHBoxLayout;
    switchRow->addWidget(
        new TasksTextLabel(Localizer::tr("Counts as completed"), 14, TasksPalette::text, this));
    switchRow->addStretch(1);
    switch_ = new CompletionSwitch(this);
    switch_->setObjectName(QStringLiteral("countsAsCompleted"));
    // The switch shows `completed`; a click asks the rules instead of flipping it directly.
    connect(switch_, &QAbstractButton::clicked, this, [this](bool checked) {
        // The button has already flipped when clicked arrives, so it is set back to the accepted
        // state first. The wanted state is in checked, and setChecked() does not emit clicked, so
        // this cannot loop.
        switch_->setChecked(completed_);
        setCompleted(checked);
    });
    switchRow->addWidget(switch_);
    completion->addLayout(switchRow);
    completion->addWidget(new TasksTextLabel(Localizer::tr("Tasks in a completed status are checked off."),
                                             12, TasksPalette::secondaryText, this));
    completion->addSpacing(8);
    default_ = new QCheckBox(Localizer::tr("Default for new tasks"), this);
    default_->setObjectName(QStringLiteral("defaultForNewTasks"));
    default_->setChecked(record_ && record_->boolean(QStringLiteral("is_default")));
    completion->addWidget(default_);
    quick_ = new QCheckBox(Localizer::tr("Quick completion"), this);
    quick_->setObjectName(QStringLiteral("quickCompletion"));
    quick_->setChecked(record_ && record_->boolean(QStringLiteral("is_quick_complete")));
    completion->addWidget(quick_);
    quickNote_ =
        new TasksTextLabel(Localizer::tr("Checking off a task moves it to the quick completion status."), 11,
                           TasksPalette::secondaryText, this);
    quickNote_->setWordWrap(true);
    completion->addWidget(quickNote_);
    errorLabel_ = new TasksTextLabel({}, 12, TasksPalette::danger, this);
    errorLabel_->setObjectName(QStringLiteral("statusEditorError"));
    errorLabel_->setWordWrap(true);
    completion->addWidget(errorLabel_);
    column()->addLayout(completion);

    auto* buttons = new QHBoxLayout;
    // A status that has not been saved yet has nothing to delete.
    if (record_) {
        auto* remove = new TasksButton(QStringLiteral("trash"), Localizer::tr("Delete status…"),
                                       {.foreground = TasksPalette::danger}, this);
        remove->setObjectName(QStringLiteral("deleteStatus"));
        remove->setAutoDefault(false);
        connect(remove, &QAbstractButton::clicked, this, [this] { openDelete(false); });
        buttons->addWidget(remove);
    }
    buttons->addStretch(1);
    auto* cancel = new TasksButton(Localizer::tr("Cancel"), {}, this);
    cancel->setAutoDefault(false);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    save_ = new TasksButton(Localizer::tr("Save"), {.prominent = true}, this);
    save_->setObjectName(QStringLiteral("saveStatus"));
    save_->setDefault(true);
    connect(save_, &QAbstractButton::clicked, this, &TasksStatusEditor::requestSave);
    buttons->addWidget(save_);
    column()->addLayout(buttons);

    // Connected after all widgets are built, since refresh() touches nearly all of them. An edit
    // of the name also drops an earlier error from the rules or the store.
    connect(field_, &TasksTextField::textChanged, this, [this] {
        error_.reset();
        refresh();
    });
    // A store change repeats the name check, but it does not reload the draft; record_ stays the
    // copy received at opening.
    connect(&store_, &TasksStore::stateChanged, this, &TasksStatusEditor::refresh);
    refresh();
}

bool TasksStatusEditor::defaultNew() const {
    return default_->isChecked();
}

bool TasksStatusEditor::quickComplete() const {
    return quick_->isChecked();
}

std::optional<QString> TasksStatusEditor::validationMessage() const {
    // The record's own id goes along when editing, so the check knows which status the name
    // belongs to.
    return statusNameMessage(store_, field_->text(), record_ ? std::optional(record_->id) : std::nullopt);
}

// error_ is not considered, so after a refused switch or a failed save the button stays usable for
// another try.
bool TasksStatusEditor::canSave() const {
    return !field_->text().trimmed().isEmpty() && !validationMessage();
}

void TasksStatusEditor::setColor(const QString& color) {
    color_ = color;
    refresh();
}

// Changes the draft only when the rules answer applied. On protection the delete sheet opens and
// on refused the error is shown; in both cases completed_ keeps its old value and the switch with
// it.
void TasksStatusEditor::setCompleted(bool completed) {
    const auto change = statusCompletionChange(store_, record_, completed);
    switch (change.outcome) {
        case StatusCompletionChange::Outcome::protection:
            openDelete(true);
            return;
        case StatusCompletionChange::Outcome::refused:
            error_ = change.error;
            refresh();
            return;
        case StatusCompletionChange::Outcome::applied:
            break;
    }
    completed_ = completed;
    // The default for new tasks cannot be a completed status, and quick completion needs one.
    // Turning completion on therefore clears the first box, and turning it off clears the second.
    if (completed) {
        default_->setChecked(false);
    } else {
        quick_->setChecked(false);
    }
    error_.reset();
    refresh();
}

void TasksStatusEditor::refresh() {
    const auto message = validationMessage();
    field_->setInvalid(message.has_value());
    nameMessage_->setText(message.value_or(QString()));
    nameMessage_->setVisible(message.has_value());
    for (auto* swatch : swatches_) {
        // Checks the swatch named after color_ and unchecks the others; the buttons are in no
        // exclusive group, so this loop alone keeps a single choice.
        swatch->setChecked(swatch->objectName() == QStringLiteral("swatch-") + color_);
        swatch->update();
    }
    switch_->setChecked(completed_);
    // These flags come from the stored record, not from the boxes. A status that is already the
    // default or the quick completion one has that box disabled, so the flag cannot be unticked
    // here, while a box ticked in this session can still be unticked.
    const bool storedDefault = record_ && record_->boolean(QStringLiteral("is_default"));
    const bool storedQuick = record_ && record_->boolean(QStringLiteral("is_quick_complete"));
    default_->setEnabled(!completed_ && !storedDefault);
    quick_->setEnabled(!storedQuick);
    // Quick completion has no meaning for an open status, so the box and its note are hidden until
    // completion is on.
    quick_->setVisible(completed_);
    quickNote_->setVisible(completed_);
    errorLabel_->setText(error_.value_or(QString()));
    errorLabel_->setVisible(error_.has_value());
    setSheetButtonUsable(save_, canSave());
}

void TasksStatusEditor::requestSave() {
    if (!canSave()) {
        return;
    }
    // Asks for confirmation only if an existing status would end up with another completion than
    // the stored one. Switching on and back off again saves directly, and so does a new status.
    if (record_ && record_->boolean(QStringLiteral("is_completed")) != completed_) {
        int count = 0;
        for (const auto& task : store_.records(kTasksTaskKind)) {
            // Counts the tasks now in this status for the confirmation, which appears even when
            // the count is 0.
            count += task.string(QStringLiteral("status_id")) == record_->id ? 1 : 0;
        }
        // The confirmation's Save closes it, then saves.
        auto shown = std::make_shared<QPointer<TasksCompletionChangeView>>();
        // The callback needs the view, but the view is built with the callback. The shared pointer
        // bridges this: it is empty during construction and filled right after, before the view is
        // presented.
        auto* confirm = new TasksCompletionChangeView(
            record_->displayName(), count,
            [this, shown] {
                // The QPointer turns null if the view has been destroyed meanwhile; saving goes
                // ahead either way.
                if (*shown) {
                    (*shown)->accept();
                }
                save();
            },
            this);
        *shown = confirm;
        confirm->present();
        return;
    }
    save();
}

void TasksStatusEditor::save() {
    TasksFields fields;
    fields[QStringLiteral("color")] = TasksValue(color_);
    double order = 0;
    if (record_) {
        if (const TasksValue* stored = record_->field(QStringLiteral("order"))) {
            // An existing status keeps its place; an order that is not a number becomes 0.
            order = stored->number().value_or(0);
        }
    } else {
        // After every live status, also when earlier deletions left gaps in the order.
        const auto statuses = store_.records(kTasksStatusKind);
        for (const auto& status : statuses) {
            const TasksValue* value = status.field(QStringLiteral("order"));
            // Takes the highest order plus one: orders 0, 1 and 4 give 5. A status without a
            // usable order counts as 0, and with no statuses at all the new one gets 0.
            order = std::max(order, (value != nullptr ? value->number().value_or(0) : 0) + 1);
        }
    }
    fields[QStringLiteral("order")] = TasksValue(order);
    fields[QStringLiteral("is_completed")] = TasksValue(completed_);
    fields[QStringLiteral("is_default")] = TasksValue(default_->isChecked());
    fields[QStringLiteral("is_quick_complete")] = TasksValue(quick_->isChecked());
    // A built-in status's name shown in the app's language and left as it was keeps the stored
    // name, so it goes on following the language.
    const QString name = record_ && field_->text().trimmed() == record_->displayName()
                             ? record_->string(QStringLiteral("name"))
                             : field_->text();
    // A new status is saved without an id, and the store receives the complete set of fields built
    // above, changed or not.
    if (store_.saveNamedRecord(kTasksStatusKind, name, record_ ? std::optional(record_->id) : std::nullopt,
                               std::move(fields))) {
        accept();
        return;
    }
    // The sheet stays open with the draft intact and shows the store's message under the check
    // boxes.
    error_ = store_.message();
    refresh();
}

// Opens the delete sheet for the stored status, from the delete button or because setCompleted()
// met a protected one. Without a record it does nothing.
void TasksStatusEditor::openDelete(bool protection) {
    if (!record_) {
        return;
    }
    // Both callbacks close this editor and discard the draft. When protection led here, the second
    // one is left empty.
    auto* sheet = new TasksDeleteView(
        store_, *record_, [this] { reject(); }, protection ? std::function<void()>() : [this] { reject(); },
        this);
    sheet->present();
}

}  // namespace brimvale
