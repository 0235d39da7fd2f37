/*
 * Drives GitFileEditorModel through the GitWorkspaceModel that owns it and checks what a user
 * would see: document, draft, issue text, folder tree and recovered drafts. Tests that depend on
 * real bytes or real git state use a clone on disk through GitRepositoryService; tests that need
 * exact replies, failures or timing use an in-memory peer that records each request and answers
 * from a callback. Either way the workspace model has to exist with a repository selected before
 * the editor is used. Opening, leaving and reloading finish later than the call that starts them,
 * so the tests wait on the model's flags before they check results.
 */
#include "git/workspace/git_file_editor_model.h"

#include "core/launch.h"
#include "core/run_sync.h"
#include "git/client/git_remote_client.h"
#include "git/service/git_failure.h"
#include "git/service/git_repository_service.h"
#include "git/testing/git_test_repositories.h"
#include "git/workspace/git_workspace_model.h"
#include "git/workspace/git_workspace_remote.h"
#include "testing/support/wait_until.h"

#include <QDir>

#include <gtest/gtest.h>

#include <set>

namespace brimvale {
namespace {

using git_testing::GitSandbox;
using testing::waitUntil;

// Compared word for word with the editor's issue after a failed save, a read from another head and
// a branch switch, so all three must give the same sentence.
const QString kConflict = QStringLiteral("The file or branch changed on disk. Your draft is still available.");

// A peer whose replies the test writes; requests of the ops in `held` wait for release().
class FilePeer : public GitWorkspaceRemote {
public:
    FilePeer() {
        client.attach([this](const GitWire& wire) {
            // Recorded before the hold check, so count() includes requests that are still waiting
            // for an answer.
            sent.push_back(wire);
            if (held.count(wire.op) != 0) {
                waiting.push_back(wire);
                return;
            }
            // The reply is queued rather than delivered inside the send, so the caller sees its
            // request as in flight first. replyTo() runs at delivery, so the answer callback set
            // at that moment applies, not the one set when the request was sent.
            QMetaObject::invokeMethod(this, [this, wire] { client.receive(replyTo(wire)); }, Qt::QueuedConnection);
        });
    }

    // Builds the smallest reply that lets a workspace come up: one repository for "list" and a
    // snapshot on main for "status". Other ops get the bare result for their request unless answer
    // fills it in.
    GitWire replyTo(const GitWire& request) {
        GitWire reply = GitWire::resultFor(request);
        if (request.op == QLatin1String("list")) {
            reply.repositories = std::vector<GitRepository>{
                GitRepository{QStringLiteral("r"), QStringLiteral("Shelf"), QStringLiteral("/remote/Shelf")}};
        } else if (request.op == QLatin1String("status")) {
            GitSnapshot snapshot;
            snapshot.branch = QStringLiteral("main");
            snapshot.worktreeHead = QStringLiteral("refs/heads/main");
            reply.snapshot = snapshot;
        }
        // Runs last, so a test can overwrite the defaults above as well as add to them.
        if (answer) {
            answer(request, reply);
        }
        return reply;
    }
    void release() {
        // The list is emptied before the first reply goes out. A reply may make the client send
        // again, and a newly held request then lands in the fresh list instead of changing the one
        // being walked. Held ops stay held after a release.
        for (const GitWire& wire : std::exchange(waiting, {})) {
            client.receive(replyTo(wire));
        }
    }
    // Counts since the peer was made, because sent is not cleared; tests that ask whether
    // something was sent compare two counts.
    std::size_t count(const char* op) const {
        return std::count_if(sent.begin(), sent.end(), [op](const GitWire& w) { return w.op == QLatin1String(op); });
    }

    bool connected() const override { return online; }
    bool supportsGit() const override { return online; }
    bool supportsGitClone() const override { return true; }
    bool supportsGitFiles() const override { return files; }
    bool supportsGitReviewedDelete() const override { return true; }
    bool supportsGitDiscard() const override { return true; }
    QString computerName() const override { return QStringLiteral("Studio"); }
    GitRemoteClient& git() override { return client; }

    // Withdraws the file capability alone, while the peer stays connected and still supports git.
    bool files = true;
    // Answers both connected() and supportsGit(), so turning it off looks like a full disconnect.
    // The model hears of it once availabilityChanged is emitted.
    bool online = true;
    // Op names, not single requests: while "listDirectory" is in here, every listing is parked in
    // waiting, whatever its directory.
    std::set<QString> held;
    std::vector<GitWire> waiting;
    std::function<void(const GitWire& request, GitWire& reply)> answer;
    std::vector<GitWire> sent;
    // Declared last and so destroyed first, while the containers its attached callback writes to
    // still exist.
    GitRemoteClient client;
};

GitDirectoryEntry entry(const char* name, GitDirectoryEntry::Kind kind, std::optional<bool> ignored = std::nullopt) {
    return GitDirectoryEntry{QLatin1String(name), kind, ignored};
}

std::vector<QString> names(const std::vector<GitDirectoryEntry>& entries) {
    std::vector<QString> out;
    for (const GitDirectoryEntry& e : entries) {
        out.push_back(e.name);
    }
    return out;
}

// The models hold references to the service and a pointer to the peer, so the workspace model is
// declared after both and goes away before them.
class GitFileEditorModelTest : public ::testing::Test {
protected:
    GitFileEditorModelTest() {
        GitRepositoryService::Options options;
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = sandbox.environment();
        service = std::make_unique<GitRepositoryService>(options);
    }
    ~GitFileEditorModelTest() override {
        // The model goes first so that it starts no new work; then the service gets time to finish
        // what is in flight before it and the sandbox folder are destroyed.
        model.reset();
        waitUntil([this] { return service->requestsInFlight() == 0; });
    }

    // A workspace on a clone of a bare origin on disk, with the repository selected.
    GitFileEditorModel& localEditor(const QString& work) {
        // A null peer makes this a purely local workspace. The editor returned below belongs to
        // this model, so the reference is good until model is replaced or reset.
        model = std::make_unique<GitWorkspaceModel>(nullptr, *service, false, QStringLiteral("Desk"));
        GitWorkspaceModel::Operation add{QStringLiteral("add")};
        add.path = work;
        // Adding the clone also selects it, which the editor needs before it can list or open
        // anything.
        EXPECT_TRUE(runSync(model->perform(add))) << model->error().value_or(QString()).toStdString();
        return model->fileEditor();
    }
    GitFileEditorModel& remoteEditor() {
        model = std::make_unique<GitWorkspaceModel>(&peer, *service, false, QStringLiteral("Desk"));
        // Switching to the peer makes the model ask for its repositories; the default "list" reply
        // holds one, and the next line checks that it ended up selected.
        runSync(model->setRemote(true));
        EXPECT_TRUE(model->repository().has_value());
        return model->fileEditor();
    }
    // Opens and waits until the model is done with it.
    static void openAndWait(GitFileEditorModel& editor, const QString& path,
                            std::optional<GitDirectoryEntry> e = std::nullopt) {
        editor.open(path, std::move(e), false);
        // Both flags matter: an open first passes the leave step and then reads the file, so
        // checking one alone could return between the two. Success here says nothing about the
        // document, which callers check themselves.
        EXPECT_TRUE(waitUntil([&] { return !editor.leaving() && !editor.opening(); }));
    }

    GitSandbox sandbox;
    std::unique_ptr<GitRepositoryService> service;
    FilePeer peer;
    std::unique_ptr<GitWorkspaceModel> model;
};

TEST_F(GitFileEditorModelTest, ABomAndCrlfFileIsEditedAndSavedWithItsBytesKept) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    // Starts with the three-byte UTF-8 BOM and ends its lines in CRLF, the two things a text
    // editor would most easily lose on a save.
    GitSandbox::writeFile(work + QStringLiteral("/notes/todo.txt"), "\xEF\xBB\xBFone\r\ntwo\r\n");
    GitFileEditorModel& editor = localEditor(work);
    runSync(editor.loadDirectory(QString(), false, false));
    ASSERT_TRUE(editor.directories().count(QString()));
    EXPECT_FALSE(editor.directories().at(QString()).error.has_value());

    openAndWait(editor, QStringLiteral("notes/todo.txt"));
    ASSERT_TRUE(editor.document().has_value());
    ASSERT_TRUE(editor.document()->version.has_value()) << editor.issue().value_or(QString()).toStdString();
    // The text held in memory has neither BOM nor carriage returns; both are remembered in format
    // and put back when saving.
    EXPECT_EQ(editor.document()->base, QStringLiteral("one\ntwo\n"));
    EXPECT_TRUE(editor.document()->format->bom);
    EXPECT_TRUE(editor.document()->format->crlf);
    EXPECT_TRUE(editor.expanded().contains(QStringLiteral("notes"))) << "opening reveals the file's folders";
    EXPECT_TRUE(editor.editable());
    // The parts are computer, branch, repository and path. The branch is read from the document
    // because the name the sandbox's clone uses is not fixed by this test.
    EXPECT_EQ(editor.document()->location(), QStringLiteral("Desk \u00b7 ") + editor.document()->branch.value() +
                                                 QStringLiteral(" \u00b7 work / notes/todo.txt"));

    // Typing a character and taking it back flips dirty on and off.
    editor.updateDraft(QStringLiteral("one\ntwo\nx"));
    EXPECT_TRUE(editor.dirty());
    editor.updateDraft(QStringLiteral("one\ntwo\n"));
    EXPECT_FALSE(editor.dirty());

    // A draft with carriage returns is sent with line feeds; the file keeps BOM and CRLF.
    editor.updateDraft(QStringLiteral("one\r\ntwo\nthree\n"));
    ASSERT_TRUE(editor.canSave());
    ASSERT_TRUE(runSync(editor.save())) << editor.issue().value_or(QString()).toStdString();
    EXPECT_FALSE(editor.dirty());
    EXPECT_TRUE(editor.saved());
    // The draft itself is normalised too: the stray "\r\n" after "one" is gone from memory, while
    // on disk all three lines end in CRLF.
    EXPECT_EQ(editor.draft(), QStringLiteral("one\ntwo\nthree\n"));
    EXPECT_EQ(GitSandbox::readFile(work + QStringLiteral("/notes/todo.txt")),
              QByteArray("\xEF\xBB\xBFone\r\ntwo\r\nthree\r\n"));
    ASSERT_TRUE(editor.document()->savedChange.has_value());
    // Git's mark for an untracked file; the file was written into the clone but not added.
    EXPECT_EQ(editor.document()->savedChange->worktree, QStringLiteral("?"));
}

TEST_F(GitFileEditorModelTest, AnOutsideEditMakesTheSaveAConflictAndKeepsTheDraft) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitSandbox::writeFile(work + QStringLiteral("/a.txt"), "base\n");
    GitFileEditorModel& editor = localEditor(work);
    openAndWait(editor, QStringLiteral("a.txt"));
    ASSERT_TRUE(editor.document() && editor.document()->version);
    // Written after the editor read its version and before it saves, so the save carries a version
    // that no longer matches the disk.
    GitSandbox::writeFile(work + QStringLiteral("/a.txt"), "changed elsewhere\n");
    editor.updateDraft(QStringLiteral("mine\n"));
    EXPECT_FALSE(runSync(editor.save()));
    EXPECT_TRUE(editor.conflict());
    EXPECT_EQ(editor.issue(), kConflict);
    EXPECT_EQ(editor.draft(), QStringLiteral("mine\n"));
    // A conflict freezes the editor: the draft stays readable, but it can be neither changed nor
    // saved again until the file is reloaded.
    EXPECT_FALSE(editor.editable());
    EXPECT_FALSE(editor.canSave());
    // The refused save must leave the other writer's text in place.
    EXPECT_EQ(GitSandbox::readFile(work + QStringLiteral("/a.txt")), QByteArray("changed elsewhere\n"));

    // Reloading drops the draft for what is on disk and ends the conflict.
    editor.discardDraftAndReload();
    // The reload is started, not awaited, so the wait covers both the end of the conflict and the
    // end of the read.
    ASSERT_TRUE(waitUntil([&] { return !editor.opening() && !editor.conflict(); }));
    EXPECT_EQ(editor.draft(), QStringLiteral("changed elsewhere\n"));
    EXPECT_TRUE(editor.editable());
}

TEST_F(GitFileEditorModelTest, TheSizeLimitIsCheckedBeforeAnythingIsSent) {
    GitFileEditorModel& editor = remoteEditor();
    peer.answer = [](const GitWire& request, GitWire& reply) {
        if (request.op == QLatin1String("readFile")) {
            // Data, version and head are all needed for an editable document; the head equals the
            // one in the default status snapshot.
            reply.fileData = QByteArray("x\n");
            reply.fileVersion = QStringLiteral("v1");
            reply.worktreeHead = QStringLiteral("refs/heads/main");
        } else if (request.op == QLatin1String("saveFile")) {
            reply.fileVersion = QStringLiteral("v2");
        }
    };
    openAndWait(editor, QStringLiteral("big.txt"));
    ASSERT_TRUE(editor.document() && editor.document()->version);
    struct Case {
        qsizetype bytes;
        bool sent;
    };
    // The two sizes sit on either side of the limit: 49,152 bytes still goes out and 49,153 does
    // not. The refused size comes first, so the second round also shows that a shorter draft
    // clears the earlier issue and can be saved.
    for (const Case c : {Case{49'153, false}, Case{49'152, true}}) {
        SCOPED_TRACE(c.bytes);
        const std::size_t before = peer.count("saveFile");
        // One "a" is one byte in UTF-8, and the loaded file has no BOM and no carriage returns to
        // add, so the character count equals the bytes sent.
        editor.updateDraft(QString(c.bytes, QLatin1Char('a')));
        const bool saved = runSync(editor.save());
        EXPECT_EQ(saved, c.sent);
        // Exactly one request for the accepted draft and none for the refused one, which proves
        // the check runs on this side.
        EXPECT_EQ(peer.count("saveFile") - before, c.sent ? 1u : 0u);
        EXPECT_EQ(editor.issue(), c.sent ? std::nullopt : std::optional<QString>(GitFileEditorModel::kTooLarge));
    }
}

TEST_F(GitFileEditorModelTest, ReadRepliesBecomeDocumentsOrTheReasonTheyCannotBeEdited) {
    GitFileEditorModel& editor = remoteEditor();
    struct Case {
        const char* name;
        std::function<void(GitWire&)> reply;
        // The code stored on the document. Unset means the file opened as editable text; the loop
        // derives the expected version and editable() from that.
        std::optional<QString> documentIssue;
        // The sentence the editor itself reports, separate from the document's code. "large" and
        // "format" leave it empty, while "unavailable" comes with a sentence saying why.
        std::optional<QString> modelIssue;
        // Checked only where it is set.
        std::optional<QString> branch;
    };
    const std::vector<Case> cases{
        {"text on a branch",
         [](GitWire& r) {
             r.fileData = QByteArray("a\n");
             r.fileVersion = QStringLiteral("v");
             r.worktreeHead = QStringLiteral("refs/heads/main");
         },
         std::nullopt, std::nullopt, QStringLiteral("main")},
        {"too large", [](GitWire& r) { r.fileIssue = QStringLiteral("large"); }, QStringLiteral("large"), std::nullopt,
         std::nullopt},
        {"bytes that do not decode",
         [](GitWire& r) {
             // The length is given because the data contains a zero byte, where a plain C string
             // would end. Version and head are valid, so the undecodable bytes are the sole reason
             // this file is refused.
             r.fileData = QByteArray("\xff\xfe\x00", 3);
             r.fileVersion = QStringLiteral("v");
             r.worktreeHead = QStringLiteral("refs/heads/main");
         },
         QStringLiteral("format"), std::nullopt, std::nullopt},
        {"a host without heads",
         [](GitWire& r) {
             // Data and version without a head: the editor cannot tell which branch the text came
             // from, so it refuses to edit it even though the bytes are fine.
             r.fileData = QByteArray("a\n");
             r.fileVersion = QStringLiteral("v");
         },
         QStringLiteral("unavailable"), GitFileEditorModel::kUpdateBoth, std::nullopt},
        {"another head than the snapshot's",
         [](GitWire& r) {
             r.fileData = QByteArray("a\n");
             r.fileVersion = QStringLiteral("v");
             // The default status reply says refs/heads/main, so this text was read after the
             // branch moved and must not be paired with the older snapshot.
             r.worktreeHead = QStringLiteral("refs/heads/other");
         },
         QStringLiteral("unavailable"), kConflict, std::nullopt},
        {"a host failure", [](GitWire& r) { r.error = QStringLiteral("Permission denied\n/x"); },
         QStringLiteral("unavailable"), QStringLiteral("Permission denied\n/x"), std::nullopt},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.answer = [&c](const GitWire& request, GitWire& reply) {
            if (request.op == QLatin1String("readFile")) {
                c.reply(reply);
            }
        };
        // A new name for each case, f0.txt, f1.txt and so on, so that no case reopens the file of
        // the one before.
        const QString path = QStringLiteral("f%1.txt").arg(index++);
        openAndWait(editor, path);
        ASSERT_TRUE(editor.document().has_value());
        EXPECT_EQ(editor.document()->path, path);
        EXPECT_EQ(editor.document()->issue, c.documentIssue);
        EXPECT_EQ(editor.issue(), c.modelIssue);
        EXPECT_EQ(editor.document()->version.has_value(), !c.documentIssue.has_value());
        EXPECT_EQ(editor.editable(), !c.documentIssue.has_value());
        if (c.branch) {
            EXPECT_EQ(editor.document()->branch, c.branch);
        }
        // Lets the workspace settle, so work set off by one reply cannot run into the next case.
        EXPECT_TRUE(waitUntil([&] { return !model->busy(); }));
    }

    // Tree entries that are not plain files are shown as information without a request.
    const std::size_t reads = peer.count("readFile");
    const std::vector<std::pair<GitDirectoryEntry, QString>> entries{
        {entry("ig.txt", GitDirectoryEntry::Kind::file, true), QStringLiteral("ignored")},
        {entry("dir", GitDirectoryEntry::Kind::directory), QStringLiteral("directory")},
        {entry("ln", GitDirectoryEntry::Kind::link), QStringLiteral("link")},
        {entry("nested", GitDirectoryEntry::Kind::repository), QStringLiteral("repository")},
        {entry("fifo", GitDirectoryEntry::Kind::other), QStringLiteral("other")},
    };
    for (const auto& [e, code] : entries) {
        openAndWait(editor, e.name, e);
        ASSERT_TRUE(editor.document().has_value());
        EXPECT_EQ(editor.document()->issue, code);
    }
    // The entry from the tree was enough to decide, so opening these five sent no read at all.
    EXPECT_EQ(peer.count("readFile"), reads);
}

TEST_F(GitFileEditorModelTest, ListingsArePagedSortedAndStaleRepliesAreDropped) {
    GitFileEditorModel& editor = remoteEditor();
    peer.answer = [](const GitWire& request, GitWire& reply) {
        if (request.op != QLatin1String("listDirectory")) {
            return;
        }
        if (!request.cursor) {
            // Out of order on purpose, with the directory last, so the expected list below can
            // only come from sorting.
            reply.entries = std::vector<GitDirectoryEntry>{entry("file10", GitDirectoryEntry::Kind::file),
                                                           entry("a", GitDirectoryEntry::Kind::file),
                                                           entry("b", GitDirectoryEntry::Kind::directory)};
            reply.cursor = QStringLiteral("page2");
        } else if (*request.cursor == QLatin1String("page2")) {
            // Repeats "a" from the first page, as can happen when a folder changes between two
            // requests. The merged list must hold it once: three entries plus two, less the
            // repeat, makes four.
            reply.entries = std::vector<GitDirectoryEntry>{entry("file2", GitDirectoryEntry::Kind::file),
                                                           entry("a", GitDirectoryEntry::Kind::file)};
            reply.cursor = QStringLiteral("page3");
        } else {
            reply.error = QStringLiteral("The listing failed.");
        }
    };
    runSync(editor.loadDirectory(QString(), false, false));
    EXPECT_EQ(names(editor.directories().at(QString()).entries),
              (std::vector<QString>{"b", "a", "file10"}));
    // A plain load of a listed directory sends nothing.
    const std::size_t lists = peer.count("listDirectory");
    runSync(editor.loadDirectory(QString(), false, false));
    EXPECT_EQ(peer.count("listDirectory"), lists);

    // The second argument asks for the next page, using the cursor kept from the previous reply.
    // The new entries are sorted in among the old ones rather than appended, and digits compare as
    // numbers, so file2 lands before file10.
    runSync(editor.loadDirectory(QString(), true, false));
    EXPECT_EQ(names(editor.directories().at(QString()).entries),
              (std::vector<QString>{"b", "a", "file2", "file10"}));
    // A failed further page keeps the entries and the cursor for a retry.
    runSync(editor.loadDirectory(QString(), true, false));
    const GitFileEditorModel::Directory& failed = editor.directories().at(QString());
    EXPECT_EQ(failed.error, QStringLiteral("The listing failed."));
    EXPECT_EQ(failed.entries.size(), 4u);
    EXPECT_EQ(failed.cursor, QStringLiteral("page3"));

    // A refresh while a listing is in flight drops its late reply.
    peer.held = {QStringLiteral("listDirectory")};
    editor.setExpanded(QStringLiteral("b"), true);
    bool done = false;
    // The lambda takes the editor and the flag as parameters instead of capturing them. A
    // coroutine keeps its parameters in its own frame, whereas captures live in the lambda object,
    // which is gone at the end of this statement while the listing is still held.
    launch([](GitFileEditorModel& e, bool& flag) -> QCoro::Task<> {
        co_await e.loadDirectory(QStringLiteral("b"), false, false);
        flag = true;
    }(editor, done), [](std::exception_ptr) {});
    // Checked without waiting: the directory counts as loading as soon as the call has started.
    ASSERT_TRUE(editor.loadingDirectories().contains(QStringLiteral("b")));
    // A second request for the same directory while one runs is not sent.
    runSync(editor.loadDirectory(QStringLiteral("b"), false, false));
    EXPECT_EQ(peer.waiting.size(), 1u);
    const QUuid before = editor.directoryGeneration();
    // Changing what is shown makes the listings out of date, so the tree gets a new generation.
    // The request held by the peer belongs to the old one.
    editor.setShowIgnored(true);
    EXPECT_NE(editor.directoryGeneration(), before);
    editor.setShowIgnored(true);
    peer.release();
    // The dropped reply must still end the task that waited for it, or its caller would hang.
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(editor.directories().empty());
    EXPECT_TRUE(editor.loadingDirectories().empty());
    // Expanded folders are the user's choice, not listed data, so they outlive the refresh.
    EXPECT_TRUE(editor.expanded().contains(QStringLiteral("b")));

    // Without the peer's file capability nothing is ever sent.
    peer.held.clear();
    peer.files = false;
    const std::size_t now = peer.count("listDirectory");
    // "c" was not listed before and nothing is held any more, so neither a kept listing nor a
    // running one can explain the missing request.
    runSync(editor.loadDirectory(QStringLiteral("c"), false, false));
    EXPECT_EQ(peer.count("listDirectory"), now);
}

// A refresh that finds the repository's folder gone takes its listed files away at once, the
// expanded folders' too, and a listing still on its way lands nowhere; once a refresh finds the
// folder again, the tree is listed anew with the folders the user had opened.
TEST_F(GitFileEditorModelTest, TheTreeOfAFolderThatWentAwayListsNothingUntilItComesBack) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitSandbox::writeFile(work + QStringLiteral("/notes/todo.txt"), "one\n");
    GitFileEditorModel& editor = localEditor(work);
    runSync(editor.loadDirectory(QString(), false, false));
    editor.setExpanded(QStringLiteral("notes"), true);
    runSync(editor.loadDirectory(QStringLiteral("notes"), false, false));
    ASSERT_EQ(editor.directories().count(QStringLiteral("notes")), 1u);
    ASSERT_FALSE(editor.directories().at(QString()).entries.empty());

    // A rename takes the folder away in one step and can be undone, so the same clone with the
    // same files can come back later.
    ASSERT_TRUE(QDir().rename(work, work + QStringLiteral("-gone")));
    runSync(model->refresh());
    ASSERT_TRUE(model->folderMissing());
    // The one entry left is the root, which stays to carry the sentence shown in place of the
    // files.
    ASSERT_EQ(editor.directories().size(), 1u) << "the folders listed before are still listed";
    const GitFileEditorModel::Directory& gone = editor.directories().at(QString());
    EXPECT_TRUE(gone.entries.empty());
    EXPECT_EQ(gone.error, gitFolderMissingSentence());
    EXPECT_TRUE(editor.expanded().contains(QStringLiteral("notes")));
    // "Try Again" while it is still gone says so again.
    runSync(editor.loadDirectory(QString(), false, true));
    EXPECT_EQ(editor.directories().at(QString()).error, gitFolderMissingSentence());
    EXPECT_TRUE(editor.directories().at(QString()).entries.empty());

    ASSERT_TRUE(QDir().rename(work + QStringLiteral("-gone"), work));
    runSync(model->refresh());
    ASSERT_FALSE(model->folderMissing());
    // The root entry has to go as well, so that the plain load that follows lists the folder
    // instead of stopping at the old error.
    EXPECT_TRUE(editor.directories().empty()) << "the sentence of the folder that was gone stays";
    runSync(editor.loadDirectory(QString(), false, false));
    runSync(editor.loadDirectory(QStringLiteral("notes"), false, false));
    EXPECT_EQ(names(editor.directories().at(QStringLiteral("notes")).entries),
              (std::vector<QString>{"todo.txt"}));
    EXPECT_FALSE(editor.directories().at(QString()).error.has_value());
}

// The file shown goes with the tree while the folder is gone, whatever the pane said of it (a
// file it cannot edit, or one with a draft, which is kept among the recovered drafts).
TEST_F(GitFileEditorModelTest, TheFileShownGoesWithTheTreeOfAFolderThatWentAway) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    // Seven bytes: a CRLF line, an LF line and two bytes that are not valid UTF-8. The length is
    // passed along with the data.
    GitSandbox::writeFile(work + QStringLiteral("/data.bin"), QByteArray("a\r\nb\n\xff\xfe", 7));
    GitSandbox::writeFile(work + QStringLiteral("/notes.txt"), "one\n");
    GitFileEditorModel& editor = localEditor(work);
    runSync(editor.loadDirectory(QString(), false, false));
    const struct {
        const char* path;
        bool edited;
    } cases[] = {{"data.bin", false}, {"notes.txt", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        openAndWait(editor, QString::fromLatin1(c.path));
        if (c.edited) {
            ASSERT_TRUE(editor.document().has_value());
            editor.updateDraft(QStringLiteral("one\ntwo\n"));
            ASSERT_TRUE(editor.dirty());
        } else {
            // Shown as file information: "Only UTF-8 text with consistent line endings can be edited."
            ASSERT_TRUE(editor.document().has_value());
            ASSERT_EQ(editor.document()->issue, std::optional<QString>(QStringLiteral("format")));
        }
        // Recovered drafts are kept from one case to the next, so the check is on the increase:
        // none for the unedited file, one for the edited one.
        const std::size_t drafts = editor.recoveredDrafts().size();
        ASSERT_TRUE(QDir().rename(work, work + QStringLiteral("-gone")));
        runSync(model->refresh());
        ASSERT_TRUE(model->folderMissing());
        EXPECT_FALSE(editor.document().has_value());
        // The missing folder is reported once, in the tree; the empty file pane must not repeat
        // it.
        EXPECT_FALSE(editor.issue().has_value()) << editor.issue().value_or(QString()).toStdString();
        EXPECT_TRUE(editor.draft().isEmpty());
        EXPECT_EQ(editor.recoveredDrafts().size(), drafts + (c.edited ? 1 : 0));
        EXPECT_EQ(editor.directories().at(QString()).error, gitFolderMissingSentence());
        // Puts the folder back and lists it again, so the next case starts from a working tree.
        ASSERT_TRUE(QDir().rename(work + QStringLiteral("-gone"), work));
        runSync(model->refresh());
        ASSERT_FALSE(model->folderMissing());
        runSync(editor.loadDirectory(QString(), false, false));
    }
}

TEST_F(GitFileEditorModelTest, TheLeavePromptHoldsActionsAndResetsKeepDirtyDrafts) {
    GitFileEditorModel& editor = remoteEditor();
    peer.answer = [](const GitWire& request, GitWire& reply) {
        if (request.op == QLatin1String("readFile")) {
            reply.fileData = QByteArray("base\n");
            reply.fileVersion = QStringLiteral("v1");
            reply.worktreeHead = QStringLiteral("refs/heads/main");
        }
    };
    openAndWait(editor, QStringLiteral("src/a.txt"));
    ASSERT_TRUE(editor.document() && editor.document()->version);

    // Clean: the action runs at once, with leaving set while it runs.
    bool sawLeaving = false;
    editor.confirmLeave([&]() -> QCoro::Task<> {
        // Read inside the action, because the flag is off again by the time the wait below
        // returns.
        sawLeaving = editor.leaving();
        co_return;
    });
    ASSERT_TRUE(waitUntil([&] { return !editor.leaving(); }));
    EXPECT_TRUE(sawLeaving);

    // Dirty: the prompt holds the action; a second one is dropped; discarding runs the first.
    editor.updateDraft(QStringLiteral("edited\n"));
    int first = 0;
    int second = 0;
    editor.confirmLeave([&]() -> QCoro::Task<> {
        ++first;
        co_return;
    });
    EXPECT_TRUE(editor.leavePrompt());
    editor.confirmLeave([&]() -> QCoro::Task<> {
        ++second;
        co_return;
    });
    // The draft goes back to the base text and the held action then runs. first becomes 1, and
    // second stays 0 because its action was dropped when it arrived, not queued behind the prompt.
    editor.resolveLeavePrompt(GitFileEditorModel::LeaveChoice::discardDraft);
    ASSERT_TRUE(waitUntil([&] { return !editor.leaving(); }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(editor.dirty());
    EXPECT_EQ(editor.draft(), QStringLiteral("base\n"));

    // "Keep Editing" drops the action and keeps the draft.
    editor.updateDraft(QStringLiteral("edited again\n"));
    // Reuses second, which must still be 0 after both the dropped action and this cancelled one.
    editor.confirmLeave([&]() -> QCoro::Task<> {
        ++second;
        co_return;
    });
    editor.resolveLeavePrompt(GitFileEditorModel::LeaveChoice::keepEditing);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(editor.draft(), QStringLiteral("edited again\n"));

    // A disconnect keeps the dirty draft with where it belonged, then forgets the tree.
    editor.setExpanded(QStringLiteral("src"), true);
    // The argument is what the kept draft later reports as disconnected.
    editor.reset(true);
    ASSERT_EQ(editor.recoveredDrafts().size(), 1u);
    // A copy, not a reference: its id is used below to remove the very element it came from.
    const GitFileEditorModel::RecoveredDraft kept = editor.recoveredDrafts().front();
    EXPECT_TRUE(kept.disconnected);
    // The name is just the last part of the path; the full path is in location, built from the
    // peer's computer name, the snapshot's branch and the repository's name.
    EXPECT_EQ(kept.name, QStringLiteral("a.txt"));
    EXPECT_EQ(kept.text, QStringLiteral("edited again\n"));
    EXPECT_EQ(kept.location, QStringLiteral("Studio \u00b7 main \u00b7 Shelf / src/a.txt"));
    EXPECT_FALSE(editor.document().has_value());
    EXPECT_TRUE(editor.expanded().isEmpty());
    EXPECT_FALSE(editor.dirty());
    // A second reset with nothing open keeps nothing more.
    editor.reset(false);
    EXPECT_EQ(editor.recoveredDrafts().size(), 1u);
    editor.discardRecoveredDraft(kept.id);
    EXPECT_TRUE(editor.recoveredDrafts().empty());
}

TEST_F(GitFileEditorModelTest, ADisconnectOfTheRemoteComputerKeepsTheDraftAsRecovered) {
    GitFileEditorModel& editor = remoteEditor();
    peer.answer = [](const GitWire& request, GitWire& reply) {
        if (request.op == QLatin1String("readFile")) {
            reply.fileData = QByteArray("base\n");
            reply.fileVersion = QStringLiteral("v1");
            reply.worktreeHead = QStringLiteral("refs/heads/main");
        }
    };
    openAndWait(editor, QStringLiteral("a.txt"));
    editor.updateDraft(QStringLiteral("unsaved\n"));
    // The flag changes before the signal, since whoever handles the signal asks the peer for its
    // state. Here the workspace model brings about the reset by itself, where the leave prompt
    // test calls it directly.
    peer.online = false;
    Q_EMIT peer.availabilityChanged();
    ASSERT_TRUE(waitUntil([&] { return !model->remote(); }));
    ASSERT_EQ(editor.recoveredDrafts().size(), 1u);
    EXPECT_TRUE(editor.recoveredDrafts().front().disconnected);
    EXPECT_EQ(editor.recoveredDrafts().front().text, QStringLiteral("unsaved\n"));
    EXPECT_FALSE(editor.document().has_value());
}

TEST_F(GitFileEditorModelTest, AHeadChangeClosesACleanDocumentAndKeepsADirtyOne) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    GitSandbox::writeFile(work + QStringLiteral("/a.txt"), "base\n");
    GitFileEditorModel& editor = localEditor(work);
    openAndWait(editor, QStringLiteral("a.txt"));
    ASSERT_TRUE(editor.document() && editor.document()->version);

    // Creates a branch at the same commit, and a.txt is untracked, so the file's bytes stay the
    // same. What closes the document is the changed head alone.
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("one")});
    runSync(model->refresh());
    EXPECT_FALSE(editor.document().has_value()) << "a clean document closes when the branch changes";

    openAndWait(editor, QStringLiteral("a.txt"));
    ASSERT_TRUE(editor.document() && editor.document()->version);
    editor.updateDraft(QStringLiteral("draft\n"));
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("two")});
    // The refresh by itself finds the conflict; no save has to be tried first. Unlike a clean
    // document, this one stays open so that the draft is not lost.
    runSync(model->refresh());
    ASSERT_TRUE(editor.document().has_value());
    EXPECT_TRUE(editor.conflict());
    EXPECT_EQ(editor.issue(), kConflict);
    EXPECT_EQ(editor.draft(), QStringLiteral("draft\n"));
    EXPECT_FALSE(editor.canSave());
}

TEST_F(GitFileEditorModelTest, RevealAndEntryOrder) {
    std::vector<GitDirectoryEntry> list{entry("file10", GitDirectoryEntry::Kind::file),
                                        entry("B", GitDirectoryEntry::Kind::link),
                                        entry("zeta", GitDirectoryEntry::Kind::directory),
                                        entry("file2", GitDirectoryEntry::Kind::file),
                                        entry("alpha", GitDirectoryEntry::Kind::directory)};
    GitFileEditorModel::sortEntries(list);
    // Directories come first. Links and files then share one order, so the link "B" is placed by
    // its name, and file2 comes before file10.
    EXPECT_EQ(names(list), (std::vector<QString>{"alpha", "zeta", "B", "file2", "file10"}));

    GitFileEditorModel& editor = remoteEditor();
    editor.setExpanded(QStringLiteral("x"), true);
    editor.reveal(QStringLiteral("a/b/c.txt"));
    // Revealing a/b/c.txt opens each folder above the file, "a" and "a/b", but not the file's own
    // path, and leaves "x" open.
    EXPECT_EQ(editor.expanded(), (QSet<QString>{"x", "a", "a/b"}));
    // A file at the top has no folder to open, so the count stays at three.
    editor.reveal(QStringLiteral("top.txt"));
    EXPECT_EQ(editor.expanded().size(), 3);
}

}  // namespace
}  // namespace brimvale
