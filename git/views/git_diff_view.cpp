/*
 * Shows text as rows of one fixed height in a scrolling viewport and lets whole rows be selected
 * and copied. setText() does the preparation: it splits the text, classes each row, finds the
 * widest and sets the scroll ranges. Painting, hit testing and scrolling then work from row
 * indices with the same rowHeight() and edge space, so a change to that geometry has to reach all
 * of them. The selection is a pair of row indices, anchor_ and cursor_, valid only for the current
 * rows_.
 */
#include "git/views/git_diff_view.h"

#include "foundation/controls/accessible_role.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/adaptive_color.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace brimvale {
namespace {

// kEdgeSpace lies above the first row and below the last, so row i starts at kEdgeSpace + i *
// rowHeight() in content coordinates. kRowInset is added above and below the text of each row.
constexpr int kSideInset = 12;
constexpr int kRowInset = 2;
constexpr int kEdgeSpace = 10;
constexpr qreal kBandOpacity = 0.07;

// The platform's standard green and red for the bands; the text takes the deeper shades of the
// light appearance, since the standard ones read poorly on white.
const QColor kDiffGreen(52, 199, 89);
const QColor kDiffRed(255, 59, 48);
const AdaptiveColor kDiffGreenText{0x1F7A35, 0x30D158};
const AdaptiveColor kDiffRedText{0xC4141B, 0xFF453A};

// Has to be monospaced: setText() takes the longest line times the width of one M as the widest
// row.
QFont diffFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    return font;
}

}  // namespace

GitDiffLineKind gitDiffLineKind(QStringView line) {
    if (line.startsWith(u'+')) {
        return GitDiffLineKind::added;
    }
    if (line.startsWith(u'-')) {
        return GitDiffLineKind::removed;
    }
    return GitDiffLineKind::neutral;
}

// Even an empty text gives one row, so after the constructor's setText() rowCount() stays at 1 or
// more, which selectRows() needs for its clamp.
QStringList gitDiffRows(const QString& text) {
    return text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
}

QColor GitDiffView::textColor(GitDiffLineKind kind, const QColor& primary) {
    switch (kind) {
        case GitDiffLineKind::added:
            return kDiffGreenText.resolved();
        case GitDiffLineKind::removed:
            return kDiffRedText.resolved();
        case GitDiffLineKind::neutral:
            break;
    }
    return primary;
}

std::optional<QColor> GitDiffView::bandColor(GitDiffLineKind kind) {
    if (kind == GitDiffLineKind::neutral) {
        return std::nullopt;
    }
    QColor band = kind == GitDiffLineKind::added ? kDiffGreen : kDiffRed;
    band.setAlphaF(kBandOpacity);
    return band;
}

GitDiffView::GitDiffView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The diff is read, not edited: a document a reader moves through.
    readInRole(this, QAccessible::Document);
    setFont(diffFont());
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setObjectName(QStringLiteral("gitDiff"));
    viewport()->setAutoFillBackground(false);
    setText(QString());
}

// Drops the selection, since its indices belong to the old rows. rows_ and widestRow_ must be
// ready before updateScrollBars(), which computes both ranges from them.
void GitDiffView::setText(const QString& text) {
    text_ = text;
    rows_.clear();
    anchor_.reset();
    cursor_.reset();
    qsizetype longest = 0;
    for (const QString& line : gitDiffRows(text)) {
        longest = std::max(longest, line.size());
        rows_.push_back(Row{line, gitDiffLineKind(line)});
    }
    // Monospaced: the widest row is the longest one, measured once instead of row by row.
    widestRow_ = QFontMetrics(font()).horizontalAdvance(QLatin1Char('M')) * static_cast<int>(longest);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

int GitDiffView::rowHeight() const {
    return QFontMetrics(font()).height() + 2 * kRowInset;
}

// With rows of 20 px, scrolled by 35 in a viewport of 100, top is 25: first rounds up to 44 / 20 =
// 2 and last is 125 / 20 - 1 = 5. Row 1 is cut at the top and row 6 at the bottom.
std::optional<std::pair<int, int>> GitDiffView::wholeRowsInView() const {
    const int height = std::max(1, rowHeight());
    const int top = verticalScrollBar()->value() - kEdgeSpace;
    const int first = std::max(0, (top + height - 1) / height);
    const int last = std::min(rowCount() - 1, (top + viewport()->height()) / height - 1);
    if (rowCount() == 0 || last < first) {
        return std::nullopt;
    }
    return std::pair(first, last);
}

void GitDiffView::revealFirstChange(int lines) {
    // The search starts at a "@@" row because the "---" and "+++" file headers above it also count
    // as removed and added.
    const auto hunk = std::find_if(rows_.begin(), rows_.end(),
                                   [](const Row& row) { return row.text.startsWith(QLatin1String("@@")); });
    if (hunk == rows_.end()) {
        return;
    }
    // The first line the hunk adds or removes: its header and git's lines of context around it
    // would fill a short view on their own.
    const auto changed = std::find_if(hunk + 1, rows_.end(),
                                      [](const Row& row) { return row.kind != GitDiffLineKind::neutral; });
    const int header = static_cast<int>(hunk - rows_.begin());
    const int first = changed == rows_.end() ? header + 1 : static_cast<int>(changed - rows_.begin());
    // Rows that fit below the edge space at scroll position 0. The present viewport height is
    // used, so the view needs its size before this call.
    const int inView = (viewport()->height() - kEdgeSpace) / std::max(1, rowHeight());
    // Take the header in row 4, the change in row 8 and lines = 3. With 11 rows in view nothing
    // moves; with 7 the header goes to the top, as 8 - 4 + 3 = 7; with 6 the change does.
    if (first + lines <= inView) {
        return;
    }
    // The hunk's header stays above the change while the change and the lines after it fit;
    // otherwise the change itself comes to the top.
    const int top = first - header + lines <= inView ? header : first;
    verticalScrollBar()->setValue(kEdgeSpace + top * rowHeight());
}

// The extra row is the hunk's header. Without a frame, 3 lines of 20 px give 4 * 20 + 10 = 90, in
// which revealFirstChange() counts 4 rows.
int GitDiffView::heightFor(int lines) const {
    return (lines + 1) * rowHeight() + kEdgeSpace + 2 * frameWidth();
}

int GitDiffView::contentWidth() const {
    return std::max(viewport()->width(), widestRow_ + 2 * kSideInset);
}

// 100 rows of 19 px make 1920 with both edges, so a viewport of 300 scrolls as far as 1620.
// Content that fits gives a range of 0.
void GitDiffView::updateScrollBars() {
    const int contentHeight = rowCount() * rowHeight() + 2 * kEdgeSpace;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowHeight());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - viewport()->width()));
}

// Points beyond the first or last row are clamped to it, so a drag that leaves the viewport still
// yields a valid index.
int GitDiffView::rowAt(int y) const {
    const int offset = y + verticalScrollBar()->value() - kEdgeSpace;
    return std::clamp(offset / std::max(1, rowHeight()), 0, std::max(0, rowCount() - 1));
}

void GitDiffView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    painter.setFont(font());
    const int height = rowHeight();
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    // Rows of 19 px at scroll 100 with 300 px exposed run from 90 / 19 = 4 to 389 / 19 = 20, rows
    // cut at either edge included.
    const int first = std::max(0, (top + event->rect().top() - kEdgeSpace) / height);
    const int last = std::min(rowCount() - 1, (top + event->rect().bottom() - kEdgeSpace) / height);
    const int width = viewport()->width();
    const QColor primary = palette().color(QPalette::Text);
    QColor selection = palette().color(QPalette::Highlight);
    selection.setAlphaF(0.25);
    std::optional<std::pair<int, int>> selected;
    if (anchor_ && cursor_) {
        selected = std::minmax(*anchor_, *cursor_);
    }
    paintedRows_ = 0;
    for (int index = first; index <= last; ++index) {
        const Row& row = rows_[static_cast<std::size_t>(index)];
        const QRect band(0, kEdgeSpace + index * height - top, width, height);
        if (const auto color = bandColor(row.kind)) {
            painter.fillRect(band, *color);
        }
        if (selected && index >= selected->first && index <= selected->second) {
            painter.fillRect(band, selection);
        }
        painter.setPen(textColor(row.kind, primary));
        // Bands stay put while the text moves left with the scroll bar. The box is then widened to
        // the longest row, so that the ends of long lines are not clipped.
        const QRect textBox = band.adjusted(kSideInset - left, kRowInset, 0, -kRowInset);
        // An empty line keeps its height by being drawn as a space; nothing to draw.
        painter.drawText(QRect(textBox.left(), textBox.top(),
                               std::max(textBox.width(), widestRow_ + kSideInset), textBox.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.text);
        ++paintedRows_;
    }
}

void GitDiffView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// The ends may come in either order, as the readers sort them: selectRows(5, 2) covers rows 2 to
// 5.
void GitDiffView::selectRows(int first, int last) {
    anchor_ = std::clamp(first, 0, rowCount() - 1);
    cursor_ = std::clamp(last, 0, rowCount() - 1);
    viewport()->update();
}

QString GitDiffView::selectedText() const {
    if (!anchor_ || !cursor_) {
        return QString();
    }
    const auto [first, last] = std::minmax(*anchor_, *cursor_);
    QStringList lines;
    for (int index = first; index <= last; ++index) {
        lines.push_back(rows_[static_cast<std::size_t>(index)].text);
    }
    return lines.join(QLatin1Char('\n'));
}

void GitDiffView::copySelection() const {
    const QString selected = selectedText();
    // A selected blank row gives an empty text although a selection exists, hence the test of
    // anchor_. Without a selection the clipboard is left as it was.
    if (!selected.isEmpty() || anchor_) {
        QApplication::clipboard()->setText(selected);
    }
}

void GitDiffView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int row = rowAt(event->position().toPoint().y());
        if ((event->modifiers() & Qt::ShiftModifier) && anchor_) {
            cursor_ = row;
        } else {
            anchor_ = row;
            cursor_ = row;
        }
        viewport()->update();
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void GitDiffView::mouseMoveEvent(QMouseEvent* event) {
    // If setText() runs during a drag it clears anchor_, and further moves do nothing until the
    // next press.
    if ((event->buttons() & Qt::LeftButton) && anchor_) {
        cursor_ = rowAt(event->position().toPoint().y());
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void GitDiffView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectRows(0, rowCount() - 1);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void GitDiffView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(localizedStringForLocale(
        QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Copy")), AppLanguage::current().locale()));
    copy->setEnabled(anchor_.has_value());
    connect(copy, &QAction::triggered, this, [this] { copySelection(); });
    menu.exec(event->globalPos());
}

void GitDiffView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font changes the row height and the widest row, so everything is computed again,
        // at the cost of selection and scroll position. The argument is text_ itself, so setText()
        // must not clear text_ before reading it.
        setText(text_);
    }
}

}  // namespace brimvale
