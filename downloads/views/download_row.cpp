#include "downloads/views/download_row.h"

#include "downloads/queue/downloads_model.h"
#include "downloads/views/download_file_manager.h"
#include "downloads/views/download_progress_text.h"
#include "downloads/views/downloads_progress_bar.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_elided_label.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brimvale {

DownloadRow::DownloadRow(DownloadsModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      name_(new TasksElidedLabel({}, this)),
      bar_(new DownloadsProgressBar(this)),
      status_(new QLabel(this)),
      failure_(new QLabel(this)),
      detail_(new QLabel(this)),
      actions_(new QHBoxLayout) {
    setObjectName(QStringLiteral("downloadsRow"));
    QFont nameFont = name_->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() + 1);
    nameFont.setWeight(QFont::DemiBold);
    name_->setFont(nameFont);
    detail_->setWordWrap(true);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* info = new QVBoxLayout;
    info->setSpacing(5);
    info->addWidget(name_);
    info->addWidget(bar_);
    info->addWidget(status_);
    info->addWidget(failure_);
    info->addWidget(detail_);
    actions_->setSpacing(2);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 11, 14, 11);
    layout->setSpacing(12);
    layout->addLayout(info, 1);
    layout->addLayout(actions_);
}

void DownloadRow::display(const DownloadItem& item, const std::optional<DownloadLiveStats>& live) {
    item_ = item;
    name_->setFullText(item.name);
    name_->setToolTip(item.source);
    bar_->setVisible(DownloadProgressText::showsBar(item));
    const DownloadProgressText::Bar bar = DownloadProgressText::bar(item);
    bar_->setProgress(bar.fraction, bar.color);
    status_->setText(DownloadProgressText::text(item, live));
    QPalette palette = status_->palette();
    palette.setColor(QPalette::WindowText,
                     (item.status == DownloadStatus::failed ? tasksRed : tasksSecondaryText).resolved());
    status_->setPalette(palette);
    const bool failed = item.status == DownloadStatus::failed && item.failure;
    failure_->setVisible(failed);
    detail_->setVisible(failed && item.failure->detail);
    if (failed) {
        failure_->setText(localizedStringForAppLanguage(item.failure->message));
        detail_->setText(item.failure->detail.value_or(QString()));
    }
    if (buttonsFor_ != item.status) {
        buttonsFor_ = item.status;
        rebuildButtons();
    }
}

void DownloadRow::rebuildButtons() {
    while (QLayoutItem* old = actions_->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    const QUuid id = item_.id;
    const auto add = [&](const char* symbol, const char* title, const char* identifier, auto action) {
        auto* button = new TasksIconButton(QString::fromLatin1(symbol), QString::fromUtf8(title), this);
        button->setObjectName(QString::fromLatin1(identifier));
        connect(button, &QAbstractButton::clicked, this, action);
        actions_->addWidget(button);
        button->show();
    };
    const auto cancel = [this, id] { model_.cancel(id); };
    switch (item_.status) {
    case DownloadStatus::queued:
    case DownloadStatus::downloading:
    case DownloadStatus::processing:
        if (item_.kind != DownloadKind::webpage) {
            add("pause.fill", QT_TRANSLATE_NOOP("Localizable", "Pause"), "downloadsPause",
                [this, id] { model_.pause(id); });
        }
        add("xmark.circle", QT_TRANSLATE_NOOP("Localizable", "Cancel"), "downloadsCancel", cancel);
        break;
    case DownloadStatus::probing:
    case DownloadStatus::needsInput:
        add("xmark.circle", QT_TRANSLATE_NOOP("Localizable", "Cancel"), "downloadsCancel", cancel);
        break;
    case DownloadStatus::seeding:
        add("magnifyingglass", QT_TRANSLATE_NOOP("Localizable", "Show in Finder"), "downloadsReveal",
            [this] { revealInFileManager(); });
        break;
    case DownloadStatus::paused:
        add("play.fill", QT_TRANSLATE_NOOP("Localizable", "Resume"), "downloadsResume",
            [this, id] { model_.retry(id); });
        add("xmark.circle", QT_TRANSLATE_NOOP("Localizable", "Cancel"), "downloadsCancel", cancel);
        break;
    case DownloadStatus::completed:
        add("arrow.up.forward.app", QT_TRANSLATE_NOOP("Localizable", "Open"), "downloadsOpen",
            [this] { openOutput(); });
        add("magnifyingglass", QT_TRANSLATE_NOOP("Localizable", "Show in Finder"), "downloadsReveal",
            [this] { revealInFileManager(); });
        break;
    case DownloadStatus::failed:
    case DownloadStatus::cancelled:
        add("arrow.clockwise", QT_TRANSLATE_NOOP("Localizable", "Retry"), "downloadsRetry",
            [this, id] { model_.retry(id); });
        add("trash", QT_TRANSLATE_NOOP("Localizable", "Remove"), "downloadsRemove",
            [this, id] { model_.remove(id); });
        break;
    }
}

void DownloadRow::openOutput() const {
    if (item_.outputURL) {
        QDesktopServices::openUrl(*item_.outputURL);
    }
}

void DownloadRow::revealInFileManager() const {
    if (const std::optional<QUrl> target = item_.outputURL ? item_.outputURL : item_.partURL) {
        showInFileManager(*target);
    }
}

}  // namespace brimvale
