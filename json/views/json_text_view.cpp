/*
 * Sets up the plain-text editor for JSON and the line-number ruler that lies over its left margin.
 * The two are tied through the margins: the ruler works out its width and hands it to the view,
 * the view adds room on top for the find bar and emits marginsChanged, and the ruler then places
 * itself again. The ruler takes its vertical positions from the view's text blocks, so numbers
 * stay beside their rows while scrolling.
 */
#include "json/views/json_text_view.h"

#include "foundation/keyboard/text_box_tab_moves_on.h"
#include "json/engine/json_palette.h"
#include "tasks/tasks_find_bar.h"

#include <QAbstractTextDocumentLayout>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <cmath>

namespace brimvale {

JSONSourceTextView::JSONSourceTextView(QWidget* parent) : QPlainTextEdit(parent) {}

// Made on first use; a later call returns the same bar and ignores its namePrefix. Showing or
// hiding the bar changes the top margin, hence the callback.
TasksFindBar* JSONSourceTextView::installFindBar(const QString& namePrefix) {
    if (findBar_ == nullptr) {
        findBar_ = new TasksFindBar(this, namePrefix);
        findBar_->onVisibilityChanged = [this] { updateMargins(); };
    }
    return findBar_;
}

int JSONSourceTextView::findBarHeight() const {
    return findBar_ != nullptr && !findBar_->isHidden() ? findBar_->sizeHint().height() : 0;
}

// The top is compared too, since the bar's height can change while the left margin stays. Without
// a difference nothing is set, and no marginsChanged goes out.
void JSONSourceTextView::setLeftMargin(int left) {
    if (left != leftMargin_ || viewportMargins().top() != 10 + findBarHeight()) {
        leftMargin_ = left;
        updateMargins();
    }
}

// Margins are set before the signal, because the ruler reads the new geometry when it arrives. The
// bar lies over the top margin and stops short of a visible scroll bar.
void JSONSourceTextView::updateMargins() {
    setViewportMargins(leftMargin_, 10 + findBarHeight(), 6, 10);
    if (findBar_ != nullptr) {
        const QRect area = contentsRect();
        const int scroller = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
        findBar_->setGeometry(area.left(), area.top(), area.width() - scroller, findBar_->sizeHint().height());
    }
    Q_EMIT marginsChanged();
}

void JSONSourceTextView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    updateMargins();
}

JSONSourceTextView* makeJSONTextView(QWidget* parent) {
    auto* view = new JSONSourceTextView(parent);
    view->setFont(JSONPalette::font());
    view->setFrameShape(QFrame::NoFrame);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    typeTabAsText(*view);  // a code editor: Tab is a character
    view->document()->setDocumentMargin(0);
    view->setLeftMargin(6);
    view->setAttribute(Qt::WA_InputMethodEnabled, true);
    view->viewport()->setAutoFillBackground(false);
    return view;
}

void JSONSourceTextView::refreshColors() {
    const QColor text = JSONPalette::text.resolved();
    // This runs on every paint, so the palette is set only on a real difference: setPalette() asks
    // for another paint, and doing it each time would never settle.
    if (palette().color(QPalette::Text) != text) {
        QPalette colors = palette();
        colors.setColor(QPalette::Text, text);
        colors.setColor(QPalette::Base, Qt::transparent);
        setPalette(colors);
    }
}

void JSONSourceTextView::paintEvent(QPaintEvent* event) {
    refreshColors();
    QPlainTextEdit::paintEvent(event);
}

// Picks the first URL that is a local file and gives nullopt when there is none. isDir() catches a
// folder whose path has no separator at the end.
std::optional<QString> JSONSourceTextView::firstDroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return std::nullopt;
    }
    for (const QUrl& url : data->urls()) {
        // A folder's URL ends in a separator; only local files are read.
        if (url.isLocalFile() && !url.path().endsWith(u'/') && !QFileInfo(url.toLocalFile()).isDir()) {
            return url.toLocalFile();
        }
    }
    return std::nullopt;
}

void JSONSourceTextView::dragEnterEvent(QDragEnterEvent* event) {
    if (!isReadOnly() && firstDroppedFile(event->mimeData())) {
        // Copy, so that the program the file is dragged from does not take the drop as a move.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void JSONSourceTextView::dragMoveEvent(QDragMoveEvent* event) {
    if (!isReadOnly() && firstDroppedFile(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void JSONSourceTextView::dropEvent(QDropEvent* event) {
    // A dropped file is accepted even with no onDropFile set, so the base class never inserts its
    // URL as text. A read-only view leaves the drop to the base class.
    const auto file = isReadOnly() ? std::nullopt : firstDroppedFile(event->mimeData());
    if (file) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        if (onDropFile) {
            onDropFile(*file);
        }
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

void JSONSourceTextView::insertFromMimeData(const QMimeData* source) {
    // takeInsert returns true when it has dealt with the text itself; false, or no callback, lets
    // the widget insert as usual.
    if (takeInsert && source != nullptr && source->hasText() && takeInsert(source->text())) {
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

// ---- Ruler -------------------------------------------------------------------------------------

JSONLineNumberRuler::JSONLineNumberRuler(JSONSourceTextView* view) : QWidget(view), view_(view) {
    setObjectName(QStringLiteral("jsonFormatterRuler"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A dy other than 0 means the view has scrolled: moving the ruler's pixels leaves only the
    // uncovered strip to paint.
    connect(view, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0) {
            scroll(0, dy);
        } else {
            update(0, rect.y(), width(), rect.height());
        }
    });
    connect(view, &QPlainTextEdit::blockCountChanged, this, [this] { refresh(); });
    // Only places the ruler. refresh() would call setLeftMargin() again, which can itself raise
    // this signal.
    connect(view, &JSONSourceTextView::marginsChanged, this, [this] {
        const QRect area = view_->contentsRect();
        const int bar = view_->findBarHeight();
        setGeometry(area.left(), area.top() + bar, thickness(), area.height() - bar);
    });
    refresh();
}

void JSONLineNumberRuler::setErrorLine(std::optional<int> line) {
    if (errorLine_ != line) {
        errorLine_ = line;
        update();
    }
}

// The width follows the digits of the last line's number: 8 for each plus 18, at least 34. So 99
// lines need 34 and 1000 need 50. The last block's line is looked up because blocks can outnumber
// lines.
int JSONLineNumberRuler::thickness() const {
    const int lines = std::max(1, lineOf(view_->document()->blockCount() - 1));
    const int digits = static_cast<int>(std::to_string(lines).size());
    return std::max(static_cast<int>(std::lround(8.0 * digits + 18)), 34);
}

void JSONLineNumberRuler::refresh() {
    const int width = thickness();
    view_->setLeftMargin(width);
    const QRect area = view_->contentsRect();
    const int bar = view_->findBarHeight();
    setGeometry(area.left(), area.top() + bar, width, area.height() - bar);
    update();
}

QList<int> JSONLineNumberRuler::visibleNumbers() const {
    QList<int> numbers;
    QTextBlock block = view_->firstVisibleBlock();
    // Turns viewport coordinates into the ruler's own, as the two start at different heights.
    const int offset = view_->viewport()->geometry().top() - geometry().top();
    while (block.isValid()) {
        const QRectF box = view_->blockBoundingGeometry(block).translated(view_->contentOffset());
        if (box.top() + offset > height()) {
            break;
        }
        if (block.isVisible()) {
            numbers.append(lineOf(block.blockNumber()));
        }
        block = block.next();
    }
    return numbers;
}

void JSONLineNumberRuler::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QFont font = JSONPalette::font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QColor normal = JSONPalette::lineNumber.resolved();
    const QColor error = JSONPalette::error.resolved();
    const int offset = view_->viewport()->geometry().top() - geometry().top();
    const int textAscent = QFontMetrics(view_->font()).ascent();
    QTextBlock block = view_->firstVisibleBlock();
    while (block.isValid()) {
        const QRectF box = view_->blockBoundingGeometry(block).translated(view_->contentOffset());
        const int top = static_cast<int>(box.top()) + offset;
        // Blocks below the repainted part are not visited, so the cost follows the screen and not
        // the document.
        if (top > event->rect().bottom()) {
            break;
        }
        if (block.isVisible()) {
            const int number = lineOf(block.blockNumber());
            const QString text = QString::number(number);
            // An empty errorLine_ equals no number, so without an error each line gets the normal
            // colour.
            painter.setPen(errorLine_ == number ? error : normal);
            // On the first line's baseline, its right edge 8 points inside the ruler.
            painter.drawText(width() - 8 - metrics.horizontalAdvance(text), top + textAscent, text);
        }
        block = block.next();
    }
}

}  // namespace brimvale
