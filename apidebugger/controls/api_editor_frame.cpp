/*
 * Draws the rounded surroundings of a debugger input and the example text laid over an empty
 * editor. The frame paints fill and border itself, holds the content in a layout, and cuts the
 * content to a matching rounded mask on each resize. The placeholder is a child of the editor
 * rather than part of any layout: changes to the document and to the composition state both lead
 * to one function that decides whether it shows. Colours are resolved at each paint.
 */
#include "apidebugger/controls/api_editor_frame.h"

#include "apidebugger/controls/api_code_view.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <QTextDocument>
#include <QVBoxLayout>

namespace brimvale {

namespace {

constexpr qreal kFrameRadius = 8;

// The rounded shape as a region, for clipping the content (a region has no partial pixels).
QRegion roundedRegion(const QSize& size, qreal radius) {
    // The curves become short straight segments and then whole-pixel points, since a region is
    // built from an integer polygon.
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace

// The content must not be null; adding it to the layout makes it a child of the frame, which then
// owns it.
ApiEditorFrame::ApiEditorFrame(QWidget* content, Fill fill, QWidget* parent)
    : QWidget(parent), content_(content), fill_(fill) {
    auto* layout = new QVBoxLayout(this);
    // One pixel in, so the border line stays the frame's own.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(content_);
    content_->setAutoFillBackground(false);
    // A scroll area draws its contents on a separate viewport widget, so that background has to be
    // turned off as well or it would cover the fill.
    if (auto* scroller = qobject_cast<QAbstractScrollArea*>(content_)) {
        scroller->viewport()->setAutoFillBackground(false);
        scroller->setFrameShape(QFrame::NoFrame);
    }
}

void ApiEditorFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tasksBorder.resolved(), 1));
    painter.setBrush((fill_ == Fill::panel ? tasksCardBackground : tasksControlBackground).resolved());
    // A line one pixel wide is centred on its path, so the half-pixel inset puts it on whole
    // pixels: at width 100 the path runs from 0.5 to 99.5 and the line covers 0 to 1 and 99 to
    // 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kFrameRadius, kFrameRadius);
}

void ApiEditorFrame::resizeEvent(QResizeEvent* event) {
    // Qt passes a resize to the layout before this handler, so the content already has its new
    // size when the mask is cut.
    QWidget::resizeEvent(event);
    // The content sits one pixel in: its corners round a pixel tighter than the frame's.
    content_->setMask(roundedRegion(content_->size(), kFrameRadius - 1));
}

ApiEditorPlaceholder::ApiEditorPlaceholder(const QString& text, ApiCodeEditor* editor)
    : QWidget(editor), text_(text), editor_(editor) {
    setObjectName(QStringLiteral("apiEditorPlaceholder"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The font comes before the resize because the size hint measures the text with it.
    setFont(tasksMonospacedFont(12.5));
    resize(sizeHint());
    move(11, 8);
    connect(editor_->document(), &QTextDocument::contentsChanged, this, &ApiEditorPlaceholder::follow);
    connect(editor_, &ApiCodeEditor::compositionChanged, this, &ApiEditorPlaceholder::follow);
    follow();
}

QSize ApiEditorPlaceholder::sizeHint() const {
    // The huge box leaves room for long lines without wrapping, and the alignment matches the one
    // used for painting.
    return fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text_).size();
}

void ApiEditorPlaceholder::follow() {
    // Text still being composed is not in the document yet, so an empty document alone would leave
    // the example under it.
    const bool shown = editor_->document()->isEmpty() && !editor_->isComposing();
    setVisible(shown);
    if (shown) {
        // Over the editor's viewport, which was made before this overlay.
        raise();
    }
}

void ApiEditorPlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor color = tasksSecondaryText.resolved();
    color.setAlphaF(0.7F);
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, text_);
}

}  // namespace brimvale
