#include "downloads/views/downloads_progress_bar.h"

#include "foundation/localization/localizer.h"
#include "tasks/tasks_palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace brimvale {

DownloadsProgressBar::DownloadsProgressBar(QWidget* parent) : QWidget(parent), busy_(new QProgressBar(this)) {
    setFixedHeight(5);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(busy_);
    setAccessibleName(Localizer::tr("Download progress"));
}

void DownloadsProgressBar::setProgress(std::optional<double> fraction, AdaptiveColor color) {
    fraction_ = fraction;
    color_ = color;
    busy_->setVisible(!fraction);
    setAccessibleDescription(fraction ? QStringLiteral("%1%").arg(std::lround(*fraction * 100)) : QString());
    update();
}

void DownloadsProgressBar::paintEvent(QPaintEvent*) {
    if (!fraction_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), 5);
    QColor trackColor = tasksBorder.resolved();
    trackColor.setAlphaF(0.7);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, 2.5, 2.5);
    const double filled = std::max(5.0, *fraction_ * width());
    painter.setBrush(color_.resolved());
    painter.drawRoundedRect(QRectF(0, 0, std::min<double>(filled, width()), 5), 2.5, 2.5);
}

}  // namespace brimvale
