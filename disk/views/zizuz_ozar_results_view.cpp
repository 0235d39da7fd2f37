/*
 * Shows a finished disk scan one folder at a time, as a path strip, an item list, a tile map and a
 * bar for the selection. The open folder, its ancestors, the focused node and the checked nodes
 * are held here; clicks in the list or the map come in as signals, change that state, and the new
 * state is pushed back to both. Navigation goes through showFolder(), which rebuilds the folder
 * with the items already trashed left out. Moving to Trash runs on a pool thread while the view is
 * disabled, and finishMove() then applies the outcome on the main thread without a new scan.
 */
#include "disk/views/zizuz_ozar_results_view.h"

#include "core/path_bytes.h"
#include "disk/views/cleanup_widgets.h"
#include "disk/views/disk_byte_text.h"
#include "disk/views/zizuz_ozar_item_list.h"
#include "disk/views/zizuz_ozar_style.h"
#include "disk/views/zizuz_ozar_tile_map.h"
#include "foundation/controls/safe_answer.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "platform/files/item_revealer.h"
#include "tasks/tasks_separator.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// The size is fixed here because setSymbol() later draws its pixmap at whatever size the label
// has.
QLabel* symbolLabel(QStyle::StandardPixmap pixmap, int side, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(parent->style()->standardIcon(pixmap).pixmap(side, side));
    label->setFixedSize(side, side);
    return label;
}

void setSymbol(QLabel* label, QStyle::StandardPixmap pixmap, const QString& name) {
    label->setPixmap(label->style()->standardIcon(pixmap).pixmap(label->size()));
    // A pixmap does not tell which icon it came from, so the name is kept beside it where it can
    // be read back.
    label->setProperty("symbol", name);
}

QToolButton* pathComponentButton(const QString& title, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setCursor(Qt::PointingHandCursor);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, ToolPalette::accent.resolved());
    button->setPalette(palette);
    return button;
}

}  // namespace

// Needs a non-null result, whose root is opened at the end. The members that start as null are
// created further down, once the cards that contain them exist; refreshBar() tests for that state.
ZizuzOzarResultsView::ZizuzOzarResultsView(std::shared_ptr<const ZizuzOzarScanResult> result, QString volumeName,
                                           std::shared_ptr<ItemRevealer> revealer, QWidget* parent,
                                           TrashOperation trash)
    : QWidget(parent),
      result_(std::move(result)),
      volumeName_(std::move(volumeName)),
      revealer_(std::move(revealer)),
      trash_(std::move(trash)),
      parentButton_(new QToolButton(this)),
      pathScroll_(new QScrollArea(this)),
      pathRow_(nullptr),
      notice_(cleanupLabel(QString(), ToolPalette::warning, 0.85, this)),
      listCard_(new ZizuzOzarPanel(this)),
      listTitle_(nullptr),
      list_(nullptr),
      analyzed_(nullptr),
      mapSymbol_(nullptr),
      mapTitle_(nullptr),
      mapSize_(nullptr),
      map_(nullptr),
      barSymbol_(nullptr),
      barStatus_(nullptr),
      delete_(nullptr),
      reveal_(nullptr) {
    setObjectName(QStringLiteral("zizuzOzarResults"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 10, 18, 16);
    column->setSpacing(10);

    // Header: the way up and the path from the scan root.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    parentButton_->setObjectName(QStringLiteral("zizuzOzarParentFolder"));
    parentButton_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    parentButton_->setFixedHeight(28);
    connect(parentButton_, &QToolButton::clicked, this, &ZizuzOzarResultsView::goToParent);
    header->addWidget(parentButton_);
    pathScroll_->setObjectName(QStringLiteral("zizuzOzarPath"));
    pathScroll_->setFrameShape(QFrame::NoFrame);
    // With both scroll bars off, a path longer than the strip has no visible handle, so
    // refreshPathStrip() scrolls to the current folder itself.
    pathScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pathScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pathScroll_->setWidgetResizable(true);
    pathScroll_->setFixedHeight(30);
    pathScroll_->viewport()->setAutoFillBackground(false);
    header->addWidget(pathScroll_, 1);
    column->addLayout(header);

    notice_->setObjectName(QStringLiteral("zizuzOzarUnreadableNotice"));
    notice_->setWordWrap(true);
    column->addWidget(notice_);

    // The list card.
    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    listCard_->setObjectName(QStringLiteral("zizuzOzarListCard"));
    auto* listColumn = new QVBoxLayout(listCard_);
    listColumn->setContentsMargins(1, 1, 1, 1);
    listColumn->setSpacing(0);
    listTitle_ = cleanupLabel(QString(), 1.05, listCard_);
    setWeight(listTitle_, QFont::DemiBold);
    listTitle_->setContentsMargins(11, 11, 11, 11);
    listColumn->addWidget(listTitle_);
    listColumn->addWidget(new TasksSeparator(listCard_));
    list_ = new ZizuzOzarItemList(listCard_);
    listColumn->addWidget(list_, 1);
    listColumn->addWidget(new TasksSeparator(listCard_));
    analyzed_ = cleanupLabel(QString(), ToolPalette::secondaryText, 0.85, listCard_);
    analyzed_->setObjectName(QStringLiteral("zizuzOzarAnalyzed"));
    setMonospaced(analyzed_);
    analyzed_->setContentsMargins(11, 0, 11, 0);
    analyzed_->setFixedHeight(39);
    listColumn->addWidget(analyzed_);
    // No stretch here: resizeEvent() gives this card a fixed width and the map panel takes all
    // that is left.
    cards->addWidget(listCard_, 0);

    // The map panel.
    auto* mapCard = new ZizuzOzarPanel(this);
    mapCard->setObjectName(QStringLiteral("zizuzOzarMapPanel"));
    auto* mapColumn = new QVBoxLayout(mapCard);
    mapColumn->setContentsMargins(1, 1, 1, 1);
    mapColumn->setSpacing(0);
    auto* mapHeader = new QHBoxLayout;
    mapHeader->setContentsMargins(12, 12, 12, 12);
    mapHeader->setSpacing(8);
    mapSymbol_ = symbolLabel(QStyle::SP_DirIcon, 18, mapCard);
    mapSymbol_->setObjectName(QStringLiteral("zizuzOzarMapSymbol"));
    mapHeader->addWidget(mapSymbol_);
    mapTitle_ = new ElidedPathLabel(QString(), mapCard);
    mapTitle_->setObjectName(QStringLiteral("zizuzOzarMapTitle"));
    {
        // This label is not made by cleanupLabel(), so its font and colour are set by hand, with
        // the same 1.05 and demi-bold weight that the list's title has.
        QFont font = QApplication::font();
        font.setPointSizeF(font.pointSizeF() * 1.05);
        font.setWeight(QFont::DemiBold);
        mapTitle_->setFont(font);
        QPalette palette = mapTitle_->palette();
        palette.setColor(QPalette::WindowText, ToolPalette::primaryText.resolved());
        mapTitle_->setPalette(palette);
    }
    mapHeader->addWidget(mapTitle_, 1);
    mapHeader->addSpacing(5);
    mapSize_ = cleanupLabel(QString(), 1.05, mapCard);
    mapSize_->setObjectName(QStringLiteral("zizuzOzarMapSize"));
    setMonospaced(mapSize_);
    mapHeader->addWidget(mapSize_);
    mapColumn->addLayout(mapHeader);
    mapColumn->addWidget(new TasksSeparator(mapCard));
    auto* mapBox = new QVBoxLayout;
    mapBox->setContentsMargins(3, 3, 3, 3);
    map_ = new ZizuzOzarTileMap(mapCard);
    mapBox->addWidget(map_);
    mapColumn->addLayout(mapBox, 1);
    mapColumn->addWidget(new TasksSeparator(mapCard));
    auto* barBox = new QWidget(mapCard);
    barBox->setObjectName(QStringLiteral("zizuzOzarSelectionBar"));
    // The same height as the analyzed line in the list card, so the bottom rows of the two cards
    // line up.
    barBox->setFixedHeight(39);
    auto* bar = new QHBoxLayout(barBox);
    bar->setContentsMargins(10, 0, 10, 0);
    bar->setSpacing(6);
    barSymbol_ = symbolLabel(QStyle::SP_DirIcon, 14, barBox);
    bar->addWidget(barSymbol_);
    barStatus_ = new ElidedPathLabel(QString(), barBox);
    barStatus_->setObjectName(QStringLiteral("zizuzOzarSelectionStatus"));
    bar->addWidget(barStatus_, 1);
    delete_ = new QPushButton(barBox);
    delete_->setObjectName(QStringLiteral("zizuzOzarDelete"));
    delete_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    connect(delete_, &QPushButton::clicked, this, &ZizuzOzarResultsView::confirmDeletion);
    bar->addWidget(delete_);
    reveal_ = new QPushButton(barBox);
    reveal_->setObjectName(QStringLiteral("zizuzOzarShowInFinder"));
    reveal_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(reveal_, &QPushButton::clicked, this, &ZizuzOzarResultsView::revealSelection);
    bar->addWidget(reveal_);
    mapColumn->addWidget(barBox);
    cards->addWidget(mapCard, 1);
    column->addLayout(cards, 1);

    // The list and the map both report to focus(), which passes the node on to both, so a click in
    // one shows in the other.
    connect(list_, &ZizuzOzarItemList::focusRequested, this, &ZizuzOzarResultsView::focus);
    connect(list_, &ZizuzOzarItemList::openRequested, this, &ZizuzOzarResultsView::openFolder);
    // Reveals just the node asked for, whatever is checked; the bar's button is the one that takes
    // the checked nodes.
    connect(list_, &ZizuzOzarItemList::revealRequested, this, [this](const ZizuzOzarNode& node) {
        revealZizuzOzarNodes(*revealer_, {node});
    });
    connect(list_, &ZizuzOzarItemList::otherItemsToggled, this, [this] {
        showingOtherItems_ = !showingOtherItems_;
        refresh();
    });
    connect(&list_->listModel(), &ZizuzOzarItemListModel::checkToggled, this, &ZizuzOzarResultsView::setChecked);
    connect(map_, &ZizuzOzarTileMap::tileClicked, this, &ZizuzOzarResultsView::focus);
    // openFolder() ignores files, so a double click on a file's tile focuses it instead.
    connect(map_, &ZizuzOzarTileMap::tileDoubleClicked, this, [this](const ZizuzOzarNode& node) {
        if (node.isDirectory()) {
            openFolder(node);
        } else {
            focus(node);
        }
    });

    // Has to stay at the end: showFolder() writes to nearly every widget created above.
    retranslate();
    showFolder(result_->root, std::nullopt);
}

// A quarter of the card area, held between 156 and 280. An area of 864 gives 216, one of 400 would
// give 100 and gets 156, and one of 1400 would give 350 and gets 280.
int ZizuzOzarResultsView::listCardWidth(int cardAreaWidth) {
    return static_cast<int>(std::min(std::max(cardAreaWidth * 0.25, 156.0), 280.0));
}

void ZizuzOzarResultsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The 36 is the column's left and right margins, 18 each. The bar follows because its button
    // titles depend on the width.
    listCard_->setFixedWidth(listCardWidth(width() - 36));
    refreshBar();
}

void ZizuzOzarResultsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Two parts: retranslate() sets the fixed texts, refresh() those that depend on the folder and
    // the selection. The path strip has just names from the disk and needs neither.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        refresh();
    }
}

void ZizuzOzarResultsView::retranslate() {
    parentButton_->setToolTip(Localizer::tr("Parent folder"));
    parentButton_->setAccessibleName(Localizer::tr("Parent folder"));
    notice_->setText(QStringLiteral("⚠ ") +
                     Localizer::tr("Some locations could not be read. Their contents are excluded from the totals."));
    listTitle_->setText(Localizer::tr("Current folder"));
    delete_->setToolTip(Localizer::tr("Move to Trash"));
    reveal_->setToolTip(Localizer::tr("Show in Finder"));
}

std::set<int> ZizuzOzarResultsView::checkedIDs() const {
    std::set<int> ids;
    for (const ZizuzOzarNode& node : checked_) {
        ids.insert(node.id());
    }
    return ids;
}

// From the scan root down to the open folder. With the root and then "a" as ancestors and "b"
// open, this gives root, a, b, so an index below the last one is also an index into ancestors_.
std::vector<ZizuzOzarNode> ZizuzOzarResultsView::path() const {
    std::vector<ZizuzOzarNode> nodes = ancestors_;
    if (folder_) {
        nodes.push_back(folder_->node());
    }
    return nodes;
}

// The node the bar describes and reveals when nothing is checked: the focused one, otherwise the
// open folder. It is empty only while no folder is set.
std::optional<ZizuzOzarNode> ZizuzOzarResultsView::barNode() const {
    if (focused_) {
        return focused_;
    }
    return folder_ ? std::optional<ZizuzOzarNode>(folder_->node()) : std::nullopt;
}

// The choice rests on the root's url alone: "/" counts as internal, any other path as external.
QString ZizuzOzarResultsView::rootSymbol() const {
    return result_->root.url() == QStringLiteral("/") ? QStringLiteral("internaldrive") : QStringLiteral("externaldrive");
}

// Does not touch ancestors_. Callers update it first, because refresh() reads it for the parent
// button and the map's title. The node is taken by value, so it stays valid when folder_, which
// may hold the caller's copy, is replaced.
void ZizuzOzarResultsView::showFolder(ZizuzOzarNode node, std::optional<ZizuzOzarNode> focusNode) {
    // Passing changes_ keeps items trashed earlier out of the folder and out of its total, also
    // when the user comes back to it.
    folder_.emplace(node, changes_);
    const auto& items = folder_->items();
    // A given focus wins, otherwise the first item that has a tile. A folder without tiles leaves
    // nothing focused, and the bar then describes the folder itself.
    if (focusNode) {
        focused_ = focusNode;
    } else if (folder_->tileCount() > 0) {
        focused_ = items.front().node;
    } else {
        focused_.reset();
    }
    // Checks belong to one folder and end with it, so Delete does not carry along items from a
    // folder that is no longer on show.
    checked_.clear();
    showingOtherItems_ = false;
    if (focusNode) {
        // Items from tileCount() on are the ones without a tile, grouped as other items. With 8
        // items and 5 tiles the loop looks at 5, 6 and 7; if the focus is among them the group is
        // opened, or its row would be hidden.
        for (std::size_t i = static_cast<std::size_t>(folder_->tileCount()); i < items.size(); ++i) {
            if (items[i].node == *focusNode) {
                showingOtherItems_ = true;
                break;
            }
        }
    }
    // Another folder's list starts at the top (then brings the focus into view).
    list_->scrollToTop();
    refresh();
    // Built here and not in refresh(), since the path changes with navigation alone, not with
    // checks, deletions or the language.
    refreshPathStrip();
}

void ZizuzOzarResultsView::openFolder(ZizuzOzarNode node) {
    if (!folder_ || !node.isDirectory() || movingToTrash_) {
        return;
    }
    // Saved before showFolder() replaces folder_, after which the folder being left could no
    // longer be read.
    ancestors_.push_back(folder_->node());
    showFolder(node, std::nullopt);
}

// Goes up to the ancestor at this index and focuses the child the user came through. With
// ancestors root, a, b and c open, index 1 opens a with b focused and leaves root as the only
// ancestor; index 2 opens b with c focused. An index out of range does nothing.
void ZizuzOzarResultsView::goToAncestor(int index) {
    if (index < 0 || index >= static_cast<int>(ancestors_.size()) || !folder_) {
        return;
    }
    const auto at = static_cast<std::size_t>(index);
    // Both nodes are copied before the erase below destroys the entries they come from.
    const ZizuzOzarNode target = ancestors_[at];
    const ZizuzOzarNode focusNode = at + 1 < ancestors_.size() ? ancestors_[at + 1] : folder_->node();
    ancestors_.erase(ancestors_.begin() + index, ancestors_.end());
    showFolder(target, focusNode);
}

void ZizuzOzarResultsView::goToParent() {
    // At the scan root the list is empty, the index becomes -1 and goToAncestor() ignores it.
    goToAncestor(static_cast<int>(ancestors_.size()) - 1);
}

void ZizuzOzarResultsView::focus(const ZizuzOzarNode& node) {
    if (movingToTrash_) {
        return;
    }
    focused_ = node;
    // Relies on folder_ being set, which holds from the end of the constructor on.
    map_->present(*folder_, focused_, checkedIDs());
    list_->showFocus(focused_);
    refreshBar();
}

void ZizuzOzarResultsView::resetNavigation() {
    ancestors_.clear();
    // The record of trashed items is dropped too, so sizes are again those of the scan result
    // itself. It must be emptied before showFolder() builds the root from it.
    changes_ = ZizuzOzarFolder::Changes();
    showFolder(result_->root, std::nullopt);
}

// Asking for the state a node already has returns early, so a node is in checked_ at most once and
// nothing is redrawn for no reason.
void ZizuzOzarResultsView::setChecked(const ZizuzOzarNode& node, bool on) {
    if (movingToTrash_) {
        return;
    }
    const auto found = std::find(checked_.begin(), checked_.end(), node);
    if (on && found == checked_.end()) {
        checked_.push_back(node);
    } else if (!on && found != checked_.end()) {
        checked_.erase(found);
    } else {
        return;
    }
    // The list's model gets the whole set back, so it matches checked_ also when the change did
    // not start from a click in the list.
    list_->listModel().setChecked(checkedIDs());
    if (folder_) {
        map_->present(*folder_, focused_, checkedIDs());
    }
    refreshBar();
}

void ZizuzOzarResultsView::confirmDeletion() {
    // While a question is open confirmation_ refers to it, and another click on Delete does not
    // open a second one.
    if (checked_.empty() || movingToTrash_ || confirmation_) {
        return;
    }
    // The question is the body's first line: a window manager clips titles, and some show none.
    const QString question = Localizer::tr("Move selected items to Trash?");
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), question, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("zizuzOzarConfirmDeletion"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(Localizer::tr("Selected items · %lld", static_cast<qint64>(checked_.size())));
    // open() returns at once and no code here waits for the box, so it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto* cancel = box->addButton(Localizer::tr("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("zizuzOzarCancelDeletion"));
    auto* move = box->addButton(Localizer::tr("Move to Trash"), QMessageBox::DestructiveRole);
    move->setObjectName(QStringLiteral("zizuzOzarConfirmMove"));
    makeSafeAnswerTheDefault(*box, cancel, QT_TRANSLATE_NOOP("Localizable", "Move to Trash"));
    // Just this button has an effect. Cancelling or closing the box leaves the checked items as
    // they were.
    connect(move, &QPushButton::clicked, this, &ZizuzOzarResultsView::moveCheckedToTrash);
    confirmation_ = box;
    box->open();
}

void ZizuzOzarResultsView::moveCheckedToTrash() {
    // Tested again because the question does not block: the selection may have changed between
    // asking and answering.
    if (!folder_ || checked_.empty() || movingToTrash_) {
        return;
    }
    std::vector<ZizuzOzarNode> nodes = checked_;
    // Sorted by id, so the order in which items are moved does not depend on the order in which
    // they were checked.
    std::sort(nodes.begin(), nodes.end(), [](const ZizuzOzarNode& a, const ZizuzOzarNode& b) { return a.id() < b.id(); });
    // Disables the view before the thread starts, so the user cannot change folder or selection
    // until finishMove() is done.
    setMovingToTrash(true);
    // The move runs to its end even when this view goes away; its outcome is then dropped.
    QPointer<ZizuzOzarResultsView> self(this);
    // The thread works on copies of the nodes, the operation and the folder and touches no member
    // of the view. The guarded pointer is just carried along and is first tested on the main
    // thread.
    QThreadPool::globalInstance()->start([self, nodes = std::move(nodes), trash = trash_, folderNode = folder_->node()] {
        ZizuzOzarTrash::Report report = trash(nodes);
        // Posted to the application object and not to the view, which may be gone by now. The test
        // of self then runs on the thread that destroys widgets, so the view cannot vanish between
        // the test and the call.
        QMetaObject::invokeMethod(
            qApp,
            [self, report = std::move(report), folderNode] {
                if (self) {
                    self->finishMove(report, folderNode);
                }
            },
            Qt::QueuedConnection);
    });
}

// Handles partial success. Moved items leave the folder and the selection, while those that failed
// stay checked and can be tried again.
void ZizuzOzarResultsView::finishMove(const ZizuzOzarTrash::Report& report, const ZizuzOzarNode& folderNode) {
    for (const ZizuzOzarNode& node : report.moved) {
        changes_.remove(node);
        checked_.erase(std::remove(checked_.begin(), checked_.end(), node), checked_.end());
    }
    // Rebuilt from the same node with the longer list of removals; this is what lowers the totals
    // and may change which items have tiles.
    folder_.emplace(folderNode, changes_);
    // A focus on an item that is gone passes to the first tile, or to nothing when no tile is
    // left.
    if (focused_ && changes_.removed().contains(focused_->id())) {
        focused_ = folder_->tileCount() > 0 ? std::optional<ZizuzOzarNode>(folder_->items().front().node) : std::nullopt;
    }
    // The remaining focus may now be among the items without a tile, so the group is opened if
    // needed. It is not closed here when the user had it open.
    if (focused_) {
        const auto& items = folder_->items();
        for (std::size_t i = static_cast<std::size_t>(folder_->tileCount()); i < items.size(); ++i) {
            if (items[i].node == *focused_) {
                showingOtherItems_ = true;
                break;
            }
        }
    }
    // Ends the busy state before refresh(), whose call to refreshBar() would otherwise write the
    // moving text again.
    setMovingToTrash(false);
    trashFailures_ = report.failures;
    refresh();
    if (!trashFailures_.empty()) {
        const QString title = Localizer::tr("Some items could not be moved to Trash");
        auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
        box->setObjectName(QStringLiteral("zizuzOzarTrashFailures"));
        box->setTextFormat(Qt::PlainText);
        box->setInformativeText(failureMessage(trashFailures_));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->addButton(Localizer::tr("OK"), QMessageBox::RejectRole);
        box->open();
    }
}

// Gives the full count but names at most three items. With 5 failures the first line says 5 and
// three lines follow.
QString ZizuzOzarResultsView::failureMessage(const std::vector<ZizuzOzarTrash::Failure>& failures) {
    QStringList lines;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, failures.size()); ++i) {
        const auto& failure = failures[i];
        // A changed item has a translated text of its own; any other reason is shown in the words
        // the report brings.
        const QString reason = failure.reason.kind == ZizuzOzarTrash::Reason::Kind::changed
                                   ? Localizer::tr("The item changed since the scan.")
                                   : failure.reason.description;
        lines << visiblePath(failure.name) + QStringLiteral(" — ") + reason;
    }
    return Localizer::tr("Could not remove · %lld", static_cast<qint64>(failures.size())) + u'\n' +
           lines.join(u'\n');
}

void ZizuzOzarResultsView::revealSelection() {
    // Follows what the bar displays: the checked items when there are some, otherwise the one node
    // it describes.
    if (!checked_.empty()) {
        revealZizuzOzarNodes(*revealer_, checked_);
    } else if (const auto node = barNode()) {
        revealZizuzOzarNodes(*revealer_, {*node});
    }
}

void ZizuzOzarResultsView::setMovingToTrash(bool moving) {
    movingToTrash_ = moving;
    // Disabling stops mouse and keyboard input. Calls made from code still get through, which is
    // why openFolder(), focus() and setChecked() test movingToTrash_ themselves.
    setEnabled(!moving);
    refreshBar();
    // Sent last, so a receiver that looks at the view finds the flag and the bar already updated.
    Q_EMIT movingToTrashChanged(moving);
}

void ZizuzOzarResultsView::refresh() {
    if (!folder_) {
        return;
    }
    notice_->setVisible(result_->unreadableCount > 0);
    parentButton_->setVisible(!ancestors_.empty());
    list_->listModel().present(*folder_, checkedIDs(), showingOtherItems_);
    // After present(), because the focused row has to be in the list before it can be shown.
    list_->showFocus(focused_);
    analyzed_->setText(Localizer::tr("Analyzed %@", zizuzOzarSizeText(folder_->bytes())));
    // The scan root goes by the volume's name and a drive icon; any folder below it uses its own
    // name and the folder icon.
    const bool atRoot = ancestors_.empty();
    if (atRoot) {
        const QString symbol = rootSymbol();
        setSymbol(mapSymbol_, symbol == QStringLiteral("internaldrive") ? QStyle::SP_DriveHDIcon : QStyle::SP_DriveFDIcon,
                  symbol);
        mapTitle_->setText(volumeName_);
    } else {
        setSymbol(mapSymbol_, QStyle::SP_DirIcon, QStringLiteral("folder"));
        mapTitle_->setText(visiblePath(folder_->node().name()));
    }
    mapTitle_->setToolTip(QString());
    mapSize_->setText(zizuzOzarSizeText(folder_->bytes()));
    map_->present(*folder_, focused_, checkedIDs());
    refreshBar();
}

// Builds a new strip each time. It starts without a parent because setWidget() below takes
// ownership and deletes the strip it replaces, together with its buttons and layout.
void ZizuzOzarResultsView::refreshPathStrip() {
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    pathRow_ = new QHBoxLayout(strip);
    pathRow_->setContentsMargins(0, 0, 0, 0);
    pathRow_->setSpacing(7);
    const auto nodes = path();
    QWidget* last = nullptr;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i >= 1) {
            pathRow_->addWidget(cleanupLabel(QStringLiteral("›"), ToolPalette::secondaryText, 1.0, strip));
        }
        auto* component = new QWidget(strip);
        component->setObjectName(QStringLiteral("zizuzOzarPathComponent.%1").arg(i));
        auto* row = new QHBoxLayout(component);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        if (i == 0) {
            const QString symbol = rootSymbol();
            auto* drive = symbolLabel(QStyle::SP_DriveHDIcon, 16, component);
            drive->setObjectName(QStringLiteral("zizuzOzarRootSymbol"));
            // Replaces the icon given to symbolLabel() above, which in effect just set the size.
            setSymbol(drive, symbol == QStringLiteral("internaldrive") ? QStyle::SP_DriveHDIcon : QStyle::SP_DriveFDIcon,
                      symbol);
            row->addWidget(drive);
        }
        const QString title = i == 0 ? volumeName_ : visiblePath(nodes[i].name());
        // The last component is where the user already is, so it is a plain label; the ones before
        // it are buttons that lead back.
        if (i + 1 == nodes.size()) {
            auto* label = cleanupLabel(title, 1.0, component);
            setWeight(label, QFont::Medium);
            row->addWidget(label);
        } else {
            auto* button = pathComponentButton(title, component);
            // path() starts with the ancestors in order, so this index fits goToAncestor() as it
            // is. It stays right because the strip is rebuilt whenever a folder is shown.
            const int index = static_cast<int>(i);
            connect(button, &QToolButton::clicked, this, [this, index] { goToAncestor(index); });
            row->addWidget(button);
        }
        pathRow_->addWidget(component);
        last = component;
    }
    // Takes up the spare width, so a short path keeps to the left and is not spread out.
    pathRow_->addStretch(1);
    pathScroll_->setWidget(strip);
    // The current folder stays in sight at the strip's trailing edge.
    QTimer::singleShot(0, pathScroll_, [scroll = QPointer<QScrollArea>(pathScroll_), last = QPointer<QWidget>(last)] {
        // Runs from the event loop, when the new strip has had a chance to be laid out and
        // positions mean something. Another navigation may have replaced the strip by then, hence
        // the guarded pointers.
        if (scroll && last) {
            scroll->ensureWidgetVisible(last, 0, 0);
        }
    });
}

void ZizuzOzarResultsView::refreshBar() {
    // A resize can call this before the constructor has created the bar.
    if (!barStatus_) {
        return;
    }
    // Hidden first, then shown again in the one case that describes a single node. A running move
    // takes precedence over checked items, and those over the focused node.
    barSymbol_->setVisible(false);
    if (movingToTrash_) {
        barStatus_->setText(Localizer::tr("Moving items to Trash…"));
        barStatus_->setToolTip(QString());
    } else if (!checked_.empty()) {
        barStatus_->setText(Localizer::tr("Selected items · %lld", static_cast<qint64>(checked_.size())));
        barStatus_->setToolTip(QString());
    } else if (const auto node = barNode()) {
        barSymbol_->setVisible(true);
        setSymbol(barSymbol_, node->isDirectory() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon,
                  node->isDirectory() ? QStringLiteral("folder") : QStringLiteral("doc"));
        barStatus_->setText(node->url());
        barStatus_->setToolTip(node->url());
    }
    // Delete needs checked items and does not fall back on the focused one. Reveal does fall back,
    // so it is not switched off here.
    delete_->setEnabled(!checked_.empty());
    // Titles and icons while both fit beside the status, icons alone otherwise.
    const QString deleteTitle = Localizer::tr("Delete");
    const QString revealTitle = Localizer::tr("Show in Finder");
    const QFontMetrics metrics(delete_->font());
    // With titles 45 and 105 wide this needs 45 + 105 + 96 + 120 = 366.
    const int needed = metrics.horizontalAdvance(deleteTitle) + metrics.horizontalAdvance(revealTitle) + 2 * 48 + 120;
    // The map panel's width: what the card area leaves beside the list card.
    const int cardArea = width() - 36;
    // Worked out from the view's own width, as the layout may not have resized the panel yet
    // during a resize; the 10 is the spacing between the cards. A width of 900 gives 864 - 10 -
    // 216 = 638 and, in the example above, titles; a width of 500 gives 464 - 10 - 156 = 298 and
    // icons alone.
    const int room = cardArea - 10 - listCardWidth(cardArea);
    const bool titled = room >= needed;
    delete_->setText(titled ? deleteTitle : QString());
    reveal_->setText(titled ? revealTitle : QString());
    // Set in both cases, so a screen reader still has a name for a button that shows just its
    // icon.
    delete_->setAccessibleName(deleteTitle);
    reveal_->setAccessibleName(revealTitle);
}

}  // namespace brimvale
