#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QLabel>
#include <QWidget>

#include <functional>

namespace brimvale {

// A label in a theme colour and a size relative to the body font, shown as plain text.
QLabel* cleanupLabel(const QString& text, const AdaptiveColor& color, qreal scale = 1.0, QWidget* parent = nullptr);
QLabel* cleanupLabel(const QString& text, qreal scale = 1.0, QWidget* parent = nullptr);
void setWeight(QWidget* widget, QFont::Weight weight);
void setMonospaced(QWidget* widget);

// A path on one line, shortened in the middle when the room is too narrow; the whole path is
// its tooltip. Names from disk are shown as plain text.
class ElidedPathLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedPathLabel(const QString& path, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A card of the clean-up page: surface colour, a border drawn inside, rounded corners.
class CleanupCardFrame : public QWidget {
    Q_OBJECT

public:
    explicit CleanupCardFrame(QWidget* parent = nullptr, qreal radius = 9);
    void setHighlighted(bool highlighted);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    bool highlighted_ = false;
};

// The arrow of a disclosure group: right when closed, down when open; `toggled` asks to flip.
class DisclosureArrow : public QWidget {
    Q_OBJECT

public:
    DisclosureArrow(bool open, const QString& accessibleName, QWidget* parent = nullptr);
    bool isOpen() const { return open_; }
    void setOpen(bool open);

Q_SIGNALS:
    void toggled(bool open);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool open_;
};

}  // namespace brimvale
