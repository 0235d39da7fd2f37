/*
 * Draws a thin bar that either fills to a known fraction or shows a sliding piece. Calls to
 * setProgress and the show and hide events lead to updateAnimation, which runs the timer; each
 * tick passes through setPhase, and painting reads only the stored fraction, colour and phase.
 */
#include "downloads/views/downloads_progress_bar.h"

#include "foundation/localization/localizer.h"
#include "tasks/tasks_palette.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace brimvale {
namespace {

constexpr int kTickMs = 30;

}  // namespace

DownloadsProgressBar::DownloadsProgressBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(5);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(Localizer::tr("Download progress"));
    tick_.setInterval(kTickMs);
    // Each tick adds 30 / 1500 = 0.02, so one pass takes 50 ticks. The remainder wraps the phase
    // before setPhase, which clamps and would otherwise hold the piece at 1.
    connect(&tick_, &QTimer::timeout, this,
            [this] { setPhase(std::fmod(phase_ + double(kTickMs) / kIndeterminatePassMs, 1.0)); });
}

void DownloadsProgressBar::setProgress(std::optional<double> fraction, AdaptiveColor color) {
    fraction_ = fraction;
    color_ = color;
    setAccessibleDescription(fraction ? QStringLiteral("%1%").arg(std::lround(*fraction * 100)) : QString());
    updateAnimation();
    update();
}

void DownloadsProgressBar::setPhase(double phase) {
    phase_ = std::clamp(phase, 0.0, 1.0);
    update();
}

void DownloadsProgressBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt has already changed the visible state when it delivers this event, so isVisible() gives
    // the new answer.
    updateAnimation();
}

void DownloadsProgressBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateAnimation();
}

void DownloadsProgressBar::updateAnimation() {
    // The timer runs only while the piece can be seen sliding.
    if (!fraction_ && isVisible()) {
        tick_.start();
    } else {
        tick_.stop();
    }
}

void DownloadsProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), 5);
    QColor trackColor = tasksBorder.resolved();
    trackColor.setAlphaF(0.7);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, 2.5, 2.5);
    painter.setBrush(color_.resolved());
    if (!fraction_) {
        // The piece enters at the leading edge and leaves at the trailing one.
        const double piece = std::max(5.0, kIndeterminateShare * width());
        // At width 200 the piece is 60 wide and its left edge runs from -60 to 200, fully outside
        // at both ends, so the wrap is not seen as a jump.
        const double left = phase_ * (width() + piece) - piece;
        painter.setClipRect(track);
        painter.drawRoundedRect(QRectF(left, 0, piece, 5), 2.5, 2.5);
        return;
    }
    // At width 200, 0.25 fills 50 pixels and 0.01 is raised from 2 to 5; the cap below keeps the
    // fill inside the track.
    const double filled = std::max(5.0, *fraction_ * width());
    painter.drawRoundedRect(QRectF(0, 0, std::min<double>(filled, width()), 5), 2.5, 2.5);
}

}  // namespace brimvale
