/*
 * Drives LocalNotes, NoteHost and NoteView with real web pages and temporary folders, through
 * sign-in, quit, sign-out and a simulated restart. NotesWorld ties the parts together: its login
 * field is what the coordinator reads as the signed-in account, and the hosts it makes share one
 * draft store, one defaults file and one notes folder. The page runs apart from the test, so a
 * step acts through script and then polls until the page or host reaches the awaited state.
 * Results are read from disk, the drafts, the defaults and the question counters.
 */
#include "notes/host/local_notes.h"

#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "notes/drafts/note_draft_recovery.h"
#include "notes/host/note_view.h"
#include "notes/vault/note_vault_test_support.h"
#include "platform/web/page_text.h"
#include "platform/web/web_message_bridge.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brimvale {
namespace {

using nlohmann::json;
using testing::NoteVaultFolder;

// The coordinator with real note pages, a session whose login the test sets, drafts and defaults
// of the test's own, and questions answered by the test.
class NotesWorld {
public:
    // The lambdas read login and build hosts through this at call time, so a test switches account
    // just by assigning the field. The timeout bounds how long a flush waits for the page: 30
    // seconds let it answer, while zero forces the timed-out path.
    explicit NotesWorld(std::chrono::milliseconds flushTimeout = std::chrono::seconds(30))
        : drafts(home.path() + QStringLiteral("/Note Recovery")),
          defaults(home.path() + QStringLiteral("/defaults.ini")),
          questions(std::make_shared<FixedNoteQuestions>()),
          notes(LocalNotes::Dependencies{
              .signedInLogin = [this] { return login; },
              .makeHost = [this](const QString& owner, std::function<bool()> authorized) { return makeHost(owner, std::move(authorized)); },
              .drafts = &drafts,
              .questions = questions,
              .flushTimeout = flushTimeout,
          }) {}
    // Nothing of a closed host may outlive the drafts and folders it writes to.
    ~NotesWorld() {
        notes.closeEditor();
        // Closing goes on after closeEditor() returns, because the host first reads its page for a
        // draft. The members may be destroyed only once the last closing host is gone.
        EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return !notes.hasClosingHosts(); }, std::chrono::seconds(60)));
    }

    // Serves both as the coordinator's factory and as a direct way for the root tests to get a
    // host. The picker answers folder panels with this world's folder; its file stays unset, so an
    // image panel answers none.
    std::unique_ptr<NoteHost> makeHost(const QString& owner, std::function<bool()> authorized) {
        auto picker = std::make_shared<FixedNoteFolderPicker>();
        picker->folder = folder.root();
        NoteHost::Dependencies dependencies;
        dependencies.picker = picker;
        dependencies.drafts = &drafts;
        dependencies.defaults = &defaults;
        dependencies.authorized = std::move(authorized);
        auto host = std::make_unique<NoteHost>(owner, std::move(dependencies));
        host->view()->resize(900, 600);
        host->view()->show();
        return host;
    }

    // Asking for the current editor creates the host when a login is set, and the wait lasts until
    // its page has loaded. Without a login it records a failure and returns null, so callers
    // assert on the result before using it.
    NoteHost* readyEditor() {
        NoteHost* host = notes.currentEditor();
        EXPECT_NE(host, nullptr);
        if (host != nullptr) {
            EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return host->isReady(); }, std::chrono::seconds(90)));
        }
        return host;
    }
    // The bridge hands back JSON text, which is parsed here so that results compare as values;
    // text that is not JSON throws.
    static json evaluate(NoteHost* host, const QString& expression) {
        return json::parse(runSync(host->bridge().evaluate(expression)).toStdString());
    }
    // Only a JSON true ends the wait. A condition that gives a truthy string or object would poll
    // until the 60 seconds are over, so conditions must yield real booleans.
    static bool waitFor(NoteHost* host, const QString& condition) {
        return ::brimvale::testing::waitUntil([&] { return evaluate(host, condition) == json(true); },
                                              std::chrono::seconds(60));
    }
    // Setting a field's value from script fires no event, so the input event is sent by hand;
    // without it the page would not hear of the edit.
    static void typeInto(NoteHost* host, const QString& text) {
        evaluate(host, QStringLiteral("(() => { const e = document.getElementById('editor'); e.value = %1; "
                                      "e.dispatchEvent(new Event('input')); })()")
                           .arg(jsonStringLiteral(text)));
    }
    // Chooses the notes folder and opens one note in the page.
    void openNote(NoteHost* host, const QString& name, const QByteArray& content) {
        // The file must exist before the folder is chosen, so that the listing the page gets
        // already contains it.
        folder.write(name, content);
        evaluate(host, QStringLiteral("document.getElementById('choose').click()"));
        // A failed assertion leaves only this helper, not the test that called it; the caller then
        // carries on without an open note.
        ASSERT_TRUE(waitFor(host, QStringLiteral("window.Note.state().entries.includes(%1)").arg(jsonStringLiteral(name))));
        evaluate(host, QStringLiteral("[...document.querySelectorAll('#tree li')].find((li) => li.textContent === %1).click()")
                           .arg(jsonStringLiteral(name)));
        ASSERT_TRUE(waitFor(host, QStringLiteral("window.Note.state().current?.path === %1").arg(jsonStringLiteral(name))));
    }

    ::brimvale::testing::TemporaryHome home;
    NoteVaultFolder folder;
    NoteDraftRecovery drafts;
    UserDefaults defaults;
    std::shared_ptr<FixedNoteQuestions> questions;
    std::optional<QString> login;
    // Declared last on purpose of lifetime: it is built after the drafts, questions and login it
    // uses, and destroyed before them.
    LocalNotes notes;
};

const QString kAnn = QStringLiteral("ann@example.com");
const QString kBo = QStringLiteral("bo@example.com");

// The swap is driven purely by the login: asking for the editor under another one closes the first
// host, whose page text must end up as a draft under its own login and not under the new one.
TEST(LocalNotes, TheEditorBelongsToTheSignedInLoginAndAnotherLoginClosesItWithADraft) {
    NotesWorld world;
    EXPECT_EQ(world.notes.currentEditor(), nullptr);
    EXPECT_FALSE(world.notes.hasUnsavedWork());

    world.login = kAnn;
    NoteHost* ann = world.readyEditor();
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(world.notes.currentEditor(), ann);
    // An open editor already counts as unsaved work, before anything is typed.
    EXPECT_TRUE(world.notes.hasUnsavedWork());
    NotesWorld::typeInto(ann, QStringLiteral("thoughts before any note"));

    QPointer<NoteHost> closed(ann);
    world.login = kBo;
    NoteHost* bo = world.notes.currentEditor();
    ASSERT_NE(bo, nullptr);
    EXPECT_EQ(bo->login(), kBo);
    // The old host outlives the switch while its draft is captured, so the draft is looked up only
    // after the host has been destroyed.
    EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return closed.isNull(); }, std::chrono::seconds(60)));
    const auto draft = world.drafts.latestDraftNow(kAnn);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->at(QStringLiteral("text")), QStringLiteral("thoughts before any note"));
    EXPECT_FALSE(world.drafts.latestDraftNow(kBo));

    world.notes.signedInChanged(false);
    world.login.reset();
    EXPECT_EQ(world.notes.editor(), nullptr);
    EXPECT_EQ(world.notes.currentEditor(), nullptr);
}

// With a note open, the page can write its text to the file, so the quit needs neither a draft nor
// a question.
TEST(LocalNotes, AQuitSavesThePageAndGoesOnWithoutAsking) {
    NotesWorld world;
    world.login = kAnn;
    NoteHost* host = world.readyEditor();
    ASSERT_NE(host, nullptr);
    world.openNote(host, QStringLiteral("plan.md"), "old\n");
    NotesWorld::typeInto(host, QStringLiteral("new\n"));

    EXPECT_EQ(runSync(world.notes.quitReadiness()), LocalNotes::QuitReadiness::saved);
    EXPECT_EQ(world.folder.read(QStringLiteral("plan.md")), QByteArray("new\n"));
    // The flush froze the page before saving, so nothing typed after the save can be lost in the
    // quit.
    EXPECT_EQ(NotesWorld::evaluate(host, QStringLiteral("document.documentElement.inert")), json(true));
    EXPECT_TRUE(runSync(world.notes.finishQuit(LocalNotes::QuitReadiness::saved)));
    EXPECT_EQ(world.questions->quitQuestions, 0);
    EXPECT_TRUE(host->isDiscarding());
}

// Text typed with no note open has no file to go to. The page's flush fails but the page still
// holds the text, which leads to keepDraft instead of a failed quit.
TEST(LocalNotes, EditsThePageCannotSaveBecomeAPrivateQuitDraft) {
    NotesWorld world;
    world.login = kAnn;
    NoteHost* host = world.readyEditor();
    ASSERT_NE(host, nullptr);
    NotesWorld::typeInto(host, QStringLiteral("no file for this yet"));

    const LocalNotes::QuitReadiness readiness = runSync(world.notes.quitReadiness());
    EXPECT_EQ(readiness, LocalNotes::QuitReadiness::keepDraft);
    EXPECT_TRUE(runSync(world.notes.finishQuit(readiness)));
    EXPECT_EQ(world.questions->quitQuestions, 0);
    ASSERT_TRUE(host->quitDraftId());

    const QString file = world.drafts.directory() + QLatin1Char('/') + *host->quitDraftId() + QStringLiteral(".json");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    // The mask drops the file type bits and keeps the permission and special bits, so 0600 means
    // the owner alone may read and write, with nothing else set. The directory needs 0700, since
    // its owner must also be able to enter it.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(world.drafts.directory()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    // A second store over the same directory knows nothing of the first one's memory, so finding
    // the draft here proves that it reached the disk.
    NoteDraftRecovery afterRestart(world.drafts.directory());
    const auto draft = afterRestart.latestDraftNow(kAnn);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->at(QStringLiteral("text")), QStringLiteral("no file for this yet"));
    EXPECT_FALSE(afterRestart.latestDraftNow(kBo));
}

TEST(LocalNotes, APageThatDoesNotAnswerInTimeFailsTheQuitAndKeepEditingUnfreezesIt) {
    // No time at all: the timer always fires before the page can answer.
    NotesWorld world(std::chrono::milliseconds(0));
    world.login = kAnn;
    NoteHost* host = world.readyEditor();
    ASSERT_NE(host, nullptr);

    EXPECT_EQ(runSync(world.notes.quitReadiness()), LocalNotes::QuitReadiness::failed);
    // The freezing script still runs although its answer came too late, so the test waits for the
    // freeze before checking that cancelling lifts it.
    ASSERT_TRUE(NotesWorld::waitFor(host, QStringLiteral("document.documentElement.inert === true")));
    world.questions->quit = false;
    // A refused question must leave the host undiscarded, or a later close would skip the draft;
    // only the accepted one below sets discarding.
    EXPECT_FALSE(world.notes.confirmQuitWithoutSaving());
    EXPECT_FALSE(host->isDiscarding());
    world.notes.resumeAfterCancel();
    EXPECT_TRUE(NotesWorld::waitFor(host, QStringLiteral("document.documentElement.inert === false")));

    world.questions->quit = true;
    EXPECT_TRUE(world.notes.confirmQuitWithoutSaving());
    EXPECT_TRUE(host->isDiscarding());
}

// The zero timeout makes the save fail in both cases. Cancelling surfaces as a CancellationError
// and unfreezes the page; agreeing returns normally, and the close that follows must leave no
// draft.
TEST(LocalNotes, ASignOutWhoseSaveFailsAsksAndEitherStopsOrDiscards) {
    struct Case {
        bool signOut;
        const char* what;
    };
    for (const Case& c : {Case{false, "Cancel stops the sign-out"}, Case{true, "Sign out discards the edits"}}) {
        NotesWorld world(std::chrono::milliseconds(0));
        world.login = kAnn;
        NoteHost* host = world.readyEditor();
        ASSERT_NE(host, nullptr) << c.what;
        NotesWorld::typeInto(host, QStringLiteral("unsaved"));
        world.questions->signOut = c.signOut;

        bool stopped = false;
        try {
            runSync(world.notes.prepareForSignOut());
        } catch (const CancellationError&) {
            stopped = true;
        }
        EXPECT_EQ(stopped, !c.signOut) << c.what;
        EXPECT_EQ(world.questions->signOutQuestions, 1) << c.what;
        // This is the text of the error that the flush timer in NoteHost raises, passed on to the
        // question as its reason.
        EXPECT_EQ(world.questions->lastReason, QStringLiteral("The request timed out.")) << c.what;
        if (stopped) {
            EXPECT_TRUE(NotesWorld::waitFor(host, QStringLiteral("document.documentElement.inert === false"))) << c.what;
            continue;
        }
        QPointer<NoteHost> closing(host);
        world.login.reset();
        world.notes.signedInChanged(false);
        EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return closing.isNull(); }, std::chrono::seconds(60))) << c.what;
        // Having agreed to discard, the user must not find the edits again at the next sign-in.
        EXPECT_FALSE(world.drafts.latestDraftNow(kAnn)) << c.what;
    }
}

// Here the page answers in time and reports that it holds text it cannot save. That is no failure,
// so no question is asked and the close captures the text as a draft.
TEST(LocalNotes, ASignOutWithEditsThePageHoldsGoesOnAndTheCloseKeepsThem) {
    NotesWorld world;
    world.login = kAnn;
    NoteHost* host = world.readyEditor();
    ASSERT_NE(host, nullptr);
    NotesWorld::typeInto(host, QStringLiteral("held text"));
    runSync(world.notes.prepareForSignOut());
    EXPECT_EQ(world.questions->signOutQuestions, 0);

    QPointer<NoteHost> closing(host);
    world.login.reset();
    world.notes.signedInChanged(false);
    EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return closing.isNull(); }, std::chrono::seconds(60)));
    const auto draft = world.drafts.latestDraftNow(kAnn);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->at(QStringLiteral("text")), QStringLiteral("held text"));
}

TEST(NoteHostRoot, TheRememberedFolderComesBackAtTheNextStart) {
    NotesWorld world;
    // The host keeps folders with their links resolved, so the expected value has to be canonical
    // too, or a temporary directory behind a link would not compare equal.
    const QString folder = QFileInfo(world.folder.root()).canonicalFilePath();
    {
        // Each block destroys its host before the next one is made, which stands for a restart:
        // only the defaults carry over.
        auto first = world.makeHost(kAnn, [] { return true; });
        first->activateRoot(folder, false, true);
    }
    EXPECT_EQ(world.defaults.stringValue(QString::fromLatin1(NoteHost::kPathKey)), folder);
    ASSERT_TRUE(world.defaults.contains(QString::fromLatin1(NoteHost::kBookmarkKey)));

    // The bookmark names the folder; a stale path beside it is written again.
    world.defaults.setString(QString::fromLatin1(NoteHost::kPathKey), QStringLiteral("/nowhere"));
    {
        auto again = world.makeHost(kAnn, [] { return true; });
        EXPECT_EQ(again->root(), folder);
        EXPECT_EQ(again->savedRoot(), folder);
    }
    EXPECT_EQ(world.defaults.stringValue(QString::fromLatin1(NoteHost::kPathKey)), folder);

    // Another folder put where the remembered one was is not taken for it: the stored path is
    // used as it stands and nothing is written.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(folder));
    // The trailing slash marks the stored value. Restoring resolves it to the plain path for
    // root(), so if anything were written back the slash would be gone.
    world.defaults.setString(QString::fromLatin1(NoteHost::kPathKey), folder + QStringLiteral("/"));
    {
        auto replaced = world.makeHost(kAnn, [] { return true; });
        EXPECT_EQ(replaced->root(), folder);
    }
    EXPECT_EQ(world.defaults.stringValue(QString::fromLatin1(NoteHost::kPathKey)), folder + QStringLiteral("/"));

    world.defaults.remove(QString::fromLatin1(NoteHost::kPathKey));
    world.defaults.remove(QString::fromLatin1(NoteHost::kBookmarkKey));
    auto none = world.makeHost(kAnn, [] { return true; });
    EXPECT_FALSE(none->root());
}

TEST(NoteHostRoot, AFileFromOutsideOpensInTheFolderThatHoldsIt) {
    NotesWorld world;
    QTemporaryDir elsewhere;
    const QString folder = QFileInfo(world.folder.root()).canonicalFilePath();
    world.folder.write(QStringLiteral("Sub/inside.md"), "in");
    world.folder.write(QStringLiteral(".hidden/secret.md"), "s");
    QFile outside(elsewhere.filePath(QStringLiteral("outside.md")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    auto host = world.makeHost(kAnn, [] { return true; });
    host->activateRoot(folder, false);
    // Plays both sides of the hand-over: the host queues the path, then the page's consumeExternal
    // command takes it from the queue and gets the answer.
    const auto consume = [&](const QString& file) {
        host->openExternalFile(file);
        return runSync(host->dispatch(json{{"op", "consumeExternal"}}));
    };

    // No root contains this file, so its parent becomes a temporary root, while savedRoot() still
    // names the user's own folder.
    EXPECT_EQ(consume(outside.fileName()), (json{{"path", "outside.md"}, {"switched", true}}));
    EXPECT_EQ(host->root(), QFileInfo(elsewhere.path()).canonicalFilePath());
    EXPECT_EQ(host->savedRoot(), folder);
    // Back to the user's folder for a file inside it, by the folder's identity.
    EXPECT_EQ(consume(world.folder.path(QStringLiteral("Sub/../Sub/inside.md"))),
              (json{{"path", "Sub/inside.md"}, {"switched", true}}));
    EXPECT_EQ(host->root(), folder);
    // The previous call already returned to the saved folder, so the same file now needs no
    // switch.
    EXPECT_EQ(consume(world.folder.path(QStringLiteral("Sub/inside.md"))), (json{{"path", "Sub/inside.md"}, {"switched", false}}));
    // A hidden folder is not part of the notes: its file opens on its own.
    EXPECT_EQ(consume(world.folder.path(QStringLiteral(".hidden/secret.md"))), (json{{"path", "secret.md"}, {"switched", true}}));
    EXPECT_EQ(host->root(), folder + QStringLiteral("/.hidden"));
    EXPECT_EQ(host->savedRoot(), folder);
    // Opening files from outside never persists a root, and the first activation did not ask for
    // it either.
    EXPECT_FALSE(world.defaults.contains(QString::fromLatin1(NoteHost::kPathKey)));
}

TEST(NoteView, ShowsTheSignedInEditorsPageAndTellsItTheLanguage) {
    NotesWorld world;
    {
        NoteView signedOut(world.notes);
        EXPECT_EQ(signedOut.shownView(), nullptr);
    }
    world.login = kAnn;
    NoteView view(world.notes);
    view.resize(1000, 640);
    view.show();
    NoteHost* host = world.readyEditor();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(view.shownView(), host->view());
    world.openNote(host, QStringLiteral("Welcome.md"),
                   "# Welcome\n\n| Day | Plan |\n|---|---|\n| Mon | Write |\n\n- [x] start\n- [ ] finish\n");

    UserDefaults::standard().setString(QStringLiteral("app.language"), QStringLiteral("zh-Hans"));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&view, &change);
    EXPECT_TRUE(NotesWorld::waitFor(host, QStringLiteral("document.documentElement.lang === 'zh-Hans'")));
    // The language reaches the page without changing its address, which matters because the host
    // answers only a page at exactly pageUrl().
    EXPECT_EQ(host->view()->url(), host->pageUrl());

    if (const QByteArray shots = qgetenv("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
        // The table has one body row of two cells, Mon and Write; the header cells are th elements
        // and do not count.
        ASSERT_TRUE(NotesWorld::waitFor(host, QStringLiteral("document.querySelectorAll('#preview td').length === 2")));
        // The compositor puts the latest frame on the window a little later than the page has it.
        QImage shot;
        // Samples every second pixel of a patch on the right of the window. For a grab of 1000 by
        // 640 that is x from 666 to 989 and y from 128 to 319. A blank area has few colours, while
        // smoothed text gives many, so more than 8 counts as drawn.
        const auto previewShown = [&] {
            shot = view.screen()->grabWindow(view.winId()).toImage();
            QSet<QRgb> colours;
            for (int y = shot.height() / 5; y < shot.height() / 2; y += 2) {
                for (int x = shot.width() * 2 / 3; x < shot.width() - 10; x += 2) {
                    colours.insert(shot.pixel(x, y));
                }
            }
            return colours.size() > 8;
        };
        EXPECT_TRUE(::brimvale::testing::waitUntil(previewShown, std::chrono::seconds(30)));
        shot.save(QString::fromUtf8(shots) + QStringLiteral("/note-view.png"));
    }
}

}  // namespace
}  // namespace brimvale
