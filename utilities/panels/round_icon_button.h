#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QAbstractButton>

namespace brimvale {

// The floating preview's corner button: a symbol at 14 points on a 30-point black circle with a
// faint white rim; only the circle takes clicks. `title` is a localisation key, shown as the
// tooltip and the accessible name.
class RoundIconButton : public QAbstractButton {
    Q_OBJECT

public:
    RoundIconButton(const QString& symbol, const QString& title, AdaptiveColor symbolColor, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& point) const override;

private:
    QString symbol_;
    AdaptiveColor symbolColor_;
};

}  // namespace brimvale
