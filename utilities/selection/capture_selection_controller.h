#pragma once

#include "core/cancellation_token.h"
#include "platform/windows/desktop_window.h"
#include "utilities/model/capture_target.h"
#include "utilities/selection/selection_types.h"
#include "utilities/selection/utility_selection_view.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QUuid>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

class UtilityCaptureWindows;

// The answer to one pending question: set once, then `answered` is emitted.
class SelectionAnswer : public QObject {
    Q_OBJECT

public:
    std::variant<std::monostate, CaptureTarget, std::exception_ptr> result;

Q_SIGNALS:
    void answered();
};

// Asks the user what to capture: one overlay per display, where an area is dragged or a window
// or a display clicked, and answers with a capture target. At most one question at a time; each
// carries a generation that a cancellation or a newer question replaces, so late work of an older
// one does nothing. Main thread only; the utilities coordinator owns the one instance.
class CaptureSelectionController : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        // The displays in the desktop's order; nothing for one that is no RandR monitor.
        std::function<std::vector<std::optional<SelectionDisplay>>()> displays;
        // The pickable windows, front to back. Throws when the window list cannot be read.
        std::function<std::vector<WindowCandidate>()> windows;
        // The picture shown under one display's dimming; a null picture leaves it black.
        std::function<QPixmap(const SelectionDisplay&)> backdrop;
        // Awaited after the overlays closed with an answer, before the answer is handed on, so a
        // capture that follows sees the screen without them. None goes on at once.
        std::function<QCoro::Task<>()> overlaysLeft;
        UtilityCaptureWindows* registry = nullptr;
    };
    // The X desktop Qt runs on: its screens matched to RandR monitors, the window manager's list.
    static Dependencies x11Dependencies();

    explicit CaptureSelectionController(Dependencies dependencies = x11Dependencies(),
                                        QObject* parent = nullptr);
    // A pending question ends with a cancellation.
    ~CaptureSelectionController() override;

    // Throws UtilityCaptureError ("Finish the current selection first.", "No display is available
    // for capture."), the window list's error unchanged, or CancellationError when the user, the
    // caller's token or cancel() ends the question. The overlays say what the target is for.
    QCoro::Task<CaptureTarget> select(CaptureMode mode, bool captureOnRelease, CancellationToken token = {},
                                      SelectionPurpose purpose = SelectionPurpose::capture);

    // Abandons the pending question, if any, with a cancellation.
    void cancel();
    // Closes every overlay and answers the pending question; afterwards only closes what is open.
    void finish(std::variant<CaptureTarget, std::exception_ptr> result);

    bool isAsking() const { return pending_ != nullptr; }
    std::vector<UtilitySelectionView*> panels() const;

    // The windows a question can pick from, as `select` builds them: only ordinary windows larger
    // than 20 × 20 in both directions, front to back.
    static std::vector<WindowCandidate> windowCandidates(const std::vector<DesktopWindow>& windows);

Q_SIGNALS:
    // The overlays of the current question are on screen.
    void overlaysShown();

private:
    void present(CaptureMode mode, bool captureOnRelease, SelectionPurpose purpose,
                 const std::vector<WindowCandidate>& windows, const QUuid& token);
    void startRule(const UtilitySelectionView* origin);
    // The keyboard goes from `from` to the display `step` places beside it.
    void moveKeyboard(const UtilitySelectionView* from, int step);

    Dependencies dependencies_;
    std::shared_ptr<SelectionAnswer> pending_;
    std::vector<std::unique_ptr<UtilitySelectionView>> panels_;
    // The window that had the keyboard before the overlays took it.
    QPointer<QWidget> activeBefore_;
    QUuid generation_ = QUuid::createUuid();
};

}  // namespace brimvale
