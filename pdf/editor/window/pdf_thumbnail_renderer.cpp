/*
 * Renders page thumbnails one at a time on a worker thread and delivers them on the thread the
 * renderer lives on. The document bytes, their generation number and the queue of pages are shared
 * under one mutex; the loaded document belongs to the worker alone. Call setDocument before want,
 * because it empties the queue and because the worker makes its document when the generation
 * changes. Each result carries its generation, so a late one is dropped instead of shown.
 */
#include "pdf/editor/window/pdf_thumbnail_renderer.h"

#include "pdf/editor/window/pdf_shown_document.h"

#include <QMetaObject>
#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>
#include <memory>

namespace brimvale {

namespace {

// The page on white, centred in the box with a faint edge; with `ring`, the selection ring too.
QImage framed(const QImage& page, const QSize& box, double density, double ring, const QColor& highlight) {
    // A page of 60 by 100 pixels in a box of 100 by 100 starts at (20, 0).
    const QRect place(QPoint((box.width() - page.width()) / 2, (box.height() - page.height()) / 2),
                      page.size());
    QImage image(box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(place, Qt::white);
    painter.drawImage(place, page);
    QPen edge(QColor(0, 0, 0, 60), density);
    edge.setJoinStyle(Qt::MiterJoin);
    painter.setPen(edge);
    // A pen paints half its width on either side of the line, so the rectangle is drawn in by that
    // half to keep the edge on the page; a ring 6 wide moves in by 3.
    painter.drawRect(QRectF(place).adjusted(density / 2, density / 2, -density / 2, -density / 2));
    if (ring > 0) {
        QPen pen(highlight, ring);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(QRectF(place).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    return image;
}

}  // namespace

PDFThumbnailRenderer::PDFThumbnailRenderer(Look look, QObject* parent)
    : QObject(parent), look_(std::move(look)), thread_([this](std::stop_token stop) { run(stop); }) {}

PDFThumbnailRenderer::~PDFThumbnailRenderer() {
    thread_.request_stop();
    wake_.notify_all();
}

void PDFThumbnailRenderer::setDocument(const QByteArray& data) {
    {
        const std::scoped_lock lock(mutex_);
        data_ = data;
        // Marks everything still being drawn as outdated, even if the new bytes are equal to the
        // old.
        ++generation_;
        wanted_.clear();
    }
    wake_.notify_all();
}

void PDFThumbnailRenderer::want(std::vector<int> pages) {
    {
        const std::scoped_lock lock(mutex_);
        wanted_.assign(pages.begin(), pages.end());
    }
    wake_.notify_all();
}

// The page being drawn has already left the queue and is not counted.
int PDFThumbnailRenderer::waiting() const {
    const std::scoped_lock lock(mutex_);
    return static_cast<int>(wanted_.size());
}

void PDFThumbnailRenderer::run(std::stop_token stop) {
    // Made here, so Qt PDF's document lives on this thread; loading from memory needs no loop.
    std::unique_ptr<PDFShownDocument> shown;
    quint64 loaded = 0;
    for (;;) {
        QByteArray data;
        quint64 generation = 0;
        int page = -1;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [&] { return !wanted_.empty(); });
            if (stop.stop_requested()) {
                return;
            }
            page = wanted_.front();
            wanted_.pop_front();
            generation = generation_;
            if (generation != loaded) {
                data = data_;
            }
        }
        if (generation != loaded) {
            shown = std::make_unique<PDFShownDocument>();
            shown->show(data);
            loaded = generation;
        }
        const QPdfDocument& document = shown->document();
        if (page < 0 || page >= document.pageCount()) {
            continue;
        }
        // A page of 600 by 800 points in a box of 120 by 120 pixels becomes 90 by 120.
        const QSize size =
            document.pagePointSize(page).scaled(QSizeF(look_.pixels), Qt::KeepAspectRatio).toSize();
        if (size.isEmpty()) {
            continue;
        }
        const QImage picture = shown->render(page, size);
        const QImage thumbnail = framed(picture, look_.pixels, look_.density, 0, look_.highlight);
        const QImage ringed =
            framed(picture, look_.pixels, look_.density, look_.ring * look_.density, look_.highlight);
        // Posted with this object as context, so Qt drops the call if the renderer is destroyed
        // first. The generation is compared on arrival because setDocument may have run in the
        // meantime, and the lock is released before the signal so that a slot may call want or
        // setDocument.
        QMetaObject::invokeMethod(
            this,
            [this, generation, page, thumbnail, ringed] {
                {
                    const std::scoped_lock lock(mutex_);
                    if (generation != generation_) {
                        return;  // drawn from a document shown no more
                    }
                }
                Q_EMIT drawn(page, thumbnail, ringed);
            },
            Qt::QueuedConnection);
    }
}

}  // namespace brimvale
