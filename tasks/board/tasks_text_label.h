#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QLabel>

namespace brimvale {

// A plain-text label in one of the palette's colours, resolved for the appearance it is drawn in.
// Record data (titles, names, service texts) is never read as markup.
class TasksTextLabel : public QLabel {
    Q_OBJECT

public:
    TasksTextLabel(const QString& text, qreal size, AdaptiveColor color, QWidget* parent = nullptr,
                   QFont::Weight weight = QFont::Normal);
    void setColor(AdaptiveColor color);
    AdaptiveColor color() const { return color_; }
    void setStruckOut(bool struck);
    // Wraps onto at most `lines` lines; a text longer than that ends its last line with "…".
    void setMaximumLines(int lines);
    // The lines as drawn at the label's width: all of them, or the first `lines` with the last
    // one ended by "…" when the text goes on.
    QStringList shownLines() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void limitHeight();

    AdaptiveColor color_;
    int maximumLines_ = 0;
};

// A widget filled with one palette colour (optionally at an opacity), with an optional rounded
// outline: the cards, rows and banners of the tasks screens.
class TasksFilledBox : public QWidget {
    Q_OBJECT

public:
    explicit TasksFilledBox(QWidget* parent = nullptr) : QWidget(parent) {}
    void setFill(std::optional<AdaptiveColor> fill, qreal opacity = 1);
    void setOutline(std::optional<AdaptiveColor> outline, qreal width = 1);
    void setRadius(qreal radius) { radius_ = radius; update(); }
    void setDashed(bool dashed) { dashed_ = dashed; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<AdaptiveColor> fill_;
    qreal fillOpacity_ = 1;
    std::optional<AdaptiveColor> outline_;
    qreal outlineWidth_ = 1;
    qreal radius_ = 0;
    bool dashed_ = false;
};

}  // namespace brimvale
