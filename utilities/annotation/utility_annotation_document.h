#pragma once

#include "utilities/annotation/annotation_mark.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// A call put off for a while, which the document can call off: the colour commit. Tests hand in
// one they run by hand.
class DeferredCalls {
public:
    virtual ~DeferredCalls() = default;
    // Runs `call` after `milliseconds` on the main thread, replacing any call still waiting.
    virtual void schedule(int milliseconds, std::function<void()> call) = 0;
    virtual void cancel() = 0;
};
std::unique_ptr<DeferredCalls> makeTimerDeferredCalls();

// The model of one annotation editor window: the screenshot, its marks and crop, the current tool
// and style, the selection, crop mode and undo. Never written to disk. Main thread; lives as long
// as its window.
class UtilityAnnotationDocument : public QObject {
    Q_OBJECT

public:
    enum class StyleChangeKind { slider, color };
    static constexpr std::size_t kUndoLimit = 100;
    static constexpr int kColorCommitDelayMs = 500;

    explicit UtilityAnnotationDocument(QImage image, std::unique_ptr<DeferredCalls> deferred = makeTimerDeferredCalls(),
                                       QObject* parent = nullptr);
    ~UtilityAnnotationDocument() override;

    const QImage& image() const { return image_; }
    QRectF imageBounds() const;
    const UtilityAnnotationState& state() const { return state_; }
    UtilityAnnotationTool tool() const { return tool_; }
    void setTool(UtilityAnnotationTool tool);
    const UtilityAnnotationColor& color() const { return color_; }
    void setColor(const UtilityAnnotationColor& color);
    double width() const { return width_; }
    void setWidth(double width);
    UtilityAnnotationStroke stroke() const { return stroke_; }
    void setStroke(UtilityAnnotationStroke stroke);
    const std::optional<QUuid>& selectedID() const { return selectedID_; }
    // Commits any pending style change when the selection really changes.
    void setSelectedID(const std::optional<QUuid>& id);
    bool isCropping() const { return isCropping_; }
    const std::optional<QRectF>& pendingCrop() const { return pendingCrop_; }
    void setPendingCrop(const std::optional<QRectF>& crop);
    bool canUndo() const { return !undoStates_.empty(); }
    bool canRedo() const { return !redoStates_.empty(); }
    std::optional<UtilityAnnotationMark> selectedMark() const;
    // The screenshot with every mark, without the crop; made once per state.
    const QImage& renderedImage() const;
    std::optional<UtilityAnnotationMark> copiedMark;

    void replaceState(const UtilityAnnotationState& next);
    void add(const UtilityAnnotationMark& mark);
    // A copy under a new id, shifted up to 20 pixels right and up without leaving the image.
    void insertCopy(const UtilityAnnotationMark& mark);
    void deleteSelection();
    void undo();
    void redo();
    void beginCrop();
    void applyCrop();
    void cancelCrop();
    void beginStyleChange(StyleChangeKind kind);
    void commitStyleChange();
    void applyColorChange(double red, double green, double blue);
    void applyWidth(double width);
    void applyStroke(UtilityAnnotationStroke stroke);
    std::int64_t nextCounterNumber() const;

Q_SIGNALS:
    void stateChanged();
    void toolChanged();
    void styleChanged();
    void selectionChanged();
    void cropModeChanged();
    void undoAvailabilityChanged();

private:
    struct PendingStyleChange {
        UtilityAnnotationState start;
        QUuid markID;
        StyleChangeKind kind;
    };

    void recordUndo(const UtilityAnnotationState& state);
    void setState(UtilityAnnotationState state);
    void applyToSelection(const std::function<void(UtilityAnnotationMark&)>& change);

    const QImage image_;
    std::unique_ptr<DeferredCalls> deferred_;
    UtilityAnnotationState state_;
    UtilityAnnotationTool tool_ = UtilityAnnotationTool::arrow;
    UtilityAnnotationColor color_{0.0, 122.0 / 255.0, 1.0};
    double width_ = 4;
    UtilityAnnotationStroke stroke_ = UtilityAnnotationStroke::solid;
    std::optional<QUuid> selectedID_;
    bool isCropping_ = false;
    std::optional<QRectF> pendingCrop_;
    UtilityAnnotationTool toolBeforeCrop_ = UtilityAnnotationTool::arrow;
    std::vector<UtilityAnnotationState> undoStates_;
    std::vector<UtilityAnnotationState> redoStates_;
    std::optional<PendingStyleChange> styleChange_;
    mutable QImage cachedImage_;
};

}  // namespace brimvale
