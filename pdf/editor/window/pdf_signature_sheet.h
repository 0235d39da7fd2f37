#pragma once

#include "pdf/editor/pdf_editor_types.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;

namespace brimvale {

// The 380 by 145 point pad a signature is drawn on with the mouse, pen or touchpad: a white
// rounded card with a dashed guide line, the finished strokes and the one being drawn in black.
// Points are the pad's own (origin top left, y down), clamped to the pad.
class PDFSignaturePad : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 145;

    explicit PDFSignaturePad(std::vector<std::vector<QPointF>> strokes, QWidget* parent = nullptr);

    const std::vector<std::vector<QPointF>>& strokes() const { return strokes_; }
    void clear();

Q_SIGNALS:
    void strokesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void addPoint(const QPointF& position);

    std::vector<std::vector<QPointF>> strokes_;
    std::vector<QPointF> current_;
    bool drawing_ = false;
};

// The window-modal sheet the Signature tool opens: the pad with "Clear", "Cancel" and "Use
// Signature". Accepting hands the drawing to `accept` once, then closes. Main thread.
class PDFSignatureSheet : public QDialog {
    Q_OBJECT

public:
    PDFSignatureSheet(std::vector<std::vector<QPointF>> strokes,
                      std::function<void(const PDFHandwriting&)> accept, QWidget* parent = nullptr);

    PDFSignaturePad& pad() const { return *pad_; }

private:
    void refreshButtons();
    void useSignature();

    PDFSignaturePad* pad_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* use_ = nullptr;
    std::function<void(const PDFHandwriting&)> accept_;
};

}  // namespace brimvale
