/*
 * Holds the editor's current state and changes it by building a new one. Ordinary edits pass
 * through replaceState, which records the old state for undo, and setState, which drops the
 * rendered picture and signals. A run of style changes to one mark is grouped instead: while
 * styleChange_ is set, applyToSelection skips the undo list, and commitStyleChange later records
 * the state from before the run. Edits, undo and redo commit such a run first, so steps stay in
 * order.
 */
#include "utilities/annotation/utility_annotation_document.h"

#include "utilities/annotation/annotation_renderer.h"
#include "utilities/annotation/annotation_text_fit.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace brimvale {

namespace {

// One single-shot timer on the main thread; a new call replaces the waiting one.
class TimerDeferredCalls final : public DeferredCalls {
public:
    TimerDeferredCalls() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Takes the call out before running it, so a call that schedules another neither
            // destroys itself while running nor loses the new one.
            if (auto call = std::exchange(call_, nullptr)) {
                call();
            }
        });
    }
    void schedule(int milliseconds, std::function<void()> call) override {
        call_ = std::move(call);
        timer_.start(milliseconds);
    }
    void cancel() override {
        timer_.stop();
        call_ = nullptr;
    }

private:
    QTimer timer_;
    std::function<void()> call_;
};

}  // namespace

std::unique_ptr<DeferredCalls> makeTimerDeferredCalls() {
    return std::make_unique<TimerDeferredCalls>();
}

// `deferred` must not be null: the destructor and commitStyleChange use it unchecked.
UtilityAnnotationDocument::UtilityAnnotationDocument(QImage image, std::unique_ptr<DeferredCalls> deferred,
                                                     QObject* parent)
    : QObject(parent), image_(std::move(image)), deferred_(std::move(deferred)) {}

UtilityAnnotationDocument::~UtilityAnnotationDocument() {
    // A colour commit still waiting has nothing left to commit to.
    deferred_->cancel();
}

QRectF UtilityAnnotationDocument::imageBounds() const {
    return QRectF(0, 0, image_.width(), image_.height());
}

void UtilityAnnotationDocument::setTool(UtilityAnnotationTool tool) {
    if (tool_ != tool) {
        tool_ = tool;
        Q_EMIT toolChanged();
    }
}

// Changes the current style only; existing marks are changed by applyColorChange, applyWidth and
// applyStroke.
void UtilityAnnotationDocument::setColor(const UtilityAnnotationColor& color) {
    color_ = color;
    Q_EMIT styleChanged();
}

void UtilityAnnotationDocument::setWidth(double width) {
    width_ = width;
    Q_EMIT styleChanged();
}

void UtilityAnnotationDocument::setStroke(UtilityAnnotationStroke stroke) {
    stroke_ = stroke;
    Q_EMIT styleChanged();
}

void UtilityAnnotationDocument::setSelectedID(const std::optional<QUuid>& id) {
    if (selectedID_ == id) {
        return;
    }
    selectedID_ = id;
    commitStyleChange();
    Q_EMIT selectionChanged();
}

void UtilityAnnotationDocument::setPendingCrop(const std::optional<QRectF>& crop) {
    pendingCrop_ = crop;
    Q_EMIT cropModeChanged();
}

// Also empty when the selected id matches no mark in the current state.
std::optional<UtilityAnnotationMark> UtilityAnnotationDocument::selectedMark() const {
    if (!selectedID_) {
        return std::nullopt;
    }
    const auto found = std::find_if(state_.marks.begin(), state_.marks.end(),
                                    [&](const UtilityAnnotationMark& mark) { return mark.id == *selectedID_; });
    return found == state_.marks.end() ? std::nullopt : std::optional(*found);
}

// A new edit makes the undone states unreachable, so redo is cleared. The 101st entry pushes out
// the oldest. Callers emit undoAvailabilityChanged themselves.
void UtilityAnnotationDocument::recordUndo(const UtilityAnnotationState& state) {
    undoStates_.push_back(state);
    if (undoStates_.size() > kUndoLimit) {
        undoStates_.erase(undoStates_.begin());
    }
    redoStates_.clear();
}

// A null cache means "not rendered yet". The reference is to the member itself, so its content
// changes with the next setState; copy the image to keep it.
const QImage& UtilityAnnotationDocument::renderedImage() const {
    if (cachedImage_.isNull()) {
        cachedImage_ = renderAnnotatedImage(image_, state_, false);
    }
    return cachedImage_;
}

// Records no undo step; callers do that where one is due. The cache is dropped before the signal,
// so a slot asking for renderedImage gets the new picture.
void UtilityAnnotationDocument::setState(UtilityAnnotationState state) {
    state_ = std::move(state);
    cachedImage_ = QImage();
    Q_EMIT stateChanged();
}

void UtilityAnnotationDocument::replaceState(const UtilityAnnotationState& next) {
    // With a colour change from A to B still open, the list gets A here and B below, so the new
    // edit and the colour are undone separately.
    commitStyleChange();
    if (next == state_) {
        return;
    }
    recordUndo(state_);
    setState(next);
    Q_EMIT undoAvailabilityChanged();
}

void UtilityAnnotationDocument::add(const UtilityAnnotationMark& mark) {
    UtilityAnnotationState next = state_;
    next.marks.push_back(mark);
    replaceState(next);
    // Selected only once the state holds the mark, so slots of selectionChanged can find it with
    // selectedMark.
    setSelectedID(mark.id);
}

void UtilityAnnotationDocument::insertCopy(const UtilityAnnotationMark& mark) {
    UtilityAnnotationMark copy = mark;
    copy.id = QUuid::createUuid();
    // In an image 800 wide, a mark whose right edge is at 790 moves by 10; one reaching the edge
    // or beyond it doesn't move.
    const double dx = std::clamp(image_.width() - (mark.rect.x() + mark.rect.width()), 0.0, 20.0);
    const double dy = std::clamp(image_.height() - (mark.rect.y() + mark.rect.height()), 0.0, 20.0);
    add(copy.moved(dx, dy));
}

void UtilityAnnotationDocument::deleteSelection() {
    if (!selectedID_) {
        return;
    }
    UtilityAnnotationState next = state_;
    std::erase_if(next.marks, [&](const UtilityAnnotationMark& mark) { return mark.id == *selectedID_; });
    replaceState(next);
    setSelectedID(std::nullopt);
}

void UtilityAnnotationDocument::undo() {
    // Turns an open style change into a step of its own, which is then the one undone.
    commitStyleChange();
    if (undoStates_.empty()) {
        return;
    }
    UtilityAnnotationState previous = std::move(undoStates_.back());
    undoStates_.pop_back();
    redoStates_.push_back(state_);
    setState(std::move(previous));
    // The selected mark may not exist in the restored state.
    setSelectedID(std::nullopt);
    Q_EMIT undoAvailabilityChanged();
}

void UtilityAnnotationDocument::redo() {
    // If this records a change, it also clears the redo list, and the call ends below.
    commitStyleChange();
    if (redoStates_.empty()) {
        return;
    }
    UtilityAnnotationState next = std::move(redoStates_.back());
    redoStates_.pop_back();
    // Not through recordUndo, which would clear the remaining redo steps. The limit still holds,
    // because redo only puts back a step that undo took off.
    undoStates_.push_back(state_);
    setState(std::move(next));
    setSelectedID(std::nullopt);
    Q_EMIT undoAvailabilityChanged();
}

void UtilityAnnotationDocument::beginCrop() {
    if (isCropping_) {
        return;
    }
    // If the crop tool is already current, leaving crop mode goes to select rather than back to
    // crop.
    toolBeforeCrop_ = tool_ == UtilityAnnotationTool::crop ? UtilityAnnotationTool::select : tool_;
    setSelectedID(std::nullopt);
    pendingCrop_ = state_.crop ? *state_.crop : imageBounds();
    setTool(UtilityAnnotationTool::crop);
    isCropping_ = true;
    Q_EMIT cropModeChanged();
}

void UtilityAnnotationDocument::applyCrop() {
    if (!isCropping_ || !pendingCrop_) {
        return;
    }
    const QRectF crop = clampedCropRect(*pendingCrop_, imageBounds());
    // Too small a crop is ignored and crop mode stays on, so the frame can still be changed.
    if (crop.width() < 2 || crop.height() < 2) {
        return;
    }
    UtilityAnnotationState next = state_;
    // A crop of the whole image is stored as none. Confirming the full frame on an uncropped
    // picture thus equals the current state and adds no undo step.
    next.crop = crop == imageBounds() ? std::nullopt : std::optional(crop);
    replaceState(next);
    pendingCrop_.reset();
    isCropping_ = false;
    setTool(toolBeforeCrop_);
    Q_EMIT cropModeChanged();
}

void UtilityAnnotationDocument::cancelCrop() {
    if (!isCropping_) {
        return;
    }
    pendingCrop_.reset();
    isCropping_ = false;
    setTool(toolBeforeCrop_);
    Q_EMIT cropModeChanged();
}

// Opens a group for the selected mark; without a selection nothing opens. A slider group has no
// timer, so it lasts until something calls commitStyleChange.
void UtilityAnnotationDocument::beginStyleChange(StyleChangeKind kind) {
    commitStyleChange();
    if (!selectedID_) {
        return;
    }
    styleChange_ = PendingStyleChange{state_, *selectedID_, kind};
}

void UtilityAnnotationDocument::commitStyleChange() {
    deferred_->cancel();
    if (!styleChange_) {
        return;
    }
    const UtilityAnnotationState start = std::move(styleChange_->start);
    styleChange_.reset();
    // A mark taken from red to blue and back to red leaves no undo step.
    if (start != state_) {
        recordUndo(start);
    }
    Q_EMIT undoAvailabilityChanged();
}

void UtilityAnnotationDocument::applyToSelection(const std::function<void(UtilityAnnotationMark&)>& change) {
    if (!selectedID_) {
        return;
    }
    UtilityAnnotationState next = state_;
    for (UtilityAnnotationMark& mark : next.marks) {
        if (mark.id == *selectedID_) {
            change(mark);
            break;
        }
    }
    if (next == state_) {
        return;
    }
    // Inside an open group the start state is already kept, so only the current state moves on.
    // Going through replaceState would commit the group at every step.
    if (styleChange_ && styleChange_->markID == *selectedID_) {
        setState(std::move(next));
        return;
    }
    replaceState(next);
}

// The first call opens a colour group and later ones join it, each restarting the wait. Calls at
// 0, 200 and 400 ms are committed at about 900 ms as one undo step.
void UtilityAnnotationDocument::applyColorChange(double red, double green, double blue) {
    if (!selectedID_) {
        return;
    }
    if (!(styleChange_ && styleChange_->kind == StyleChangeKind::color && styleChange_->markID == *selectedID_)) {
        beginStyleChange(StyleChangeKind::color);
    }
    applyToSelection([&](UtilityAnnotationMark& mark) { mark.color = {red, green, blue}; });
    deferred_->cancel();
    // Becomes null when the document is destroyed, so a call run after that does nothing.
    const QPointer<UtilityAnnotationDocument> self(this);
    deferred_->schedule(kColorCommitDelayMs, [self] {
        if (self) {
            self->commitStyleChange();
        }
    });
}

// An open colour group is closed first, so the width gets its own undo step; an open slider group
// for the mark takes the change in.
void UtilityAnnotationDocument::applyWidth(double width) {
    if (styleChange_ && styleChange_->kind == StyleChangeKind::color) {
        commitStyleChange();
    }
    const QRectF visible = state_.crop ? *state_.crop : imageBounds();
    applyToSelection([&](UtilityAnnotationMark& mark) { setMarkWidth(width, mark, visible); });
}

void UtilityAnnotationDocument::applyStroke(UtilityAnnotationStroke stroke) {
    if (styleChange_ && styleChange_->kind == StyleChangeKind::color) {
        commitStyleChange();
    }
    applyToSelection([&](UtilityAnnotationMark& mark) { mark.stroke = stroke; });
}

std::int64_t UtilityAnnotationDocument::nextCounterNumber() const {
    // The qualifier is needed: the member of the same name hides the free function.
    return brimvale::nextCounterNumber(state_.marks);
}

}  // namespace brimvale
