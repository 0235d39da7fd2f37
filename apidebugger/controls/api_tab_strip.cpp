/*
 * A QTabBar that does its own measuring and painting while the base class keeps tabs, selection
 * and clicks. Counts live in badges_, a vector parallel to the tabs that tabInserted and
 * tabRemoved keep aligned. badgeSize is the root of the geometry: tabSizeHint adds it to the
 * title, badgeRect places it inside the finished tab, and paintEvent draws there. The paddings
 * added in tabSizeHint are subtracted again in badgeRect and paintEvent, so they must change
 * together.
 */
#include "apidebugger/controls/api_tab_strip.h"

#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {

namespace {

// Half of the 18 points between tabs sits on each side of a tab.
constexpr int kTabSideRoom = 9;
constexpr int kTitleBadgeGap = 5;
constexpr int kUnderlineGap = 6;
constexpr int kUnderlineHeight = 2;

QFont tabTitleFont(bool selected) {
    return tasksFont(13, selected ? QFont::DemiBold : QFont::Normal);
}

QFont tabBadgeFont() {
    return tasksFont(10.5, QFont::DemiBold);
}

}  // namespace

ApiTabStrip::ApiTabStrip(QWidget* parent) : QTabBar(parent) {
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(false);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// An unknown index or an unchanged count does nothing. Setting the same title again makes QTabBar
// lay its tabs out anew, which asks tabSizeHint for the new width.
void ApiTabStrip::setBadge(int index, std::optional<int> badge) {
    if (index < 0 || index >= static_cast<int>(badges_.size()) || badges_[static_cast<std::size_t>(index)] == badge) {
        return;
    }
    badges_[static_cast<std::size_t>(index)] = badge;
    // A tab's width follows its capsule.
    setTabText(index, tabText(index));
    updateGeometry();
    update();
}

std::optional<int> ApiTabStrip::badge(int index) const {
    if (index < 0 || index >= static_cast<int>(badges_.size())) {
        return std::nullopt;
    }
    return badges_[static_cast<std::size_t>(index)];
}

bool ApiTabStrip::showsBadge(int index) const {
    const std::optional<int> count = badge(index);
    return count && *count >= 1;
}

QSize ApiTabStrip::badgeSize(int index) const {
    if (!showsBadge(index)) {
        // A default QSize is invalid, and callers test isValid() to learn that there is no
        // capsule.
        return {};
    }
    const QFontMetrics metrics(tabBadgeFont());
    const QSize text(metrics.horizontalAdvance(QString::number(*badge(index))), metrics.height());
    // Never narrower than high, so a single digit sits in a circle: text 3 by 14 gives max(13, 16)
    // = 16 by 16, while text 20 by 14 gives 30 by 16.
    return {std::max(text.width() + 10, text.height() + 2), text.height() + 2};
}

QSize ApiTabStrip::tabSizeHint(int index) const {
    // Measured in the semibold face, so selecting a tab does not move its neighbours.
    const QFontMetrics metrics(tabTitleFont(true));
    int width = metrics.horizontalAdvance(tabText(index));
    int height = metrics.height();
    if (const QSize capsule = badgeSize(index); capsule.isValid()) {
        width += kTitleBadgeGap + capsule.width();
        height = std::max(height, capsule.height());
    }
    // A title 50 by 16 with a capsule 20 by 14 gives 50 + 5 + 20 + 18 = 93 wide and 4 + 16 + 6 + 2
    // = 28 high.
    return {width + 2 * kTabSideRoom, 4 + height + kUnderlineGap + kUnderlineHeight};
}

QSize ApiTabStrip::minimumTabSizeHint(int index) const {
    return tabSizeHint(index);
}

QRect ApiTabStrip::badgeRect(int index) const {
    const QSize capsule = badgeSize(index);
    if (!capsule.isValid()) {
        return {};
    }
    const QRect tab = tabRect(index);
    const int rowHeight = tab.height() - 4 - kUnderlineGap - kUnderlineHeight;
    // QRect::right() is the last pixel inside, so 1 is added to get the edge after it. For a tab
    // 93 wide at x = 0 that is 92 - 9 + 1 = 84, and a capsule 20 wide starts at 64.
    const int right = tab.right() - kTabSideRoom + 1;
    return {right - capsule.width(), tab.top() + 4 + (rowHeight - capsule.height()) / 2, capsule.width(),
            capsule.height()};
}

void ApiTabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int index = 0; index < count(); ++index) {
        const QRect tab = tabRect(index);
        const bool selected = index == currentIndex();
        const int rowHeight = tab.height() - 4 - kUnderlineGap - kUnderlineHeight;
        const QRect row(tab.left() + kTabSideRoom, tab.top() + 4, tab.width() - 2 * kTabSideRoom, rowHeight);
        painter.setFont(tabTitleFont(selected));
        painter.setPen((selected ? tasksPrimaryText : tasksSecondaryText).resolved());
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, tabText(index));
        if (const QRect capsule = badgeRect(index); capsule.isValid()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(tasksControlBackground.resolved());
            painter.drawRoundedRect(QRectF(capsule), capsule.height() / 2.0, capsule.height() / 2.0);
            painter.setFont(tabBadgeFont());
            painter.setPen(tasksSecondaryText.resolved());
            painter.drawText(capsule, Qt::AlignCenter, QString::number(*badge(index)));
        }
        if (selected) {
            // Covers the tab's last two pixel rows: with bottom() at 27 it starts at y = 26.
            painter.fillRect(QRect(row.left(), tab.bottom() - kUnderlineHeight + 1, row.width(), kUnderlineHeight),
                             tasksAccent.resolved());
        }
        // The base class's painting is replaced entirely, so the keyboard focus mark has to be
        // drawn here.
        if (selected && hasFocus()) {
            QPen focus(tasksAccent.resolved(), 1, Qt::DotLine);
            painter.setPen(focus);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(row).adjusted(-3, -2, 3, 2));
        }
    }
}

void ApiTabStrip::tabInserted(int index) {
    // Makes room at the same position, so the counts of later tabs move along with them; a new tab
    // starts without one.
    badges_.insert(badges_.begin() + index, std::nullopt);
    QTabBar::tabInserted(index);
}

void ApiTabStrip::tabRemoved(int index) {
    badges_.erase(badges_.begin() + index);
    QTabBar::tabRemoved(index);
}

}  // namespace brimvale
