#pragma once

#include "pdf/bridge/page_layout.h"
#include "pdf/editor/pdf_editor_types.h"
#include "pdf/editor/window/pdf_page_text.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTransform>
#include <QUuid>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

namespace brimvale {

class PDFEditorModel;
class PDFPageView;
class PDFTextRunEditing;

// The transparent layer over the reader's pages that turns pointer gestures into edits: text
// selection and marking, the pen, notes and free text, form filling, placing the signature, the
// edit tool's pick, and the menu that deletes an annotation. It watches the reader's viewport
// and takes only the events its tool has a use for; the rest (scrolling, Ctrl+wheel zoom) reach
// the reader. It also keeps the reader's text selection, which Qt PDF leaves to its user. Main
// thread; a child of the reader's viewport, owned by it.
class PDFToolLayer : public QWidget {
    Q_OBJECT

public:
    // One line of selected text: its page and its box in the page's shown points (origin top left).
    struct SelectedLine {
        int page = 0;
        QRectF box;
    };
    // Selected text, line by line, possibly over several pages.
    struct TextSelection {
        std::vector<SelectedLine> lines;
    };

    PDFToolLayer(PDFEditorModel& model, PDFPageView& reader, PDFTextRunEditing& textRuns);

    // The colour of new markups and pen ink: the tool strip's choice for the current tool.
    void setMarkColor(const QColor& color) { markColor_ = color; }
    QColor markColor() const { return markColor_; }
    const std::optional<TextSelection>& selection() const { return selection_; }
    void setSelection(std::optional<TextSelection> selection);
    // Marks each line of the selection with a markup of `subtype` and clears the selection.
    void applyMarkup(const TextSelection& selection, const QString& subtype);
    // What a pointer at `viewportPoint` would do now: true when this layer takes it.
    bool takes(const QPoint& viewportPoint) const;
    // The rectangle (viewport coordinates) a signature placed from `start` occupies.
    QRectF signatureRect(const QPointF& start, const QRectF& pageRect) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Hit {
        int page = 0;
        // The point on the page as shown (points, origin top left) and in the page's own space.
        QPointF shown;
        QPointF user;
        const PdfPageLayout* layout = nullptr;
        const PdfAnnotationInfo* annotation = nullptr;
    };

    std::optional<Hit> hitAt(const QPointF& viewportPoint) const;
    const PdfPageLayout* layoutOf(int page) const;
    const PDFPageText& textOf(int page) const;
    // From the page as shown to the places Qt PDF's text functions take and give.
    QTransform shownToText(int page) const;
    std::optional<TextSelection> shownSelection(int page, const std::vector<QRectF>& textBoxes) const;
    void appendShown(TextSelection& selection, int page, const std::vector<QRectF>& textBoxes) const;
    std::optional<TextSelection> wordAt(int page, const QPointF& shown) const;
    std::optional<TextSelection> lineAt(int page, const QPointF& shown) const;
    std::optional<TextSelection> dragSelection() const;
    QPointF toViewport(int page, const QPointF& shown) const;

    void mouseDown(QMouseEvent* event);
    void mouseDragged(QMouseEvent* event);
    void mouseUp(QMouseEvent* event);
    void mouseMoved(const QPointF& point);
    void contextMenu(const QPointF& point, const QPoint& globalPoint);
    void release(const Hit& hit);
    void finishPenStroke(const Hit& hit);
    void placeSignature(const Hit& hit);
    void fillWidget(const Hit& hit);
    void editTextRun(const Hit& hit);
    void showTextPopover(const char* title, const QString& value, bool singleLine,
                         std::function<void(const QString&)> apply, std::function<void()> remove);
    void showChoicePopover(const Hit& hit);
    void toolChanged();
    void updateCursor();
    // Runs a model operation; a failure becomes the model's error.
    void guarded(const std::function<void()>& operation);
    std::vector<std::vector<QPointF>> placedSignature(const QRectF& rect) const;

    PDFEditorModel& model_;
    PDFPageView& reader_;
    PDFTextRunEditing& textRuns_;
    QColor markColor_;
    std::optional<QPointF> start_;
    std::optional<QPointF> end_;
    QPointer<QWidget> popover_;
    bool selectingMarkedText_ = false;
    bool readerSelecting_ = false;
    std::vector<QPointF> penStroke_;
    std::optional<QRectF> hoverRect_;
    std::optional<TextSelection> selection_;
    PDFEditorTool lastTool_ = PDFEditorTool::select;
    QElapsedTimer lastClick_;
    QPointF lastClickPoint_;
    int clickCount_ = 0;
    mutable QUuid cachedSnapshot_;
    // Maps, not hashes: callers keep pointers to a page's entry while other pages are read.
    mutable std::map<int, std::optional<PdfPageLayout>> layouts_;
    mutable std::map<int, PDFPageText> texts_;
};

}  // namespace brimvale
