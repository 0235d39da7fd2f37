/*
 * Paints a push button by hand: an optional symbol, the label, a count capsule and a trailing
 * symbol in one centred row. contentWidth measures that row for both sizeHint and labelRoom, and
 * when the button is too narrow only the label gives up width. The setters call updateGeometry
 * because each can change the size hint. The enter and leave events keep the hover flag, from
 * which look, together with the enabled and pressed states, picks the opacities.
 */
#include "git/views/git_toolbar_button.h"

#include "foundation/controls/tolm_icon.h"
#include "foundation/theme/app_theme.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace brimvale {
namespace {

constexpr int kSideRoom = 11;
constexpr int kMinimumSide = 32;
constexpr qreal kCornerRadius = 7;
constexpr int kSymbolSize = 15;
constexpr int kTrailingSize = 11;
constexpr int kItemGap = 6;

// Fractional advances rounded up: a width rounded down would make the label elide at its own
// natural width.
int labelAdvance(const QFont& font, const QString& text) {
    return text.isEmpty() ? 0 : static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

}  // namespace

GitToolbarButtonLook GitToolbarButtonLook::forState(bool enabled, bool pressed, bool hovered) {
    if (!enabled) {
        return {0.42, 0.045, 0.08};
    }
    // Tested before hovering because both are usually true during a click: the fill is then 0.21
    // and not 0.145.
    if (pressed) {
        return {1, 0.21, 0.28};
    }
    if (hovered) {
        return {1, 0.145, 0.28};
    }
    return {1, 0.1, 0.17};
}

GitToolbarButton::GitToolbarButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // With a fixed policy a layout keeps the button at its size hint, so a setter resizes it by
    // changing that hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont GitToolbarButton::labelFont() const {
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

GitToolbarButtonLook GitToolbarButton::look() const {
    return GitToolbarButtonLook::forState(isEnabled(), isDown(), hovered_);
}

void GitToolbarButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    updateGeometry();
    update();
}

void GitToolbarButton::setTrailingSymbol(const QString& symbol) {
    trailingSymbol_ = symbol;
    updateGeometry();
    update();
}

void GitToolbarButton::setBadge(std::optional<std::int64_t> count) {
    badge_ = count;
    updateGeometry();
    update();
}

void GitToolbarButton::setWidthLimit(int width) {
    widthLimit_ = width;
    updateGeometry();
}

QFont GitToolbarButton::badgeFont() const {
    QFont font = this->font();
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    return font;
}

int GitToolbarButton::contentWidth() const {
    int width = labelAdvance(labelFont(), text());
    // The gap is added only when something is already there. A symbol alone gives 15, while a 60
    // px label with a symbol gives 60 + 6 + 15 = 81.
    const auto add = [&width](int part) { width += width > 0 ? kItemGap + part : part; };
    if (!symbol_.isEmpty()) {
        add(kSymbolSize);
    }
    if (badge_) {
        // The extra 10 is room for the capsule's rounded ends. paintEvent adds the same amount, so
        // the two must change together.
        add(QFontMetrics(badgeFont()).horizontalAdvance(QString::number(*badge_)) + 10);
    }
    if (!trailingSymbol_.isEmpty()) {
        add(kTrailingSize);
    }
    return width;
}

QSize GitToolbarButton::sizeHint() const {
    const QFontMetrics metrics(labelFont());
    int width = std::max(kMinimumSide, contentWidth() + 2 * kSideRoom);
    // A limit of 0, the default, means none. Content of 81 asks for 81 + 22 = 103, and a limit of
    // 90 cuts that to 90.
    if (widthLimit_ > 0) {
        width = std::min(width, widthLimit_);
    }
    return {width, std::max(kMinimumSide, metrics.height())};
}

int GitToolbarButton::labelRoom() const {
    const int labelWidth = labelAdvance(labelFont(), text());
    // Takes the whole shortage from the label. At a width of 90 the content of 81 has 68 px, so it
    // is 13 over and a 60 px label keeps 47. The result stops at 0 when the other parts alone fill
    // the button.
    return std::max(0, labelWidth - std::max(0, contentWidth() - (width() - 2 * kSideRoom)));
}

QString GitToolbarButton::shownLabel() const {
    const int room = labelRoom();
    // Compares with the same rounded-up advance that the hint was built from, so a button at its
    // natural width returns the text without going through elision.
    if (room >= labelAdvance(labelFont(), text())) {
        return text();
    }
    return QFontMetricsF(labelFont()).elidedText(text(), Qt::ElideMiddle, room);
}

void GitToolbarButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QPushButton::enterEvent(event);
}

void GitToolbarButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void GitToolbarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const GitToolbarButtonLook state = look();
    const QColor primary = palette().color(QPalette::WindowText);
    const auto faded = [&](qreal alpha) {
        QColor color = primary;
        color.setAlphaF(alpha);
        return color;
    };
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, faded(state.fill));
    // The line lies inside the edge, so the outer edge of the line is the edge of the shape.
    QPainterPath edge;
    edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5, kCornerRadius - 0.5);
    painter.setPen(QPen(faded(state.border), 1));
    painter.drawPath(edge);
    painter.setFont(labelFont());
    painter.setPen(faded(state.foreground));
    const int natural = contentWidth();
    const int room = width() - 2 * kSideRoom;
    const int shown = labelRoom();
    // Centres the row, or starts it at the side room when it is cut. With content of 81, a width
    // of 103 starts at 11 and a width of 123 at 21; at 90 the row is 68 wide and starts at 11
    // again.
    qreal x = (width() - std::min(natural, room)) / 2.0;
    const qreal middle = height() / 2.0;
    if (!symbol_.isEmpty()) {
        paintTolmIcon(painter, symbol_, QRectF(x, middle - kSymbolSize / 2.0, kSymbolSize, kSymbolSize),
                      faded(state.foreground), kSymbolSize);
        x += kSymbolSize + kItemGap;
    }
    // An empty label must not move x, as contentWidth counts no gap for it either.
    if (!text().isEmpty()) {
        // The rectangle is only as wide as the text's advance, so clipping is off for glyphs that
        // reach slightly past it.
        painter.drawText(QRectF(x, 0, shown, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                         shownLabel());
        x += shown + kItemGap;
    }
    if (badge_) {
        const QString count = QString::number(*badge_);
        const QFontMetrics badgeMetrics(badgeFont());
        const qreal badgeWidth = badgeMetrics.horizontalAdvance(count) + 10;
        const qreal badgeHeight = std::max(17, badgeMetrics.height());
        // Never narrower than it is high, so a single digit sits in a circle at least 17 px
        // across.
        const QRectF capsule(x, middle - badgeHeight / 2, std::max(badgeWidth, badgeHeight), badgeHeight);
        QPainterPath pill;
        pill.addRoundedRect(capsule, badgeHeight / 2, badgeHeight / 2);
        QColor blue = AppTheme::accent.resolved();
        // The capsule fades with the rest of the button, to 0.42 when it is disabled.
        blue.setAlphaF(state.foreground);
        painter.fillPath(pill, blue);
        painter.setFont(badgeFont());
        painter.setPen(Qt::white);
        painter.drawText(capsule, Qt::AlignCenter, count);
        painter.setFont(labelFont());
        painter.setPen(faded(state.foreground));
        x += capsule.width() + kItemGap;
    }
    if (!trailingSymbol_.isEmpty()) {
        paintTolmIcon(painter, trailingSymbol_, QRectF(x, middle - kTrailingSize / 2.0, kTrailingSize, kTrailingSize),
                      faded(state.foreground), kTrailingSize);
    }
    // Drawn last so that nothing covers it. The 2 px line is centred on a path 1 px inside, which
    // puts its outer edge on the button's edge.
    if (hasFocus()) {
        QPen focus(palette().color(QPalette::Highlight), 2);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius - 1, kCornerRadius - 1);
    }
}

}  // namespace brimvale
