#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace brimvale {

// A label whose text colour is an adaptive colour, resolved when it paints.
class JSONColoredLabel : public QLabel {
    Q_OBJECT

public:
    JSONColoredLabel(const QString& text, std::optional<AdaptiveColor> color, qreal pointSize,
                     QFont::Weight weight = QFont::Normal, bool monospaced = false, QWidget* parent = nullptr);
    void setColor(std::optional<AdaptiveColor> color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<AdaptiveColor> color_;
};

// A small spinning ring while something runs; it turns only while shown.
class JSONActivityIndicator : public QWidget {
    Q_OBJECT

public:
    explicit JSONActivityIndicator(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    int step_ = 0;
};

// A rounded card: `fill` inside a 1-point `border` of radius 10 (2 points in `accent` while
// highlighted).
class JSONCardFrame : public QWidget {
    Q_OBJECT

public:
    JSONCardFrame(AdaptiveColor fill, AdaptiveColor border, QWidget* parent = nullptr);
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    // Without fill the card draws nothing.
    void setFilled(bool filled);
    bool isFilled() const { return filled_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AdaptiveColor fill_;
    AdaptiveColor border_;
    bool highlighted_ = false;
    bool filled_ = true;
};

// A symbol drawn into an icon, for buttons that show one beside their text.
QIcon jsonSymbolIcon(const QString& symbol, AdaptiveColor color, int size = 14);

}  // namespace brimvale
