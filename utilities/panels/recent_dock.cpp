/*
 * Shows the newest part of one kind of capture as a strip of thumbnail tiles, with a sheet for the
 * full history. The constructor builds the fixed frame once, and refresh() refills the row from
 * the captures target whenever the target signals a change or the width or density is set. Tiles
 * hold their own copy of the capture and pass clicks and menu choices through the dock to the
 * target, which does the work. The target is kept by reference and has to outlive the dock.
 */
#include "utilities/panels/recent_dock.h"

#include "core/launch.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_button_style.h"
#include "utilities/history/capture_thumbnail.h"
#include "utilities/model/clock_duration.h"
#include "utilities/panels/capture_actions_target.h"
#include "utilities/panels/panel_palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <algorithm>

namespace brimvale {

namespace {

constexpr AdaptiveColor kSheetBackground{0xF8FAFD, 0x0D1519};
constexpr AdaptiveColor kSheetText{0x142541, 0xEFF4F8};
constexpr AdaptiveColor kWell{0xF3F7FD, 0x172127};

// A capture's file counts as missing when its status cannot be read (links not followed).
bool fileMissing(const UtilityCaptureItem& item) {
    // A capture whose URL is not a local file has no path to look up and counts as missing.
    if (!item.url.isLocalFile()) {
        return true;
    }
    struct stat status {};
    // lstat() looks at the link itself, so a symbolic link with a vanished target still counts as
    // present. encodeName() turns the path into the bytes the file system uses.
    return ::lstat(QFile::encodeName(item.url.toLocalFile()).constData(), &status) != 0;
}

// Start of the object names of the dock's parts, as in "utilitiesScreenshotRecent",
// "utilitiesScreenshotViewAll" and "utilitiesScreenshotHistorySheet".
QString prefixOf(UtilityMediaKind kind) {
    return kind == UtilityMediaKind::screenshot ? QStringLiteral("utilitiesScreenshot")
                                                : QStringLiteral("utilitiesRecording");
}

// Sets both roles because labels draw with WindowText and buttons with ButtonText.
void setColour(QWidget* widget, AdaptiveColor color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color.resolved());
    palette.setColor(QPalette::ButtonText, color.resolved());
    widget->setPalette(palette);
}

// One capture: its thumbnail (loaded by itself), a duration badge for recordings, a click opens,
// a drag offers the file, a right click shows the dock's menu.
class RecentTile : public QAbstractButton {
public:
    RecentTile(UtilityRecentDock& dock, const UtilityCaptureItem& item, QSize size)
        : QAbstractButton(&dock), dock_(dock), item_(item) {
        setFixedSize(size);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setObjectName(QStringLiteral("captureRecent.") + item.id.toString(QUuid::WithoutBraces).toUpper());
        // Named by its file, which tells the tiles apart; what a press does is its description.
        setAccessibleName(QFileInfo(item.url.toLocalFile()).fileName());
        setAccessibleDescription(item.kind == UtilityMediaKind::screenshot ? Localizer::tr("Open screenshot")
                                                                           : Localizer::tr("Open recording"));
        // Checked once, when the tile is made; a file that vanishes later dims its tile at the
        // next refresh(). Dragging and the menu check again for themselves.
        setEnabled(!fileMissing(item));
        // refresh() can delete the tile while its thumbnail is still loading, so the coroutine
        // holds a guarded pointer and tests it after the wait.
        const QPointer<RecentTile> self(this);
        // The lambda captures nothing and takes the tile and the capture as parameters: the lambda
        // object is gone once this statement ends, while parameters are kept in the coroutine's
        // frame. Without an image, the tile goes on showing its placeholder symbol.
        launch(
            [](QPointer<RecentTile> tile, UtilityCaptureItem entry) -> QCoro::Task<> {
                std::optional<QImage> image = co_await loadCaptureThumbnail(entry);
                if (tile && image) {
                    tile->image_ = std::move(image);
                    tile->update();
                }
            }(self, item_),
            [](std::exception_ptr) {});
    }

    const UtilityCaptureItem& item() const { return item_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) {
            painter.setOpacity(0.4);
        }
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        // Everything up to the focus ring is cut to the rounded shape, so the image needs no
        // rounding of its own.
        painter.setClipPath(shape);
        painter.fillRect(rect(), kWell.resolved());
        if (image_) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The image covers the whole tile and loses what sticks out. One of 1920 × 1080 in a
            // tile of 88 × 55 is scaled to 97 × 55 and, once centred, cut at the left and right.
            const QSize cover = image_->size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            QRect target(QPoint(0, 0), cover);
            target.moveCenter(rect().center());
            painter.drawImage(target, *image_);
        } else {
            const bool recording = item_.kind == UtilityMediaKind::recording;
            // The symbol is half the tile's height but at most 22: a tile 55 high gets 22, one 25
            // high gets 12.5.
            paintSymbol(painter, recording ? u"play.rectangle" : u"photo", QRectF(rect()),
                        PanelPalette::secondaryText.resolved(), std::min(height() * 0.5, 22.0));
        }
        // A recording whose duration is unknown gets no badge.
        if (item_.kind == UtilityMediaKind::recording && item_.duration) {
            QFont font = painter.font();
            font.setPixelSize(10);
            font.setWeight(QFont::Medium);
            font.setStyleHint(QFont::Monospace);
            painter.setFont(font);
            const QString text = formatClockDuration(*item_.duration);
            const QSize textSize = painter.fontMetrics().size(0, text);
            // The badge grows with its text, 3 to spare on each side and 1 above and below, and
            // sits 3 in from the tile's bottom right corner.
            QRect badge(0, 0, textSize.width() + 6, textSize.height() + 2);
            badge.moveBottomRight(rect().bottomRight() - QPoint(3, 3));
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 191));
            painter.drawRoundedRect(badge, 3, 3);
            painter.setPen(Qt::white);
            painter.drawText(badge, Qt::AlignCenter, text);
        }
        if (FocusRing::marksFocus(*this)) {
            // The clip would shave the ring at the corners. Inset by 1, the pen of width 2 covers
            // the outermost 2 points and stays inside the tile.
            painter.setClipping(false);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        // Kept as the start for measuring a drag; the base class still needs the press to make a
        // click of it.
        pressedAt_ = event->position().toPoint();
        QAbstractButton::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        // Until the pointer has moved the platform's drag distance with the left button held, the
        // move is still part of a click.
        if ((event->buttons() & Qt::LeftButton) != 0 &&
            (event->position().toPoint() - pressedAt_).manhattanLength() >=
                QApplication::startDragDistance()) {
            // Releases the button without a click, so the end of a drag doesn't also open the
            // capture.
            setDown(false);
            auto* data = new QMimeData;
            // The file may have gone since the tile was made; the drag then carries no URL.
            if (!fileMissing(item_)) {
                data->setUrls({item_.url});
            }
            auto* drag = new QDrag(this);
            drag->setMimeData(data);
            // Offering just a copy keeps the drop target from moving the capture's file away.
            // exec() returns when the drag is over, and Qt disposes of the drag object along with
            // its data.
            drag->exec(Qt::CopyAction);
            // The base class is passed over here because it would press the button again while the
            // pointer is above it.
            return;
        }
        QAbstractButton::mouseMoveEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = dock_.makeContextMenu(item_, this);
        // popup() returns at once, so the menu has to live on the heap and delete itself when it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    UtilityRecentDock& dock_;
    UtilityCaptureItem item_;
    // Empty until the thumbnail has loaded; paintEvent() draws the symbol as long as it is.
    std::optional<QImage> image_;
    QPoint pressedAt_;
};

}  // namespace

// Divides the width among six tiles and the five gaps between them, 5 × 14 = 70 or 5 × 10 = 50
// when compact, matching the spacing refresh() sets. The height is 0.625 of the width. A width of
// 400 gives (400 - 70) / 6 = 55 and a tile of 55 × 34; 600 gives 88.33, capped to 88 × 55. Below
// 310, or 290 when compact, the tiles stay 40 wide and the six no longer fit.
QSize recentTileSize(double availableWidth, bool compact) {
    const double x = (availableWidth - (compact ? 50.0 : 70.0)) / 6.0;
    const double cap = compact ? 80.0 : 88.0;
    const double width = std::min(std::max(x, 40.0), cap);
    // Whole points, as the tiles are laid out: 88.33 draws 88 wide.
    return {static_cast<int>(width), static_cast<int>(width * 0.625)};
}

UtilityRecentDock::UtilityRecentDock(CaptureActionsTarget& captures, UtilityMediaKind kind,
                                     double availableWidth, bool compact, QWidget* parent)
    : QWidget(parent), captures_(captures), kind_(kind), availableWidth_(availableWidth), compact_(compact) {
    setObjectName(prefixOf(kind) + QStringLiteral("Recent"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // The room the page leaves above the strip stays above it: the label keeps to its tiles at
    // the foot of the page, where the room between them had put the label mid-page.
    stack->addStretch(1);
    auto* header = new QHBoxLayout;
    title_ = new QLabel(
        kind == UtilityMediaKind::screenshot ? Localizer::tr("Recent") : Localizer::tr("Recent recordings"),
        this);
    setColour(title_, PanelPalette::secondaryText);
    auto* viewAll = new QPushButton(Localizer::tr("View all"), this);
    viewAll->setFlat(true);
    viewAll->setCursor(Qt::PointingHandCursor);
    viewAll->setObjectName(prefixOf(kind) + QStringLiteral("ViewAll"));
    setColour(viewAll, PanelPalette::secondaryText);
    viewAll_ = viewAll;
    connect(viewAll_, &QAbstractButton::clicked, this, &UtilityRecentDock::openSheet);
    header->addWidget(title_);
    header->addStretch(1);
    header->addWidget(viewAll_);
    stack->addLayout(header);
    row_ = new QWidget(this);
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(row_);
    // Made once and kept for the dock's lifetime. refresh() puts it in the row when there is
    // nothing to show.
    empty_ = new QLabel(kind == UtilityMediaKind::screenshot ? Localizer::tr("No screenshots yet")
                                                             : Localizer::tr("No recordings yet"),
                        this);
    setColour(empty_, PanelPalette::secondaryText);
    connect(&captures_, &CaptureActionsTarget::capturesChanged, this, &UtilityRecentDock::refresh);
    // The owner is stored first so that the first refresh() sees no change of owner. refresh()
    // comes last because it uses the row, the empty label and the button made above.
    owner_ = captures_.captureOwner();
    refresh();
}

void UtilityRecentDock::setAvailableWidth(double width) {
    availableWidth_ = width;
    refresh();
}

void UtilityRecentDock::setCompact(bool compact) {
    compact_ = compact;
    refresh();
}

std::vector<QAbstractButton*> UtilityRecentDock::tiles() const {
    std::vector<QAbstractButton*> found;
    for (int i = 0; i < rowLayout_->count(); ++i) {
        // The empty label is not a button and the stretch has no widget, so the cast skips both.
        if (auto* tile = qobject_cast<QAbstractButton*>(rowLayout_->itemAt(i)->widget())) {
            found.push_back(tile);
        }
    }
    return found;
}

// Rebuilds the row from scratch: reads the captures, closes the sheet if it no longer applies,
// removes the old tiles and adds new ones. The tiles are never updated in place, so pointers from
// tiles() are stale after this.
void UtilityRecentDock::refresh() {
    std::vector<UtilityCaptureItem> matching;
    for (const UtilityCaptureItem& item : captures_.captureItems()) {
        if (item.kind == kind_) {
            matching.push_back(item);
        }
    }
    const std::optional<QString> owner = captures_.captureOwner();
    // An open history sheet was made for the previous owner's captures, or has nothing left to
    // list, so it goes before the row changes.
    if (matching.empty() || owner != owner_) {
        closeSheet();
    }
    owner_ = owner;
    // Takes the first kShownTiles in the order the target gave them, or all when there are fewer;
    // nothing is sorted here.
    shown_.assign(matching.begin(),
                  matching.begin() + static_cast<std::ptrdiff_t>(std::min(matching.size(), kShownTiles)));

    static_cast<QVBoxLayout*>(layout())->setSpacing(compact_ ? 8 : 12);
    // takeAt() hands over the layout item but leaves its widget alone, so both are disposed of
    // here, except for the empty label, which is used again. deleteLater() lets a tile whose own
    // click led to this refresh finish handling it.
    while (QLayoutItem* entry = rowLayout_->takeAt(0)) {
        if (QWidget* widget = entry->widget(); widget != nullptr && widget != empty_) {
            widget->deleteLater();
        }
        delete entry;
    }
    const QSize tile = recentTileSize(availableWidth_, compact_);
    rowLayout_->setSpacing(compact_ ? 10 : 14);
    // The row is as tall as the larger of tile and empty label, so the dock keeps its height when
    // the first capture arrives or the last one goes.
    row_->setFixedHeight(std::max(tile.height(), empty_->sizeHint().height()));
    if (shown_.empty()) {
        empty_->setParent(row_);
        rowLayout_->addWidget(empty_, 0, Qt::AlignVCenter);
        // setParent() hides a widget, so it has to be shown again.
        empty_->show();
    } else {
        // Taken out of the layout, the label is still a child of the row and would be drawn under
        // or over the tiles unless hidden.
        empty_->hide();
        for (const UtilityCaptureItem& item : shown_) {
            auto* button = new RecentTile(*this, item, tile);
            // The capture is copied into the handler, because `shown_` is replaced at every
            // refresh.
            connect(button, &QAbstractButton::clicked, this, [this, item] { captures_.openCapture(item); });
            rowLayout_->addWidget(button, 0, Qt::AlignVCenter);
        }
    }
    // Takes up the spare width so that the tiles stay together at the leading edge.
    rowLayout_->addStretch(1);
    // Offered when there are more captures than tiles; with exactly kShownTiles the row already
    // shows them all.
    viewAll_->setVisible(matching.size() > kShownTiles);
}

// Builds the menu for one capture and leaves showing and deleting it to the caller, with `parent`
// as its owner. The actions hold copies of the capture and are tied to the dock, so they stop
// working once the dock is gone.
QMenu* UtilityRecentDock::makeContextMenu(const UtilityCaptureItem& item, QWidget* parent) {
    auto* menu = new QMenu(parent);
    // Tested when the menu is made, not when the tile was. With no file to act on, removing the
    // record is the single choice.
    if (fileMissing(item)) {
        menu->addAction(Localizer::tr("Remove missing record"), this,
                        [this, item] { captures_.removeMissingRecord(item); });
        return menu;
    }
    menu->addAction(Localizer::tr("Open"), this, [this, item] { captures_.openCapture(item); });
    menu->addAction(Localizer::tr("Copy"), this, [this, item] { captures_.copyCapture(item); });
    if (kind_ == UtilityMediaKind::screenshot) {
        menu->addAction(Localizer::tr("Annotate"), this, [this, item] { captures_.annotateCapture(item); });
    }
    menu->addAction(Localizer::tr("Save As…"), this, [this, item] { captures_.saveCaptureAs(item); });
    menu->addAction(Localizer::tr("Show in Finder"), this, [this, item] { captures_.revealCapture(item); });
    menu->addSeparator();
    // Moving to the trash is a coroutine, so the action starts it and returns. Its result is not
    // used here: a tile goes away when the target reports changed captures.
    menu->addAction(Localizer::tr("Move to Trash"), this,
                    [this, item] { launch(captures_.moveCaptureToTrash(item), [](std::exception_ptr) {}); });
    return menu;
}

// Opens the full history for the dock's kind as a dialog over the dock's window. While one is held
// in `sheet_`, further calls do nothing.
void UtilityRecentDock::openSheet() {
    if (sheet_ != nullptr) {
        return;
    }
    sheet_ = new QDialog(window());
    sheet_->setObjectName(prefixOf(kind_) + QStringLiteral("HistorySheet"));
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    sheet_->resize(720, 520);
    QPalette palette = sheet_->palette();
    palette.setColor(QPalette::Window, kSheetBackground.resolved());
    palette.setColor(QPalette::WindowText, kSheetText.resolved());
    sheet_->setPalette(palette);
    auto* stack = new QVBoxLayout(sheet_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->addStretch(1);
    auto* close = new TasksButton(Localizer::tr("Close"), TasksButtonStyle{}, sheet_);
    close->setObjectName(QStringLiteral("recentHistory.close"));
    connect(close, &QPushButton::clicked, sheet_, &QDialog::reject);  // Escape rejects too
    header->addWidget(close);
    stack->addLayout(header);
    auto* scroll = new QScrollArea(sheet_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent because the scroll area takes ownership in setWidget().
    auto* content = new QWidget;
    auto* padded = new QVBoxLayout(content);
    padded->setContentsMargins(24, 24, 24, 24);
    // The target may return no list; the sheet then opens with just its close button.
    if (QWidget* list = captures_.makeHistoryList(kind_, content)) {
        padded->addWidget(list);
    }
    padded->addStretch(1);
    scroll->setWidget(content);
    stack->addWidget(scroll);
    // open() makes the dialog modal to its window and returns at once, so captures can still
    // change meanwhile and refresh() can close the sheet.
    sheet_->open();
}

void UtilityRecentDock::closeSheet() {
    if (sheet_ != nullptr) {
        // The member is cleared before close(), so anything that runs during closing already finds
        // no sheet. The dialog then deletes itself through WA_DeleteOnClose.
        QDialog* sheet = std::exchange(sheet_, nullptr);
        sheet->close();
    }
}

}  // namespace brimvale
