// The capture selection on a desktop of its own (testing/desktop/with-desktop, icewm): overlays
// over two displays driven with XTest drags, clicks and keys, the real window list, and the real
// RandR monitors.
#include "utilities/selection/capture_selection_controller.h"

#include "core/error.h"
#include "platform/display/monitor_list.h"
#include "platform/input/input_injector.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"
#include "utilities/model/utility_capture_error.h"
#include "utilities/panels/utility_capture_windows.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

// Where one question leaves its result for a test to poll. `startAsking` creates it and `ask`
// fills it: `target` on an answer, `error` on any exception. `done` is set last, so the other two
// are settled once a test sees it. The test and the running coroutine share ownership, so neither
// has to outlast the other.
struct Outcome {
    bool done = false;
    std::optional<CaptureTarget> target;
    std::exception_ptr error;
};

// The token and the outcome are taken by value and so live in the coroutine's frame across the
// wait. The controller is only a reference and has to outlive the question.
QCoro::Task<> ask(CaptureSelectionController& controller, CaptureMode mode, bool captureOnRelease,
                  CancellationToken token, std::shared_ptr<Outcome> outcome) {
    try {
        outcome->target = co_await controller.select(mode, captureOnRelease, token);
    } catch (...) {
        // Kept as a pointer so that the exact exception type survives for `failedWith`. Catching
        // everything here also keeps a cancellation from escaping into the detached task, where no
        // test would see it.
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

std::shared_ptr<Outcome> startAsking(CaptureSelectionController& controller, CaptureMode mode,
                                     bool captureOnRelease = false, CancellationToken token = {}) {
    auto outcome = std::make_shared<Outcome>();
    // The task keeps running on its own; the outcome is read once `done` is set.
    [](QCoro::Task<> task) -> QCoro::Task<> {
        // The task is a parameter, not a capture: the lambda object is gone at the end of this
        // statement, while its coroutine frame, which holds the parameter, lives until the
        // question ends. QCoro tasks start at once, so `select` has already run to its first
        // suspension when `startAsking` returns.
        co_await std::move(task);
    }(ask(controller, mode, captureOnRelease, std::move(token), outcome));
    return outcome;
}

// Tells whether the question failed with an `E` or a type derived from it. An outcome without an
// error, or with another exception, gives false instead of throwing into the test. `sentence` is
// compared only for UtilityCaptureError and ignored for other types.
template <typename E>
bool failedWith(const Outcome& outcome, const char* sentence = nullptr) {
    if (!outcome.error) {
        return false;
    }
    try {
        std::rethrow_exception(outcome.error);
    } catch (const E& error) {
        // Decided at compile time, because `sentence()` is called only in this branch and other
        // error types, such as CancellationError, need not have it.
        if constexpr (std::is_same_v<E, UtilityCaptureError>) {
            return sentence == nullptr || std::string(error.sentence()) == sentence;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Supplies each test with its own registry and input injector. Both are fixture members, so they
// outlive the controllers, which are locals of the test bodies and hold a plain pointer to the
// registry.
class CaptureSelectionOnDesktop : public ::testing::Test {
protected:
    // Two displays side by side, as the overlays see them.
    CaptureSelectionController::Dependencies twoDisplays(std::vector<WindowCandidate> windows = {}) {
        // `backdrop` and `overlaysLeft` stay empty here: no picture of the screen is taken, and an
        // answer is handed on as soon as the overlays have closed.
        CaptureSelectionController::Dependencies dependencies;
        // The blank entry sits in the middle on purpose: panels skip it, so `panels[0]` is display
        // 11 and `panels[1]` is display 22, although 22 is third in this list. The displays meet
        // at x = 640, and their different ids and scales show which one an answer came from.
        dependencies.displays = [] {
            return std::vector<std::optional<SelectionDisplay>>{
                SelectionDisplay{nullptr, 11, QRect(0, 0, 640, 800), 2.0},
                std::nullopt,  // a screen that is no monitor gets no overlay
                SelectionDisplay{nullptr, 22, QRect(640, 0, 640, 800), 1.0},
            };
        };
        // Copied into the function, which is called long after this method's parameter is gone.
        dependencies.windows = [windows] { return windows; };
        dependencies.registry = &registry_;
        return dependencies;
    }

    // Waits until exactly `count` overlays exist and the window system has exposed each one. Input
    // posted earlier could land on whatever lies beneath. The count is needed too, since `all_of`
    // is true for an empty list.
    bool overlaysUp(CaptureSelectionController& controller, std::size_t count) {
        return waitUntil([&] {
            const auto panels = controller.panels();
            return panels.size() == count &&
                   std::all_of(panels.begin(), panels.end(), [](UtilitySelectionView* view) {
                       return view->windowHandle() != nullptr && view->windowHandle()->isExposed();
                   });
        });
    }

    // Both points are in desktop coordinates, not those of one overlay. The halfway step makes the
    // overlay see a movement under way before the end point. Callers wait for a visible effect
    // afterwards, as the overlays handle the input in their own time.
    void drag(QPointF from, QPointF to) {
        injector_->postPointer({PointerAction::moved, from});
        injector_->postPointer({PointerAction::leftDown, from});
        injector_->postPointer({PointerAction::leftDragged, (from + to) / 2});
        injector_->postPointer({PointerAction::leftDragged, to});
        injector_->postPointer({PointerAction::leftUp, to, 0, 1, true});
    }

    // Press and release at the same point, with no movement between. The button can be changed
    // through the two actions, which have to be a matching pair.
    void click(QPointF at, PointerAction down = PointerAction::leftDown,
               PointerAction up = PointerAction::leftUp) {
        injector_->postPointer({PointerAction::moved, at});
        injector_->postPointer({down, at});
        injector_->postPointer({up, at, 0, 1, true});
    }

    // Sends one full keystroke; the release is a copy of the press, so both carry the same key.
    // The tests use 36 for Return, 53 for Escape, 123 for Left and 124 for Right.
    void press(std::uint16_t virtualKey) {
        KeyEvent down;
        down.virtualKey = virtualKey;
        injector_->postKey(down);
        KeyEvent up = down;
        up.down = false;
        up.releaseMarker = true;
        injector_->postKey(up);
    }

    UtilityCaptureWindows registry_;
    std::unique_ptr<InputInjector> injector_ = makeInputInjector();
};

TEST_F(CaptureSelectionOnDesktop, AnAreaDraggedOnOneDisplayClearsTheOtherAndReturnConfirmsIt) {
    CaptureSelectionController controller(twoDisplays());
    int changes = 0;
    QObject::connect(&registry_, &UtilityCaptureWindows::changed, [&] { ++changes; });
    const auto outcome = startAsking(controller, CaptureMode::area);
    ASSERT_TRUE(overlaysUp(controller, 2));
    const auto panels = controller.panels();
    // One change for each overlay registered. Closing them adds two more, which gives the 4
    // checked at the end.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(registry_.windowNumbers().size(), 2u);

    drag(QPointF(700, 100), QPointF(900, 250));
    ASSERT_TRUE(waitUntil([&] { return panels[1]->captureButton().isVisible(); }));
    // A panel's selection is in its own coordinates: 700 on the desktop is 700 - 640 = 60 on the
    // second display. The size is 900 - 700 by 250 - 100.
    EXPECT_EQ(panels[1]->selection(), QRectF(60, 100, 200, 150));

    // A gesture on the other display takes the selection there; a click alone leaves nothing.
    click(QPointF(300, 300));
    ASSERT_TRUE(waitUntil([&] { return panels[1]->selection().isNull(); }));
    EXPECT_FALSE(panels[1]->captureButton().isVisible());
    press(36);  // Return with no selection does nothing
    // Dragged up and to the left, so the corners have to be put in order: the selection starts at
    // (40, 120) and measures 60 × 80.
    drag(QPointF(100, 200), QPointF(40, 120));
    ASSERT_TRUE(waitUntil([&] { return panels[0]->captureButton().isVisible(); }));
    // Dragging inside the selection moves it.
    drag(QPointF(60, 150), QPointF(70, 170));
    // The drag began inside the selection and went by (10, 20), so the origin goes from (40, 120)
    // to (50, 140) and the size stays. Had it drawn a new area, the origin would be (60, 150).
    ASSERT_TRUE(waitUntil([&] { return panels[0]->selection().topLeft() == QPointF(50, 140); }));
    ASSERT_TRUE(waitUntil([&] { return panels[0]->captureButton().isVisible(); }));
    // Also covers the earlier Return, which was handled before these drags and must not have ended
    // the question.
    EXPECT_FALSE(outcome->done);
    press(36);

    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    ASSERT_TRUE(outcome->target) << "no target";
    EXPECT_EQ(outcome->target->mode, CaptureMode::area);
    EXPECT_EQ(outcome->target->displayID, 11u);
    EXPECT_FALSE(outcome->target->windowID);
    EXPECT_EQ(outcome->target->rect.size(), QSizeF(60, 80));
    EXPECT_EQ(outcome->target->rect.topLeft(), QPointF(50, 140));
    // The scale travels beside the rectangle and is not applied to it: the size above is still 60
    // × 80 on a display of scale 2.
    EXPECT_EQ(outcome->target->scale, 2.0);
    EXPECT_TRUE(controller.panels().empty());
    EXPECT_TRUE(registry_.windowNumbers().empty());
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(controller.isAsking());
}

TEST_F(CaptureSelectionOnDesktop, CaptureOnReleaseCompletesWhenTheMouseIsReleasedAndOnlyFromTwoPoints) {
    CaptureSelectionController controller(twoDisplays());
    const auto outcome = startAsking(controller, CaptureMode::area, true);
    ASSERT_TRUE(overlaysUp(controller, 2));
    const auto panels = controller.panels();
    EXPECT_EQ(panels[1]->captureButton().parent(), nullptr) << "no buttons when the release captures";

    drag(QPointF(800, 300), QPointF(801, 340));  // one point wide: stays open
    // Without a capture button to wait for, the height of 340 - 300 = 40 is the sign that the drag
    // has arrived. Only then does the check that nothing was answered mean something.
    ASSERT_TRUE(waitUntil([&] { return panels[1]->selection().height() == 40; }));
    EXPECT_FALSE(outcome->done);
    drag(QPointF(1000, 500), QPointF(900, 420));
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    ASSERT_TRUE(outcome->target);
    EXPECT_EQ(outcome->target->displayID, 22u);
    // The answer is in desktop coordinates, unlike a panel's selection: x is 900, where the panel
    // itself would say 260.
    EXPECT_EQ(outcome->target->rect, QRectF(900, 420, 100, 80));
    EXPECT_TRUE(registry_.windowNumbers().empty());
}

TEST_F(CaptureSelectionOnDesktop, AWindowClickTakesTheFrontmostLargeEnoughWindowWhole) {
    QWidget back;
    back.setWindowTitle(QStringLiteral("Back window"));
    back.setGeometry(100, 150, 400, 300);
    back.show();
    // Shown after the other window, so it is stacked above it. The two overlap from (300, 250) to
    // (500, 450).
    QWidget front;
    front.setWindowTitle(QStringLiteral("Front window"));
    front.setGeometry(300, 250, 500, 300);  // reaches onto the second display
    front.show();
    ASSERT_TRUE(
        waitUntil([&] { return front.windowHandle()->isExposed() && back.windowHandle()->isExposed(); }));
    CaptureSelectionController::Dependencies dependencies = CaptureSelectionController::x11Dependencies();
    dependencies.registry = &registry_;
    // These are the fixture's made-up displays, whatever the name says. The window list still
    // comes from the X desktop.
    const auto real = twoDisplays();
    dependencies.displays = real.displays;
    dependencies.backdrop = nullptr;
    std::vector<WindowCandidate> listed;
    // The window manager lists new windows in its own time, so the list is read again until both
    // are in it.
    ASSERT_TRUE(waitUntil([&] {
        listed = dependencies.windows();
        return listed.size() >= 2;
    }));
    ASSERT_EQ(*listed[0].title, QStringLiteral("Front window"));

    CaptureSelectionController controller(dependencies);
    const auto outcome = startAsking(controller, CaptureMode::window);
    ASSERT_TRUE(overlaysUp(controller, 2));
    click(QPointF(1200, 750));  // over no window: nothing happens
    // Input arrives in order, so once this hover shows, the click over no window has been handled
    // as well and `done` can be checked for it.
    injector_->postPointer({PointerAction::moved, QPointF(350, 300)});
    const auto panels = controller.panels();
    ASSERT_TRUE(waitUntil([&] { return panels[0]->hoveredWindow().has_value(); }));
    EXPECT_EQ(panels[0]->hoveredWindow()->title, QStringLiteral("Front window"));
    EXPECT_FALSE(outcome->done);
    click(QPointF(350, 300));  // where both windows are
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    ASSERT_TRUE(outcome->target);
    EXPECT_EQ(outcome->target->mode, CaptureMode::window);
    EXPECT_EQ(outcome->target->windowID, listed[0].id);
    EXPECT_EQ(outcome->target->rect, listed[0].frame);
    // The front window spans about 300 to 800 and is not cut at the display's edge at 640. The
    // display id is still that of the display clicked.
    EXPECT_GT(outcome->target->rect.right(), 640) << "the whole window, beyond the display clicked";
    EXPECT_EQ(outcome->target->displayID, 11u);
}

TEST_F(CaptureSelectionOnDesktop, WindowCandidatesLeaveOutSmallWindowsDocksAndMinimisedOnes) {
    auto window = [](std::uint32_t id, QRect frame, DesktopWindow::Kind kind = DesktopWindow::Kind::normal,
                     bool minimised = false) {
        DesktopWindow value;
        value.id = id;
        value.title = QStringLiteral("w%1").arg(id);
        value.frame = frame;
        value.kind = kind;
        value.minimised = minimised;
        return value;
    };
    // Each window left out fails for one reason. The limit is strict and applies to both sides: 21
    // × 21 passes, while 20 × 300 and 300 × 20 do not. The dock and the minimised window are large
    // enough and fall out for what they are. A dialog counts as an ordinary window.
    const auto candidates = CaptureSelectionController::windowCandidates({
        window(1, QRect(0, 0, 21, 21)),
        window(2, QRect(0, 0, 20, 300)),
        window(3, QRect(0, 0, 300, 20)),
        window(4, QRect(0, 0, 300, 40), DesktopWindow::Kind::dock),
        window(5, QRect(0, 0, 300, 300), DesktopWindow::Kind::normal, true),
        window(6, QRect(5, 5, 300, 300), DesktopWindow::Kind::dialog),
    });
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], (WindowCandidate{1, QRectF(0, 0, 21, 21), QStringLiteral("w1")}));
    EXPECT_EQ(candidates[1].id, 6u);
}

// Defines a RandR monitor tied to no output, which is what `none` means to xrandr. The geometry is
// width/millimetres x height/millimetres + x + y. False if xrandr cannot be started, takes over 20
// seconds or reports an error.
bool setMonitor(const QString& name, const QString& geometry) {
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"),
                 {QStringLiteral("--setmonitor"), name, geometry, QStringLiteral("none")});
    return xrandr.waitForFinished(20000) && xrandr.exitCode() == 0;
}

TEST_F(CaptureSelectionOnDesktop, ADisplayClickNamesTheRandrMonitorAndItsWholeFrame) {
    ASSERT_TRUE(setMonitor(QStringLiteral("left"), QStringLiteral("640/170x800/210+0+0")));
    ASSERT_TRUE(setMonitor(QStringLiteral("right"), QStringLiteral("640/170x800/210+640+0")));
    // The id is given out by the system, so it is looked up by name; 0 stands for not found.
    std::uint32_t rightID = 0;
    for (const Monitor& monitor : readMonitors()) {
        if (monitor.name == QStringLiteral("right")) {
            rightID = monitor.id;
        }
    }
    ASSERT_NE(rightID, 0u);

    CaptureSelectionController::Dependencies dependencies = CaptureSelectionController::x11Dependencies();
    dependencies.registry = &registry_;
    CaptureSelectionController controller(dependencies);
    const auto outcome = startAsking(controller, CaptureMode::display);
    ASSERT_TRUE(overlaysUp(controller, 2));
    // Named for what they choose, not all "Capture area".
    for (UtilitySelectionView* view : controller.panels()) {
        EXPECT_EQ(view->accessibleName(), QStringLiteral("Capture display"));
    }
    click(QPointF(900, 500));
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    ASSERT_TRUE(outcome->target);
    EXPECT_EQ(outcome->target->mode, CaptureMode::display);
    EXPECT_EQ(outcome->target->displayID, rightID);
    EXPECT_EQ(outcome->target->rect, QRectF(640, 0, 640, 800));
}

// A display chosen with the keyboard alone: the keys start on the display under the pointer, the
// arrows go to the one beside it and stop at the last, and Return takes the one they are on.
TEST_F(CaptureSelectionOnDesktop, ArrowsGoBetweenDisplaysAndReturnTakesTheOneWithTheKeyboard) {
    // Moved before the question is asked, because the pointer's place at opening decides which
    // overlay gets the keyboard.
    injector_->postPointer({PointerAction::moved, QPointF(200, 300)});
    CaptureSelectionController controller(twoDisplays());
    const auto outcome = startAsking(controller, CaptureMode::display);
    ASSERT_TRUE(overlaysUp(controller, 2));
    const auto panels = controller.panels();
    ASSERT_TRUE(waitUntil([&] { return panels[0]->hasFocus(); })) << "the keys are not on the display under the pointer";
    press(124);  // Right
    ASSERT_TRUE(waitUntil([&] { return panels[1]->hasFocus(); })) << "Right did not go to the next display";
    // In the panel's coordinates, so the origin is (0, 0) although the display starts at x = 640.
    // The answer at the end has the desktop's (640, 0).
    EXPECT_EQ(panels[1]->selection(), QRectF(0, 0, 640, 800)) << "the display with the keyboard does not show as chosen";
    EXPECT_TRUE(panels[0]->selection().isNull());
    // Keys are handled in order, so the display that Return takes shows the path: stay on 22, Left
    // to 11, Right to 22. If the arrows wrapped round at both ends, the same three keys would end
    // on 11.
    press(124);  // past the last display: stays
    press(123);  // Left
    press(124);  // Right
    ASSERT_TRUE(waitUntil([&] { return panels[1]->hasFocus(); }));
    EXPECT_FALSE(outcome->done);
    press(36);  // Return
    ASSERT_TRUE(waitUntil([&] { return outcome->done; })) << "Return chose nothing";
    ASSERT_TRUE(outcome->target);
    EXPECT_EQ(outcome->target->mode, CaptureMode::display);
    EXPECT_EQ(outcome->target->displayID, 22u);
    EXPECT_EQ(outcome->target->rect, QRectF(640, 0, 640, 800));
}

TEST_F(CaptureSelectionOnDesktop, ASecondQuestionIsRefusedAndTheFirstStillEndsByEscape) {
    CaptureSelectionController controller(twoDisplays());
    const auto first = startAsking(controller, CaptureMode::area);
    ASSERT_TRUE(overlaysUp(controller, 2));
    const auto second = startAsking(controller, CaptureMode::display);
    ASSERT_TRUE(waitUntil([&] { return second->done; }));
    EXPECT_TRUE(failedWith<UtilityCaptureError>(*second, "Finish the current selection first."));
    // The refusal must leave the first question's overlays open.
    EXPECT_EQ(controller.panels().size(), 2u);

    drag(QPointF(100, 100), QPointF(200, 200));
    // With a selection on screen, Escape still ends the whole question and does not merely clear
    // the selection.
    ASSERT_TRUE(waitUntil([&] { return controller.panels()[0]->captureButton().isVisible(); }));
    press(53);
    ASSERT_TRUE(waitUntil([&] { return first->done; }));
    EXPECT_TRUE(failedWith<CancellationError>(*first));
    EXPECT_TRUE(controller.panels().empty());
}

TEST_F(CaptureSelectionOnDesktop, ARightClickOrTheCoordinatorsCancelEndsTheQuestion) {
    CaptureSelectionController controller(twoDisplays());
    auto outcome = startAsking(controller, CaptureMode::window);
    ASSERT_TRUE(overlaysUp(controller, 2));
    click(QPointF(900, 300), PointerAction::rightDown, PointerAction::rightUp);
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_TRUE(failedWith<CancellationError>(*outcome));

    // The same controller is asked again, which works only if the right click fully ended the
    // question before.
    outcome = startAsking(controller, CaptureMode::display);
    ASSERT_TRUE(overlaysUp(controller, 2));
    controller.cancel();
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_TRUE(failedWith<CancellationError>(*outcome));
    EXPECT_TRUE(registry_.windowNumbers().empty());
}

TEST_F(CaptureSelectionOnDesktop, TheCallersTokenClosesOpenOverlaysAndAnEarlierOneShowsNone) {
    CaptureSelectionController controller(twoDisplays());
    CancellationSource source;
    auto outcome = startAsking(controller, CaptureMode::area, false, source.token());
    ASSERT_TRUE(overlaysUp(controller, 2));
    source.cancel();
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_TRUE(failedWith<CancellationError>(*outcome));
    EXPECT_TRUE(controller.panels().empty());

    CancellationSource early;
    // Cancelled before the question is asked, so `select` has to notice a token that is already
    // spent and not just one that changes later.
    early.cancel();
    outcome = startAsking(controller, CaptureMode::area, false, early.token());
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_TRUE(failedWith<CancellationError>(*outcome));
    EXPECT_TRUE(controller.panels().empty());
    EXPECT_FALSE(controller.isAsking());
}

TEST_F(CaptureSelectionOnDesktop, WithoutADisplayTheQuestionFailsAndTheHandlerSeesThePanelsFirst) {
    CaptureSelectionController::Dependencies none = twoDisplays();
    // The list is not empty but holds only a screen that is no monitor, which counts as having no
    // display.
    none.displays = [] { return std::vector<std::optional<SelectionDisplay>>{std::nullopt}; };
    CaptureSelectionController empty(none);
    auto outcome = startAsking(empty, CaptureMode::display);
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_TRUE(failedWith<UtilityCaptureError>(*outcome, "No display is available for capture."));

    // A recording is told the overlays' ids before they show, so it can leave them out.
    std::vector<std::uint32_t> told;
    // Starts as true so that the check below passes only if the handler really ran and found the
    // overlay hidden.
    bool visibleWhenTold = true;
    CaptureSelectionController controller(twoDisplays());
    registry_.setHandler([&](std::vector<std::uint32_t> ids) -> QCoro::Task<> {
        told = std::move(ids);
        // Reading the first panel here relies on the controller listing its panels before it
        // registers them and shows them.
        visibleWhenTold = controller.panels()[0]->isVisible();
        co_return;
    });
    outcome = startAsking(controller, CaptureMode::display);
    ASSERT_TRUE(overlaysUp(controller, 2));
    EXPECT_FALSE(visibleWhenTold);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], static_cast<std::uint32_t>(controller.panels()[0]->winId()));
    controller.cancel();
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    // The handler refers to locals of this test, while the registry belongs to the fixture and
    // outlives them, so it is taken out before they go.
    registry_.setHandler(nullptr);
}

TEST_F(CaptureSelectionOnDesktop, TheOverlayDimsTheDesktopButNotTheSelectionAndItsHintReads) {
    QWidget desktop;
    desktop.setStyleSheet(QStringLiteral("background: white"));
    desktop.setAutoFillBackground(true);
    desktop.setGeometry(0, 0, 1280, 800);
    desktop.show();
    ASSERT_TRUE(waitUntil([&] { return desktop.windowHandle()->isExposed(); }));
    QScreen* screen = QGuiApplication::primaryScreen();
    // Being exposed does not mean being painted. The backdrop is a picture of the screen, so white
    // has to be there before the question is asked.
    ASSERT_TRUE(waitUntil(
        [&] { return screen->grabWindow(0, 300, 300, 1, 1).toImage().pixelColor(0, 0) == Qt::white; }));

    CaptureSelectionController::Dependencies dependencies = twoDisplays();
    // Real screens are given here, unlike in the fixture, so that the backdrop has something to
    // picture. Both halves are parts of the one primary screen.
    dependencies.displays = [screen] {
        return std::vector<std::optional<SelectionDisplay>>{
            SelectionDisplay{screen, 11, QRect(0, 0, 640, 800), 1.0},
            SelectionDisplay{screen, 22, QRect(640, 0, 640, 800), 1.0}};
    };
    dependencies.backdrop = CaptureSelectionController::x11Dependencies().backdrop;
    CaptureSelectionController controller(dependencies);
    const auto outcome = startAsking(controller, CaptureMode::area);
    ASSERT_TRUE(overlaysUp(controller, 2));
    drag(QPointF(700, 200), QPointF(1000, 500));
    ASSERT_TRUE(waitUntil([&] { return controller.panels()[1]->captureButton().isVisible(); }));

    QImage shot;
    ASSERT_TRUE(waitUntil([&] {
        shot = screen->grabWindow(0).toImage();
        // (850, 350) is the middle of the area dragged, while (300, 600) is on the other display,
        // outside any selection. Both are read from the same picture, taken again until the
        // repaint has come through.
        return shot.pixelColor(850, 350) == Qt::white && shot.pixelColor(300, 600) != Qt::white;
    })) << "the selection is not clear or the rest not dimmed";
    testing::keepScreenshot(shot, QStringLiteral("capture-selection-area"));
    const int dimmed = shot.pixelColor(300, 600).red();
    // 255 × (1 - 0.46) is 137.7, so about 138. One channel is enough, since white under black
    // gives a grey.
    EXPECT_NEAR(dimmed, 138, 3) << "white under black at 0.46";
    // The hint pill sits 24 points below the top of each display.
    const testing::AreaContrast hint = testing::areaContrast(shot, QRect(640 + 220, 28, 200, 28));
    // The sample starts at y = 28, inside the pill, and spans x from 860 to 1060, centred on the
    // second display's middle at 960. A ratio of 4.5 is the WCAG AA minimum for text of normal
    // size.
    EXPECT_GE(hint.ratio, 4.5);
    controller.cancel();
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
}

}  // namespace
}  // namespace brimvale
