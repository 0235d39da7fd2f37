/*
 * Drives real shells through a session: its life from start to restart, a start that fails, and
 * the question asked before text with line breaks is pasted. Output and exits arrive through the
 * event loop, so the tests wait for them with a time limit instead of checking at once.
 */
#include "terminal/workspace/terminal_session.h"

#include "core/run_sync.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TerminalSession, RunsStopsExitsAndRestarts) {
    QTemporaryDir folder;
    TerminalSession session(folder.path(), {});
    EXPECT_EQ(session.status(), TerminalSession::Status::idle);
    session.start({});
    ASSERT_EQ(session.status(), TerminalSession::Status::running) << session.failure().toStdString();

    QPointer<SurfaceContainerView> first = session.surface();
    session.restart();  // nothing while a shell runs
    EXPECT_EQ(session.surface(), first);

    // An end asked for by the session gives idle; the shell's own exit further down gives exited.
    runSync(session.stop());
    EXPECT_EQ(session.status(), TerminalSession::Status::idle);

    session.start({});
    ASSERT_EQ(session.status(), TerminalSession::Status::running);
    // The carriage return is what the Return key sends, so the shell runs the line and ends with
    // code 3.
    session.controller()->insertText(QStringLiteral("exit 3\r"));
    ASSERT_TRUE(testing::waitUntil([&] { return session.status() == TerminalSession::Status::exited; },
                                   std::chrono::seconds(30)));
    EXPECT_EQ(session.exitStatus(), 3);

    // Connected only now, so that just the surface made by this restart is counted.
    int surfaces = 0;
    QObject::connect(&session, &TerminalSession::surfaceChanged, [&] { ++surfaces; });
    session.restart();
    EXPECT_EQ(surfaces, 1);
    EXPECT_TRUE(first.isNull());  // the old surface went with its controller
    EXPECT_NE(session.surface(), nullptr);
    EXPECT_EQ(session.status(), TerminalSession::Status::running);
    runSync(session.stop());
}

// The folder check comes before any shell is launched, so the status is final as soon as start()
// returns.
TEST(TerminalSession, AMissingFolderFailsWithASentence) {
    TerminalSession session(QStringLiteral("/nonexistent/folder"), {});
    session.start({});
    EXPECT_EQ(session.status(), TerminalSession::Status::failed);
    EXPECT_EQ(session.failure(), QStringLiteral("The terminal directory is unavailable."));
}

TEST(TerminalSession, TextWithALineBreakIsAskedAboutFirst) {
    QTemporaryDir folder;
    // Only the shell is set. The integration folder stays empty, so bracketed paste is never
    // reported and each text with a line break takes the path of the question.
    TerminalSession session(folder.path(), {QStringLiteral("/bin/bash")});
    QWidget window;
    window.resize(600, 400);
    // The surface needs a visible window around it, or insertText() would drop the text instead of
    // asking.
    session.surface()->setParent(&window);
    session.surface()->setGeometry(window.rect());
    window.show();
    session.start({});
    ASSERT_EQ(session.status(), TerminalSession::Status::running);
    const auto screen = [&] { return session.surface()->visibleText(); };

    session.insertText(QStringLiteral("echo one-$((1+1))"));
    // The unexpanded sum shows that the line was typed but not run; running it would print one-2.
    ASSERT_TRUE(testing::waitUntil([&] { return screen().contains(QStringLiteral("echo one-$((1+1))")); },
                                   std::chrono::seconds(30)))
        << "text without a line break goes straight in";
    session.controller()->insertText(QStringLiteral("\x15"));  // bash: clear the line

    for (const char* text : {"echo two-$((2+2))\n", "echo x\r\n", "a\u2028b", "a\vb", "a\fb", "a\u0085b"}) {
        EXPECT_TRUE(TerminalSession::holdsLineBreak(QString::fromUtf8(text))) << text;
    }
    // A tab is a control character too but breaks no line.
    EXPECT_FALSE(TerminalSession::holdsLineBreak(QStringLiteral("a\tb")));

    session.insertText(QStringLiteral("echo cancelled-$((3+3))\n"));
    QPointer<QMessageBox> question = session.insertConfirmation();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), QStringLiteral("Paste multiple lines into Terminal?"));
    EXPECT_EQ(question->informativeText(), QStringLiteral("The pasted text may run commands immediately."));
    // Would need a question of its own, but one is already open.
    session.insertText(QStringLiteral("echo dropped\n"));
    EXPECT_EQ(session.insertConfirmation(), question) << "a second text while asking is dropped";
    question->escapeButton()->click();
    EXPECT_EQ(session.insertConfirmation(), nullptr);

    session.insertText(QStringLiteral("echo pasted-$((4+4))\n"));
    question = session.insertConfirmation();
    ASSERT_NE(question, nullptr);
    for (QAbstractButton* button : question->buttons()) {
        if (button->text() == QStringLiteral("Paste")) {
            button->click();
        }
    }
    // Bash reads a bracketed paste into its line and waits for Return.
    session.controller()->insertText(QStringLiteral("\r"));
    // The typed line holds the sum, not its result, so "pasted-8" after a line break can only be
    // the command's output.
    ASSERT_TRUE(testing::waitUntil([&] { return screen().contains(QStringLiteral("\npasted-8")); },
                                   std::chrono::seconds(30)))
        << screen().toStdString();
    EXPECT_FALSE(screen().contains(QStringLiteral("\ncancelled-6")));
    // The dropped text must not even appear as typed, so the bare word is searched for.
    EXPECT_FALSE(screen().contains(QStringLiteral("dropped")));
    runSync(session.stop());
    // The window is declared after the session and is destroyed first; without a parent the
    // surface is left for the session to delete.
    session.surface()->setParent(nullptr);
}

}  // namespace
}  // namespace brimvale
