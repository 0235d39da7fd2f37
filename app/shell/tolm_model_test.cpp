/*
 * Drives a TolmModel through fake lifetime objects and checks the selection, the side shown and
 * the calls the fakes recorded. The fixture lets the model appear before each test body, because
 * it follows the lifetime objects from then on. Tests change a fake and mostly assert on the next
 * line, so they also hold the handlers to running within the call that caused them. Where work is
 * put off, as for PDF editors and archive inputs, they wait for it.
 */
#include "app/shell/tolm_model.h"

#include "app/shell/main_window_test_fakes.h"
#include "archives/archive_workspace_model.h"
#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using State = SharedNoteSession::State;
using brimvale::testing::FakeLifetime;

// Members are built in this order and destroyed in reverse, so the model, which holds references
// into the lifetime, goes before it.
class TolmModelTest : public ::testing::Test {
protected:
    // The observers start here, so what a test body does reaches the model as a change and not as
    // state found at the start.
    TolmModelTest() { model.appear(); }

    brimvale::testing::TemporaryHome home;
    FakeLifetime lifetime;
    TolmModel model{lifetime.services()};
};

TEST_F(TolmModelTest, StartsOnRemoteDevicesWithTheControllerSides) {
    EXPECT_EQ(model.selection(), QStringLiteral("control"));
    EXPECT_FALSE(model.showingHostFiles());
    EXPECT_FALSE(model.showingHostNote());
}

TEST_F(TolmModelTest, FileTransferShowsTheHostSideWhenBeingControlledAndControllingNothing) {
    struct Case {
        bool hosting;
        bool connected;
        const char* from;
        bool hostSide;
    };
    // A host session is needed for the host's side. With both connected the page left decides:
    // from control the controller's side shows, from host the host's. Coming from host without a
    // session is not enough, so {false, true, "host"} expects the controller's side.
    const Case cases[] = {
        {true, false, "control", true}, {true, true, "control", false}, {true, true, "host", true},
        {false, false, "host", false},  {false, true, "host", false},   {true, false, "git", true},
    };
    for (const auto& c : cases) {
        // Each row gets a new lifetime and model, since the side chosen and the connections would
        // otherwise carry over into the next one.
        FakeLifetime fresh;
        TolmModel subject(fresh.services());
        subject.appear();
        fresh.host.setHosting(c.hosting);
        fresh.client.setConnected(c.connected);
        subject.select(QString::fromLatin1(c.from));
        subject.openFiles();
        EXPECT_EQ(subject.selection(), QStringLiteral("files"));
        EXPECT_EQ(subject.showingHostFiles(), c.hostSide)
            << c.hosting << " " << c.connected << " from " << c.from;
    }
}

// Hosting alone gives the host's side. With the controller connected too, a visit from control
// would give the other side, so the unchanged value shows that a second openFiles() on the same
// page does not choose again.
TEST_F(TolmModelTest, ChoosingFileTransferAgainKeepsTheSideShown) {
    lifetime.host.setHosting(true);
    model.openFiles();
    ASSERT_TRUE(model.showingHostFiles());
    lifetime.client.setConnected(true);
    model.openFiles();
    EXPECT_TRUE(model.showingHostFiles());
}

// A peer without a name does not count as a session, so file transfer falls back to the
// controller's side.
TEST_F(TolmModelTest, AHostNameNotYetAnnouncedIsNoHostSession) {
    lifetime.host.setPeer(true, std::nullopt);
    EXPECT_FALSE(model.hostSessionActive());
    model.openFiles();
    EXPECT_FALSE(model.showingHostFiles());
}

TEST_F(TolmModelTest, EnteringSharedTextFromTheHostPageShowsTheHostsText) {
    lifetime.host.setHosting(true);
    lifetime.client.setConnected(true);
    model.select(QStringLiteral("host"));
    model.select(QStringLiteral("sharedNote"));
    EXPECT_TRUE(model.showingHostNote());
    EXPECT_EQ(&model.shownNoteSession(), &lifetime.host.note);

    // Going to another page first makes the next select a real entry. The connections are
    // unchanged, so the page left is what turns the choice to the controller's text.
    model.select(QStringLiteral("git"));
    model.select(QStringLiteral("sharedNote"));
    EXPECT_FALSE(model.showingHostNote());
    EXPECT_EQ(&model.shownNoteSession(), &lifetime.client.sharedNoteSession);
}

// Host in conflict shows the host's text, both in conflict leaves it there, and once the host's is
// synced the controller's is the one still in conflict and comes forward.
TEST_F(TolmModelTest, ASideInConflictIsBroughtForwardUnlessBothAre) {
    lifetime.host.setHosting(true);
    lifetime.client.setConnected(true);
    model.select(QStringLiteral("sharedNote"));
    ASSERT_FALSE(model.showingHostNote());

    lifetime.host.note.setState(State::conflict);
    EXPECT_TRUE(model.showingHostNote());
    lifetime.client.sharedNoteSession.setState(State::conflict);
    EXPECT_TRUE(model.showingHostNote());
    lifetime.host.note.setState(State::synced);
    EXPECT_FALSE(model.showingHostNote());
}

TEST_F(TolmModelTest, EnteringSharedTextPrefersTheSideInConflict) {
    lifetime.client.setConnected(true);
    // Conflict outranks connection: only the controller is connected here, yet the host's text
    // opens.
    lifetime.host.note.setState(State::conflict);
    model.select(QStringLiteral("sharedNote"));
    EXPECT_TRUE(model.showingHostNote());
    // Leaving the page keeps the state changes below from moving the side, so the second entry has
    // to make the choice itself, from true back to false.
    model.select(QStringLiteral("control"));
    lifetime.host.note.setState(State::synced);
    lifetime.client.sharedNoteSession.setState(State::conflict);
    model.select(QStringLiteral("sharedNote"));
    EXPECT_FALSE(model.showingHostNote());
}

TEST_F(TolmModelTest, TheSharedTextFollowsTheOneConnectionThatRemains) {
    model.select(QStringLiteral("sharedNote"));
    lifetime.host.setHosting(true);
    EXPECT_TRUE(model.showingHostNote());
    lifetime.client.setConnected(true);
    EXPECT_TRUE(model.showingHostNote());  // both connected: left alone
    lifetime.host.setHosting(false);
    EXPECT_FALSE(model.showingHostNote());
    lifetime.host.setHosting(true);
    EXPECT_FALSE(model.showingHostNote());  // the controller still connected: left alone
    lifetime.client.setConnected(false);
    EXPECT_TRUE(model.showingHostNote());
}

// On the shared-text page the host's conflict alone would bring its text forward, and so would
// hosting as the only connection; from the Git page neither does.
TEST_F(TolmModelTest, SidesChangeOnlyWhileSharedTextIsShown) {
    lifetime.client.setConnected(true);
    model.select(QStringLiteral("git"));
    lifetime.host.note.setState(State::conflict);
    lifetime.client.setConnected(false);
    lifetime.host.setHosting(true);
    EXPECT_FALSE(model.showingHostNote());
}

TEST_F(TolmModelTest, TheSharedClipboardNeedsAttentionWhileEitherTextIsInConflict) {
    int attentionChanges = 0;
    QObject::connect(&model, &TolmModel::attentionChanged, [&] { ++attentionChanges; });
    EXPECT_TRUE(model.attentionIDs().isEmpty());
    lifetime.client.sharedNoteSession.setState(State::conflict);
    EXPECT_EQ(model.attentionIDs(), QSet<QString>{QStringLiteral("sharedNote")});
    lifetime.client.sharedNoteSession.setState(State::synced);
    EXPECT_TRUE(model.attentionIDs().isEmpty());
    EXPECT_EQ(attentionChanges, 2);
}

TEST_F(TolmModelTest, TheTasksStoreIsVisibleExactlyWhileItsPageIs) {
    model.select(QStringLiteral("tasks"));
    model.select(QStringLiteral("git"));
    model.select(QStringLiteral("tasks"));
    EXPECT_EQ(lifetime.tools.tasksVisibility, (std::vector<bool>{true, false, true}));
}

// The identifiers come from the tool itself: note selects "localNote", while archive carries the
// "utility." prefix.
TEST_F(TolmModelTest, ANavigationRequestSelectsTheToolAndIsCleared) {
    lifetime.utilities.setNavigationRequest(UtilityTool::note);
    EXPECT_EQ(model.selection(), QStringLiteral("localNote"));
    EXPECT_EQ(lifetime.utilities.navigationRequest(), std::nullopt);
    lifetime.utilities.setNavigationRequest(UtilityTool::archive);
    EXPECT_EQ(model.selection(), QStringLiteral("utility.archive"));
}

// Outside the fixture, whose constructor would have called appear() before the request and the
// file were there.
TEST(TolmModelAppear, TakesTheRequestAndFilesThatArrivedBeforeTheContentAppeared) {
    brimvale::testing::TemporaryHome home;
    FakeLifetime lifetime;
    lifetime.utilities.setNavigationRequest(UtilityTool::translation);
    lifetime.externalFiles.enqueue({QUrl::fromLocalFile(QStringLiteral("/tmp/plan.bvboard"))});
    TolmModel model(lifetime.services());
    EXPECT_FALSE(model.hasOwnedModels());
    model.appear();
    EXPECT_TRUE(model.hasOwnedModels());
    // The navigation request comes first, the files' section last.
    EXPECT_EQ(model.selection(), QStringLiteral("utility.whiteboard"));
    EXPECT_EQ(lifetime.utilities.navigationRequest(), std::nullopt);
    EXPECT_TRUE(lifetime.externalFiles.pending().empty());
}

TEST_F(TolmModelTest, FilesFromOutsideReachTheirToolsAndTheLastSectionWins) {
    QTemporaryDir folder;
    const QString archivePath = folder.filePath(QStringLiteral("photos.zip"));
    QFile archiveFile(archivePath);
    ASSERT_TRUE(archiveFile.open(QIODevice::WriteOnly));
    // The content need not be a valid archive, because the test checks only that the file is
    // listed as an input.
    archiveFile.write("not really a zip");
    archiveFile.close();
    int windowRequests = 0;
    QObject::connect(&model, &TolmModel::windowRequested, [&] { ++windowRequests; });

    // Both files go in as one batch with the archive last, so its section is the final selection
    // and the window is asked for once, not once per file.
    lifetime.externalFiles.enqueue({QUrl::fromLocalFile(folder.filePath(QStringLiteral("sketch.bvboard"))),
                                    QUrl::fromLocalFile(archivePath)});
    EXPECT_EQ(model.selection(), QStringLiteral("utility.archive"));
    ASSERT_EQ(lifetime.tools.canvas.size(), 1U);
    EXPECT_EQ(lifetime.tools.canvas[0].first, CanvasToolKind::whiteboard);
    // The selection has already moved, but the archive model may list its input later, so this has
    // to wait.
    ASSERT_TRUE(brimvale::testing::waitUntil([&] { return model.archive()->inputs().size() == 1; }));
    EXPECT_EQ(model.archive()->inputs()[0].url, QUrl::fromLocalFile(archivePath));
    EXPECT_EQ(windowRequests, 1);
    EXPECT_TRUE(lifetime.externalFiles.pending().empty());
}

TEST_F(TolmModelTest, APdfAndANoteOpenThePdfInItsEditorAndSelectTheNotes) {
    const QUrl pdf = QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"));
    const QUrl note = QUrl::fromLocalFile(QStringLiteral("/tmp/ideas.md"));
    lifetime.externalFiles.enqueue({pdf, note});
    EXPECT_EQ(model.selection(), QStringLiteral("localNote"));
    EXPECT_EQ(lifetime.tools.notes, QList<QUrl>{note});
    // The editors open after the handler has returned.
    EXPECT_TRUE(lifetime.tools.pdfs.isEmpty());
    ASSERT_TRUE(brimvale::testing::waitUntil([&] { return !lifetime.tools.pdfs.isEmpty(); }));
    EXPECT_EQ(lifetime.tools.pdfs, QList<QUrl>{pdf});
}

TEST_F(TolmModelTest, OnlyPdfsLeaveTheSelectionAndTheWindowAlone) {
    int windowRequests = 0;
    QObject::connect(&model, &TolmModel::windowRequested, [&] { ++windowRequests; });
    model.select(QStringLiteral("git"));
    lifetime.externalFiles.enqueue({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf"))});
    EXPECT_EQ(model.selection(), QStringLiteral("git"));
    EXPECT_EQ(windowRequests, 0);
}

TEST_F(TolmModelTest, OpeningARepositoryInTheTerminalNeedsAnOwner) {
    model.select(QStringLiteral("git"));
    lifetime.tools.terminalHasOwner = false;
    model.openInTerminal(QStringLiteral("/home/ana/project"));
    EXPECT_EQ(model.selection(), QStringLiteral("git"));
    lifetime.tools.terminalHasOwner = true;
    model.openInTerminal(QStringLiteral("/home/ana/project"));
    EXPECT_EQ(model.selection(), QStringLiteral("terminal"));
    EXPECT_EQ(lifetime.tools.terminalFolders.back(), QStringLiteral("/home/ana/project"));
}

TEST_F(TolmModelTest, PageActionsMoveTheSelection) {
    model.selectTool(UtilityTool::translation);
    EXPECT_EQ(model.selection(), QStringLiteral("translation"));
    model.selectTool(UtilityTool::jsonFormatter);
    EXPECT_EQ(model.selection(), QStringLiteral("utility.jsonFormatter"));
    model.showRemoteDevices();
    EXPECT_EQ(model.selection(), QStringLiteral("control"));
    model.requestDiskAccess();
    EXPECT_EQ(lifetime.tools.diskAccessRequests, 1);
}

// The getters are static and follow the store, so no model has to be rebuilt after a write. The
// first three expectations need a store without these keys.
TEST_F(TolmModelTest, ThePagesSettingsHaveTheirDefaultsAndFollowTheStoredValues) {
    EXPECT_TRUE(TolmModel::apiDebuggerShowsSidebar());
    EXPECT_FALSE(TolmModel::apiDebuggerSideBySide());
    EXPECT_FALSE(TolmModel::gitFilesOpenInWindow());
    // Each value written is the opposite of its default, so a getter that ignored its key would
    // fail.
    UserDefaults::standard().setBool(QStringLiteral("apiDebugger.showsSidebar"), false);
    UserDefaults::standard().setBool(QStringLiteral("apiDebugger.sideBySide"), true);
    UserDefaults::standard().setBool(QStringLiteral("gitFilesOpenInWindow"), true);
    EXPECT_FALSE(TolmModel::apiDebuggerShowsSidebar());
    EXPECT_TRUE(TolmModel::apiDebuggerSideBySide());
    EXPECT_TRUE(TolmModel::gitFilesOpenInWindow());
}

}  // namespace
}  // namespace brimvale
