/*
 * Asks how one waiting video should be downloaded and hands the answer to the model. The
 * constructor picks the starting format and scope, builds the controls and connects them; refresh
 * then rereads the entry and the tools whenever the model reports a change, leaving the user's
 * choices alone. Pressing Download sends those choices through chooseVideo, while Cancel and
 * rejection dismiss the model's prompt. The sheet does not close itself on Download or Cancel
 * here; it only informs the model.
 */
#include "downloads/views/downloads_video_sheet.h"

#include "downloads/queue/downloads_model.h"
#include "downloads/views/download_progress_text.h"
#include "downloads/views/downloads_install_command.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_palette.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace brimvale {

namespace {

// A title's position is both its button id and the numeric value of VideoDownloadQuality, cast in
// each direction below. The order must match the enum, or a title would select another format.
constexpr std::array<const char*, 5> kFormatTitles{
    QT_TRANSLATE_NOOP("Localizable", "Best quality"), QT_TRANSLATE_NOOP("Localizable", "Best up to 1080p"),
    QT_TRANSLATE_NOOP("Localizable", "MP4 (most compatible)"), QT_TRANSLATE_NOOP("Localizable", "Audio only (M4A)"),
    QT_TRANSLATE_NOOP("Localizable", "Audio only (MP3)")};

QLabel* sheetLabel(QWidget* parent, double points, QFont::Weight weight, bool secondary) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
        label->setPalette(palette);
    }
    return label;
}

}  // namespace

// Every part is optional and simply left out when absent. An empty uploader, 754 seconds and a
// height of 1080 give "12 min 34 sec · Up to 1080p". A playlist without a count adds nothing, and
// an empty result makes refresh hide the line.
QString DownloadsVideoSheet::details(const std::optional<VideoInfo>& info) {
    if (!info) {
        return {};
    }
    QStringList parts;
    if (info->uploader && !info->uploader->isEmpty()) {
        parts << *info->uploader;
    }
    if (info->duration && *info->duration > 0) {
        parts << DownloadProgressText::duration(*info->duration);
    }
    if (info->maxHeight) {
        parts << Localizer::tr("Up to %dp", *info->maxHeight);
    }
    if (info->isPlaylist && info->entryCount) {
        parts << Localizer::tr("Playlist · %d videos", *info->entryCount);
    }
    return parts.join(QStringLiteral(" · "));
}

DownloadsVideoSheet::DownloadsVideoSheet(DownloadsModel& model, const QUuid& id, QWidget* parent)
    : TasksSheet(parent, 520, 16),
      model_(model),
      id_(id),
      name_(sheetLabel(this, 16, QFont::DemiBold, false)),
      details_(sheetLabel(this, 13, QFont::Normal, true)),
      source_(sheetLabel(this, 12, QFont::Normal, true)),
      playlist_(new QWidget(this)),
      scope_(new QButtonGroup(this)),
      formats_(new QButtonGroup(this)),
      ffmpegHint_(new QWidget(this)),
      applyToWaiting_(new QCheckBox(this)),
      download_(new TasksButton(Localizer::tr("Download"), {.prominent = true}, this)) {
    setObjectName(QStringLiteral("downloadsVideoSheet"));
    const std::optional<DownloadItem> entry = model_.item(id_);
    quality_ = model_.settings().videoQuality;
    // A saved MP3 preference cannot be met without ffmpeg, and refresh disables that option, so
    // the sheet would open with a disabled choice selected. Only this sheet's copy changes, not
    // the setting.
    if (quality_ == VideoDownloadQuality::audioMP3 && !model_.tools().ffmpeg) {
        quality_ = VideoDownloadQuality::best;
    }
    // An entry that is itself a playlist starts with the whole of it; refresh hides the scope
    // options for such an entry, so the value then stays true.
    wholePlaylist_ = entry && entry->video && entry->video->isPlaylist;

    addHeader(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Download Video")), [this] { model_.dismissPrompt(); });
    auto* about = new QVBoxLayout;
    about->setSpacing(4);
    name_->setWordWrap(true);
    // Limits a long name to about two lines, with 2 pixels to spare.
    name_->setMaximumHeight(name_->fontMetrics().lineSpacing() * 2 + 2);
    about->addWidget(name_);
    about->addWidget(details_);
    about->addWidget(source_);
    column()->addLayout(about);

    auto* playlistColumn = new QVBoxLayout(playlist_);
    playlistColumn->setContentsMargins(0, 0, 0, 0);
    playlistColumn->setSpacing(6);
    QLabel* belongs = sheetLabel(playlist_, 13, QFont::Medium, false);
    belongs->setText(Localizer::tr("This link belongs to a playlist."));
    playlistColumn->addWidget(belongs);
    playlist_->setObjectName(QStringLiteral("downloadsVideoPlaylist"));
    const char* scopes[] = {QT_TRANSLATE_NOOP("Localizable", "This video only"),
                            QT_TRANSLATE_NOOP("Localizable", "Entire playlist")};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(Localizer::tr(scopes[i]), playlist_);
        scope_->addButton(option, i);
        playlistColumn->addWidget(option);
    }
    // Button 1 stands for the entire playlist and 0 for this video. idClicked reports clicks only,
    // so checking a button from code does not run the handler.
    scope_->button(wholePlaylist_ ? 1 : 0)->setChecked(true);
    connect(scope_, &QButtonGroup::idClicked, this, [this](int index) { wholePlaylist_ = index == 1; });
    column()->addWidget(playlist_);

    auto* formatColumn = new QVBoxLayout;
    formatColumn->setSpacing(6);
    QLabel* formatTitle = sheetLabel(this, 13, QFont::Medium, false);
    formatTitle->setText(Localizer::tr("Format"));
    formatColumn->addWidget(formatTitle);
    auto* formatHost = new QWidget(this);
    formatHost->setObjectName(QStringLiteral("downloadsVideoFormat"));
    auto* formatOptions = new QVBoxLayout(formatHost);
    formatOptions->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < int(kFormatTitles.size()); ++i) {
        auto* option = new QRadioButton(Localizer::tr(kFormatTitles[size_t(i)]), formatHost);
        formats_->addButton(option, i);
        formatOptions->addWidget(option);
    }
    formats_->button(int(quality_))->setChecked(true);
    // The format decides whether Download can be used, so a new choice needs a refresh; the scope
    // affects nothing else on the sheet and needs none.
    connect(formats_, &QButtonGroup::idClicked, this, [this](int index) {
        quality_ = VideoDownloadQuality(index);
        refresh();
    });
    formatColumn->addWidget(formatHost);
    column()->addLayout(formatColumn);

    auto* hintColumn = new QVBoxLayout(ffmpegHint_);
    hintColumn->setContentsMargins(0, 0, 0, 0);
    hintColumn->setSpacing(6);
    QLabel* hint = sheetLabel(ffmpegHint_, 12, QFont::Normal, true);
    hint->setWordWrap(true);
    hint->setText(Localizer::tr("ffmpeg is needed to merge the best video and audio and to convert audio."));
    hintColumn->addWidget(hint);
    hintColumn->addWidget(new DownloadsInstallCommand(DownloadHelperTool::ffmpeg, ffmpegHint_));
    column()->addWidget(ffmpegHint_);
    column()->addWidget(applyToWaiting_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new TasksButton(Localizer::tr("Cancel"), {}, this);
    // Keeps Cancel from becoming the default button when it has the focus, so Return stays with
    // Download.
    cancel->setAutoDefault(false);
    connect(cancel, &QAbstractButton::clicked, this, [this] { model_.dismissPrompt(); });
    buttons->addWidget(cancel);
    download_->setObjectName(QStringLiteral("downloadsVideoDownload"));
    download_->setDefault(true);
    connect(download_, &QAbstractButton::clicked, this, &DownloadsVideoSheet::download);
    buttons->addWidget(download_);
    column()->addLayout(buttons);
    // Escape and the window's close button leave the entry waiting.
    connect(this, &QDialog::rejected, this, [this] {
        // By the time the rejection arrives the model may be asking about another entry or nothing
        // at all. Without the comparison, closing this sheet would dismiss that other question.
        if (model_.prompt() && model_.prompt()->entry == id_) {
            model_.dismissPrompt();
        }
    });

    // Connected once every widget exists, since refresh touches nearly all of them.
    connect(&model_, &DownloadsModel::itemsChanged, this, &DownloadsVideoSheet::refresh);
    connect(&model_, &DownloadsModel::toolsChanged, this, &DownloadsVideoSheet::refresh);
    refresh();
}

// The entry may have left the model while the sheet is open; the name, details and source then
// become empty and the playlist options are hidden.
void DownloadsVideoSheet::refresh() {
    const std::optional<DownloadItem> entry = model_.item(id_);
    const bool hasFFmpeg = model_.tools().ffmpeg.has_value();
    name_->setText(entry ? entry->name : QString());
    const QString summary = details(entry ? entry->video : std::nullopt);
    details_->setText(summary);
    details_->setVisible(!summary.isEmpty());
    const QString source = entry ? entry->source : QString();
    source_->setText(source_->fontMetrics().elidedText(source, Qt::ElideMiddle, 472));
    source_->setToolTip(source);
    // The scope is a question only for a single video whose link also leads to a playlist.
    playlist_->setVisible(entry && entry->offersPlaylist && !(entry->video && entry->video->isPlaylist));
    formats_->button(int(VideoDownloadQuality::audioMP3))->setEnabled(hasFFmpeg);
    ffmpegHint_->setVisible(!hasFFmpeg);
    // This entry is one of those counted: two waiting videos leave 1 other and show the box, one
    // leaves 0 and hides it.
    const int others = model_.waitingVideoCount() - 1;
    applyToWaiting_->setVisible(others >= 1);
    applyToWaiting_->setText(Localizer::tr("Also use for the other waiting videos (%d)", others));
    // If ffmpeg disappears after MP3 was chosen, the choice stays and the button becomes unusable
    // until the tool returns or another format is picked.
    setSheetButtonUsable(download_, !(quality_ == VideoDownloadQuality::audioMP3 && !hasFFmpeg));
    adjustSize();
}

void DownloadsVideoSheet::download() {
    // This method is public and can be called without the button, so the ffmpeg condition is
    // tested again here.
    if (quality_ == VideoDownloadQuality::audioMP3 && !model_.tools().ffmpeg) {
        return;
    }
    // A hidden checkbox keeps its tick. Testing visibility stops an old tick from counting once no
    // other video is waiting.
    model_.chooseVideo(id_, VideoChoice{quality_, wholePlaylist_}, applyToWaiting_->isVisible() && applyToWaiting_->isChecked());
}

}  // namespace brimvale
