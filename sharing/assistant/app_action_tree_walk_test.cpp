/*
 * Checks the walk, the approval group and the scanner against an accessibility tree built in
 * memory. The fixture makes one application element holding one window, each test hangs buttons,
 * groups, sheets or cards under that window, and then either runs the walk directly or goes
 * through a scanner. The tree can be edited between two calls in the same test, which is how
 * changes of state are exercised. Elements are handled by the integer ids the fake hands out, and
 * are turned into AccessibleElement values only when passed to the code under test.
 */
#include "sharing/assistant/app_action_tree_walk.h"

#include "platform/accessibility/fake_accessibility.h"
#include "sharing/assistant/app_action_scanner.h"
#include "sharing/assistant/app_approval_group.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;
using Application = AppVoiceActionMatcher::Application;
using ActionStatus = AppActionTreeWalk::Status;

// Serves both as the window's own frame and as the bounds given to the walk and the scanner, so an
// element counts as outside once it lies beyond 1000 by 800.
const QRectF kBounds(0, 0, 1000, 800);

// A window of an assistant app in the fake tree, with helpers to add what such windows hold.
class FakeWindow : public ::testing::Test {
protected:
    FakeWindow() : helpers_(ax_), walker_(helpers_) {
        app_ = ax_.add(-1, QStringLiteral("AXApplication"), std::nullopt, 4242);
        window_ = ax_.add(app_, QStringLiteral("AXWindow"), kBounds);
    }
    // AXEnabled is always written, so a test that wants a disabled button either passes false or
    // overwrites the attribute later.
    int button(int parent, const QString& title, QRectF frame = QRectF(10, 10, 80, 20), bool enabled = true) {
        const int id = ax_.add(parent, QStringLiteral("AXButton"), frame);
        ax_.set(id, QStringLiteral("AXTitle"), title);
        ax_.set(id, QStringLiteral("AXEnabled"), enabled);
        return id;
    }
    int group(int parent, QRectF frame = QRectF(0, 0, 900, 700)) { return ax_.add(parent, QStringLiteral("AXGroup"), frame); }
    int label(int parent, const QString& text) {
        const int id = ax_.add(parent, QStringLiteral("AXStaticText"), QRectF(10, 40, 200, 14));
        ax_.set(id, QStringLiteral("AXTitle"), text);
        return id;
    }
    // The one approvals flag feeds both allowModal and includeApprovals, so these tests do not
    // cover the two being different. The default limit of 2000 is what the visit limit test counts
    // against.
    AppActionTreeWalk::Result walk(bool approvals = false, int limit = 2000) {
        return walker_.walk(ax_.element(window_), limit, approvals, Application::chatGPT, approvals, kBounds, 2.0);
    }
    // Keeps the order of the matches, so expectations on the result also pin down the order in
    // which the walk found them.
    std::vector<Operation> operations(const AppActionTreeWalk::Result& result) {
        std::vector<Operation> ops;
        for (const auto& [element, action] : result.matches) {
            ops.push_back(action.operation);
        }
        return ops;
    }
    // An approval card: a question, the choices and a deny button.
    int approvalCard(int parent, const QString& question = QStringLiteral("Run ls?")) {
        // The order of insertion matters: the question is child 0, "Allow once" child 1, "Always
        // allow" child 2 and "Deny" child 3. Later tests reach into the card by these indexes, so
        // a new element belongs at the end.
        const int card = group(parent, QRectF(0, 0, 500, 120));
        label(card, question);
        button(card, QStringLiteral("Allow once"), QRectF(10, 60, 80, 20));
        button(card, QStringLiteral("Always allow"), QRectF(100, 60, 80, 20));
        button(card, QStringLiteral("Deny"), QRectF(200, 60, 80, 20));
        return card;
    }

    // Declaration order is initialisation order: the helpers are built from ax_ and the walker
    // keeps a reference to the helpers, so each must come after what it uses.
    FakeAccessibility ax_;
    AccessibilityHelpers helpers_;
    AppActionTreeWalk walker_;
    int app_ = -1;
    int window_ = -1;
};

// The root is counted as visited before it turns out to be unreadable, which is why both counters
// are 1.
TEST_F(FakeWindow, AnUnreadableRootIsUnavailable) {
    ax_.node(window_).unreadable = true;
    const auto result = walk();
    EXPECT_EQ(result.status, ActionStatus::unavailable);
    EXPECT_EQ(result.visited, 1);
    EXPECT_EQ(result.unreadable, 1);
    EXPECT_TRUE(result.matches.empty());
}

TEST_F(FakeWindow, DepthSeventyNineIsVisitedAndEightyEndsTheWalk) {
    int parent = window_;
    // The window is depth 0 and the loop adds groups at depths 1 to 78, so the button below the
    // last group sits at 79, the deepest level under kMaxDepth of 80.
    for (int depth = 1; depth < 79; ++depth) {
        parent = group(parent);
    }
    const int deepest = button(parent, QStringLiteral("Dictate"));  // depth 79
    auto result = walk();
    EXPECT_EQ(result.status, ActionStatus::complete) << result.visited;
    EXPECT_EQ(operations(result), std::vector<Operation>{Operation::startDictation});

    // Hanging a child on the button is enough to reach depth 80. The walk then gives up its
    // results as a whole: the Dictate button that matched a moment ago is gone too, not just the
    // part that is too deep.
    group(deepest);  // something at depth 80
    result = walk();
    EXPECT_EQ(result.status, ActionStatus::limit);
    EXPECT_TRUE(result.matches.empty());
}

TEST_F(FakeWindow, TheVisitLimitIsTwoThousandElements) {
    const int list = group(window_);
    for (int i = 0; i < 1998; ++i) {
        group(list, QRectF(0, 0, 10, 10));
    }
    EXPECT_EQ(walk().status, ActionStatus::complete) << "window, list and 1,998 children: 2,000";
    // Element 2,001. Reaching the limit exactly is still complete; only an element left over
    // beyond it gives the limit status, and visited stays at 2,000 because that element is not
    // counted.
    group(list, QRectF(0, 0, 10, 10));
    const auto result = walk();
    EXPECT_EQ(result.status, ActionStatus::limit);
    EXPECT_EQ(result.visited, 2000);
}

// The Dictate button lies outside the sheet and would match by itself, yet a modal region that is
// not allowed empties the whole result.
TEST_F(FakeWindow, ASheetWithoutApprovalsDiscardsEverything) {
    button(window_, QStringLiteral("Dictate"));
    ax_.add(window_, QStringLiteral("AXSheet"), QRectF(0, 0, 100, 100));
    const auto result = walk(false);
    EXPECT_EQ(result.status, ActionStatus::modal);
    EXPECT_TRUE(result.matches.empty());
}

TEST_F(FakeWindow, WithApprovalsOneModalRegionKeepsOnlyItsMatches) {
    // Sits outside the sheet, so its absence from the result below shows that matches from around
    // a modal region are dropped.
    button(window_, QStringLiteral("Dictate"));
    const int sheet = ax_.add(window_, QStringLiteral("AXSheet"), QRectF(0, 0, 600, 400));
    const int inner = ax_.add(sheet, QStringLiteral("AXGroup"), QRectF(0, 0, 600, 400));
    ax_.set(inner, QStringLiteral("AXModal"), true);  // nested: still one region
    approvalCard(inner);
    auto result = walk(true);
    EXPECT_EQ(result.status, ActionStatus::complete);
    // "Always allow" is child 2 of the card and "Allow once" child 1, hence allowAlways comes
    // first. The deny button produces no match.
    EXPECT_EQ(operations(result), (std::vector<Operation>{Operation::allowAlways, Operation::allowOnce}))
        << "children are taken last first";

    // A sibling of the first sheet, not nested in it, so there are now two separate modal regions.
    // That gives the modal status and no matches, even with approvals on.
    const int second = ax_.add(window_, QStringLiteral("AXSheet"), QRectF(0, 0, 600, 400));
    group(second);
    result = walk(true);
    EXPECT_EQ(result.status, ActionStatus::modal);
    EXPECT_TRUE(result.matches.empty());
}

TEST_F(FakeWindow, BoundsCheckBoxesAndAmbiguousLabels) {
    // Its left edge at 2000 is past the bounds, so the whole subtree is skipped: the "Start voice
    // chat" child has a frame inside the bounds and is still not found.
    const int outside = button(window_, QStringLiteral("Dictate"), QRectF(2000, 10, 80, 20));
    button(outside, QStringLiteral("Start voice chat"));
    // Having no frame is not the same as being outside: the walk goes on into the children, and
    // outsideBounds stays at 1.
    const int noFrame = ax_.add(window_, QStringLiteral("AXButton"));
    button(noFrame, QStringLiteral("End voice chat"));
    const int toggle = ax_.add(window_, QStringLiteral("AXCheckBox"), QRectF(300, 10, 20, 20));
    ax_.set(toggle, QStringLiteral("AXSubrole"), QStringLiteral("AXToggleButton"));
    ax_.set(toggle, QStringLiteral("AXTitle"), QStringLiteral("Allow once"));
    ax_.set(toggle, QStringLiteral("AXEnabled"), true);
    // The title names one operation and the description another. With two candidates the control
    // is left unmatched instead of one being picked.
    const int both = button(window_, QStringLiteral("Dictate"), QRectF(400, 10, 80, 20));
    ax_.set(both, QStringLiteral("AXDescription"), QStringLiteral("Allow"));
    const auto result = walk(true);
    EXPECT_EQ(result.outsideBounds, 1);
    EXPECT_EQ(operations(result), std::vector<Operation>{Operation::endVoiceChat})
        << "the frameless button's child is found; the toggle and the ambiguous button are not";
}

TEST_F(FakeWindow, ApprovalContextsAreStablePerScannerAndChangeWithTheCardText) {
    const int card = approvalCard(window_);
    const int allowOnce = ax_.node(card).children[1];
    const AppApprovalGroup group(helpers_);
    // The context is looked up from a single choice button and leads to the card around it. Its
    // text holds the question alone, without the titles of the buttons.
    const auto context = group.context(ax_.element(allowOnce));
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->card, ax_.element(card));
    EXPECT_EQ(context->snapshot.text, QStringList{QStringLiteral("Run ls?")});

    AppActionScanner scanner(helpers_);
    // Every call walks the tree again, so comparing two scans compares IDs worked out separately.
    // 4242 is the number the fixture gave the application element.
    const auto scan = [&] { return scanner.scan(ax_.element(window_), 4242, false, Application::chatGPT, true, kBounds); };
    const auto first = scan();
    ASSERT_EQ(first.size(), 2U);
    EXPECT_EQ(first[0].action.contextID, scan()[0].action.contextID);
    AppActionScanner other(helpers_);
    // The tree is unchanged here and only the scanner differs, so a context ID means something
    // only to the scanner that issued it.
    EXPECT_NE(first[0].action.contextID,
              other.scan(ax_.element(window_), 4242, false, Application::chatGPT, true, kBounds)[0].action.contextID);

    // Child 0 is the question. The buttons stay as they were, so the new ID comes from the text
    // alone, and an ID obtained for "Run ls?" does not carry over to "Run rm?".
    ax_.set(ax_.node(card).children[0], QStringLiteral("AXTitle"), QStringLiteral("Run rm?"));
    EXPECT_NE(first[0].action.contextID, scan()[0].action.contextID);
}

TEST_F(FakeWindow, ACardWithoutAnEnabledDenyOrWithTheDictationButtonGivesNoContext) {
    const int card = approvalCard(window_);
    const AppApprovalGroup group(helpers_);
    const AccessibleElement allowOnce = ax_.element(ax_.node(card).children[1]);
    ax_.set(ax_.node(card).children[3], QStringLiteral("AXEnabled"), false);
    EXPECT_FALSE(group.context(allowOnce).has_value()) << "disabled deny";
    // Deny is enabled again first, so that the second refusal can only come from the dictation
    // button.
    ax_.set(ax_.node(card).children[3], QStringLiteral("AXEnabled"), true);
    button(card, QStringLiteral("Dictate"));
    EXPECT_FALSE(group.context(allowOnce).has_value()) << "dictation inside";
}

TEST_F(FakeWindow, TwoPromptsLoseTheirApprovalButtonsButKeepVoiceButtons) {
    approvalCard(window_, QStringLiteral("First?"));
    approvalCard(window_, QStringLiteral("Second?"));
    // Lies directly under the window and outside both cards. Each card would offer two approvals,
    // but with two prompts showing all four are withheld and this button is the only one left.
    button(window_, QStringLiteral("Dictate"), QRectF(600, 600, 80, 20));
    AppActionScanner scanner(helpers_);
    const auto found = scanner.scan(ax_.element(window_), 4242, false, Application::chatGPT, true, kBounds);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].action.operation, Operation::startDictation);
}

TEST_F(FakeWindow, AMinimisedWindowIsReportedOnceAsUnavailable) {
    ax_.set(window_, QStringLiteral("AXMinimized"), true);
    AppActionScanner scanner(helpers_);
    EXPECT_TRUE(scanner.scan(ax_.element(window_), 4242, false, Application::chatGPT, false, kBounds).empty());
    EXPECT_EQ(scanner.lastStatus(), QStringLiteral("windowUnavailable"));
    // The window is usable again for the second scan, yet lastStatus keeps the earlier value. It
    // therefore need not describe the latest scan, and callers should go by the returned list.
    ax_.set(window_, QStringLiteral("AXMinimized"), false);
    scanner.scan(ax_.element(window_), 4242, false, Application::chatGPT, false, kBounds);
    EXPECT_EQ(scanner.lastStatus(), QStringLiteral("windowUnavailable")) << "a change within 10 s is not logged";
}

}  // namespace
}  // namespace brimvale
