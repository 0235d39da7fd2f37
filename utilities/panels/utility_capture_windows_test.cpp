/*
 * Checks the registry's bookkeeping with real widgets, then the exclusion step with and without a
 * handler. Each test makes its own registry, so nothing carries over through the shared one.
 */
#include "utilities/panels/utility_capture_windows.h"

#include "core/run_sync.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

// Parameters of a coroutine live in its frame, so the numbers stay valid however late the body
// runs.
QCoro::Task<> record(std::vector<std::uint32_t>* into, std::vector<std::uint32_t> numbers) {
    *into = std::move(numbers);
    // Makes this function a coroutine, which the returned Task requires.
    co_return;
}

TEST(UtilityCaptureWindows, ListsOnlyWindowsTheServerKnowsAndPostsOncePerChange) {
    UtilityCaptureWindows registry;
    QSignalSpy changes(&registry, &UtilityCaptureWindows::changed);
    EXPECT_TRUE(registry.windowNumbers().empty());

    QWidget unmade;  // no native window yet: no number to leave out
    registry.add(&unmade);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(registry.contains(&unmade));
    EXPECT_TRUE(registry.windowNumbers().empty());

    // Asking for the id makes Qt create the native window.
    unmade.winId();
    const auto numbers = registry.windowNumbers();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers.front(), static_cast<std::uint32_t>(unmade.winId()));

    QWidget second;
    second.winId();
    registry.add(&second);
    registry.add(&second);  // a window has one entry
    EXPECT_EQ(registry.windowNumbers().size(), 2u);
    registry.remove(&unmade);
    // Three calls to add and one to remove: the duplicate adds no entry but still emits the
    // signal.
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(registry.windowNumbers(), std::vector<std::uint32_t>{static_cast<std::uint32_t>(second.winId())});
}

TEST(UtilityCaptureWindows, ExclusionsAwaitTheHandlerWithTheCurrentNumbersOrGoOnAtOnce) {
    UtilityCaptureWindows registry;
    runSync(registry.applyExclusions());  // no handler: nothing to wait for

    QWidget panel;
    panel.winId();
    registry.add(&panel);
    std::vector<std::uint32_t> handed;
    // The lambda only forwards to record, so no coroutine depends on the lambda's own captures.
    registry.setHandler([&handed](std::vector<std::uint32_t> numbers) { return record(&handed, std::move(numbers)); });
    runSync(registry.applyExclusions());
    EXPECT_EQ(handed, std::vector<std::uint32_t>{static_cast<std::uint32_t>(panel.winId())});
}

}  // namespace
}  // namespace brimvale
