#include "diff/text_diff_result_list.h"

#include "diff/text_diff_no_differences.h"
#include "diff/text_diff_row_view.h"
#include "diff/text_diff_text_view.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_palette.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_font.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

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
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
    notice_->hide();
}

void TextDiffResultList::rebuild(int numberWidth, std::optional<TextDiffRange> currentRows,
                                 std::optional<TextDiffRange> flashedRows, qreal flashOpacity) {
    if (!model_) {
        return;
    }
    const bool changed =
        result_ != model_->sharedResult() || items_ != model_->items() || numberWidth_ != numberWidth;
    result_ = model_->sharedResult();
    currentRows_ = currentRows;
    flashedRows_ = flashedRows;
    flashOpacity_ = flashOpacity;
    if (changed) {
        items_ = model_->items();
        numberWidth_ = numberWidth;
        if (result_ && result_->hunks.empty()) {
            notice_->setResult(*result_);
            notice_->show();
        } else {
            notice_->hide();
        }
        layoutWidth_ = -1;
        relayout();
    }
    viewport()->update();
}

int TextDiffResultList::headerHeight() const {
    return notice_->isVisible() ? notice_->sizeHint().height() : 0;
}

int TextDiffResultList::itemHeight(const TextDiffDisplayItem& item) const {
    if (item.kind == TextDiffDisplayItem::Kind::fold) {
        return kFoldHeight;
    }
    if (!result_ || item.rowIndex < 0 || item.rowIndex >= static_cast<int>(result_->rows.size())) {
        return 0;
    }
    return TextDiffRowView::height(result_->rows[static_cast<std::size_t>(item.rowIndex)],
                                   viewport()->width(), numberWidth_);
}

void TextDiffResultList::relayout() {
    const int width = viewport()->width();
    if (width == layoutWidth_) {
        return;
    }
    layoutWidth_ = width;
    tops_.assign(items_.size() + 1, 0);
    int y = headerHeight();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        tops_[i] = y;
        y += itemHeight(items_[i]);
    }
    tops_[items_.size()] = y;
    const int total = y + 8;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    placeHeader();
}

void TextDiffResultList::placeHeader() {
    notice_->setGeometry(0, -verticalScrollBar()->value(), viewport()->width(), headerHeight());
}

int TextDiffResultList::itemTop(std::size_t index) const {
    return index < tops_.size() ? tops_[index] : 0;
}

std::optional<std::size_t> TextDiffResultList::itemAt(QPoint point) const {
    if (items_.empty()) {
        return std::nullopt;
    }
    const int y = point.y() + verticalScrollBar()->value();
    const auto found = std::upper_bound(tops_.begin(), tops_.end() - 1, y);
    if (found == tops_.begin()) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(found - tops_.begin() - 1);
    if (y >= tops_[index + 1]) {
        return std::nullopt;
    }
    return index;
}

std::optional<int> TextDiffResultList::scrollTarget(int row) {
    relayout();
    const auto found = std::find(items_.begin(), items_.end(), TextDiffDisplayItem::row(row));
    if (found == items_.end()) {
        return std::nullopt;
    }
    const int top = tops_[static_cast<std::size_t>(found - items_.begin())];
    const QScrollBar* bar = verticalScrollBar();
    return std::clamp(top - viewport()->height() / 5, bar->minimum(), bar->maximum());
}

bool TextDiffResultList::scrollToRow(int row) {
    const auto target = scrollTarget(row);
    if (!target) {
        return false;
    }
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
    scrollAnimation_->setStartValue(verticalScrollBar()->value());
    scrollAnimation_->setEndValue(*target);
    scrollAnimation_->start();
    return true;
}

bool TextDiffResultList::isScrollAnimating() const {
    return scrollAnimation_->state() == QAbstractAnimation::Running;
}

void TextDiffResultList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    verticalScrollBar()->setPageStep(viewport()->height());
    const int total = tops_.empty() ? 0 : tops_.back() + 8;
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

void TextDiffResultList::scrollContentsBy(int, int) {
    placeHeader();
    viewport()->update();
}

void TextDiffResultList::paintFold(QPainter& painter, const QRect& rect, const TextDiffRange& range) const {
    painter.fillRect(rect, tasksControlBackground.resolved());
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), tasksBorder.resolved());
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), tasksBorder.resolved());
    const QString label = Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld unchanged lines"), range.count());
    const QFont font = tasksFont(12);
    const int textWidth = QFontMetrics(font).horizontalAdvance(label);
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
    relayout();
    QPainter painter(viewport());
    if (!result_ || items_.empty()) {
        return;
    }
    const int offset = verticalScrollBar()->value();
    const int width = viewport()->width();
    const QRect dirty = event->rect();
    auto index = itemAt(QPoint(0, std::max(0, dirty.top())));
    std::size_t i = index ? *index : 0;
    if (!index && dirty.top() + offset >= tops_.back()) {
        return;
    }
    for (; i < items_.size(); ++i) {
        const int top = tops_[i] - offset;
        if (top > dirty.bottom()) {
            break;
        }
        const QRect rect(0, top, width, tops_[i + 1] - tops_[i]);
        const auto& item = items_[i];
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
                               flashedRows_ && flashedRows_->contains(row), flashOpacity_);
    }
}

void TextDiffResultList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const auto index = itemAt(event->position().toPoint())) {
            const auto& item = items_[*index];
            if (item.kind == TextDiffDisplayItem::Kind::fold && model_) {
                model_->expandFold(item.foldRange.lowerBound);
                return;
            }
        }
    }
    QAbstractScrollArea::mousePressEvent(event);
}

std::vector<TextDiffResultList::MenuEntry> TextDiffResultList::rowMenu(const TextDiffRow& row) const {
    std::vector<MenuEntry> entries;
    const auto add = [this, &entries](const TextDiffLine& line, TextDiffModel::Side side,
                                      QString copyLabel, QString editLabel) {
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
    if (!index || !result_ || items_[*index].kind != TextDiffDisplayItem::Kind::row) {
        return;
    }
    const auto& row = result_->rows[static_cast<std::size_t>(items_[*index].rowIndex)];
    QMenu menu(this);
    for (auto& entry : rowMenu(row)) {
        QAction* action = menu.addAction(entry.label);
        connect(action, &QAction::triggered, this, entry.run);
    }
    menu.exec(event->globalPos());
}

bool TextDiffResultList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto index = itemAt(help->pos());
        if (index && items_[*index].kind == TextDiffDisplayItem::Kind::fold) {
            QToolTip::showText(help->globalPos(), Localizer::tr("Show unchanged lines"), viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

TextDiffModel::Side TextDiffResultList::sideAt(int x) const {
    return x < viewport()->width() * 0.5 ? TextDiffModel::Side::original : TextDiffModel::Side::changed;
}

void TextDiffResultList::dragEnterEvent(QDragEnterEvent* event) {
    if (TextDiffTextView::fileUrls(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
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
