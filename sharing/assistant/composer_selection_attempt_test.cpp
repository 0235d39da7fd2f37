#include "sharing/assistant/composer_selection_attempt.h"

#include "platform/accessibility/fake_accessibility.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using Outcome = ComposerSelectionRestorations::Attempt::Outcome;

const QString kOriginal = QStringLiteral("draft reply");
const AccessibleTextRange kWhole{0, 11};
const AccessibleTextRange kUsers{2, 3};

// A composer whose whole text the replacement had selected when it gave up.
struct AbortedReplacement {
    AbortedReplacement() : helpers_(ax_) {
        const int app = ax_.add(-1, QStringLiteral("AXApplication"), std::nullopt, 4242);
        const int window = ax_.add(app, QStringLiteral("AXWindow"), QRectF(0, 0, 800, 600));
        composer_ = ax_.add(window, QStringLiteral("AXTextArea"), QRectF(10, 500, 700, 60));
        ax_.set(composer_, QStringLiteral("AXValue"), kOriginal);
        ax_.set(composer_, QStringLiteral("AXSelectedTextRange"), kWhole);
        ax_.node(composer_).settable.insert(QStringLiteral("AXSelectedTextRange"));
        target_ = std::make_shared<AccessibilityTextTarget>(helpers_, ax_.element(composer_), QRectF(0, 0, 800, 600),
                                                            [](std::int64_t) { return QStringLiteral("com.google.antigravity"); });
    }

    ComposerSelectionCapture capture() {
        ComposerSelectionCapture made;
        made.processID = 4242;
        made.target = target_;
        made.original = kOriginal;
        made.selected = kWhole;
        made.previous = kUsers;
        made.composerInFront = [this] { return inFront_; };
        made.isRunning = [this](std::int64_t) { return running_; };
        return made;
    }
    std::optional<AccessibleTextRange> selection() {
        return accessibleAs<AccessibleTextRange>(ax_.attribute(ax_.element(composer_), QStringLiteral("AXSelectedTextRange")));
    }

    FakeAccessibility ax_;
    AccessibilityHelpers helpers_;
    int composer_ = -1;
    std::shared_ptr<AccessibilityTextTarget> target_;
    bool inFront_ = true;
    bool running_ = true;
};

TEST(AbortedReplacement, WhatTheUserDidMeanwhileDecidesTheAttempt) {
    struct Case {
        const char* what;
        std::function<void(AbortedReplacement&)> meanwhile;
        Outcome expected;
        std::optional<AccessibleTextRange> selectionAfter;
    };
    const Case cases[] = {
        {"nothing: the user's selection comes back", [](AbortedReplacement&) {}, Outcome::restoring, kUsers},
        {"the user typed", [](AbortedReplacement& t) { t.ax_.set(t.composer_, QStringLiteral("AXValue"), QStringLiteral("draft reply!")); },
         Outcome::superseded, kWhole},
        {"the user clicked into the composer",
         [](AbortedReplacement& t) { t.ax_.set(t.composer_, QStringLiteral("AXSelectedTextRange"), AccessibleTextRange{5, 0}); },
         Outcome::superseded, AccessibleTextRange{5, 0}},
        {"the app quit", [](AbortedReplacement& t) { t.running_ = false; }, Outcome::superseded, kWhole},
        {"another window is in front", [](AbortedReplacement& t) { t.inFront_ = false; }, Outcome::waiting, kWhole},
        {"the selection cannot be read",
         [](AbortedReplacement& t) { t.ax_.remove(t.composer_, QStringLiteral("AXSelectedTextRange")); }, Outcome::waiting,
         std::nullopt},
        {"the app refuses the write",
         [](AbortedReplacement& t) { t.ax_.node(t.composer_).settable.remove(QStringLiteral("AXSelectedTextRange")); },
         Outcome::superseded, kWhole},
    };
    for (const Case& c : cases) {
        AbortedReplacement fixture;
        c.meanwhile(fixture);
        const auto attempt = makeComposerSelectionAttempt(fixture.capture());
        EXPECT_EQ(attempt().outcome, c.expected) << c.what;
        EXPECT_EQ(fixture.selection(), c.selectionAfter) << c.what;
    }
}

TEST(AbortedReplacement, AnAppTooBusyToAnswerCountsAsWrittenAndIsConfirmedLater) {
    AbortedReplacement t;
    t.ax_.onChange = [](int, const QString&, const AccessibleValue*) { return AccessibilityStatus::cannotComplete; };
    const auto attempt = makeComposerSelectionAttempt(t.capture())();
    ASSERT_EQ(attempt.outcome, Outcome::restoring);
    ASSERT_TRUE(attempt.restoration);
    EXPECT_TRUE(testing::waitUntil([&] { return attempt.restoration->finished; }));
}

TEST(AbortedReplacement, APendingRestorationWaitsForTheComposerToComeToTheFront) {
    AbortedReplacement t;
    t.inFront_ = false;
    ComposerSelectionRestorations restorations;
    const AccessibleElement key = t.ax_.element(t.composer_);
    bool registered = false;
    launch(
        [](ComposerSelectionRestorations& r, AccessibleElement k, ComposerSelectionCapture c, bool& done) -> QCoro::Task<> {
            co_await r.registerRecovery(k, makeComposerSelectionAttempt(std::move(c)));
            done = true;
        }(restorations, key, t.capture(), registered),
        [](std::exception_ptr) {});
    ASSERT_TRUE(testing::waitUntil([&] { return registered; }));
    EXPECT_NE(restorations.pending(key), nullptr);
    EXPECT_EQ(t.selection(), kWhole);
    t.inFront_ = true;
    ASSERT_TRUE(testing::waitUntil([&] { return restorations.pending(key) == nullptr; }));
    EXPECT_EQ(t.selection(), kUsers);
}

}  // namespace
}  // namespace brimvale
