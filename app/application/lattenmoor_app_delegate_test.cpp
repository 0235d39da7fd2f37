/*
 * Checks the delegate's launch, URL, sign-out and quit behaviour against test doubles that write
 * to one shared log, so the order of steps across services can be compared as a plain list of
 * strings. A test sets the doubles' state, builds or takes a delegate made from world.services(),
 * and swaps the question, the notice or the exit for lambdas where the real ones would get in the
 * way. A quit with nothing pending finishes inside requestQuit(); a deferred one needs the event
 * loop, hence waitUntil(). Gates in the notes and canvas doubles hold a save back until released,
 * which makes the middle of a quit observable. Two tests keep the real question and press its
 * buttons from a zero timer.
 */
#include "app/application/lattenmoor_app_delegate.h"

#include "app/application/quit_saving_notice.h"
#include "app/application/shell_test_doubles.h"
#include "core/error.h"
#include "core/run_sync.h"
#include "foundation/localization/app_language_model.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

using shell_test::Log;
using shell_test::ShellWorld;
using Reply = LattenmoorAppDelegate::TerminateReply;

// The shared delegate serves tests that follow a single quit or launch. Tests that loop over cases
// mostly build their own world and subject inside the loop, because log entries, pending work and
// the terminated state would otherwise carry over from one case to the next.
class DelegateTest : public ::testing::Test {
protected:
    DelegateTest() : delegate(world.services()) {
        // The normal exit would end the test program's own event loop. As a log entry it can also
        // be checked for its place after the shutdown steps.
        delegate.setExit([this] { world.log << QStringLiteral("exit"); });
        // Keeps the real notice from opening a window when a check takes longer than
        // kQuitNoticeDelay.
        delegate.setQuitNotice([](bool) {});
        QObject::connect(&delegate, &LattenmoorAppDelegate::activationRequested,
                         [this] { world.log << QStringLiteral("activate"); });
        // Collected in a list rather than a flag, so a second answer to the same deferred quit
        // would show up as an extra element.
        QObject::connect(&delegate, &LattenmoorAppDelegate::terminationReplied,
                         [this](bool ok) { replies.push_back(ok); });
    }

    // The log from `first` on, for checks that care only about the quit.
    QStringList since(const QString& first) const {
        // With a log of a, b, c, since("b") gives b, c. A missing entry has to be handled apart:
        // indexOf() gives -1, and mid(-1) would return the whole log instead of nothing.
        const auto at = world.log.indexOf(first);
        return at < 0 ? QStringList() : world.log.mid(at);
    }

    // Declaration order matters here: the home is in place before the world and the delegate are
    // built, and members are destroyed in reverse, so the delegate goes while the services it was
    // given still exist.
    testing::TemporaryHome home;
    ShellWorld world;
    LattenmoorAppDelegate delegate;
    std::vector<bool> replies;
};

// Covers three things the launch sets up: the order of the first service calls, the link from an
// opened notification to the client, and the confirmation the canvas tools call. The second launch
// at the end shows that the wiring is guarded.
TEST_F(DelegateTest, LaunchWiresTheLifetimeObjectsInOrder) {
    delegate.applicationWillFinishLaunching();
    EXPECT_EQ(world.log, (QStringList{"theme.apply", "keepAwake.startMonitoring", "terminal.setOwner:none"}));
    EXPECT_EQ(world.client.approvalNotifier().delivery(), &world.notifications);

    // Opening a notification refreshes the host's approval buttons at once, though the last
    // request is younger than the polling's.
    world.client.startAppActions();
    // Moves the double's clock one step past the request lifetime, so the earlier request no
    // longer holds back a new one. Without this step the refresh below could be skipped as too
    // recent.
    world.client.now += AppActionsClient::kRequestLifetime + 1;
    // Drops the entries of launching and of startAppActions(), so the exact comparison below sees
    // just what opening the notification causes.
    world.log.clear();
    world.notifications.userOpened();
    EXPECT_EQ(world.log, QStringList{"client.list"});
    // Ends what startAppActions() began, so it adds no entries to the log during the rest of the
    // test.
    world.client.appActions().stop(false);

    // The canvas tools ask their question through the delegate.
    ASSERT_TRUE(world.canvasTools.confirmation);
    // Set after launching on purpose: the confirmation wired at launch has to use the alert in
    // force when it is called, not one captured earlier.
    delegate.setQuitAlert([this](const QString& message, const QString&) {
        world.log << message;
        return true;
    });
    // Goes in through the function the canvas tools hold, not through the delegate, so it fails if
    // the two are not connected. The true returned by the alert must come back unchanged.
    EXPECT_TRUE(world.canvasTools.confirmation({{CanvasToolKind::word, QStringLiteral("Why")}}));
    EXPECT_TRUE(world.log.contains("Quit without saving?"));

    // Launching twice wires nothing twice.
    world.log.clear();
    // An empty log is the whole check: a repeated launch must not reach the theme, keep-awake or
    // terminal services again.
    delegate.applicationWillFinishLaunching();
    EXPECT_TRUE(world.log.isEmpty());
}

// One request may mix callbacks and files, so each case checks both the order of the log and the
// number of files left with the router.
TEST_F(DelegateTest, OpenedURLsGoToSignInFirstThenFilesToTheRouter) {
    struct Case {
        QList<QUrl> urls;
        QStringList log;
        int queued;
        const char* why;
    };
    // The two callbacks share a scheme and differ in path; the mail address further down has a
    // scheme that neither sign-in nor the router takes.
    const QUrl apple(QStringLiteral("com.brimvale.brimvale.auth:/apple?code=1"));
    const QUrl google(QStringLiteral("com.brimvale.brimvale.auth:/google?code=2"));
    const QUrl pdf = QUrl::fromLocalFile(QStringLiteral("/home/u/a.pdf"));
    const QUrl text = QUrl::fromLocalFile(QStringLiteral("/home/u/notes.txt"));
    const QUrl mail(QStringLiteral("mailto:someone@example.com"));
    // The first case lists the file before the callback and still expects signIn first. It also
    // expects two activations, one for the callback and one for the file, whereas two files in one
    // request give a single activation with two entries queued.
    const Case cases[] = {
        {{pdf, apple},
         {"signIn:" + apple.toString(), "activate", "activate"},
         1,
         "the callback is handled before the file, which is queued once for the whole request"},
        {{google}, {"signIn:" + google.toString(), "activate"}, 0, "a Google callback"},
        {{mail}, {}, 0, "other schemes are dropped without activating"},
        {{text},
         {"refused:No Brimvale tool opens “notes.txt”."},
         0,
         "a refused file does not activate; it is named"},
        {{pdf, pdf}, {"activate"}, 2, "the same file twice is queued twice"},
    };
    for (const auto& c : cases) {
        // Hides the fixture's world, so the log and the pending files start empty for each case.
        ShellWorld world;
        LattenmoorAppDelegate subject(world.services());
        QObject::connect(&subject, &LattenmoorAppDelegate::activationRequested,
                         [&world] { world.log << QStringLiteral("activate"); });
        QObject::connect(&subject, &LattenmoorAppDelegate::filesRefused, [&world](const QString& sentence) {
            // Cuts the refusal down to its first sentence. The file name has a dot of its own, so
            // that sentence spans fields 0 and 1: “notes” and “txt” are joined again by section(),
            // and the full stop that ended field 1 is put back by hand. A name without a dot would
            // need field 0 alone.
            world.log << QStringLiteral("refused:") + sentence.section(u'.', 0, 1) + u'.';
        });
        subject.openURLs(c.urls);
        EXPECT_EQ(world.log, c.log) << c.why;
        EXPECT_EQ(static_cast<int>(world.externalFiles.pending().size()), c.queued) << c.why;
    }
}

// The shortest path through a quit. No waitUntil() is needed, since the shutdown steps and the
// exit have run by the time requestQuit() returns, and the exact list shows that none of the
// saving steps of a deferred quit take part.
TEST_F(DelegateTest, NothingPendingQuitsAtOnceAfterOnlyThePDFQuestion) {
    delegate.requestQuit();
    EXPECT_EQ(world.log, (QStringList{"pdf.review", "permissionGuide.close", "utilities.shutdown",
                                      "keepAwake.shutdown", "client.shutdown", "host.stop", "exit"}));
    EXPECT_TRUE(delegate.hasTerminated());
}

TEST_F(DelegateTest, ACancelledPDFEditorStopsTheQuitBeforeAnythingElseIsAsked) {
    world.pdfEditors.allowsQuit = false;
    // A running session alone would make the answer `later`. Getting `cancel` instead, with no
    // further entry in the log, shows that the PDF editors are asked before pending work is looked
    // at.
    world.terminal.sessions = true;
    EXPECT_EQ(delegate.applicationShouldTerminate(), Reply::cancel);
    EXPECT_EQ(world.log, QStringList{"pdf.review"});
    EXPECT_FALSE(delegate.checkingTermination());
}

// Git's open file with unsaved changes and the drafts it kept after their folder went live in
// memory only: a quit asks first, with the office editors' question, and the answer decides.
TEST_F(DelegateTest, ChangesGitKeepsAreAskedAboutBeforeAQuit) {
    // The alert's answer and the exit must match in both rows: false keeps the application
    // running, true ends it.
    const struct {
        bool quitAnyway;
        bool exits;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quitAnyway ? "quit without saving" : "keep editing");
        ShellWorld world;
        world.unsavedGitFiles = {QStringLiteral("/home/ada/notes/a.txt"),
                                 QStringLiteral("/home/ada/site/b.md")};
        LattenmoorAppDelegate subject(world.services());
        subject.setQuitNotice([](bool) {});
        subject.setExit([&world] { world.log << QStringLiteral("exit"); });
        QStringList asked;
        // Records both texts in one list, so a question asked twice would give four entries and
        // fail the comparison.
        subject.setQuitAlert([&](const QString& message, const QString& informative) {
            asked << message << informative;
            return c.quitAnyway;
        });
        subject.requestQuit();
        EXPECT_EQ(asked,
                  (QStringList{QStringLiteral("Quit without saving?"),
                               QStringLiteral("Unsaved changes in Git are lost when Brimvale quits.\n\n"
                                              "/home/ada/notes/a.txt\n/home/ada/site/b.md")}));
        EXPECT_EQ(world.log.contains(QStringLiteral("exit")), c.exits);
        EXPECT_EQ(subject.hasTerminated(), c.exits);
        // False in both cases. After Keep Editing no check is left running, and Quit Without
        // Saving ends the application directly, without the deferred check that would leave this
        // flag set.
        EXPECT_FALSE(subject.checkingTermination());
    }
}

// A store whose write failed on a full disk keeps its changes in memory: the quit tries it once
// more and asks about what still cannot be written, with the editors' question; keeping on editing
// keeps the application running. Once everything is on disk the quit asks nothing.
TEST_F(DelegateTest, StoresThatCannotWriteTheirChangesAreAskedAboutBeforeAQuit) {
    // In the third row quitAnyway is false, yet the quit goes through: with no stores left to
    // name, the answer must not be consulted at all.
    const struct {
        QStringList stores;
        bool quitAnyway;
        bool asks;
        bool exits;
    } cases[] = {{{QStringLiteral("API Debugger"), QStringLiteral("Recent captures")}, false, true, false},
                 {{QStringLiteral("API Debugger")}, true, true, true},
                 {{}, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stores.join(QLatin1Char(',')).toStdString() + (c.quitAnyway ? " quit" : " keep"));
        ShellWorld world;
        world.unwrittenStores = c.stores;
        LattenmoorAppDelegate subject(world.services());
        subject.setQuitNotice([](bool) {});
        subject.setExit([&world] { world.log << QStringLiteral("exit"); });
        QStringList asked;
        subject.setQuitAlert([&](const QString& message, const QString& informative) {
            asked << message << informative;
            return c.quitAnyway;
        });
        subject.requestQuit();
        if (c.asks) {
            // The stores follow the text after a blank line, one per line and in the order given,
            // so the first row ends in “API Debugger”, a line break and “Recent captures”.
            EXPECT_EQ(asked, (QStringList{
                                 QStringLiteral("Quit without saving?"),
                                 QStringLiteral("Brimvale could not write the changes of these to the disk. "
                                                "Free some space on the disk and quit again to keep them; "
                                                "quitting now loses them.\n\n") +
                                     c.stores.join(QLatin1Char('\n'))}));
        } else {
            EXPECT_TRUE(asked.isEmpty());
        }
        EXPECT_EQ(world.log.contains(QStringLiteral("exit")), c.exits);
        EXPECT_EQ(subject.hasTerminated(), c.exits);
    }
}

// A sign-out takes the window's content, and Git's unsaved text with it: it asks first, and
// keeping on editing cancels the sign-out before the notes are asked; without any it asks nothing.
TEST_F(DelegateTest, GitsUnsavedFilesAreAskedAboutBeforeASignOut) {
    // The files, the user's answer and the outcome. Only an unsaved file together with a false
    // answer cancels; the last row has the same false answer but no file, so the sign-out goes on.
    const struct {
        QStringList files;
        bool signOutAnyway;
        bool asks;
        bool cancelled;
    } cases[] = {{{QStringLiteral("Computer · main · site / a.txt")}, false, true, true},
                 {{QStringLiteral("Computer · main · site / a.txt")}, true, true, false},
                 {{}, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.join(QLatin1Char(',')).toStdString() +
                     (c.signOutAnyway ? " sign out" : " keep"));
        ShellWorld world;
        world.unsavedGitFiles = c.files;
        LattenmoorAppDelegate subject(world.services());
        QStringList asked;
        subject.setSignOutAlert([&](const QString& message, const QString& informative) {
            asked << message << informative;
            return c.signOutAnyway;
        });
        // The two questions are held in separate alerts. Returning false as well as failing keeps
        // a wrongly asked quit question from opening a real dialog.
        subject.setQuitAlert([&](const QString&, const QString&) {
            ADD_FAILURE() << "a sign-out asked the quit question";
            return false;
        });
        bool cancelled = false;
        try {
            // Runs the coroutine to its end on this thread and lets its exception through, which
            // is how the cancelled sign-out reaches the catch below.
            runSync(subject.prepareLocalEditsForSignOut());
        } catch (const CancellationError&) {
            cancelled = true;
        }
        EXPECT_EQ(cancelled, c.cancelled);
        // The entry must be absent exactly when the sign-out was cancelled, which pins the order:
        // the question about Git comes first, and the notes start saving after it has been
        // answered.
        EXPECT_EQ(world.log.contains(QStringLiteral("notes.prepareForSignOut")), !c.cancelled);
        if (c.asks) {
            EXPECT_EQ(asked,
                      (QStringList{QStringLiteral("Sign out without saving?"),
                                   QStringLiteral("Unsaved changes in Git are lost when you sign out.\n\n") +
                                       c.files.join(QLatin1Char('\n'))}));
        } else {
            EXPECT_TRUE(asked.isEmpty());
        }
    }
}

// Each case sets one source of work in an otherwise idle world, so that source alone must be
// enough to defer the quit. None of them refuses, so every case still ends in an exit.
TEST_F(DelegateTest, EachKindOfPendingWorkDefersTheAnswer) {
    struct Case {
        std::function<void(ShellWorld&)> make;
        const char* why;
    };
    // Paused, stopping and finishing are listed next to plain busy because each has its own state
    // in the double; a check that looked at the busy flag alone would let the others through.
    const Case cases[] = {
        {[](ShellWorld& w) { w.utilities->busy = true; }, "a busy utilities coordinator"},
        {[](ShellWorld& w) { w.utilities->phase = RecordingPhase::paused; }, "a paused recording"},
        {[](ShellWorld& w) { w.utilities->phase = RecordingPhase::stopping; }, "a stopping recording"},
        {[](ShellWorld& w) { w.utilities->finishing = true; }, "a capture being finished"},
        {[](ShellWorld& w) { w.terminal.sessions = true; }, "a running terminal session"},
        {[](ShellWorld& w) { w.terminal.stopping = true; }, "a terminal session still stopping"},
        {[](ShellWorld& w) { w.canvasTools.addHost(CanvasToolKind::whiteboard, false); },
         "an open whiteboard, even without changes"},
        {[](ShellWorld& w) { w.notes.pendingWork = true; }, "notes work"},
    };
    for (const auto& c : cases) {
        ShellWorld world;
        c.make(world);
        LattenmoorAppDelegate subject(world.services());
        subject.setExit([&world] { world.log << QStringLiteral("exit"); });
        subject.requestQuit();
        // Tells a deferred quit from an immediate one without racing it: the flag stays set after
        // a deferred quit is allowed, while an immediate quit leaves it false.
        EXPECT_TRUE(subject.checkingTermination()) << c.why;
        ASSERT_TRUE(waitUntil([&] { return subject.hasTerminated(); })) << c.why;
        EXPECT_EQ(world.log.last(), QStringLiteral("exit")) << c.why;
    }

    // A failed recording is not pending work.
    ShellWorld world;
    world.utilities->phase = RecordingPhase::failed;
    LattenmoorAppDelegate subject(world.services());
    // Asks for the answer without acting on it, so this subject needs no replacement for the exit.
    EXPECT_EQ(subject.applicationShouldTerminate(), Reply::now);
}

// Both gates stay closed while the quit is requested three times, which holds the check in the
// middle. The log can then be read in two parts: what has started before anything finished, and
// what follows once both are released.
TEST_F(DelegateTest, ADeferredQuitRunsTheStepsInOrderAndAnswersOnceForRepeatedRequests) {
    world.canvasTools.addHost(CanvasToolKind::mindMap, true);
    world.drafts.pendingWrite = true;
    world.canvasTools.gate.open = false;
    world.notes.gate.open = false;

    EXPECT_EQ(delegate.applicationShouldTerminate(), Reply::later);
    // Must join the check already running. Had it started another, prepareForQuit would appear
    // twice in the comparison below.
    delegate.requestQuit();  // pressed again while the check runs
    EXPECT_EQ(delegate.applicationShouldTerminate(), Reply::later);
    // The notes start together with the canvas tools, which get 30 seconds.
    EXPECT_EQ(since("notes.prepareForQuit"),
              (QStringList{"notes.prepareForQuit", "canvas.prepareToQuit:30000"}));

    world.notes.gate.release();
    world.canvasTools.gate.release();
    ASSERT_TRUE(waitUntil([&] { return delegate.hasTerminated(); }));
    // Work that can still fail or take time comes first, and the drafts are waited for before they
    // are written. From permissionGuide.close on, the list is the same shutdown as in a quit with
    // nothing pending.
    EXPECT_EQ(since("notes.ready"),
              (QStringList{"notes.ready", "notes.finishQuit", "terminal.prepareForQuit",
                           "utilities.finishPendingWork", "drafts.wait", "drafts.persistAll",
                           "permissionGuide.close", "utilities.shutdown", "keepAwake.shutdown",
                           "client.shutdown", "host.stop", "exit"}));
    EXPECT_EQ(world.log.count("exit"), 1);
    // Three requests, one answer: the repeated ones get no reply of their own.
    EXPECT_EQ(replies, std::vector<bool>{true});
    EXPECT_TRUE(delegate.checkingTermination()) << "stays set once the application may end";
}

// Each case refuses at a different point of the check. What has to be undone depends on how far it
// got, so the expected log differs from case to case.
TEST_F(DelegateTest, ARefusalPutsTheEditorsBackAndCancelsTheQuit) {
    struct Case {
        std::function<void(ShellWorld&)> make;
        QStringList expectedAfterReady;
        const char* why;
    };
    // The first case has no mindMap.script entry, since the canvas tools had resumed their own
    // pages. The second never reaches notes.finishQuit, because the discard question is refused
    // before it; the third reaches it and fails there. In all three the note editor resumes, and
    // no shutdown step appears.
    const Case cases[] = {
        {[](ShellWorld& w) { w.canvasTools.unsaved = {CanvasToolKind::whiteboard}; },
         {"canvas.prepareToQuit:30000", "note.resumeEditing"},
         "Keep Editing in the canvas question: the canvas pages were already put back"},
        {[](ShellWorld& w) { w.notes.readiness = LocalNotes::QuitReadiness::failed; },
         {"canvas.prepareToQuit:30000", "notes.confirmDiscarding", "note.resumeEditing",
          "mindMap.script:window.BV?.resumeEditing?.()"},
         "Keep Editing in the notes question: loaded canvas pages resume, unloaded ones are left"},
        {[](ShellWorld& w) { w.notes.finishes = false; },
         {"canvas.prepareToQuit:30000", "notes.finishQuit", "note.resumeEditing",
          "mindMap.script:window.BV?.resumeEditing?.()"},
         "the notes could not write their drafts"},
    };
    for (const auto& c : cases) {
        ShellWorld world;
        world.notes.hasEditor = true;
        // Two hosts that differ in the second argument: the one added with true is expected to get
        // the resume script, the one added with false must not appear in the log.
        world.canvasTools.addHost(CanvasToolKind::mindMap, true);
        world.canvasTools.addHost(CanvasToolKind::word, false);
        c.make(world);
        LattenmoorAppDelegate subject(world.services());
        // Needed here, unlike in tests that only quit: launching connects the canvas tools'
        // question to this delegate, so the alert set below can answer it.
        subject.applicationWillFinishLaunching();
        subject.setQuitAlert([](const QString&, const QString&) { return false; });
        subject.setExit([&world] { world.log << QStringLiteral("exit"); });
        std::vector<bool> answers;
        QObject::connect(&subject, &LattenmoorAppDelegate::terminationReplied,
                         [&answers](bool ok) { answers.push_back(ok); });
        // The launch writes its own entries, which are not part of the quit being checked.
        world.log.clear();

        subject.requestQuit();
        ASSERT_TRUE(waitUntil([&] { return !answers.empty(); })) << c.why;
        EXPECT_EQ(answers, std::vector<bool>{false}) << c.why;
        const auto ready = world.log.indexOf("notes.ready");
        // Stops the test here if the entry is missing: with -1 the next line would compare the log
        // from its beginning, and the failure would be hard to read.
        ASSERT_GE(ready, 0) << c.why;
        // The canvas entry comes after notes.ready here, because the open gate lets the notes
        // finish before the canvas tools are called. With the gate closed, as in the test of the
        // deferred quit, it comes before.
        EXPECT_EQ(world.log.mid(ready + 1), c.expectedAfterReady) << c.why;
        EXPECT_FALSE(subject.checkingTermination()) << c.why;
        EXPECT_FALSE(subject.hasTerminated()) << c.why;

        // A later quit asks again from the start.
        world.log.clear();
        EXPECT_EQ(subject.applicationShouldTerminate(), Reply::later) << c.why;
        EXPECT_EQ(world.log.first(), "pdf.review") << c.why;
    }
}

// A quit that waits for the editors to save says so at once, whatever page the user is on, and
// stops saying it before the question of editors that could not save, or before the application
// ends; a quit whose editors answer within a moment shows nothing.
TEST(DelegateQuitNotice, AQuitWaitingForSavesSaysSoUntilItAnswers) {
    // `waits` closes the canvas gate, `saveFails` leaves the editor unsaved, and `quitAnyway` is
    // the answer to the question that follows. The last one has no effect unless the save fails.
    struct Case {
        const char* why;
        bool waits;
        bool saveFails;
        bool quitAnyway;
    };
    const Case cases[] = {
        {"the editors answer at once", false, false, false},
        {"the save ends well after a while", true, false, false},
        {"the save fails, and the user keeps editing", true, true, false},
        {"the save fails, and the user quits without saving", true, true, true},
    };
    for (const Case& c : cases) {
        testing::TemporaryHome home;
        ShellWorld world;
        world.canvasTools.addHost(CanvasToolKind::word, true);
        // An open gate lets the save answer before kQuitNoticeDelay has passed; a closed one holds
        // the quit until the notice has appeared.
        world.canvasTools.gate.open = !c.waits;
        if (c.saveFails) {
            world.canvasTools.unsaved = {CanvasToolKind::word};
        }
        LattenmoorAppDelegate subject(world.services());
        subject.applicationWillFinishLaunching();
        bool showing = false;
        int shown = 0;
        subject.setQuitNotice([&](bool now) {
            showing = now;
            // Counts just the calls that show it, so a call to hide a notice that was not showing
            // does no harm, while showing it twice is caught.
            shown += now ? 1 : 0;
        });
        // Empty until the question is asked, so the check below tells “asked while the notice was
        // hidden” from “not asked at all”. showingAtTheEnd works the same way for the exit.
        std::optional<bool> showingAtTheQuestion;
        subject.setQuitAlert([&](const QString&, const QString&) {
            showingAtTheQuestion = showing;
            return c.quitAnyway;
        });
        std::optional<bool> showingAtTheEnd;
        subject.setExit([&] { showingAtTheEnd = showing; });
        std::vector<bool> answers;
        QObject::connect(&subject, &LattenmoorAppDelegate::terminationReplied,
                         [&answers](bool ok) { answers.push_back(ok); });

        subject.requestQuit();
        if (c.waits) {
            // Waits for the notice before releasing the save. Released any earlier, the quit could
            // finish within the delay and nothing would be shown.
            ASSERT_TRUE(waitUntil([&] { return showing; })) << c.why;
            world.canvasTools.gate.release();
        }
        ASSERT_TRUE(waitUntil([&] { return !answers.empty(); })) << c.why;
        // A clean save quits whatever quitAnyway says. For the four cases in order this gives
        // true, true, false, true.
        const bool quits = !c.saveFails || c.quitAnyway;
        EXPECT_EQ(answers, std::vector<bool>{quits}) << c.why;
        EXPECT_EQ(shown, c.waits ? 1 : 0) << c.why;
        EXPECT_FALSE(showing) << c.why;
        if (c.saveFails) {
            EXPECT_EQ(showingAtTheQuestion, std::optional<bool>(false))
                << c.why << ": the question takes its place";
        }
        if (quits) {
            EXPECT_EQ(showingAtTheEnd, std::optional<bool>(false)) << c.why;
        }
    }
}

// The notice itself: its sentence in the app's language, over the window in use, with nothing to
// press.
TEST(DelegateQuitNotice, TheNoticeSaysItIsSavingOverTheWindowInUse) {
    testing::TemporaryHome home;
    QMainWindow window;
    window.resize(880, 620);
    window.show();
    // The notice looks for the window in use, so the window has to be on screen and active before
    // the first notice is made.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    AppLanguageModel language;
    struct Said {
        AppLanguage language;
        const char* title;
        const char* sentence;
        const char* shot;
    };
    for (const Said& said :
         {Said{AppLanguage::english, "Quitting Brimvale", "Saving changes before quitting…", "en"},
          Said{AppLanguage::simplifiedChinese, "正在退出 Brimvale", "正在保存更改，随后退出…", "zh-Hans"}}) {
        language.setLanguage(said.language);
        // Built after the language has been set, and anew for each language, so both title and
        // sentence have to come from the current choice.
        QuitSavingNotice notice;
        notice.show();
        ASSERT_NE(notice.dialog(), nullptr);
        EXPECT_EQ(notice.dialog()->windowTitle(), QString::fromUtf8(said.title));
        EXPECT_EQ(notice.dialog()->labelText(), QString::fromUtf8(said.sentence));
        EXPECT_EQ(notice.dialog()->parentWidget(), &window);
        // Blocks input to the window beneath it, not to the application's other windows.
        EXPECT_EQ(notice.dialog()->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(notice.dialog()->findChildren<QPushButton*>().isEmpty());
        // The dialog need not be visible the moment show() returns, so this gives the event loop
        // time to bring it up.
        ASSERT_TRUE(waitUntil([&] { return notice.dialog()->isVisible(); }));
        // Pictures are saved just when the variable names a folder. The pause before grabbing
        // gives the dialog time to paint; ordinary runs skip both.
        if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
            QTest::qWait(400);
            notice.dialog()->grab().save(folder +
                                         QStringLiteral("/quit-saving-notice-%1.png").arg(said.shot));
        }
        notice.hide();
        // Hiding gives up the dialog rather than keeping it for later, so dialog() is null
        // whenever the notice is not in use.
        EXPECT_EQ(notice.dialog(), nullptr);
    }
    // The choice reaches code that was not handed this model, so it is put back for the tests that
    // compare English text.
    language.setLanguage(AppLanguage::english);
}

// Turns on the optional work that a bare shutdown skips: pending terminal history, shown downloads
// and a container. Their steps land between permissionGuide.close and utilities.shutdown, so they
// still have their services around them.
TEST_F(DelegateTest, ShutdownRunsOnceInItsOrder) {
    world.terminal.history_.pending = true;
    world.downloadsShown = true;
    world.containers.add(QStringLiteral("c1"), [this] { world.log << QStringLiteral("container.stop"); });

    delegate.applicationWillTerminate();
    delegate.applicationWillTerminate();
    // One set of entries for two calls. There is no “exit” at the end, because
    // applicationWillTerminate() runs the steps but does not end the application.
    EXPECT_EQ(world.log, (QStringList{"permissionGuide.close", "history.cancel", "history.save",
                                      "downloads.stopForQuit", "container.stop", "utilities.shutdown",
                                      "keepAwake.shutdown", "client.shutdown", "host.stop"}));
    // Stopping a container also takes it off the list, so nothing is left that could be stopped a
    // second time.
    EXPECT_TRUE(world.containers.isEmpty());
}

TEST_F(DelegateTest, TheQuitQuestionNamesTheEditorsInTheGivenOrder) {
    // An editor with a reason becomes “name: reason”; the third has none and is given as “Word”
    // alone, without a colon. The order is that of the argument, not sorted.
    EXPECT_EQ(LattenmoorAppDelegate::quitWithoutSavingText(
                  {{CanvasToolKind::mindMap, QStringLiteral("The request timed out.")},
                   {CanvasToolKind::powerPoint,
                    QStringLiteral("A file named “Untitled.pptx” is already in the library.")},
                   {CanvasToolKind::word, QString()}}),
              QStringLiteral("Brimvale could not finish saving changes in these editors.\n\n"
                             "Mind Map: The request timed out.\n"
                             "PowerPoint: A file named “Untitled.pptx” is already in the library.\nWord"));
}

// Uses the real message box, since no alert is set on the subject. Besides the two buttons it
// covers dismissing the box, which must count as Keep Editing so that Escape cannot lose work.
TEST_F(DelegateTest, TheQuitQuestionIsAModalAlertWhoseSecondButtonQuits) {
    struct Case {
        QString button;
        bool quits;
    };
    for (const auto& c : {Case{QStringLiteral("Keep Editing"), false},
                          Case{QStringLiteral("Quit Without Saving"), true}, Case{QString(), false}}) {
        LattenmoorAppDelegate subject(world.services());
        QString shownText;
        // Has to be queued before the question is asked: confirmQuitWithoutSaving() does not
        // return until the box is answered, and the timer fires in the event loop the box runs
        // meanwhile.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text() + QLatin1Char('|') + box->informativeText();
            if (c.button.isEmpty()) {
                box->reject();  // Escape or closing the alert
                return;
            }
            for (auto* button : box->buttons()) {
                // Found by its text, so the test also fixes the wording of the buttons and does
                // not depend on the order in which the platform lays them out.
                if (button->text() == c.button) {
                    button->click();
                }
            }
        });
        EXPECT_EQ(subject.confirmQuitWithoutSaving(
                      {{CanvasToolKind::whiteboard, QStringLiteral("The request timed out.")}}),
                  c.quits)
            << c.button.toStdString();
        // Read while the box was open, since it may be gone once the call returns. The bar marks
        // where the message ends and the informative text begins.
        EXPECT_EQ(shownText,
                  QStringLiteral("Quit without saving?|Brimvale could not finish saving changes in these "
                                 "editors.\n\nWhiteboard: The request timed out."));
    }
}

// The question about stores that cannot write their changes is the quit's own alert: in the app
// language, with the stores named, and "Keep Editing" keeps the application running.
TEST_F(DelegateTest, TheUnwrittenStoresQuestionIsTheQuitsAlertInTheAppLanguage) {
    const struct {
        AppLanguage language;
        const char* text;
    } cases[] = {
        {AppLanguage::english,
         "Quit without saving?|Brimvale could not write the changes of these to the disk. Free some space on "
         "the "
         "disk and quit again to keep them; quitting now loses them.\n\nAPI Debugger"},
        {AppLanguage::simplifiedChinese,
         "不保存就退出吗？|Brimvale 无法把以下各项的更改写入磁盘。请释放磁盘空间后再退出以保留这些更改；"
         "现在退出会丢失它们。\n\nAPI Debugger"},
    };
    // Setting the language here is enough for the delegate's alert to follow it, although the
    // model is not passed to the subject.
    AppLanguageModel languages;
    for (const auto& c : cases) {
        languages.setLanguage(c.language);
        ShellWorld shown;
        shown.unwrittenStores = {QStringLiteral("API Debugger")};
        LattenmoorAppDelegate subject(shown.services());
        subject.setQuitNotice([](bool) {});
        subject.setExit([&shown] { shown.log << QStringLiteral("exit"); });
        QString shownText;
        // Queued ahead of requestQuit(), which stays inside the modal question until this handler
        // presses a button.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text() + QLatin1Char('|') + box->informativeText();
            if (const QByteArray folder = qgetenv("BRIMVALE_TEST_SCREENSHOTS"); !folder.isEmpty()) {
                box->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/quit-unwritten-stores-") +
                                 AppLanguage(c.language).rawValue() + QStringLiteral(".png"));
            }
            box->buttons().value(0)->click();  // the first answer: Keep Editing
        });
        subject.requestQuit();
        EXPECT_EQ(shownText, QString::fromUtf8(c.text));
        // No waiting is needed before this check: the refused quit has already been decided when
        // requestQuit() returns.
        EXPECT_FALSE(shown.log.contains(QStringLiteral("exit")));
    }
    // Puts the language back for tests that run later in the same process and expect English.
    languages.setLanguage(AppLanguage::english);
}

}  // namespace
}  // namespace brimvale
