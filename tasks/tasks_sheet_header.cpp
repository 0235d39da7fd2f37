#include "tasks/tasks_sheet_header.h"

#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace brimvale {

TasksSheetHeader::TasksSheetHeader(const QString& title, std::function<void()> close, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString shown = localizedStringForAppLanguage(title);
    title_ = new QLabel(shown, this);
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(tasksFont(22, QFont::Bold));
    closeButton_ = new TasksIconButton(QStringLiteral("xmark"), title, this);
    // The icon button takes its title as a key; the header's close button reads differently.
    const QString closeName = formatLocalized(
        localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Close %@"))), {shown});
    closeButton_->setAccessibleName(closeName);
    closeButton_->setToolTip(QString());
    layout->addWidget(title_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(closeButton_, 0, Qt::AlignVCenter);
    connect(closeButton_, &QAbstractButton::clicked, this, [close = std::move(close)] {
        if (close) {
            close();
        }
    });
}

namespace {

bool isStopIn(const QWidget* sheet, const QWidget* widget) {
    return sheet->isAncestorOf(widget) && !widget->isHidden() &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The next stop after `from` in its window's order, or null when `from` is the last.
QWidget* nextStop(QWidget* from) {
    QWidget* sheet = from->window();
    for (QWidget* next = from->nextInFocusChain(); next != nullptr && next != sheet && next != from;
         next = next->nextInFocusChain()) {
        if (isStopIn(sheet, next)) {
            return next;
        }
    }
    return nullptr;
}

// The window's last stop, or null.
QWidget* lastStop(QWidget* sheet) {
    for (QWidget* last = sheet->previousInFocusChain(); last != nullptr && last != sheet;
         last = last->previousInFocusChain()) {
        if (isStopIn(sheet, last)) {
            return last;
        }
    }
    return nullptr;
}

}  // namespace

void TasksSheetHeader::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Made first, the close button would be the sheet's first stop and take the keyboard as it
    // opens; it comes last instead, so the sheet opens on its first field or answer. Escape
    // closes the sheet as the button does.
    QWidget* following = nextStop(closeButton_);
    QWidget* last = lastStop(window());
    if (following == nullptr || last == nullptr) {
        return;  // last already
    }
    // Qt 6.4 leaves the order as it was when the stop to move is the window's first: it steps
    // behind the next one first.
    QWidget::setTabOrder(following, closeButton_);
    QWidget::setTabOrder(last, closeButton_);
}

QString TasksSheetHeader::titleText() const {
    return title_->text();
}

}  // namespace brimvale
