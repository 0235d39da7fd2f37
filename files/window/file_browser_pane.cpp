/*
 * Shows one folder as a path bar, a selection bar, rows and a status line, and passes what the
 * user does to its owner as signals and callbacks. The owner hands in a whole state with
 * setInputs() and setSelection(), and both lead to refresh(), which sets the widgets from inputs_
 * and selection_. Browsing changes nothing here by itself: the pane emits the wanted path and
 * shows it once new inputs arrive. Selection is different: an edit is kept and drawn at once, then
 * announced. build() has to run before retranslate() and refresh(), which use the widgets it
 * makes.
 */
#include "files/window/file_browser_pane.h"

#include "files/window/elided_label.h"
#include "files/window/file_action_style.h"
#include "files/window/file_browser_pane_parts.h"
#include "files/window/file_drag_selection.h"
#include "files/window/file_entry_delegate.h"
#include "files/window/file_entry_list_model.h"
#include "files/window/file_window_texts.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace brimvale {

namespace {

QToolButton* pathButton(const QString& text, const QString& objectName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setMinimumSize(40, 44);
    return button;
}

QWidget* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is drawn in the WindowText colour, so the palette is what tints it.
    QPalette palette = line->palette();
    QColor color = AppTheme::secondaryText.resolved();
    color.setAlphaF(0.25);
    palette.setColor(QPalette::WindowText, color);
    line->setPalette(palette);
    return line;
}

void setCardBackground(QWidget* widget) {
    // Without this a child widget does not paint its Window colour, and the pane's own background
    // would show through.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, AppTheme::cardBackground.resolved());
    widget->setPalette(palette);
}

QLabel* captionLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSizeF(9);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    label->setPalette(palette);
    return label;
}

}  // namespace

FileBrowserPane::FileBrowserPane(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setAttribute(Qt::WA_StyledBackground);
    build();
    retranslate();
    refresh();
}

FileBrowserPane::~FileBrowserPane() = default;

// Sets only the words that do not depend on state. Texts that carry a count, a path or a status
// belong to refresh().
void FileBrowserPane::retranslate() {
    connectedDot_->setAccessibleName(Localizer::tr("Connected"));
    // What the path bar's symbols do, shown and spoken.
    const std::pair<QToolButton*, QString> helps[] = {
        {up_, Localizer::tr("Up one level")},
        {roots_, Localizer::tr("Shared folders")},
        {refresh_, Localizer::tr("Refresh")},
        {actionsMenu_, Localizer::tr("File actions")},
    };
    for (const auto& [button, help] : helps) {
        button->setToolTip(help);
        button->setAccessibleName(help);
    }
    nameHeading_->setText(Localizer::tr("Name"));
    sizeHeading_->setText(Localizer::tr("Size"));
    modifiedHeading_->setText(Localizer::tr("Modified"));
    more_->setText(Localizer::tr("Load more"));
    import_->setText(QStringLiteral("\u2295  ") + Localizer::tr("Import from Files or Photos"));
    import_->setAccessibleName(Localizer::tr("Import from Files or Photos"));  // its words, not its glyph
    list_->setAccessibleName(Localizer::tr("Files"));
}

void FileBrowserPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The order matters: retranslate() gives the actions button its plain name, and refresh()
        // then replaces it with the one that tells the number selected.
        retranslate();
        refresh();
    }
}

// Runs once, from the constructor, while inputs_ still has its defaults. Widgets are added from
// top to bottom, and which of them show is left to refresh().
void FileBrowserPane::build() {
    auto* layout = new QVBoxLayout(this);
    // One pixel on each side keeps the children off the outline that paintEvent() draws.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("filePaneHeader"));
    setCardBackground(header_);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setSpacing(12);
    headerIcon_ = new TolmIcon(inputs_.deviceIcon, 25, header_);
    headerIcon_->setFixedWidth(32);
    headerRow->addWidget(headerIcon_);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    headerTitle_ = new QLabel(header_);
    headerTitle_->setObjectName(QStringLiteral("filePaneTitle"));
    QFont headline = headerTitle_->font();
    headline.setBold(true);
    headerTitle_->setFont(headline);
    headerSubtitle_ = captionLabel(header_);
    titles->addWidget(headerTitle_);
    titles->addWidget(headerSubtitle_);
    headerRow->addLayout(titles, 1);
    connectedDot_ = new QLabel(QStringLiteral("\u25CF"), header_);
    connectedDot_->setObjectName(QStringLiteral("filePaneConnected"));
    connectedDot_->setStyleSheet(QStringLiteral("color: #30C050; font-size: 8px;"));
    headerRow->addWidget(connectedDot_);
    layout->addWidget(header_);

    auto* pathBar = new QHBoxLayout;
    pathBar->setSpacing(6);
    pathBar->setContentsMargins(8, 4, 8, 4);
    up_ = pathButton(QStringLiteral("\u2039"), QStringLiteral("filePaneUp"), this);
    roots_ = pathButton(QString(), QStringLiteral("filePaneRoots"), this);
    roots_->setMinimumSize(36, 44);
    auto* rootsIcon = new TolmIcon(QStringLiteral("folder"), 18, roots_);
    rootsIcon->setColor(AppTheme::accent.resolved());
    // The icon lies on top of the button and would otherwise take the clicks meant for it.
    rootsIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Centres the icon by hand in the button's smallest size: 7 + 22 + 7 = 36 across and 11 + 22 +
    // 11 = 44 down.
    rootsIcon->setGeometry(7, 11, 22, 22);
    location_ = new ElidedLabel(this);
    location_->setObjectName(QStringLiteral("filePaneLocation"));
    refresh_ = pathButton(QStringLiteral("\u21BB"), QStringLiteral("filePaneRefresh"), this);
    actionsMenu_ = pathButton(QStringLiteral("\u2630"), QStringLiteral("filePaneActions"), this);
    actionsMenu_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(actionsMenu_);
    actionsMenu_->setMenu(menu);
    // The menu is filled afresh each time it opens, so its words follow the current selection,
    // inputs and language without refresh() having to touch it.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        // Comparing counts stands for comparing names, which holds as long as the selection names
        // listed entries. The test for an empty folder is needed because 0 equals 0 there and
        // would offer "Deselect all".
        const bool all =
            !inputs_.entries.empty() && selection_.size() == static_cast<qsizetype>(inputs_.entries.size());
        QAction* selectAll =
            menu->addAction(all ? Localizer::tr("Deselect all") : Localizer::tr("Select all"));
        selectAll->setEnabled(!inputs_.loading);
        connect(selectAll, &QAction::triggered, this, &FileBrowserPane::toggleSelectAll);
        if (inputs_.importFiles) {
            connect(menu->addAction(Localizer::tr("Import from Files or Photos")), &QAction::triggered, this,
                    &FileBrowserPane::importRequested);
        }
    });
    pathBar->addWidget(up_);
    pathBar->addWidget(roots_);
    pathBar->addWidget(location_, 1);
    pathBar->addWidget(refresh_);
    pathBar->addWidget(actionsMenu_);
    layout->addLayout(pathBar);
    connect(up_, &QToolButton::clicked, this, &FileBrowserPane::goUpOneLevel);
    // An empty path means the list of shared folders.
    connect(roots_, &QToolButton::clicked, this, [this] { Q_EMIT browseRequested(QString()); });
    connect(refresh_, &QToolButton::clicked, this, &FileBrowserPane::refreshRequested);

    selectionBar_ = new QWidget(this);
    auto* selectionRow = new QHBoxLayout(selectionBar_);
    selectionRow->setContentsMargins(14, 6, 14, 6);
    summary_ = captionLabel(selectionBar_);
    summary_->setObjectName(QStringLiteral("filePaneSummary"));
    action_ = new QPushButton(selectionBar_);
    action_->setObjectName(QStringLiteral("filePaneAction"));
    applyFileActionStyle(action_, true);
    selectAll_ = new QPushButton(selectionBar_);
    selectAll_->setObjectName(QStringLiteral("filePaneSelectAll"));
    selectAll_->setFlat(true);
    selectAll_->setMinimumHeight(44);
    selectionRow->addWidget(summary_, 1);
    selectionRow->addSpacing(4);
    selectionRow->addWidget(action_);
    selectionRow->addWidget(selectAll_);
    layout->addWidget(selectionBar_);
    connect(action_, &QPushButton::clicked, this, &FileBrowserPane::transferRequested);
    connect(selectAll_, &QPushButton::clicked, this, &FileBrowserPane::toggleSelectAll);

    headings_ = new QWidget(this);
    setCardBackground(headings_);
    auto* headingRow = new QHBoxLayout(headings_);
    headingRow->setContentsMargins(16, 9, 16, 9);
    nameHeading_ = captionLabel(headings_);
    nameHeading_->setObjectName(QStringLiteral("filePaneNameHeading"));
    sizeHeading_ = captionLabel(headings_);
    sizeHeading_->setObjectName(QStringLiteral("filePaneSizeHeading"));
    sizeHeading_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width keeps this column in place whatever the length of the translated heading.
    sizeHeading_->setFixedWidth(70);
    modifiedHeading_ = captionLabel(headings_);
    modifiedHeading_->setObjectName(QStringLiteral("filePaneModifiedHeading"));
    modifiedHeading_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    modifiedHeading_->setFixedWidth(120);
    headingRow->addWidget(nameHeading_, 1);
    headingRow->addWidget(sizeHeading_);
    headingRow->addWidget(modifiedHeading_);
    layout->addWidget(headings_);
    layout->addWidget(divider(this));

    rows_ = new FileEntryListModel(this);
    delegate_ = new FileEntryDelegate(this);
    list_ = new FileEntryListView(this);
    list_->setObjectName(QStringLiteral("filePaneList"));
    list_->setModel(rows_);
    list_->setItemDelegate(delegate_);
    list_->setDragEnabled(true);
    list_->setAutoFillBackground(false);
    list_->viewport()->setAutoFillBackground(false);
    // Returning null means there is nothing to drag. The row is checked against what is shown now,
    // since the index comes from the view and is used to reach into the vector.
    list_->dragData = [this](const QModelIndex& index) -> QMimeData* {
        if (!drag || inputs_.directoriesOnly || index.row() >= static_cast<int>(rows_->shown().size())) {
            return nullptr;
        }
        return drag(rows_->shown()[static_cast<std::size_t>(index.row())]);
    };
    connect(list_, &FileEntryListView::rowPressed, this, [this](const QModelIndex& index, bool onCheckbox) {
        if (index.row() >= static_cast<int>(rows_->shown().size())) {
            return;
        }
        // Copied on purpose: toggling or opening the entry can lead to refresh(), which gives
        // rows_ new entries while this one is still in use.
        const RemoteFileEntry entry = rows_->shown()[static_cast<std::size_t>(index.row())];
        // When only folders are listed there are no checkboxes, so a press anywhere on a row opens
        // it.
        if (onCheckbox && !inputs_.directoriesOnly) {
            toggleSelection(entry.name);
        } else {
            if (entry.directory) {
                // Started before the folder is opened, because whoever receives browseRequested
                // may change the pane before the call returns.
                openedByClick_.start();
            }
            openOrToggle(entry);
        }
    });
    // At least three rows, whatever the window's height: below that the window scrolls instead.
    list_->setMinimumHeight(3 * FileEntryDelegate::kRowHeight + 2 * list_->frameWidth());
    layout->addWidget(list_, 1);

    // The status line sits right under the rows; the box takes the room the rows leave.
    statusBox_ = new QWidget(this);
    auto* statusColumn = new QVBoxLayout(statusBox_);
    statusColumn->setContentsMargins(0, 0, 0, 0);
    status_ = new QLabel(statusBox_);
    status_->setObjectName(QStringLiteral("filePaneStatus"));
    status_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    status_->setWordWrap(true);
    // Lets eventFilter() see double-clicks on the label before the label acts on them.
    status_->installEventFilter(this);
    statusColumn->addWidget(status_);
    statusColumn->addStretch(1);
    layout->addWidget(statusBox_, 1);

    more_ = new QPushButton(this);
    more_->setObjectName(QStringLiteral("filePaneMore"));
    more_->setFlat(true);
    connect(more_, &QPushButton::clicked, this, &FileBrowserPane::moreRequested);
    layout->addWidget(more_);
    import_ = new QPushButton(this);
    import_->setObjectName(QStringLiteral("filePaneImport"));
    import_->setFlat(true);
    import_->setStyleSheet(QStringLiteral("text-align: left; padding: 16px;"));
    connect(import_, &QPushButton::clicked, this, &FileBrowserPane::importRequested);
    layout->addWidget(import_);

    footer_ = new QWidget(this);
    auto* footerColumn = new QVBoxLayout(footer_);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(0);
    footerColumn->addWidget(divider(footer_));
    footerText_ = captionLabel(footer_);
    footerText_->setObjectName(QStringLiteral("filePaneFooter"));
    footerText_->setContentsMargins(14, 14, 14, 14);
    footerColumn->addWidget(footerText_);
    layout->addWidget(footer_);

    // Belongs to no layout, so resizeEvent() and setTargeted() give it its size. Made last, it
    // starts above its siblings.
    overlay_ = new FilePaneDropOverlay(this);
}

// Leaves selection_ alone. An owner that moves to another folder also has to send the selection
// that goes with it through setSelection().
void FileBrowserPane::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    refresh();
}

void FileBrowserPane::setSelection(const QSet<QString>& selection) {
    // Stops the round trip when an owner sends back the selection it has just been told of by
    // selectionEdited.
    if (selection_ == selection) {
        return;
    }
    // No signal is sent from here: selectionEdited reports the user's edits, not the owner's.
    selection_ = selection;
    refresh();
}

// Works everything out again from inputs_ and selection_ and keeps no record of what changed, so
// it may be called at any time after build(). A new widget that depends on state needs its line
// here.
void FileBrowserPane::refresh() {
    const Inputs& in = inputs_;
    const bool compact = in.compactHeight;
    const QString sharedFolders = Localizer::tr("Shared folders");

    header_->setVisible(in.showDeviceHeader);
    header_->layout()->setContentsMargins(compact ? 8 : 16, compact ? 8 : 16, compact ? 8 : 16,
                                          compact ? 8 : 16);
    // The cast holds because build() puts a TolmIcon here.
    static_cast<TolmIcon*>(headerIcon_)->setName(in.deviceIcon);
    headerTitle_->setText(in.title);
    headerSubtitle_->setVisible(!compact);
    headerSubtitle_->setText(in.path.isEmpty() ? sharedFolders
                                               : joinedPathText(in.path, QStringLiteral(" / ")));
    connectedDot_->setVisible(in.connected);

    // There is nothing above the shared folders, and while a listing is loading no second one
    // should be asked for.
    up_->setEnabled(!in.path.isEmpty() && !in.loading);
    refresh_->setEnabled(!in.loading);
    location_->setFullText(in.path.isEmpty() ? sharedFolders
                                             : joinedPathText(in.path, QStringLiteral("  \u203A  ")));
    // The menu and the selection bar exclude each other. With files listed, a compact pane without
    // the action button gets the menu, and any other gets the bar; when only folders are listed,
    // neither shows.
    actionsMenu_->setVisible(compact && !in.directoriesOnly && !in.showAction);
    // The compact pane hides the summary, so the number selected is spoken here.
    actionsMenu_->setAccessibleName(Localizer::tr("File actions, %lld selected", qint64(selection_.size())));

    const bool selectionBar = !in.directoriesOnly && (!compact || in.showAction);
    selectionBar_->setVisible(selectionBar);
    selectionBar_->layout()->setContentsMargins(14, compact ? 0 : 6, 14, compact ? 0 : 6);
    summary_->setText(selectionSummary());
    action_->setVisible(in.showAction);
    action_->setText(in.actionTitle);
    action_->setEnabled(in.canTransfer);
    // The action button and this one take turns in the bar, depending on showAction.
    selectAll_->setVisible(!in.showAction);
    const bool all = selection_.size() == static_cast<qsizetype>(in.entries.size()) && !in.entries.empty();
    selectAll_->setText(all ? Localizer::tr("Deselect all") : Localizer::tr("Select all"));
    selectAll_->setEnabled(!in.loading);
    headings_->setVisible(selectionBar && !compact);
    modifiedHeading_->setVisible(in.showDates);

    // These values go by position, so their order must match the delegate's layout type. The first
    // and the last both come from directoriesOnly, one the reverse of the other.
    delegate_->setLayout({!in.directoriesOnly, in.showDates, in.showAction, in.directoriesOnly});
    list_->checkboxes = !in.directoriesOnly;
    // Depends on whether a drag callback is set, so one assigned later takes effect at the next
    // refresh().
    list_->setDragEnabled(static_cast<bool>(drag) && !in.directoriesOnly);
    rows_->setEntries(in.entries, in.directoriesOnly);
    // Only the drawn selection is emptied while folders alone are listed; selection_ itself stays.
    rows_->setSelection(in.directoriesOnly ? QSet<QString>() : selection_);
    // The old rows may still be on screen while the next folder loads, and a press on one would
    // act on the wrong listing.
    list_->setEnabled(!in.loading);
    // The delegate's layout and the checkbox flag do not pass through rows_, so the repaint is
    // asked for here.
    list_->viewport()->update();

    // One status line after the rows, first match wins.
    QString status;
    QString style;
    // Loading comes first, so an error still held in the inputs is not shown while a new listing
    // is under way.
    if (in.loading) {
        status = Localizer::tr("Loading\u2026");
        style = QStringLiteral("padding: 24px;");
    } else if (in.error) {
        // The error's text is itself the key to translate. The temporary bytes last until the call
        // has returned.
        status = Localizer::tr(in.error->toUtf8().constData());
        style = QStringLiteral("padding: 20px; color: #D03030;");
    } else if (in.entries.empty()) {
        // The tags make the label read this as rich text, so the translated words are escaped to
        // keep a stray "<" or "&" from being taken for markup.
        status = QStringLiteral("<b>%1</b><br>%2")
                     .arg(Localizer::tr("This folder is empty").toHtmlEscaped(),
                          Localizer::tr("Transfer files here from the other device.").toHtmlEscaped());
        style = QStringLiteral("padding-top: 30px;");
    }
    status_->setText(status);
    status_->setStyleSheet(style);
    // A failure's sentence may be copied; "Loading…" and the empty folder's words are not text to
    // select (a double-click that opened a folder selected a word of them).
    status_->setTextInteractionFlags(in.error && !in.loading ? Qt::TextSelectableByMouse
                                                             : Qt::NoTextInteraction);
    // Asks rows_ and not in.entries, because rows_ was also told whether to list folders only. If
    // it shows none while in.entries has some, no status is set, and the empty list stays visible
    // to fill the space.
    const bool rowsShown = rows_->rowCount() > 0;
    list_->setVisible(rowsShown || status.isEmpty());
    statusBox_->setVisible(!status.isEmpty());
    QVBoxLayout* column = static_cast<QVBoxLayout*>(layout());
    // Whichever part has something to show takes the spare height. With rows and "Loading…"
    // together the list gets 1 and the box 0, so the line stays just below the rows; with a status
    // alone the box gets it all.
    column->setStretchFactor(list_, rowsShown || status.isEmpty() ? 1 : 0);
    column->setStretchFactor(statusBox_, rowsShown ? 0 : 1);

    more_->setVisible(in.nextPage);
    import_->setVisible(in.importFiles && !in.directoriesOnly);
    footer_->setVisible(in.directoriesOnly || (in.showAction && !compact));
    footerText_->setText(
        in.path.isEmpty() ? Localizer::tr("Open a folder to choose a destination")
                          : Localizer::tr("Destination: %@", joinedPathText(in.path, QStringLiteral(" / "))));
    overlay_->setPath(in.path);
    overlay_->raise();
}

// Returning true ends the event here. The timer is not valid until a folder has been opened by a
// click. With an interval of 400 ms, a double-click 250 ms after opening is dropped, while one at
// 600 ms reaches the label and can select a word of an error.
bool FileBrowserPane::eventFilter(QObject* watched, QEvent* event) {
    // The second click of a double-click that opened a folder lands on whatever the folder shows
    // in its place: it selects nothing there.
    if (watched == status_ && event->type() == QEvent::MouseButtonDblClick && openedByClick_.isValid() &&
        openedByClick_.elapsed() <= QApplication::doubleClickInterval()) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Counts every selected name but adds up sizes for files only. A folder with files of 1000 and 500
// bytes gives "3 selected" and the text for 1500 bytes.
QString FileBrowserPane::selectionSummary() const {
    if (selection_.isEmpty()) {
        return Localizer::tr("Select files or folders");
    }
    std::int64_t bytes = 0;
    // A flag of its own, not a test of bytes above zero, so that a selected file of size 0 still
    // has its size shown.
    bool files = false;
    for (const RemoteFileEntry& entry : inputs_.entries) {
        if (!entry.directory && selection_.contains(entry.name)) {
            bytes += entry.size;
            files = true;
        }
    }
    // A folder's size is not listed: only folders selected is not "Zero KB".
    if (!files) {
        return Localizer::tr("%lld selected", qint64(selection_.size()));
    }
    return Localizer::tr("%lld selected \u00B7 %@", qint64(selection_.size()), byteCountText(bytes));
}

// The one way for the user's edits to take effect. The pane is redrawn before the signal goes out,
// so a receiver finds it already up to date, and a setSelection() with the same names returns at
// once.
void FileBrowserPane::editSelection(QSet<QString> selection) {
    selection_ = std::move(selection);
    refresh();
    Q_EMIT selectionEdited(selection_);
}

void FileBrowserPane::toggleSelection(const QString& name) {
    QSet<QString> selection = selection_;
    // remove() returns false when the name was not selected, which is the case where it has to be
    // added.
    if (!selection.remove(name)) {
        selection.insert(name);
    }
    editSelection(std::move(selection));
}

void FileBrowserPane::toggleSelectAll() {
    // The same comparison of counts as in the menu, but without the test for an empty folder:
    // there 0 equals 0, and clearing leaves the selection empty.
    if (selection_.size() == static_cast<qsizetype>(inputs_.entries.size())) {
        editSelection({});
        return;
    }
    QSet<QString> all;
    // Takes in only the entries handed over so far, not those still waiting behind "Load more".
    for (const RemoteFileEntry& entry : inputs_.entries) {
        all.insert(entry.name);
    }
    editSelection(std::move(all));
}

// Joins the wanted path with "/" but without a leading one: "Reports" from the roots, then
// "Reports/2024" from inside it. A file does nothing when only folders are listed.
void FileBrowserPane::openOrToggle(const RemoteFileEntry& entry) {
    if (entry.directory) {
        Q_EMIT browseRequested(inputs_.path.isEmpty() ? entry.name
                                                      : inputs_.path + QLatin1Char('/') + entry.name);
    } else if (!inputs_.directoriesOnly) {
        toggleSelection(entry.name);
    }
}

// "a/b/c" becomes "a/b", and "a" becomes the empty path of the shared folders. At the roots the
// list is already empty, and removeLast() must not be called on an empty list.
void FileBrowserPane::goUpOneLevel() {
    QStringList parts = inputs_.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!parts.isEmpty()) {
        parts.removeLast();
    }
    Q_EMIT browseRequested(parts.join(QLatin1Char('/')));
}

void FileBrowserPane::setTargeted(bool targeted) {
    targeted_ = targeted;
    overlay_->setGeometry(rect());
    overlay_->setVisible(targeted);
    overlay_->raise();
}

void FileBrowserPane::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    // Takes a selection dragged from a file pane, or URLs as a file manager gives them. Anything
    // else is left unaccepted, so no overlay appears and no drop follows.
    if (data->hasFormat(QString::fromLatin1(kFileSelectionMimeType)) || data->hasUrls()) {
        setTargeted(true);
        event->acceptProposedAction();
    }
}

void FileBrowserPane::dragMoveEvent(QDragMoveEvent* event) {
    // Needs no check of the data: move events come only after dragEnterEvent() has accepted the
    // drag.
    event->acceptProposedAction();
}

void FileBrowserPane::dragLeaveEvent(QDragLeaveEvent*) {
    setTargeted(false);
}

void FileBrowserPane::dropEvent(QDropEvent* event) {
    // A drop is not followed by a leave event, so the overlay has to be hidden here as well.
    setTargeted(false);
    // The callback decides whether the drop is taken; with none set it is ignored, and the drag's
    // source learns that. source() is null when the drag began in another application.
    if (receiveDrop && receiveDrop(*event->mimeData(), event->source())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void FileBrowserPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the overlay over the whole pane if the size changes during a drag.
    overlay_->setGeometry(rect());
}

void FileBrowserPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(shape, AppTheme::pageBackground.resolved());
    QColor outline = palette().color(QPalette::WindowText);
    outline.setAlphaF(0.12);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(shape);
}

}  // namespace brimvale
