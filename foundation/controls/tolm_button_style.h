#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QProxyStyle>
#include <QPushButton>

namespace brimvale {

// The application's shared button look: the label in the callout font at medium weight, padded
// 12 points across and 8 down, on a rounded rectangle of radius 10. Primary buttons are white on
// the accent colour; plain ones are in the primary text colour on that colour at 7 % opacity. The
// whole button is drawn at 40 % opacity when disabled and 70 % while pressed.
//
// One shared instance styles every push button handed to applyTolmButtonStyle; buttons it was not
// applied to are drawn by the application's own style.
class TolmButtonStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int kHorizontalPadding = 12;
    static constexpr int kVerticalPadding = 8;
    static constexpr qreal kCornerRadius = 10;

    struct Colors {
        QColor label;
        QColor fill;
    };
    // `primaryText` is the colour labels are drawn in on this appearance (the palette's text).
    static Colors colors(bool primary, Appearance appearance, const QColor& primaryText);
    static qreal opacity(bool enabled, bool pressed);
    // What a button `buttonWidth` wide shows of `text`: all of it when it fits between the
    // paddings, else its start and "…" (a long device or account name).
    static QString labelText(const QString& text, const QFontMetrics& metrics, int buttonWidth);
    // The callout size of the base font, at medium weight.
    static QFont font(const QFont& base);

    // Lives as long as the application object.
    static TolmButtonStyle* shared();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;

private:
    TolmButtonStyle();
};

// Draws `button` in the shared look, primary or plain; call again to switch.
void applyTolmButtonStyle(QPushButton* button, bool primary);
// Whether applyTolmButtonStyle made `button` primary; false for plain and unstyled buttons.
bool isTolmButtonPrimary(const QPushButton* button);
bool hasTolmButtonStyle(const QPushButton* button);

// A push button in the shared look whose clicks count only inside its rounded shape.
class TolmButton : public QPushButton {
    Q_OBJECT

public:
    explicit TolmButton(const QString& text, bool primary = false, QWidget* parent = nullptr);

    bool isPrimary() const { return isTolmButtonPrimary(this); }
    void setPrimary(bool primary) { applyTolmButtonStyle(this, primary); }

protected:
    bool hitButton(const QPoint& pos) const override;
};

}  // namespace brimvale
