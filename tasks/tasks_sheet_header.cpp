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

QString TasksSheetHeader::titleText() const {
    return title_->text();
}

}  // namespace brimvale
