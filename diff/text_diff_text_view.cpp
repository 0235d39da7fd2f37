/*
 * Extends a plain-text editor with a painted line-number column, a find bar placed in its top
 * margin, and callbacks through which the owner can take over file drops, pastes and compositions.
 * A block's number comes from its position, or from continuesLine when long lines are split into
 * parts. Painting the ruler may show that it is too narrow; a wider thickness is then queued,
 * which changes the margins and so the wrapping of the text. preedit_ mirrors the open composition
 * and is updated only after the base class has handled the input-method event.
 */
#include "diff/text_diff_text_view.h"

#include "diff/text_diff_document_layout.h"
#include "diff/text_diff_find_bar.h"
#include "foundation/keyboard/text_box_tab_moves_on.h"
#include "foundation/theme/adaptive_color.h"
#include "tasks/tasks_font.h"

#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <cmath>

namespace brimvale {
namespace {

constexpr AdaptiveColor kEditorText{0x192934, 0xEFF4F8};

}  // namespace

TextDiffLineNumberRuler::TextDiffLineNumberRuler(TextDiffTextView* view) : QWidget(view), view_(view) {}

void TextDiffLineNumberRuler::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    view_->paintRuler(painter, event->rect());
}

TextDiffTextView::TextDiffTextView(QWidget* parent)
    : QPlainTextEdit(parent), ruler_(new TextDiffLineNumberRuler(this)), findBar_(nullptr) {
    // Before anything reads the document: the spaced layout goes with a document of our own.
    auto* spaced = new QTextDocument(this);
    spaced->setDocumentLayout(new TextDiffDocumentLayout(spaced));
    setDocument(spaced);
    setFont(tasksMonospacedFont(12.5));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(TextDiffDocumentLayout::kWrapMode);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    typeTabAsText(*this);  // compared text: Tab is a character
    setUndoRedoEnabled(true);
    setAcceptDrops(true);
    document()->setDocumentMargin(6);
    viewport()->setAutoFillBackground(false);
    // updateMargins(), placeRuler() and placeFindBar() use findBar_ without a null test, so it has
    // to exist before the first call to any of them.
    findBar_ = new TextDiffFindBar(this, QStringLiteral("textDiff"));
    findBar_->onVisibilityChanged = [this] { findBarVisibilityChanged(); };
    updateMargins();
    // A scroll shifts the pixels the ruler already has by the same distance, so only the uncovered
    // part is painted again. Without a scroll, just the height of the changed rectangle is
    // repainted.
    connect(this, &QPlainTextEdit::updateRequest, ruler_, [this](const QRect& rect, int dy) {
        if (dy != 0) {
            ruler_->scroll(0, dy);
        } else {
            ruler_->update(0, rect.y(), ruler_->width(), rect.height());
        }
    });
    connect(this, &QPlainTextEdit::blockCountChanged, ruler_, qOverload<>(&QWidget::update));
    refreshColors();
    placeRuler();
}

void TextDiffTextView::refreshColors() {
    const QColor text = kEditorText.resolved();
    // This runs before each paint, so the palette is replaced only when the resolved text colour
    // really differs.
    if (palette().color(QPalette::Text) != text) {
        QPalette colors = palette();
        colors.setColor(QPalette::Text, text);
        colors.setColor(QPalette::Base, Qt::transparent);
        setPalette(colors);
    }
}

void TextDiffTextView::paintEvent(QPaintEvent* event) {
    refreshColors();
    QPlainTextEdit::paintEvent(event);
}

void TextDiffTextView::setRulerThickness(int thickness) {
    // New margins change the viewport width and with it the wrapping of the text, so an unchanged
    // value must not get that far.
    if (thickness == rulerThickness_) {
        return;
    }
    rulerThickness_ = thickness;
    updateMargins();
    ruler_->update();
}

void TextDiffTextView::updateMargins() {
    // isHidden() is the bar's own state; isVisible() would also be false while the view itself has
    // not been shown yet.
    const int bar = !findBar_->isHidden() ? findBar_->sizeHint().height() : 0;
    setViewportMargins(rulerThickness_, 4 + bar, 0, 4);
    placeRuler();
    placeFindBar();
}

void TextDiffTextView::findBarVisibilityChanged() {
    updateMargins();
    ruler_->update();
}

void TextDiffTextView::placeRuler() {
    const QRect area = contentsRect();
    const int bar = !findBar_->isHidden() ? findBar_->sizeHint().height() : 0;
    // The ruler starts right below the find bar, 4 pixels above the viewport; paintRuler() makes
    // up for that difference.
    ruler_->setGeometry(area.left(), area.top() + bar, rulerThickness_, area.height() - bar);
}

void TextDiffTextView::placeFindBar() {
    const QRect area = contentsRect();
    // The find bar ends where the vertical scroll bar begins, so it does not cover it.
    const int scroller = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
    findBar_->setGeometry(area.left(), area.top(), area.width() - scroller, findBar_->sizeHint().height());
}

void TextDiffTextView::resizeEvent(QResizeEvent* event) {
    auto* layout = qobject_cast<TextDiffDocumentLayout*>(document()->documentLayout());
    const bool widthChanged = event->oldSize().width() != event->size().width();
    // With 12,000 blocks and a width going from 800 to 600, the base class is told that the width
    // went from 600 to 600 and so skips laying out the whole document. With 10,000 blocks or fewer
    // it gets the true event.
    if (widthChanged && layout != nullptr && document()->blockCount() > kRewrapLazilyAbove) {
        layout->setWrapWidth(viewport()->width());
        // The scroll bars follow at once, the blocks as they are next measured.
        QResizeEvent heightOnly(event->size(), QSize(event->size().width(), event->oldSize().height()));
        QPlainTextEdit::resizeEvent(&heightOnly);
        viewport()->update();
    } else {
        if (widthChanged && layout != nullptr) {
            // The base lays every block out again at the new width.
            layout->setWrapWidth(-1);
        }
        QPlainTextEdit::resizeEvent(event);
    }
    placeRuler();
    placeFindBar();
    // Called last, so the owner finds the ruler and the find bar already in their new places.
    if (onLayout) {
        onLayout();
    }
}

void TextDiffTextView::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    // The first layout pass after showing has not happened yet.
    QTimer::singleShot(0, this, [self = QPointer<TextDiffTextView>(this)] {
        if (self && self->onLayout) {
            self->onLayout();
        }
    });
}

bool TextDiffTextView::beginsLine(const QTextBlock& block) const {
    return !hasLineParts_ || !continuesLine || !continuesLine(block.blockNumber());
}

int TextDiffTextView::lineNumberOf(const QTextBlock& block) const {
    if (!hasLineParts_ || !continuesLine) {
        return block.blockNumber() + 1;
    }
    int line = 1;
    for (int i = 1; i <= block.blockNumber(); ++i) {
        line += continuesLine(i) ? 0 : 1;
    }
    return line;
}

QList<int> TextDiffTextView::visibleLineNumbers() const {
    QList<int> numbers;
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    int line = block.isValid() ? lineNumberOf(block) - (beginsLine(block) ? 1 : 0) : 0;
    while (block.isValid() && top <= viewport()->height()) {
        const bool begins = beginsLine(block);
        line += begins ? 1 : 0;
        if (block.isVisible() && begins) {
            numbers.append(line);
        }
        top += blockBoundingRect(block).height();
        block = block.next();
    }
    return numbers;
}

// Walks the blocks from the first visible one down to the end of the dirty area. Blocks above that
// area are still counted and measured, since the numbers and positions below depend on them, but
// their labels are not drawn.
void TextDiffTextView::paintRuler(QPainter& painter, const QRect& dirty) {
    QColor separator = palette().color(QPalette::Mid);
    separator.setAlphaF(0.4F);
    painter.fillRect(QRect(ruler_->width() - 1, 0, 1, ruler_->height()).intersected(dirty), separator);

    QFont font = tasksMonospacedFont(10.5);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QFontMetrics metrics(font);
    // One block is one logical line, so a wrapped line is numbered once, on its first fragment.
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    int widest = 0;
    // A long line shown in parts is numbered once, on its first part.
    int line = block.isValid() ? lineNumberOf(block) - (beginsLine(block) ? 1 : 0) : 0;
    while (block.isValid() && top <= dirty.bottom()) {
        const qreal height = blockBoundingRect(block).height();
        const bool begins = beginsLine(block);
        line += begins ? 1 : 0;
        if (block.isVisible() && begins && top + height >= dirty.top()) {
            const QString label = QString::number(line);
            const int width = metrics.horizontalAdvance(label);
            widest = std::max(widest, width);
            // Level with the block's first line, below the spacing above it.
            const qreal lineTop = block.layout()->lineCount() > 0 ? block.layout()->lineAt(0).y() : 0;
            // The 4 turns a viewport position into a ruler position. Labels are right-aligned and
            // end 8 pixels before the ruler's right edge.
            painter.drawText(QPointF(rulerThickness_ - 8 - width, top + lineTop + 4 + 1 + metrics.ascent()),
                             label);
        }
        top += height;
        block = block.next();
    }
    // A label 28 pixels wide needs 42, more than the initial 40, so the ruler grows. Only labels
    // drawn in this pass are measured; a small dirty area says nothing about the others, which is
    // why the ruler is not narrowed here.
    const int needed = static_cast<int>(std::ceil(widest + 14.0));
    if (needed > rulerThickness_) {
        // Never change geometry while painting.
        QTimer::singleShot(0, this, [self = QPointer<TextDiffTextView>(this), needed] {
            // Several paints may queue a change before the first one runs; testing again keeps a
            // smaller, later one from narrowing the ruler.
            if (self && needed > self->rulerThickness_) {
                self->setRulerThickness(needed);
            }
        });
    }
}

bool TextDiffTextView::event(QEvent* event) {
    // The find keys win over the editor's own bindings (on X11 Ctrl+E also moves to the end of
    // the line): an override left unaccepted lets the shortcut run.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (findBar_->keys().contains(QKeySequence(key->keyCombination()))) {
            event->ignore();
            // Returning here keeps the base class from accepting the key as one of its editing
            // commands.
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void TextDiffTextView::inputMethodEvent(QInputMethodEvent* event) {
    // The text changes inside the base class while the composition is still the old one; what
    // the user sees is reported once, after both are up to date.
    handlingInputMethod_ = true;
    QPlainTextEdit::inputMethodEvent(event);
    handlingInputMethod_ = false;
    // An event that only commits text carries an empty preedit string, which closes the
    // composition here.
    preedit_ = event->preeditString();
    if (onVisibleTextChange) {
        onVisibleTextChange(this);
    }
}

void TextDiffTextView::unmarkText() {
    if (!hasMarkedText()) {
        return;
    }
    QGuiApplication::inputMethod()->commit();
    // The input method may have answered the commit at once through inputMethodEvent(), which
    // empties preedit_; only if it did not is the text committed here.
    if (hasMarkedText()) {
        // No input method answered: keep what was composed as typed text.
        QInputMethodEvent commit;
        commit.setCommitString(preedit_);
        handlingInputMethod_ = true;
        // Calling the base class directly skips the report in inputMethodEvent(), so the owner
        // hears of this only below, when preedit_ is already cleared.
        QPlainTextEdit::inputMethodEvent(&commit);
        handlingInputMethod_ = false;
        preedit_.clear();
    }
    if (onVisibleTextChange) {
        onVisibleTextChange(this);
    }
}

QList<QUrl> TextDiffTextView::fileUrls(const QMimeData* data) {
    if (!data || !data->hasUrls()) {
        return {};
    }
    const QList<QUrl> urls = data->urls();
    // All or nothing: two local files together with one web address give an empty list, and the
    // drag is then treated like ordinary text.
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            return {};
        }
    }
    return urls;
}

void TextDiffTextView::dragEnterEvent(QDragEnterEvent* event) {
    if (!fileUrls(event->mimeData()).isEmpty()) {
        if (onDropTargetChange) {
            onDropTargetChange(true);
        }
        // Copy rather than move, because the source of a move may remove its files afterwards.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void TextDiffTextView::dragMoveEvent(QDragMoveEvent* event) {
    // The same test as on entering, so the answer does not change while the drag moves across the
    // view.
    if (!fileUrls(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void TextDiffTextView::dragLeaveEvent(QDragLeaveEvent* event) {
    // This also runs for drags of plain text, so the owner can receive false without an earlier
    // true.
    if (onDropTargetChange) {
        onDropTargetChange(false);
    }
    QPlainTextEdit::dragLeaveEvent(event);
}

void TextDiffTextView::dropEvent(QDropEvent* event) {
    // A drag ends with either a drop or a leave event, so the drop has to report the end as well.
    if (onDropTargetChange) {
        onDropTargetChange(false);
    }
    const QList<QUrl> urls = fileUrls(event->mimeData());
    if (!urls.isEmpty() && onFileDrop) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        onFileDrop(urls);
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

void TextDiffTextView::insertFromMimeData(const QMimeData* source) {
    // When the owner returns true the text is already in the document; going on to the base class
    // would insert it twice.
    if (source != nullptr && source->hasText() && onInsertText && onInsertText(source->text())) {
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace brimvale
