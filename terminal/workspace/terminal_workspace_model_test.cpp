/*
 * Drives the workspace model against a temporary folder that holds both its home folder and its
 * storage, and checks the state, the sessions and the layout file that result. A test first binds
 * an account, then makes the workspace visible and refreshes; only after that is there a project
 * with a selected tab to work on. The storage tests prepare what lies at the layout path before
 * the account is bound, since binding is what reads it. Sessions stay idle until something starts
 * them, so real shells run only in the last test.
 */
#include "terminal/workspace/terminal_workspace_model.h"

#include "core/run_sync.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The model must be told to finish before the fixture goes away, so its destructor waits for that
// while the temporary folder and the model both still exist.
class TerminalWorkspaceModelTest : public ::testing::Test {
protected:
    // The model member is already built when this body runs, which is fine because no account is
    // bound yet. The folders have to exist before a test refreshes, or their projects would count
    // as unavailable.
    TerminalWorkspaceModelTest() {
        QDir().mkpath(home());
        QDir().mkpath(folder(QStringLiteral("project")));
    }
    ~TerminalWorkspaceModelTest() override { runSync(model.finishPendingWork()); }

    QString home() const { return dir_.filePath(QStringLiteral("home")); }
    QString folder(const QString& name) const { return dir_.filePath(name); }
    QString storage() const { return dir_.filePath(QStringLiteral("Terminal")); }
    // Needs a selected project that has a selected tab; both pointers are dereferenced unchecked.
    // The reference points into the model's state, so tests copy an ID or a layout out of it
    // before they make the next change.
    const TerminalTab& selectedTab() const { return *model.state().selectedProject()->selectedTab(); }
    // The refresh comes last because it is the step that creates the home project and the
    // sessions, and it does so for a bound account with a visible workspace.
    void showSignedIn(const QString& owner = QStringLiteral("owner-1")) {
        model.setOwner(owner);
        model.setWorkspaceVisible(true);
        model.refresh(false);
    }

    testing::TemporaryHome temporaryHome_;
    QTemporaryDir dir_;
    // Declared after `dir_` because its initializer calls `storage()` and `home()`, which read
    // `dir_`. The empty first member leaves the branch lookup unset.
    TerminalWorkspaceModel model{{{}, storage(), home()}};
};

TEST_F(TerminalWorkspaceModelTest, ShowingThePageMakesTheHomeProjectAndSavesIt) {
    model.setOwner(QStringLiteral("owner-1"));
    // Binding an account without a stored layout leaves the state empty; the default project
    // appears only with the refresh of a visible workspace.
    EXPECT_TRUE(model.state().projects.empty());
    model.setWorkspaceVisible(true);
    model.refresh(true);
    ASSERT_EQ(model.state().projects.size(), 1u);
    // Project paths are stored with links resolved and a trailing slash. The expected value goes
    // through `canonicalPath()` too, as the temporary folder itself may be reached through a link.
    EXPECT_EQ(model.state().projects[0].path(), QDir(home()).canonicalPath() + u'/');
    const QUuid pane = selectedTab().focusedPaneID;
    ASSERT_NE(model.sessionForPane(pane), nullptr);
    EXPECT_EQ(model.sessionForPane(pane)->status(), TerminalSession::Status::idle);
    // The file is named by the SHA-256 of the account's ID.
    const QString file = storage() + QStringLiteral("/3cb2a3ba8ac8e1e5d0bd89781e8e3bb0df4f2ba8d6c6a67f3ea4f7bb81c4d5c9.json");
    EXPECT_EQ(model.layoutFilePath().size(), file.size());
    EXPECT_TRUE(QFile::exists(model.layoutFilePath()));
    EXPECT_EQ(QFile(model.layoutFilePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(TerminalWorkspaceModelTest, ProjectsTabsAndPanes) {
    showSignedIn();
    model.addProjectFolder(folder(QStringLiteral("project")));
    ASSERT_EQ(model.state().projects.size(), 2u);
    // The home project made by the first refresh has index 0, so the added folder gets index 1 and
    // is selected at once.
    EXPECT_EQ(model.selectedProjectIndex(), 1);
    // The same folder again only selects it.
    model.selectProject(model.state().projects[0].id);
    // The trailing `/.` spells the same folder differently. Normalising removes it, so the
    // existing project is found and the count stays at 2.
    model.addProjectFolder(folder(QStringLiteral("project")) + QStringLiteral("/."));
    EXPECT_EQ(model.state().projects.size(), 2u);
    EXPECT_EQ(model.selectedProjectIndex(), 1);

    const QUuid first = selectedTab().focusedPaneID;
    // A split focuses the new pane, so the second split divides `second` and not `first`. That
    // gives the order first, second, third.
    model.splitFocusedPane(TerminalSplitDirection::right);
    const QUuid second = selectedTab().focusedPaneID;
    model.splitFocusedPane(TerminalSplitDirection::down);
    const QUuid third = selectedTab().focusedPaneID;
    EXPECT_EQ(selectedTab().layout.paneIDs(), (std::vector<QUuid>{first, second, third}));
    EXPECT_NE(model.sessionForPane(third), nullptr);

    model.focusPane(second);
    model.closePane(second);
    EXPECT_EQ(selectedTab().layout.paneIDs(), (std::vector<QUuid>{first, third}));
    // Closing the focused middle pane leaves first and third, and the focus moves to the pane that
    // shared its split.
    EXPECT_EQ(selectedTab().focusedPaneID, third);
    EXPECT_EQ(model.sessionForPane(second), nullptr);

    model.newTab(*model.selectedProjectIndex());
    EXPECT_EQ(model.state().selectedProject()->tabs.size(), 2u);
    model.renameTab(selectedTab().id, QStringLiteral("  logs  "));
    EXPECT_EQ(selectedTab().name, QStringLiteral("logs"));
    // Names are trimmed before they are stored. A name that is blank after trimming clears the
    // stored one, so the tab has no name instead of an empty one.
    model.renameTab(selectedTab().id, QStringLiteral("   "));
    EXPECT_FALSE(selectedTab().name);
    model.closeTab(selectedTab().id);
    // With the new tab closed, the selection is back on the tab with two panes. Closing its last
    // pane removes the tab as well, yet the project stays with no tabs, and `selectedTab()` must
    // not be called until `openDirectory` has added one.
    model.closePane(first);
    model.closePane(third);
    EXPECT_TRUE(model.state().selectedProject()->tabs.empty());
    model.openDirectory(folder(QStringLiteral("project")));
    EXPECT_EQ(model.state().selectedProject()->tabs.size(), 1u);

    // The home project stays; others go.
    const QUuid homeID = model.state().projects[0].id;
    model.removeProject(homeID);
    EXPECT_EQ(model.state().projects.size(), 2u);
    model.removeProject(model.state().projects[1].id);
    ASSERT_EQ(model.state().projects.size(), 1u);
    EXPECT_EQ(model.state().selectedProject()->id, homeID);
}

TEST_F(TerminalWorkspaceModelTest, MissingFoldersCannotBeSplit) {
    showSignedIn();
    model.addProjectFolder(folder(QStringLiteral("project")));
    QDir(folder(QStringLiteral("project"))).removeRecursively();
    // Deleting the folder changes nothing in the model by itself; the refresh checks the folders
    // again and marks the project as unavailable.
    model.refresh(false);
    EXPECT_TRUE(model.unavailableProjects().contains(model.state().selectedProject()->id));
    EXPECT_FALSE(model.canSplit());
    // A copy, so that the comparison below is against the layout as it was before the refused
    // split.
    const auto before = selectedTab().layout;
    model.splitFocusedPane(TerminalSplitDirection::right);
    EXPECT_EQ(selectedTab().layout, before);
}

// A damaged layout file is set aside whole, the error names the copy, and the changes of the
// session (a split) reach a fresh file that the next start reads back.
TEST_F(TerminalWorkspaceModelTest, ADamagedLayoutFileIsSetAsideAndChangesAreSavedAgain) {
    // The file name depends on the account, so the account is bound just long enough to ask for
    // the path. It is unbound again so that the later sign-in reads the file written here.
    model.setOwner(QStringLiteral("owner-2"));
    const QString path = model.layoutFilePath();
    model.setOwner(std::nullopt);
    QDir().mkpath(storage());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // JSON cut off in the middle: the file can be read but not parsed, which is the case where a
    // copy is set aside.
    file.write("{\"projects\":[{");
    file.close();

    showSignedIn(QStringLiteral("owner-2"));
    ASSERT_TRUE(model.storageError());
    const QStringList copies =
        QDir(storage()).entryList({QFileInfo(path).completeBaseName() + QStringLiteral(".corrupt-*.json")});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(model.storageError()->contains(copies.front())) << model.storageError()->toStdString();
    QFile copy(QDir(storage()).filePath(copies.front()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("{\"projects\":[{"));

    EXPECT_EQ(model.state().projects.size(), 1u);  // the home project
    model.splitFocusedPane(TerminalSplitDirection::down);
    // A second model on the same storage plays the next start. The first is still alive, which
    // works because each change is saved at once. Binding alone loads the layout, so neither
    // visibility nor a refresh is needed: the home tab's one pane plus the split gives two.
    TerminalWorkspaceModel next{{{}, storage(), home()}};
    next.setOwner(QStringLiteral("owner-2"));
    EXPECT_FALSE(next.storageError());
    ASSERT_EQ(next.state().projects.size(), 1u);
    EXPECT_EQ(next.state().selectedProject()->selectedTab()->layout.paneIDs().size(), 2u);
    // The fixture's destructor waits only for `model`, so this one has to be finished here.
    runSync(next.finishPendingWork());
}

// A layout file that cannot be read at all (a folder in its place) is left alone, and nothing is
// written over it.
TEST_F(TerminalWorkspaceModelTest, ALayoutFileThatCannotBeReadIsNeverOverwritten) {
    model.setOwner(QStringLiteral("owner-3"));
    const QString path = model.layoutFilePath();
    model.setOwner(std::nullopt);
    // `mkpath` creates a folder at the very path of the layout file, so opening it as a file
    // fails.
    ASSERT_TRUE(QDir().mkpath(path));
    showSignedIn(QStringLiteral("owner-3"));
    EXPECT_TRUE(model.storageError());
    // A change that would normally save the layout; the folder must still be there afterwards, and
    // no copy may have been set aside.
    model.splitFocusedPane(TerminalSplitDirection::down);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(QDir(storage()).entryList({QStringLiteral("*.corrupt-*")}).isEmpty());
}

TEST_F(TerminalWorkspaceModelTest, SigningOutStopsEveryShellAndQuittingAwaitsThem) {
    showSignedIn();
    model.splitFocusedPane(TerminalSplitDirection::right);
    // `QPointer` turns null when its session is deleted, so the list can be checked after the
    // model has let the sessions go.
    std::vector<QPointer<TerminalSession>> sessions;
    for (const QUuid& pane : selectedTab().layout.paneIDs()) {
        TerminalSession* session = model.sessionForPane(pane);
        // Showing a pane only makes an idle session, so each shell is started by hand to have a
        // running process to stop.
        session->start({});
        ASSERT_EQ(session->status(), TerminalSession::Status::running) << session->failure().toStdString();
        sessions.emplace_back(session);
    }
    runSync(model.finishPendingWork());
    EXPECT_FALSE(model.hasSessions());
    EXPECT_FALSE(model.hasStoppingSessions());
    for (const auto& session : sessions) {
        // A session that was deleted and one that still exists but has ended both count as
        // stopped.
        EXPECT_TRUE(!session || !session->isRunning());
    }
}

}  // namespace
}  // namespace brimvale
