#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QProgressBar>
#include <QWidget>

#include <optional>

namespace brimvale {

// A 5-pixel bar across the row: a track in the border colour and, from the leading edge, the
// fraction in the given colour, at least 5 pixels wide. Without a fraction it is the style's
// busy indicator. Its accessible value is the percentage.
class DownloadsProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit DownloadsProgressBar(QWidget* parent = nullptr);

    void setProgress(std::optional<double> fraction, AdaptiveColor color);
    std::optional<double> fraction() const { return fraction_; }
    AdaptiveColor color() const { return color_; }

    QSize sizeHint() const override { return {120, 5}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> fraction_;
    AdaptiveColor color_{};
    QProgressBar* busy_;
};

}  // namespace brimvale
