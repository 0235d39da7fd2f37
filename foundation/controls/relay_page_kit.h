#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QAbstractButton>
#include <QPointF>
#include <QScrollArea>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace brimvale {

// The page chrome the display-mirroring and input-sharing pages share: a scrolling page with a
// large heading, card titles with an icon tile, a dotted schematic background and two button
// kinds, in the colours below.
struct RelayPalette {
    static constexpr AdaptiveColor text{0x142541, 0xEFF4F8};
    static constexpr AdaptiveColor secondaryText{0x4C5F7D, 0xA5B8C9};
    static constexpr AdaptiveColor pageBackground{0xF3F6FB, 0x10191E};
    static constexpr AdaptiveColor accent{0x125DDD, 0x79B6FF};
    static constexpr AdaptiveColor iconTileFill{0xE4EEFF, 0x213A51};
    static constexpr AdaptiveColor gradientStart{0xEFF6FF, 0x182D40};
    static constexpr AdaptiveColor gradientEnd{0xE2EEFF, 0x142638};
    static constexpr AdaptiveColor surface{0xFFFFFF, 0x151E23};
    static constexpr AdaptiveColor border{0xD5DFED, 0x34444E};
    // The prominent button's fill, the same in both appearances.
    static QColor prominentFill() { return QColor::fromRgbF(0.08F, 0.35F, 0.85F); }
};

// A page: its heading (30-point bold) with room for controls at the right, then the content, in a
// column at most 1040 points wide, centred, in a vertical scroll area on the page background.
class RelayWorkspacePage : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 1040;

    RelayWorkspacePage(const QString& title, QWidget* parent = nullptr);

    QLabel* heading() const { return heading_; }
    // Controls at the right of the heading.
    QHBoxLayout* trailing() const { return trailing_; }
    // The page body, 18 points between items.
    QVBoxLayout* content() const { return content_; }
    QWidget* column() const { return column_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void recolor();

    QLabel* heading_ = nullptr;
    QHBoxLayout* trailing_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QWidget* column_ = nullptr;
};

// A symbol on a rounded tile in the accent colours: the symbol 0.45 of the size, the corners
// 0.24 of it.
class RelayIconTile : public QWidget {
    Q_OBJECT

public:
    RelayIconTile(const QString& symbol, qreal size, QWidget* parent = nullptr);

    qreal symbolSize() const { return size_ * 0.45; }
    qreal cornerRadius() const { return size_ * 0.24; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal size_;
};

// A card's heading: a 36-point icon tile and the title in 17-point semibold.
class RelayCardTitle : public QWidget {
    Q_OBJECT

public:
    RelayCardTitle(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    QLabel* title() const { return title_; }

private:
    QLabel* title_ = nullptr;
};

// A card of the relay pages: the surface in a rounded rectangle (corner radius 14) with a
// 1-point hairline inside its edge. Children go into its own layout.
class RelayCard : public QWidget {
    Q_OBJECT

public:
    explicit RelayCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A full-width hairline between the parts of a card.
QWidget* relayDivider(QWidget* parent);

// A gradient with a grid of small dots every 13 points, from 9 points in; decoration only.
class RelaySchematicBackground : public QWidget {
    Q_OBJECT

public:
    explicit RelaySchematicBackground(QWidget* parent = nullptr);

    // The top-left corners of the dots a canvas of `size` shows.
    static std::vector<QPointF> dotOrigins(const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A button of the kit: prominent (white on the fixed blue) or plain (text on the surface with a
// border), or a menu button with a chevron. Half opacity when disabled, three quarters while
// pressed.
class RelayButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind { plain, prominent, menu };

    RelayButton(const QString& text, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    static qreal opacity(bool enabled, bool pressed);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    Kind kind_;
};

// The product logo, drawn at `size` points with corners of 0.22 of it.
class BrimvaleLogo : public QWidget {
    Q_OBJECT

public:
    explicit BrimvaleLogo(qreal size, QWidget* parent = nullptr);

    qreal cornerRadius() const { return size_ * 0.22; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal size_;
};

}  // namespace brimvale
