/*
 * Builds the widget for one capture in the history list: a thumbnail that opens it, a name and
 * detail line, shortcut buttons and a menu. The row keeps its own copy of the record and hands
 * user actions, with that record, to the coordinator, so it edits no history itself. Whether the
 * file exists is sampled once at construction and fixes the layout, while the menu and the drag
 * ask again when they start. A row whose file vanished later can therefore look intact yet offer
 * the missing-record menu.
 */
#include "utilities/history/capture_history_row.h"

#include "core/launch.h"
#include "foundation/controls/language_change.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "utilities/coordinator/utilities_coordinator.h"
#include "utilities/history/capture_thumbnail_view.h"
#include "utilities/hub/capture_symbol.h"
#include "utilities/hub/page_label.h"
#include "utilities/model/clock_duration.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// A small icon button of the row, its symbol drawn in the secondary colour.
class SymbolButton : public QToolButton {
public:
    SymbolButton(CaptureSymbol symbol, QSize size, QWidget* parent) : QToolButton(parent), symbol_(symbol) {
        setFixedSize(size);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintCaptureSymbol(painter, symbol_, rect(), ToolPalette::secondaryText.resolved(), 15);
        // paintEvent() does not call QToolButton's own drawing, so the focus ring has to be
        // painted here. The half-pixel inset puts a 1-pixel pen on pixel centres: on a 28 by 30
        // button the ring runs from 0.5 to 27.5 across and stays inside the widget.
        if (FocusRing::marksFocus(*this)) {
            painter.setPen(QPen(ToolPalette::accent.resolved(), 1));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
    }

private:
    CaptureSymbol symbol_;
};

QString timeText(const QDateTime& createdAt) {
    const QLocale locale;
    // The store stamps records in UTC; without this step a capture made near midnight could show
    // the wrong day.
    const QDateTime local = createdAt.toLocalTime();
    return locale.toString(local.date(), QStringLiteral("MMM d")) + QStringLiteral(", ") +
           locale.toString(local.time(), QLocale::ShortFormat);
}

}  // namespace

CaptureHistoryRow::CaptureHistoryRow(UtilityCaptureItem item, UtilitiesCoordinator& coordinator,
                                     QWidget* parent)
    : QWidget(parent),
      item_(std::move(item)),
      coordinator_(coordinator),
      present_(UtilitiesCoordinator::isCaptureFilePresent(item_)) {
    setObjectName(QStringLiteral("captureHistory.") + item_.id.toString(QUuid::WithoutBraces).toUpper());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 14, 0, 14);
    layout->setSpacing(14);

    auto* open = new QToolButton(this);
    open->setObjectName(QStringLiteral("openCapture"));
    sayNowAndOnLanguageChange(*open, [open] { open->setAccessibleName(Localizer::tr("Open capture")); });
    open->setAutoRaise(true);
    open->setFixedSize(88, 58);
    // A missing file disables the button instead of leaving it out, so the names of all rows start
    // at the same column.
    open->setEnabled(present_);
    auto* thumbnail = new CaptureThumbnailView(item_, QSize(88, 58), open);
    thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(open, &QToolButton::clicked, this, [this] { coordinator_.openCapture(item_); });
    layout->addWidget(open);

    auto* text = new QVBoxLayout;
    text->setSpacing(6);
    const QString path = item_.url.toLocalFile();
    auto* name = makePageLabel(this, 14, ToolPalette::primaryText.resolved(), QFont::Medium,
                               QFileInfo(path).fileName());
    name->setObjectName(QStringLiteral("captureName"));
    name->setToolTip(path);
    name->setMinimumWidth(60);
    // Ignored keeps a long file name from widening the row through its size hint; the label takes
    // the space that is left, down to 60 pixels.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->addWidget(name);
    auto* detail = new QHBoxLayout;
    detail->setSpacing(8);
    const QStringList parts = detailTexts();
    // The number of labels is fixed here, while their texts are fetched again by index on a
    // language change. detailTexts() must therefore keep its order and count for a given row.
    // Without a file its parts are the time at 0 and the notice at 1, which is why index 1 gets
    // the warning colour.
    for (int index = 0; index < parts.size(); ++index) {
        const bool missing = !present_ && index == 1;
        auto* part = makePageLabel(
            this, 12, missing ? ToolPalette::warning.resolved() : ToolPalette::secondaryText.resolved(),
            QFont::Normal);
        part->setObjectName(QStringLiteral("detail.%1").arg(index));
        sayNowAndOnLanguageChange(*part, [this, part, index] { part->setText(detailTexts().value(index)); });
        detail->addWidget(part);
    }
    detail->addStretch(1);
    text->addLayout(detail);
    layout->addLayout(text, 1);

    if (present_) {
        auto* copy = new SymbolButton(CaptureSymbol::copy, QSize(28, 30), this);
        copy->setObjectName(QStringLiteral("copyCapture"));
        sayNowAndOnLanguageChange(*copy, [copy] {
            copy->setToolTip(Localizer::tr("Copy"));
            copy->setAccessibleName(Localizer::tr("Copy capture"));
        });
        connect(copy, &QToolButton::clicked, this, [this] { coordinator_.copyCapture(item_); });
        layout->addWidget(copy);
        if (item_.kind == UtilityMediaKind::screenshot) {
            auto* annotate = new SymbolButton(CaptureSymbol::pencil, QSize(28, 30), this);
            annotate->setObjectName(QStringLiteral("annotateCapture"));
            sayNowAndOnLanguageChange(*annotate, [annotate] {
                annotate->setToolTip(Localizer::tr("Annotate"));
                annotate->setAccessibleName(Localizer::tr("Annotate capture"));
            });
            connect(annotate, &QToolButton::clicked, this, [this] { coordinator_.annotateCapture(item_); });
            layout->addWidget(annotate);
        }
    }
    auto* more = new SymbolButton(CaptureSymbol::ellipsis, QSize(20, 30), this);
    more->setObjectName(QStringLiteral("captureActions"));
    sayNowAndOnLanguageChange(*more, [more] {
        more->setToolTip(Localizer::tr("Capture actions"));
        more->setAccessibleName(Localizer::tr("Capture actions"));
    });
    connect(more, &QToolButton::clicked, this, [this, more] {
        // popup() returns while the menu is still open, so the menu lives on the heap and deletes
        // itself on close; otherwise menus would pile up as children of the row.
        QMenu* menu = makeMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    layout->addWidget(more);
}

QStringList CaptureHistoryRow::detailTexts() const {
    QStringList parts{timeText(item_.createdAt)};
    if (!present_) {
        parts << Localizer::tr("File unavailable");
        return parts;
    }
    // Files adopted from disk are recorded as 0 by 0, so their size is left out; a 1920 by 1080
    // capture shows "1920 × 1080".
    if (item_.pixelWidth >= 1 && item_.pixelHeight >= 1) {
        parts << QStringLiteral("%1 \u00D7 %2").arg(item_.pixelWidth).arg(item_.pixelHeight);
    }
    if (item_.duration) {
        parts << formatClockDuration(*item_.duration);
    }
    return parts;
}

// The handlers hold a guarded pointer and a copy of the record, not the row, so an entry triggered
// after the coordinator is gone does nothing. The caller or `parent` has to delete the menu.
QMenu* CaptureHistoryRow::makeMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const QPointer<UtilitiesCoordinator> coordinator(&coordinator_);
    const UtilityCaptureItem item = item_;
    const auto act = [menu, coordinator, item](const char* key, auto action) {
        QAction* entry = menu->addAction(Localizer::tr(key));
        entry->setObjectName(QString::fromUtf8(key));
        QObject::connect(entry, &QAction::triggered, menu, [coordinator, item, action] {
            if (coordinator) {
                action(*coordinator, item);
            }
        });
        return entry;
    };
    if (!UtilitiesCoordinator::isCaptureFilePresent(item_)) {
        act("Remove missing record",
            [](UtilitiesCoordinator& c, const UtilityCaptureItem& i) { c.removeMissingRecord(i); });
        return menu;
    }
    act("Open", [](UtilitiesCoordinator& c, const UtilityCaptureItem& i) { c.openCapture(i); });
    act("Copy", [](UtilitiesCoordinator& c, const UtilityCaptureItem& i) { c.copyCapture(i); });
    if (item_.kind == UtilityMediaKind::screenshot) {
        act("Annotate", [](UtilitiesCoordinator& c, const UtilityCaptureItem& i) { c.annotateCapture(i); });
    }
    act("Save As…", [](UtilitiesCoordinator& c, const UtilityCaptureItem& i) { c.saveCaptureAs(i); });
    act("Show in Finder",
        [](UtilitiesCoordinator& c, const UtilityCaptureItem& i) { c.revealCaptureFile(i); });
    menu->addSeparator();
    act("Move to Trash", [](UtilitiesCoordinator& c, const UtilityCaptureItem& i) {
        launch(c.moveCaptureToTrash(i), [](std::exception_ptr) {});
    });
    return menu;
}

void CaptureHistoryRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CaptureHistoryRow::mousePressEvent(QMouseEvent* event) {
    pressAt_ = event->pos();
    QWidget::mousePressEvent(event);
}

void CaptureHistoryRow::mouseMoveEvent(QMouseEvent* event) {
    // The distance is the sum of both axes. With a start distance of 10, moving 6 across and 3
    // down gives 9 and starts nothing; 7 and 3 gives 10 and starts the drag.
    if (!(event->buttons() & Qt::LeftButton) ||
        (event->pos() - pressAt_).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    auto* data = new QMimeData;
    if (UtilitiesCoordinator::isCaptureFilePresent(item_)) {
        data->setUrls({item_.url});
    }
    // The drag takes ownership of the data, and exec() does not return until the drop or cancel.
    // Offering just the copy action keeps a drop target from asking for a move.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

}  // namespace brimvale
