/*
 * Paints a tool card with a glyph, a wrapping title with an arrow beside it, and a wrapping
 * description. heightForWidth measures the same texts in the same fonts that paintEvent draws, so
 * the layout can give the card room for them at its width. The two methods repeat the same
 * vertical sums, and a change to a gap, font size or inset in one has to be made in the other.
 */
#include "utilities/hub/tool_card_button.h"

#include "foundation/controls/workspace_icon.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "utilities/hub/capture_symbol.h"
#include "utilities/model/utility_tool_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace brimvale {

namespace {

constexpr int kCardPadding = 24;

// Three quarters of the design size: the 21 point title is set at 15.75 and the 14 point
// description at 10.5.
QFont designFont(const QFont& base, qreal points, QFont::Weight weight = QFont::Normal) {
    QFont font(base);
    font.setPointSizeF(points * 0.75);
    font.setWeight(weight);
    return font;
}

}  // namespace

ToolCardButton::ToolCardButton(UtilityTool tool, QWidget* parent) : QAbstractButton(parent), tool_(tool) {
    // Two tools have names of their own; the others get theirs from the raw value, in the form
    // utility.<raw value>Card. Code that finds cards by object name depends on these exact
    // strings.
    setObjectName(tool == UtilityTool::translation ? QStringLiteral("translationUtilityCard")
                  : tool == UtilityTool::note
                      ? QStringLiteral("localNoteCard")
                      : QStringLiteral("utility.") + tool.rawValue() + QStringLiteral("Card"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(Localizer::tr(tool.titleKey()));
    setAccessibleDescription(detailText());
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag layouts would ignore heightForWidth() and use the height from the size
    // hint.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString ToolCardButton::detailText() const {
    return Localizer::tr(tool_.detailKey());
}

int ToolCardButton::heightForWidth(int width) const {
    const QFontMetrics detail(designFont(font(), 14));
    // The bounds are 10000 high so that wrapping is limited by width alone, and at least 1 wide so
    // that a card narrower than its padding still gives a valid rectangle. At width 300 the
    // description wraps at 252 and the title at 226.
    const QRect bounds = detail.boundingRect(QRect(0, 0, std::max(1, width - 2 * kCardPadding), 10000),
                                             Qt::TextWordWrap, detailText());
    const QRect title = QFontMetrics(designFont(font(), 21, QFont::DemiBold))
                            .boundingRect(QRect(0, 0, std::max(1, width - 2 * kCardPadding - 26), 10000),
                                          Qt::TextWordWrap, Localizer::tr(tool_.titleKey()));
    // Glyph, gap, title, gap, description. With the padding the fixed parts come to 36 + 16 + 16 +
    // 48 = 116, so the card grows beyond 186 once the two texts together are taller than 70.
    const int content = 36 + 16 + title.height() + 16 + bounds.height();
    return std::max(186, content + 2 * kCardPadding);
}

QSize ToolCardButton::sizeHint() const {
    // The height follows from the hinted width, so the two parts of the hint agree.
    return {300, heightForWidth(300)};
}

QSize ToolCardButton::minimumSizeHint() const {
    return {260, 186};
}

void ToolCardButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDown() ? 0.8 : 1.0);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    painter.fillPath(shape, ToolPalette::panelBackground.resolved());
    const bool marked = FocusRing::marksFocus(*this);
    // Focus replaces the 1 pixel border with a 2 pixel accent line on the same path, so nothing
    // inside the card moves.
    painter.setPen(
        QPen(marked ? ToolPalette::accent.resolved() : ToolPalette::border.resolved(), marked ? 2 : 1));
    painter.drawPath(shape);

    const QRectF inner = card.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
    paintWorkspaceGlyph(painter, glyphOf(tool_), QRectF(inner.left(), inner.top(), 48, 36),
                        workspaceIconTint.resolved(), 36);
    qreal y = inner.top() + 36 + 16;
    const QFont titleFont = designFont(font(), 21, QFont::DemiBold);
    const QString title = Localizer::tr(tool_.titleKey());
    // Long titles wrap rather than lose their end.
    const qreal titleHeight =
        QFontMetricsF(titleFont)
            .boundingRect(QRectF(0, 0, inner.width() - 26, 10000), Qt::TextWordWrap, title)
            .height();
    painter.setFont(titleFont);
    painter.setPen(ToolPalette::primaryText.resolved());
    painter.drawText(QRectF(inner.left(), y, inner.width() - 26, titleHeight),
                     Qt::AlignLeft | Qt::TextWordWrap, title);
    // Centred on the height of the whole title, so beside a two line title the arrow sits between
    // the lines.
    paintCaptureSymbol(painter, CaptureSymbol::arrowRight,
                       QRectF(inner.right() - 14, y + (titleHeight - 14) / 2, 14, 14),
                       ToolPalette::secondaryText.resolved(), 12);
    y += titleHeight + 16;
    painter.setFont(designFont(font(), 14));
    painter.setPen(ToolPalette::secondaryText.resolved());
    // The description gets all the height left above the bottom padding.
    painter.drawText(QRectF(inner.left(), y, inner.width(), inner.bottom() - y),
                     Qt::AlignLeft | Qt::TextWordWrap, detailText());
}

}  // namespace brimvale
