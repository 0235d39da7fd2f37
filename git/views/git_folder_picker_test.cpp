/*
 * Tests the sheet against real Git services, with no network between them. A request goes from the
 * sheet through the model to the peer's client, is answered by the host service, and returns
 * through receive(). Since answers can arrive later, the tests act on a control, wait until the
 * sheet has settled, and then look at its state. The same fixture also serves the workspace view
 * and the clone sheet, which open the picker themselves.
 */
#include "git/views/git_folder_picker.h"

#include "core/launch.h"
#include "core/run_sync.h"
#include "git/client/git_remote_client.h"
#include "git/service/git_repository_service.h"
#include "git/testing/git_test_repositories.h"
#include "git/views/git_clone_sheet.h"
#include "git/views/git_folder_chooser.h"
#include "git/views/git_workspace_view.h"
#include "git/workspace/git_workspace_remote.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using git_testing::GitSandbox;
using testing::waitUntil;

// The tests compare whole English sentences, so the locale is fixed and does not follow the
// machine's.
const QLocale kEnglishLocale(QLocale::English, QLocale::UnitedStates);

// The connected computer, played by a second Git service in this process: every request the
// remote client sends is answered by that service, as the host would answer it.
class ServiceBackedPeer : public GitWorkspaceRemote {
public:
    explicit ServiceBackedPeer(GitRepositoryService& service) : service_(service) {
        client.attach([this](const GitWire& wire) {
            // Recorded before it is answered, so sent holds the requests in the order they were
            // made.
            sent.push_back(wire);
            // Host, peer and request are parameters and not captures: parameters live in the
            // coroutine's own frame, while captures would vanish with this temporary lambda at the
            // first wait. The host is passed by reference and must outlive the request.
            launch(
                [](GitRepositoryService& host, QPointer<ServiceBackedPeer> peer, GitWire request) -> QCoro::Task<> {
                    QCoro::Task<GitWire> answering = host.request(std::move(request));
                    const GitWire reply = co_await std::move(answering);
                    // The peer may be destroyed while the host works; the reply is then dropped.
                    if (peer) {
                        peer->client.receive(reply);
                    }
                }(service_, QPointer<ServiceBackedPeer>(this), wire),
                [](std::exception_ptr) {});
        });
    }

    // This is the one answer that varies; the capabilities below stay on, so a locked sheet in
    // these tests is not due to a missing one.
    bool connected() const override { return online; }
    bool supportsGit() const override { return true; }
    bool supportsGitClone() const override { return true; }
    bool supportsGitFiles() const override { return true; }
    bool supportsGitReviewedDelete() const override { return true; }
    bool supportsGitDiscard() const override { return true; }
    QString computerName() const override { return QStringLiteral("Studio"); }
    GitRemoteClient& git() override { return client; }

    // The value changes before the signal, so listeners that ask connected() get the new state.
    void setOnline(bool value) {
        online = value;
        Q_EMIT availabilityChanged();
    }

    bool online = true;
    std::vector<GitWire> sent;
    GitRemoteClient client;

private:
    GitRepositoryService& service_;
};

class GitFolderPickerTest : public ::testing::Test {
protected:
    // Builds two services, joins them through the peer and switches the model to the remote side
    // before any test body runs, so a sheet starts out on the remote computer.
    GitFolderPickerTest() {
        GitRepositoryService::Options options;
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = sandbox.environment();
        service = std::make_unique<GitRepositoryService>(options);
        GitRepositoryService::Options hostOptions = options;
        // The host gets its own registry file, so a repository added there does not land in the
        // local service's list.
        hostOptions.registryPath = sandbox.root() + QStringLiteral("/host/git-repositories.json");
        host = std::make_unique<GitRepositoryService>(hostOptions);
        peer = std::make_unique<ServiceBackedPeer>(*host);
        model = std::make_unique<GitWorkspaceModel>(peer.get(), *service, false, QStringLiteral("desk"));
        runSync(model->setRemote(true));
        // The host answers with resolved paths and the tests compare strings, so home is resolved
        // too.
        home = QDir(sandbox.home()).canonicalPath();
    }

    ~GitFolderPickerTest() override {
        // Handling queued events may start new work, so idleness is checked again after each
        // round, three in all.
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_TRUE(waitUntil([this] {
                return !model->busy() && service->requestsInFlight() == 0 && host->requestsInFlight() == 0;
            }));
            QCoreApplication::processEvents();
        }
        // The model uses the peer and the local service, so it goes while both still exist.
        model.reset();
    }

    static QStringList names(const GitFolderPicker& picker) {
        QStringList out;
        for (const GitFolder& folder : picker.folders()) {
            out << folder.name;
        }
        return out;
    }

    // Looks a row up by the object name its constructor gave it, and returns null when no visible
    // row has that name.
    static QAbstractButton* folderRow(GitFolderPicker& picker, const QString& name) {
        for (QAbstractButton* row : picker.findChildren<QAbstractButton*>(QStringLiteral("gitFolderRow:") + name)) {
            if (row->isVisible()) {
                return row;
            }
        }
        return nullptr;
    }

    // interactive() is the stricter half: it also waits for the model and the connection. A click
    // sent before this holds would meet disabled controls and be lost.
    static bool settled(const GitFolderPicker& picker) { return !picker.loading() && picker.interactive(); }

    // Members are destroyed in reverse order, so the sandbox, whose folders the services use, goes
    // last.
    GitSandbox sandbox;
    std::unique_ptr<GitRepositoryService> service;
    std::unique_ptr<GitRepositoryService> host;
    std::unique_ptr<ServiceBackedPeer> peer;
    std::unique_ptr<GitWorkspaceModel> model;
    QString home;
};

TEST_F(GitFolderPickerTest, ChoosingWalksTheHostsFoldersAndHandsOverItsResolvedPath) {
    // These names tell the orders apart: plain character order would give Beta, Folder 10, Folder
    // 2, alpha. Each has a subfolder, so opening one gives a list that is not empty.
    for (const char* name : {"Folder 10", "Folder 2", "alpha", "Beta", ".hidden"}) {
        QDir(home).mkpath(QString::fromUtf8(name) + QStringLiteral("/inner"));
    }
    GitSandbox::writeFile(home + QStringLiteral("/notes.txt"), "a file\n");
    QWidget window;
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A list and not a single value, so a second call of the callback would show.
    std::vector<QString> chosen;
    auto* picker = new GitFolderPicker(*model, QStringLiteral("~"), [&](QString folder) { chosen.push_back(folder); },
                                       kEnglishLocale, &window);
    // The sheet may be deleted once accepted, so the last check goes through this guarded pointer.
    QPointer<GitFolderPicker> alive(picker);
    picker->open();
    // A failed first listing would settle too, so folders are also required; on a timeout the
    // sheet's own error is printed.
    ASSERT_TRUE(waitUntil([&] { return picker->isVisible() && settled(*picker) && !picker->folders().empty(); }))
        << picker->error().value_or(QString()).toStdString();
    EXPECT_EQ(picker->path(), home) << "the host expands ~";
    EXPECT_EQ(picker->findChild<QLineEdit*>(QStringLiteral("gitFolderPickerPath"))->text(), home);
    EXPECT_EQ(names(*picker), (QStringList{"alpha", "Beta", "Folder 2", "Folder 10"}))
        << "natural order, no hidden folders, no files";
    EXPECT_EQ(picker->findChild<QLabel*>(QStringLiteral("gitFolderPickerTarget"))->text(), QStringLiteral("Remote computer \u00b7 Studio"));
    EXPECT_EQ(picker->findChild<QLabel*>(QStringLiteral("gitFolderPickerTitle"))->text(), QStringLiteral("Choose a remote parent folder"));
    testing::keepScreenshot(picker->grab().toImage(), QStringLiteral("git-folder-picker"));

    QTest::mouseClick(folderRow(*picker, QStringLiteral("alpha")), Qt::LeftButton);
    // Waiting for the new path as well keeps a sheet that still shows home from passing as
    // settled.
    ASSERT_TRUE(waitUntil([&] { return settled(*picker) && picker->path() == home + QStringLiteral("/alpha"); }));
    EXPECT_EQ(names(*picker), QStringList{QStringLiteral("inner")});
    EXPECT_EQ(picker->parentPath(), home);

    // A path that does not exist: the host's failure, the list and the way up unchanged.
    auto* field = picker->findChild<QLineEdit*>(QStringLiteral("gitFolderPickerPath"));
    field->selectAll();
    // Real key events are needed: setText() would not emit textEdited, and the sheet's path_ would
    // keep the old folder.
    QTest::keyClicks(field, home + QStringLiteral("/missing"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return settled(*picker) && picker->error().has_value(); }));
    EXPECT_FALSE(picker->findChild<QLabel*>(QStringLiteral("gitFolderPickerMessage"))->text().isEmpty());
    EXPECT_EQ(names(*picker), QStringList{QStringLiteral("inner")});
    EXPECT_EQ(picker->parentPath(), home);
    testing::keepScreenshot(picker->grab().toImage(), QStringLiteral("git-folder-picker-failure"));
    // Confirming the missing path calls nothing and keeps the sheet.
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("gitFolderPickerConfirm")), Qt::LeftButton);
    // With a callback set, confirming lists the typed path once more. That listing fails, so the
    // callback is never reached.
    ASSERT_TRUE(waitUntil([&] { return settled(*picker); }));
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(picker->isVisible());

    // Up uses the parent from alpha's listing, which the failed one left in place.
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("gitFolderPickerUp")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settled(*picker) && picker->path() == home; }));
    EXPECT_FALSE(picker->error()) << "a listing without a note clears the line";

    // "~" typed and confirmed: the callback gets the host's absolute path, once.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("~"));
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("gitFolderPickerConfirm")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, std::vector<QString>{home});
    ASSERT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }));
}

TEST_F(GitFolderPickerTest, ALongListIsCutByTheHostWithItsNote) {
    const QString many = home + QStringLiteral("/many");
    // Five more than the 200 that are shown. In natural order the cut ends at d200; in plain
    // character order it would end at d94.
    for (int index = 1; index <= 205; ++index) {
        QDir(many).mkpath(QStringLiteral("d%1").arg(index));
    }
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* picker = new GitFolderPicker(*model, many, [](QString) {}, kEnglishLocale, &window);
    picker->open();
    ASSERT_TRUE(waitUntil([&] { return settled(*picker) && !picker->folders().empty(); }));
    EXPECT_EQ(picker->folders().size(), 200u);
    EXPECT_EQ(picker->folders().back().name, QStringLiteral("d200"));
    // The listing succeeded, yet error() is set, because a note from the host shares that field
    // with failures.
    EXPECT_EQ(picker->error(), QStringLiteral("Showing the first 200 folders. Enter a full path to open another folder."));
    EXPECT_TRUE(picker->findChild<QLabel*>(QStringLiteral("gitFolderPickerMessage"))->isVisible());
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("gitFolderPickerHome")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settled(*picker) && picker->path() == home; }));
    EXPECT_FALSE(picker->error());
    EXPECT_FALSE(picker->findChild<QLabel*>(QStringLiteral("gitFolderPickerMessage"))->isVisible());

    // Without the connected computer everything waits, Cancel included.
    peer->setOnline(false);
    EXPECT_FALSE(picker->interactive());
    // interactive() asks the model directly and is false at once, but the button changes when
    // update() runs, so pending events are let through first.
    QCoreApplication::processEvents();
    EXPECT_FALSE(picker->findChild<QPushButton*>(QStringLiteral("gitFolderPickerCancel"))->isEnabled());
    picker->close();
}

// Answers at once as a cancelled dialog would. If the code under test asked for a local folder, it
// would get none and the test could not reach its expected path.
class NoLocalFolders : public GitFolderChooser {
public:
    void chooseFolder(QWidget*, const QString&, const QString&, std::function<void(std::optional<QString>)> done) override {
        done(std::nullopt);
    }
};

TEST_F(GitFolderPickerTest, AddingATypedFolderOnTheRemoteComputerAndSwitchingAwayCloses) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitWorkspaceView::Options options;
    options.folderChooser = std::make_shared<NoLocalFolders>();
    options.hostName = QStringLiteral("desk");
    auto view = std::make_unique<GitWorkspaceView>(*model, peer.get(), options);
    view->resize(1000, 700);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_TRUE(waitUntil([&] { return !model->busy() && model->remote(); }));
    auto* add = view->findChild<QPushButton*>(QStringLiteral("gitAddFolder"));
    ASSERT_TRUE(waitUntil([&] { return add->isEnabled(); }));
    QTest::mouseClick(add, Qt::LeftButton);
    // The pointer is tested before it is used, since the view has no picker until the click has
    // opened one.
    ASSERT_TRUE(waitUntil([&] { return view->folderPicker() && settled(*view->folderPicker()); }));
    GitFolderPicker* picker = view->folderPicker();
    EXPECT_EQ(picker->findChild<QLabel*>(QStringLiteral("gitFolderPickerTitle"))->text(), QStringLiteral("Add a remote repository folder"));
    EXPECT_EQ(picker->findChild<QPushButton*>(QStringLiteral("gitFolderPickerConfirm"))->text(), QStringLiteral("Add this folder"));

    // A typed path goes as typed, without being listed first.
    auto* field = picker->findChild<QLineEdit*>(QStringLiteral("gitFolderPickerPath"));
    field->selectAll();
    QTest::keyClicks(field, work);
    // Counted just before the click, so sent[before] is the first request the click causes; a
    // listing made first would show up there as "browse".
    const std::size_t before = peer->sent.size();
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("gitFolderPickerConfirm")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !view->folderPicker() && !model->busy(); })) << model->error().value_or(QString()).toStdString();
    ASSERT_GT(peer->sent.size(), before);
    EXPECT_EQ(peer->sent[before].op, QStringLiteral("add"));
    EXPECT_EQ(peer->sent[before].path, work);
    ASSERT_TRUE(model->repository());
    // The request carried the typed path, while the repository carries the resolved one.
    EXPECT_EQ(model->repository()->path, QDir(work).canonicalPath());

    // Open again; the workspace switching to this computer closes it.
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return view->folderPicker() && settled(*view->folderPicker()); }));
    // The view may delete its picker on closing, so this pointer has to turn null and not dangle.
    QPointer<GitFolderPicker> second(view->folderPicker());
    // The picker was opened while the model was remote, so this is the change from true to false
    // that closes it.
    runSync(model->setRemote(false));
    ASSERT_TRUE(waitUntil([&] { return !second || !second->isVisible(); }));
    view.reset();
}

TEST_F(GitFolderPickerTest, TheCloneSheetChoosesItsParentOnTheRemoteComputer) {
    QDir(home).mkpath(QStringLiteral("projects"));
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* sheet = new GitCloneSheet(*model, std::make_shared<NoLocalFolders>(), kEnglishLocale, &window);
    sheet->open();
    auto* choose = sheet->findChild<QPushButton*>(QStringLiteral("gitCloneChooseFolder"));
    ASSERT_TRUE(waitUntil([&] { return choose->isEnabled(); }));
    QTest::mouseClick(choose, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->folderPicker() && settled(*sheet->folderPicker()); }));
    GitFolderPicker* picker = sheet->folderPicker();
    // The sheet shows the host's answer and not "~" itself, so this also proves that the first
    // listing came back.
    EXPECT_EQ(picker->path(), home) << "an empty parent starts at ~";
    QTest::mouseClick(folderRow(*picker, QStringLiteral("projects")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settled(*picker) && picker->path().endsWith(QStringLiteral("/projects")); }));
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("gitFolderPickerConfirm")), Qt::LeftButton);
    // Either the sheet has dropped its picker or the picker is hidden; both mean that it was
    // accepted.
    ASSERT_TRUE(waitUntil([&] { return !sheet->folderPicker() || !sheet->folderPicker()->isVisible(); }));
    // The parent is the absolute path the host resolved when the picker listed the folder again on
    // confirming.
    EXPECT_EQ(sheet->parentPath(), home + QStringLiteral("/projects"));
    sheet->close();
}

}  // namespace
}  // namespace brimvale
