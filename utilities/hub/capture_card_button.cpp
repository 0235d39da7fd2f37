/*
 * Paints a whole capture card by hand and answers the layout's questions about its size. The
 * setters store state and ask for a new layout, a repaint or both, depending on what the value
 * affects; paintEvent then derives every position from the current rectangle, the compact flag and
 * the fixed height. Titles are kept as keys and translated when needed, so painting follows the
 * current language, while the stored accessible name has to be renewed on a language change.
 */
#include "utilities/hub/capture_card_button.h"

#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/tool_palette.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {

namespace {

// Converts design points to font points at three quarters, so a 22 point title is set at 16.5.
// Family and other traits stay those of the base font.
QFont sized(const QFont& base, qreal points, QFont::Weight weight = QFont::Normal) {
    QFont font(base);
    font.setPointSizeF(points * 0.75);
    font.setWeight(weight);
    return font;
}

// One line, shrunk down to `minimum` of its size before it is cut with an ellipsis.
void drawFittedLine(QPainter& painter, const QString& text, QFont font, qreal minimum, const QRectF& box) {
    const qreal full = font.pointSizeF();
    // The size is tested before each step of 0.25, so the last step may land just under the floor.
    // A 16.5 point title with a minimum of 0.86 has its floor at 14.19: it can pass 14.25 and ends
    // at 14.0. Text still too wide then is elided below.
    while (QFontMetricsF(font).horizontalAdvance(text) > box.width() && font.pointSizeF() > full * minimum) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    painter.setFont(font);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace

CaptureCardButton::CaptureCardButton(CaptureSymbol symbol, QString titleKey, QString subtitleKey,
                                     bool primary, QWidget* parent)
    : QAbstractButton(parent),
      symbol_(symbol),
      titleKey_(std::move(titleKey)),
      subtitleKey_(std::move(subtitleKey)),
      primary_(primary) {
    setCursor(Qt::PointingHandCursor);
    // Vertically fixed, so the layout takes the height from sizeHint() and only the width
    // stretches.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(titleText());
    setFocusPolicy(Qt::StrongFocus);
}

QString CaptureCardButton::titleText() const {
    return localizedStringForAppLanguage(titleKey_);
}

// No new layout is requested, because the size hint doesn't depend on this text.
void CaptureCardButton::setShortcutText(QString text) {
    shortcutText_ = std::move(text);
    update();
}

void CaptureCardButton::setCompact(bool compact) {
    // Compact changes both the hinted height and the painted sizes, so a real change needs a
    // layout pass and a repaint; setting the same value again costs nothing.
    if (compact_ != compact) {
        compact_ = compact;
        updateGeometry();
        update();
    }
}

// An empty optional returns the card to its 160 or 210 height.
void CaptureCardButton::setFixedCardHeight(std::optional<int> height) {
    fixedHeight_ = height;
    updateGeometry();
}

QSize CaptureCardButton::sizeHint() const {
    // A fixed height wins over the compact choice; compact then still governs fonts, margins and
    // symbol size.
    const int height = fixedHeight_ ? *fixedHeight_ : (compact_ ? 160 : 210);
    return {200, height};
}

QSize CaptureCardButton::minimumSizeHint() const {
    return {120, sizeHint().height()};
}

void CaptureCardButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(titleText());
    }
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
}

void CaptureCardButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Disabled is tested first, so it wins over pressed.
    painter.setOpacity(!isEnabled() ? 0.5 : (isDown() ? 0.8 : 1.0));
    // Half a pixel inward on each side puts the centre of the 1 pixel border on pixel centres and
    // keeps its outer edge inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    const QColor accent = ToolPalette::accent.resolved();
    painter.fillPath(shape, primary_ ? accent : ToolPalette::panelBackground.resolved());
    if (!primary_) {
        painter.setPen(QPen(ToolPalette::border.resolved(), 1));
        painter.drawPath(shape);
    }
    if (FocusRing::marksFocus(*this)) {
        // White on the primary card, where an accent ring would vanish into the accent fill. The 2
        // pixel inset goes with radius 8 instead of 10, which keeps the corners concentric.
        painter.setPen(QPen(primary_ ? QColor(Qt::white) : accent, 2));
        painter.drawRoundedRect(card.adjusted(2, 2, -2, -2), 8, 8);
    }

    const QColor white(Qt::white);
    const QColor primaryText = primary_ ? white : ToolPalette::primaryText.resolved();
    QColor secondary = primary_ ? white : ToolPalette::secondaryText.resolved();
    const qreal margin = fixedHeight_ ? (compact_ ? 18 : 24) : (compact_ ? 18 : 24);
    const QRectF inner = card.adjusted(margin, margin, -margin, -margin);
    const qreal symbolSize = compact_ ? 30 : 36;
    const qreal symbolFrame = fixedHeight_ ? (compact_ ? 30 : 38) : (compact_ ? 32 : 40);
    paintCaptureSymbol(painter, symbol_, QRectF(inner.left(), inner.top(), symbolSize, symbolFrame),
                       primary_ ? white : accent, symbolSize * 0.9);

    // From here y runs down the card. On a regular card 210 tall the inner top is 24.5, the title
    // starts at 24.5 + 40 + 14 = 78.5 and the subtitle at 78.5 + 28.6 + 6 = 113.1, ending at
    // 133.9. The bottom row is placed from the lower edge and begins at 165.5, so a smaller fixed
    // height eats into the gap between them.
    qreal y = inner.top() + symbolFrame + (compact_ ? 10 : 14);
    const qreal titleSize = compact_ ? 18 : 22;
    const qreal subtitleSize = compact_ ? 14 : 16;
    painter.setPen(primaryText);
    const qreal titleHeight = titleSize * 1.3;
    drawFittedLine(painter, titleText(), sized(font(), titleSize, QFont::DemiBold), 0.86,
                   QRectF(inner.left(), y, inner.width(), titleHeight));
    y += titleHeight + 6;
    secondary.setAlphaF(primary_ ? 0.92 : 1.0);
    painter.setPen(secondary);
    drawFittedLine(painter, localizedStringForAppLanguage(subtitleKey_), sized(font(), subtitleSize), 0.85,
                   QRectF(inner.left(), y, inner.width(), subtitleSize * 1.3));

    QColor bottom = primary_ ? white : ToolPalette::secondaryText.resolved();
    bottom.setAlphaF(primary_ ? 0.94 : 1.0);
    const QRectF bottomRow(inner.left(), inner.bottom() - 20, inner.width(), 20);
    if (!shortcutText_.isEmpty()) {
        painter.setPen(bottom);
        // The 28 kept free on the right are the 20 wide arrow and a gap of 8.
        drawFittedLine(painter, shortcutText_, sized(font(), compact_ ? 12 : 14, QFont::Medium), 0.8,
                       bottomRow.adjusted(0, 0, -28, 0));
    }
    paintCaptureSymbol(painter, CaptureSymbol::arrowRight,
                       QRectF(bottomRow.right() - 20, bottomRow.top(), 20, 20), bottom, 18);
}

}  // namespace brimvale
