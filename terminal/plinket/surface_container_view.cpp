/*
 * Shows a terminal engine's screen in a widget and passes keys, mouse, composed text and pastes to
 * the engine. Shell output comes in through functions placed on the controller, is fed to the
 * engine, and returns as damaged rows that are gathered and repainted at a limited rate; bytes the
 * engine has for the shell leave through onTransportWrite. The grid follows the widget's pixels
 * and the font's cell, and the controller hears of a new size after a short delay. Drawing needs
 * the host's visibility flag, the window's state and the widget's own visibility together, while
 * input also starts short bursts of faster repainting.
 */
#include "terminal/plinket/surface_container_view.h"

#include "foundation/controls/accessible_role.h"
#include "foundation/keyboard/editor_focus_escape.h"
#include "foundation/keyboard/keys_typed_ahead_of_a_question.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/adaptive_color.h"
#include "terminal/plinket/surface_clipboard.h"
#include "terminal/plinket/surface_key_input.h"
#include "terminal/plinket/surface_painter.h"
#include "terminal/plinket/terminal_logging.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace brimvale {

namespace {

constexpr int kSlice = 65536;
// During a burst the view repaints every 33 ms; after it, a view with the keyboard slows to every
// 500 ms and one without stops. The kBurst values are how long each kind of input keeps the fast
// rate going.
constexpr int kActiveRenderMs = 33;
constexpr int kIdleRenderMs = 500;
// Least time between two repaints caused by output, about 60 a second.
constexpr int kFrameMs = 16;
constexpr int kSizeReportMs = 83;
constexpr int kBurstInputMs = 350;
constexpr int kBurstMoveMs = 200;
constexpr int kBurstFocusMs = 750;

TerminalRgb terminalRgb(PlinketTerminalColor color) {
    return {color.red, color.green, color.blue};
}

TerminalModifiers modifiersOf(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::AltModifier), m.testFlag(Qt::ControlModifier)};
}

int engineButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::MiddleButton: return 2;
        case Qt::RightButton: return 3;
        default: return 0;
    }
}

}  // namespace

// The engine and the metrics must exist before attachController runs, because it reads the current
// size at once and may feed output that was held for a view.
SurfaceContainerView::SurfaceContainerView(PlinketTerminalController* controller,
                                           const PlinketTerminalAppearance& appearance, QWidget* parent)
    : QWidget(parent), appearance_(appearance), debugInputLogging_(terminalInputDebugging()) {
    readInRole(this, QAccessible::Terminal);
    setFocusPolicy(Qt::StrongFocus);
    // Tab is the program's; Ctrl+Tab and Ctrl+Shift+Tab take the keyboard on, as from an editor.
    letCtrlTabLeave(*this);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt does not clear the background before a paint, so paintTerminal has to cover the whole
    // area it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and a program that asked for
    // all moves would miss the rest.
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    setAccessibleName(Localizer::tr("Terminal"));

    TerminalEngine::Events events;
    events.shellBytes = [this](const QByteArray& bytes) { forwardTransportWrite(bytes); };
    events.damaged = [this] { repaintDamage(); };
    // 24 rows by 80 columns until the widget is shown with room for a real size.
    engine_ = makeTerminalEngine(24, 80, std::move(events));
    metrics_ = SurfaceMetrics::forAppearance(appearance_);
    applyColors();

    renderTimer_.setTimerType(Qt::CoarseTimer);
    connect(&renderTimer_, &QTimer::timeout, this, &SurfaceContainerView::renderTick);
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &SurfaceContainerView::drawPendingDamage);
    sizeReportTimer_.setSingleShot(true);
    sizeReportTimer_.setInterval(kSizeReportMs);
    connect(&sizeReportTimer_, &QTimer::timeout, this, &SurfaceContainerView::reportSize);
    attachController(controller);
    watchWindow();
}

SurfaceContainerView::~SurfaceContainerView() {
    dismissPasteConfirmation();
}

// The controller may outlive the view, so the functions placed on it hold a guarded pointer: once
// the view is gone they do nothing or return no value.
void SurfaceContainerView::attachController(PlinketTerminalController* controller) {
    controller_ = controller;
    if (controller == nullptr) {
        return;
    }
    QPointer<SurfaceContainerView> self = this;
    controller->processRemoteOutputImpl = [self](const QByteArray& bytes) {
        if (self) {
            self->feedOutput(bytes);
        }
    };
    controller->focusImpl = [self] {
        if (self) {
            self->requestFocus();
        }
    };
    controller->blurImpl = [self] {
        if (self && self->hasFocus()) {
            self->clearFocus();
        }
    };
    controller->currentSizeImpl = [self]() -> std::optional<PlinketTerminalSize> {
        return self ? self->currentSize() : std::nullopt;
    };
    controller->visibleTextImpl = [self]() -> std::optional<QString> {
        return self ? std::optional<QString>(self->visibleText()) : std::nullopt;
    };
    controller->diagnosticsImpl = [] { return std::optional<PlinketSurfaceDiagnostics>(); };
    // currentSize always holds a value while the view exists, so it can be read without a check
    // here.
    controller->setLatestSize(*currentSize());
    controller->scheduleSizeNotification();
    // Output that came before there was a view is fed now, in its order, so the screen shows what
    // the shell wrote earlier.
    for (const QByteArray& chunk : controller->takePendingOutput()) {
        feedOutput(chunk);
    }
    // Inserted text goes in as if typed, while pasteTextImpl below uses the engine's paste.
    // Neither asks about several lines; that question belongs to pasteFromClipboard.
    controller->insertTextImpl = [self](const QString& text) {
        if (self && !text.isEmpty()) {
            self->engine_->text(text);
            self->startRenderBurst(kBurstInputMs);
        }
    };
    controller->pasteTextImpl = [self](const QString& text) {
        if (self && !text.isEmpty()) {
            self->engine_->paste(text);
            self->startRenderBurst(kBurstInputMs);
        }
    };
    controller->cursorRectImpl = [self]() -> std::optional<QRect> {
        return self ? std::optional<QRect>(self->cursorRect()) : std::nullopt;
    };
    reportSize();
}

// Feeds large output in slices of at most 65536 bytes: 200000 bytes make three full slices and one
// of 3392. An empty array feeds nothing.
void SurfaceContainerView::feedOutput(const QByteArray& bytes) {
    for (qsizetype offset = 0; offset < bytes.size(); offset += kSlice) {
        const qsizetype length = std::min<qsizetype>(kSlice, bytes.size() - offset);
        engine_->feed(bytes.constData() + offset, static_cast<std::size_t>(length));
    }
}

// Bytes the engine produces for the shell are dropped when no controller is attached or nobody has
// set a receiver.
void SurfaceContainerView::forwardTransportWrite(const QByteArray& bytes) {
    if (!bytes.isEmpty() && controller_ && controller_->onTransportWrite) {
        controller_->onTransportWrite(bytes);
    }
}

// Runs an action given by name, as the keyboard shortcuts do. The result is false for a name that
// does not parse and for a copy with nothing selected; a paste counts as performed even when the
// clipboard had nothing to give.
bool SurfaceContainerView::performBindingAction(const QString& name) {
    const auto action = parseBindingAction(name);
    bool performed = action.has_value();
    if (action) {
        using Kind = TerminalBindingAction::Kind;
        // The size in effect now: the user's zoom, else the appearance's size, else the default.
        // Zoom steps start from it, so from 13 one step in gives 14 and the next gives 15.
        const double current = fontSizeOverride_.value_or(
            appearance_.clampedFontSize().value_or(SurfaceMetrics::kDefaultFontSize));
        switch (action->kind) {
            case Kind::copy:
                performed = engine_->hasSelection();
                copySelection();
                break;
            case Kind::paste:
                pasteFromClipboard();
                break;
            case Kind::resetFontSize:
                // Dropping the override brings back the size of the appearance, which zooming
                // never changes.
                fontSizeOverride_.reset();
                applyFont(appearance_);
                break;
            case Kind::setFontSize:
                fontSizeOverride_ = std::clamp(action->value, 1.0, 255.0);
                applyFont(appearance_);
                break;
            case Kind::increaseFontSize:
                // The limits hold the result between 1 and 255: 250 plus 10 becomes 255.
                fontSizeOverride_ = std::clamp(current + action->value, 1.0, 255.0);
                applyFont(appearance_);
                break;
            case Kind::decreaseFontSize:
                fontSizeOverride_ = std::clamp(current - action->value, 1.0, 255.0);
                applyFont(appearance_);
                break;
        }
    }
    startRenderBurst(kBurstInputMs);
    debugLog(name + (performed ? QStringLiteral(" succeeded") : QStringLiteral(" failed")));
    return performed;
}

// The host's switch for drawing. Turning it on repaints everything and asks for the keyboard;
// turning it off stops the timer, closes an open paste question and gives the keyboard up.
// Repeating the same value does nothing.
void SurfaceContainerView::setRenderVisible(bool visible) {
    if (visible == renderVisible_) {
        return;
    }
    renderVisible_ = visible;
    if (visible) {
        update();
        requestFocus();
        return;
    }
    renderTimer_.stop();
    dismissPasteConfirmation();
    if (hasFocus()) {
        clearFocus();
    }
}

void SurfaceContainerView::setWantsFocus(bool wants) {
    if (wants == wantsFocus_) {
        return;
    }
    wantsFocus_ = wants;
    if (wants) {
        requestFocus();
    } else if (hasFocus()) {
        clearFocus();
    }
}

// Focus is taken from a queued call and not at once, so a view that is still being shown can get
// it. The conditions are tested again when the call runs, because the view may have been hidden or
// told not to want focus by then.
void SurfaceContainerView::requestFocus() {
    if (!wantsFocus_ || !renderVisible_ || hasFocus()) {
        return;
    }
    QPointer<SurfaceContainerView> self = this;
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->wantsFocus_ && self->renderVisible_ && self->isVisible()) {
                self->setFocus(Qt::OtherFocusReason);
            }
        },
        Qt::QueuedConnection);
}

void SurfaceContainerView::setTerminalAppearance(const PlinketTerminalAppearance& appearance) {
    if (appearance == appearance_) {
        return;
    }
    // Compared before appearance_ is overwritten. Only a new font size or family discards the
    // user's zoom; a change of colors alone keeps it.
    const bool fontChanged =
        appearance.fontSize != appearance_.fontSize || appearance.fontFamily != appearance_.fontFamily;
    appearance_ = appearance;
    applyColors();
    if (fontChanged) {
        fontSizeOverride_.reset();
        applyFont(appearance_);
    }
    update();
}

// Picks the base colors: the theme's when there is one, else a light or dark set that follows the
// app. Called again whenever the appearance or the desktop's choice changes.
void SurfaceContainerView::applyColors() {
    TerminalColors colors;
    if (appearance_.theme) {
        const PlinketTerminalTheme& theme = *appearance_.theme;
        colors.foreground = terminalRgb(theme.foreground);
        colors.background = terminalRgb(theme.background);
        colors.cursor = terminalRgb(theme.cursor);
        // Selection colors the theme leaves out keep the defaults of TerminalColors.
        if (theme.selectionBackground) {
            colors.selectionBackground = terminalRgb(*theme.selectionBackground);
        }
        if (theme.selectionForeground) {
            colors.selectionForeground = terminalRgb(*theme.selectionForeground);
        }
        std::array<TerminalRgb, 16> palette{};
        const std::array<TerminalRgb, 16>* given = nullptr;
        // The palette is used whole or not at all: with fewer than 16 colors the pointer stays
        // null, and with more the extra ones are ignored.
        if (theme.ansiPalette.size() >= 16) {
            for (std::size_t i = 0; i < 16; ++i) {
                palette[i] = terminalRgb(theme.ansiPalette[i]);
            }
            given = &palette;
        }
        // The assignment inside the condition is intended: paintEvent compares plainAppearance_
        // with the current choice to see whether these colors are out of date.
        engine_->setBaseColors(colors, given);
    } else if ((plainAppearance_ = currentAppearance()) == Appearance::dark) {
        colors.foreground = {0xe5, 0xe5, 0xe5};
        colors.background = {0, 0, 0};
        engine_->setBaseColors(colors, nullptr);
    } else {
        colors.foreground = {0x1d, 0x1d, 0x1f};
        colors.background = {0xff, 0xff, 0xff};
        colors.cursor = {0x1d, 0x1d, 0x1f};
        engine_->setBaseColors(colors, nullptr);
    }
    QPalette palette = this->palette();
    const TerminalRgb background = engine_->colors().background;
    palette.setColor(QPalette::Window, QColor(background.red, background.green, background.blue));
    setPalette(palette);
}

// Measures the cell for the given appearance with the user's zoom laid over its size. The override
// goes into a copy only, so the family still follows the appearance and a reset finds the original
// size.
void SurfaceContainerView::applyFont(const PlinketTerminalAppearance& appearance) {
    PlinketTerminalAppearance sized = appearance;
    if (fontSizeOverride_) {
        sized.fontSize = fontSizeOverride_;
    }
    metrics_ = SurfaceMetrics::forAppearance(sized);
    // The grid must change before the report, or the controller would get the old columns and rows
    // together with the new cell size.
    syncGridSize();
    reportSize();
    update();
}

// Columns and rows with the cell in device pixels, cut to whole numbers: a cell 9 wide at a scale
// of 1.5 is given as 13.
std::optional<PlinketTerminalSize> SurfaceContainerView::currentSize() const {
    const qreal scale = devicePixelRatioF();
    return PlinketTerminalSize{engine_->columns(), engine_->rows(), static_cast<int>(metrics_.cellWidth * scale),
                               static_cast<int>(metrics_.cellHeight * scale)};
}

QString SurfaceContainerView::visibleText() const {
    return engine_->visibleText();
}

// In widget coordinates. Scrolling back moves the live screen down, so the offset is added: a
// cursor on row 10 with the view 3 lines back is placed at row 13, which may lie below the visible
// area.
QRect SurfaceContainerView::cursorRect() const {
    const TerminalPoint cursor = engine_->cursor();
    return QRect(SurfaceMetrics::kPadding + cursor.column * metrics_.cellWidth,
                 SurfaceMetrics::kPadding + (cursor.row + engine_->viewportOffset()) * metrics_.cellHeight,
                 metrics_.cellWidth, metrics_.cellHeight);
}

QSize SurfaceContainerView::sizeHint() const {
    return QSize(80 * metrics_.cellWidth + 2 * SurfaceMetrics::kPadding,
                 24 * metrics_.cellHeight + 2 * SurfaceMetrics::kPadding);
}

void SurfaceContainerView::syncGridSize() {
    // Only a shown surface with room for a cell gives its size to the screen. A narrower screen
    // cuts every line for good, even for a moment; and a surface moved into a page being made (a
    // change of language makes the pages anew) is laid out hidden at sizes the page has not
    // settled on. It takes the size it has when it shows.
    const int inner = 2 * SurfaceMetrics::kPadding;
    if (!isVisible() || width() - inner < metrics_.cellWidth || height() - inner < metrics_.cellHeight) {
        return;
    }
    const TerminalGridSize grid =
        gridSizeForPixels(width() - inner, height() - inner, metrics_.cellWidth, metrics_.cellHeight);
    engine_->resize(grid.rows, grid.columns);
    scheduleSizeReport();
}

// A timer already running is left alone. During a long drag of the window's edge the size is
// therefore reported about every 83 ms, with the value it has at that moment, and not only after
// the drag ends.
void SurfaceContainerView::scheduleSizeReport() {
    if (!sizeReportTimer_.isActive()) {
        sizeReportTimer_.start();
    }
}

// Reports a size once. The comparison includes the cell's pixels, so a new font is reported even
// when rows and columns stay the same.
void SurfaceContainerView::reportSize() {
    const auto size = currentSize();
    if (!size || size == lastReportedSize_) {
        return;
    }
    lastReportedSize_ = size;
    if (controller_) {
        controller_->recordSize(*size);
    }
}

bool SurfaceContainerView::isOnScreen() const {
    return renderVisible_ && windowVisible_ && isVisible();
}

// Moving the widget to another parent can change its top-level window, so the event filter moves
// from the old window to the new one. A view that is itself the window needs no filter, as event()
// sees the same events directly.
void SurfaceContainerView::watchWindow() {
    QWidget* top = window();
    if (watchedWindow_ != top) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = top;
        if (top != this) {
            top->installEventFilter(this);
        }
    }
    updateWindowVisibility();
}

// X11 tells minimising and unmapping apart from other windows' covering only with a compositor,
// so a minimised or hidden window is what counts as covered here.
void SurfaceContainerView::updateWindowVisibility() {
    const QWidget* top = window();
    const bool visible = top->isVisible() && !top->windowState().testFlag(Qt::WindowMinimized);
    if (visible != windowVisible_) {
        windowVisible_ = visible;
        updateRenderVisibility();
    }
}

// Going off screen stops the repaint timer. Coming back does not start it again; one full repaint
// makes up for damage that arrived meanwhile, and the next input starts a burst.
void SurfaceContainerView::updateRenderVisibility() {
    if (!isOnScreen()) {
        renderTimer_.stop();
        return;
    }
    if (needsDrawOnReveal_) {
        needsDrawOnReveal_ = false;
        update();
    }
}

// Only watches: the base class returns false, so the window still handles its own events.
bool SurfaceContainerView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_) {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowStateChange || type == QEvent::Show || type == QEvent::Hide) {
            updateWindowVisibility();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Turns damaged rows into a repaint, at most one per frame time. The damage is taken from the
// engine even when off screen; needsDrawOnReveal_ then remembers that a full repaint is due, so
// the change is not lost.
void SurfaceContainerView::repaintDamage() {
    const auto damage = engine_->takeDamage();
    if (!damage) {
        return;
    }
    if (!isOnScreen()) {
        needsDrawOnReveal_ = true;
        return;
    }
    const int top = SurfaceMetrics::kPadding + damage->firstRow * metrics_.cellHeight;
    // endRow is one past the last damaged row. With cells 20 high, rows 3 to 5 start 60 below the
    // padding and end 40 further down. Damage that reaches the last row runs to the widget's edge,
    // to cover the strip left below the grid.
    const int bottom = damage->endRow >= engine_->rows() ? height() : SurfaceMetrics::kPadding + damage->endRow * metrics_.cellHeight;
    // Damage is joined into one rectangle, so two changes far apart also repaint the rows between
    // them.
    pendingDamage_ |= QRect(0, top, width(), bottom - top);
    if (frameTimer_.isActive()) {
        return;
    }
    // Measured from the last paint of any cause, as paintEvent restarts the clock. A paint 5 ms
    // ago makes this one wait 11 ms; with no paint yet it is drawn at once.
    const qint64 since = lastFrame_.isValid() ? lastFrame_.elapsed() : kFrameMs;
    if (since >= kFrameMs) {
        drawPendingDamage();
    } else {
        frameTimer_.start(static_cast<int>(kFrameMs - since));
    }
}

void SurfaceContainerView::drawPendingDamage() {
    if (!pendingDamage_.isEmpty()) {
        update(pendingDamage_);
        pendingDamage_ = QRect();
    }
}

// Keeps the view repainting quickly for a while after input. Off screen it does nothing.
void SurfaceContainerView::startRenderBurst(int milliseconds) {
    if (!isOnScreen()) {
        return;
    }
    const QDeadlineTimer deadline(milliseconds);
    // A burst is only ever lengthened: a mouse move asking for 200 ms does not cut short the 350
    // ms a key press has just asked for.
    if (burstDeadline_.hasExpired() || deadline.deadline() > burstDeadline_.deadline()) {
        burstDeadline_ = deadline;
    }
    // A timer already at the fast rate is not restarted, since steady typing would push its next
    // tick back each time.
    if (!renderTimer_.isActive() || renderTimer_.interval() != kActiveRenderMs) {
        renderTimer_.start(kActiveRenderMs);
    }
}

// Repaints and then chooses the next pace: fast until the burst's deadline, slow while the view
// has the keyboard, and stopped otherwise.
void SurfaceContainerView::renderTick() {
    if (!isOnScreen()) {
        renderTimer_.stop();
        return;
    }
    update();
    if (renderTimer_.interval() == kActiveRenderMs && burstDeadline_.hasExpired()) {
        if (hasFocus()) {
            renderTimer_.start(kIdleRenderMs);
        } else {
            renderTimer_.stop();
        }
    } else if (renderTimer_.interval() == kIdleRenderMs && !hasFocus()) {
        renderTimer_.stop();
    }
}

void SurfaceContainerView::copySelection() {
    if (!engine_->hasSelection()) {
        return;
    }
    QGuiApplication::clipboard()->setText(engine_->selectionText(), QClipboard::Clipboard);
}

// Pastes from the clipboard or, in Selection mode, from the text last selected with the mouse.
// Missing or empty text does nothing.
void SurfaceContainerView::pasteFromClipboard(QClipboard::Mode mode) {
    const auto text = pasteText(QGuiApplication::clipboard()->mimeData(mode));
    if (!text || text->isEmpty()) {
        return;
    }
    // The program's bracketed paste mode is part of the decision, so the same text may be asked
    // about in one program and pasted directly in another.
    if (isUnsafePaste(*text, engine_->bracketedPaste())) {
        confirmPaste(*text);
        return;
    }
    engine_->paste(*text);
}

// Asks before a paste of several lines. When the view is hidden or a question is already open, the
// paste is dropped and not kept for later.
void SurfaceContainerView::confirmPaste(const QString& text) {
    if (!renderVisible_ || window() == nullptr || !window()->isVisible() || pasteConfirmation_) {
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, Localizer::tr("Paste Multiple Lines"),
                                Localizer::tr("Paste multiple lines into Terminal?"), QMessageBox::NoButton, this);
    box->setInformativeText(Localizer::tr("The pasted text may run commands immediately."));
    QPushButton* cancel = box->addButton(Localizer::tr("Cancel"), QMessageBox::RejectRole);
    QPushButton* paste = box->addButton(Localizer::tr("Paste"), QMessageBox::AcceptRole);
    box->setEscapeButton(cancel);
    // Return must answer neither: a pasted line ending could otherwise confirm itself.
    for (QPushButton* button : {cancel, paste}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    pasteConfirmation_ = box;
    // A paste may run commands: keys typed on at once after the paste never answer it.
    KeysTypedAheadOfAQuestion::keepOut(*box, cancel);
    QPointer<SurfaceContainerView> self = this;
    // The text is captured by value, so what goes in is the text that was asked about, even if the
    // clipboard changes while the box is open.
    connect(box, &QMessageBox::buttonClicked, this, [self, paste, text](QAbstractButton* clicked) {
        if (self && clicked == paste && self->renderVisible_) {
            self->engine_->paste(text);
        }
    });
    // Returns at once; the answer comes later through buttonClicked, while the rest of the event
    // loop goes on.
    box->open();
    // Showing the box makes a default button of its own; Return must still answer neither.
    for (QPushButton* button : {cancel, paste}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

// Closing the box counts as its escape button, Cancel, so nothing is pasted.
void SurfaceContainerView::dismissPasteConfirmation() {
    if (pasteConfirmation_) {
        pasteConfirmation_->close();
        pasteConfirmation_ = nullptr;
    }
}

bool SurfaceContainerView::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentChange:
            watchWindow();
            break;
        case QEvent::WindowStateChange:
        case QEvent::Show:
        case QEvent::Hide:
            // For a view that is its own window. The check is queued so that it reads the window's
            // state after this event has been handled.
            if (window() == this) {
                QMetaObject::invokeMethod(this, &SurfaceContainerView::updateWindowVisibility, Qt::QueuedConnection);
            }
            break;
        case QEvent::ApplicationPaletteChange:
            // Without a theme the terminal follows the desktop's dark or light choice.
            if (!appearance_.theme) {
                applyColors();
                update();
            }
            break;
        default:
            break;
    }
    // Qt asks here before it runs a shortcut. Accepting makes the key arrive in keyPressEvent, so
    // a menu or window shortcut on the same keys does not take it from the terminal.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (surfaceShortcut(*key) != SurfaceShortcut::none || scrollbackKey(*key) != ScrollbackKey::none ||
            belongsToTheProgram(*key)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void SurfaceContainerView::paintEvent(QPaintEvent* event) {
    // The app theme repaints every window when the light or dark choice changes.
    if (!appearance_.theme && plainAppearance_ != currentAppearance()) {
        applyColors();
    }
    // Starts the frame clock that repaintDamage measures from.
    lastFrame_.restart();
    QPainter painter(this);
    paintTerminal(painter, *engine_, metrics_, {hasFocus(), true}, event->rect());
}

void SurfaceContainerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncGridSize();
}

void SurfaceContainerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    syncGridSize();
}

// Offers a key in a fixed order: to the controller, the view's own shortcuts, the scrollback keys,
// the engine and last the base class. Each stage that takes the key ends the search.
void SurfaceContainerView::keyPressEvent(QKeyEvent* event) {
    const bool composing = !engine_->preedit().isEmpty();
    // While a key the controller took is held down, its repeats go to the controller alone. Its
    // answer is ignored, so a repeat cannot slip through to the shell.
    if (event->isAutoRepeat() && interceptedKey_ == event->key()) {
        if (controller_ && controller_->onKeyDown) {
            controller_->onKeyDown(event);
        }
        return;
    }
    // During composition the controller is not asked, as the keys then belong to the text being
    // composed.
    if (!composing && controller_ && controller_->onKeyDown && controller_->onKeyDown(event)) {
        interceptedKey_ = event->key();
        return;
    }
    interceptedKey_.reset();
    debugLog(QStringLiteral("key down keyCode=%1 mods=0x%2")
                 .arg(event->nativeScanCode())
                 .arg(static_cast<unsigned>(event->modifiers()), 0, 16));
    switch (surfaceShortcut(*event)) {
        case SurfaceShortcut::copy:
            performBindingAction(QStringLiteral("copy_to_clipboard"));
            return;
        case SurfaceShortcut::paste:
            performBindingAction(QStringLiteral("paste_from_clipboard"));
            return;
        case SurfaceShortcut::pasteSelection:
            pasteFromClipboard(QClipboard::Selection);
            startRenderBurst(kBurstInputMs);
            return;
        case SurfaceShortcut::zoomIn:
            performBindingAction(QStringLiteral("increase_font_size:1"));
            return;
        case SurfaceShortcut::zoomOut:
            performBindingAction(QStringLiteral("decrease_font_size:1"));
            return;
        case SurfaceShortcut::zoomReset:
            performBindingAction(QStringLiteral("reset_font_size"));
            return;
        case SurfaceShortcut::none:
            break;
    }
    // The alternate screen of a full-screen program has no scrollback to move through, so there
    // these keys go on to the engine.
    if (const ScrollbackKey step = scrollbackKey(*event); step != ScrollbackKey::none && !engine_->alternateScreen()) {
        // The offset counts lines back from the live screen, with 0 at the bottom. A step is half
        // the screen, 12 lines of 24, and at least one line on a screen of a single row.
        const int half = std::max(1, engine_->rows() / 2);
        const int offset = engine_->viewportOffset();
        switch (step) {
            case ScrollbackKey::pageUp: engine_->setViewportOffset(offset + half); break;
            case ScrollbackKey::pageDown: engine_->setViewportOffset(offset - half); break;
            case ScrollbackKey::top: engine_->setViewportOffset(engine_->scrollbackSize()); break;
            case ScrollbackKey::bottom: engine_->setViewportOffset(0); break;
            case ScrollbackKey::none: break;
        }
        return;
    }
    if (sendKeyToEngine(*engine_, *event)) {
        startRenderBurst(kBurstInputMs);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SurfaceContainerView::keyReleaseEvent(QKeyEvent* event) {
    // Releases made by auto-repeat are not the real one: clearing the key on them would let the
    // next repeat reach the shell.
    if (interceptedKey_ == event->key() && !event->isAutoRepeat()) {
        interceptedKey_.reset();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Each event carries the whole composed text, so it replaces the previous one and an empty text
// ends the composition. It is set before the committed text goes in, so the finished word is not
// shown twice.
void SurfaceContainerView::inputMethodEvent(QInputMethodEvent* event) {
    engine_->setPreedit(event->preeditString());
    if (isCommittableText(event->commitString())) {
        engine_->text(event->commitString());
    }
    startRenderBurst(kBurstInputMs);
    event->accept();
}

QVariant SurfaceContainerView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        // Tells the input method where the cursor is, so its candidate window can open beside it.
        case Qt::ImCursorRectangle:
            return cursorRect();
        case Qt::ImFont:
            return metrics_.font;
        case Qt::ImEnabled:
            return true;
        default:
            return QWidget::inputMethodQuery(query);
    }
}

// Turns widget pixels into a cell of the view. With cells 9 wide, 40 pixels past the padding is
// column 4. The limits keep a drag outside the widget on the nearest edge cell.
TerminalPoint SurfaceContainerView::pointAt(const QPointF& position) const {
    const int column = std::clamp(static_cast<int>((position.x() - SurfaceMetrics::kPadding) / metrics_.cellWidth), 0,
                                  engine_->columns() - 1);
    const int row = std::clamp(static_cast<int>((position.y() - SurfaceMetrics::kPadding) / metrics_.cellHeight), 0,
                               engine_->rows() - 1);
    return {row, column};
}

void SurfaceContainerView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const TerminalPoint point = pointAt(event->position());
    debugLog(QStringLiteral("mouseDown button=%1").arg(engineButton(event->button())));
    startRenderBurst(kBurstInputMs);
    // Ctrl with the left button opens the link under the pointer, even when the program tracks the
    // mouse. Without an address that can be opened, the press goes on as usual.
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier)) {
        const auto url = urlAround(engine_->lineText(engine_->lineRow(point.row)), point.column);
        if (const auto openable = url ? openableUrl(*url) : std::nullopt) {
            QDesktopServices::openUrl(*openable);
            return;
        }
    }
    // Holding Shift keeps the mouse for selecting text while a program is tracking it; the move
    // and release handlers follow the same rule.
    const bool reporting = engine_->mouseTracking() != TerminalMouseTracking::none &&
                           !event->modifiers().testFlag(Qt::ShiftModifier);
    if (reporting) {
        // mouseButton takes no position, so the pointer must be moved to the cell first.
        engine_->mouseMove(point.row, point.column, modifiersOf(event->modifiers()));
        engine_->mouseButton(engineButton(event->button()), true, modifiersOf(event->modifiers()));
        return;
    }
    if (event->button() == Qt::LeftButton) {
        engine_->clearSelection();
        // The anchor is kept in the engine's line numbers, as setSelection takes them, and not as
        // a row of the view, whose text changes when it scrolls.
        selectionAnchor_ = TerminalPoint{engine_->lineRow(point.row), point.column};
    } else if (event->button() == Qt::MiddleButton) {
        pasteFromClipboard(QClipboard::Selection);
    }
}

void SurfaceContainerView::mouseMoveEvent(QMouseEvent* event) {
    const TerminalPoint point = pointAt(event->position());
    const TerminalMouseTracking tracking = engine_->mouseTracking();
    // In move mode every motion is reported, in drag mode only motion with a button down.
    if ((tracking == TerminalMouseTracking::move ||
         (tracking == TerminalMouseTracking::drag && event->buttons() != Qt::NoButton)) &&
        !event->modifiers().testFlag(Qt::ShiftModifier)) {
        engine_->mouseMove(point.row, point.column, modifiersOf(event->modifiers()));
        startRenderBurst(kBurstMoveMs);
        return;
    }
    // The anchor exists only if the press was not reported to the program, so a drag that began as
    // the program's does not start a selection.
    if (selectionAnchor_ && event->buttons().testFlag(Qt::LeftButton)) {
        engine_->setSelection(*selectionAnchor_, {engine_->lineRow(point.row), point.column});
        startRenderBurst(kBurstMoveMs);
    }
}

void SurfaceContainerView::mouseReleaseEvent(QMouseEvent* event) {
    startRenderBurst(kBurstInputMs);
    if (engine_->mouseTracking() != TerminalMouseTracking::none && !event->modifiers().testFlag(Qt::ShiftModifier)) {
        engine_->mouseButton(engineButton(event->button()), false, modifiersOf(event->modifiers()));
        return;
    }
    if (event->button() == Qt::LeftButton) {
        selectionAnchor_.reset();
        if (engine_->hasSelection()) {
            // Fills the desktop's selection clipboard, which a middle click pastes; the ordinary
            // clipboard changes only on a copy.
            QGuiApplication::clipboard()->setText(engine_->selectionText(), QClipboard::Selection);
        }
    }
}

void SurfaceContainerView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a double click in place of the second press. When the program tracks the mouse, or
    // for another button, it is handled as that press, which would otherwise be missing.
    if (event->button() != Qt::LeftButton || engine_->mouseTracking() != TerminalMouseTracking::none) {
        mousePressEvent(event);
        return;
    }
    const TerminalPoint point = pointAt(event->position());
    engine_->selectWord({engine_->lineRow(point.row), point.column});
    if (engine_->hasSelection()) {
        QGuiApplication::clipboard()->setText(engine_->selectionText(), QClipboard::Selection);
    }
}

void SurfaceContainerView::wheelEvent(QWheelEvent* event) {
    event->accept();
    // A touchpad's precise pixels count double, as on other systems; a wheel's notch of 120
    // eighths of a degree is three lines.
    if (!event->pixelDelta().isNull()) {
        // With cells 20 high, a move of 15 pixels is 1.5 lines: one is scrolled now and the half
        // is kept for the next event.
        wheelRemainder_ += 2.0 * event->pixelDelta().y() / std::max(1, metrics_.cellHeight);
    } else {
        wheelRemainder_ += event->angleDelta().y() / 40.0;
    }
    // The cast cuts toward zero, so the remainder keeps its sign: -1.5 scrolls -1 and leaves -0.5.
    // Without the remainder, slow touchpad moves would never add up to a line.
    const int lines = static_cast<int>(wheelRemainder_);
    wheelRemainder_ -= lines;
    if (lines == 0) {
        return;
    }
    // scroll() takes no position, so a tracking program is given the pointer's cell first.
    if (engine_->mouseTracking() != TerminalMouseTracking::none) {
        const TerminalPoint point = pointAt(event->position());
        engine_->mouseMove(point.row, point.column, modifiersOf(event->modifiers()));
    }
    engine_->scroll(lines, modifiersOf(event->modifiers()));
    startRenderBurst(kBurstInputMs);
}

// The engine and the controller learn of the focus at once, while onFocus is queued and runs only
// if the view still has the keyboard and is still to be drawn.
void SurfaceContainerView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    engine_->setFocused(true);
    startRenderBurst(kBurstFocusMs);
    if (controller_ && controller_->onFocusChange) {
        controller_->onFocusChange(true);
    }
    QPointer<SurfaceContainerView> self = this;
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->hasFocus() && self->renderVisible_ && self->onFocus) {
                self->onFocus();
            }
        },
        Qt::QueuedConnection);
}

void SurfaceContainerView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(Localizer::tr("Terminal"));
    }
}

void SurfaceContainerView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Half-composed text is discarded, or it would stay on the screen with nothing left to finish
    // it.
    engine_->setPreedit({});
    engine_->setFocused(false);
    renderTimer_.stop();
    // The release of a held key now goes to another widget, so it cannot be waited for here.
    interceptedKey_.reset();
    // One last repaint shows the unfocused look, since the timer has just been stopped.
    update();
    if (controller_ && controller_->onFocusChange) {
        controller_->onFocusChange(false);
    }
}

// Qt calls this before it moves focus on Tab; with false the key goes on to keyPressEvent.
bool SurfaceContainerView::focusNextPrevChild(bool) {
    return false;  // Tab belongs to the shell
}

void SurfaceContainerView::debugLog(const QString& message) const {
    if (debugInputLogging_) {
        qCInfo(lcTerminal).noquote() << "[PlinketSurface]" << message;
    }
}

}  // namespace brimvale
