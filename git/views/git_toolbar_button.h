#pragma once

#include <QPushButton>

#include <cstdint>
#include <optional>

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
    // A symbol before the label, one after it (the branch button's chevron), and a count on a
    // blue capsule after the label (shown for every known count, 0 included).
    void setSymbol(const QString& symbol);
    void setTrailingSymbol(const QString& symbol);
    void setBadge(std::optional<std::int64_t> count);
    std::optional<std::int64_t> badge() const { return badge_; }
    // Long labels are cut in the middle to keep the button within this width.
    void setWidthLimit(int width);
    // The label as painted at the current width: the whole text whenever the button has its
    // natural width.
    QString shownLabel() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;

    QFont badgeFont() const;
    int contentWidth() const;
    // The label's room at the current width.
    int labelRoom() const;

    bool hovered_ = false;
    QString symbol_;
    QString trailingSymbol_;
    std::optional<std::int64_t> badge_;
    int widthLimit_ = 0;
};

}  // namespace brimvale
