#include "utilities/selection/capture_selection_controller.h"

#include "core/error.h"
#include "core/launch.h"
#include "platform/display/monitor_list.h"
#include "platform/windows/desktop_window.h"
#include "platform/windows/x11_window_list.h"
#include "utilities/model/utility_capture_error.h"
#include "utilities/panels/utility_capture_windows.h"
#include "utilities/selection/overlay_departure.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <utility>

#include <qcoro/qcorosignal.h>

namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcCaptureSelection, "brimvale.CaptureSelection")

// The RandR monitors, in the server's order. Monitors a client set up (splitting one output, or
// joining several) stand for the automatic ones they overlap; a mirror shows the same pixels as
// the monitor before it and gets no overlay of its own. Qt's screens do not follow monitors set
// while it runs, so the monitors are read from the server each time.
std::vector<std::optional<SelectionDisplay>> x11Displays() {
    const std::vector<Monitor> monitors = readMonitors();
    std::vector<std::optional<SelectionDisplay>> displays;
    std::vector<QRect> taken;
    for (const Monitor& monitor : monitors) {
        const bool replaced =
            monitor.automatic && std::any_of(monitors.begin(), monitors.end(), [&](const Monitor& other) {
                return !other.automatic && other.geometry.intersects(monitor.geometry);
            });
        if (replaced || std::find(taken.begin(), taken.end(), monitor.geometry) != taken.end() ||
            monitor.geometry.isEmpty()) {
            continue;
        }
        taken.push_back(monitor.geometry);
        QScreen* screen = QGuiApplication::screenAt(monitor.geometry.center());
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
        const QRect frame(
            QPoint(qRound(monitor.geometry.x() / ratio), qRound(monitor.geometry.y() / ratio)),
            QSize(qRound(monitor.geometry.width() / ratio), qRound(monitor.geometry.height() / ratio)));
        displays.push_back(SelectionDisplay{screen, monitor.id, frame, ratio});
    }
    return displays;
}

}  // namespace

CaptureSelectionController::Dependencies CaptureSelectionController::x11Dependencies() {
    Dependencies dependencies;
    dependencies.displays = x11Displays;
    dependencies.windows = [] {
        X11WindowList list;
        return windowCandidates(list.snapshot().windows);
    };
    dependencies.backdrop = [](const SelectionDisplay& display) {
        if (!display.screen) {
            return QPixmap();
        }
        // Qt reads the root window relative to the screen it is asked on.
        const QPoint origin = display.frame.topLeft() - display.screen->geometry().topLeft();
        return display.screen->grabWindow(0, origin.x(), origin.y(), display.frame.width(),
                                          display.frame.height());
    };
    dependencies.overlaysLeft = waitForOverlaysToLeaveScreen;
    dependencies.registry = &UtilityCaptureWindows::shared();
    return dependencies;
}

CaptureSelectionController::CaptureSelectionController(Dependencies dependencies, QObject* parent)
    : QObject(parent), dependencies_(std::move(dependencies)) {
    if (dependencies_.registry == nullptr) {
        dependencies_.registry = &UtilityCaptureWindows::shared();
    }
}

CaptureSelectionController::~CaptureSelectionController() {
    generation_ = QUuid::createUuid();
    finish(std::make_exception_ptr(CancellationError()));
}

std::vector<WindowCandidate> CaptureSelectionController::windowCandidates(
    const std::vector<DesktopWindow>& windows) {
    std::vector<WindowCandidate> candidates;
    for (const DesktopWindow& window : windows) {
        // Docks and the desktop sit on layers of their own; application windows are the pickable ones.
        const bool ordinary = window.kind == DesktopWindow::Kind::normal ||
                              window.kind == DesktopWindow::Kind::dialog ||
                              window.kind == DesktopWindow::Kind::utility;
        if (!ordinary || window.minimised || window.id == 0 || window.frame.width() <= 20 ||
            window.frame.height() <= 20) {
            continue;
        }
        candidates.push_back(WindowCandidate{window.id, QRectF(window.frame), window.title});
    }
    return candidates;
}

std::vector<UtilitySelectionView*> CaptureSelectionController::panels() const {
    std::vector<UtilitySelectionView*> views;
    for (const auto& panel : panels_) {
        views.push_back(panel.get());
    }
    return views;
}

QCoro::Task<CaptureTarget> CaptureSelectionController::select(CaptureMode mode, bool captureOnRelease,
                                                              CancellationToken token,
                                                              SelectionPurpose purpose) {
    if (pending_) {
        throw UtilityCaptureError(QT_TRANSLATE_NOOP("Localizable", "Finish the current selection first."));
    }
    // X11 has no screen-recording permission to check.
    const QUuid question = QUuid::createUuid();
    generation_ = question;
    const std::vector<WindowCandidate> windows = dependencies_.windows();
    if (token.isCancelled() || generation_ != question) {
        throw CancellationError();
    }
    const auto answer = std::make_shared<SelectionAnswer>();
    pending_ = answer;
    // The token may be cancelled on any thread: the callback only posts the work to this one.
    const auto self = std::make_shared<QPointer<CaptureSelectionController>>(this);
    const CancellationRegistration registration = token.onCancel([self, question] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, question] {
                CaptureSelectionController* controller = self->data();
                if (controller != nullptr && controller->generation_ == question) {
                    controller->generation_ = QUuid::createUuid();
                    controller->finish(std::make_exception_ptr(CancellationError()));
                }
            },
            Qt::QueuedConnection);
    });
    present(mode, captureOnRelease, purpose, windows, question);
    if (std::holds_alternative<std::monostate>(answer->result)) {
        co_await qCoro(answer.get(), &SelectionAnswer::answered);
    }
    if (const auto* failure = std::get_if<std::exception_ptr>(&answer->result)) {
        std::rethrow_exception(*failure);
    }
    const CaptureTarget target = std::get<CaptureTarget>(answer->result);
    // A copy: the controller may go while it runs.
    if (const std::function<QCoro::Task<>()> overlaysLeft = dependencies_.overlaysLeft) {
        co_await overlaysLeft();
    }
    co_return target;
}

void CaptureSelectionController::present(CaptureMode mode, bool captureOnRelease, SelectionPurpose purpose,
                                         const std::vector<WindowCandidate>& windows, const QUuid& token) {
    for (const std::optional<SelectionDisplay>& display : dependencies_.displays()) {
        if (!display) {
            continue;
        }
        auto view =
            std::make_unique<UtilitySelectionView>(*display, mode, windows, captureOnRelease, purpose);
        if (dependencies_.backdrop) {
            view->setBackdrop(dependencies_.backdrop(*display));
        }
        UtilitySelectionView* raw = view.get();
        connect(raw, &UtilitySelectionView::areaGestureStarted, this, [this, raw] { startRule(raw); });
        connect(raw, &UtilitySelectionView::completed, this,
                [this](const CaptureTarget& target) { finish(target); });
        connect(raw, &UtilitySelectionView::cancelled, this, &CaptureSelectionController::cancel);
        connect(raw, &UtilitySelectionView::neighbourWanted, this,
                [this, raw](int step) { moveKeyboard(raw, step); });
        raw->winId();  // the registry hands on X ids: the window needs one before it shows
        panels_.push_back(std::move(view));
        dependencies_.registry->add(raw);
    }
    if (panels_.empty()) {
        finish(std::make_exception_ptr(
            UtilityCaptureError(QT_TRANSLATE_NOOP("Localizable", "No display is available for capture."))));
        return;
    }
    launch(
        [](QPointer<CaptureSelectionController> self, QUuid question,
           UtilityCaptureWindows::Handler handler) -> QCoro::Task<> {
            if (handler && self) {
                try {
                    co_await handler(self->dependencies_.registry->windowNumbers());
                } catch (const std::exception& failure) {
                    // Showing the overlays matters more than keeping them out of a recording.
                    qCWarning(lcCaptureSelection) << "Excluding the overlays failed:" << failure.what();
                }
            }
            if (!self || self->generation_ != question || !self->pending_) {
                co_return;
            }
            const QPoint pointer = QCursor::pos();
            self->activeBefore_ = QApplication::activeWindow();
            for (const auto& panel : self->panels_) {
                panel->show();
                panel->raise();
            }
            // The keys go to the display under the pointer, or the first one when the pointer is
            // on none, so Return and the arrows choose without the mouse.
            UtilitySelectionView* key = self->panels_.front().get();
            for (const auto& panel : self->panels_) {
                if (panel->geometry().contains(pointer)) {
                    key = panel.get();
                }
            }
            key->becomeKey();
            key->showAsChosen();
            Q_EMIT self->overlaysShown();
        }(this, token, dependencies_.registry->handler()),
        [](std::exception_ptr) {});
}

void CaptureSelectionController::moveKeyboard(const UtilitySelectionView* from, int step) {
    // The displays in their places from left to right, top to bottom, the arrows stopping at the
    // ends.
    std::vector<UtilitySelectionView*> order = panels();
    std::stable_sort(order.begin(), order.end(), [](const UtilitySelectionView* a, const UtilitySelectionView* b) {
        const QRect one = a->geometry();
        const QRect other = b->geometry();
        return one.x() != other.x() ? one.x() < other.x() : one.y() < other.y();
    });
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end()) {
        return;
    }
    const auto index = std::distance(order.begin(), at) + step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(order.size())) {
        return;
    }
    UtilitySelectionView* next = order[static_cast<std::size_t>(index)];
    for (UtilitySelectionView* panel : order) {
        if (panel != next) {
            panel->clearSelection();
        }
    }
    next->becomeKey();
    next->showAsChosen();
}

void CaptureSelectionController::startRule(const UtilitySelectionView* origin) {
    for (const auto& panel : panels_) {
        if (panel.get() != origin) {
            panel->clearSelection();
        }
    }
}

void CaptureSelectionController::cancel() {
    generation_ = QUuid::createUuid();
    finish(std::make_exception_ptr(CancellationError()));
}

void CaptureSelectionController::finish(std::variant<CaptureTarget, std::exception_ptr> result) {
    const std::shared_ptr<SelectionAnswer> answer = std::move(pending_);
    pending_.reset();
    std::vector<std::unique_ptr<UtilitySelectionView>> closing = std::move(panels_);
    panels_.clear();
    // Left without a choice, the window the user came from has the keyboard again (after a
    // choice, the capture or recording that follows decides).
    const QPointer<QWidget> before = std::exchange(activeBefore_, nullptr);
    if (!closing.empty() && std::holds_alternative<std::exception_ptr>(result) && before != nullptr &&
        before->isVisible() && !before->isMinimized()) {
        giveKeyboardBackFromOverlays(*before);
    }
    for (auto& panel : closing) {
        dependencies_.registry->remove(panel.get());
        panel->releaseKeyboard();
        panel->hide();
        panel->disconnect(this);
        // Finishing can run inside one of the panel's own event handlers.
        panel.release()->deleteLater();
    }
    if (answer) {
        std::visit([&answer](auto&& value) { answer->result = value; }, result);
        Q_EMIT answer->answered();
    }
}

}  // namespace brimvale
