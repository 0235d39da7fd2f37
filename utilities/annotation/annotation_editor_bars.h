#pragma once

#include "utilities/annotation/annotation_mark.h"

#include <QWidget>

#include <map>

class QComboBox;
class QPushButton;
class QSlider;
class QToolButton;
class QColorDialog;

namespace brimvale {

class UtilityAnnotationDocument;

// The editor's tool bar: one button per tool (the current one tinted blue), then Undo and Redo.
class AnnotationToolBar : public QWidget {
    Q_OBJECT

public:
    AnnotationToolBar(UtilityAnnotationDocument& document, QWidget* parent = nullptr);

private:
    void refresh();

    UtilityAnnotationDocument& document_;
    std::map<UtilityAnnotationTool, QToolButton*> tools_;
    QToolButton* undo_;
    QToolButton* redo_;
};

// The editor's style bar: colour, stroke width and stroke style of the selected mark (or of new
// marks when none is selected), and Duplicate while a mark is selected.
class AnnotationStyleBar : public QWidget {
    Q_OBJECT

public:
    AnnotationStyleBar(UtilityAnnotationDocument& document, QWidget* parent = nullptr);

    // What the colour well does when the user picks `color`.
    void writeColor(const QColor& color);
    void writeWidth(double width);
    void writeStroke(UtilityAnnotationStroke stroke);

private:
    void refresh();
    void pickColor();

    UtilityAnnotationDocument& document_;
    QPushButton* colorWell_;
    QSlider* width_;
    QComboBox* stroke_;
    QPushButton* duplicate_;
    QColorDialog* picker_ = nullptr;
    bool refreshing_ = false;
};

// The bar shown while cropping: Restore Original, Cancel and Apply.
class AnnotationCropBar : public QWidget {
    Q_OBJECT

public:
    AnnotationCropBar(UtilityAnnotationDocument& document, QWidget* parent = nullptr);

private:
    UtilityAnnotationDocument& document_;
};

}  // namespace brimvale
