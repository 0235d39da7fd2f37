#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QWidget>

class QVBoxLayout;

namespace brimvale {

// The card the account pages group rows on: rows stacked without spacing, a one-point divider
// between neighbours, 18 points of padding at the sides, on the card colour in a rounded
// rectangle of radius 10.
class AccountCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHorizontalPadding = 18;
    static constexpr qreal kCornerRadius = 10;

    explicit AccountCard(QWidget* parent = nullptr);
    // Dividers added from now on use the desktop's own separator colour instead of the account
    // separator (the overview's rows card does).
    void setSystemDividers(bool system) { systemDividers_ = system; }

    // Appends a row, with a divider before it when it is not the first.
    void addRow(QWidget* row);
    int rowCount() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* layout_;
    int rows_ = 0;
    bool systemDividers_ = false;
};

// A horizontal line one point high in the account separator colour, or the palette's mid colour
// (the desktop's separator) when `system` is true.
class AccountDivider : public QWidget {
    Q_OBJECT

public:
    explicit AccountDivider(bool system = false, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool system_;
};

// Paints a widget's whole rectangle in an adaptive colour resolved at paint time.
class AccountBackground : public QWidget {
    Q_OBJECT

public:
    explicit AccountBackground(AdaptiveColor color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AdaptiveColor color_;
};

}  // namespace brimvale
