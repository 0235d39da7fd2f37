/*
 * Draws the suggestion list over the terminal and turns mouse positions back into rows. It holds
 * no suggestions itself: each change of the controller runs follow(), which hides the widget or
 * sizes it from the item count and the cursor, and paintEvent() then reads items, typed line and
 * selection from the controller afresh. Placement, painting and hit testing all compute with the
 * same padding and row height, so a change to the row geometry has to reach all three. A click
 * only emits a signal; the insertion is left to whoever receives it.
 */
#include "terminal/workspace/terminal_suggestion_popup.h"

#include "foundation/localization/localizer.h"
#include "terminal/workspace/terminal_palette.h"
#include "terminal/workspace/terminal_suggestion_controller.h"

#include <QFontDatabase>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace brimvale {

namespace {

constexpr int kPopupPadding = 4;
constexpr int kPopupMinimumWidth = 160;
constexpr int kPopupMaximumWidth = 440;

// There is no default branch, so a compiler that checks enum switches can point at a kind added
// without a mark. A value outside the list gives an empty string, and its mark column stays blank.
QString kindMark(TerminalSuggestion::Kind kind) {
    using Kind = TerminalSuggestion::Kind;
    switch (kind) {
        case Kind::history: return QStringLiteral("↺");
        case Kind::command: return QStringLiteral("›_");
        case Kind::subcommand: return QStringLiteral("›");
        case Kind::option: return QStringLiteral("−");
        case Kind::argument: return QStringLiteral("Ɪ");
    }
    return {};
}

// Works on a copy, so the palette's constants keep their own alpha; the given opacity replaces the
// alpha, it does not multiply it.
QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

}  // namespace

// The controller is not owned and may be null or go away first, so each method tests the pointer
// before using it. The explicit hide() keeps the popup from appearing along with its parent before
// follow() has placed it.
TerminalSuggestionPopup::TerminalSuggestionPopup(TerminalSuggestionController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("terminalSuggestions"));
    setAccessibleName(Localizer::tr("Command Suggestions"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
    if (controller) {
        connect(controller, &TerminalSuggestionController::changed, this, &TerminalSuggestionPopup::follow);
    }
}

// Three rows need 3 * 24 + 22 + 2 * 4 = 102 pixels. In a pane of 800 x 600 with a 16 pixel high
// cursor at top 500, the popup would start at 520 and end at 622, so it goes above, at 500 - 102 -
// 4 = 394.
QRect TerminalSuggestionPopup::placement(QSize paneSize, const QRect& cursor, int rows) {
    const int height = rows * kRowHeight + kFooterHeight + 2 * kPopupPadding;
    // The minimum wins over the pane: a pane 150 wide still gets 160, and follow() cuts off what
    // sticks out.
    const int width = std::clamp(paneSize.width() - 12, kPopupMinimumWidth, kPopupMaximumWidth);
    // QRect's bottom() is the last row inside; the cursor's lower edge is one past it.
    const int cursorBottom = cursor.top() + cursor.height();
    int y = cursorBottom + 4;
    // It moves up only if it fits there completely. When neither side has room it stays below the
    // cursor and loses its lower part to the clipping.
    if (y + height > paneSize.height() && cursor.top() - height - 4 >= 0) {
        y = cursor.top() - height - 4;
    }
    y = std::max(y, 0);
    // Starts 10 pixels left of the cursor, moves left to keep 6 pixels free at the right edge, and
    // never starts before 6. With a width of 440 in a pane of 800, a cursor at 400 gives min(354,
    // 390) = 354.
    const int x = std::min(std::max(paneSize.width() - width - 6, 6), std::max(cursor.left() - 10, 6));
    return {x, y, width, height};
}

// The area also decides visibility: an empty one hides the popup until a later call gives it a
// size.
void TerminalSuggestionPopup::setTerminalArea(const QRect& area) {
    area_ = area;
    follow();
}

void TerminalSuggestionPopup::follow() {
    if (!controller_ || !controller_->isShowingSuggestions() || area_.isEmpty()) {
        hide();
        return;
    }
    // The cursor is dereferenced without a test of its own; this relies on isShowingSuggestions()
    // having answered true just above.
    const QRect place = placement(area_.size(), *controller_->cursor(), static_cast<int>(controller_->items().size()));
    // The popup is clipped to the terminal area, as the pane clips everything over it.
    setGeometry(place.translated(area_.topLeft()).intersected(area_));
    raise();
    show();
    // Needed even when the geometry stays the same, as when only the selection or the typed line
    // has changed.
    update();
}

int TerminalSuggestionPopup::rowAt(const QPoint& position) const {
    if (!controller_) {
        return -1;
    }
    // Integer division rounds toward zero, so a position of 2 in the top padding would give (2 -
    // 4) / 24 = 0, the first row; the separate test against the padding rules that out. Positions
    // in the footer give a row past the last item and so -1.
    const int row = (position.y() - kPopupPadding) / kRowHeight;
    if (position.y() < kPopupPadding || row >= static_cast<int>(controller_->items().size())) {
        return -1;
    }
    return row;
}

void TerminalSuggestionPopup::paintEvent(QPaintEvent*) {
    if (!controller_) {
        return;
    }
    namespace p = terminal_palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel, so that the one pixel outline runs through pixel centres and is not
    // cut at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, 7, 7);
    painter.fillPath(outline, p::navy750);
    painter.setPen(withOpacity(p::slate400, 0.7));
    painter.drawPath(outline);

    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    QFont detailFont = font();
    detailFont.setPixelSize(11);
    QFont markFont = font();
    markFont.setPixelSize(10);
    markFont.setWeight(QFont::DemiBold);
    QFont footerFont = font();
    footerFont.setPixelSize(10);

    const auto& items = controller_->items();
    const QString& typed = controller_->line();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TerminalSuggestion& item = items[i];
        const QRect row(4, kPopupPadding + static_cast<int>(i) * kRowHeight, width() - 8, kRowHeight);
        if (controller_->selection() == static_cast<int>(i)) {
            QPainterPath highlight;
            highlight.addRoundedRect(row, 4, 4);
            painter.fillPath(highlight, p::slate600);
        }
        QRect inner = row.adjusted(8, 0, -8, 0);
        painter.setFont(markFont);
        painter.setPen(item.kind == TerminalSuggestion::Kind::history ? p::sky300 : p::mist200);
        painter.drawText(QRect(inner.left(), inner.top(), 14, inner.height()), Qt::AlignCenter, kindMark(item.kind));
        inner.setLeft(inner.left() + 14 + 7);

        // The detail gets at most half of what the mark leaves. At a width of 440 that is 395 / 2
        // = 197, plus a gap of 8, which leaves the command at least 190.
        int detailWidth = 0;
        if (item.detail) {
            painter.setFont(detailFont);
            const int wanted = painter.fontMetrics().horizontalAdvance(*item.detail);
            detailWidth = std::min(wanted, inner.width() / 2);
            painter.setPen(withOpacity(p::mist200, 0.8));
            const QString shown = painter.fontMetrics().elidedText(*item.detail, Qt::ElideRight, detailWidth);
            painter.drawText(QRect(inner.right() - detailWidth, inner.top(), detailWidth, inner.height()),
                             Qt::AlignVCenter | Qt::AlignRight, shown);
            detailWidth += 8;
        }
        painter.setFont(mono);
        const QFontMetrics metrics = painter.fontMetrics();
        // If the suggestion does not begin with the typed line, the head is empty and the whole
        // text is drawn in the bright colour.
        const QString head = item.text.startsWith(typed) ? typed : QString();
        const QString rest = item.text.mid(head.size());
        const int available = inner.width() - detailWidth;
        // Truncated at the head, so that the part still to be typed stays readable.
        const QString shown = metrics.elidedText(item.text, Qt::ElideLeft, available);
        // The number of characters lost at the front; the 1 stands for the ellipsis. For “git
        // checkout main” with “git ch” typed, “…kout main” keeps 9 of 17, so cut is 8: the head
        // shrinks to “…” and the rest loses its first 8 - 6 = 2 characters. With a cut of 4 the
        // head is “…ch” and the rest stays whole.
        const qsizetype cut = item.text.size() - (shown.size() - (shown == item.text ? 0 : 1));
        const QString shownHead = shown == item.text ? head : (cut < head.size() ? QStringLiteral("…") + head.mid(cut) : QStringLiteral("…"));
        const QString shownRest = shown == item.text ? rest : (cut < head.size() ? rest : rest.mid(cut - head.size()));
        painter.setPen(withOpacity(p::mist200, 0.75));
        painter.drawText(QRect(inner.left(), inner.top(), available, inner.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         shownHead);
        // The rest begins where the head's measured width ends, so the two colours read as one
        // line of text.
        const int headWidth = metrics.horizontalAdvance(shownHead);
        painter.setPen(p::mist100);
        painter.drawText(QRect(inner.left() + headWidth, inner.top(), available - headWidth, inner.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, shownRest);
    }
    const int footerTop = kPopupPadding + static_cast<int>(items.size()) * kRowHeight;
    painter.setPen(p::slate550);
    painter.drawLine(QPointF(1, footerTop + 0.5), QPointF(width() - 1, footerTop + 0.5));
    painter.setFont(footerFont);
    painter.setPen(withOpacity(p::mist200, 0.8));
    painter.drawText(QRect(10, footerTop, width() - 20, kFooterHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     Localizer::tr("↓ Select   ⏎ Insert   ⎋ Hide"));
}

void TerminalSuggestionPopup::mousePressEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (row >= 0 && controller_ && event->button() == Qt::LeftButton) {
        // Copied before the signal, because a slot that inserts the suggestion may change the
        // controller's items while the signal is still being delivered.
        const TerminalSuggestion chosen = controller_->items()[static_cast<std::size_t>(row)];
        Q_EMIT accepted(chosen);
    }
    // Accepted on padding, footer and other buttons too, so that no press passes through to the
    // parent.
    event->accept();
}

// Shows the full text of the row under the mouse, since the painted text may have been shortened.
// Other events go on to QWidget, which dispatches painting and mouse handling from there.
bool TerminalSuggestionPopup::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && controller_) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        if (row >= 0) {
            QToolTip::showText(help->globalPos(), controller_->items()[static_cast<std::size_t>(row)].text, this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

}  // namespace brimvale
