#include "utilities/panels/media_window.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMediaPlayer>
#include <QPainter>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace brimvale {

UtilityMediaWindow::UtilityMediaWindow(const UtilityCaptureItem& item, QWidget* parent)
    : QWidget(parent, Qt::Window), item_(item) {
    setObjectName(QStringLiteral("utilityMediaWindow"));
    setWindowTitle(QFileInfo(item.url.toLocalFile()).fileName());
    resize(kSize);
    setAutoFillBackground(false);
    if (item.kind == UtilityMediaKind::recording) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* video = new QVideoWidget(this);
        QPalette black = video->palette();
        black.setColor(QPalette::Window, Qt::black);
        video->setPalette(black);
        video->setAutoFillBackground(true);
        layout->addWidget(video);
        player_ = new QMediaPlayer(this);
        player_->setAudioOutput(new QAudioOutput(player_));
        player_->setVideoOutput(video);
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
    if (player_ != nullptr) {
        return;  // the video widget fills the window
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (image_) {
        // Scaled to fit, never cropped.
        const QSize fitted = image_->size().scaled(size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), fitted);
        target.moveCenter(rect().center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *image_);
    }
}

}  // namespace brimvale
