#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QColor>
#include <QPushButton>
#include <QString>

#include <optional>

namespace brimvale {

// The look of a text button on the tool pages: plain (field fill with a border), prominent
// (accent fill) or destructive (danger fill, whatever `prominent` says).
struct MacTasksButtonStyle {
    bool prominent = false;
    bool destructive = false;
    std::optional<AdaptiveColor> foreground;

    struct Colors {
        QColor label;
        QColor fill;
        // Absent for the prominent and destructive looks.
        std::optional<QColor> outline;
    };
    // The colours for an appearance; a pressed button's fill is at 70 % opacity.
    Colors colors(Appearance appearance, bool pressed) const;

    friend bool operator==(const MacTasksButtonStyle&, const MacTasksButtonStyle&) = default;
};

// A push button drawn in a MacTasksButtonStyle: 14-point medium label with an optional symbol,
// 16 points of padding on each side, at least 36 high, on a rounded rectangle of radius 6. The
// style has no hover or disabled look of its own; a disabled button is drawn dimmed so that a
// reader can tell it apart.
class MacTasksButton : public QPushButton {
    Q_OBJECT

public:
    explicit MacTasksButton(const QString& text, MacTasksButtonStyle style = {}, QWidget* parent = nullptr);
    MacTasksButton(const QString& symbol, const QString& text, MacTasksButtonStyle style = {},
                   QWidget* parent = nullptr);

    const MacTasksButtonStyle& buttonStyle() const { return style_; }
    void setButtonStyle(const MacTasksButtonStyle& style);
    const QString& symbol() const { return symbol_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    MacTasksButtonStyle style_;
};

}  // namespace brimvale
