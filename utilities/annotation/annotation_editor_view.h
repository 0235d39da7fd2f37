#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace brimvale {

class AnnotationCropBar;
class AnnotationStyleBar;
class AnnotationToolBar;
class Pasteboard;
class UtilityAnnotationCanvas;
class UtilityAnnotationDocument;

// The content of an annotation editor window: the tool and style bars (or, while cropping, the
// crop bar and its hint), the canvas, and a bottom bar with the result's size and the Copy
// Image, Cancel and Save Copy actions. Save and Cancel are the session's. Main thread.
class UtilityAnnotationEditorView : public QWidget {
    Q_OBJECT

public:
    UtilityAnnotationEditorView(UtilityAnnotationDocument& document, Pasteboard& pasteboard,
                                std::function<void()> save, std::function<void()> cancel,
                                QWidget* parent = nullptr);

    UtilityAnnotationCanvas* canvas() const { return canvas_; }
    // Puts the edited image on the clipboard as PNG; nothing when it cannot be drawn.
    void copyImage();

private:
    void refresh();

    UtilityAnnotationDocument& document_;
    Pasteboard& pasteboard_;
    QWidget* normalTop_;
    QWidget* croppingTop_;
    UtilityAnnotationCanvas* canvas_;
    QLabel* size_;
    QPushButton* resetCrop_;
    QWidget* actions_;
};

}  // namespace brimvale
