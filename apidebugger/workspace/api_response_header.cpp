/*
 * Places either the title alone, or the status items with the pane tabs beside or beneath them.
 * Positions are set by hand from the parts' size hints and the current width. place() and
 * heightForWidth() share arrangementFor(), so the height the outer layout gives fits the positions
 * set here. Whoever changes a part's natural size must call refit(); resizing and
 * setShowsResponse() lay out by themselves.
 */
#include "apidebugger/workspace/api_response_header.h"

#include "apidebugger/controls/api_tab_strip.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace brimvale {

namespace {

constexpr int kHeaderSide = 16;
constexpr int kHeaderMinimumHeight = 42;
// Between the status items and the tabs in one row: 14 either side of a gap of at least 8.
constexpr int kRowGap = 14 + 8 + 14;
constexpr int kTabsTopPadding = 9;
constexpr int kColumnTopPadding = 8;
constexpr int kColumnSpacing = 2;

}  // namespace

// All three widgets change parent: title and status become direct children, and the scroll area
// takes over the tab strip.
ApiResponseHeader::ApiResponseHeader(QWidget* title, QWidget* status, ApiTabStrip* tabs, QWidget* parent)
    : QWidget(parent), title_(title), status_(status), tabs_(tabs) {
    setObjectName(QStringLiteral("apiResponseHeader"));
    title_->setParent(this);
    status_->setParent(this);
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("apiResponseTabsScroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip keeps the size place() gives it instead of being squeezed into the viewport; that
    // is what leaves something to scroll.
    scroller_->setWidgetResizable(false);
    scroller_->viewport()->setAutoFillBackground(false);
    scroller_->setAutoFillBackground(false);
    scroller_->setWidget(tabs_);
    // Has to follow setWidget(), which turns the background fill of its widget on.
    tabs_->setAutoFillBackground(false);
    // A tab chosen from the keyboard scrolls into view when the strip is cut.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        // The index is -1 when no tab is current.
        if (index >= 0) {
            const QRect tab = tabs_->tabRect(index);
            // The margin of half the tab plus 4 brings the whole tab into view, not just its
            // centre: 44 on either side for a tab 80 wide.
            scroller_->ensureVisible(tab.center().x(), tab.center().y(), tab.width() / 2 + 4, 0);
        }
    });
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Layouts ask for heightForWidth() only when the policy says so, and here the height grows
    // once the tabs move below the status.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setShowsResponse(false);
}

void ApiResponseHeader::setShowsResponse(bool shows) {
    showsResponse_ = shows;
    title_->setVisible(!shows);
    status_->setVisible(shows);
    scroller_->setVisible(shows);
    refit();
}

void ApiResponseHeader::refit() {
    tabs_->adjustSize();
    status_->adjustSize();
    updateGeometry();
    place();
}

// With a status 200 wide and tabs 300 wide, a row needs 200 + 36 + 300 = 536 of room, so a width
// of 568 with the sides. Widths from 332 to 567 put the tabs below, and narrower ones make them
// scroll.
ApiResponseHeader::Arrangement ApiResponseHeader::arrangementFor(int width) const {
    const int room = width - 2 * kHeaderSide;
    const int status = status_->sizeHint().width();
    const int tabs = tabs_->sizeHint().width();
    if (status + kRowGap + tabs <= room) {
        return Arrangement::row;
    }
    return tabs <= room ? Arrangement::column : Arrangement::scrolling;
}

// Asks for the width of the one-row arrangement, so that the header takes a single row wherever
// there is room.
QSize ApiResponseHeader::sizeHint() const {
    if (!showsResponse_) {
        return {title_->sizeHint().width() + 2 * kHeaderSide, std::max(kHeaderMinimumHeight, title_->sizeHint().height())};
    }
    const int width = 2 * kHeaderSide + status_->sizeHint().width() + kRowGap + tabs_->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize ApiResponseHeader::minimumSizeHint() const {
    // The scroller lets the header shrink to the status items' width.
    const int width = 2 * kHeaderSide + (showsResponse_ ? status_->sizeHint().width() : title_->minimumSizeHint().width());
    return {width, heightForWidth(width)};
}

// Stacked, a status 22 high and tabs 28 high need 8 + 22 + 2 + 9 + 28 = 69. In one row the higher
// part decides, with 42 as the least.
int ApiResponseHeader::heightForWidth(int width) const {
    if (!showsResponse_) {
        return std::max(kHeaderMinimumHeight, title_->sizeHint().height() + 8);
    }
    const int status = status_->sizeHint().height();
    const int tabs = kTabsTopPadding + tabs_->sizeHint().height();
    if (arrangementFor(width) == Arrangement::row) {
        return std::max(kHeaderMinimumHeight, std::max(status, tabs));
    }
    return std::max(kHeaderMinimumHeight, kColumnTopPadding + status + kColumnSpacing + tabs);
}

void ApiResponseHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// While the title shows, arrangement_ is left as it was, so arrangement() then tells of the last
// response layout.
void ApiResponseHeader::place() {
    const int room = std::max(0, width() - 2 * kHeaderSide);
    if (!showsResponse_) {
        const QSize title = title_->sizeHint();
        title_->setGeometry(kHeaderSide, (height() - title.height()) / 2, std::min(room, title.width()), title.height());
        return;
    }
    arrangement_ = arrangementFor(width());
    const QSize status = status_->sizeHint();
    const QSize tabs = tabs_->sizeHint();
    tabs_->resize(tabs);
    const int tabsHeight = kTabsTopPadding + tabs.height();
    if (arrangement_ == Arrangement::row) {
        // The tabs stand on the bottom edge of this line, and the status is centred in its height.
        const int line = std::max(status.height(), tabsHeight);
        const int top = (height() - line) / 2;
        status_->setGeometry(kHeaderSide, top + (line - status.height()) / 2, status.width(), status.height());
        scroller_->setGeometry(width() - kHeaderSide - tabs.width(), top + line - tabs.height(), tabs.width(),
                               tabs.height());
        // An offset left over from a narrower width would keep the first tabs out of sight.
        scroller_->horizontalScrollBar()->setValue(0);
        return;
    }
    status_->setGeometry(kHeaderSide, kColumnTopPadding, std::min(room, status.width()), status.height());
    const int tabsTop = kColumnTopPadding + status.height() + kColumnSpacing + kTabsTopPadding;
    // When the strip is wider than the room, the viewport is cut to the room and the scroll offset
    // is kept.
    scroller_->setGeometry(kHeaderSide, tabsTop, std::min(room, tabs.width()), tabs.height());
    if (arrangement_ == Arrangement::column) {
        scroller_->horizontalScrollBar()->setValue(0);
    }
}

}  // namespace brimvale
