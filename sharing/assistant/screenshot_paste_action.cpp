#include "sharing/assistant/screenshot_paste_action.h"

#include "core/error.h"
#include "link/wire/tolm_error.h"
#include "platform/input/input_injector.h"
#include "platform/pasteboard/pasteboard.h"

#include <QTimer>

#include <map>
#include <memory>
#include <utility>

namespace brimvale {
namespace {

constexpr std::uint16_t kKeyV = 9;
constexpr std::uint64_t kCommandFlag = 0x100000;

}  // namespace

QCoro::Task<> ScreenshotPasteAction::paste(QByteArray png) {
    if (!isCurrent || !isCurrent()) {
        throw CancellationError();
    }
    if (releaseHeldInput) {
        releaseHeldInput();
    }
    const ScreenshotComposerScanner::Target target =
        co_await scanner.prepareTarget(window, processID, frame, ownsApplication, isCurrent);
    if (!isCurrent()) {
        throw CancellationError();
    }
    const TolmError focusFailure(ScreenshotComposerScanner::kFocusFailure);
    if (!scanner.isWindowReady(target.window, processID) || !scanner.isStillValid(target, processID)) {
        throw focusFailure;
    }
    const AccessibleElement application = helpers.accessibility().applicationElement(processID);
    const auto focused = helpers.elementAttribute(application, QStringLiteral("AXFocusedUIElement"));
    if (!focused || !scanner.focusReaches(*focused, target.field) || helpers.input() == nullptr) {
        throw focusFailure;
    }
    KeyEvent down;
    down.virtualKey = kKeyV;
    down.down = true;
    down.flags = kCommandFlag;
    KeyEvent up = down;
    up.down = false;
    up.flags = 0;
    up.releaseMarker = true;

    std::map<QString, QByteArray> earlier = pasteboard.snapshotData();
    pasteboard.writeData({{QStringLiteral("image/png"), png}});
    if (pasteboard.snapshotData().count(QStringLiteral("image/png")) == 0) {
        throw TolmError(QStringLiteral("Could not write to the computer's clipboard."));
    }
    const std::int64_t ours = pasteboard.changeCount();
    // The clipboard goes back to what the user had, unless someone copied something since: a
    // moment after the app has read the image, not a moment after the keystroke, since a busy
    // app may read it late; an app that never reads it gets it back after the deadline.
    Pasteboard* board = &pasteboard;
    auto restore = [board, ours, earlier = std::make_shared<std::map<QString, QByteArray>>(std::move(earlier)),
                    done = std::make_shared<bool>(false)] {
        if (std::exchange(*done, true)) {
            return;
        }
        if (board->changeCount() == ours) {
            board->writeData(*earlier);
        }
    };
    pasteboard.notifyOnNextRead(
        [restore, delay = restoreDelayMilliseconds] { QTimer::singleShot(delay, restore); });
    QTimer::singleShot(restoreDeadlineMilliseconds, restore);
    helpers.input()->postKey(down);
    helpers.input()->postKey(up);
    co_return;
}

}  // namespace brimvale
