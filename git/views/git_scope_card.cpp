/*
 * Measures and paints a selectable card with an icon, a title, a detail and a check mark.
 * Measuring and painting share one chain: textWidth() gives the room for text, shownTitle() breaks
 * the title for it, and textHeights() wraps both texts in it. heightForWidth(), cutsText() and
 * paintEvent() all build on that chain, so a change to the layout has to be made there and in the
 * painted positions together. A click does not change the selection here; only setContent() does.
 */
#include "git/views/git_scope_card.h"

#include "foundation/controls/tolm_icon.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/theme/app_theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {
namespace {

// From left to right: padding, icon, spacing, text, and on a selected card spacing and check mark,
// then padding. Text therefore starts at 14 + 22 + 12 = 48.
constexpr int kCardPadding = 14;
// Wrapped text takes from the padding above and below first, so a card that wraps onto a third
// line stays about as tall as one that does not, on a page with little height to give.
constexpr int kCardWrappedPadding = 8;
constexpr int kCardSpacing = 12;
constexpr int kCardIconSize = 22;
constexpr int kCardCheckSize = 18;
constexpr qreal kCardRadius = 10;

}  // namespace

GitScopeCard::GitScopeCard(bool remote, QWidget* parent) : QAbstractButton(parent), remote_(remote) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The texts wrap, so the height the card needs depends on the width it is given.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void GitScopeCard::setContent(const QString& title, const QString& detail, bool selected) {
    title_ = title;
    detail_ = detail;
    selected_ = selected;
    // Painted, not a button's text: assistive tools read the card by these.
    setAccessibleName(title);
    setAccessibleDescription(detail);
    // Needed even when only `selected` changes: the check mark takes 30 pixels from the text,
    // which can add a line.
    updateGeometry();
    update();
}

QFont GitScopeCard::titleFont() const {
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont GitScopeCard::detailFont() const {
    QFont font = this->font();
    font.setPixelSize(11);
    return font;
}

// The size with both texts unwrapped. Room for the check mark is counted whether or not the card
// is selected, so selecting it leaves the preferred width alone.
QSize GitScopeCard::sizeHint() const {
    const QFontMetrics title(titleFont());
    const QFontMetrics detail(detailFont());
    const int textHeight = title.height() + 4 + detail.height();
    const int width = kCardPadding * 2 + kCardIconSize + kCardSpacing +
                      std::max(title.horizontalAdvance(title_), detail.horizontalAdvance(detail_)) +
                      kCardSpacing + kCardCheckSize;
    return {width, kCardPadding * 2 + std::max(textHeight, kCardIconSize)};
}

QSize GitScopeCard::minimumSizeHint() const {
    // Leaves 80 pixels for text, 142 in all; on a selected card the check mark and its spacing
    // bring that down to 50.
    return {kCardPadding * 2 + kCardIconSize + kCardSpacing + 80, sizeHint().height()};
}

// At a width of 300 this is 238, or 208 when selected. The floor of 1 keeps the rectangle used for
// wrapping from being empty or negative on a tiny card.
int GitScopeCard::textWidth(int width) const {
    return std::max(1, width - kCardPadding * 2 - kCardIconSize - kCardSpacing -
                           (selected_ ? kCardCheckSize + kCardSpacing : 0));
}

QString GitScopeCard::shownTitle(int width) const {
    // Too long for one line, the title breaks after its separator first: the computer's name
    // stays whole on a line of its own.
    const QString separator = QStringLiteral(" \u00b7 ");
    if (QFontMetrics(titleFont()).horizontalAdvance(title_) <= textWidth(width) ||
        !title_.contains(separator)) {
        return title_;
    }
    QString shown = title_;
    // Only the first separator is broken, and its dot stays at the end of the first line: "A · B ·
    // C" becomes "A ·" above "B · C".
    return shown.replace(shown.indexOf(separator), separator.size(), QStringLiteral(" \u00b7\n"));
}

std::pair<int, int> GitScopeCard::textHeights(int width) const {
    const QRect room(0, 0, textWidth(width), 10000);
    return {QFontMetrics(titleFont()).boundingRect(room, Qt::TextWordWrap, shownTitle(width)).height(),
            QFontMetrics(detailFont()).boundingRect(room, Qt::TextWordWrap, detail_).height()};
}

// Never less than the one-line height. With lines of 16 and 13 pixels that is 28 + 33 = 61; a
// detail on two lines needs 16 + 46 = 62, so the card grows by a single pixel.
int GitScopeCard::heightForWidth(int width) const {
    const auto [title, detail] = textHeights(width);
    return std::max(sizeHint().height(),
                    kCardWrappedPadding * 2 + std::max(title + 4 + detail, kCardIconSize));
}

bool GitScopeCard::cutsText() const {
    const QRect room(0, 0, textWidth(width()), 10000);
    const auto [title, detail] = textHeights(width());
    // Word wrap does not split a word, so one wider than the room shows up as a bounding box wider
    // than the room.
    const bool tooWide =
        QFontMetrics(titleFont()).boundingRect(room, Qt::TextWordWrap, shownTitle(width())).width() >
            room.width() ||
        QFontMetrics(detailFont()).boundingRect(room, Qt::TextWordWrap, detail_).width() > room.width();
    return tooWide || title + 4 + detail > height() - kCardWrappedPadding * 2;
}

void GitScopeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = AppTheme::accent.resolved();
    const QColor text = palette().color(QPalette::WindowText);
    if (!isEnabled()) {
        // Set before anything is drawn, so it dims the whole card, icons and text included.
        painter.setOpacity(0.5);
    }
    // Half a pixel in, the 1 pixel outline falls on whole pixels and stays inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, kCardRadius, kCardRadius);
    QColor fill = accent;
    fill.setAlphaF(0.13);
    painter.fillPath(shape, selected_ ? fill : AppTheme::cardBackground.resolved());
    QColor outline = text;
    outline.setAlphaF(0.12);
    painter.setPen(QPen(selected_ ? accent : outline, 1));
    painter.drawPath(shape);
    if (FocusRing::marksFocus(*this)) {
        painter.setPen(QPen(accent, 2));
        painter.drawRoundedRect(frame.adjusted(1.5, 1.5, -1.5, -1.5), kCardRadius - 1, kCardRadius - 1);
    }

    const int middle = height() / 2;
    paintTolmIcon(painter, remote_ ? u"desktopcomputer" : u"laptopcomputer",
                  QRectF(kCardPadding, middle - kCardIconSize / 2, kCardIconSize, kCardIconSize), text,
                  kCardIconSize);
    const int textLeft = kCardPadding + kCardIconSize + kCardSpacing;
    const int textWide = textWidth(width());
    const auto [titleHeight, detailHeight] = textHeights(width());
    // Centres the text block but never starts it above the smaller padding: at height 61 a block
    // of 33 starts at 30 - 16 = 14. If the card is too short, the excess falls at the bottom.
    const int textTop = std::max(kCardWrappedPadding, middle - (titleHeight + 4 + detailHeight) / 2);
    painter.setPen(text);
    painter.setFont(titleFont());
    painter.drawText(QRect(textLeft, textTop, textWide, titleHeight), Qt::AlignLeft | Qt::TextWordWrap,
                     shownTitle(width()));
    painter.setPen(AppTheme::secondaryText.resolved());
    painter.setFont(detailFont());
    painter.drawText(QRect(textLeft, textTop + titleHeight + 4, textWide, detailHeight),
                     Qt::AlignLeft | Qt::TextWordWrap, detail_);
    // textWidth() has already left this space free: the text ends 44 pixels from the right edge
    // and the mark begins at 32, one spacing apart.
    if (selected_) {
        paintTolmIcon(painter, u"checkmark.circle.fill",
                      QRectF(width() - kCardPadding - kCardCheckSize, middle - kCardCheckSize / 2,
                             kCardCheckSize, kCardCheckSize),
                      accent, kCardCheckSize);
    }
}

}  // namespace brimvale
