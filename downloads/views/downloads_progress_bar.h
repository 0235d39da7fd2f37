#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QTimer>
#include <QWidget>

#include <optional>

namespace brimvale {

// A 5-pixel bar across the row: a track in the border colour and, from the leading edge, the
// fraction in the given colour, at least 5 pixels wide. Without a fraction the progress is
// unknown: a short piece of the colour slides along the track while the bar is shown, so a run of
// unknown length never reads as finished. Its accessible value is the percentage.
class DownloadsProgressBar : public QWidget {
    Q_OBJECT
public:
    // How much of the track the sliding piece covers, and how long one pass along it takes.
    static constexpr double kIndeterminateShare = 0.3;
    static constexpr int kIndeterminatePassMs = 1500;

    explicit DownloadsProgressBar(QWidget* parent = nullptr);

    void setProgress(std::optional<double> fraction, AdaptiveColor color);
    std::optional<double> fraction() const { return fraction_; }
    AdaptiveColor color() const { return color_; }
    // Where the sliding piece is along its pass, 0 to 1 (tests set it).
    double phase() const { return phase_; }
    void setPhase(double phase);

    QSize sizeHint() const override { return {120, 5}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateAnimation();

    std::optional<double> fraction_;
    AdaptiveColor color_{};
    double phase_ = 0;
    QTimer tick_;
};

}  // namespace brimvale
