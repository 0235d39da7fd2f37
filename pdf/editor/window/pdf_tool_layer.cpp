/*
 * Turns mouse input over the reader's viewport into text selections and page changes for the
 * current tool, and paints the feedback on top. An event filter decides whether a press belongs to
 * the layer, to text selection or to the reader. Pressing and dragging only collect points and
 * selections; the change itself is made on release, from the place first pressed. Points pass
 * through three spaces: viewport pixels, the page as shown, and the page's own space, which the
 * model takes. Layouts and texts are cached for one snapshot of the document.
 */
#include "pdf/editor/window/pdf_tool_layer.h"

#include "core/error.h"
#include "pdf/bridge/form_fields.h"
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_page_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

const QStringList kTextMarkup{QStringLiteral("Highlight"), QStringLiteral("Underline"),
                              QStringLiteral("StrikeOut")};
const QColor kSignatureColor = QColor::fromRgbF(0.08f, 0.14f, 0.23f);

bool isMarkingTool(PDFEditorTool tool) {
    return tool == PDFEditorTool::highlight || tool == PDFEditorTool::underline ||
           tool == PDFEditorTool::strike;
}

// Highlight falls under the default, so a tool that marks nothing would get it too; callers check
// isMarkingTool first.
QString subtypeOf(PDFEditorTool tool) {
    switch (tool) {
        case PDFEditorTool::underline:
            return QStringLiteral("Underline");
        case PDFEditorTool::strike:
            return QStringLiteral("StrikeOut");
        default:
            return QStringLiteral("Highlight");
    }
}

// A read-only field is refused whatever its type. Text and choice fields can be filled, and so can
// buttons that hold a state, such as check boxes; push buttons and signature fields cannot.
bool isFillable(const PdfAnnotationInfo& widget) {
    if (widget.fieldFlags & bv::kFieldReadOnly) {
        return false;
    }
    if (widget.fieldType == QLatin1String("Tx") || widget.fieldType == QLatin1String("Ch")) {
        return true;
    }
    return widget.fieldType == QLatin1String("Btn") && !(widget.fieldFlags & bv::kFieldPushButton);
}

bool isNoteOrFreeText(const PdfAnnotationInfo* annotation) {
    return annotation &&
           (annotation->subtype == QLatin1String("Text") || annotation->subtype == QLatin1String("FreeText"));
}

}  // namespace

// The layer is a child of the viewport and keeps references to the model, the reader and the text
// run editing, which must all outlive it.
PDFToolLayer::PDFToolLayer(PDFEditorModel& model, PDFPageView& reader, PDFTextRunEditing& textRuns)
    : QWidget(reader.viewport()),
      model_(model),
      reader_(reader),
      textRuns_(textRuns),
      markColor_(QColor(0xFF, 0xCC, 0x00)) {
    setObjectName(QStringLiteral("pdfToolLayer"));
    // Events reach the viewport, where the filter below decides; the layer only paints.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(reader.viewport()->rect());
    reader.viewport()->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and the hover frame of the edit
    // tool would never appear.
    reader.viewport()->setMouseTracking(true);
    connect(&model_, &PDFEditorModel::toolChanged, this, &PDFToolLayer::toolChanged);
    // The selected boxes were measured on the document before the reload and may not fit the new
    // one.
    connect(&reader_, &PDFPageView::documentReloaded, this, [this] {
        selection_.reset();
        update();
    });
    lastTool_ = model_.tool();
    updateCursor();
}

void PDFToolLayer::setSelection(std::optional<TextSelection> selection) {
    selection_ = std::move(selection);
    update();
}

// Returns null when the page has no layout, and that result is cached too. The pointer leads into
// the cache, which is emptied at the first call after the snapshot changes, so it must not be kept
// across a change of the document.
const PdfPageLayout* PDFToolLayer::layoutOf(int page) const {
    if (cachedSnapshot_ != model_.snapshot().id) {
        cachedSnapshot_ = model_.snapshot().id;
        layouts_.clear();
        texts_.clear();
    }
    auto found = layouts_.find(page);
    if (found == layouts_.end()) {
        found = layouts_.emplace(page, BVPDFPageLayout(model_.snapshot().data, page)).first;
    }
    return found->second ? &*found->second : nullptr;
}

const PDFPageText& PDFToolLayer::textOf(int page) const {
    // Called for its side effect: it empties both caches if the snapshot has changed, so that no
    // text of an older document is returned.
    layoutOf(page);
    auto found = texts_.find(page);
    if (found == texts_.end()) {
        found = texts_.emplace(page, PDFPageText::read(reader_.pdfDocument(), page)).first;
    }
    return found->second;
}

// Goes from the page as shown to the page's own space and then flips it; in Qt the left matrix of
// a product applies first. On an upright page 800 high, a shown y of 50 becomes 750 in page space
// and 800 - 750 = 50 again. A page without a layout gets the identity.
QTransform PDFToolLayer::shownToText(int page) const {
    const PdfPageLayout* layout = layoutOf(page);
    if (!layout) {
        return {};
    }
    // Qt PDF's text places are the page's own space flipped by the height of the page as shown,
    // neither turned nor moved by the crop box: the same as the shown page only for an upright
    // page cropped at its origin.
    return layout->userToDisplay().inverted() * QTransform(1, 0, 0, -1, 0, layout->displaySize().height());
}

std::optional<PDFToolLayer::TextSelection> PDFToolLayer::shownSelection(
    int page, const std::vector<QRectF>& textBoxes) const {
    TextSelection selection;
    appendShown(selection, page, textBoxes);
    return selection;
}

// mapRect returns the upright bounding box, so boxes on a turned page stay plain rectangles.
void PDFToolLayer::appendShown(TextSelection& selection, int page,
                               const std::vector<QRectF>& textBoxes) const {
    const QTransform toShown = shownToText(page).inverted();
    for (const QRectF& box : textBoxes) {
        selection.lines.push_back({page, toShown.mapRect(box)});
    }
}

std::optional<PDFToolLayer::TextSelection> PDFToolLayer::wordAt(int page, const QPointF& shown) const {
    if (auto lines = textOf(page).wordAt(shownToText(page).map(shown))) {
        return shownSelection(page, *lines);
    }
    return std::nullopt;
}

std::optional<PDFToolLayer::TextSelection> PDFToolLayer::lineAt(int page, const QPointF& shown) const {
    if (auto lines = textOf(page).lineAt(shownToText(page).map(shown))) {
        return shownSelection(page, *lines);
    }
    return std::nullopt;
}

// Tries three ways in turn: whole ranges when the drag spans pages, Qt PDF's own selection within
// one page, and last the characters nearest to both ends. A movement of 2 pixels or less is a
// click and gives nothing. The drag must start on a page, while its end may lie beside one.
std::optional<PDFToolLayer::TextSelection> PDFToolLayer::dragSelection() const {
    if (!start_ || !end_ || QLineF(*start_, *end_).length() <= 2) {
        return std::nullopt;
    }
    const auto from = reader_.pageAt(start_->toPoint());
    if (!from) {
        return std::nullopt;
    }
    const auto until = reader_.pageNear(end_->toPoint());
    if (until && until->first != from->first) {
        // Over several pages: from the first point to the end of its page, every page between
        // whole, and the last page up to the other point.
        const bool forward = until->first > from->first;
        // Sorted by page, so that dragging upwards selects the same text as dragging downwards.
        const auto& first = forward ? *from : *until;
        const auto& last = forward ? *until : *from;
        TextSelection selection;
        for (int page = first.first; page <= last.first; ++page) {
            const PDFPageText& text = textOf(page);
            const int begin = page == first.first ? text.indexNear(shownToText(page).map(first.second)) : 0;
            // The range includes its last index. On the last page a point near index 12 takes
            // characters 0 to 11; on an earlier page of 500 characters the range runs to 499.
            const int end =
                page == last.first ? text.indexNear(shownToText(page).map(last.second)) - 1 : text.size() - 1;
            appendShown(selection, page, text.rangeBoxes(begin, end));
        }
        if (selection.lines.empty()) {
            return std::nullopt;
        }
        return selection;
    }
    const QRectF rect = reader_.pageRectInViewport(from->first);
    // The drag counts as lying on its start page here, so an end outside that page is moved to its
    // edge.
    const QPointF end(std::clamp(end_->x(), rect.left(), rect.right()),
                      std::clamp(end_->y(), rect.top(), rect.bottom()));
    // From viewport pixels to points of the shown page: at scale 2, 200 pixels into the page are
    // 100 points.
    const QPointF to = (end - rect.topLeft()) / reader_.scale();
    const QTransform toText = shownToText(from->first);
    const QPdfSelection found =
        reader_.pdfDocument().getSelection(from->first, toText.map(from->second), toText.map(to));
    if (found.isValid() && !found.bounds().isEmpty()) {
        std::vector<QRectF> boxes;
        for (const QPolygonF& polygon : found.bounds()) {
            boxes.push_back(polygon.boundingRect());
        }
        return shownSelection(from->first, boxes);
    }
    // Qt PDF selects only between points on characters; a drag that starts or ends beside the
    // text (past a line's end, in the margin) takes the characters between the two places.
    const PDFPageText& text = textOf(from->first);
    const int a = text.indexNear(toText.map(from->second));
    const int b = text.indexNear(toText.map(to));
    // The two places are sorted because the drag may run backwards. If both fall on the same
    // index, the range ends one before it begins and holds no character.
    const std::vector<QRectF> boxes = text.rangeBoxes(std::min(a, b), std::max(a, b) - 1);
    if (boxes.empty()) {
        return std::nullopt;
    }
    return shownSelection(from->first, boxes);
}

QPointF PDFToolLayer::toViewport(int page, const QPointF& shown) const {
    return reader_.pageRectInViewport(page).topLeft() + shown * reader_.scale();
}

// Gathers what lies under a viewport point, or nothing beside a page or on one without a layout.
// Annotations are looked up in the page's own space, hence the inverse mapping first. The layout
// and annotation pointers lead into the layout cache and hold only as long as it does.
std::optional<PDFToolLayer::Hit> PDFToolLayer::hitAt(const QPointF& viewportPoint) const {
    const auto under = reader_.pageAt(viewportPoint.toPoint());
    if (!under) {
        return std::nullopt;
    }
    Hit hit;
    hit.page = under->first;
    hit.shown = under->second;
    hit.layout = layoutOf(hit.page);
    if (!hit.layout) {
        return std::nullopt;
    }
    hit.user = hit.layout->userToDisplay().inverted().map(hit.shown);
    hit.annotation = hit.layout->annotationAt(hit.user);
    return hit;
}

// Decides whether a left press belongs to the layer. In an encrypted document the layer takes only
// presses with the select tool on marked text, as selecting changes nothing.
bool PDFToolLayer::takes(const QPoint& viewportPoint) const {
    if (!rect().contains(viewportPoint)) {
        return false;
    }
    const auto hit = hitAt(viewportPoint);
    if (!hit) {
        return false;
    }
    const bool encrypted = model_.document().encrypted;
    const PDFEditorTool tool = model_.tool();
    const PdfAnnotationInfo* annotation = hit->annotation;
    // Checked before the general rule below, or the fill tool would also take presses on read-only
    // fields and push buttons.
    if ((tool == PDFEditorTool::select || tool == PDFEditorTool::fill) && annotation &&
        annotation->subtype == QLatin1String("Widget")) {
        return !encrypted && isFillable(*annotation);
    }
    if (!encrypted && tool != PDFEditorTool::select) {
        return true;
    }
    if (!annotation) {
        return false;
    }
    if (tool == PDFEditorTool::select && kTextMarkup.contains(annotation->subtype)) {
        return true;
    }
    return !encrypted && isNoteOrFreeText(annotation);
}

// Returning true keeps an event from the reader; events that break out of the switch go on to it.
// Right clicks and Ctrl clicks open the context menu with every tool.
bool PDFToolLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != reader_.viewport()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::Resize:
            // No layout manages the layer, so it follows the viewport's size by hand.
            setGeometry(reader_.viewport()->rect());
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                contextMenu(mouse->position(), mouse->globalPosition().toPoint());
                return true;
            }
            if (mouse->button() != Qt::LeftButton) {
                break;
            }
            if (takes(mouse->position().toPoint()) || (mouse->modifiers() & Qt::ControlModifier)) {
                // The first click of a double click already did what a click does; only the
                // select tool counts clicks (word and line on a markup).
                if (event->type() == QEvent::MouseButtonDblClick && model_.tool() != PDFEditorTool::select) {
                    // Without a start point, the release that follows finds nothing to do.
                    start_.reset();
                    end_.reset();
                    return true;
                }
                mouseDown(mouse);
                return true;
            }
            if (model_.tool() == PDFEditorTool::select) {
                // The reader's own text selection.
                readerSelecting_ = true;
                start_ = end_ = mouse->position();
                selection_.reset();
                if (auto hit = hitAt(mouse->position());
                    hit && event->type() == QEvent::MouseButtonDblClick) {
                    selection_ = wordAt(hit->page, hit->shown);
                }
                update();
                return true;
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (readerSelecting_) {
                end_ = mouse->position();
                // A movement too small to count as a drag gives nothing, which leaves the word
                // picked by a double click selected.
                if (auto dragged = dragSelection()) {
                    selection_ = dragged;
                }
                update();
                return true;
            }
            // A start point exists only between a press the layer took and its release, so this is
            // a drag and not a hover.
            if (start_) {
                mouseDragged(mouse);
                return true;
            }
            mouseMoved(mouse->position());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                break;
            }
            // Ends here without mouseUp, which would otherwise treat the end of a text selection
            // as a click on the page and could open a note.
            if (readerSelecting_) {
                readerSelecting_ = false;
                start_.reset();
                end_.reset();
                return true;
            }
            mouseUp(mouse);
            return true;
        }
        case QEvent::Leave:
            if (hoverRect_) {
                hoverRect_.reset();
                update();
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void PDFToolLayer::mouseMoved(const QPointF& point) {
    std::optional<QRectF> hover;
    if (model_.tool() == PDFEditorTool::edit) {
        // The pointer must be on a word for its line to be framed.
        if (auto hit = hitAt(point); hit && wordAt(hit->page, hit->shown)) {
            if (auto line = lineAt(hit->page, hit->shown); line && !line->lines.empty()) {
                QRectF shown = line->lines.front().box;
                for (const SelectedLine& part : line->lines) {
                    shown = shown.united(part.box);
                }
                hover = QRectF(toViewport(hit->page, shown.topLeft()), shown.size() * reader_.scale())
                            .adjusted(-2, -2, 2, 2);
            }
        }
    }
    // Moves arrive in quick succession, so the layer repaints only when the frame has changed.
    if (hover != hoverRect_) {
        hoverRect_ = hover;
        update();
    }
}

void PDFToolLayer::mouseDown(QMouseEvent* event) {
    const QPointF p = event->position();
    start_ = p;
    end_ = p;
    if (event->modifiers() & Qt::ControlModifier) {
        // The menu is the whole effect of a Ctrl click; with no start point its release does
        // nothing more.
        start_.reset();
        contextMenu(p, event->globalPosition().toPoint());
        return;
    }
    const PDFEditorTool tool = model_.tool();
    if (tool == PDFEditorTool::select) {
        const auto hit = hitAt(p);
        if (hit && hit->annotation && kTextMarkup.contains(hit->annotation->subtype)) {
            selectingMarkedText_ = true;
            // Qt has no event for a triple click, so clicks on marked text are counted here. A
            // press counts as a further click if it comes within the system's double click time
            // and less than 4 pixels from the last one. Two clicks select the word, three or more
            // the line.
            const bool again =
                lastClick_.isValid() &&
                lastClick_.elapsed() < QApplication::styleHints()->mouseDoubleClickInterval() &&
                QLineF(lastClickPoint_, p).length() < 4;
            clickCount_ = again ? clickCount_ + 1 : 1;
            lastClick_.start();
            lastClickPoint_ = p;
            if (clickCount_ == 2) {
                setSelection(wordAt(hit->page, hit->shown));
            } else if (clickCount_ >= 3) {
                setSelection(lineAt(hit->page, hit->shown));
            } else {
                setSelection(std::nullopt);
            }
        }
    } else if (tool == PDFEditorTool::pen) {
        penStroke_ = {p};
    } else if (isMarkingTool(tool)) {
        setSelection(std::nullopt);
    }
}

void PDFToolLayer::mouseDragged(QMouseEvent* event) {
    end_ = event->position();
    if (model_.tool() == PDFEditorTool::pen) {
        penStroke_.push_back(*end_);
    }
    if (selectingMarkedText_ || isMarkingTool(model_.tool())) {
        setSelection(dragSelection());
    }
    update();
}

// Selecting marked text ends with a last update of the selection. Any other press acts now, on
// what lay under the place where it began, and never on an encrypted document.
void PDFToolLayer::mouseUp(QMouseEvent* event) {
    end_ = event->position();
    if (selectingMarkedText_) {
        if (auto dragged = dragSelection()) {
            setSelection(dragged);
        }
    } else if (start_ && !model_.document().encrypted) {
        if (const auto hit = hitAt(*start_)) {
            release(*hit);
        }
    }
    // Cleared only after release, which still reads the start, the end and the pen stroke.
    start_.reset();
    end_.reset();
    selectingMarkedText_ = false;
    penStroke_.clear();
    update();
}

// The order settles which action wins. Marking, pen, edit, and sign with a signature at hand act
// even on top of a note; for the other tools a click on an existing note or text box opens it
// before a new one is considered.
void PDFToolLayer::release(const Hit& hit) {
    const PDFEditorTool tool = model_.tool();
    if (isMarkingTool(tool)) {
        auto chosen = dragSelection();
        if (!chosen) {
            chosen = wordAt(hit.page, hit.shown);
        }
        if (chosen) {
            applyMarkup(*chosen, subtypeOf(tool));
        }
        return;
    }
    if (tool == PDFEditorTool::pen) {
        finishPenStroke(hit);
        return;
    }
    if (tool == PDFEditorTool::edit) {
        editTextRun(hit);
        return;
    }
    if (tool == PDFEditorTool::sign && model_.signature()) {
        placeSignature(hit);
        return;
    }
    const int page = hit.page;
    const QPointF at = hit.user;
    if (isNoteOrFreeText(hit.annotation)) {
        // The popover stays open after this call, so its callbacks keep the page and position by
        // value; the hit's pointers may be stale by then.
        const int position = hit.annotation->position;
        const bool freeText = hit.annotation->subtype == QLatin1String("FreeText");
        showTextPopover(
            freeText ? QT_TRANSLATE_NOOP("Localizable", "Fill Text")
                     : QT_TRANSLATE_NOOP("Localizable", "Sticky Note"),
            hit.annotation->contents, false,
            [this, page, position, freeText, at](const QString& text) {
                model_.addText(text, page, position, freeText, at);
            },
            [this, page, position] { model_.removeAnnotation(position, page); });
        return;
    }
    if (hit.annotation && hit.annotation->subtype == QLatin1String("Widget") &&
        (tool == PDFEditorTool::select || tool == PDFEditorTool::fill)) {
        fillWidget(hit);
        return;
    }
    if (tool == PDFEditorTool::note || tool == PDFEditorTool::fill) {
        const bool freeText = tool == PDFEditorTool::fill;
        showTextPopover(
            freeText ? QT_TRANSLATE_NOOP("Localizable", "Fill Text")
                     : QT_TRANSLATE_NOOP("Localizable", "Sticky Note"),
            QString(), false,
            [this, page, freeText, at](const QString& text) {
                // Applying an empty text leaves the page without a new note, and there is no
                // delete callback because nothing exists yet.
                if (!text.isEmpty()) {
                    model_.addText(text, page, std::nullopt, freeText, at);
                }
            },
            nullptr);
    }
}

// Takes boxes of the page as shown and maps them back to the page's own space; lines on a page
// without a layout are left out. The argument must not refer to selection_, which is emptied
// first, so both callers pass a copy.
void PDFToolLayer::applyMarkup(const TextSelection& selection, const QString& subtype) {
    setSelection(std::nullopt);
    std::vector<PDFMarkupLine> lines;
    for (const SelectedLine& line : selection.lines) {
        if (const PdfPageLayout* layout = layoutOf(line.page)) {
            lines.push_back({line.page, layout->userToDisplay().inverted().mapRect(line.box)});
        }
    }
    guarded([&] { model_.addMarkups(lines, subtype, markColor_); });
}

// Adds the point of release, so even a click without movement gives a stroke of two equal points.
// All points are measured on the page where the stroke began.
void PDFToolLayer::finishPenStroke(const Hit& hit) {
    if (end_) {
        penStroke_.push_back(*end_);
    }
    const QRectF page = reader_.pageRectInViewport(hit.page);
    const QTransform toPage = hit.layout->userToDisplay().inverted();
    std::vector<QPointF> stroke;
    for (const QPointF& point : penStroke_) {
        // Points drawn past the page's edge end on the edge of the page the stroke started on.
        const QPointF clamped(std::clamp(point.x(), page.left(), page.right()),
                              std::clamp(point.y(), page.top(), page.bottom()));
        stroke.push_back(toPage.map((clamped - page.topLeft()) / reader_.scale()));
    }
    const int index = hit.page;
    guarded([&] { model_.addInk({stroke}, index, markColor_); });
}

// A drag of at least 4 pixels both ways sets the box; anything smaller counts as a click and gets
// a default size. At scale 1.5 the width is 160 * 1.5 = 240 pixels, and a signature 200 wide and
// 50 high then gets a height of 60. Without usable bounds the height is 0.35 of the width.
QRectF PDFToolLayer::signatureRect(const QPointF& start, const QRectF& pageRect) const {
    const QPointF end = end_.value_or(start);
    const QRectF dragged = QRectF(start, end).normalized();
    if (dragged.width() >= 4 && dragged.height() >= 4) {
        return dragged.intersected(pageRect);
    }
    const double width = std::min(pageRect.width(), 160 * reader_.scale());
    const auto& signature = model_.signature();
    const double aspect = signature && signature->bounds.width() > 0
                              ? signature->bounds.height() / signature->bounds.width()
                              : 0.35;
    const double height = std::min(width * aspect, pageRect.height());
    // The click is the signature's top-left corner, pushed back inside the page.
    const double x = std::min(pageRect.right() - width, start.x());
    // On a page whose right edge is at 600, a click at x 500 with a width of 240 starts the box at
    // 360.
    const double y = std::min(pageRect.bottom() - height, start.y());
    return QRectF(x, y, width, height).intersected(pageRect);
}

// Needs a signature in the model. The smaller of the two ratios keeps its proportions: bounds of
// 200 by 50 in a box of 240 by 100 give min(1.2, 2) = 1.2, so the drawing is 240 by 60, centred in
// the box.
std::vector<std::vector<QPointF>> PDFToolLayer::placedSignature(const QRectF& rect) const {
    const PDFHandwriting& signature = *model_.signature();
    const QRectF& bounds = signature.bounds;
    const double k = std::min(rect.width() / bounds.width(), rect.height() / bounds.height());
    std::vector<std::vector<QPointF>> strokes;
    for (const auto& stroke : signature.strokes) {
        std::vector<QPointF> placed;
        for (const QPointF& p : stroke) {
            // Pad and viewport both have y down: no flip.
            placed.push_back(rect.center() + k * (p - bounds.center()));
        }
        strokes.push_back(std::move(placed));
    }
    return strokes;
}

// Uses the same two helpers as the preview in paintEvent, so the signature lands where it was
// shown.
void PDFToolLayer::placeSignature(const Hit& hit) {
    const QRectF page = reader_.pageRectInViewport(hit.page);
    const QRectF rect = signatureRect(*start_, page);
    const QTransform toPage = hit.layout->userToDisplay().inverted();
    auto strokes = placedSignature(rect);
    for (auto& stroke : strokes) {
        for (QPointF& point : stroke) {
            point = toPage.map((point - page.topLeft()) / reader_.scale());
        }
    }
    const int index = hit.page;
    // A failure shows its message and returns with the sign tool still chosen; the switch to the
    // fill tool follows only a placed signature.
    try {
        model_.addInk(strokes, index, kSignatureColor);
    } catch (const Error& error) {
        model_.setError(error.message());
        return;
    }
    model_.setTool(PDFEditorTool::fill);
}

void PDFToolLayer::toolChanged() {
    const PDFEditorTool tool = model_.tool();
    // The signal may come without a different tool, and marking the selection again must not
    // follow from that.
    if (tool == lastTool_) {
        return;
    }
    lastTool_ = tool;
    if (hoverRect_) {
        hoverRect_.reset();
        update();
    }
    updateCursor();
    if (selection_ && isMarkingTool(tool)) {
        // Text selected first, then a marking tool chosen: the selection is marked at once, after
        // the change of tool has been shown.
        QPointer<PDFToolLayer> layer(this);
        // Copied, because selection_ may change or be emptied before the queued call runs.
        const TextSelection selection = *selection_;
        const QString subtype = subtypeOf(tool);
        QMetaObject::invokeMethod(
            this,
            [layer, selection, subtype] {
                if (layer) {
                    layer->applyMarkup(selection, subtype);
                }
            },
            Qt::QueuedConnection);
    }
}

void PDFToolLayer::updateCursor() {
    switch (model_.tool()) {
        case PDFEditorTool::select:
            reader_.viewport()->unsetCursor();
            break;
        case PDFEditorTool::edit:
        case PDFEditorTool::highlight:
        case PDFEditorTool::underline:
        case PDFEditorTool::strike:
            reader_.viewport()->setCursor(Qt::IBeamCursor);
            break;
        default:
            reader_.viewport()->setCursor(Qt::CrossCursor);
            break;
    }
}

// Runs a change of the model. A cancelled one ends silently, an Error becomes the model's error
// message, and any other exception passes through.
void PDFToolLayer::guarded(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const CancellationError&) {
    } catch (const Error& error) {
        model_.setError(error.message());
    }
}

void PDFToolLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    if (selection_) {
        QColor fill = accent;
        fill.setAlphaF(0.3f);
        // Selected boxes are kept in page coordinates and converted at each paint, so they follow
        // scrolling and zooming.
        for (const SelectedLine& line : selection_->lines) {
            painter.fillRect(
                QRectF(toViewport(line.page, line.box.topLeft()), line.box.size() * reader_.scale()), fill);
        }
    }
    const PDFEditorTool tool = model_.tool();
    if (tool == PDFEditorTool::edit && hoverRect_) {
        QPen pen(accent);
        pen.setDashPattern({3, 2});
        painter.setPen(pen);
        painter.drawRect(*hoverRect_);
    }
    if (tool == PDFEditorTool::pen && !penStroke_.empty()) {
        QPen pen(markColor_);
        // The stroke is 1.6 points wide but never under one pixel: at scale 0.5 the 0.8 is raised
        // to 1.
        pen.setWidthF(std::max(1.6 * reader_.scale(), 1.0));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        QPainterPath path(penStroke_.front());
        for (size_t i = 1; i < penStroke_.size(); ++i) {
            path.lineTo(penStroke_[i]);
        }
        painter.drawPath(path);
    }
    // The start point is set only while the button is held, so the preview shows during the press
    // and follows the drag.
    if (tool == PDFEditorTool::sign && start_ && model_.signature()) {
        if (const auto hit = hitAt(*start_)) {
            const QRectF rect = signatureRect(*start_, reader_.pageRectInViewport(hit->page));
            QPen pen(accent);
            pen.setWidthF(2);
            painter.setPen(pen);
            for (const auto& stroke : placedSignature(rect)) {
                // Taking the front of an empty stroke would be undefined.
                if (stroke.empty()) {
                    continue;
                }
                QPainterPath path(stroke.front());
                for (size_t i = 1; i < stroke.size(); ++i) {
                    path.lineTo(stroke[i]);
                }
                painter.drawPath(path);
            }
        }
    }
}

}  // namespace brimvale
