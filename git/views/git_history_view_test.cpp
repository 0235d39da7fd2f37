/*
 * Drives a shown GitHistoryView through its public calls and simulated mouse and key input, then
 * reads the outcome back from child widgets, mostly found by object name. Commits are built by
 * historyCommit and enter through setState; the event loop then runs before labels and parent
 * buttons are looked up. One object name can belong to hidden and shown widgets at once, so
 * lookups of the rebuilt details filter with isVisibleTo. The view's own width decides where those
 * details are expected: in a column from 760 up, in a popover below that.
 */
#include "git/views/git_history_view.h"

#include "git/views/git_history_rules.h"
#include "testing/support/pixel_contrast.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The parents argument has three meanings: nullopt is a commit whose parents are unknown, an empty
// vector is a root commit, and a filled one lists parent hashes in order. The timestamp is the
// same for each commit, so rows built here never differ by day. The short hash is the first seven
// characters, so "merge00001" gives "merge00".
GitCommit historyCommit(const char* hash, std::optional<std::vector<QString>> parents, const char* subject) {
    GitCommit commit;
    commit.hash = QLatin1String(hash);
    commit.shortHash = commit.hash.left(7);
    commit.subject = QLatin1String(subject);
    commit.author = QStringLiteral("Test Author");
    commit.timestamp = 1'700'000'000;
    commit.parents = std::move(parents);
    return commit;
}

// Returns the first label of that name that is not hidden relative to root, or null when there is
// none. isVisibleTo ignores whether root itself is on screen, but a hidden widget between the
// label and root rules the label out.
QLabel* shownLabel(QWidget& root, const QString& name) {
    for (QLabel* label : root.findChildren<QLabel*>(name)) {
        if (label->isVisibleTo(&root)) {
            return label;
        }
    }
    return nullptr;
}

TEST(GitHistoryView, EmptyStatesInTheOrderBusyFailedEmpty) {
    GitHistoryView view;
    view.resize(900, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The first row sets both flags and expects the loading text, which pins that busy outranks
    // failed. One view serves all rows, so each setState must also replace the title left by the
    // row before.
    const struct {
        bool busy;
        bool failed;
        const char* title;
    } cases[] = {{true, true, "Loading history\u2026"}, {false, true, "History unavailable"}, {false, false, "No commits yet"}};
    for (const auto& c : cases) {
        view.setState({}, c.busy, c.failed);
        QCoreApplication::processEvents();
        EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("gitHistoryEmptyTitle"))->text(), QString::fromUtf8(c.title));
    }
    // This label is matched by its text. At a width of 900 the view is wide, so the hint must be
    // visible without opening anything.
    QLabel* none = nullptr;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&view) && label->text() == QLatin1String("Select a commit to view details")) {
            none = label;
        }
    }
    EXPECT_TRUE(none) << "the wide layout's details say what to do";
}

TEST(GitHistoryView, AnOlderPeerGetsTheListWithANote) {
    GitHistoryView view;
    view.resize(900, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // nullopt stands for a peer that sent no parent lists. Without them no graph can be drawn, so
    // the view must fall back to the list and disable the mode tabs.
    view.setState({historyCommit("aaaaaaaaa1", std::nullopt, "Newest"), historyCommit("bbbbbbbbb2", std::nullopt, "Older")},
                  false, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.graphShown()) << "no parent lists";
    EXPECT_FALSE(view.findChild<QTabBar*>(QStringLiteral("gitHistoryMode"))->isEnabled());
    EXPECT_FALSE(view.findChild<QComboBox*>(QStringLiteral("gitHistoryScope"))->isVisible());
    // The summary is itself the first item of the list, ahead of the commit rows, so front() is
    // not a commit here.
    EXPECT_EQ(view.list()->items().front().text, QStringLiteral("Latest 2 commits \u00b7 Commit dates"));
    EXPECT_EQ(shownLabel(view, QStringLiteral("gitCommitParents"))->text(), QStringLiteral("Parents unavailable"));
    // Nothing has been selected, yet the details need a subject: the first commit of the list
    // stands in.
    EXPECT_EQ(view.displayedSelection()->hash, QStringLiteral("aaaaaaaaa1"));
}

TEST(GitHistoryView, SelectingAParentMovesTheSelectionAndTheWidthChoosesTheLayout) {
    GitHistoryView view;
    view.resize(1000, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // A small diamond: the merge has two parents, and both lead back to base000004. The parent of
    // that last commit, gone000005, is deliberately absent from the list, to give the disabled
    // button checked further down.
    std::vector<GitCommit> commits = {
        historyCommit("merge00001", std::vector<QString>{QStringLiteral("main000002"), QStringLiteral("side000003")}, "Merge side"),
        historyCommit("main000002", std::vector<QString>{QStringLiteral("base000004")}, "Main work"),
        historyCommit("side000003", std::vector<QString>{QStringLiteral("base000004")}, "Side work"),
        historyCommit("base000004", std::vector<QString>{QStringLiteral("gone000005")}, "Base")};
    commits[0].isHead = true;
    view.setState(commits, false, false);
    // New rows of a shown widget appear once the event loop has run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.graphShown());
    EXPECT_EQ(shownLabel(view, QStringLiteral("gitCommitParents"))->text(), QStringLiteral("Parents (2)"));
    EXPECT_TRUE(shownLabel(view, QStringLiteral("gitMergeBadge")));
    int interactions = 0;
    QObject::connect(&view, &GitHistoryView::interacted, [&] { ++interactions; });
    // Buttons of an earlier details pane may still be among the children, so the loop keeps the
    // last one that is visible instead of taking the first match.
    QPushButton* side = nullptr;
    for (QPushButton* button : view.findChildren<QPushButton*>(QStringLiteral("gitParent:side000003"))) {
        side = button->isVisibleTo(&view) ? button : side;
    }
    ASSERT_TRUE(side);
    QTest::mouseClick(side, Qt::LeftButton);
    // Read without running the event loop, so the click has to move the selection before it
    // returns.
    EXPECT_EQ(view.displayedSelection()->hash, QStringLiteral("side000003"));
    EXPECT_EQ(interactions, 1);

    view.selectCommit(QStringLiteral("base000004"));
    QCoreApplication::processEvents();
    QPushButton* outside = nullptr;
    for (QPushButton* button : view.findChildren<QPushButton*>(QStringLiteral("gitParent:gone000005"))) {
        outside = button->isVisibleTo(&view) ? button : outside;
    }
    ASSERT_TRUE(outside);
    EXPECT_FALSE(outside->isEnabled()) << "a parent outside the list cannot be chosen";

    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("gitCommitDetailsColumn"))->width(), 260);
    // wide() tests width() >= 760, so 760 still shows the column and 759 is the first width that
    // hides it. The layout must switch within resize itself, as no events are processed in
    // between.
    view.resize(760, 500);
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("gitCommitDetailsColumn"))->isVisible());
    view.resize(759, 500);
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("gitCommitDetailsColumn"))->isVisible());
}

TEST(GitHistoryView, TheNarrowLayoutShowsTheDetailsInAPopover) {
    QWidget window;
    // The view is a child of a plain window, so its width can be changed on its own, independently
    // of the window's.
    auto* view = new GitHistoryView(&window);
    window.resize(700, 500);
    view->resize(700, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPushButton* details = view->findChild<QPushButton*>(QStringLiteral("gitHistoryDetails"));
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->isVisibleTo(view));
    EXPECT_FALSE(details->isEnabled()) << "nothing to detail yet";
    // Calling toggleDetails directly bypasses the disabled button, so the view itself must refuse
    // to open a popover when there is no commit.
    view->toggleDetails();
    EXPECT_FALSE(view->detailsPopover());

    std::vector<GitCommit> commits = {
        historyCommit("merge00001", std::vector<QString>{QStringLiteral("main000002"), QStringLiteral("side000003")}, "Merge side"),
        historyCommit("main000002", std::vector<QString>{QStringLiteral("base000004")}, "Main work"),
        historyCommit("side000003", std::vector<QString>{QStringLiteral("base000004")}, "Side work"),
        historyCommit("base000004", std::vector<QString>{}, "Base")};
    view->setState(commits, false, false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(details->isEnabled());
    int interactions = 0;
    QObject::connect(view, &GitHistoryView::interacted, [&] { ++interactions; });
    testing::keepScreenshot(window.grab().toImage(), QStringLiteral("git-history-narrow"));
    QTest::mouseClick(details, Qt::LeftButton);
    QWidget* popover = view->detailsPopover();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    EXPECT_EQ(popover->width(), 260);
    EXPECT_EQ(interactions, 1);
    QLabel* subject = shownLabel(*popover, QStringLiteral("gitCommitSubject"));
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->text(), QStringLiteral("Merge side")) << "the newest commit before anything is chosen";
    testing::keepScreenshot(popover->grab().toImage(), QStringLiteral("git-history-details-popover"));

    // Choosing a parent inside the popover follows it there.
    QPushButton* side = nullptr;
    for (QPushButton* button : popover->findChildren<QPushButton*>(QStringLiteral("gitParent:side000003"))) {
        side = button->isVisibleTo(popover) ? button : side;
    }
    ASSERT_TRUE(side);
    // The popover pointer is used again after this click, so choosing a parent must refill the
    // open popover and not close or replace it.
    QTest::mouseClick(side, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownLabel(*popover, QStringLiteral("gitCommitSubject"))->text(), QStringLiteral("Side work"));

    // Escape closes it; the pane is back in its column for the wide layout.
    QTest::keyClick(popover, Qt::Key_Escape);
    // Waits for detailsPopover() to turn null, since closing need not be finished when the key
    // press returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->detailsPopover(); }));
    QCoreApplication::processEvents();
    window.resize(1000, 500);
    view->resize(1000, 500);
    QCoreApplication::processEvents();
    EXPECT_FALSE(details->isVisibleTo(view));
    auto* column = view->findChild<QWidget*>(QStringLiteral("gitCommitDetailsColumn"));
    ASSERT_TRUE(column->isVisible());
    // The parent chosen inside the popover is still selected, so the selection outlives both the
    // closing and the change of layout.
    EXPECT_EQ(shownLabel(*column, QStringLiteral("gitCommitSubject"))->text(), QStringLiteral("Side work"));

    // Widening while it is open closes it too.
    view->resize(700, 500);
    view->toggleDetails();
    ASSERT_TRUE(view->detailsPopover());
    view->resize(900, 500);
    // Checked before events are processed: the resize from 700 to 900 crosses 760 and has to drop
    // the popover at once. The labels, by contrast, are looked up only after the event loop has
    // run.
    EXPECT_FALSE(view->detailsPopover());
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownLabel(*column, QStringLiteral("gitCommitSubject")));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The hash has 40 characters, which may or may not fit the details column depending on the font.
// Both outcomes are accepted, as long as the text never runs wider than its label.
TEST(GitHistoryView, TheFullHashIsCutInTheMiddleWhenTheColumnIsNarrower) {
    GitHistoryView view;
    view.resize(800, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const char* hash = "0123456789abcdef0123456789abcdef01234567";
    view.setState({historyCommit(hash, std::vector<QString>{}, "Only")}, false, false);
    QCoreApplication::processEvents();
    QLabel* value = nullptr;
    // The tooltip carries the uncut hash, so it identifies the label even when the visible text
    // has been shortened.
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&view) && label->toolTip() == QLatin1String(hash)) {
            value = label;
        }
    }
    ASSERT_TRUE(value);
    // Both widths are in the wide layout. The same label is measured again after each resize, so
    // its text must be refitted in place.
    for (const int width : {800, 1400}) {
        view.resize(width, 500);
        QCoreApplication::processEvents();
        const int room = value->contentsRect().width();
        EXPECT_LE(value->fontMetrics().horizontalAdvance(value->text()), room) << width;
        // The expected text follows from the measured room: a hash wider than the label needs an
        // ellipsis and must keep its opening characters, while one that fits must appear whole.
        if (value->fontMetrics().horizontalAdvance(QLatin1String(hash)) > room) {
            EXPECT_TRUE(value->text().contains(QStringLiteral("\u2026"))) << value->text().toStdString();
            EXPECT_TRUE(value->text().startsWith(QStringLiteral("0123"))) << "cut in the middle";
        } else {
            EXPECT_EQ(value->text(), QLatin1String(hash));
        }
    }
}

}  // namespace
}  // namespace brimvale
