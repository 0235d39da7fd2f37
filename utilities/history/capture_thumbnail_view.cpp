/*
 * Paints one capture as a rounded tile and fetches its picture only once the tile is first shown.
 * load() starts a coroutine that decodes elsewhere and comes back on the main thread, where the
 * result is kept only if its generation is still the current one. started_ ties setItem() to
 * showEvent(): until the first show, a new item is merely stored.
 */
#include "utilities/history/capture_thumbnail_view.h"

#include "core/launch.h"
#include "foundation/theme/tool_palette.h"
#include "utilities/history/capture_thumbnail.h"
#include "utilities/hub/capture_symbol.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace brimvale {

namespace {

// The widget can be deleted while the decoding runs, so it is held weakly and tested after the
// wait. The parameters are taken by value because the coroutine outlives the call that started it.
QCoro::Task<> loadInto(QPointer<CaptureThumbnailView> view, UtilityCaptureItem item,
                       std::function<void(std::optional<QImage>)> deliver) {
    std::optional<QImage> image = co_await loadCaptureThumbnail(std::move(item));
    if (view) {
        deliver(std::move(image));
    }
}

}  // namespace

CaptureThumbnailView::CaptureThumbnailView(UtilityCaptureItem item, QSize size, QWidget* parent)
    : QWidget(parent), item_(std::move(item)) {
    setFixedSize(size);
}

void CaptureThumbnailView::setItem(const UtilityCaptureItem& item) {
    // Compared before item_ is overwritten. A change in other fields keeps the picture and only
    // repaints.
    const bool reload = item.fileRevision != item_.fileRevision || item.url != item_.url;
    item_ = item;
    if (reload && started_) {
        load();
    }
    update();
}

void CaptureThumbnailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events repeat each time the tile reappears; only the first one loads.
    if (!started_) {
        started_ = true;
        load();
    }
}

void CaptureThumbnailView::load() {
    // Dropped at once, so the placeholder shows meanwhile and an old picture cannot remain if the
    // new load gives none.
    image_.reset();
    update();
    // If load 1 ends after load 2 has started, its 1 no longer equals the current 2 and its result
    // is dropped.
    const std::uint64_t generation = ++generation_;
    const QPointer<CaptureThumbnailView> self(this);
    launch(loadInto(self, item_,
                    [self, generation](std::optional<QImage> image) {
                        // A stale result never replaces a newer one.
                        if (self && self->generation_ == generation) {
                            // The result may be empty: loaded() is emitted then too, and
                            // hasImage() tells the two apart.
                            self->image_ = std::move(image);
                            self->update();
                            Q_EMIT self->loaded();
                        }
                    }),
           [](std::exception_ptr) {});
}

void CaptureThumbnailView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), 6, 6);
    painter.setClipPath(tile);
    painter.fillPath(tile, ToolPalette::raisedBackground.resolved());
    if (image_ && !image_->isNull()) {
        // Fitted whole and centred: a 240 × 120 picture in a 60 × 40 tile is drawn at 60 × 30, 5
        // below the top. A smaller picture is enlarged to fit.
        const QSizeF fitted = QSizeF(image_->size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                            fitted);
        painter.drawImage(target, *image_);
    } else {
        const CaptureSymbol placeholder =
            item_.kind == UtilityMediaKind::screenshot ? CaptureSymbol::display : CaptureSymbol::film;
        paintCaptureSymbol(painter, placeholder, QRectF(rect()), ToolPalette::secondaryText.resolved(), 22);
    }
    // Asked at each paint, so the play symbol goes with the next repaint after the file is
    // removed. A symbolic link does not count as the file.
    const QFileInfo file(item_.url.toLocalFile());
    if (item_.kind == UtilityMediaKind::recording && file.isFile() && !file.isSymLink()) {
        const QPointF centre = QRectF(rect()).center();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 84));
        // A slightly larger dark circle, one pixel lower, is the shadow of the light disc drawn
        // over it.
        painter.drawEllipse(centre + QPointF(0, 1), 12, 12);
        QColor disc(255, 255, 255, 230);
        painter.setBrush(disc);
        painter.drawEllipse(centre, 11, 11);
        paintCaptureSymbol(painter, CaptureSymbol::play, QRectF(centre - QPointF(7, 7), QSizeF(14, 14)),
                           QColor(40, 40, 40), 12);
    }
}

}  // namespace brimvale
