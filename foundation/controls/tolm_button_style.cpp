/*
 * Paints and sizes push buttons that carry a marker property, and hands every other element and
 * widget to the base style. applyTolmButtonStyle writes the property and the font and installs one
 * shared style object; drawControl and sizeFromContents then read the property back from the
 * widget each time. One rounded path serves both the fill and TolmButton's hit test, so what is
 * drawn is what can be clicked.
 */
#include "foundation/controls/tolm_button_style.h"

#include "foundation/theme/app_theme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleOptionButton>

namespace brimvale {
namespace {

// The property's presence marks a button as styled; its value tells primary from plain.
constexpr char kPrimaryProperty[] = "tolmButtonPrimary";
// macOS sets its callout text a point below body text (12 against 13).
constexpr qreal kCalloutScale = 12.0 / 13.0;

bool styledHere(const QWidget* widget) {
    // isValid rather than toBool, since a plain button holds false and is styled all the same.
    return widget != nullptr && widget->property(kPrimaryProperty).isValid();
}

QPainterPath buttonShape(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, TolmButtonStyle::kCornerRadius, TolmButtonStyle::kCornerRadius);
    return path;
}

}  // namespace

TolmButtonStyle::TolmButtonStyle() : QProxyStyle(nullptr) {}

TolmButtonStyle::Colors TolmButtonStyle::colors(bool primary, Appearance appearance,
                                                const QColor& primaryText) {
    if (primary) {
        return {QColor(Qt::white), AppTheme::accent.resolved(appearance)};
    }
    QColor fill = primaryText;
    fill.setAlphaF(0.07F);
    return {primaryText, fill};
}

qreal TolmButtonStyle::opacity(bool enabled, bool pressed) {
    // Disabled is tested first, so a button both disabled and pressed gets 0.4.
    if (!enabled) {
        return 0.4;
    }
    return pressed ? 0.7 : 1.0;
}

QFont TolmButtonStyle::font(const QFont& base) {
    QFont callout = base;
    // A font set in pixels reports a point size of -1. A 13 point base gives 12; a 14 pixel base
    // gives 12.92, rounded to 13. The lower bound of 1 is there because Qt refuses a pixel size of
    // 0.
    if (base.pointSizeF() > 0) {
        callout.setPointSizeF(base.pointSizeF() * kCalloutScale);
    } else {
        callout.setPixelSize(std::max(1, qRound(base.pixelSize() * kCalloutScale)));
    }
    callout.setWeight(QFont::Medium);
    return callout;
}

QString TolmButtonStyle::labelText(const QString& text, const QFontMetrics& metrics, int buttonWidth) {
    // A button 100 wide leaves 76 for the words. The mnemonic flag keeps the "&" of a shortcut
    // from being measured as a letter.
    return metrics.elidedText(text, Qt::ElideRight, buttonWidth - 2 * kHorizontalPadding,
                              Qt::TextShowMnemonic);
}

TolmButtonStyle* TolmButtonStyle::shared() {
    // The application object owns the style and deletes it, which clears the QPointer; a later
    // application object then gets a new style rather than a dangling pointer.
    static QPointer<TolmButtonStyle> instance;
    if (instance.isNull()) {
        instance = new TolmButtonStyle();
        instance->setParent(qApp);
    }
    return instance.data();
}

void TolmButtonStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // Taking over CE_PushButton replaces the bevel, label and focus mark together, because the
    // base style draws them from within that element.
    if (element != CE_PushButton || button == nullptr || !styledHere(widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool primary = widget->property(kPrimaryProperty).toBool();
    const bool enabled = (option->state & State_Enabled) != 0;
    // A checked button is drawn like a pressed one.
    const bool pressed = (option->state & (State_Sunken | State_On)) != 0;
    const auto look = colors(primary, currentAppearance(), option->palette.color(QPalette::WindowText));

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The state's opacity multiplies the painter's own: a disabled button painted at 0.5 comes out
    // at 0.2.
    const qreal base = painter->opacity();
    painter->setOpacity(base * opacity(enabled, pressed));
    painter->fillPath(buttonShape(QRectF(option->rect)), look.fill);
    if (!enabled && primary) {
        // White at 40 % on the faded accent reads at under 2:1; the label of a disabled primary
        // button ("Privacy Screen is on") says a state the user must be able to read.
        painter->setOpacity(base);
        // The Active group is named because a disabled button's palette would otherwise give its
        // disabled text colour.
        painter->setPen(option->palette.color(QPalette::Active, QPalette::WindowText));
    } else {
        painter->setPen(look.label);
    }
    const QRect label = option->rect.adjusted(kHorizontalPadding, 0, -kHorizontalPadding, 0);
    if (button->icon.isNull()) {
        painter->drawText(label, Qt::AlignCenter | Qt::TextShowMnemonic,
                          labelText(button->text, option->fontMetrics, option->rect.width()));
    } else {
        // The symbol leads the text; the pair stays centred. The gap is the one QPushButton's
        // size hint leaves between them.
        constexpr int kIconGap = 4;
        const QSize icon = button->iconSize;
        // On a button 120 wide with a 16 pixel icon the text may take 120 - 16 - 4 - 24 = 76, so
        // icon, gap and text fill at most the 96 between the paddings.
        const QString text =
            labelText(button->text, option->fontMetrics, option->rect.width() - icon.width() - kIconGap);
        const int textWidth = option->fontMetrics.horizontalAdvance(text);
        // With that button and a text 40 wide, the label's centre is 59 and the start 59 - 30 =
        // 29; the icon covers 29 to 44 and the text begins at 49.
        const int start = label.center().x() - (icon.width() + kIconGap + textWidth) / 2;
        const QRect iconRect(start, label.center().y() - icon.height() / 2, icon.width(), icon.height());
        button->icon.paint(painter, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        QRect textRect = label;
        // QRect::right() is the last pixel inside the icon, hence the 1.
        textRect.setLeft(iconRect.right() + 1 + kIconGap);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text);
    }
    painter->restore();
}

QSize TolmButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                        const QSize& contentsSize, const QWidget* widget) const {
    if (type != CT_PushButton || !styledHere(widget)) {
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    }
    // The height follows the font alone, so a tall icon does not raise the button.
    const int textHeight = option != nullptr ? option->fontMetrics.height() : contentsSize.height();
    return {contentsSize.width() + 2 * kHorizontalPadding, textHeight + 2 * kVerticalPadding};
}

void applyTolmButtonStyle(QPushButton* button, bool primary) {
    button->setProperty(kPrimaryProperty, primary);
    // Starts from the application's font for this button, not the button's current one; otherwise
    // each call would shrink it again, from 13 to 12 to about 11.
    button->setFont(TolmButtonStyle::font(QApplication::font(button)));
    if (button->style() != TolmButtonStyle::shared()) {
        button->setStyle(TolmButtonStyle::shared());
    }
    // A switch between primary and plain leaves the style in place, so the new layout and repaint
    // are asked for here.
    button->updateGeometry();
    button->update();
}

bool isTolmButtonPrimary(const QPushButton* button) {
    return button->property(kPrimaryProperty).toBool();
}

// Both are checked, as the property stays on a button that was later given another style.
bool hasTolmButtonStyle(const QPushButton* button) {
    return styledHere(button) && button->style() == TolmButtonStyle::shared();
}

TolmButton::TolmButton(const QString& text, bool primary, QWidget* parent) : QPushButton(text, parent) {
    applyTolmButtonStyle(this, primary);
}

bool TolmButton::hitButton(const QPoint& pos) const {
    // QAbstractButton asks this on release as well as on press, so a press dragged out into a
    // corner does not click.
    return buttonShape(QRectF(rect())).contains(QPointF(pos));
}

}  // namespace brimvale
