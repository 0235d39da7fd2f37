/*
 * Draws one row of a project list: a folder icon, then a title, a path and, if set, a branch, each
 * cut to fit on one line. The size hint and the painting add up the same fonts, padding and gaps
 * separately, so a layout change must be made in both. The row shows content_.shortPath as given
 * apart from eliding; abbreviatedPath is a separate helper that does not touch the row.
 */
#include "terminal/workspace/terminal_project_row.h"

#include "terminal/workspace/terminal_palette.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {

namespace {

constexpr int kPadding = 8;
constexpr int kIconWidth = 18;
constexpr int kIconGap = 8;
constexpr int kLineGap = 3;
constexpr qreal kCornerRadius = 6;

QFont titleFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont detailFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(11);
    return font;
}

// Outlines the folder within box, its tab taking 40% of the width: 7.2 of the 18 pixels the row
// passes.
void drawFolder(QPainter& painter, const QRectF& box, bool unavailable) {
    QPainterPath folder;
    const qreal tab = box.width() * 0.4;
    folder.moveTo(box.left(), box.top() + 2);
    folder.lineTo(box.left() + tab, box.top() + 2);
    folder.lineTo(box.left() + tab + 2, box.top() + 4);
    folder.lineTo(box.right(), box.top() + 4);
    folder.lineTo(box.right(), box.bottom());
    folder.lineTo(box.left(), box.bottom());
    folder.closeSubpath();
    painter.setPen(QPen(terminal_palette::mist200, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(folder);
    if (unavailable) {
        // The exclamation mark of a folder that is not there.
        const qreal x = box.center().x();
        // The round cap also shapes the single point below, making it a round dot. In the row's
        // box, from 9 to 23, the stroke runs from 15.5 to 18.5 and the dot sits at 21.
        painter.setPen(QPen(terminal_palette::mist200, 1.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x, box.top() + 6.5), QPointF(x, box.bottom() - 4.5));
        painter.drawPoint(QPointF(x, box.bottom() - 2));
    }
}

}  // namespace

QString abbreviatedPath(const QString& path, const QString& homeFolder) {
    const QString clean = QDir::cleanPath(path);
    const QString home = QDir::cleanPath(homeFolder);
    // An empty home would otherwise match every absolute path, turning /etc into ~/etc, and a root
    // home would turn / into ~.
    if (home.isEmpty() || home == QStringLiteral("/")) {
        return clean;
    }
    if (clean == home) {
        return QStringLiteral("~");
    }
    // The added slash keeps sibling folders out: with home /home/u, /home/u/src becomes ~/src but
    // /home/u2 stays whole.
    if (clean.startsWith(home + u'/')) {
        return u'~' + clean.mid(home.size());
    }
    return clean;
}

TerminalProjectRow::TerminalProjectRow(TerminalProjectRowContent content, QWidget* parent)
    : QWidget(parent), content_(std::move(content)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QRect TerminalProjectRow::textArea() const {
    const int left = kPadding + kIconWidth + kIconGap;
    // A width of 160 leaves 160 - 34 - 8 = 118 for text; narrower rows stop at zero instead of
    // going negative.
    return QRect(left, kPadding, std::max(0, width() - left - kPadding),
                 std::max(0, height() - 2 * kPadding));
}

QString TerminalProjectRow::shownPath() const {
    return QFontMetrics(detailFont(font()))
        .elidedText(content_.shortPath, Qt::ElideMiddle, textArea().width());
}

QSize TerminalProjectRow::sizeHint() const {
    // Counts the lines below the title: the path always, the branch only when present.
    const int lines = content_.branch ? 2 : 1;
    const int height = 2 * kPadding + QFontMetrics(titleFont(font())).height() +
                       lines * (kLineGap + QFontMetrics(detailFont(font())).height());
    return {160, height};
}

void TerminalProjectRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only a selected row fills its background, and it does so first so that the icon and text
    // land on top.
    if (content_.selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(terminal_palette::slate600);
        painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    }
    const QFontMetrics titleMetrics(titleFont(font()));
    const QFontMetrics detailMetrics(detailFont(font()));
    const QRect text = textArea();
    drawFolder(painter, QRectF(kPadding, kPadding + 1, kIconWidth, 14), content_.unavailable);

    painter.setFont(titleFont(font()));
    painter.setPen(terminal_palette::mist100);
    int y = text.top();
    painter.drawText(QRect(text.left(), y, text.width(), titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(content_.title, Qt::ElideRight, text.width()));
    // From here y moves down by the same steps that sizeHint sums.
    y += titleMetrics.height() + kLineGap;
    painter.setFont(detailFont(font()));
    painter.setPen(terminal_palette::mist200);
    painter.drawText(QRect(text.left(), y, text.width(), detailMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, shownPath());
    if (content_.branch) {
        y += detailMetrics.height() + kLineGap;
        painter.drawText(
            QRect(text.left(), y, text.width(), detailMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            detailMetrics.elidedText(QStringLiteral("⎇ ") + *content_.branch, Qt::ElideRight, text.width()));
    }
}

}  // namespace brimvale
