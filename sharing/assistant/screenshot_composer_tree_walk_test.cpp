/*
 * Runs the composer search and the text target against a fake accessibility tree. The fixture
 * builds an application with one window, and the tests add elements and edit their attributes. Its
 * find() passes messageFieldNode() to the real walk, so reading attributes and choosing a field
 * are tested together. Several tests change the same tree and search again, so the order of their
 * steps matters. The last two leave the walk aside and exercise AccessibilityTextTarget.
 */
#include "sharing/assistant/screenshot_composer_tree_walk.h"

#include "platform/accessibility/fake_accessibility.h"
#include "sharing/assistant/accessibility_text_target.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ComposerStatus = ScreenshotComposerTreeWalk::Status;

// Serves as both the search rectangle and the window's frame.
const QRectF kSearch(0, 0, 1000, 800);

// A ChatGPT window in the fake tree with the fields and buttons a composer search meets.
class ComposerWindow : public ::testing::Test {
protected:
    ComposerWindow() : helpers_(ax_) {
        // The same 99 is passed to focusedTarget() further down, so the two have to change
        // together.
        app_ = ax_.add(-1, QStringLiteral("AXApplication"), std::nullopt, 99);
        window_ = ax_.add(app_, QStringLiteral("AXWindow"), kSearch);
    }
    // AXEditable is true, which lets even an AXGroup count as a field. The default frame has its
    // centre at (210, 720), inside kSearch.
    int field(int parent, const QString& role, QRectF frame = QRectF(10, 700, 400, 40)) {
        const int id = ax_.add(parent, role, frame);
        ax_.set(id, QStringLiteral("AXEditable"), true);
        ax_.node(id).settable.insert(QStringLiteral("AXFocused"));
        return id;
    }
    int button(int parent, const QString& title) {
        const int id = ax_.add(parent, QStringLiteral("AXButton"), QRectF(420, 700, 40, 40));
        ax_.set(id, QStringLiteral("AXTitle"), title);
        return id;
    }
    ScreenshotComposerTreeWalk::Result find() {
        return ScreenshotComposerTreeWalk::find(ax_.element(window_), 2000, kSearch, 2.0, [this](const AccessibleElement& e) {
            return ScreenshotComposerTreeWalk::messageFieldNode(helpers_, e);
        });
    }

    // Must stay ahead of helpers_: members are initialised in declaration order, and helpers_ is
    // built from ax_.
    FakeAccessibility ax_;
    AccessibilityHelpers helpers_;
    int app_ = -1;
    int window_ = -1;
};

TEST_F(ComposerWindow, ANamedFieldWinsAndTwoNamedFieldsAreAmbiguous) {
    // With no name and no enclosing group, this field is a candidate that neither rule can choose
    // until it gets a placeholder.
    const int other = field(window_, QStringLiteral("AXTextArea"), QRectF(10, 100, 400, 40));
    const int named = field(window_, QStringLiteral("AXTextArea"));
    ax_.set(named, QStringLiteral("AXIdentifier"), QStringLiteral("prompt-textarea"));
    auto result = find();
    EXPECT_EQ(result.status, ComposerStatus::found);
    EXPECT_EQ(result.field, ax_.element(named));

    // normalized() turns this into "message chatgpt", a listed name, so both fields are now named.
    ax_.set(other, QStringLiteral("AXPlaceholderValue"), QStringLiteral("  Message_ChatGPT\n"));
    EXPECT_EQ(find().status, ComposerStatus::ambiguous);
}

TEST_F(ComposerWindow, AnUnnamedFieldIsFoundOnlyAloneInAGroupWithASendButton) {
    const int group = ax_.add(window_, QStringLiteral("AXGroup"), QRectF(0, 650, 1000, 150));
    const int area = field(group, QStringLiteral("AXTextArea"));
    button(group, QStringLiteral("Send"));
    auto result = find();
    EXPECT_EQ(result.status, ComposerStatus::found);
    EXPECT_EQ(result.field, ax_.element(area));

    // Both fields are candidates, but the group now holds two editable elements and is refused for
    // each. The next ancestor is the root, which ends the climb, so the result is missing rather
    // than ambiguous.
    field(group, QStringLiteral("AXTextArea"), QRectF(10, 760, 400, 20));
    EXPECT_EQ(find().status, ComposerStatus::missing) << "a second editable field in the group";
}

TEST_F(ComposerWindow, FieldsThatAreNeverCandidates) {
    const int group = ax_.add(window_, QStringLiteral("AXGroup"), QRectF(0, 650, 1000, 150));
    const int single = field(group, QStringLiteral("AXTextField"));
    button(group, QStringLiteral("Send"));
    EXPECT_EQ(find().status, ComposerStatus::missing) << "an unnamed single-line field";
    // This title would be enough to name the field, so the secure subrole is what keeps it out.
    ax_.set(single, QStringLiteral("AXTitle"), QStringLiteral("Ask anything"));
    ax_.set(single, QStringLiteral("AXSubrole"), QStringLiteral("AXSecureTextField"));
    EXPECT_EQ(find().status, ComposerStatus::missing) << "a password field";
    ax_.remove(single, QStringLiteral("AXSubrole"));
    // The centre moves to (1100, 800), beyond the right edge at 1000. The frame still overlaps
    // kSearch, so the node is not pruned and the centre test is what refuses it.
    ax_.node(single).frame = QRectF(900, 780, 400, 40);
    EXPECT_EQ(find().status, ComposerStatus::missing) << "its centre is outside the search rectangle";
}

TEST_F(ComposerWindow, WalkEndings) {
    // The sheet sits inside a group, so the walk has to go below the window's direct children to
    // meet it.
    ax_.add(ax_.add(window_, QStringLiteral("AXGroup"), kSearch), QStringLiteral("AXSheet"), kSearch);
    EXPECT_EQ(find().status, ComposerStatus::modal);
    // The sheet is still in the tree, but the root is read first and ends the walk before it is
    // reached.
    ax_.node(window_).unreadable = true;
    EXPECT_EQ(find().status, ComposerStatus::unavailable);
}

TEST_F(ComposerWindow, AFocusedPasswordFieldOrStaticTextIsNoTextTarget) {
    struct Case {
        QString role;
        std::optional<QString> subrole;
        bool found;
    };
    const Case cases[] = {
        {QStringLiteral("AXTextArea"), std::nullopt, true},
        {QStringLiteral("AXComboBox"), std::nullopt, true},
        {QStringLiteral("AXTextField"), QStringLiteral("AXSecureTextField"), false},
        {QStringLiteral("AXStaticText"), std::nullopt, false},
        {QStringLiteral("AXUnknown"), std::nullopt, false},
    };
    for (const Case& c : cases) {
        const int id = ax_.add(window_, c.role, QRectF(10, 10, 100, 20));
        if (c.subrole) {
            ax_.set(id, QStringLiteral("AXSubrole"), *c.subrole);
        }
        ax_.set(id, QStringLiteral("AXHidden"), false);
        // Value, visibility and settable attributes are the same in each case, so role and subrole
        // make the difference.
        ax_.set(id, QStringLiteral("AXValue"), QStringLiteral("secret"));
        ax_.node(id).settable.insert(QStringLiteral("AXValue"));
        // Each pass moves the focus to its own new element; those of earlier passes stay in the
        // window.
        ax_.set(app_, QStringLiteral("AXFocusedUIElement"), ax_.element(id));
        const auto target = AccessibilityTextTarget::focusedTarget(helpers_, 99, std::nullopt, kSearch, {});
        EXPECT_EQ(target != nullptr, c.found) << c.role.toStdString();
    }
}

TEST_F(ComposerWindow, ASelectAndReplaceThatReadsBackOtherTextPutsTheSelectionBack) {
    const int id = ax_.add(window_, QStringLiteral("AXTextArea"), QRectF(10, 10, 100, 20));
    ax_.set(id, QStringLiteral("AXValue"), QStringLiteral("hello"));
    // Position 2 with length 1 is the first "l" of "hello", in step with AXSelectedText below.
    ax_.set(id, QStringLiteral("AXSelectedTextRange"), AccessibleTextRange{2, 1});
    ax_.set(id, QStringLiteral("AXSelectedText"), QStringLiteral("l"));
    // AXValue is not settable here, which leaves the selection as the way to change the text.
    ax_.node(id).settable = {QStringLiteral("AXSelectedTextRange"), QStringLiteral("AXSelectedText")};
    AccessibilityTextTarget target(helpers_, ax_.element(id), std::nullopt, {});
    // No hook is set yet, so AXSelectedText stays "l" when the range changes and cannot read back
    // as "hello".
    EXPECT_FALSE(target.replace(QStringLiteral("bye"))) << "the selected text read back is not the whole field";
    EXPECT_EQ(accessibleAs<AccessibleTextRange>(ax_.attribute(ax_.element(id), QStringLiteral("AXSelectedTextRange"))),
              (AccessibleTextRange{2, 1}));

    // Makes the fake behave like a live field: selecting 5 characters, the length of "hello",
    // makes the whole text the selected text, and a written selection becomes the value.
    ax_.onChange = [&](int node, const QString& name, const AccessibleValue* value) {
        if (name == QLatin1String("AXSelectedTextRange") && value && std::get<AccessibleTextRange>(*value).length == 5) {
            ax_.set(node, QStringLiteral("AXSelectedText"), QStringLiteral("hello"));
        }
        if (name == QLatin1String("AXSelectedText")) {
            ax_.set(node, QStringLiteral("AXValue"), std::get<QString>(*value));
        }
        return AccessibilityStatus::success;
    };
    // The same target is used again, so a failed attempt must not keep a later one from working.
    EXPECT_TRUE(target.replace(QStringLiteral("bye")));
    EXPECT_EQ(target.text(), QStringLiteral("bye"));
}

}  // namespace
}  // namespace brimvale
