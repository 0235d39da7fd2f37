/*
 * Drives the window state and its attachment with real widgets, shown, activated and closed
 * through Qt, and checks what reaches the handlers. The later tests cover the presentation object
 * that counts open viewers and orders workspaces. Activation and full-screen changes can arrive
 * after the call that asks for them, so the tests wait for the result before they check further.
 */
#include "remote/client/screens/remote_window_state.h"

#include "remote/client/screens/workspace_presentation.h"
#include "testing/support/wait_until.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

TEST(RemoteWindowAttachmentTest, TheWindowIsReportedOnEveryUpdateButTakenOnOnce) {
    RemoteWindowState state;
    std::vector<QWidget*> reported;
    // Created without a parent; the layout below makes it a child of the window, which then owns
    // and deletes it.
    auto* attachment = new RemoteWindowAttachment(&state);
    // Not in a window yet: the first update reports nothing.
    attachment->bind([&](QWidget* window) { reported.push_back(window); }, {}, {});
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(state.window(), nullptr);

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(attachment);  // the move into the window reports it
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), &window);
    EXPECT_EQ(state.window(), &window);
    const std::size_t afterMove = reported.size();

    attachment->bind([&](QWidget* w) { reported.push_back(w); }, {}, {});
    attachment->bind([&](QWidget* w) { reported.push_back(w); }, {}, {});
    // Each bind reports to its new handler, hence two more entries, while `attach()` returns early
    // for a window it already watches and leaves the count at 1.
    EXPECT_EQ(reported.size(), afterMove + 2);
    EXPECT_EQ(state.attachCount(), 1) << "the same window is taken on once";
}

TEST(RemoteWindowAttachmentTest, NewHandlersTakeEffectAtTheNextUpdateWithoutANewAttach) {
    RemoteWindowState state;
    QWidget window;
    auto* attachment = new RemoteWindowAttachment(&state, &window);
    int firstFocus = 0;
    int secondFocus = 0;
    int closes = 0;
    attachment->bind({}, [&] { ++firstFocus; }, {});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_GE(firstFocus, 1);
    attachment->bind({}, [&] { ++secondFocus; }, [&] { ++closes; });
    EXPECT_EQ(state.attachCount(), 1);
    // The first window has to lose activation before it can gain it again; without this second
    // window no new WindowActivate would reach the second handler.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return secondFocus >= 1; }));
    // Read after the second handler has run, so the last check shows that the replaced handler
    // stays silent from here on.
    const int firstBefore = firstFocus;
    window.close();
    window.close();  // a second close is not a second report
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(firstFocus, firstBefore);
}

TEST(RemoteWindowAttachmentTest, TakingTheAttachmentDownDetachesTheState) {
    RemoteWindowState state;
    QWidget window;
    auto* attachment = new RemoteWindowAttachment(&state, &window);
    int closes = 0;
    attachment->bind({}, {}, [&] { ++closes; });
    EXPECT_EQ(state.window(), &window);
    delete attachment;
    // The window itself still lives here, so the null comes from the attachment's destructor
    // calling `detach()`, not from the guarded pointer losing its target.
    EXPECT_EQ(state.window(), nullptr);
    window.show();
    window.close();
    EXPECT_EQ(closes, 0) << "the window is no longer watched";
}

TEST(RemoteWindowAttachmentTest, EachShowingOfTheContentBeginsAPresentation) {
    RemoteWindowState state;
    QWidget window;
    auto* attachment = new RemoteWindowAttachment(&state, &window);
    attachment->bind({}, {}, {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.close();
    EXPECT_TRUE(state.closing());
    // Showing the window again sends the child a Show event as well. The window is the same, so no
    // new attach happens and only `beginPresentation()` can clear the flag.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(state.closing()) << "shown again, the earlier close no longer counts";
}

TEST(RemoteWindowStateTest, FullScreenFollowsTheWindow) {
    RemoteWindowState state;
    QWidget window;
    window.resize(320, 200);
    // No attachment is used here: the state watches a window handed to it directly.
    state.attach(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(state.isFullScreen());
    window.showFullScreen();
    ASSERT_TRUE(waitUntil([&] { return state.isFullScreen(); }));
    window.showNormal();
    ASSERT_TRUE(waitUntil([&] { return !state.isFullScreen(); }));
}

TEST(WorkspacePresentationTest, OnlyTheLastViewerWindowClosingReleasesInput) {
    WorkspacePresentation presentation;
    int released = 0;
    presentation.onLastViewerClosed = [&] { ++released; };
    struct Viewer {
        // Members are destroyed in reverse order, so the window and its attachment go first and
        // detach from a state that still exists.
        RemoteWindowState state;
        QWidget window;
    };
    auto first = std::make_unique<Viewer>();
    auto second = std::make_unique<Viewer>();
    for (Viewer* viewer : {first.get(), second.get()}) {
        presentation.viewerOpened(viewer);
        auto* attachment = new RemoteWindowAttachment(&viewer->state, &viewer->window);
        // The viewer's address is its identity in the presentation, so opening and closing must
        // pass the same pointer. The lambda captures that pointer by value, since the loop
        // variable changes on each pass.
        attachment->bind({}, {}, [&presentation, viewer] { presentation.viewerClosed(viewer); });
        viewer->window.show();
    }
    // One of two viewers closes, which leaves a count of 1 and must not release input yet.
    first->window.close();
    EXPECT_EQ(released, 0);
    EXPECT_EQ(presentation.viewerCount(), 1);
    second->window.close();
    EXPECT_EQ(released, 1);
    // This viewer was already reported closed through its window; a repeat with no viewer left
    // must not release input again.
    presentation.viewerClosed(second.get());
    EXPECT_EQ(released, 1) << "a viewer closes once";
}

TEST(WorkspacePresentationTest, TheUsersOrderComesFirstThenTheHostsOrder) {
    WorkspacePresentation presentation;
    auto workspace = [](const char* id) {
        RemoteWorkspace w;
        w.id = QString::fromLatin1(id);
        return w;
    };
    // The user's order names c and a, which come first in that order. "gone" matches no workspace
    // and adds nothing, and b and d, which the user never placed, follow in the order given: c, a,
    // b, d.
    presentation.setOrder({QStringLiteral("c"), QStringLiteral("gone"), QStringLiteral("a")});
    const auto ordered = presentation.ordered({workspace("a"), workspace("b"), workspace("c"), workspace("d")});
    std::vector<QString> ids;
    for (const auto& w : ordered) {
        ids.push_back(w.id);
    }
    EXPECT_EQ(ids, (std::vector<QString>{"c", "a", "b", "d"}));
}

}  // namespace
}  // namespace brimvale
