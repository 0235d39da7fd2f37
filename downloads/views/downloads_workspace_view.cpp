/*
 * Lays out the downloads page and keeps it in step with the model. What the user does goes to the
 * model as calls; the model's change signals then run the refresh methods, which read the model
 * again and rewrite their part of the page. Between calls the page keeps its rows, by entry
 * identifier, and guarded pointers to the open sheet, picker, panel and chooser. The constructor
 * builds the widgets and layouts first and calls retranslate near its end, because that sets the
 * texts and runs most of the refreshes. Sheets open only while the page is visible, so showing it
 * checks the prompt again.
 */
#include "downloads/views/downloads_workspace_view.h"

#include "downloads/queue/downloads_model.h"
#include "downloads/views/download_row.h"
#include "downloads/views/download_tool_hints.h"
#include "downloads/views/downloads_settings_view.h"
#include "downloads/views/downloads_tinted_box.h"
#include "downloads/views/downloads_video_sheet.h"
#include "foundation/controls/accessible_choice.h"
#include "foundation/controls/file_dialog_folder.h"
#include "foundation/localization/file_error_sentence.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_elided_label.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_symbol_view.h"

#include <QButtonGroup>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace brimvale {

namespace {

// A detail set after one of our sentences reads as a sentence too.
QString asSentence(const QString& detail) {
    // "Disk full " becomes "Disk full.", while "Disk full." and "磁盘已满。" keep their own mark. Empty
    // text is returned as it is, which avoids a lone full stop and keeps back() from being called
    // on an empty string.
    const QString text = detail.trimmed();
    // Chinese sentences end in their own full-width marks.
    static const QString ends = QStringLiteral(".!?\u3002\uFF01\uFF1F");
    if (text.isEmpty() || ends.contains(text.back())) {
        return text;
    }
    return text + u'.';
}

// The failure of a notice in the app's language where it is one of core's file sentences; any
// other keeps its own words.
QString noticeDetail(const DownloadsStorageNotice& notice) {
    // The file name decides the case: when it is set, the sentence is built from the name and the
    // code, and the notice's detail is not used.
    return notice.failedFile.isEmpty() ? fileErrorSentence(notice.detail)
                                       : fileNotWrittenSentence(notice.failedFile, notice.code);
}

// English keys, looked up when refreshQueue labels the buttons. A title's position is also its
// button's id and its index into kAllDownloadFilters, so a filter added or moved has to change in
// both arrays alike.
constexpr std::array<const char*, 4> kFilterTitles{
    QT_TRANSLATE_NOOP("Localizable", "All"), QT_TRANSLATE_NOOP("Localizable", "Active"),
    QT_TRANSLATE_NOOP("Localizable", "Completed"), QT_TRANSLATE_NOOP("Localizable", "Failed")};

// The colour is resolved once, when the label is made, and written into the label's own palette.
QLabel* secondaryLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    label->setPalette(palette);
    return label;
}

}  // namespace

// Members are initialized in the order the header declares them, not the order of this list. Each
// box must therefore be declared before the labels and buttons that take it as their parent, as
// notice_ is before noticeText_.
DownloadsWorkspaceView::DownloadsWorkspaceView(DownloadsModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      title_(new QLabel(this)),
      subtitle_(secondaryLabel(this)),
      links_(new QPlainTextEdit(this)),
      add_(new QPushButton(this)),
      saveTo_(secondaryLabel(this)),
      destination_(new TasksElidedLabel(QString(), this)),
      change_(new QPushButton(this)),
      settingsButton_(new QPushButton(this)),
      notice_(new DownloadsTintedBox(tasksAccent, 0.1, std::nullopt, 8, this)),
      noticeText_(new QLabel(notice_)),
      storageNotice_(new DownloadsTintedBox(tasksAmber, 0.12, std::nullopt, 8, this)),
      storageNoticeText_(new QLabel(storageNotice_)),
      banner_(new DownloadsTintedBox(tasksAmber, 0.12, std::nullopt, 8, this)),
      bannerText_(new QLabel(banner_)),
      resumeAll_(new TasksButton(QString(), {.prominent = true}, banner_)),
      dismiss_(new TasksIconButton(QStringLiteral("xmark"),
                                   QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Dismiss")), banner_)),
      filters_(new QButtonGroup(this)),
      clearCompleted_(new QPushButton(this)),
      emptyState_(new DownloadsTintedBox(tasksCardBackground, 0.65, tasksBorder, 10, this)),
      emptyTitle_(new QLabel(emptyState_)),
      empty_(secondaryLabel(emptyState_)),
      queue_(new QVBoxLayout),
      hints_(new QVBoxLayout) {
    setObjectName(QStringLiteral("downloadsWorkspace"));
    QFont titleFont = title_->font();
    // Relative to the inherited font: a 10 point default gives a 16 point title.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setWeight(QFont::Bold);
    title_->setFont(titleFont);
    links_->setObjectName(QStringLiteral("downloadsLinkField"));
    links_->setFixedHeight(72);
    add_->setObjectName(QStringLiteral("downloadsAddLinks"));
    add_->setDefault(true);
    destination_->setObjectName(QStringLiteral("downloadsDestination"));
    change_->setObjectName(QStringLiteral("downloadsChangeDestination"));
    destination_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With the Ignored policy the path's length has no say in the width, so a deep folder cannot
    // force the page wider. The label gets what its stretch leaves it and cuts the text to fit.
    destination_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    banner_->setObjectName(QStringLiteral("downloadsInterruptedBanner"));
    resumeAll_->setObjectName(QStringLiteral("downloadsResumeInterrupted"));
    dismiss_->setObjectName(QStringLiteral("downloadsDismissInterrupted"));
    clearCompleted_->setObjectName(QStringLiteral("downloadsClearCompleted"));
    noticeText_->setWordWrap(true);

    noticeText_->setFont(tasksFont(13));
    auto* noticeLayout = new QHBoxLayout(notice_);
    noticeLayout->setContentsMargins(14, 6, 14, 6);
    noticeLayout->setSpacing(10);
    noticeLayout->addWidget(new TasksSymbolView(QStringLiteral("info.circle"), 13, tasksAccent, notice_));
    noticeLayout->addWidget(noticeText_, 1);
    auto* closeNotice = new TasksIconButton(QStringLiteral("xmark"), QStringLiteral("Dismiss"), notice_);
    noticeLayout->addWidget(closeNotice);
    // The box is not hidden here. Clearing the notice in the model brings noticeChanged, and
    // refreshNotice hides it, so the model stays the one place that says whether a notice stands.
    connect(closeNotice, &QAbstractButton::clicked, this, [this] { model_.setNotice(std::nullopt); });

    storageNotice_->setObjectName(QStringLiteral("downloadsStorageNotice"));
    storageNoticeText_->setObjectName(QStringLiteral("downloadsStorageNoticeText"));
    storageNoticeText_->setWordWrap(true);
    storageNoticeText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    storageNoticeText_->setFont(tasksFont(13));
    auto* storageLayout = new QHBoxLayout(storageNotice_);
    storageLayout->setContentsMargins(14, 6, 14, 6);
    storageLayout->setSpacing(10);
    storageLayout->addWidget(
        new TasksSymbolView(QStringLiteral("exclamationmark.triangle"), 13, tasksAmber, storageNotice_));
    storageLayout->addWidget(storageNoticeText_, 1);
    auto* closeStorage =
        new TasksIconButton(QStringLiteral("xmark"), QStringLiteral("Dismiss"), storageNotice_);
    closeStorage->setObjectName(QStringLiteral("downloadsDismissStorageNotice"));
    storageLayout->addWidget(closeStorage);
    connect(closeStorage, &QAbstractButton::clicked, &model_, &DownloadsModel::dismissStorageNotices);

    bannerText_->setFont(tasksFont(13));
    bannerText_->setWordWrap(true);
    auto* bannerLayout = new QHBoxLayout(banner_);
    bannerLayout->setContentsMargins(14, 8, 14, 8);
    bannerLayout->setSpacing(10);
    bannerLayout->addWidget(new TasksSymbolView(QStringLiteral("pause.circle"), 13, tasksAmber, banner_));
    bannerLayout->addWidget(bannerText_, 1);
    bannerLayout->addWidget(resumeAll_);
    bannerLayout->addWidget(dismiss_);

    // The buttons and the destination side by side while both fit, else the destination under
    // the buttons (resizeEvent).
    auto* buttonGroup = new QHBoxLayout;
    buttonGroup->setSpacing(10);
    buttonGroup->addWidget(add_);
    addTorrent_ = new QPushButton(this);
    addTorrent_->setObjectName(QStringLiteral("downloadsAddTorrent"));
    buttonGroup->addWidget(addTorrent_);
    settingsButton_->setObjectName(QStringLiteral("downloadsSettings"));
    buttonGroup->addWidget(settingsButton_);
    auto* destinationGroup = new QHBoxLayout;
    destinationGroup->setSpacing(8);
    destinationGroup->addWidget(saveTo_);
    destinationGroup->addWidget(destination_, 1);
    destinationGroup->addWidget(change_);
    auto* linkButtons = new QBoxLayout(QBoxLayout::LeftToRight);
    linkButtons->setSpacing(10);
    linkButtons->addLayout(buttonGroup);
    // The buttons keep their own widths in either arrangement.
    linkButtons->setAlignment(buttonGroup, Qt::AlignLeft | Qt::AlignVCenter);
    linkButtons->addSpacing(12);
    linkButtons->addLayout(destinationGroup, 1);
    // Kept so that resizeEvent can turn this one layout between a row and a column without moving
    // widgets to another layout.
    controls_ = linkButtons;

    auto* filterRow = new QHBoxLayout;
    filterRow->setObjectName(QStringLiteral("downloadsFilter"));
    for (int i = 0; i < int(kFilterTitles.size()); ++i) {
        auto* button = new QPushButton(this);
        button->setCheckable(true);
        readAsOneOfAChoice(button);
        button->setFlat(true);
        // The id is the button's index, which idClicked passes on and refreshQueue uses to find
        // the button again.
        filters_->addButton(button, i);
        filterRow->addWidget(button);
    }
    // Takes the filter's enum value as a button id, so the enum has to count from 0 in the order
    // of the titles. Checking a button from code does not emit idClicked, so nothing is written
    // back to the model.
    filters_->button(int(model_.filter()))->setChecked(true);
    filterRow->addStretch(1);
    filterRow->addWidget(clearCompleted_);

    // Made without a parent because the scroll area takes ownership in setWidget. Rows come first,
    // the empty state after them, and the final stretch takes the spare height so that a short
    // list stays at the top.
    auto* queueHost = new QWidget;
    auto* queueColumn = new QVBoxLayout(queueHost);
    queueColumn->setContentsMargins(0, 0, 0, 0);
    queue_->setSpacing(0);
    queueColumn->addLayout(queue_);
    emptyState_->setObjectName(QStringLiteral("downloadsEmptyState"));
    emptyState_->setMinimumHeight(160);
    emptyTitle_->setObjectName(QStringLiteral("downloadsEmptyTitle"));
    emptyTitle_->setFont(tasksFont(15, QFont::DemiBold));
    emptyTitle_->setAlignment(Qt::AlignCenter);
    empty_->setFont(tasksFont(13));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    auto* emptyColumn = new QVBoxLayout(emptyState_);
    emptyColumn->setSpacing(8);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(
        new TasksSymbolView(QStringLiteral("arrow.down.circle"), 30, tasksSecondaryText, emptyState_), 0,
        Qt::AlignHCenter);
    emptyColumn->addWidget(emptyTitle_);
    emptyColumn->addWidget(empty_);
    emptyColumn->addStretch(1);
    queueColumn->addWidget(emptyState_);
    queueColumn->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("downloadsQueue"));
    // Lets the host follow the viewport's width; otherwise it would stay at its size hint and the
    // rows would not fill the page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(queueHost);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(title_);
    layout->addWidget(subtitle_);
    layout->addWidget(links_);
    layout->addLayout(linkButtons);
    layout->addWidget(notice_);
    layout->addWidget(storageNotice_);
    layout->addWidget(banner_);
    hints_->setSpacing(10);
    layout->addLayout(hints_);
    layout->addLayout(filterRow);
    layout->addWidget(scroll, 1);
    // The buttons were made out of their order on the line; Tab reads it from the left.
    setTabOrder(add_, addTorrent_);
    setTabOrder(addTorrent_, settingsButton_);
    setTabOrder(settingsButton_, change_);

    connect(add_, &QPushButton::clicked, this, &DownloadsWorkspaceView::addLinks);
    connect(change_, &QPushButton::clicked, this, &DownloadsWorkspaceView::chooseDestination);
    connect(addTorrent_, &QPushButton::clicked, this, &DownloadsWorkspaceView::chooseTorrentFiles);
    connect(settingsButton_, &QPushButton::clicked, this, &DownloadsWorkspaceView::openSettings);
    connect(resumeAll_, &QPushButton::clicked, &model_, &DownloadsModel::resumeInterrupted);
    connect(dismiss_, &QPushButton::clicked, &model_, &DownloadsModel::dismissInterrupted);
    connect(clearCompleted_, &QPushButton::clicked, &model_, &DownloadsModel::clearCompleted);
    connect(filters_, &QButtonGroup::idClicked, this,
            [this](int index) { model_.setFilter(kAllDownloadFilters[std::size_t(index)]); });
    // One half of a two-way link with the model's text; the handler of linkTextChanged below is
    // the other half.
    connect(links_, &QPlainTextEdit::textChanged, this, [this] {
        model_.setLinkText(links_->toPlainText());
        refreshAddLinks();
    });
    // Ctrl+Return adds the links from anywhere on the page, as the button would.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        // Return and the keypad's Enter are different keys to Qt, so each has its own shortcut.
        // The context limits them to times when the focus is on the page or one of its children.
        auto* shortcut = new QShortcut(keys, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // A shortcut does not know the button's state, so it is checked here; with a blank
            // field the keys do nothing.
            if (add_->isEnabled()) {
                addLinks();
            }
        });
    }
    // Live figures, the entries and the filter share one refresh, since all three are shown by the
    // rows. It updates existing rows in place, which suits signals that come often.
    connect(&model_, &DownloadsModel::itemsChanged, this, &DownloadsWorkspaceView::refreshQueue);
    connect(&model_, &DownloadsModel::liveChanged, this, &DownloadsWorkspaceView::refreshQueue);
    connect(&model_, &DownloadsModel::filterChanged, this, &DownloadsWorkspaceView::refreshQueue);
    // Missing tools are worked out from the entries as well as the installed tools, so a change in
    // either can add or remove a hint.
    connect(&model_, &DownloadsModel::itemsChanged, this, &DownloadsWorkspaceView::refreshHints);
    connect(&model_, &DownloadsModel::toolsChanged, this, &DownloadsWorkspaceView::refreshHints);
    connect(&model_, &DownloadsModel::noticeChanged, this, &DownloadsWorkspaceView::refreshNotice);
    connect(&model_, &DownloadsModel::storageNoticesChanged, this,
            &DownloadsWorkspaceView::refreshStorageNotice);
    connect(&model_, &DownloadsModel::settingsChanged, this, &DownloadsWorkspaceView::refreshDestination);
    connect(&model_, &DownloadsModel::linkTextChanged, this, [this] {
        // Stops the two handlers from calling each other in a circle. After typing "a" the model
        // holds "a" and the field already shows it, so nothing is set; setting it anyway would
        // also throw the cursor back to the start.
        if (links_->toPlainText() != model_.linkText()) {
            links_->setPlainText(model_.linkText());
        }
    });
    connect(&model_, &DownloadsModel::promptChanged, this, &DownloadsWorkspaceView::refreshPrompt);
    setAcceptDrops(true);
    // Runs after the connections and layouts are in place: besides the texts it fills the rows,
    // hints, notices and banner for the first time.
    retranslate();
    refreshAddLinks();
    refreshPrompt();
}

// Blank input does not count: spaces and line breaks alone trim to nothing and leave the button
// disabled.
void DownloadsWorkspaceView::refreshAddLinks() {
    add_->setEnabled(!links_->toPlainText().trimmed().isEmpty());
}

// The button works as a toggle: a click while the panel exists closes it. The guarded pointer
// turns null when the panel is destroyed, and the next click then builds a new one.
void DownloadsWorkspaceView::openSettings() {
    if (settingsPanel_) {
        settingsPanel_->close();
        return;
    }
    auto* panel = new DownloadsSettingsView(model_, this);
    settingsPanel_ = panel;
    panel->popUpBelow(*settingsButton_);
}

// Brings the open sheet or picker in line with the model's single prompt. A prompt has one kind,
// so at most one of the two is wanted; the other is taken down. Calling this again with the same
// prompt changes nothing, so it can be run from the signal and from showEvent alike.
void DownloadsWorkspaceView::refreshPrompt() {
    const std::optional<DownloadPrompt> prompt = model_.prompt();
    const bool wanted = prompt && prompt->kind == DownloadPrompt::Kind::video;
    // The order of the tests matters: the prompt's entry is read only once "wanted" has shown that
    // there is a prompt.
    if (videoSheet_ && (!wanted || videoSheet_->entry() != prompt->entry)) {
        // Each prompt gets a sheet of its own, with its choices made afresh.
        DownloadsVideoSheet* old = videoSheet_;
        // Cleared at once because deleteLater leaves the old sheet alive until the event loop
        // runs. If the prompt moves from one entry to another, the test below must already see no
        // sheet in order to open the next one. The late deletion also lets a handler of the old
        // sheet that may have led here finish.
        videoSheet_ = nullptr;
        old->hide();
        old->deleteLater();
    }
    // A prompt that arrives while the page is hidden opens nothing; it stays in the model, and
    // showEvent picks it up.
    if (wanted && !videoSheet_ && isVisible()) {
        videoSheet_ = new DownloadsVideoSheet(model_, prompt->entry, this);
        videoSheet_->present();
    }
    const bool page = prompt && prompt->kind == DownloadPrompt::Kind::page;
    // The same steps as for the video sheet, for a prompt of the page kind.
    if (pagePicker_ && (!page || pagePicker_->entry() != prompt->entry)) {
        DownloadsPagePicker* old = pagePicker_;
        pagePicker_ = nullptr;
        old->hide();
        old->deleteLater();
    }
    if (page && !pagePicker_ && isVisible()) {
        pagePicker_ = new DownloadsPagePicker(model_, prompt->entry, this);
        pagePicker_->present();
    }
}

void DownloadsWorkspaceView::dragEnterEvent(QDragEnterEvent* event) {
    // Looks only at the formats on offer. What the addresses are is sorted out at the drop, where
    // an unsuitable file gets a notice.
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) {
        event->acceptProposedAction();
    }
}

void DownloadsWorkspaceView::dropEvent(QDropEvent* event) {
    acceptDrop(*event->mimeData());
    event->acceptProposedAction();
}

// Sorts a drop three ways, and one drop may use all of them: a web link, "a.TORRENT" and "b.pdf"
// together add the link, add the torrent and show the notice. Links go straight to the model, so
// text being typed in the link field is left alone.
void DownloadsWorkspaceView::acceptDrop(const QMimeData& data) {
    QStringList lines;
    QStringList torrents;
    bool otherFile = false;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) {
            lines << url.toString();
        } else if (QFileInfo(url.toLocalFile()).suffix().compare(u"torrent", Qt::CaseInsensitive) == 0) {
            // Chosen by the last suffix in any case: "a.TORRENT" counts, "a.torrent.txt" does not.
            torrents << url.toLocalFile();
        } else {
            otherFile = true;
        }
    }
    if (!torrents.isEmpty()) {
        model_.addTorrentFiles(torrents);
    }
    if (otherFile) {
        // An English key, looked up when the page shows it.
        model_.setNotice(QString::fromUtf8(QT_TRANSLATE_NOOP(
            "Localizable", "Only .torrent files can be dropped here. Drop web links to download them.")));
    }
    // A drag of files can carry their paths as text too. Returning here keeps the fallback below
    // from adding those paths as links when the files have already been dealt with.
    if (lines.isEmpty() && (otherFile || !torrents.isEmpty())) {
        return;
    }
    // Text is used only when no web address was found, since a dragged link often comes in both
    // forms and would otherwise be added twice.
    if (lines.isEmpty() && data.hasText()) {
        lines << data.text();
    }
    // One link per line, the same form the link field passes on.
    model_.addLinks(lines.join(u'\n'));
}

// The texts were set from code, so Qt does not replace them by itself when the language changes.
void DownloadsWorkspaceView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void DownloadsWorkspaceView::retranslate() {
    title_->setText(Localizer::tr("Downloads"));
    subtitle_->setText(Localizer::tr("Download files, videos, web page links and torrents."));
    links_->setPlaceholderText(
        Localizer::tr("Paste links, one per line: files, video pages, web pages or magnet links"));
    links_->setAccessibleName(Localizer::tr("Links to download"));
    add_->setText(Localizer::tr("Add Links"));
    addTorrent_->setText(Localizer::tr("Add Torrent File…"));
    saveTo_->setText(Localizer::tr("Save to"));
    // Heard for what it is, with the folder as its description: a path that fits whole would
    // otherwise name it by its value, and one cut short would be heard cut.
    destination_->setAccessibleName(Localizer::tr("Save to"));
    change_->setText(Localizer::tr("Change…"));
    settingsButton_->setText(Localizer::tr("Settings"));
    resumeAll_->setText(Localizer::tr("Resume All"));
    clearCompleted_->setText(Localizer::tr("Clear Completed"));
    refreshDestination();
    refreshNotice();
    refreshStorageNotice();
    refreshBanner();
    refreshHints();
    // Rows are given the item they already hold, so that they write their texts again in the new
    // language.
    for (DownloadRow* row : std::as_const(rows_)) {
        row->display(row->item(), model_.live().contains(row->item().id)
                                      ? std::optional<DownloadLiveStats>(model_.live().value(row->item().id))
                                      : std::nullopt);
    }
    refreshQueue();
}

// cleanPath comes first because its result uses "/"; toNativeSeparators then turns that into the
// platform's form. "/data/Downloads/" is shown as "/data/Downloads".
void DownloadsWorkspaceView::refreshDestination() {
    // The folder's address ends in "/" (the default one does); a folder is named without it, as
    // every sentence names it.
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(model_.settings().destination.toLocalFile()));
    destination_->setFullText(folder);
    destination_->setAccessibleDescription(folder);
}

void DownloadsWorkspaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Side by side needs the buttons, the gap and a destination of a useful width.
    const int needed = add_->sizeHint().width() + addTorrent_->sizeHint().width() +
                       settingsButton_->sizeHint().width() + saveTo_->sizeHint().width() +
                       change_->sizeHint().width() + 240 + 48 + 60;
    // If the five size hints add up to 440, the limit is 440 + 348 = 788: a page 787 wide puts the
    // destination under the buttons, one 788 wide keeps them on one line.
    controls_->setDirection(width() < needed ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// The model holds the English key and the lookup happens here, so a notice already on show changes
// language when retranslate calls this.
void DownloadsWorkspaceView::refreshNotice() {
    notice_->setVisible(model_.notice().has_value());
    noticeText_->setText(model_.notice() ? localizedStringForAppLanguage(*model_.notice()) : QString());
}

void DownloadsWorkspaceView::refreshStorageNotice() {
    using Kind = DownloadsStorageNotice::Kind;
    // Notices that stand together share one box, one per line, in the model's order. For the two
    // "set aside" kinds the detail goes into the quotation marks unchanged; for the others it
    // passes through noticeDetail and asSentence, because more text may follow it.
    QStringList sentences;
    for (const DownloadsStorageNotice& notice : model_.storageNotices()) {
        switch (notice.kind) {
            case Kind::queueSetAside:
                sentences << Localizer::tr(
                    "Saved downloads could not be read and were set aside as “%@”. The list starts empty.",
                    notice.detail);
                break;
            case Kind::settingsSetAside:
                sentences << Localizer::tr(
                    "The downloads settings could not be read and were set aside as “%@”. The defaults are "
                    "used until "
                    "you change them.",
                    notice.detail);
                break;
            // The details are sentences of their own (a file error's, ending in its reason):
            // they follow ours rather than sit in parentheses inside it.
            case Kind::queueUnreadable:
                sentences << Localizer::tr(
                    "Saved downloads could not be read. %@ They are left as they are, and the list is not "
                    "saved over them.",
                    asSentence(noticeDetail(notice)));
                break;
            case Kind::settingsUnreadable:
                sentences << Localizer::tr(
                    "The downloads settings could not be read. %@ They are left as they are, and changes "
                    "are not saved over them.",
                    asSentence(noticeDetail(notice)));
                break;
            case Kind::queueNotSaved:
                sentences << Localizer::tr(
                    "The download list could not be saved. %@ It is kept while Brimvale runs and saved "
                    "again as soon as it can be.",
                    asSentence(noticeDetail(notice)));
                break;
            case Kind::settingsNotSaved:
                sentences << Localizer::tr("The downloads settings could not be saved. %@",
                                           asSentence(noticeDetail(notice)));
                break;
        }
    }
    storageNotice_->setVisible(!sentences.isEmpty());
    storageNoticeText_->setText(sentences.join(u'\n'));
}

void DownloadsWorkspaceView::showEvent(QShowEvent* event) {
    // Tools installed while the page was away are found, and their hints go.
    model_.refreshTools();
    QWidget::showEvent(event);
    // Qt marks the widget visible before it sends this event, so the visibility test in
    // refreshPrompt passes and a waiting prompt gets its sheet now.
    refreshPrompt();
}

// Rebuilds the hints only when the list of missing tools differs from the one on show, order
// included. Entries change often, and hints that still apply keep their widgets and whatever state
// those have.
void DownloadsWorkspaceView::refreshHints() {
    const std::vector<DownloadHelperTool> missing = missingDownloadTools(model_.items(), model_.tools());
    std::vector<DownloadHelperTool> shown;
    for (int i = 0; i < hints_->count(); ++i) {
        // The cast is unchecked, so nothing but DownloadToolHint widgets may be put into hints_.
        shown.push_back(static_cast<DownloadToolHint*>(hints_->itemAt(i)->widget())->tool());
    }
    if (shown == missing) {
        return;
    }
    // takeAt hands over the layout item but not the widget in it, so both are disposed of; it
    // returns null once the layout is empty, which ends the loop. The page still owns the old
    // widget until its late deletion, so without hiding it would stay visible beside the new
    // hints.
    while (QLayoutItem* item = hints_->takeAt(0)) {
        // Later: the click of the hint's own button may be what brought us here.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    for (const DownloadHelperTool tool : missing) {
        hints_->addWidget(new DownloadToolHint(model_, tool, this));
    }
}

// No signal is connected to this directly. refreshQueue calls it last, so the count follows the
// entries; at zero the banner is hidden.
void DownloadsWorkspaceView::refreshBanner() {
    const int interrupted = model_.interruptedCount();
    banner_->setVisible(interrupted > 0);
    bannerText_->setText(Localizer::tr("Downloads paused when Brimvale quit: %d", interrupted));
}

// Matches the rows to the visible entries and reuses those that exist. With rows A, B, C and
// visible entries C, A, the loop takes C and A out of rows_ and places them at 0 and 1; B is left
// in rows_ and is removed, and the kept rows become the new map.
void DownloadsWorkspaceView::refreshQueue() {
    const std::vector<DownloadItem> visible = model_.visibleItems();
    QHash<QUuid, DownloadRow*> kept;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const DownloadItem& entry = visible[i];
        DownloadRow* row = rows_.take(entry.id);
        if (!row) {
            row = new DownloadRow(model_, this);
        }
        // Inserting a row that is already in the layout moves it, as Qt first takes it out of its
        // old place. Positions before i are settled by then, so the index is within range.
        queue_->insertWidget(int(i), row);
        // The contains test keeps "no live figures" apart from figures that are zero, since
        // value() would return a default object for an unknown identifier.
        row->display(entry, model_.live().contains(entry.id)
                                ? std::optional<DownloadLiveStats>(model_.live().value(entry.id))
                                : std::nullopt);
        kept.insert(entry.id, row);
    }
    for (DownloadRow* gone : std::as_const(rows_)) {
        // Deleted late because a button in the row itself may have started the change that removes
        // it.
        gone->deleteLater();
    }
    // From here on row() finds just the entries on show; one hidden by the filter gives null.
    rows_ = kept;
    emptyState_->setVisible(visible.empty());
    // Tells an empty list from an empty filter: with two failed entries and the Completed filter,
    // the title is "Nothing here".
    emptyTitle_->setText(model_.items().empty() ? Localizer::tr("No downloads yet")
                                                : Localizer::tr("Nothing here"));
    empty_->setText(Localizer::tr("Paste links above, or drop web links and .torrent files here."));
    // Each segment counts what it would show.
    for (int i = 0; i < int(kFilterTitles.size()); ++i) {
        // Gives "Completed 3", for example. The counts come from the model for each filter, so
        // they do not depend on the one selected.
        filters_->button(i)->setText(
            localizedStringForAppLanguage(QString::fromUtf8(kFilterTitles[std::size_t(i)])) + u' ' +
            QString::number(model_.count(kAllDownloadFilters[std::size_t(i)])));
    }
    clearCompleted_->setVisible(model_.hasCompleted());
    refreshBanner();
}

// The field is cleared only if the model returns something for the text; otherwise the text stays
// for the user to correct. Clearing fires textChanged, which empties the model's text and disables
// the button.
void DownloadsWorkspaceView::addLinks() {
    const QString text = links_->toPlainText();
    if (!model_.addLinks(text).empty()) {
        links_->clear();
    }
}

void DownloadsWorkspaceView::chooseTorrentFiles() {
    // One chooser at a time: a second request brings the open one to the front.
    if (torrentChooser_) {
        torrentChooser_->raise();
        return;
    }
    auto* chooser = new QFileDialog(this, Localizer::tr("Add Torrent File…"));
    chooser->setObjectName(QStringLiteral("downloadsTorrentChooser"));
    // Closing destroys the dialog, which sets torrentChooser_ back to null, so the next click
    // makes a new one.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setFileMode(QFileDialog::ExistingFiles);
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    startInLastFolder(*chooser, QStringLiteral("downloads.torrent"));
    chooser->setNameFilters({Localizer::tr("Torrent Files") + QStringLiteral(" (*.torrent *.TORRENT)"),
                             Localizer::tr("All Files") + QStringLiteral(" (*)")});
    chooser->setLabelText(QFileDialog::Accept, Localizer::tr("Add"));
    chooser->setWindowModality(Qt::WindowModal);
    connect(chooser, &QFileDialog::filesSelected, this, [this](const QStringList& paths) {
        if (!paths.isEmpty()) {
            model_.addTorrentFiles(paths);
        }
    });
    torrentChooser_ = chooser;
    // open() returns at once, unlike exec(); the chosen paths arrive later through filesSelected.
    chooser->open();
}

void DownloadsWorkspaceView::chooseDestination() {
    // Blocks until the dialog is closed. Cancelling gives an empty string, and the destination
    // stays as it was; a new one reaches the label through settingsChanged.
    const QString folder = QFileDialog::getExistingDirectory(this, Localizer::tr("Save to"),
                                                             model_.settings().destination.toLocalFile());
    if (!folder.isEmpty()) {
        model_.setDestination(QUrl::fromLocalFile(folder));
    }
}

}  // namespace brimvale
