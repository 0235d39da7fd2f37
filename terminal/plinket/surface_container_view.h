#pragma once

#include "foundation/theme/adaptive_color.h"
#include "platform/terminal_engine/terminal_engine.h"
#include "terminal/plinket/surface_metrics.h"
#include "terminal/plinket/terminal_appearance.h"
#include "terminal/plinket/terminal_controller.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <QMessageBox>

namespace brimvale {

// The widget that shows one terminal: it feeds the shell's output to its engine, paints the
// cells, repaints on damage and during short bursts after input, turns keys, input-method text,
// mouse and wheel into engine input, copies and pastes through the clipboard (asking before an
// unsafe paste), and reports its grid size to the bound controller. Main thread.
class SurfaceContainerView : public QWidget {
    Q_OBJECT

public:
    explicit SurfaceContainerView(PlinketTerminalController* controller,
                                  const PlinketTerminalAppearance& appearance = {}, QWidget* parent = nullptr);
    ~SurfaceContainerView() override;

    void attachController(PlinketTerminalController* controller);
    // Shell output, given to the engine in slices of at most 4096 bytes.
    void feedOutput(const QByteArray& bytes);
    // "copy_to_clipboard", "paste_from_clipboard", "reset_font_size", "set_font_size:<n>",
    // "increase_font_size:<n>", "decrease_font_size:<n>".
    bool performBindingAction(const QString& name);

    bool isRenderVisible() const { return renderVisible_; }
    void setRenderVisible(bool visible);
    bool wantsFocus() const { return wantsFocus_; }
    void setWantsFocus(bool wants);
    void requestFocus();
    // Called after the view has taken the keyboard focus.
    std::function<void()> onFocus;

    const PlinketTerminalAppearance& terminalAppearance() const { return appearance_; }
    void setTerminalAppearance(const PlinketTerminalAppearance& appearance);

    TerminalEngine& engine() { return *engine_; }
    const TerminalEngine& engine() const { return *engine_; }
    const SurfaceMetrics& metrics() const { return metrics_; }
    std::optional<PlinketTerminalSize> currentSize() const;
    QString visibleText() const;
    // The cursor cell in widget coordinates.
    QRect cursorRect() const;
    // The paste question while it is open.
    QMessageBox* pasteConfirmation() const { return pasteConfirmation_; }

    QSize sizeHint() const override;

    // Whether the window holding the view is shown and not minimised.
    bool isWindowVisible() const { return windowVisible_; }
    // Drawn only when the owner wants it, the window is on screen and the view is shown.
    bool isOnScreen() const;
    // Output arrived while off screen; the view draws when it comes back.
    bool needsDrawOnReveal() const { return needsDrawOnReveal_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The surface outlives the pages that show it: its name follows a change of language here.
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forwardTransportWrite(const QByteArray& bytes);
    void watchWindow();
    void updateWindowVisibility();
    void updateRenderVisibility();
    void syncGridSize();
    void scheduleSizeReport();
    void reportSize();
    void repaintDamage();
    void drawPendingDamage();
    void startRenderBurst(int milliseconds);
    void renderTick();
    void copySelection();
    // Through the same check of lines as every paste, whether from the clipboard or the X
    // primary selection (the middle button).
    void pasteFromClipboard(QClipboard::Mode mode = QClipboard::Clipboard);
    void confirmPaste(const QString& text);
    void dismissPasteConfirmation();
    void applyFont(const PlinketTerminalAppearance& appearance);
    void applyColors();
    TerminalPoint pointAt(const QPointF& position) const;
    void debugLog(const QString& message) const;

    std::unique_ptr<TerminalEngine> engine_;
    QPointer<PlinketTerminalController> controller_;
    PlinketTerminalAppearance appearance_;
    SurfaceMetrics metrics_;
    std::optional<double> fontSizeOverride_;
    bool renderVisible_ = true;
    bool windowVisible_ = true;
    // The desktop's choice the colours were made for while no theme is set.
    std::optional<Appearance> plainAppearance_;
    // Wheel travel not yet worth a whole line: notches of a fine wheel and touchpad pixels add up.
    double wheelRemainder_ = 0;
    bool needsDrawOnReveal_ = false;
    QPointer<QWidget> watchedWindow_;
    bool wantsFocus_ = false;
    QTimer renderTimer_;
    // Damage is drawn at most once a frame: a flood of output would otherwise paint after every
    // hand-over from the shell, far more often than the screen shows.
    QTimer frameTimer_;
    QElapsedTimer lastFrame_;
    QRect pendingDamage_;
    QDeadlineTimer burstDeadline_;
    QTimer sizeReportTimer_;
    std::optional<PlinketTerminalSize> lastReportedSize_;
    std::optional<int> interceptedKey_;
    std::optional<TerminalPoint> selectionAnchor_;
    QPointer<QMessageBox> pasteConfirmation_;
    const bool debugInputLogging_;
};

}  // namespace brimvale
