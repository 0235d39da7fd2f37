/*
 * Works out which helper tools the failed downloads lack and provides the card that asks for one
 * of them. missingDownloadTools turns the queue and the located tools into the list of tools to
 * show, and a DownloadToolHint stands for one entry of that list. Its button runs
 * checkDownloadToolAgain, which has the model look for the tools afresh before it retries the
 * entries that wait for this one.
 */
#include "downloads/views/download_tool_hints.h"

#include "downloads/queue/downloads_model.h"
#include "downloads/views/downloads_install_command.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_symbol_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// Hands back a reference into `tools`, so it is valid only as long as that object. aria2c leaves
// the switch and is served by the last return, which gives every path a value.
const std::optional<QString>& locationOf(const DownloadTools& tools, DownloadHelperTool tool) {
    switch (tool) {
        case DownloadHelperTool::ytDLP:
            return tools.ytDLP;
        case DownloadHelperTool::ffmpeg:
            return tools.ffmpeg;
        case DownloadHelperTool::aria2c:
            break;
    }
    return tools.aria2c;
}

bool failedFor(const DownloadItem& item, DownloadHelperTool tool) {
    return item.failure && item.failure->missingTool == tool;
}

}  // namespace

std::vector<DownloadHelperTool> missingDownloadTools(const std::vector<DownloadItem>& items,
                                                     const DownloadTools& tools) {
    std::vector<DownloadHelperTool> missing;
    for (const DownloadHelperTool tool : kAllDownloadHelperTools) {
        // An entry counts only while its status is failed: one that is paused may still carry its
        // failure but asks for no hint. Going tool by tool lists a tool once, however many entries
        // name it.
        const bool named = std::any_of(items.begin(), items.end(), [&](const DownloadItem& item) {
            return item.status == DownloadStatus::failed && failedFor(item, tool);
        });
        if (named && !locationOf(tools, tool)) {
            missing.push_back(tool);
        }
    }
    return missing;
}

void checkDownloadToolAgain(DownloadsModel& model, DownloadHelperTool tool) {
    model.refreshTools();
    // The ids are copied first because retry changes the entries, and the loop below must not walk
    // the model's list while that happens.
    std::vector<QUuid> waiting;
    for (const DownloadItem& item : model.items()) {
        if (failedFor(item, tool)) {
            waiting.push_back(item.id);
        }
    }
    for (const QUuid& id : waiting) {
        // With the tool still not found nothing is retried, and the entries keep their failure.
        if (locationOf(model.tools(), tool)) {
            model.retry(id);
        }
    }
}

DownloadToolHint::DownloadToolHint(DownloadsModel& model, DownloadHelperTool tool, QWidget* parent)
    : QWidget(parent), tool_(tool), text_(new QLabel(this)), checkAgain_(new QPushButton(this)) {
    setObjectName(QStringLiteral("downloadsToolHint"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto* symbol = new TasksSymbolView(QStringLiteral("wrench.and.screwdriver"), 14, TasksPalette::warning, this);
    layout->addWidget(symbol, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    text_->setFont(tasksFont(13, QFont::Medium));
    text_->setWordWrap(true);
    column->addWidget(text_);
    column->addWidget(new DownloadsInstallCommand(tool, this), 0, Qt::AlignLeft);
    layout->addLayout(column, 1);
    layout->addWidget(checkAgain_, 0, Qt::AlignTop);
    // The model is captured by reference and so must outlive the card.
    connect(checkAgain_, &QPushButton::clicked, this, [this, &model] { checkDownloadToolAgain(model, tool_); });
    retranslate();
}

void DownloadToolHint::retranslate() {
    switch (tool_) {
        case DownloadHelperTool::ytDLP:
            text_->setText(Localizer::tr("yt-dlp is needed to download from video sites."));
            break;
        case DownloadHelperTool::ffmpeg:
            text_->setText(Localizer::tr("ffmpeg is needed to merge the best video and audio and to convert audio."));
            break;
        case DownloadHelperTool::aria2c:
            text_->setText(Localizer::tr("aria2 is needed to download torrents and magnet links."));
            break;
    }
    checkAgain_->setText(Localizer::tr("Check Again"));
}

void DownloadToolHint::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void DownloadToolHint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is resolved on each paint, and the alpha goes on a local copy.
    QColor fill = TasksPalette::warning.resolved();
    fill.setAlphaF(0.1);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, fill);
}

}  // namespace brimvale
