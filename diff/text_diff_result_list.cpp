/*
 * Draws a comparison as one scrolled column of painted rows and folds, with selection, keyboard,
 * menu and file drops worked out from geometry instead of child widgets. rebuild() takes the items
 * and result from the model, relayout() gives the items heights, and sumTops() turns those into
 * tops_, which painting, hit testing and scrolling share. Many heights start as guesses, and
 * measureGuessed() corrects them in timed slices while holding the view still. Items are addressed
 * by index, so a change of items drops the selection and the accessible children. Code that reads
 * tops_ relies on a layout made for the current items.
 */
#include "diff/text_diff_result_list.h"

#include "diff/text_diff_no_differences.h"
#include "diff/text_diff_result_accessible.h"
#include "diff/text_diff_row_view.h"
#include "diff/text_diff_text_view.h"
#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <numeric>

namespace brimvale {

TextDiffResultList::TextDiffResultList(TextDiffModel* model, QWidget* parent)
    : QAbstractScrollArea(parent),
      model_(model),
      scrollAnimation_(new QPropertyAnimation(verticalScrollBar(), "value", this)),
      notice_(new TextDiffNoDifferences(viewport())) {
    scrollAnimation_->setDuration(200);
    scrollAnimation_->setEasingCurve(QEasingCurve::InOutQuad);
    setObjectName(QStringLiteral("textDiffResult"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar permanently there, the viewport's width does not depend on the content's
    // height. Otherwise new row heights could bring the bar in, narrow the rows and change their
    // heights again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
    notice_->hide();
    setFocusPolicy(Qt::StrongFocus);
    TextDiffResultAccessible::install();
    // A stop of the keyboard of its own (its rows are read through it); the page is made anew at a
    // change of language, and this name with it. Named once its accessible kind is installed: the
    // name's change makes the interface Qt keeps for the list from then on.
    setAccessibleName(Localizer::tr("Comparison result"));
    // A single shot with no delay fires once the event loop gets its turn, so input and painting
    // come between two measuring slices. measureGuessed() starts it again while work is left.
    measuring_.setSingleShot(true);
    measuring_.setInterval(0);
    connect(&measuring_, &QTimer::timeout, this, [this] { measureGuessed(kMeasuringSlice); });
}

// Takes over the model's present state. A change of items, result or number width leads to a new
// layout, while a change of the current or flashed rows costs just a repaint.
void TextDiffResultList::rebuild(int numberWidth, std::optional<TextDiffRange> currentRows,
                                 std::optional<TextDiffRange> flashedRows, qreal flashOpacity) {
    if (!model_) {
        return;
    }
    // Withheld results are shown as an empty list with no result, which also hides the notice
    // below.
    static const auto none = std::make_shared<const std::vector<TextDiffDisplayItem>>();
    const auto shared = withheld_ ? none : model_->sharedItems();
    const auto sharedResult = withheld_ ? nullptr : model_->sharedResult();
    // Shared when unchanged; a new list may still hold the same items.
    const bool newItems = shared != sharedItems_ && *shared != items();
    const bool changed = result_ != sharedResult || newItems || numberWidth_ != numberWidth;
    result_ = sharedResult;
    currentRows_ = currentRows;
    flashedRows_ = flashedRows;
    flashOpacity_ = flashOpacity;
    sharedItems_ = shared;
    if (changed) {
        if (newItems) {
            // The selection is stored as item indexes and character positions, which would point
            // at other text in the new list.
            selection_.reset();
            selecting_ = false;
            // An opened fold keeps the keyboard on its first row (openFold); otherwise a new
            // list starts without a keyboard position.
            if (focusedItem_ && *focusedItem_ >= items().size()) {
                focusedItem_.reset();
            }
            if (auto* accessible =
                    dynamic_cast<TextDiffResultAccessible*>(QAccessible::queryAccessibleInterface(this))) {
                // The accessible children are bound to indexes too, so they are thrown away and
                // made again on demand.
                accessible->itemsChanged();
            }
        }
        numberWidth_ = numberWidth;
        if (result_ && result_->hunks.empty()) {
            notice_->setResult(*result_);
            notice_->show();
        } else {
            notice_->hide();
        }
        // No real width is -1, so relayout() cannot return early for an unchanged width.
        layoutWidth_ = -1;
        relayout();
    }
    viewport()->update();
}

int TextDiffResultList::headerHeight() const {
    // The notice scrolls along above the items, so its height is where the first item's top
    // begins. While it is hidden it takes no room.
    return notice_->isVisible() ? notice_->sizeHint().height() : 0;
}

// Gives the exact height, which for a row can mean shaping its text. An item without a valid row
// gets 0 and so takes no space in the list.
int TextDiffResultList::itemHeight(const TextDiffDisplayItem& item, const TextDiffRowView::Measure& measure,
                                   int width) const {
    if (item.kind == TextDiffDisplayItem::Kind::fold) {
        return kFoldHeight;
    }
    if (!result_ || item.rowIndex < 0 || item.rowIndex >= static_cast<int>(result_->rows.size())) {
        return 0;
    }
    return TextDiffRowView::height(result_->rows[static_cast<std::size_t>(item.rowIndex)], width, numberWidth_,
                                   measure);
}

// Starts the heights afresh for the present width. heights_ and isGuessed_ run parallel to the
// items, guessed_ queues the indexes still to be measured, and nextGuessed_ is the place reached
// in that queue.
void TextDiffResultList::relayout() {
    const int width = viewport()->width();
    // Hidden (a page being made, or the editors shown), the list has no width of its own yet: at
    // the narrow one it has then, every row's line was shaped, seconds for a 10 MB text. Rows are
    // measured as if the list were very wide meanwhile, and at its width when it shows.
    const bool shown = isVisible();
    if (shown && width == layoutWidth_) {
        return;
    }
    // Storing -1 while hidden makes the first call after showing lay out again, even if the
    // viewport's width happens to be the same.
    layoutWidth_ = shown ? width : -1;
    measuredWidth_ = shown ? width : kUnmeasuredWidth;
    heights_.assign(items().size(), 0);
    isGuessed_.assign(items().size(), false);
    guessed_.clear();
    nextGuessed_ = 0;
    const TextDiffRowView::Measure measure;
    // Past the first rows, a row starts one line high and is measured in the slices that follow:
    // even the quick guess took two million rows a quarter of a second in one turn.
    const int oneLine =
        TextDiffRowView::guessHeight(TextDiffRow{}, measuredWidth_, numberWidth_, measure).height;
    const std::size_t atOnce = std::min(items().size(), kGuessedAtOnce);
    for (std::size_t i = 0; i < atOnce; ++i) {
        const TextDiffDisplayItem& item = items()[i];
        if (item.kind == TextDiffDisplayItem::Kind::fold || !result_ || item.rowIndex < 0 ||
            item.rowIndex >= static_cast<int>(result_->rows.size())) {
            // Folds and items without a valid row need no text shaping, so their height is final
            // at once and they stay out of the queue.
            heights_[i] = itemHeight(item, measure, measuredWidth_);
            continue;
        }
        const auto guess = TextDiffRowView::guessHeight(result_->rows[static_cast<std::size_t>(item.rowIndex)],
                                                        measuredWidth_, numberWidth_, measure);
        heights_[i] = guess.height;
        // An exact guess is already the true height; just the uncertain ones go into the queue.
        if (!guess.exact) {
            guessed_.push_back(i);
            isGuessed_[i] = true;
        }
    }
    // The rest in bulk (folds among them, measured exactly in their turn).
    std::fill(heights_.begin() + static_cast<std::ptrdiff_t>(atOnce), heights_.end(), oneLine);
    std::fill(isGuessed_.begin() + static_cast<std::ptrdiff_t>(atOnce), isGuessed_.end(), true);
    const std::size_t firstRest = guessed_.size();
    guessed_.resize(firstRest + (items().size() - atOnce));
    // Appends the remaining indexes in order after the uncertain ones. With 5 items, 3 handled at
    // once and item 1 uncertain, the queue becomes 1, 3, 4.
    std::iota(guessed_.begin() + static_cast<std::ptrdiff_t>(firstRest), guessed_.end(), atOnce);
    // Has to come before measureGuessed(), which finds the items on screen through tops_.
    sumTops();
    // A large list has had its turn's share already: the rest waits for the next turn.
    measureGuessed(items().size() > kGuessedAtOnce ? std::chrono::milliseconds(0) : kMeasuringSlice);
}

// Adds the heights up into positions in content coordinates. tops_ has one entry more than there
// are items, so item i covers tops_[i] up to but not including tops_[i + 1]. Heights 20 and 30
// without a header give 0, 20, 50.
void TextDiffResultList::sumTops() {
    tops_.assign(items().size() + 1, 0);
    int y = headerHeight();
    for (std::size_t i = 0; i < items().size(); ++i) {
        tops_[i] = y;
        y += heights_[i];
    }
    tops_[items().size()] = y;
    // Leaves 8 pixels free below the last item. With the items ending at 50 and a viewport 40
    // high, the total is 58 and the bar runs from 0 to 18.
    const int total = y + 8;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    // A new range can move the scroll position, and the notice may have changed height, so it is
    // placed again.
    placeHeader();
}

// Replaces guessed heights by real ones: first those on screen, whatever the budget, then those in
// the queue until the time or the number of shaped rows runs out. A budget of 0 therefore still
// measures the visible items and leaves the rest to the timer.
void TextDiffResultList::measureGuessed(std::chrono::milliseconds budget) {
    if (nextGuessed_ >= guessed_.size()) {
        return;
    }
    QElapsedTimer spent;
    spent.start();
    const TextDiffRowView::Measure measure;
    int shaped = 0;
    const auto measureItem = [&](std::size_t i) {
        if (!isGuessed_[i]) {
            return;
        }
        // Clearing the mark first means an item is measured once, although it may be met both on
        // screen and in the queue.
        isGuessed_[i] = false;
        const TextDiffDisplayItem& item = items()[i];
        if (item.kind == TextDiffDisplayItem::Kind::row && result_ && item.rowIndex >= 0 &&
            item.rowIndex < static_cast<int>(result_->rows.size())) {
            const auto guess =
                TextDiffRowView::guessHeight(result_->rows[static_cast<std::size_t>(item.rowIndex)],
                                             measuredWidth_, numberWidth_, measure);
            if (guess.exact) {
                // An exact guess needed no shaping, so it does not count towards the slice's
                // limit.
                heights_[i] = guess.height;
                return;
            }
            ++shaped;
        }
        heights_[i] = itemHeight(item, measure, measuredWidth_);
    };
    // The item at the top of the view stays where it is while the rows above it change height.
    const int value = verticalScrollBar()->value();
    const std::optional<std::size_t> anchor = itemAt(QPoint(0, 0));
    // Keeps how far the view has scrolled into the top item. With the position at 105 and the
    // item's top at 100 this is 5; if the rows above grow by 40, the position becomes 140 + 5 =
    // 145.
    const int offset = anchor ? value - tops_[*anchor] : 0;
    // What is on screen first, so that it is drawn at its height.
    if (anchor) {
        // tops_ is not updated during this loop, so the items taken are those on screen under the
        // old heights.
        for (std::size_t i = *anchor; i < items().size() && tops_[i] < value + viewport()->height(); ++i) {
            measureItem(i);
        }
    }
    // Rows shaped for the screen are not charged to the queue's limit, though the time they took
    // is.
    shaped = 0;
    while (nextGuessed_ < guessed_.size() && shaped < kShapedPerSlice && spent.elapsed() < budget.count()) {
        measureItem(guessed_[nextGuessed_++]);
    }
    // Steps over entries already measured on screen, so that the timer is not started for a queue
    // with no work left.
    while (nextGuessed_ < guessed_.size() && !isGuessed_[guessed_[nextGuessed_]]) {
        ++nextGuessed_;
    }
    sumTops();
    // A view resting at the very top stays there, and what grows in it pushes the content down.
    if (anchor && value > 0) {
        verticalScrollBar()->setValue(tops_[*anchor] + offset);
    }
    if (nextGuessed_ < guessed_.size()) {
        measuring_.start();
    }
    viewport()->update();
}

void TextDiffResultList::placeHeader() {
    // The notice is a real child widget of the viewport, so unlike the painted items it has to be
    // moved by hand to scroll with them.
    notice_->setGeometry(0, -verticalScrollBar()->value(), viewport()->width(), headerHeight());
}

int TextDiffResultList::itemTop(std::size_t index) const {
    return index < tops_.size() ? tops_[index] : 0;
}

std::optional<std::size_t> TextDiffResultList::itemAt(QPoint point) const {
    if (items().empty()) {
        return std::nullopt;
    }
    const int y = point.y() + verticalScrollBar()->value();
    // Finds the first top beyond y, and the item before it is the one hit. The final entry is left
    // out because it is the end of the last item, not the start of another. With tops 0, 20, 50, y
    // = 20 gives item 1 and y = 50 fails the check below.
    const auto found = std::upper_bound(tops_.begin(), tops_.end() - 1, y);
    // The point lies above the first item, which is where the notice is.
    if (found == tops_.begin()) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(found - tops_.begin() - 1);
    if (y >= tops_[index + 1]) {
        return std::nullopt;
    }
    return index;
}

// Works out the scroll position that shows a row a fifth of the viewport below the top: a row at
// 1000 in a viewport 500 high gives 900, limited to the bar's range. A row hidden in a fold has no
// item of its own and gives nothing.
std::optional<int> TextDiffResultList::scrollTarget(int row) {
    relayout();
    const auto found = std::find(items().begin(), items().end(), TextDiffDisplayItem::row(row));
    if (found == items().end()) {
        return std::nullopt;
    }
    const int top = tops_[static_cast<std::size_t>(found - items().begin())];
    const QScrollBar* bar = verticalScrollBar();
    return std::clamp(top - viewport()->height() / 5, bar->minimum(), bar->maximum());
}

bool TextDiffResultList::scrollToRow(int row) {
    const auto target = scrollTarget(row);
    if (!target) {
        return false;
    }
    // A running animation would go on setting the bar and pull the view away from this position.
    scrollAnimation_->stop();
    verticalScrollBar()->setValue(*target);
    return true;
}

bool TextDiffResultList::animateScrollToRow(int row) {
    const auto target = scrollTarget(row);
    if (!target) {
        return false;
    }
    scrollAnimation_->stop();
    // Starts from where the view is now, so interrupting an earlier animation causes no jump.
    scrollAnimation_->setStartValue(verticalScrollBar()->value());
    scrollAnimation_->setEndValue(*target);
    scrollAnimation_->start();
    return true;
}

bool TextDiffResultList::isScrollAnimating() const {
    return scrollAnimation_->state() == QAbstractAnimation::Running;
}

void TextDiffResultList::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    relayout();
}

void TextDiffResultList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    // When just the height changed, relayout() returns early, so the page step and range that
    // depend on it are set here.
    verticalScrollBar()->setPageStep(viewport()->height());
    const int total = tops_.empty() ? 0 : tops_.back() + 8;
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

// Scrolling repaints the viewport from tops_ and the bar's value, with no pixels moved; just the
// notice is an actual widget to shift.
void TextDiffResultList::scrollContentsBy(int, int) {
    placeHeader();
    viewport()->update();
}

void TextDiffResultList::paintFold(QPainter& painter, const QRect& rect, const TextDiffRange& range) const {
    painter.fillRect(rect, tasksControlBackground.resolved());
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), tasksBorder.resolved());
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), tasksBorder.resolved());
    const QString label =
        Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld unchanged lines"), range.count());
    const QFont font = tasksFont(12);
    const int textWidth = QFontMetrics(font).horizontalAdvance(label);
    // The symbol is 10 wide with a gap of 8, hence the text's offset of 18 below. In a fold 400
    // wide with text 82 wide, the group is 100 wide, starts at 150 and has its text at 168.
    const int total = 10 + 8 + textWidth;
    const int left = rect.left() + (rect.width() - total) / 2;
    const QColor color = tasksSecondaryText.resolved();
    paintSymbol(painter, u"arrow.up.and.down", QRectF(left, rect.top(), 10, rect.height()), color, 10, true);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(left + 18, rect.top(), textWidth + 2, rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, label);
}

void TextDiffResultList::paintEvent(QPaintEvent* event) {
    // Returns at once if the width is unchanged, and otherwise makes sure that tops_ fits the
    // items about to be drawn.
    relayout();
    QPainter painter(viewport());
    if (!result_ || items().empty()) {
        return;
    }
    const int offset = verticalScrollBar()->value();
    const int width = viewport()->width();
    const QRect dirty = event->rect();
    auto index = itemAt(QPoint(0, std::max(0, dirty.top())));
    std::size_t i = index ? *index : 0;
    // Without an item at the top of the dirty area, that area starts either below the last item,
    // where there is nothing to draw, or above the first, where drawing starts with item 0.
    if (!index && dirty.top() + offset >= tops_.back()) {
        return;
    }
    for (; i < items().size(); ++i) {
        const int top = tops_[i] - offset;
        // Items are in order from top to bottom, so the first one past the dirty area ends the
        // work; a large list costs no more than what is visible.
        if (top > dirty.bottom()) {
            break;
        }
        const QRect rect(0, top, width, tops_[i + 1] - tops_[i]);
        const auto& item = items()[i];
        if (item.kind == TextDiffDisplayItem::Kind::fold) {
            paintFold(painter, rect, item.foldRange);
            continue;
        }
        const int row = item.rowIndex;
        if (row < 0 || row >= static_cast<int>(result_->rows.size())) {
            continue;
        }
        TextDiffRowView::paint(painter, rect, result_->rows[static_cast<std::size_t>(row)], numberWidth_,
                               currentRows_ && currentRows_->contains(row),
                               flashedRows_ && flashedRows_->contains(row), flashOpacity_,
                               selectedRange(i, TextDiffModel::Side::original),
                               selectedRange(i, TextDiffModel::Side::changed));
    }
    if (focusedItem_ && hasFocus() && *focusedItem_ < items().size()) {
        // Drawn after the rows so that they do not cover it, and drawn inwards so that the 2 pixel
        // pen stays within the item.
        const QRect ring = itemRect(*focusedItem_).adjusted(1, 1, -2, -2);
        painter.setPen(QPen(tasksAccent.resolved(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ring);
    }
}

// Gives the item's place in viewport coordinates, which can lie outside the visible part. An index
// without an item gives an empty rectangle.
QRect TextDiffResultList::itemRect(std::size_t index) const {
    if (index + 1 >= tops_.size()) {
        return {};
    }
    return QRect(0, tops_[index] - verticalScrollBar()->value(), viewport()->width(),
                 tops_[index + 1] - tops_[index]);
}

QString TextDiffResultList::foldHelp() {
    return Localizer::tr("Show unchanged lines");
}

QString TextDiffResultList::accessibleName(std::size_t index) const {
    if (index >= items().size()) {
        return {};
    }
    const TextDiffDisplayItem& shown = items()[index];
    if (shown.kind == TextDiffDisplayItem::Kind::fold) {
        return Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld unchanged lines"),
                                shown.foldRange.count());
    }
    if (!result_ || shown.rowIndex < 0 || shown.rowIndex >= static_cast<int>(result_->rows.size())) {
        return {};
    }
    const TextDiffRow& row = result_->rows[static_cast<std::size_t>(shown.rowIndex)];
    // The side's word is added for changed rows alone. In English, a row changed on both sides
    // reads "Removed 12: a; Added 12: b", and an unchanged one reads "12: a; 12: a".
    const bool changed = row.kind != TextDiffRow::Kind::unchanged;
    QStringList sides;
    if (row.left) {
        const QString number = QString::number(row.left->number);
        sides << (changed ? Localizer::tr("Removed") + QLatin1Char(' ') + number : number) +
                     QStringLiteral(": ") + row.left->text;
    }
    if (row.right) {
        const QString number = QString::number(row.right->number);
        sides << (changed ? Localizer::tr("Added") + QLatin1Char(' ') + number : number) +
                     QStringLiteral(": ") + row.right->text;
    }
    return sides.join(QStringLiteral("; "));
}

// Moves the keyboard position, scrolling no further than needed to show the item. An index past
// the end becomes the last item, and an empty list is left as it is.
void TextDiffResultList::setFocusedItem(std::size_t index) {
    if (items().empty()) {
        return;
    }
    index = std::min(index, items().size() - 1);
    focusedItem_ = index;
    relayout();
    const QScrollBar* bar = verticalScrollBar();
    const int top = tops_[index];
    const int bottom = tops_[index + 1];
    if (top < bar->value()) {
        verticalScrollBar()->setValue(top);
    } else if (bottom > bar->value() + viewport()->height()) {
        // Brings the item's bottom to the viewport's edge: an item from 130 to 180 in a viewport
        // 100 high gives 80. An item taller than the viewport is aligned by its top, so its
        // beginning is visible.
        verticalScrollBar()->setValue(std::min(top, bottom - viewport()->height()));
    }
    viewport()->update();
    // The list keeps Qt's focus while the position moves between painted items, so a screen reader
    // learns of the move through this event.
    if (QAccessible::isActive() && hasFocus()) {
        if (auto* accessible = QAccessible::queryAccessibleInterface(this)) {
            if (QAccessibleInterface* child = accessible->child(static_cast<int>(index))) {
                QAccessibleEvent event(child, QAccessible::Focus);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
}

void TextDiffResultList::openFold(std::size_t index) {
    if (index >= items().size() || items()[index].kind != TextDiffDisplayItem::Kind::fold || !model_) {
        return;
    }
    // Set before the model changes its items. The rows that come out of the fold begin at the same
    // index, so the position then rests on the first of them.
    focusedItem_ = index;
    model_->expandFold(items()[index].foldRange.lowerBound);
}

void TextDiffResultList::keyPressEvent(QKeyEvent* event) {
    // Tested before the modifiers, since the usual copy shortcut has one and would otherwise be
    // passed on below.
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    // Keys with modifiers belong to the page's shortcuts (previous and next change).
    if (items().empty() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const std::size_t last = items().size() - 1;
    // Without a keyboard position, movement starts from the item at the top of the view, or from
    // the first item if none is there.
    const std::size_t at = focusedItem_.value_or(itemAt(QPoint(0, 0)).value_or(0));
    const auto pageItems = [this, at](bool down) {
        // Looks one viewport height away from the item's top and takes the item covering that
        // place. With tops 0, 20, 50 and a viewport 40 high, page down from item 0 looks at 40 and
        // lands on item 1. Places beyond either end give the first or last item.
        const int target = tops_[at] + (down ? 1 : -1) * viewport()->height();
        const auto found = std::upper_bound(tops_.begin(), tops_.end() - 1, std::max(0, target));
        return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, found - tops_.begin() - 1));
    };
    switch (event->key()) {
        case Qt::Key_Down:
            // The first press with no position yet marks the starting item itself instead of
            // skipping past it.
            setFocusedItem(focusedItem_ ? std::min(at + 1, last) : at);
            return;
        case Qt::Key_Up:
            setFocusedItem(focusedItem_ && at > 0 ? at - 1 : at);
            return;
        case Qt::Key_Home:
            setFocusedItem(0);
            return;
        case Qt::Key_End:
            setFocusedItem(last);
            return;
        case Qt::Key_PageDown:
            setFocusedItem(pageItems(true));
            return;
        case Qt::Key_PageUp:
            setFocusedItem(pageItems(false));
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (focusedItem_ && items()[*focusedItem_].kind == TextDiffDisplayItem::Kind::fold) {
                openFold(*focusedItem_);
                return;
            }
            // Nothing is opened for a row, so the key goes on to the base class.
            break;
        default:
            break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TextDiffResultList::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The focus ring depends on the keyboard focus, so gaining or losing it needs a repaint.
    viewport()->update();
}

void TextDiffResultList::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TextDiffResultList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        if (const auto index = itemAt(point)) {
            const auto& item = items()[*index];
            if (item.kind == TextDiffDisplayItem::Kind::fold && model_) {
                setSelection(std::nullopt);
                model_->expandFold(item.foldRange.lowerBound);
                // Leaves at once, because item refers into a list that the model may just have
                // replaced.
                return;
            }
            const TextDiffModel::Side side = sideAt(point.x());
            const int character = characterAt(*index, side, point);
            // Anchor and focus start at the same character, and dragging moves the focus alone.
            // The side under the press is kept for the whole drag, so a selection does not mix
            // original and changed text.
            setSelection(TextSelection{side, *index, character, *index, character});
            selecting_ = true;
            focusedItem_ = *index;
            setFocus(Qt::MouseFocusReason);
            return;
        }
        setSelection(std::nullopt);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void TextDiffResultList::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !selection_ || !(event->buttons() & Qt::LeftButton) || items().empty()) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    QPoint point = event->position().toPoint();
    std::optional<std::size_t> index = itemAt(point);
    if (!index) {
        // Above the first item or below the last: the selection runs to that end.
        index = point.y() < itemRect(0).top() ? 0 : items().size() - 1;
        point.setY(*index == 0 ? itemRect(0).top() - 1 : itemRect(*index).bottom() + 1);
    }
    if (items()[*index].kind == TextDiffDisplayItem::Kind::fold) {
        // A fold has no text to select, so the selection stays at the last row reached until the
        // pointer gets to another row.
        return;
    }
    TextSelection next = *selection_;
    next.focusItem = *index;
    // Uses the side of the press, even when the pointer has crossed into the other half.
    next.focusCharacter = characterAt(*index, next.side, point);
    setSelection(next);
}

void TextDiffResultList::mouseReleaseEvent(QMouseEvent* event) {
    if (selecting_ && event->button() == Qt::LeftButton) {
        selecting_ = false;
        // A click without a drag leaves both ends on one character, which is no selection.
        if (selection_ && selection_->anchorItem == selection_->focusItem &&
            selection_->anchorCharacter == selection_->focusCharacter) {
            setSelection(std::nullopt);
        }
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// Gives null for a fold, an index past the end or a row outside the result. The pointer leads into
// result_, so it must not be kept across a rebuild().
const TextDiffRow* TextDiffResultList::rowOfItem(std::size_t index) const {
    if (!result_ || index >= items().size() || items()[index].kind != TextDiffDisplayItem::Kind::row) {
        return nullptr;
    }
    const int row = items()[index].rowIndex;
    if (row < 0 || row >= static_cast<int>(result_->rows.size())) {
        return nullptr;
    }
    return &result_->rows[static_cast<std::size_t>(row)];
}

int TextDiffResultList::characterAt(std::size_t index, TextDiffModel::Side side, QPoint point) const {
    const TextDiffRow* row = rowOfItem(index);
    if (!row) {
        return 0;
    }
    return TextDiffRowView::characterAt(*row, itemRect(index), numberWidth_,
                                        side == TextDiffModel::Side::original, QPointF(point));
}

QPoint TextDiffResultList::pointOfCharacter(std::size_t item, TextDiffModel::Side side, int index) const {
    const TextDiffRow* row = rowOfItem(item);
    if (!row) {
        return {};
    }
    return TextDiffRowView::pointOf(*row, itemRect(item), numberWidth_, side == TextDiffModel::Side::original,
                                    index)
        .toPoint();
}

void TextDiffResultList::setSelection(const std::optional<TextSelection>& selection) {
    selection_ = selection;
    viewport()->update();
}

// Gives the selected characters of one item on one side, as a start and an exclusive end. Painting
// and copying both use it, so what is marked and what is copied agree.
std::optional<std::pair<int, int>> TextDiffResultList::selectedRange(std::size_t index,
                                                                     TextDiffModel::Side side) const {
    if (!selection_ || selection_->side != side) {
        return std::nullopt;
    }
    const TextDiffRow* row = rowOfItem(index);
    if (!row) {
        return std::nullopt;
    }
    const bool left = side == TextDiffModel::Side::original;
    const auto& line = left ? row->left : row->right;
    if (!line) {
        return std::nullopt;
    }
    auto start = std::make_pair(selection_->anchorItem, selection_->anchorCharacter);
    auto end = std::make_pair(selection_->focusItem, selection_->focusCharacter);
    // Pairs compare by item first and then by character, which also puts a selection dragged
    // upwards in order. Anchor (4, 3) and focus (2, 5) become item 2 from 5 to its end, item 3
    // whole, and item 4 up to 3.
    if (end < start) {
        std::swap(start, end);
    }
    if (index < start.first || index > end.first) {
        return std::nullopt;
    }
    const int length = TextDiffRowView::selectableLength(*row, left);
    const int first = index == start.first ? std::clamp(start.second, 0, length) : 0;
    const int last = index == end.first ? std::clamp(end.second, 0, length) : length;
    // An empty range counts as nothing within a single item. Across several items it is kept, so
    // that a blank line in the middle still becomes a line of the copied text.
    if (last < first || (last == first && start.first == end.first)) {
        return std::nullopt;
    }
    return std::make_pair(first, last);
}

QString TextDiffResultList::selectedText() const {
    if (!selection_) {
        return {};
    }
    const std::size_t from = std::min(selection_->anchorItem, selection_->focusItem);
    const std::size_t to = std::max(selection_->anchorItem, selection_->focusItem);
    QStringList lines;
    for (std::size_t i = from; i <= to && i < items().size(); ++i) {
        const auto range = selectedRange(i, selection_->side);
        // Folds and rows with no line on this side add nothing, not even an empty line. Past this
        // check the row and its line are known to exist, so both are used below without another
        // test.
        if (!range) {
            continue;
        }
        const TextDiffRow* row = rowOfItem(i);
        const auto& line = selection_->side == TextDiffModel::Side::original ? row->left : row->right;
        lines << line->text.mid(range->first, range->second - range->first);
    }
    return lines.join(QLatin1Char('\n'));
}

void TextDiffResultList::copySelection() const {
    const QString text = selectedText();
    // An empty text is not passed on, so pressing copy without a selection does nothing.
    if (!text.isEmpty() && copyLine) {
        copyLine(text);
    }
}

std::vector<TextDiffResultList::MenuEntry> TextDiffResultList::rowMenu(const TextDiffRow& row) const {
    std::vector<MenuEntry> entries;
    const auto add = [this, &entries](const TextDiffLine& line, TextDiffModel::Side side, QString copyLabel,
                                      QString editLabel) {
        // The text and number are copied into the actions, since the row may be gone with its
        // result by the time one is chosen. The actions also hold this, so they must not outlive
        // the list.
        const QString text = line.text;
        const int number = line.number;
        entries.push_back({std::move(copyLabel), [this, text] {
                               if (copyLine) {
                                   copyLine(text);
                               }
                           }});
        entries.push_back({std::move(editLabel), [this, number, side] {
                               if (editLine) {
                                   editLine(number, side);
                               }
                           }});
    };
    // A row with both sides yields four entries, and one with a single side yields two.
    if (row.left) {
        add(*row.left, TextDiffModel::Side::original, Localizer::tr("Copy Original Line"),
            Localizer::tr("Edit Original at Line %lld", row.left->number));
    }
    if (row.right) {
        add(*row.right, TextDiffModel::Side::changed, Localizer::tr("Copy Changed Line"),
            Localizer::tr("Edit Changed at Line %lld", row.right->number));
    }
    return entries;
}

void TextDiffResultList::contextMenuEvent(QContextMenuEvent* event) {
    const auto index = itemAt(viewport()->mapFrom(this, event->pos()));
    if (!index || !result_ || items()[*index].kind != TextDiffDisplayItem::Kind::row) {
        return;
    }
    const auto& row = result_->rows[static_cast<std::size_t>(items()[*index].rowIndex)];
    QMenu menu(this);
    // Copying the selection is offered when there is text to copy, wherever in the rows the menu
    // was opened.
    if (!selectedText().isEmpty()) {
        connect(menu.addAction(Localizer::tr("Copy")), &QAction::triggered, this,
                [this] { copySelection(); });
        menu.addSeparator();
    }
    for (auto& entry : rowMenu(row)) {
        QAction* action = menu.addAction(entry.label);
        connect(action, &QAction::triggered, this, entry.run);
    }
    // Runs an event loop of its own until the menu closes, so the result may change meanwhile; row
    // is not used after this.
    menu.exec(event->globalPos());
}

bool TextDiffResultList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto index = itemAt(help->pos());
        // Items are not widgets and have no tooltip of their own, so the one to show is chosen by
        // position.
        if (index && items()[*index].kind == TextDiffDisplayItem::Kind::fold) {
            QToolTip::showText(help->globalPos(), Localizer::tr("Show unchanged lines"), viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

TextDiffModel::Side TextDiffResultList::sideAt(int x) const {
    // The middle belongs to the changed side: at a width of 100, x = 49 is original and x = 50 is
    // changed.
    return x < viewport()->width() * 0.5 ? TextDiffModel::Side::original : TextDiffModel::Side::changed;
}

void TextDiffResultList::dragEnterEvent(QDragEnterEvent* event) {
    if (TextDiffTextView::fileUrls(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    // Names a copy before accepting, so that the source of the drag is not told its files were
    // moved.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (onDropTarget) {
        onDropTarget(sideAt(event->position().toPoint().x()));
    }
}

void TextDiffResultList::dragMoveEvent(QDragMoveEvent* event) {
    if (TextDiffTextView::fileUrls(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Both sides share this one widget, so crossing the middle sends no enter or leave event and
    // the target is reported again with each move.
    if (onDropTarget) {
        onDropTarget(sideAt(event->position().toPoint().x()));
    }
}

void TextDiffResultList::dragLeaveEvent(QDragLeaveEvent*) {
    if (onDropTarget) {
        onDropTarget(std::nullopt);
    }
}

void TextDiffResultList::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the marked target is cleared here, even if the drop
    // is then refused.
    if (onDropTarget) {
        onDropTarget(std::nullopt);
    }
    const QList<QUrl> urls = TextDiffTextView::fileUrls(event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (onDrop) {
        onDrop(urls, sideAt(event->position().toPoint().x()));
    }
}

}  // namespace brimvale
