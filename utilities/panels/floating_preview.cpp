/*
 * Draws a small card for one capture, with a thumbnail under four round corner buttons, and turns
 * clicks into the callbacks handed in. The constructor builds the children and then runs
 * rebuildTopLeft() and loadThumbnail(), the same two steps setItem() uses to swap captures.
 * Screenshots load asynchronously, and a generation counter decides whether a finished load still
 * belongs to the current capture. The thumbnail child keeps no picture of its own: it reads the
 * item and image from the card whenever it paints or starts a drag.
 */
#include "utilities/panels/floating_preview.h"

#include "core/launch.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "utilities/history/capture_thumbnail.h"
#include "utilities/panels/round_icon_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace brimvale {

namespace {

constexpr AdaptiveColor kCardSurface{0xFFFFFF, 0x151E23};
constexpr AdaptiveColor kCardBorder{0xD2DEEF, 0x303E47};
constexpr AdaptiveColor kThumbnailWell{0xF3F7FD, 0x172127};
constexpr AdaptiveColor kPlaceholder{0x4C5F7D, 0xA5B8C9};
constexpr AdaptiveColor kDeleteSymbol{0xB82829, 0xFF655E};
constexpr AdaptiveColor kWhite{0xFFFFFF, 0xFFFFFF};
constexpr int kInset = 6;
constexpr int kButtonInset = 8;

// The capture's file as a drag offers it: nothing when the file is gone.
QMimeData* captureDragData(const UtilityCaptureItem& item) {
    // The object is created even when there is no file to offer, so the caller never gets null;
    // QDrag takes ownership of it in setMimeData().
    auto* data = new QMimeData;
    if (item.url.isLocalFile() && QFileInfo::exists(item.url.toLocalFile())) {
        data->setUrls({item.url});
    }
    return data;
}

// The thumbnail: the picture stretched over the well, or the kind's symbol; a click opens, a drag
// offers the file.
class PreviewThumbnail : public QAbstractButton {
public:
    explicit PreviewThumbnail(UtilityFloatingPreview& preview)
        : QAbstractButton(&preview), preview_(preview) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath well;
        well.addRoundedRect(QRectF(rect()), 8, 8);
        // The clip rounds the corners of both the fill and the picture drawn after it.
        painter.setClipPath(well);
        painter.fillRect(rect(), kThumbnailWell.resolved());
        if (const auto& image = preview_.image()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(rect()), *image);
        } else {
            const bool recording = preview_.item().kind == UtilityMediaKind::recording;
            paintSymbol(painter, recording ? u"play.rectangle" : u"photo", QRectF(rect()),
                        kPlaceholder.resolved(), 36);
        }
        if (FocusRing::marksFocus(*this)) {
            painter.setClipping(false);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        pressedAt_ = event->position().toPoint();
        QAbstractButton::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        // The distance is the sum of both axes: with a start distance of 10, a move of 6 across
        // and 4 down begins a drag. Shorter moves stay part of a click.
        if ((event->buttons() & Qt::LeftButton) != 0 &&
            (event->position().toPoint() - pressedAt_).manhattanLength() >=
                QApplication::startDragDistance()) {
            // QAbstractButton clicks only if it is still down at release, so lifting it here keeps
            // a drag from also opening the capture.
            setDown(false);
            auto* drag = new QDrag(this);
            drag->setMimeData(captureDragData(preview_.item()));
            if (const auto& image = preview_.image()) {
                // Fits the picture inside 120 by 80: a 620 by 310 thumbnail becomes 120 by 60.
                // While no image is loaded the drag gets no pixmap of its own.
                drag->setPixmap(QPixmap::fromImage(
                    image->scaled(120, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            }
            drag->exec(Qt::CopyAction);
            return;
        }
        QAbstractButton::mouseMoveEvent(event);
    }

private:
    UtilityFloatingPreview& preview_;
    QPoint pressedAt_;
};

// The callback is copied into the connection, so later changes to the caller's function have no
// effect. The button is the context object, which ends the connection when the button is deleted,
// and an empty callback makes the click do nothing.
void connectAction(QAbstractButton* button, const std::function<void()>& action) {
    QObject::connect(button, &QAbstractButton::clicked, button, [action] {
        if (action) {
            action();
        }
    });
}

}  // namespace

UtilityFloatingPreview::UtilityFloatingPreview(const UtilityCaptureItem& item, Actions actions,
                                               QWidget* parent)
    : QWidget(parent), item_(item), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("utilityFloatingPreview"));
    setMouseTracking(true);
    thumbnail_ = new PreviewThumbnail(*this);
    thumbnail_->setObjectName(QStringLiteral("utilityPreview.image"));
    connectAction(thumbnail_, actions_.open);
    close_ =
        new RoundIconButton(QStringLiteral("xmark"),
                            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Close preview")), kWhite, this);
    close_->setObjectName(QStringLiteral("utilityPreview.close"));
    connectAction(close_, actions_.close);
    delete_ = new RoundIconButton(QStringLiteral("trash"),
                                  QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Move to Trash")),
                                  kDeleteSymbol, this);
    delete_->setObjectName(QStringLiteral("utilityPreview.delete"));
    connectAction(delete_, actions_.remove);
    folder_ =
        new RoundIconButton(QStringLiteral("folder"),
                            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Show in Finder")), kWhite, this);
    folder_->setObjectName(QStringLiteral("utilityPreview.folder"));
    connectAction(folder_, actions_.reveal);
    // Must come after the other children exist: rebuildTopLeft() calls resizeEvent() and
    // setTabOrder(), which use thumbnail_, close_, delete_ and folder_ without null checks.
    rebuildTopLeft();
    loadThumbnail();
}

void UtilityFloatingPreview::setItem(const UtilityCaptureItem& item) {
    // Compared before item_ is overwritten. Going from one screenshot to another keeps the same
    // button; going to a recording replaces it.
    const bool kindChanged = item.kind != item_.kind;
    item_ = item;
    if (kindChanged) {
        rebuildTopLeft();
    }
    loadThumbnail();
}

void UtilityFloatingPreview::rebuildTopLeft() {
    // On the first call this is null and the delete does nothing. Later it removes the old button
    // along with its click connection.
    delete topLeft_;
    const bool recording = item_.kind == UtilityMediaKind::recording;
    topLeft_ =
        recording
            ? new RoundIconButton(QStringLiteral("play.fill"),
                                  QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Open")), kWhite, this)
            : new RoundIconButton(QStringLiteral("pencil"),
                                  QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Annotate")), kWhite, this);
    topLeft_->setObjectName(recording ? QStringLiteral("utilityPreview.open")
                                      : QStringLiteral("utilityPreview.annotate"));
    connectAction(topLeft_, recording ? actions_.open : actions_.annotate);
    thumbnail_->setAccessibleName(recording ? Localizer::tr("Open recording")
                                            : Localizer::tr("Open screenshot"));
    // A child added to a parent that is already visible stays hidden until shown explicitly, which
    // is the case when setItem() changes the kind.
    topLeft_->show();
    // Called directly to place the new button, since the card's size has not changed. Null works
    // because resizeEvent() never reads its argument.
    resizeEvent(nullptr);
    // Tab goes thumbnail, top left, close, trash, folder: reading order.
    setTabOrder(thumbnail_, topLeft_);
    setTabOrder(topLeft_, close_);
    setTabOrder(close_, delete_);
    setTabOrder(delete_, folder_);
}

void UtilityFloatingPreview::loadThumbnail() {
    // Each call makes earlier loads stale: if load 5 is still running when load 6 starts, load 5
    // finds the counter at 6 and is dropped. Recordings count too, so a late screenshot cannot
    // appear on one.
    const int generation = ++loadGeneration_;
    // Clearing first shows the placeholder during the load instead of the previous capture's
    // picture.
    image_.reset();
    update();
    thumbnail_->update();
    if (item_.kind == UtilityMediaKind::recording) {
        return;  // recordings always show their symbol
    }
    // Everything is passed as parameters, which are copied into the coroutine's frame. Captures
    // would live in the temporary lambda and be gone after the first suspension.
    launch(
        [](QPointer<UtilityFloatingPreview> self, UtilityCaptureItem item, int expected) -> QCoro::Task<> {
            std::optional<QImage> image = co_await loadCaptureThumbnail(item, kThumbnailPixels);
            // The card may have been destroyed during the wait, so the pointer is tested before
            // the counter. The signal is sent even when the load gave no image.
            if (self && self->loadGeneration_ == expected) {
                self->image_ = std::move(image);
                self->thumbnail_->update();
                Q_EMIT self->thumbnailLoaded();
            }
        }(this, item_, generation),
        [](std::exception_ptr) {});
}

void UtilityFloatingPreview::resizeEvent(QResizeEvent*) {
    const QRect content = rect().adjusted(kInset, kInset, -kInset, -kInset);
    thumbnail_->setGeometry(content);
    // 30 is the button's side. On a card of 310 by 190 this gives 272 and 152. The buttons overlap
    // the thumbnail, so they are raised above it.
    const int right = width() - kButtonInset - 30;
    const int bottom = height() - kButtonInset - 30;
    if (topLeft_ != nullptr) {
        topLeft_->move(kButtonInset, kButtonInset);
        topLeft_->raise();
    }
    close_->move(right, kButtonInset);
    delete_->move(kButtonInset, bottom);
    folder_->move(right, bottom);
    close_->raise();
    delete_->raise();
    folder_->raise();
}

void UtilityFloatingPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(card, kCardSurface.resolved());
    painter.setPen(QPen(kCardBorder.resolved(), 1));
    painter.setBrush(Qt::NoBrush);
    // A 1 wide pen straddles its path, so insetting by 0.5 keeps the whole stroke inside the card;
    // the radius shrinks from 12 to 11.5 with it.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
}

}  // namespace brimvale
