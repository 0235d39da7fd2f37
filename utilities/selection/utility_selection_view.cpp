/*
 * Turns pointer and key events over one display into a single CaptureTarget or a cancellation.
 * Events change selection_, kept in widget coordinates, and ask for a repaint, and paintEvent
 * draws from it. In window and display mode a press can complete at once; in area mode the press
 * chooses between create, move and resize, moves feed dragArea, and the release confirms or brings
 * up the buttons. The outcome goes through complete() or cancel(), which share finished_ so that
 * the first one shuts out the other. Global coordinates serve for finding windows and in the
 * target handed out.
 */
#include "utilities/selection/utility_selection_view.h"

#include "foundation/localization/localized_string.h"
#include "utilities/model/crop_geometry.h"
#include "utilities/selection/selection_hint.h"

#include <QColor>
#include <QEnterEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace brimvale {
namespace {

// Reach from a handle's centre on each axis, in logical pixels: a square of 18 × 18 answers for a
// handle drawn 6 × 6.
constexpr double kHandleReach = 9;
const QColor kSelectionBlue(0, 122, 255);

bool atLeastTwoByTwo(const QRectF& rect) {
    return rect.width() >= 2 && rect.height() >= 2;
}

}  // namespace

// The window bypasses the X window manager, which therefore neither places nor focuses it: the
// geometry set here puts it over the display, and becomeKey() has to fetch the keyboard.
UtilitySelectionView::UtilitySelectionView(SelectionDisplay display, CaptureMode mode,
                                           std::vector<WindowCandidate> windows, bool captureOnRelease,
                                           SelectionPurpose purpose)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint),
      display_(std::move(display)),
      mode_(mode),
      windows_(std::move(windows)),
      captureOnRelease_(captureOnRelease),
      purpose_(purpose),
      captureButton_(
          localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Capture")))),
      cancelButton_(
          localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Cancel")))) {
    setObjectName(QStringLiteral("utilityCaptureSelection"));
    // Named for what it chooses, an area, a window or a display, and what for.
    const bool recording = purpose_ == SelectionPurpose::recording;
    const char* name =
        mode_ == CaptureMode::window    ? (recording ? QT_TRANSLATE_NOOP("Localizable", "Record window")
                                                     : QT_TRANSLATE_NOOP("Localizable", "Capture window"))
        : mode_ == CaptureMode::display ? (recording ? QT_TRANSLATE_NOOP("Localizable", "Record display")
                                                     : QT_TRANSLATE_NOOP("Localizable", "Capture display"))
                                        : (recording ? QT_TRANSLATE_NOOP("Localizable", "Record area")
                                                     : QT_TRANSLATE_NOOP("Localizable", "Capture area"));
    setAccessibleName(localizedStringForAppLanguage(QString::fromUtf8(name)));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Without tracking, moves arrive only while a button is held, and the hover in window and
    // display mode would not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    // `screen` is a QPointer and is null once its screen is gone; the geometry alone then places
    // the window.
    if (display_.screen) {
        setScreen(display_.screen);
    }
    setGeometry(display_.frame);
    captureButton_.setObjectName(QStringLiteral("utilityCaptureSelection.capture"));
    cancelButton_.setObjectName(QStringLiteral("utilityCaptureSelection.cancel"));
    captureButton_.setDefault(true);
    captureButton_.setCursor(Qt::ArrowCursor);
    cancelButton_.setCursor(Qt::ArrowCursor);
    // The buttons take no focus: Return and Escape stay with the overlay.
    captureButton_.setFocusPolicy(Qt::NoFocus);
    cancelButton_.setFocusPolicy(Qt::NoFocus);
    captureButton_.setStyleSheet(
        QStringLiteral("QPushButton { background: #007AFF; color: white; border-radius: 6px; "
                       "padding: 4px 10px; }"));
    cancelButton_.setStyleSheet(
        QStringLiteral("QPushButton { background: #3A3A3C; color: white; border-radius: 6px; "
                       "padding: 4px 10px; }"));
    // With captureOnRelease_ the buttons get no parent and no connections, and stay hidden.
    // Otherwise they are children as well as members: members are destroyed before the QWidget
    // base and take themselves off its child list, so the base does not delete them again.
    if (!captureOnRelease_) {
        captureButton_.setParent(this);
        cancelButton_.setParent(this);
        connect(&captureButton_, &QPushButton::clicked, this, &UtilitySelectionView::confirmSelection);
        connect(&cancelButton_, &QPushButton::clicked, this, &UtilitySelectionView::cancelSelection);
    }
    captureButton_.hide();
    cancelButton_.hide();
}

// Taken from the display's frame, not the widget's size: a frame of 1280 × 1024 at (1920, 0) gives
// 1280 × 1024 at (0, 0).
QRectF UtilitySelectionView::bounds() const {
    return QRectF(QPointF(0, 0), QSizeF(display_.frame.size()));
}

bool UtilitySelectionView::hasSelection() const {
    return atLeastTwoByTwo(selection_);
}

// finished_ is left as it is, so clearing does not reopen an overlay that has completed or been
// cancelled.
void UtilitySelectionView::clearSelection() {
    selection_ = QRectF();
    hoveredWindow_.reset();
    captureButton_.hide();
    cancelButton_.hide();
    update();
}

// One widget of the application holds the keyboard grab at a time, so a call on one overlay takes
// the keys from another.
void UtilitySelectionView::becomeKey() {
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // An override-redirect window gets no focus from a window manager: the grab brings the keys.
    grabKeyboard();
}

void UtilitySelectionView::showAsChosen() {
    if (mode_ == CaptureMode::display) {
        selection_ = bounds();
        update();
    }
}

// Entering counts as a first move, so the hover is right before the pointer moves again.
void UtilitySelectionView::enterEvent(QEnterEvent* event) {
    becomeKey();
    updateHover(event->position());
}

void UtilitySelectionView::updateHover(QPointF point) {
    switch (mode_) {
        case CaptureMode::display:
            selection_ = bounds();
            break;
        case CaptureMode::window: {
            // Window frames are global and the pointer is local, so the display's corner is added
            // for the test and taken off for the outline. On a display at (1920, 0) a pointer at
            // (100, 50) tests (2020, 50), and a window at (2000, 40) is outlined at (80, 40).
            const QPointF global = point + QPointF(display_.frame.topLeft());
            // The first frame that contains the point wins, so where windows overlap the order of
            // windows_ decides, and the front one has to come first to be picked.
            const auto found = std::find_if(
                windows_.begin(), windows_.end(),
                [&](const WindowCandidate& candidate) { return candidate.frame.contains(global); });
            hoveredWindow_ = found == windows_.end() ? std::nullopt : std::optional(*found);
            selection_ = hoveredWindow_ ? hoveredWindow_->frame.translated(-QPointF(display_.frame.topLeft()))
                                        : QRectF();
            break;
        }
        // In area mode selection_ belongs to the drag; a hover that changed it would lose the area
        // while the pointer travels to the buttons.
        case CaptureMode::area:
            return;
    }
    update();
}

void UtilitySelectionView::mouseMoveEvent(QMouseEvent* event) {
    if (finished_) {
        return;
    }
    // The button state is checked besides dragging_, so an area does not go on following the
    // pointer if its release never arrived.
    if (mode_ == CaptureMode::area && dragging_ && (event->buttons() & Qt::LeftButton)) {
        dragArea(event->position());
        return;
    }
    updateHover(event->position());
}

void UtilitySelectionView::mousePressEvent(QMouseEvent* event) {
    if (finished_) {
        return;
    }
    becomeKey();
    if (event->button() == Qt::RightButton) {
        cancel();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPointF point = event->position();
    switch (mode_) {
        case CaptureMode::window:
            // Computed again from the press itself, so the window taken is the one under the click
            // even if no move came before. A press over no window leaves the overlay open.
            updateHover(point);
            if (hoveredWindow_) {
                CaptureTarget target = targetOf(selection_);
                target.windowID = hoveredWindow_->id;
                // The frame is global already and replaces the rectangle that targetOf() shifted
                // back from the local outline.
                target.rect = hoveredWindow_->frame;
                complete(target);
            }
            return;
        case CaptureMode::display:
            complete(targetOf(bounds()));
            return;
        case CaptureMode::area:
            pressArea(point);
            return;
    }
}

// Qt sends the second press of a quick pair as a double click in place of a press, so whatever
// does not confirm is handled as a press; a drag begun right after a click would be lost
// otherwise. The first click, made inside the area without moving, has left selection_ as it was.
void UtilitySelectionView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (finished_) {
        return;
    }
    const QPointF point = event->position();
    if (mode_ == CaptureMode::area && event->button() == Qt::LeftButton && !captureOnRelease_ &&
        selection_.contains(point) && hasSelection()) {
        confirmSelection();
        return;
    }
    mousePressEvent(event);
}

void UtilitySelectionView::pressArea(QPointF point) {
    Q_EMIT areaGestureStarted();
    start_ = point;
    // Moves and resizes start from the rectangle at the press, not from the last step, so limits
    // met on the way do not add up and a skipped move event does no harm.
    original_ = selection_;
    dragging_ = true;
    // Handles are tried before the inside, so a press within reach of one resizes even if it lies
    // in the selection. The index found is the handle number given to resizedCropRect, so both
    // functions must agree on the order.
    const auto handles = cropHandlePoints(selection_);
    const auto handle = std::find_if(handles.begin(), handles.end(), [point](QPointF spot) {
        return std::abs(spot.x() - point.x()) <= kHandleReach &&
               std::abs(spot.y() - point.y()) <= kHandleReach;
    });
    if (handle != handles.end() && selection_.width() > 1) {
        drag_ = Drag::resize;
        handle_ = static_cast<int>(handle - handles.begin());
    } else if (selection_.contains(point) && selection_.width() >= 2) {
        drag_ = Drag::move;
    } else {
        // The old selection is dropped at the press, so a click outside it without a drag clears
        // it.
        drag_ = Drag::create;
        selection_ = QRectF(point, QSizeF(0, 0));
    }
    captureButton_.hide();
    cancelButton_.hide();
    update();
}

void UtilitySelectionView::dragArea(QPointF point) {
    switch (drag_) {
        case Drag::resize:
            selection_ = resizedCropRect(handle_, original_, point, bounds());
            break;
        case Drag::move:
            selection_ = movedRect(original_, point - start_, bounds());
            break;
        case Drag::create:
            selection_ = rectBetween(start_, point, bounds());
            break;
    }
    update();
}

void UtilitySelectionView::mouseReleaseEvent(QMouseEvent* event) {
    if (finished_ || mode_ != CaptureMode::area || event->button() != Qt::LeftButton || !dragging_) {
        return;
    }
    dragging_ = false;
    // The target is taken at once here, so the release point is applied first: the last move event
    // may have stopped short of it.
    if (captureOnRelease_) {
        dragArea(event->position());
    }
    // An area under 2 × 2 gets neither a target nor buttons, and the overlay waits for another
    // drag.
    if (!hasSelection()) {
        return;
    }
    if (captureOnRelease_) {
        confirmSelection();
        return;
    }
    placeButtons();
}

void UtilitySelectionView::placeButtons() {
    // Below the selection's lower right corner, kept on the display.
    const QRectF area = bounds();
    // The row is 178 wide: 84 for Cancel, a gap of 6, 88 for Capture. On a 1920 × 1080 display, a
    // selection ending at (1900, 1070) gives x = min(1730, 1720) = 1720 and y = min(1082, 1040) =
    // 1040, so the buttons then lie over the selection.
    const double x = std::max(std::min(area.right() - 190, selection_.right() - 180), 10.0);
    const double y = std::min(std::max(12.0, selection_.bottom() + 12), area.bottom() - 40);
    cancelButton_.setGeometry(QRect(QPoint(static_cast<int>(x), static_cast<int>(y)), QSize(84, 30)));
    captureButton_.setGeometry(QRect(QPoint(static_cast<int>(x) + 90, static_cast<int>(y)), QSize(88, 30)));
    cancelButton_.show();
    captureButton_.show();
}

void UtilitySelectionView::keyPressEvent(QKeyEvent* event) {
    if (finished_) {
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    // A display is chosen as the pointer chooses it: Return takes the one with the keyboard, and
    // the arrows go to the displays beside it.
    if (mode_ == CaptureMode::display) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                complete(targetOf(bounds()));
                return;
            case Qt::Key_Left:
            case Qt::Key_Up:
                Q_EMIT neighbourWanted(-1);
                return;
            case Qt::Key_Right:
            case Qt::Key_Down:
                Q_EMIT neighbourWanted(1);
                return;
            default:
                break;
        }
    }
    // Return in window mode comes here too, but confirmSelection() turns away modes other than
    // area: a window is taken by a click.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !captureOnRelease_) {
        confirmSelection();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Called by the button, Return, a double click and the release, so it makes its checks itself, and
// a call too early or too late does nothing.
void UtilitySelectionView::confirmSelection() {
    if (finished_ || mode_ != CaptureMode::area || !hasSelection()) {
        return;
    }
    complete(targetOf(selection_));
}

void UtilitySelectionView::cancelSelection() {
    cancel();
}

void UtilitySelectionView::complete(CaptureTarget target) {
    if (finished_) {
        return;
    }
    // Set before the signal, so a slot that calls back into the view cannot bring about a second
    // outcome.
    finished_ = true;
    Q_EMIT completed(target);
}

void UtilitySelectionView::cancel() {
    if (finished_) {
        return;
    }
    finished_ = true;
    Q_EMIT cancelled();
}

// The rectangle becomes global but stays in logical pixels, with the scale beside it unapplied:
// (10, 20) on a display at (1920, 0) becomes (1930, 20). The window's id is left to the press that
// knows it.
CaptureTarget UtilitySelectionView::targetOf(const QRectF& rect) const {
    CaptureTarget target;
    target.mode = mode_;
    target.displayID = display_.displayID;
    target.rect = rect.translated(QPointF(display_.frame.topLeft()));
    target.scale = display_.scale;
    return target;
}

void UtilitySelectionView::paintEvent(QPaintEvent*) {
    // A reader hears the hint the overlay shows, as it changes with the pointer and the selection.
    if (const QString hint =
            selectionHint(mode_, captureOnRelease_, selection_, display_.scale, hoveredWindow_, purpose_);
        accessibleDescription() != hint) {
        setAccessibleDescription(hint);
    }
    QPainter painter(this);
    const QRectF area = bounds();
    painter.fillRect(area, Qt::black);
    if (!backdrop_.isNull()) {
        // The whole pixmap is fitted to the display's logical size, so a picture of 3840 × 2160
        // device pixels fills a 1920 × 1080 overlay.
        painter.drawPixmap(area, backdrop_, QRectF(backdrop_.rect()));
    }
    QPainterPath dimming;
    // A point in the selection lies in two rectangles, an even count, and stays undimmed; a
    // winding fill would darken it too.
    dimming.setFillRule(Qt::OddEvenFill);
    dimming.addRect(area);
    if (hasSelection()) {
        dimming.addRect(selection_);
    }
    painter.fillPath(dimming, QColor::fromRgbF(0, 0, 0, 0.46F));
    if (hasSelection()) {
        if (mode_ != CaptureMode::area) {
            painter.fillRect(selection_.intersected(area), QColor::fromRgbF(0, 0, 0, 0.05F));
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kSelectionBlue, 2));
        painter.setBrush(Qt::NoBrush);
        // The pen, 2 wide, is centred half a pixel inside the edge, so the line runs from 0.5
        // outside it to 1.5 inside.
        painter.drawRect(selection_.adjusted(0.5, 0.5, -0.5, -0.5));
        // Handles are drawn just where a finished drag can still be adjusted; with
        // captureOnRelease_ the release confirms the area.
        if (mode_ == CaptureMode::area && !captureOnRelease_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            for (const QPointF spot : cropHandlePoints(selection_)) {
                painter.drawRoundedRect(QRectF(spot - QPointF(3, 3), QSizeF(6, 6)), 1, 1);
            }
        }
    }
    // Drawn last, so the hint stays readable over a selection that reaches the top.
    drawHint(painter);
}

void UtilitySelectionView::drawHint(QPainter& painter) const {
    const QString hint =
        selectionHint(mode_, captureOnRelease_, selection_, display_.scale, hoveredWindow_, purpose_);
    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(hint);
    // The 30 is the text's margin of 15 on each side, taken off again when drawing. On a display
    // 1280 wide, a text of 300 gives a pill of 330 at x = 475, and a long one stops at 1240.
    const double width = std::min(textWidth + 30, bounds().width() - 40);
    const QRectF pill((bounds().width() - width) * 0.5, 24, width, 36);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.85F));
    painter.drawRoundedRect(pill, 9, 9);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Eliding in the middle shortens a long window title but keeps its start and the key hint at
    // the end.
    painter.drawText(pill.adjusted(15, 9, -15, -9), Qt::AlignCenter | Qt::TextSingleLine,
                     metrics.elidedText(hint, Qt::ElideMiddle, pill.width() - 30));
}

}  // namespace brimvale
