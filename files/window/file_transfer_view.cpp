/*
 * Shows this device's files beside the remote ones and turns clicks, selections and drops into
 * requests to FileTransferModel. The state comes from three places: the model's snapshot, its
 * local file browser, and the window's own selections, side, layout and error. Changes in the
 * first two arrive through snapshotChanged() and localChanged(), which compare them with the
 * values last seen and drop selections that no longer apply. Both then call refresh(), which hands
 * the combined state to the panes, strip and queues. Children report back through signals instead
 * of changing one another, so a change to the display nearly always belongs in refresh().
 */
#include "files/window/file_transfer_view.h"

#include "files/window/file_action_style.h"
#include "files/window/file_browser_pane.h"
#include "files/window/file_destination_picker.h"
#include "files/window/file_transfer_model.h"
#include "files/window/file_transfer_queue_view.h"
#include "files/window/file_window_scroll_area.h"
#include "files/window/file_window_strips.h"
#include "files/window/window_computer_name.h"
#include "foundation/controls/accessible_choice.h"
#include "foundation/controls/language_change.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/localizer.h"
#include "foundation/localization/peer_texts.h"
#include "foundation/theme/app_theme.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// Keeps the order of the entries, so two results compared with each other differ after a
// reordering as well as after an added or removed name.
QStringList entryNames(const std::vector<RemoteFileEntry>& entries) {
    QStringList names;
    names.reserve(static_cast<qsizetype>(entries.size()));
    for (const RemoteFileEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

// Selecting a, b, c and then seeing a list of b, c, d leaves b and c. Selected names that went
// away are dropped, and new ones are not picked up.
QSet<QString> keepListed(const QSet<QString>& selection, const QStringList& names) {
    QSet<QString> kept;
    for (const QString& name : selection) {
        if (names.contains(name)) {
            kept.insert(name);
        }
    }
    return kept;
}

// Counts what is no longer active, however it ended: an item that stopped halfway counts like a
// complete one.
qsizetype finishedCount(const std::vector<FileTransferItem>& items) {
    return std::count_if(items.begin(), items.end(),
                         [](const FileTransferItem& item) { return !item.active; });
}

}  // namespace

// The model is held by reference and must outlive the window. The order in the body matters: first
// the values last seen, then the widgets, then the connections, and refresh() at the end, because
// the slots rely on both of the first two.
FileTransferView::FileTransferView(FileTransferModel& model, bool embedded, std::function<void()> onConnect,
                                   QWidget* parent)
    : QWidget(parent),
      model_(model),
      embedded_(embedded),
      onConnect_(std::move(onConnect)),
      hostName_(fileWindowComputerName()) {
    setObjectName(QStringLiteral("fileTransferView"));
    // An embedded view takes its size from its host; it also goes without the close button, which
    // build() hides.
    if (!embedded_) {
        setMinimumSize(920, 640);
        resize(1200, 820);
    }
    const FileTransferSnapshot& snapshot = model_.snapshot();
    // Starting from the current state makes the first snapshotChanged() react to real differences.
    // A model that already holds three finished items does not cause a relisting just because the
    // window opened.
    seenConnection_ = snapshot.connectionID;
    seenAvailable_ = snapshot.available;
    seenRemotePath_ = snapshot.path;
    seenRemoteNames_ = entryNames(snapshot.entries);
    seenFinished_ = finishedCount(snapshot.items);
    // Remembers the number of the last error from before this window. If it opens at 4, the banner
    // leaves error 4 alone and shows number 5.
    engineErrorsBefore_ = snapshot.errorNumber;
    seenLocalPath_ = model_.local().path();
    seenLocalNames_ = entryNames(model_.local().entries());
    build();
    connect(&model_, &FileTransferModel::snapshotChanged, this, &FileTransferView::snapshotChanged);
    connect(&model_, &FileTransferModel::deletingChanged, this, &FileTransferView::refresh);
    connect(&model_.local(), &LocalFileBrowser::changed, this, &FileTransferView::localChanged);
    // Set directly, not through applyLayout(), which skips the refresh when the layout is the same
    // as before; the first refresh is needed in either case.
    layout_ = FileWindowLayout::forSize(size());
    refresh();
}

FileTransferView::~FileTransferView() {
    *alive_ = false;
}

// Makes each widget once, in the order the column shows them from top to bottom. Texts that depend
// on state, and most visibility, are left to refresh(); fixed words are left to retranslate().
void FileTransferView::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The window rearranges itself for the size it gets; the layout of the moment never holds it
    // larger. What does not fit scrolls.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    scroll_ = new FileWindowScrollArea(this);
    scroll_->setObjectName(QStringLiteral("fileWindowScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    content_ = new QWidget(scroll_);
    content_->setObjectName(QStringLiteral("fileWindowContent"));
    content_->setAutoFillBackground(false);
    // refresh() fetches this layout from content_ and casts it to QVBoxLayout to set spacing and
    // margins, so its type must not change.
    auto* column = new QVBoxLayout(content_);
    scroll_->setWidget(content_);
    outer->addWidget(scroll_);

    auto* header = new QHBoxLayout;
    // The widgets are created with the window as parent, but joining the column's layout moves
    // them under content_, and they scroll with it.
    auto* folder = new TolmIcon(QStringLiteral("folder"), 20, this);
    folder->setColor(AppTheme::accent.resolved());
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("fileWindowTitle"));
    QFont titleFont = title_->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    delete_ = new QPushButton(this);
    delete_->setObjectName(QStringLiteral("deleteFiles"));
    delete_->setMinimumHeight(44);
    transfers_ = new QPushButton(this);
    transfers_->setObjectName(QStringLiteral("file-transfers"));
    transfers_->setFlat(true);
    transfers_->setMinimumHeight(44);
    close_ = new QToolButton(this);
    close_->setText(QStringLiteral("\u2715"));
    close_->setAutoRaise(true);
    close_->setObjectName(QStringLiteral("fileWindowClose"));
    close_->setFixedSize(44, 44);
    close_->setVisible(!embedded_);
    header->addWidget(folder);
    header->addWidget(title_);
    header->addStretch(1);
    header->addWidget(delete_);
    header->addWidget(transfers_);
    header->addWidget(close_);
    column->addLayout(header);
    connect(delete_, &QPushButton::clicked, this, &FileTransferView::requestDeletion);
    // In the compact layout the queue below the panes is hidden, so unfolding it would show
    // nothing; the same button opens the sheet instead.
    connect(transfers_, &QPushButton::clicked, this, [this] {
        if (layout_.compact) {
            showTransfersSheet();
        } else {
            // The window's copy of the fold is changed along with the queue because refresh()
            // pushes queueExpanded_ into the queue each time and would otherwise fold it back.
            queueExpanded_ = !queueExpanded_;
            queue_->setExpanded(queueExpanded_);
        }
    });
    connect(close_, &QToolButton::clicked, this, &FileTransferView::closeRequested);

    banner_ = new QWidget(this);
    banner_->setObjectName(QStringLiteral("fileErrorBanner"));
    // The background is tied to the object name set above: rename the widget and the banner loses
    // its colour, while the text rules go on working.
    banner_->setStyleSheet(
        QStringLiteral("#fileErrorBanner { background: rgba(229,57,53,0.08); border-radius: 8px; }"
                       " QLabel, QToolButton { color: #C62828; }"));
    auto* bannerRow = new QHBoxLayout(banner_);
    bannerRow->setContentsMargins(10, 10, 10, 10);
    bannerText_ = new QLabel(banner_);
    bannerText_->setObjectName(QStringLiteral("fileErrorText"));
    bannerText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bannerText_->setWordWrap(true);
    bannerClose_ = new QToolButton(banner_);
    bannerClose_->setObjectName(QStringLiteral("fileErrorClose"));
    bannerClose_->setText(QStringLiteral("\u2715"));
    bannerClose_->setAutoRaise(true);
    bannerRow->addWidget(bannerText_, 1);
    bannerRow->addWidget(bannerClose_);
    column->addWidget(banner_);
    // The sentence may come from this window or from the session, so closing clears both. With
    // just the first cleared, a session error hidden behind it would take its place.
    connect(bannerClose_, &QToolButton::clicked, this, [this] {
        setError(std::nullopt);
        model_.session().clearError();
    });

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("fileAvailabilityNote"));
    note_->setWordWrap(true);
    QPalette notePalette = note_->palette();
    notePalette.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    note_->setPalette(notePalette);
    column->addWidget(note_);

    switches_ = new FileServingSwitches(model_, this);
    column->addWidget(switches_);
    addedFolders_ = new FileAddedFolders(model_, this);
    connect(addedFolders_, &FileAddedFolders::failed, this,
            [this](const QString& sentence) { setError(LocalizedText::written(sentence)); });
    column->addWidget(addedFolders_);

    deviceSwitch_ = new QWidget(this);
    deviceSwitch_->setObjectName(QStringLiteral("file-device-switch"));
    auto* segments = new QHBoxLayout(deviceSwitch_);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    localOption_ = new QPushButton(deviceSwitch_);
    localOption_->setObjectName(QStringLiteral("fileDeviceLocal"));
    remoteOption_ = new QPushButton(deviceSwitch_);
    remoteOption_->setObjectName(QStringLiteral("fileDeviceRemote"));
    // A button group is exclusive by default, which keeps one of the two options checked at a
    // time.
    auto* group = new QButtonGroup(deviceSwitch_);
    for (QPushButton* option : {localOption_, remoteOption_}) {
        option->setCheckable(true);
        readAsOneOfAChoice(option);
        option->setMinimumHeight(32);
        group->addButton(option);
        segments->addWidget(option, 1);
    }
    // Listens to clicked, which setChecked() does not emit. refresh() can thus set the checks
    // without coming back into chooseSide() and clearing the selections.
    connect(localOption_, &QPushButton::clicked, this, [this] { chooseSide(FileSide::local); });
    connect(remoteOption_, &QPushButton::clicked, this, [this] { chooseSide(FileSide::remote); });
    column->addWidget(deviceSwitch_);

    auto* panes = new QHBoxLayout;
    panes->setSpacing(12);
    localPane_ = new FileBrowserPane(this);
    localPane_->setObjectName(QStringLiteral("fileLocalPane"));
    remotePane_ = new FileBrowserPane(this);
    remotePane_->setObjectName(QStringLiteral("fileRemotePane"));
    disconnected_ = makeDisconnectedFilePanel(onConnect_, this);
    panes->addWidget(localPane_, 1);
    panes->addWidget(remotePane_, 1);
    panes->addWidget(disconnected_, 1);
    column->addLayout(panes, 1);

    // The side given to dragData() and handleDrop() is that of the pane itself. For a drop it is
    // therefore where the files land, not where they came from.
    localPane_->drag = [this](const RemoteFileEntry& entry) { return dragData(FileSide::local, entry); };
    localPane_->receiveDrop = [this](const QMimeData& data, QObject* source) {
        return handleDrop(FileSide::local, data, source);
    };
    remotePane_->drag = [this](const RemoteFileEntry& entry) { return dragData(FileSide::remote, entry); };
    remotePane_->receiveDrop = [this](const QMimeData& data, QObject* source) {
        return handleDrop(FileSide::remote, data, source);
    };
    connect(localPane_, &FileBrowserPane::selectionEdited, this, &FileTransferView::selectLocal);
    connect(localPane_, &FileBrowserPane::browseRequested, this,
            [this](const QString& path) { model_.local().browse(path); });
    connect(localPane_, &FileBrowserPane::refreshRequested, this, [this] { model_.local().browse(); });
    connect(localPane_, &FileBrowserPane::transferRequested, this, &FileTransferView::sendSelection);
    connect(localPane_, &FileBrowserPane::importRequested, this, &FileTransferView::startImport);
    connect(remotePane_, &FileBrowserPane::selectionEdited, this, &FileTransferView::selectRemote);
    connect(remotePane_, &FileBrowserPane::browseRequested, this,
            [this](const QString& path) { model_.session().legacy().list(path, 0); });
    // Refreshing lists the current folder again from cursor 0, its beginning; the handler for more
    // entries goes on from the snapshot's next cursor instead.
    connect(remotePane_, &FileBrowserPane::refreshRequested, this,
            [this] { model_.session().legacy().list(model_.snapshot().path, 0); });
    connect(remotePane_, &FileBrowserPane::moreRequested, this, [this] {
        // Without a next cursor there is nothing more to ask for. refresh() offers the next page
        // under the same condition, so this covers a click that comes after the state has changed.
        if (const auto cursor = model_.snapshot().nextCursor) {
            model_.session().legacy().list(model_.snapshot().path, *cursor);
        }
    });
    connect(remotePane_, &FileBrowserPane::transferRequested, this, &FileTransferView::receiveSelection);

    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("filePanesCaption"));
    QPalette captionPalette = caption_->palette();
    captionPalette.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    caption_->setPalette(captionPalette);
    caption_->setAlignment(Qt::AlignCenter);
    column->addWidget(caption_);

    deletingLabel_ = new QLabel(this);
    column->addWidget(deletingLabel_, 0, Qt::AlignHCenter);

    strip_ = new FileDestinationStrip(this);
    column->addWidget(strip_);
    connect(strip_, &FileDestinationStrip::destinationRequested, this,
            &FileTransferView::openDestinationPicker);
    // The strip has one button for both directions. side_ is the side the files come from, so
    // remote means receiving and local means sending.
    connect(strip_, &FileDestinationStrip::transferRequested, this, [this] {
        if (side_ == FileSide::remote) {
            receiveSelection();
        } else {
            sendSelection();
        }
    });

    queue_ = new FileTransferQueueView(this);
    column->addWidget(queue_);
    // Catches a fold made on the queue's own header, so that the next refresh() keeps it. The
    // timer has the window as its context and does not fire once the window is gone.
    connect(queue_, &FileTransferQueueView::expandedChanged, this, [this](bool expanded) {
        queueExpanded_ = expanded;
        if (expanded) {
            // The opened history may lie below the fold: bring it in once it is laid out.
            QTimer::singleShot(0, this, [this] { scroll_->ensureWidgetVisible(queue_, 0, 0); });
        }
    });
    connect(queue_, &FileTransferQueueView::cancelRequested, this, &FileTransferView::cancelTransfer);
    connect(queue_, &FileTransferQueueView::pauseRequested, this,
            [this](const QString& id, bool pause) { model_.session().setPaused(id, pause); });
    retranslate();
}

// Holds the words that depend on the language alone. build() ends with it, and changeEvent() runs
// it again; a text that also depends on state belongs in refresh(), or it would go stale between
// language changes.
void FileTransferView::retranslate() {
    title_->setText(Localizer::tr("File transfer"));
    close_->setAccessibleName(Localizer::tr("Close file transfer"));
    bannerClose_->setAccessibleName(Localizer::tr("Close"));
    deviceSwitch_->setAccessibleName(Localizer::tr("Browse device"));
    caption_->setText(
        Localizer::tr("Select and transfer, or drag to the other side \u00B7 Files are copied; "
                      "originals are kept"));
    deletingLabel_->setText(Localizer::tr("Deleting\u2026"));
}

void FileTransferView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Everything else the window says comes from refresh(); the view state stays as it is.
        retranslate();
        refresh();
    }
}

// Returns the window's own error, in English whatever language the banner uses. An error the
// banner takes from the snapshot is not included.
std::optional<QString> FileTransferView::error() const {
    return error_ ? std::optional<QString>(error_->english()) : std::nullopt;
}

// The conditions common to both directions. Both sides must be at rest, so a remote listing under
// way holds back receiving as well as sending, and so does an error in the local browser. A
// deletion blocks too, whether the model or the snapshot reports it.
bool FileTransferView::transferReady() const {
    const FileTransferSnapshot& snapshot = model_.snapshot();
    const LocalFileBrowser& local = model_.local();
    return snapshot.available && snapshot.directories && !snapshot.listing && !local.loading() &&
           !local.error().has_value() && !model_.loadingFolders() && !model_.deleting() && !snapshot.deleting;
}

// Needs something selected here and a folder open there: the remote path is the destination, and
// while it is empty there is nowhere to send to.
bool FileTransferView::canSend() const {
    return transferReady() && !localSelection_.isEmpty() && !model_.snapshot().path.isEmpty();
}

// The mirror of canSend(): the selection is remote and the destination is the local folder.
bool FileTransferView::canReceive() const {
    return transferReady() && !remoteSelection_.isEmpty() && !model_.local().path().isEmpty();
}

// The folder opposite the chosen side. With side_ at remote the files come from there, so the
// answer is the local path.
QString FileTransferView::destinationFolder() const {
    return side_ == FileSide::remote ? model_.local().path() : model_.snapshot().path;
}

// The folder shown by the given side itself, where destinationFolder() gives the one across from
// side_.
QString FileTransferView::currentFolder(FileSide side) const {
    return side == FileSide::remote ? model_.snapshot().path : model_.local().path();
}

// Passing nothing clears the error. Either way the window is refreshed, so callers need not do it.
void FileTransferView::setError(std::optional<LocalizedText> error) {
    error_ = std::move(error);
    refresh();
}

// Refreshes only when the size falls into a different layout. Dragging the window's edge within
// one layout does not rebuild the panes and queue rows at each step.
void FileTransferView::applyLayout() {
    const FileWindowLayout layout = FileWindowLayout::forSize(size());
    if (layout == layout_) {
        return;
    }
    layout_ = layout;
    refresh();
}

void FileTransferView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

// The first listing and the restoring of folders happen once, at the first showing. Hiding the
// window and showing it again keeps the folder, the selections and the fold.
void FileTransferView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (appeared_) {
        return;
    }
    appeared_ = true;
    queueExpanded_ = false;
    queue_->setExpanded(false);
    // Without a link there is nothing to list yet; snapshotChanged() asks for the same listing
    // when the remote side becomes available.
    if (model_.snapshot().available) {
        listInitialRemote();
    }
    model_.restoreFolders();
}

void FileTransferView::listInitialRemote() {
    model_.session().legacy().list(model_.initialRemotePath(), 0);
}

// Compares the snapshot with the values last seen, one by one, and records each new value so that
// the same change is not handled twice. The connection comes first, because a new one makes the
// selections and messages of the old one meaningless.
void FileTransferView::snapshotChanged() {
    const FileTransferSnapshot& snapshot = model_.snapshot();
    if (snapshot.connectionID != seenConnection_) {
        seenConnection_ = snapshot.connectionID;
        localSelection_.clear();
        remoteSelection_.clear();
        deletion_.reset();
        // What this window said was about the last connection (a refused deletion, a send).
        error_.reset();
        // An open picker was started under the connection that has just been replaced, so it is
        // closed without a choice.
        if (picker_ != nullptr) {
            picker_->reject();
        }
        // The two cases are alternatives: a new connection that also becomes available asks for
        // the first listing once, not twice.
        listInitialRemote();
    } else if (snapshot.available && !seenAvailable_) {
        listInitialRemote();
    }
    seenAvailable_ = snapshot.available;
    const QStringList names = entryNames(snapshot.entries);
    // Selections are bare names and mean something in one folder only. In another folder a file
    // with the same name would appear selected, so a changed path clears them all, while a changed
    // list in the same folder drops just the missing names.
    if (snapshot.path != seenRemotePath_) {
        remoteSelection_.clear();
    } else if (names != seenRemoteNames_) {
        remoteSelection_ = keepListed(remoteSelection_, names);
    }
    seenRemotePath_ = snapshot.path;
    seenRemoteNames_ = names;
    // A transfer that ended may have put a file on either side, so both lists are read again. Any
    // change of the count sets this off, for example from 2 to 3, while mere progress of a running
    // item does not.
    const qsizetype finished = finishedCount(snapshot.items);
    if (finished != seenFinished_) {
        // Recorded before the requests below, so a notification sent from within them finds no
        // difference and does not ask again.
        seenFinished_ = finished;
        model_.local().browse();
        // A remote listing already under way is left to finish, and without a link there is none
        // to ask for. The local folder is read again in either case.
        if (snapshot.available && !snapshot.listing) {
            model_.session().legacy().list(snapshot.path, 0);
        }
    }
    refresh();
}

// Follows the rule of snapshotChanged() for the local side: another folder clears the selection, a
// changed list trims it. The remote selection stays as it is.
void FileTransferView::localChanged() {
    const LocalFileBrowser& local = model_.local();
    const QStringList names = entryNames(local.entries());
    if (local.path() != seenLocalPath_) {
        localSelection_.clear();
    } else if (names != seenLocalNames_) {
        localSelection_ = keepListed(localSelection_, names);
    }
    seenLocalPath_ = local.path();
    seenLocalNames_ = names;
    refresh();
}

// A selection on one side clears the other, so the two are never both filled by selecting and the
// direction of a transfer is clear. An empty selection leaves side_ and the remote side alone:
// clicking a selection away does not turn the strip around.
void FileTransferView::selectLocal(const QSet<QString>& selection) {
    localSelection_ = selection;
    if (!selection.isEmpty()) {
        remoteSelection_.clear();
        side_ = FileSide::local;
    }
    refresh();
}

void FileTransferView::selectRemote(const QSet<QString>& selection) {
    remoteSelection_ = selection;
    if (!selection.isEmpty()) {
        localSelection_.clear();
        side_ = FileSide::remote;
    }
    refresh();
}

// Switching sides drops both selections, even when the side already shown is chosen again. During
// a deletion the call does nothing.
void FileTransferView::chooseSide(FileSide side) {
    if (model_.deleting()) {
        return;
    }
    side_ = side;
    localSelection_.clear();
    remoteSelection_.clear();
    refresh();
}

// Computes the whole display anew from the snapshot, the local browser and the window's own state,
// without relying on what was shown before. Whoever changes one of these calls it afterwards, and
// calling it once too often does no harm beyond the work.
void FileTransferView::refresh() {
    const FileTransferSnapshot& snapshot = model_.snapshot();
    const LocalFileBrowser& local = model_.local();
    const bool available = snapshot.available;
    // Offline counts as two panes even in a narrow window, because the panel about the missing
    // connection takes the remote pane's place.
    const bool twoPanes = layout_.wide || !available;
    const bool deleting = model_.deleting();
    const bool shortHeight = layout_.shortHeight;

    auto* column = static_cast<QVBoxLayout*>(content_->layout());
    column->setSpacing(shortHeight ? 6 : 12);
    // A short window takes precedence over a wide one: short gives 8 even when wide, otherwise
    // wide gives 16 and narrow 12.
    const int padding = shortHeight ? 8 : (layout_.wide ? 16 : 12);
    column->setContentsMargins(padding, padding, padding, padding);

    // Five items with two finished leave three active, and the button then carries the number 3.
    const qsizetype active = static_cast<qsizetype>(snapshot.items.size()) - finishedCount(snapshot.items);
    // The count is of transfers still running: with none, a bare "Transfers" rather than a "0"
    // that reads as if the finished ones had gone.
    const QString transfersLabel =
        active > 0 ? Localizer::tr("Transfers %lld", qint64(active)) : Localizer::tr("Transfers");
    transfers_->setText(QStringLiteral("\u2630  ") + transfersLabel);
    // The list symbol is drawn, not read.
    transfers_->setAccessibleName(transfersLabel);
    delete_->setText(deleting ? Localizer::tr("Deleting\u2026") : Localizer::tr("Delete"));
    delete_->setEnabled(canDelete());
    // The reason shows before the click too, on the button.
    delete_->setToolTip(localSelection_.isEmpty() && !remoteSelection_.isEmpty() &&
                                !snapshot.deletionSupported
                            ? remoteDeletionRefusal()
                            : Localizer::tr("Delete selected files or folders"));

    std::optional<QString> shown;
    // The window's own error goes first. The snapshot's is shown if its number is above the one
    // noted at opening, which keeps errors from before this window out of the banner.
    if (error_) {
        shown = error_->text();
    } else if (snapshot.errorNumber > engineErrorsBefore_ && snapshot.error) {
        shown = localizedPeerText(*snapshot.error);
    }
    banner_->setVisible(shown.has_value());
    if (shown) {
        bannerText_->setText(*shown);
    }
    // Hidden only when the link is up and the other side supports directories. Otherwise it
    // explains which of the two is missing, and a missing link takes precedence.
    note_->setVisible(!(available && snapshot.directories));
    note_->setText(
        QStringLiteral("\u24D8  ") +
        (available ? Localizer::tr("Update Brimvale on the other device to choose destinations and browse "
                                   "files in both directions.")
                   : Localizer::tr("Local files and transfer history are available offline.")));
    switches_->setVisible(!shortHeight);
    // Below 760 the sentences under the switches would take the rows of the lists.
    switches_->setCondensed(layout_.condensed);
    switches_->setStacked(!layout_.wide);
    addedFolders_->setVisible(!shortHeight);

    // The local pane.
    FileBrowserPane::Inputs localInputs;
    localInputs.title = Localizer::tr("This device") + QStringLiteral(" \u00B7 ") + hostName_;
    localInputs.deviceIcon = QStringLiteral("laptopcomputer");
    localInputs.path = local.path();
    localInputs.entries = local.entries();
    localInputs.loading = local.loading();
    localInputs.error = local.error();
    localInputs.actionTitle = Localizer::tr("Send to remote \u2192");
    localInputs.canTransfer = canSend();
    localInputs.showAction = twoPanes && layout_.wide;
    localInputs.showDates = twoPanes && layout_.dates;
    localInputs.showDeviceHeader = twoPanes && layout_.wide;
    localInputs.compactHeight = shortHeight;
    localInputs.importFiles = true;
    if (!layout_.wide && !available) {
        // Narrow and alone beside the disconnected panel: the local pane as in the narrow layout.
        localInputs.showAction = false;
        localInputs.showDeviceHeader = false;
    }
    localPane_->setInputs(std::move(localInputs));
    localPane_->setSelection(localSelection_);
    // A pane is locked while the model deletes, so the selection cannot change under the deletion.
    // The remote pane, the side switch and the strip are locked in the same way.
    localPane_->setEnabled(!deleting);

    // The remote pane.
    FileBrowserPane::Inputs remoteInputs;
    remoteInputs.title = Localizer::tr("Remote") + QStringLiteral(" \u00B7 ") + snapshot.peerName;
    remoteInputs.deviceIcon = QStringLiteral("desktopcomputer");
    remoteInputs.connected = available;
    remoteInputs.path = snapshot.path;
    remoteInputs.entries = snapshot.entries;
    remoteInputs.loading = snapshot.listing;
    remoteInputs.actionTitle = Localizer::tr("\u2190 Receive here");
    remoteInputs.canTransfer = canReceive();
    remoteInputs.nextPage = snapshot.nextCursor.has_value();
    // Simpler than the local rule but with the same effect: this pane is visible only while
    // available, and then twoPanes equals layout_.wide.
    remoteInputs.showAction = twoPanes;
    remoteInputs.showDeviceHeader = twoPanes;
    remoteInputs.showDates = twoPanes && layout_.dates;
    remoteInputs.compactHeight = shortHeight;
    remotePane_->setInputs(std::move(remoteInputs));
    remotePane_->setSelection(remoteSelection_);
    remotePane_->setEnabled(!deleting);

    // With two panes side_ does not matter here. A narrow window with a link shows the one pane
    // side_ names; a narrow one without shows the local pane and the disconnected panel, even if
    // side_ is still remote.
    localPane_->setVisible(twoPanes || side_ == FileSide::local);
    remotePane_->setVisible(available && (twoPanes || side_ == FileSide::remote));
    disconnected_->setVisible(!available);
    caption_->setVisible(twoPanes && !shortHeight && available);
    deviceSwitch_->setVisible(!twoPanes);
    deviceSwitch_->setEnabled(!deleting);
    localOption_->setText(Localizer::tr("This device \u00B7 %@", hostName_));
    remoteOption_->setText(Localizer::tr("Remote \u00B7 %@", snapshot.peerName));
    // When the side turns to remote, the group refuses to uncheck its checked button here, and the
    // local option goes off as the next line checks the other.
    localOption_->setChecked(side_ == FileSide::local);
    remoteOption_->setChecked(side_ == FileSide::remote);
    deletingLabel_->setVisible(!twoPanes && deleting);

    strip_->setVisible(!twoPanes);
    strip_->setEnabled(!deleting);
    FileDestinationStrip::Inputs stripInputs;
    stripInputs.side = side_;
    stripInputs.peerName = snapshot.peerName;
    stripInputs.destinationFolder = destinationFolder();
    // Count and permission are both read from the side the files come from, to match
    // destinationFolder(), which gives the opposite one.
    stripInputs.count = side_ == FileSide::remote ? remoteSelection_.size() : localSelection_.size();
    stripInputs.canTransfer = side_ == FileSide::remote ? canReceive() : canSend();
    stripInputs.shortHeight = shortHeight;
    strip_->setInputs(stripInputs);

    queue_->setVisible(!layout_.compact);
    FileTransferQueueView::Inputs queueInputs;
    queueInputs.items = snapshot.items;
    queueInputs.peerName = snapshot.peerName;
    queueInputs.compact = !layout_.wide || shortHeight;
    queueInputs.canPause = snapshot.directories;
    queueInputs.connected = snapshot.available;
    if (sheetQueue_ != nullptr) {
        // Copied before queueInputs is moved into the window's own queue below; after that move
        // its items could not be relied on.
        FileTransferQueueView::Inputs sheetInputs = queueInputs;
        sheetInputs.compact = false;
        // As a page the queue hides its header and fills the sheet, so the list cannot be folded
        // there.
        sheetInputs.fillsAvailableHeight = true;
        sheetQueue_->setInputs(std::move(sheetInputs));
    }
    queue_->setInputs(std::move(queueInputs));
    // Usually the value the queue already has, in which case nothing is emitted. If it differs,
    // expandedChanged brings the same value back, so there is no loop.
    queue_->setExpanded(queueExpanded_);
    update();
}

// Opens a second queue in a dialog for the compact layout. Pausing and cancelling are wired as for
// the queue in the window, but its expandedChanged is not, so unfolding it leaves queueExpanded_
// alone.
void FileTransferView::showTransfersSheet() {
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("fileTransfersSheet"));
    // open() returns while the dialog is still showing, so the sheet lives on the heap and deletes
    // itself, and the queue inside it, when closed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPalette palette = sheet->palette();
    palette.setColor(QPalette::Window, AppTheme::pageBackground.resolved());
    sheet->setPalette(palette);
    sheet->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(12, 12, 12, 12);
    sheetQueue_ = new FileTransferQueueView(sheet);
    sheetQueue_->setExpanded(true);
    column->addWidget(sheetQueue_, 1);
    // A button of our own: the box says its standard buttons again in Qt's words ("OK") on each
    // change of language.
    auto* buttons = new QDialogButtonBox(sheet);
    QPushButton* done = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("fileTransfersDone"));
    done->setDefault(true);
    sayNowAndOnLanguageChange(*sheet, [sheet, done] {
        sheet->setWindowTitle(Localizer::tr("Transfers"));
        done->setText(Localizer::tr("Done"));
    });
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, sheet, &QDialog::accept);
    connect(sheetQueue_, &FileTransferQueueView::cancelRequested, this, &FileTransferView::cancelTransfer);
    connect(sheetQueue_, &FileTransferQueueView::pauseRequested, this,
            [this](const QString& id, bool pause) { model_.session().setPaused(id, pause); });
    sheet->resize(520, 480);
    // The new queue is still empty: refresh() is what gives it items. Run before open(), it keeps
    // the sheet from first appearing with the text for no transfers.
    refresh();
    sheet->open();
}

// Refuses during a deletion or while another picker is open, so two of them never compete over the
// destination.
void FileTransferView::openDestinationPicker() {
    if (model_.deleting() || picker_ != nullptr) {
        return;
    }
    // The picker browses the side the files go to: with remote files on show it offers local
    // folders.
    const FileSide other = side_ == FileSide::remote ? FileSide::local : FileSide::remote;
    picker_ = new FileDestinationPicker(model_, other, this);
    picker_->setAttribute(Qt::WA_DeleteOnClose);
    picker_->open();
}

// The length of the id decides who gets the request: exactly 64 characters go to the batches, any
// other length to the legacy transfers. Pausing needs no such choice here, as the session takes
// either kind of id.
void FileTransferView::cancelTransfer(const QString& id) {
    if (id.size() == 64) {
        model_.session().batches().cancel(id);
    } else {
        model_.session().legacy().cancel(id);
    }
}

// Paints the page for the scroll area as well, whose viewport and content are told not to fill
// their own background.
void FileTransferView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::pageBackground.resolved());
}

}  // namespace brimvale
