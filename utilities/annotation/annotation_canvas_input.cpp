// The pointer, the keys and text entry of the annotation canvas.
#include "utilities/annotation/annotation_canvas_view.h"

#include "utilities/annotation/annotation_renderer.h"
#include "utilities/annotation/annotation_text_fit.h"
#include "utilities/annotation/annotation_text_prompt.h"
#include "utilities/annotation/utility_annotation_document.h"
#include "utilities/model/crop_geometry.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace brimvale {
namespace {

// The press radius around handles and end points, in screen points.
constexpr double kHitRadius = 9;

// The tools whose text is typed into a prompt. Their marks get no resize handle, and a double
// click opens the prompt again.
bool isTextTool(UtilityAnnotationTool tool) {
    return tool == UtilityAnnotationTool::text || tool == UtilityAnnotationTool::watermark;
}

double distance(QPointF a, QPointF b) {
    return QLineF(a, b).length();
}

// The corner with the largest x and y, which is where the resize handle is looked for. Image
// points count a larger y as higher up, as the box of a pen stroke in drag() does too.
QPointF topRight(const QRectF& rect) {
    return {rect.x() + rect.width(), rect.y() + rect.height()};
}

// Swaps the mark in place, so its position in the list stays the same. If no mark has the id any
// more, the state is left as it is.
void replaceMark(UtilityAnnotationState& state, const UtilityAnnotationMark& mark) {
    const auto found = std::find_if(state.marks.begin(), state.marks.end(),
                                    [&](const UtilityAnnotationMark& each) { return each.id == mark.id; });
    if (found != state.marks.end()) {
        *found = mark;
    }
}

}  // namespace

UtilityAnnotationColor UtilityAnnotationCanvasView::currentColor() const {
    return document_.color();
}

// While cropping, the whole image is within reach, so a crop can grow beyond the part now shown;
// otherwise points stay in the shown part. With a limit from 0 to 100, an x of 130 becomes 100, so
// a drag that leaves the view follows its border.
QPointF UtilityAnnotationCanvasView::clamped(QPointF point) const {
    const QRectF limit = document_.isCropping() ? document_.imageBounds() : viewportRect_;
    return {std::clamp(point.x(), limit.x(), limit.x() + limit.width()),
            std::clamp(point.y(), limit.y(), limit.y() + limit.height())};
}

// Forgets what a drag works on. Without a draft, drag() and release() do nothing. The flags
// pressed_, resizeHandle_ and endpointIndex_ are not touched here; press() sets them anew.
void UtilityAnnotationCanvasView::clearGesture() {
    draft_.reset();
    originalMark_.reset();
    dragBackground_ = QImage();
    originalCrop_.reset();
    cropHandle_.reset();
}

void UtilityAnnotationCanvasView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    press(event->position(), 1);
}

// Qt sends this in place of the second press, so it has to start a gesture as well, or a quick
// second drag would be lost.
void UtilityAnnotationCanvasView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    press(event->position(), 2);
}

void UtilityAnnotationCanvasView::mouseMoveEvent(QMouseEvent* event) {
    // A move to where the pointer already was is no drag: a click stays a click.
    if (pressed_ && event->position() != lastPosition_) {
        lastPosition_ = event->position();
        drag(event->position());
    }
}

void UtilityAnnotationCanvasView::mouseReleaseEvent(QMouseEvent* event) {
    // pressed_ is already false when the press finished its own work, as for a counter or a text
    // prompt, and the release is then ignored.
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        release();
    }
}

// Every gesture starts here: old state is dropped, then the tool decides. pressed_ is set before
// the branches because some of them clear it again to say that no drag follows.
void UtilityAnnotationCanvasView::press(QPointF position, int clickCount) {
    setFocus(Qt::MouseFocusReason);
    lastPosition_ = position;
    start_ = clamped(imagePoint(position));
    clearGesture();
    resizeHandle_ = false;
    endpointIndex_.reset();
    pressed_ = true;
    if (document_.tool() == UtilityAnnotationTool::select) {
        pressWithSelect(clickCount);
    } else if (document_.isCropping() && document_.pendingCrop()) {
        pressWhileCropping(*document_.pendingCrop());
    } else {
        pressWithTool();
    }
    update();
}

// Handles of the selected mark come before the marks themselves, so a handle stays reachable where
// another mark covers it. Only without a handle does the press pick a mark, or clear the selection
// when it hits none.
void UtilityAnnotationCanvasView::pressWithSelect(int clickCount) {
    const std::optional<UtilityAnnotationMark> selected = document_.selectedMark();
    // Converted from screen points to image units, so a handle is as easy to hit at any zoom.
    const double radius = screenLength(kHitRadius);
    // Arrows and lines are changed by their end points, not by a corner. Needing two points here
    // lets drag() read points[0] and points[1] without a check.
    if (selected &&
        (selected->tool == UtilityAnnotationTool::arrow || selected->tool == UtilityAnnotationTool::line) &&
        selected->points.size() > 1) {
        for (std::size_t index = 0; index < selected->points.size(); ++index) {
            if (distance(selected->points[index], start_) <= radius) {
                endpointIndex_ = int(index);
                break;
            }
        }
    } else if (selected && !isTextTool(selected->tool) && selected->tool != UtilityAnnotationTool::counter) {
        // Counters and text marks are left out, so they can be moved but not resized by dragging.
        resizeHandle_ = distance(topRight(selected->rect), start_) <= radius;
    }
    std::optional<UtilityAnnotationMark> target;
    if (resizeHandle_ || endpointIndex_) {
        target = selected;
    } else {
        const auto& marks = document_.state().marks;
        // Searched from the end, so where marks overlap the one later in the list is taken.
        const auto hit = std::find_if(marks.rbegin(), marks.rend(), [&](const UtilityAnnotationMark& mark) {
            return mark.hitTest(start_);
        });
        if (hit != marks.rend()) {
            target = *hit;
        }
    }
    document_.setSelectedID(target ? std::optional(target->id) : std::nullopt);
    if (clickCount == 2 && target && isTextTool(target->tool)) {
        // The prompt takes over, so the release that follows the double click must not end a drag.
        pressed_ = false;
        promptForText(target, start_);
        return;
    }
    if (target) {
        // The original stays as it was at the press, and each move is worked out from it, so small
        // steps do not add up to an error.
        originalMark_ = target;
        draft_ = target;
        // The picture without the dragged mark is rendered once, at the press. During the drag
        // only the draft changes, and the mark does not appear at its old place as well.
        UtilityAnnotationState without = document_.state();
        std::erase_if(without.marks,
                      [&](const UtilityAnnotationMark& mark) { return mark.id == target->id; });
        dragBackground_ = renderAnnotatedImage(document_.image(), without, false);
    }
}

// The nearest handle within the radius resizes the crop, a press inside moves it, and a press
// elsewhere starts a new one from an empty rectangle. When two handles are equally near, the lower
// index wins.
void UtilityAnnotationCanvasView::pressWhileCropping(const QRectF& crop) {
    const double radius = screenLength(kHitRadius);
    const auto handles = cropHandlePoints(crop);
    int nearest = 0;
    for (int index = 1; index < int(handles.size()); ++index) {
        if (distance(handles[index], start_) < distance(handles[nearest], start_)) {
            nearest = index;
        }
    }
    if (distance(handles[nearest], start_) <= radius) {
        cropHandle_ = nearest;
    }
    QRectF rect(start_, QSizeF(0, 0));
    // The handle is tested as well because the radius reaches outside the crop, where contains()
    // is false.
    if (cropHandle_ || crop.contains(start_)) {
        originalCrop_ = crop;
        rect = crop;
    }
    // Only carries the rectangle through the drag. release() hands it to the document as the
    // pending crop and does not add it as a mark.
    UtilityAnnotationMark mark;
    mark.tool = UtilityAnnotationTool::crop;
    mark.rect = rect;
    mark.color = {0, 0.6, 1};
    mark.width = 4;
    draft_ = mark;
}

// Counters and texts are settled by the press itself; the other tools start a draft that grows
// with the drag.
void UtilityAnnotationCanvasView::pressWithTool() {
    const UtilityAnnotationTool tool = document_.tool();
    if (tool == UtilityAnnotationTool::counter) {
        const QRectF bounds = viewportRect_;
        // The side is nine times the line width but at least 28, and never more than the shown
        // part allows: a width of 4 gives 36, a width of 2 gives 28.
        const double side =
            std::min({bounds.width(), bounds.height(), std::max(9 * document_.width(), 28.0)});
        // Centred on the press, then pushed back inside. With a shown part from 0 to 200 and a
        // side of 36, a press at 10 gives 0 rather than -8, and a press at 195 gives 164 rather
        // than 177.
        const double x =
            std::min(bounds.x() + bounds.width() - side, std::max(bounds.x(), start_.x() - side / 2));
        const double y =
            std::min(bounds.y() + bounds.height() - side, std::max(bounds.y(), start_.y() - side / 2));
        UtilityAnnotationMark mark;
        mark.tool = UtilityAnnotationTool::counter;
        mark.rect = QRectF(x, y, side, side);
        mark.text = QString::number(document_.nextCounterNumber());
        mark.color = currentColor();
        mark.width = document_.width();
        // The counter is complete, so moving the pointer before the release does not drag it.
        pressed_ = false;
        document_.add(mark);
        return;
    }
    if (isTextTool(tool)) {
        pressed_ = false;
        promptForText(std::nullopt, start_);
        return;
    }
    document_.setSelectedID(std::nullopt);
    UtilityAnnotationMark mark;
    mark.tool = tool;
    mark.rect = QRectF(start_, QSizeF(0, 0));
    // A single point for now. A pen stroke released without moving keeps just this one and is
    // still added.
    mark.points = {start_};
    mark.color = currentColor();
    mark.width = document_.width();
    mark.stroke = document_.stroke();
    draft_ = mark;
}

// What the press left behind decides the meaning: an original crop, an original mark, or neither
// for something newly drawn. No draft means that the press hit nothing, or that the gesture was
// dropped, for instance with Escape.
void UtilityAnnotationCanvasView::drag(QPointF position) {
    if (!draft_) {
        return;
    }
    const QPointF point = clamped(imagePoint(position));
    const QRectF image = document_.imageBounds();
    if (originalCrop_) {
        // Both cases start from the crop as it was at the press and use the whole image as their
        // limit.
        draft_->rect = cropHandle_ ? resizedCropRect(*cropHandle_, *originalCrop_, point, image)
                                   : movedRect(*originalCrop_, point - start_, image);
    } else if (originalMark_) {
        const QRectF original = originalMark_->rect;
        if (endpointIndex_) {
            draft_->points[std::size_t(*endpointIndex_)] = point;
            draft_->rect = rectBetween(draft_->points[0], draft_->points[1], viewportRect_);
        } else if (resizeHandle_) {
            // The corner with the smallest x and y stays put and each side keeps at least 1. A
            // mark at (10, 10) pulled to (4, 30) becomes 1 wide and 20 high instead of turning
            // inside out.
            const QRectF frame(original.x(), original.y(), std::max(point.x() - original.x(), 1.0),
                               std::max(point.y() - original.y(), 1.0));
            draft_ = originalMark_->resized(frame.intersected(viewportRect_));
        } else {
            // movedRect() gets the image as its limit, so the offset is read back from its result
            // rather than taken from the pointer. The mark then shifts by what its box really
            // moved.
            const QRectF moved = movedRect(original, point - start_, image);
            draft_ = originalMark_->moved(moved.x() - original.x(), moved.y() - original.y());
        }
    } else if (draft_->tool == UtilityAnnotationTool::pen ||
               draft_->tool == UtilityAnnotationTool::highlighter) {
        draft_->points.push_back(point);
        // The box is measured anew over all the points. Each side is at least 1, so a level stroke
        // from (10, 10) to (40, 10) has a box of 30 by 1 and not an empty one.
        double left = point.x(), right = point.x(), bottom = point.y(), top = point.y();
        for (const QPointF& each : draft_->points) {
            left = std::min(left, each.x());
            right = std::max(right, each.x());
            bottom = std::min(bottom, each.y());
            top = std::max(top, each.y());
        }
        draft_->rect = QRectF(left, bottom, std::max(right - left, 1.0), std::max(top - bottom, 1.0));
    } else {
        draft_->rect = rectBetween(start_, point, viewportRect_);
        // Both ends are kept beside the box, because a rectangle alone does not tell from which
        // corner the drag began, and an arrow needs that.
        draft_->points = {start_, point};
    }
    update();
}

void UtilityAnnotationCanvasView::release() {
    if (!draft_) {
        return;
    }
    // Copied before clearGesture(), which resets the draft and the original that the rest of this
    // method depends on.
    const UtilityAnnotationMark mark = *draft_;
    const bool existing = originalMark_.has_value();
    clearGesture();
    if (!existing) {
        // Added at any size, so a single click leaves a dot.
        if (mark.tool == UtilityAnnotationTool::pen || mark.tool == UtilityAnnotationTool::highlighter) {
            document_.add(mark);
        } else if (mark.tool == UtilityAnnotationTool::crop) {
            // A crop needs at least 2 both ways. After a smaller one, such as a stray click, the
            // pending crop stays as it was.
            if (mark.rect.width() >= 2 && mark.rect.height() >= 2) {
                document_.setPendingCrop(clampedCropRect(mark.rect, document_.imageBounds()));
            }
        } else if (mark.rect.width() >= 2 || mark.rect.height() >= 2) {
            // One side of 2 is enough here, so a level line of 50 by 0 is kept, while a click of 0
            // by 0 adds nothing.
            document_.add(mark);
        }
    } else {
        // The marks in the document stay untouched during the drag and are replaced once, at its
        // end.
        UtilityAnnotationState next = document_.state();
        replaceMark(next, mark);
        document_.replaceState(next);
    }
    update();
}

// Keys not used here go to QWidget, which ignores them so that a parent can act on them. The order
// matters: editing keys come first, then the Ctrl combinations, and plain letters last as tool
// shortcuts.
void UtilityAnnotationCanvasView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        document_.deleteSelection();
        update();
        return;
    }
    if (key == Qt::Key_Escape) {
        if (document_.isCropping()) {
            document_.cancelCrop();
        }
        // Drops a drag in progress. With pressed_ cleared too, the later release of the button
        // changes nothing.
        clearGesture();
        pressed_ = false;
        document_.setSelectedID(std::nullopt);
        update();
        return;
    }
    // Outside crop mode the key falls through, matches no shortcut and reaches the parent.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && document_.isCropping()) {
        document_.applyCrop();
        return;
    }
    // Exactly Ctrl: with Shift or Alt held as well, the key goes on to the base class.
    if (event->modifiers() == Qt::ControlModifier) {
        const std::optional<UtilityAnnotationMark> selected = document_.selectedMark();
        if (key == Qt::Key_D) {
            if (selected) {
                document_.insertCopy(*selected);
            }
            update();
            return;
        }
        // Without a selection Ctrl+C is not consumed, unlike Ctrl+D and Ctrl+V, so a parent may
        // still use it.
        if (key == Qt::Key_C && selected) {
            // Kept in the document, not on the system clipboard.
            document_.copiedMark = selected;
            return;
        }
        if (key == Qt::Key_V) {
            if (document_.copiedMark) {
                document_.insertCopy(*document_.copiedMark);
            }
            update();
            return;
        }
        if (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus) {
            // The smaller factor is 1 / 1.2, so zooming in and out again returns to the same
            // scale, for example 1 to 1.2 to 1, unless a limit cut a step short.
            Q_EMIT zoomRequested(key == Qt::Key_Minus ? 0.8333333333333334 : 1.2);
            return;
        }
    }
    const Qt::KeyboardModifiers held = event->modifiers();
    // Shift is allowed, as the letter is lower-cased below. Keys that type nothing, such as the
    // arrows, have an empty text, and front() must not be called on that.
    if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QChar letter = event->text().toLower().front();
    const auto tool = std::find_if(kUtilityAnnotationTools.begin(), kUtilityAnnotationTools.end(),
                                   [&](UtilityAnnotationTool each) { return shortcutKeyOf(each) == letter; });
    if (tool == kUtilityAnnotationTools.end()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The crop shortcut enters crop mode through the document. While cropping, the letters of
    // other tools are consumed without effect, so crop mode ends only by being applied or
    // cancelled.
    if (*tool == UtilityAnnotationTool::crop) {
        document_.beginCrop();
    } else if (!document_.isCropping()) {
        document_.setTool(*tool);
        document_.setSelectedID(std::nullopt);
    }
    update();
}

// Shows the prompt and returns at once; the text arrives later through accepted. A dismissed
// prompt changes nothing.
void UtilityAnnotationCanvasView::promptForText(const std::optional<UtilityAnnotationMark>& mark,
                                                QPointF point) {
    // The prompt needs a window around the view as its parent. A view that stands alone is its own
    // window, and then no text is asked for.
    if (window() == nullptr || window() == this) {
        return;
    }
    auto* prompt = new AnnotationTextPrompt(mark.has_value(), mark ? mark->text : QString(), window());
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<UtilityAnnotationCanvasView> self(this);
    // The mark and the point are captured by value, because the references passed in are gone by
    // the time the user accepts.
    connect(prompt, &QDialog::accepted, this, [self, prompt, mark, point] {
        if (self) {
            self->finishTextEntry(mark, point, prompt->text());
        }
    });
    prompt->open();
}

void UtilityAnnotationCanvasView::finishTextEntry(const std::optional<UtilityAnnotationMark>& mark,
                                                  QPointF point, const QString& text) {
    // An empty text adds nothing, and an existing mark keeps its old text.
    if (text.isEmpty()) {
        return;
    }
    UtilityAnnotationMark next;
    if (mark) {
        next = *mark;
    } else {
        // The tool is read when the prompt is accepted, not when it opened. Should it no longer be
        // a text tool, the mark becomes plain text.
        next.tool = isTextTool(document_.tool()) ? document_.tool() : UtilityAnnotationTool::text;
        next.color = currentColor();
        next.width = document_.width();
    }
    next.text = text;
    // The size is chosen once, from the line width and the height shown at that time. A mark that
    // already has one keeps it when its text is edited.
    if (!next.fontSize) {
        next.fontSize = annotationTextFont(next.width, viewportRect_.height()).pixelSize();
    }
    // An existing mark is laid out again from its upper left corner, y plus height being the top;
    // a new one from the point pressed.
    const QPointF anchor = mark ? QPointF(mark->rect.x(), mark->rect.y() + mark->rect.height()) : point;
    next.rect = annotationTextBox(text, *next.fontSize, anchor, viewportRect_);
    if (mark) {
        // Works on the current state, not the one from when the prompt opened, so other changes
        // made meanwhile are kept. If the mark has been deleted since, it does not come back.
        UtilityAnnotationState state = document_.state();
        replaceMark(state, next);
        document_.replaceState(state);
    } else {
        document_.add(next);
    }
    update();
}

}  // namespace brimvale
