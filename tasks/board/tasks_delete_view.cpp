/*
 * Confirms the deletion of a task, project or status, choosing its wording and layout from the
 * record's kind and from whether a status is protected. A protected status gets a way back to the
 * statuses instead of a delete button. For a status that can go, the picker feeds setTarget, which
 * stores the replacement and redraws the preview, and confirm passes that replacement to the store
 * along with the deletion. Success runs the deletion callback and accepts the sheet; failure keeps
 * it open with the store's message.
 */
#include "tasks/board/tasks_delete_view.h"

#include "foundation/controls/safe_answer.h"
#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_board_rules.h"
#include "tasks/board/tasks_status_picker.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_store.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_symbol_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// A card of the delete sheet: field-coloured rounded rectangle with a border.
TasksFilledBox* deleteCard(QWidget* parent) {
    auto* card = new TasksFilledBox(parent);
    card->setFill(TasksPalette::fieldBackground);
    card->setOutline(TasksPalette::border);
    card->setRadius(7);
    return card;
}

// Keeps the colour's name rather than a resolved colour, so each paint looks it up in the palette
// again.
class DeleteSheetDot : public QWidget {
public:
    DeleteSheetDot(const QString& name, int side, QWidget* parent) : QWidget(parent), name_(name) {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(paletteColor(name_).resolved());
        painter.drawEllipse(rect());
    }

private:
    QString name_;
};

}  // namespace

// By the time protected_ is initialised the record parameter has been moved from, so it reads the
// member instead. Members are initialised in declaration order, so record_ has to be declared
// before protected_.
TasksDeleteView::TasksDeleteView(TasksStore& store, TasksRecord record,
                                 std::function<void()> onBackToStatuses, std::function<void()> onDeleted,
                                 QWidget* parent)
    : TasksSheet(parent, 470, 23),
      store_(store),
      record_(std::move(record)),
      onBackToStatuses_(std::move(onBackToStatuses)),
      onDeleted_(std::move(onDeleted)),
      protected_(isProtectedStatus(store, record_)) {
    setObjectName(QStringLiteral("deleteView"));
    // Set before the picker and the preview are built, since both start from it.
    target_ = initialReplacementStatus(store_, record_);
    addHeader(title(store_, record_));
    const QString name = record_.displayName();
    const bool onlyCompleted = isOnlyCompletedStatus(store_, record_);
    auto* body = new TasksTextLabel(bodyText(), 14, TasksPalette::secondaryText, this);
    body->setObjectName(QStringLiteral("deleteBody"));
    body->setWordWrap(true);
    // The order matters: statuses that must stay are handled first, then tasks, then projects,
    // which leaves the last branch to statuses that can be replaced. Only that branch creates
    // picker_ and preview_, so the other methods test them for null.
    if (protected_ || onlyCompleted) {
        column()->addWidget(body);
        column()->addWidget(statusCard(record_));
    } else if (record_.kind == kTasksTaskKind) {
        auto* heading = new TasksTextLabel(name, 14, TasksPalette::text, this, QFont::DemiBold);
        heading->setWordWrap(true);
        column()->addWidget(heading);
        column()->addWidget(body);
    } else if (record_.kind == kTasksProjectKind) {
        column()->addWidget(body);
        // The card pictures the outcome for the project's tasks: from this project's folder to "No
        // project".
        auto* card = deleteCard(this);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(16);
        row->addStretch(1);
        row->addWidget(new TasksSymbolView(QStringLiteral("folder"), 14, TasksPalette::text, card));
        row->addWidget(new TasksTextLabel(name, 14, TasksPalette::text, card));
        row->addWidget(
            new TasksSymbolView(QStringLiteral("arrow.right"), 14, TasksPalette::secondaryText, card));
        row->addWidget(new TasksSymbolView(QStringLiteral("folder"), 14, TasksPalette::text, card));
        row->addWidget(new TasksTextLabel(Localizer::tr("No project"), 14, TasksPalette::text, card));
        row->addStretch(1);
        column()->addWidget(card);
    } else {
        column()->addWidget(body);
        auto* choose = new QVBoxLayout;
        choose->setSpacing(8);
        choose->addWidget(
            new TasksTextLabel(Localizer::tr("Move tasks to"), 14, TasksPalette::secondaryText, this));
        picker_ = new TasksStatusPicker(store_, record_.id, false, this);
        picker_->setValue(target_);
        // Connected only after the first value is set, so setting it cannot run setTarget while
        // the preview layout does not exist yet.
        connect(picker_, &TasksStatusPicker::picked, this, &TasksDeleteView::setTarget);
        choose->addWidget(picker_);
        column()->addLayout(choose);
        preview_ = new QHBoxLayout;
        column()->addLayout(preview_);
    }
    error_ = new TasksTextLabel({}, 12, TasksPalette::danger, this);
    error_->setObjectName(QStringLiteral("deleteError"));
    error_->setWordWrap(true);
    error_->hide();
    column()->addWidget(error_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new TasksButton(Localizer::tr("Cancel"), {}, this);
    cancel->setObjectName(QStringLiteral("deleteCancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    if (protected_) {
        auto* back = new TasksButton(Localizer::tr("Back to statuses"), {.prominent = true}, this);
        back->setObjectName(QStringLiteral("backToStatuses"));
        connect(back, &QAbstractButton::clicked, this, [this] {
            // The callback is copied first because closing the sheet may lead to its destruction.
            // After reject, only the local copy is used.
            auto then = onBackToStatuses_;
            reject();
            if (then) {
                then();
            }
        });
        buttons->addWidget(back);
    } else {
        confirm_ = new TasksButton(record_.kind == kTasksStatusKind ? Localizer::tr("Move & delete")
                                   : record_.kind == kTasksTaskKind ? Localizer::tr("Delete task")
                                                                    : Localizer::tr("Delete project"),
                                   {.destructive = true}, this);
        confirm_->setObjectName(QStringLiteral("confirmDelete"));
        // Keeps Enter from reaching the destructive button just because it has focus.
        confirm_->setAutoDefault(false);
        connect(confirm_, &QAbstractButton::clicked, this, &TasksDeleteView::confirm);
        buttons->addWidget(confirm_);
    }
    column()->addLayout(buttons);
    // Cancel is handed over as the safe answer only where there is a delete button to guard
    // against.
    if (confirm_ != nullptr) {
        makeSafeAnswerTheDefault(*this, cancel);
    }
    // Comes last because it needs the target, the confirm button and the preview layout in place.
    refreshPreview();
}

// The only-completed test precedes the protected one, so a status that meets both gets the more
// specific title; bodyText tests in the same order, which keeps title and body in step.
// QT_TRANSLATE_NOOP returns its text unchanged, so the fixed titles leave here untranslated, while
// the one with a name is already translated.
QString TasksDeleteView::title(const TasksStore& store, const TasksRecord& record) {
    if (isOnlyCompletedStatus(store, record)) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Keep a completed status"));
    }
    if (isProtectedStatus(store, record)) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a replacement status"));
    }
    if (record.kind == kTasksTaskKind) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Delete task?"));
    }
    // One sentence with the name in it, in the app language; the name is not looked up.
    return Localizer::tr("Delete %@?", record.displayName());
}

QString TasksDeleteView::bodyText() const {
    const QString name = record_.displayName();
    if (isOnlyCompletedStatus(store_, record_)) {
        return Localizer::tr(
            "%@ is your only completed status. Mark another status as completed before changing or removing "
            "it.",
            name);
    }
    if (protected_) {
        // If a status is both the default and the quick completion status, the default role is the
        // one named.
        const QString phrase = record_.boolean(QStringLiteral("is_default"))
                                   ? Localizer::tr("default for new tasks")
                                   : Localizer::tr("quick completion status");
        return Localizer::tr("Choose another %@ before removing %@.", phrase, name);
    }
    if (record_.kind == kTasksTaskKind) {
        return Localizer::tr(
            "This task will be removed from your account and all devices after synchronization.");
    }
    const int count = affectedTaskCount(store_, record_);
    if (record_.kind == kTasksProjectKind) {
        // The phrase fills two places: 1 gives "1 task will move to No project. The task will be
        // kept.", and 3 gives "tasks will" in both.
        const QString phrase = count == 1 ? Localizer::tr("task will") : Localizer::tr("tasks will");
        return Localizer::tr("%lld %@ move to No project. The %@ be kept.", qint64(count), phrase, phrase);
    }
    return Localizer::tr("Choose a status for the %lld %@ using %@.", qint64(count),
                         count == 1 ? Localizer::tr("task") : Localizer::tr("tasks"), name);
}

void TasksDeleteView::setTarget(const QString& target) {
    target_ = target;
    // When the call comes from the picker its value already matches, so it is not set again. A
    // call from elsewhere brings the picker into line.
    if (picker_ != nullptr && picker_->value() != target) {
        picker_->setValue(target);
    }
    refreshPreview();
}

QWidget* TasksDeleteView::statusCard(const TasksRecord& status) {
    auto* card = deleteCard(this);
    // A preview can hold two cards with this object name, the status being deleted first and its
    // replacement second.
    card->setObjectName(QStringLiteral("statusCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(9);
    row->addWidget(new DeleteSheetDot(status.string(QStringLiteral("color")), 15, card));
    row->addWidget(new TasksTextLabel(status.displayName(), 14, TasksPalette::text, card));
    row->addStretch(1);
    if (status.boolean(QStringLiteral("is_completed"))) {
        row->addWidget(new TasksTextLabel(Localizer::tr("Completed"), 11, TasksPalette::success, card));
    }
    return card;
}

void TasksDeleteView::refreshPreview() {
    // A status cannot be deleted without somewhere to move its tasks; tasks and projects need no
    // target.
    if (confirm_ != nullptr && record_.kind == kTasksStatusKind) {
        confirm_->setEnabled(!target_.isEmpty());
    }
    if (preview_ == nullptr) {
        return;
    }
    // takeAt gives up the layout item but not the widget inside it, so each is disposed of
    // separately. It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = preview_->takeAt(0)) {
        if (item->widget() != nullptr) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    preview_->addWidget(statusCard(record_), 1);
    preview_->addWidget(
        new TasksSymbolView(QStringLiteral("arrow.right"), 14, TasksPalette::secondaryText, this));
    // With no target, or one the store no longer has, the preview stops at the arrow.
    if (const auto target = store_.record(kTasksStatusKind, target_); target && !target_.isEmpty()) {
        preview_->addWidget(statusCard(*target), 1);
    }
}

void TasksDeleteView::confirm() {
    // Repeats the conditions behind the buttons, so a direct call cannot delete a protected status
    // or one without a replacement.
    if (protected_ || (record_.kind == kTasksStatusKind && target_.isEmpty())) {
        return;
    }
    // Only a status carries a replacement id into the edit; for a task or project it is left out.
    const std::optional<QString> migration =
        record_.kind == kTasksStatusKind ? std::optional(target_) : std::nullopt;
    if (store_.edit(record_.kind, record_.id, {}, true, migration, false)) {
        if (onDeleted_) {
            // Runs while the sheet is still open, before accept closes it.
            onDeleted_();
        }
        accept();
        return;
    }
    const auto message = store_.message();
    error_->setText(message.value_or(QString()));
    // If the store gives no message, the label is hidden, which also clears an error from an
    // earlier attempt.
    error_->setVisible(message.has_value());
}

}  // namespace brimvale
