#include "utilities/panels/media_window.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMediaPlayer>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

namespace brimvale {

UtilityMediaWindow::UtilityMediaWindow(const UtilityCaptureItem& item, QWidget* parent)
    : QWidget(parent, Qt::Window), item_(item) {
    setObjectName(QStringLiteral("utilityMediaWindow"));
    setWindowTitle(QFileInfo(item.url.toLocalFile()).fileName());
    resize(kSize);
    setAutoFillBackground(false);
    if (item.kind == UtilityMediaKind::recording) {
        player_ = new QMediaPlayer(this);
        player_->setAudioOutput(new QAudioOutput(player_));
        // A sink of our own that never gets a GPU context, its frames drawn here: the GStreamer
        // backend swaps its sink element when a video widget's window gets one, and a frame
        // arriving during the swap stops the whole stream ("Internal data stream error.").
        auto* sink = new QVideoSink(this);
        connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            QImage picture = frame.toImage();
            if (!picture.isNull()) {
                frame_ = std::move(picture);
                update();
            }
        });
        player_->setVideoSink(sink);
        player_->setSource(item.url);
        player_->play();
    } else {
        QImageReader reader(item.url.toLocalFile());
        reader.setAutoTransform(true);
        QImage image = reader.read();
        if (!image.isNull()) {
            image_ = std::move(image);
        }
    }
}

void UtilityMediaWindow::closeEvent(QCloseEvent* event) {
    if (player_ != nullptr) {
        player_->pause();
    }
    Q_EMIT closing();
    QWidget::closeEvent(event);
}

void UtilityMediaWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const std::optional<QImage>& shown = player_ != nullptr ? frame_ : image_;
    if (shown) {
        // Scaled to fit, never cropped.
        const QSize fitted = shown->size().scaled(size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), fitted);
        target.moveCenter(rect().center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *shown);
    }
}

}  // namespace brimvale
