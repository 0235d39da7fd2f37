#pragma once

#include "utilities/model/capture_target.h"
#include "utilities/selection/selection_types.h"

#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QPushButton>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

namespace brimvale {

// The dimmed overlay over one display: a frameless top-level window above every other that the
// user drags an area on, or clicks a window or the display in. It completes once, with a target
// or a cancellation, and ignores all input afterwards. Made and shown by the capture selection
// controller, on the main thread; its coordinates are the widget's own (origin at the top left of
// its display, y downwards).
class UtilitySelectionView : public QWidget {
    Q_OBJECT

public:
    UtilitySelectionView(SelectionDisplay display, CaptureMode mode, std::vector<WindowCandidate> windows,
                         bool captureOnRelease, SelectionPurpose purpose = SelectionPurpose::capture);

    const SelectionDisplay& display() const { return display_; }
    CaptureMode mode() const { return mode_; }
    QRectF selection() const { return selection_; }
    const std::optional<WindowCandidate>& hoveredWindow() const { return hoveredWindow_; }
    bool isFinished() const { return finished_; }
    QPushButton& captureButton() { return captureButton_; }
    QPushButton& cancelButton() { return cancelButton_; }

    // The picture of the display as it was when the question was asked, shown under the dimming:
    // without a compositing manager an X window cannot let what is behind it show through.
    void setBackdrop(QPixmap backdrop) { backdrop_ = std::move(backdrop); }

    // Another display took the selection: this one drops its own.
    void clearSelection();
    // Takes the keyboard, so Escape and Return reach the overlay whichever window had the focus.
    void becomeKey();
    // Shows the whole display as the one chosen, as the pointer over it does: the keyboard's
    // choice when it came here by an arrow.
    void showAsChosen();

public Q_SLOTS:
    void confirmSelection();
    void cancelSelection();

Q_SIGNALS:
    void areaGestureStarted();
    // An arrow asked for the display before (-1) or after (+1) this one.
    void neighbourWanted(int step);
    void completed(const brimvale::CaptureTarget& target);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { create, move, resize };

    QRectF bounds() const;
    void updateHover(QPointF point);
    void pressArea(QPointF point);
    void dragArea(QPointF point);
    void complete(CaptureTarget target);
    void cancel();
    CaptureTarget targetOf(const QRectF& rect) const;
    bool hasSelection() const;
    void placeButtons();
    void drawHint(QPainter& painter) const;

    SelectionDisplay display_;
    CaptureMode mode_;
    std::vector<WindowCandidate> windows_;
    bool captureOnRelease_;
    SelectionPurpose purpose_ = SelectionPurpose::capture;
    QRectF selection_;
    std::optional<WindowCandidate> hoveredWindow_;
    QPointF start_;
    QRectF original_;
    Drag drag_ = Drag::create;
    int handle_ = 0;
    bool dragging_ = false;
    bool finished_ = false;
    QPixmap backdrop_;
    QPushButton captureButton_;
    QPushButton cancelButton_;
};

}  // namespace brimvale
