#pragma once

#include "utilities/annotation/annotation_mark.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace brimvale {

class UtilityAnnotationDocument;

// The drawing surface of the annotation editor: shows the screenshot with its marks at the
// scroll view's magnification and turns the pointer and the keys into edits of the document.
// Its space is the screenshot's pixels with y upwards; the part shown (the viewport) is the
// applied crop, the whole image, or while cropping the whole image with a band around it for the
// handles. Main thread; owned by its scroll view.
class UtilityAnnotationCanvasView : public QWidget {
    Q_OBJECT

public:
    explicit UtilityAnnotationCanvasView(UtilityAnnotationDocument& document, QWidget* parent = nullptr);

    UtilityAnnotationDocument& document() const { return document_; }

    // Screen pixels per image pixel; the widget's size follows it.
    double magnification() const { return magnification_; }
    void setMagnification(double magnification);

    // The part of the image shown, recomputed from the document; true when it changed.
    bool updateViewport();
    const QRectF& viewportRect() const { return viewportRect_; }

    // Between widget positions and image points (y upwards).
    QPointF imagePoint(QPointF widgetPosition) const;
    QPointF widgetPosition(QPointF imagePoint) const;
    QRectF widgetRect(const QRectF& imageRect) const;

    // The mark being drawn, moved or resized, for tests and drawing.
    const std::optional<UtilityAnnotationMark>& draft() const { return draft_; }

    // Asks for the text of a new mark at `point`, or of `mark`, in a dialog over the window.
    void promptForText(const std::optional<UtilityAnnotationMark>& mark, QPointF point);
    // The dialog's Save with `text`.
    void finishTextEntry(const std::optional<UtilityAnnotationMark>& mark, QPointF point,
                         const QString& text);

Q_SIGNALS:
    // Ctrl with "+", "=" or "-": the scroll view zooms by `factor`.
    void zoomRequested(double factor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(QPointF position, int clickCount);
    void pressWithSelect(int clickCount);
    void pressWhileCropping(const QRectF& crop);
    void pressWithTool();
    void drag(QPointF position);
    void release();
    void clearGesture();
    QPointF clamped(QPointF point) const;
    double screenLength(double points) const { return points / magnification_; }
    UtilityAnnotationColor currentColor() const;
    void paintCropOverlay(QPainter& painter, const QRectF& crop) const;
    void paintSelection(QPainter& painter, const UtilityAnnotationMark& mark) const;

    UtilityAnnotationDocument& document_;
    double magnification_ = 1;
    QRectF viewportRect_;
    bool viewportIsCropping_ = false;
    bool hasViewport_ = false;

    QPointF start_;
    std::optional<UtilityAnnotationMark> draft_;
    std::optional<UtilityAnnotationMark> originalMark_;
    QImage dragBackground_;
    bool resizeHandle_ = false;
    std::optional<int> endpointIndex_;
    std::optional<QRectF> originalCrop_;
    std::optional<int> cropHandle_;
    bool pressed_ = false;
    QPointF lastPosition_;
};

}  // namespace brimvale
