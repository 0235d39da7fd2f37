#include "remote/client/screens/workspace_layer_canvas.h"

#include "remote/client/workspace_video_stream.h"

#include <QMouseEvent>
#include <QPainter>

namespace brimvale {

WorkspaceLayerCanvas::WorkspaceLayerCanvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 80);
}

void WorkspaceLayerCanvas::setVideo(std::shared_ptr<WorkspaceVideoStream> video) {
    video_ = std::move(video);
    update();
}

void WorkspaceLayerCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!video_) {
        return;
    }
    const QImage& picture = video_->decoder().latestImage();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), picture);
}

void WorkspaceLayerCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
}

}  // namespace brimvale
