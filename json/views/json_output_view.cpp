/*
 * Shows formatted output read-only in one of two widgets: an ordinary text view coloured by a
 * syntax highlighter, or a canvas for large texts. setOutput picks the widget by the text's
 * length, empties the other and carries the scroll position over. The shared output is kept as a
 * member, because the canvas reads its line starts in place. Colours are redone at paint time once
 * the appearance has changed.
 */
#include "json/views/json_output_view.h"

#include "json/engine/json_palette.h"
#include "json/views/json_text_canvas.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

void JSONTokenHighlighter::highlightBlock(const QString& text) {
    if (!output_) {
        return;
    }
    const auto& tokens = output_->formatted().tokens;
    const qint64 start = currentBlock().position();
    const qint64 end = start + text.size();
    QTextCharFormat base;
    base.setForeground(JSONPalette::punctuation.resolved());
    // Everything gets the punctuation colour first; the tokens then paint over their own ranges.
    setFormat(0, static_cast<int>(text.size()), base);
    // The first token that ends after the block's start.
    auto token = std::lower_bound(tokens.begin(), tokens.end(), start, [](const JSONSyntaxToken& each, qint64 at) {
        // The search needs tokens in ascending order without overlap. A token ending exactly at
        // the block's start is skipped.
        return each.location + each.length <= at;
    });
    for (; token != tokens.end() && token->location < end; ++token) {
        QTextCharFormat format;
        format.setForeground(JSONPalette::color(token->kind).resolved());
        // Clips a token that spans blocks and makes it relative to this one: a token from 5 to 15
        // in a block from 8 to 20 colours 7 units from 0.
        const qint64 from = std::max(token->location, start);
        const qint64 to = std::min(token->location + token->length, end);
        setFormat(static_cast<int>(from - start), static_cast<int>(to - from), format);
    }
}

JSONOutputView::JSONOutputView(QWidget* parent) : QWidget(parent), view_(makeJSONTextView(this)) {
    setObjectName(QStringLiteral("jsonFormatterOutputPane"));
    view_->setObjectName(QStringLiteral("jsonFormatterOutput"));
    view_->setReadOnly(true);
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view_->setUndoRedoEnabled(false);
    view_->installFindBar(QStringLiteral("jsonFormatterOutput"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    canvas_ = new JSONTextCanvas(this);
    canvas_->setObjectName(QStringLiteral("jsonFormatterOutputCanvas"));
    canvas_->setEditable(false);
    canvas_->setRulerShown(false);
    canvas_->hide();
    layout->addWidget(canvas_);
    highlighter_ = new JSONTokenHighlighter(nullptr);
    // Made without a document, so it is given its owner here; setOutput attaches it when there is
    // something to colour.
    highlighter_->setParent(this);
    view_->viewport()->installEventFilter(this);
}

// An unchanged output returns at once, so repeated calls neither rebuild the text nor disturb the
// selection and scroll position.
void JSONOutputView::setOutput(const std::shared_ptr<const JSONFormattedOutput>& output) {
    if (output == output_) {
        return;
    }
    const bool shownBefore = output_ != nullptr;
    output_ = output;
    // Read before any text is replaced, and while large_ still tells which widget showed the old
    // output.
    const int scroll = large_ ? canvas_->firstVisiblePiece() : view_->verticalScrollBar()->value();
    const bool large = output && output->formatted().text.size() >= JSONTextCanvas::kLargeTextUnits;
    // Colours come with the highlighter; a text above the token limit is shown in one colour.
    highlighter_->setDocument(nullptr);
    highlighter_->setOutput(large ? nullptr : output);
    if (large) {
        if (!view_->document()->isEmpty()) {
            view_->setPlainText(QString());
        }
        canvas_->setColors(output);
        canvas_->setText(output->formatted().text, false, &output->lineStarts());
        canvas_->setFirstVisiblePiece(shownBefore ? scroll : 0);
    } else {
        // The text first: it lets go of the old output's line starts before the output goes.
        canvas_->setText(QString(), false);
        canvas_->setColors(nullptr);
        view_->setPlainText(output ? output->formatted().text : QString());
        if (output && output->isColored()) {
            highlightedIn_ = currentAppearance();
            highlighter_->setDocument(view_->document());
        }
        // Moving the cursor can scroll the view, so the scroll value is set last; the scroll bar
        // limits it to its range if the new text is shorter.
        QTextCursor start = view_->textCursor();
        start.setPosition(0);
        view_->setTextCursor(start);
        view_->verticalScrollBar()->setValue(shownBefore ? scroll : 0);
    }
    if (large != large_) {
        large_ = large;
        view_->setVisible(!large);
        canvas_->setVisible(large);
    }
}

// Paint events of a scrolling view arrive at its viewport, hence the filter there. The new
// appearance is recorded before recolouring, so the repaint that follows does not start another
// pass, and the event still goes on to the viewport.
bool JSONOutputView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::Paint && highlighter_->document() != nullptr &&
        highlightedIn_ != currentAppearance()) {
        highlightedIn_ = currentAppearance();
        highlighter_->rehighlight();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace brimvale
