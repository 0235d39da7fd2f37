/*
 * Runs applyMirrorLayout against a fake display server that records its configuration calls and
 * counts how often the displays are listed. The tests check the exact call sequence, the number of
 * reads and pauses, and the kind of error for each failure. The pause is passed in as a function
 * that only counts, so no test really waits.
 */
#include "displays/display_layout_apply.h"

#include "platform/display/display_services.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Displays 1 (main), 2 and 3; 2 mirrors 3 at first.
class DisplayLayoutApplyTest : public ::testing::Test {
protected:
    // The fourth value is the display being mirrored, 0 for none. The table test calls this again
    // to return to the same start for each case.
    void SetUp() override {
        services_.displays = {{1, QStringLiteral("A"), {}, 0, true},
                              {2, QStringLiteral("B"), {}, 3, false},
                              {3, QStringLiteral("C"), {}, 0, false}};
    }
    DisplayMirrorLayout base() { return readMirrorLayout(services_, noExclusion()); }
    static DisplayExclusion noExclusion() {
        return [](std::uint32_t) { return false; };
    }
    void apply(const DisplayMirrorLayout& target, const DisplayMirrorLayout& from) {
        // Reset here so that the reads base() made beforehand do not count.
        services_.listCalls = 0;
        applyMirrorLayout(services_, target, from, noExclusion(), [this](std::chrono::milliseconds pause) {
            EXPECT_EQ(pause, std::chrono::milliseconds(100));
            ++sleeps_;
        });
    }
    // Other exception types pass through to the test framework. A call that throws nothing is
    // recorded as a failure, whatever kind is returned afterwards.
    static DisplayConfigurationError::Kind failureOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const DisplayConfigurationError& error) {
            return error.kind();
        }
        ADD_FAILURE() << "no failure";
        return DisplayConfigurationError::Kind::displayServer;
    }

    FakeDisplayServices services_;
    int sleeps_ = 0;
};

TEST_F(DisplayLayoutApplyTest, ChangesOnlyWhatDiffersInOneTransaction) {
    struct Case {
        const char* what;
        std::map<std::uint32_t, std::uint32_t> target;
        std::vector<QString> calls;
    };
    // Each case starts from 2 mirroring 3. In the second one display 2 keeps its source and so
    // gets no call, while 3 takes the origin before the main display 1 is attached to it. The last
    // one has no difference and opens no transaction.
    const Case cases[] = {
        {"B from C to A", {{2, 1}}, {"begin", "mirror 2 0", "mirror 2 1", "complete"}},
        {"the main display mirrors C", {{1, 3}, {2, 3}}, {"begin", "origin 3 0 0", "mirror 1 3", "complete"}},
        {"all off", {}, {"begin", "mirror 2 0", "complete"}},
        {"as it is", {{2, 3}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        services_.calls.clear();
        const DisplayMirrorLayout from = base();
        apply({from.online, c.target}, from);
        EXPECT_EQ(services_.calls, c.calls);
        EXPECT_EQ(base().sources, c.target);
    }
}

TEST_F(DisplayLayoutApplyTest, WaitsForTheSystemToShowTheLayout) {
    const DisplayMirrorLayout from = base();
    services_.readsBeforeShown = 3;
    apply({from.online, {{2, 1}}}, from);
    // Three reads still show the old layout and the fourth matches, which makes three pauses. The
    // extra list call is the check against the base before the transaction.
    EXPECT_EQ(sleeps_, 3);
    EXPECT_EQ(services_.listCalls, 1 + 4);

    sleeps_ = 0;
    const DisplayMirrorLayout now = base();
    // More than the eleven reads allowed, so the layout never appears in time.
    services_.readsBeforeShown = 100;
    EXPECT_EQ(failureOf([&] { apply({now.online, {}}, now); }), DisplayConfigurationError::Kind::layoutMismatch);
    EXPECT_EQ(services_.listCalls, 1 + 11);
    EXPECT_EQ(sleeps_, 10);
}

TEST_F(DisplayLayoutApplyTest, ChangedDisplaysAndFailuresConfigureNothing) {
    const DisplayMirrorLayout from = base();
    // Another set of displays than the base's: refused before any read.
    EXPECT_EQ(failureOf([&] { apply({{1, 2}, {}}, from); }), DisplayConfigurationError::Kind::displaysChanged);
    EXPECT_EQ(services_.listCalls, 0);
    // A display plugged in since the base was read.
    services_.displays.push_back({4, QStringLiteral("D"), {}, 0, false});
    // Target and base name the same displays, so the first check passes and it is the fresh read
    // that finds display 4.
    EXPECT_EQ(failureOf([&] { apply({from.online, {}}, from); }), DisplayConfigurationError::Kind::displaysChanged);
    EXPECT_TRUE(services_.calls.empty());
    // Without display 4 the base is current again, and the next calls get as far as the
    // transaction.
    services_.displays.pop_back();

    services_.failures[QStringLiteral("mirror")] = 8;
    EXPECT_EQ(failureOf([&] { apply({from.online, {{2, 1}}}, from); }), DisplayConfigurationError::Kind::displayServer);
    // Releasing display 2 is the first step and already fails, so "mirror 2 1" is never tried.
    EXPECT_EQ(services_.calls, (std::vector<QString>{"begin", "mirror 2 0", "cancel"}));
    EXPECT_EQ(base(), from);

    // Replaces the whole map, so "mirror" no longer fails.
    services_.failures = {{QStringLiteral("begin"), 2}};
    services_.calls.clear();
    EXPECT_EQ(failureOf([&] { apply({from.online, {}}, from); }), DisplayConfigurationError::Kind::displayServer);
    // No cancel follows, because no transaction was opened.
    EXPECT_EQ(services_.calls, std::vector<QString>{"begin"});
}

TEST_F(DisplayLayoutApplyTest, AnOwnVirtualDisplayThatStopsMirroringLeavesTheLayout) {
    services_.displays = {{1, QStringLiteral("A"), {}, 0, true}, {5, QStringLiteral("Brimvale-1F"), {}, 1, false}};
    const DisplayExclusion own = [this](std::uint32_t id) { return isOwnVirtualDisplay(services_, id); };
    const DisplayMirrorLayout from = readMirrorLayout(services_, own);
    // Display 5 is excluded by its name but listed all the same, because it mirrors 1.
    ASSERT_EQ(from.online, (std::set<std::uint32_t>{1, 5}));
    // The target still lists 5, yet this must not throw: the expected layout drops 5 once it
    // mirrors nothing.
    applyMirrorLayout(services_, {from.online, {}}, from, own, [](std::chrono::milliseconds) {});
    EXPECT_EQ(readMirrorLayout(services_, own), (DisplayMirrorLayout{{1}, {}}));
}

}  // namespace
}  // namespace brimvale
