#pragma once

#include <QScrollArea>

namespace brimvale {

class UtilityAnnotationCanvasView;
class UtilityAnnotationDocument;

// The annotation canvas as the editor places it: a scroll view with magnification (0.08 to 4)
// around the canvas view, the image kept centred when it is smaller than the view. It fits the
// image into view when it is first laid out and whenever the part shown changes (a crop applied,
// crop mode entered or left), and follows every change of the document. Ctrl with the wheel,
// a pinch, and Ctrl with "+", "=" or "-" zoom. Main thread; owned by the editor view.
class UtilityAnnotationCanvas : public QScrollArea {
    Q_OBJECT

public:
    static constexpr double kMinimumMagnification = 0.08;
    static constexpr double kMaximumMagnification = 4;

    explicit UtilityAnnotationCanvas(UtilityAnnotationDocument& document, QWidget* parent = nullptr);

    UtilityAnnotationCanvasView* canvasView() const { return view_; }
    double magnification() const;
    // Clamped into the range, keeping `centre` (an image point) in the middle of the view.
    void setMagnification(double magnification, QPointF centre);
    // Zooms by `factor` around the middle of what is shown.
    void zoom(double factor);
    // Fits the shown part into the view with `margin` points to spare, never above 1.
    void fitToView(double margin);
    // Runs fitToView once the current event is handled.
    void scheduleFit(double margin);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void refresh();
    void considerInitialFit();

    UtilityAnnotationDocument& document_;
    UtilityAnnotationCanvasView* view_;
    bool hasScheduledInitialFit_ = false;
};

}  // namespace brimvale
