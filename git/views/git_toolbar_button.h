#pragma once

#include <QPushButton>

namespace brimvale {

// How strongly a toolbar button draws its text, fill and border, as opacities of the palette's
// text colour.
struct GitToolbarButtonLook {
    qreal foreground = 1;
    qreal fill = 0.1;
    qreal border = 0.17;

    // Disabled wins over everything; pressing over hovering for the fill.
    static GitToolbarButtonLook forState(bool enabled, bool pressed, bool hovered);
    friend bool operator==(const GitToolbarButtonLook&, const GitToolbarButtonLook&) = default;
};

// A button of the Git workspace's action bar: its label in semibold on a small tinted, bordered
// rounded rectangle (radius 7) that reacts to hovering, pressing and being disabled; 11 points of
// room left and right, never smaller than 32 × 32. The whole shape takes clicks.
class GitToolbarButton : public QPushButton {
    Q_OBJECT

public:
    explicit GitToolbarButton(const QString& text, QWidget* parent = nullptr);

    GitToolbarButtonLook look() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;

    bool hovered_ = false;
};

}  // namespace brimvale
