/*
 * Asks for confirmation in a small sheet whose sentence names a status and how many tasks the
 * change touches. Cancel rejects the dialog, while Save only runs the callback it was given;
 * nothing here accepts the dialog, so closing it after a save is up to that callback.
 */
#include "tasks/board/tasks_completion_change_view.h"

#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brimvale {

TasksCompletionChangeView::TasksCompletionChangeView(const QString& name, int count,
                                                     std::function<void()> save, QWidget* parent)
    : TasksSheet(parent, 460, 22) {
    setObjectName(QStringLiteral("completionChange"));
    addHeader(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Change completion status?")));
    auto* message = new TasksTextLabel(messageText(name, count), 14, TasksPalette::secondaryText, this);
    message->setObjectName(QStringLiteral("completionChangeMessage"));
    message->setWordWrap(true);
    column()->addWidget(message);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new TasksButton(Localizer::tr("Cancel"), {}, this);
    // A focused auto-default button takes over Enter; with this off, Enter stays with Save.
    cancel->setAutoDefault(false);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    auto* confirm = new TasksButton(Localizer::tr("Save"), {.prominent = true}, this);
    confirm->setObjectName(QStringLiteral("confirmCompletionChange"));
    confirm->setDefault(true);
    // The callback is called without a check, so it must not be empty.
    connect(confirm, &QAbstractButton::clicked, this, [save = std::move(save)] { save(); });
    buttons->addWidget(confirm);
    column()->addLayout(buttons);
}

QString TasksCompletionChangeView::messageText(const QString& name, int count) {
    // The cast matches %lld. A count of 1 gives "task"; 0 or 2 gives "tasks".
    return Localizer::tr("This changes the completion display of %lld %@ using %@.", qint64(count),
                         count == 1 ? QStringLiteral("task") : QStringLiteral("tasks"), name);
}

}  // namespace brimvale
