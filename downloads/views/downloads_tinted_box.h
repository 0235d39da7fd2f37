#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QWidget>

#include <optional>

namespace brimvale {

// A rounded box (radius 8) filled with a colour at an opacity, and outlined when given a border:
// the page's notice, interrupted banner and empty state stand on one. Colours resolve when
// painted, so the box follows the appearance.
class DownloadsTintedBox : public QWidget {
    Q_OBJECT

public:
    DownloadsTintedBox(AdaptiveColor fill, qreal opacity, std::optional<AdaptiveColor> border = std::nullopt,
                       qreal radius = 8, QWidget* parent = nullptr);

    AdaptiveColor fill() const { return fill_; }
    qreal opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AdaptiveColor fill_;
    qreal opacity_;
    std::optional<AdaptiveColor> border_;
    qreal radius_;
};

}  // namespace brimvale
