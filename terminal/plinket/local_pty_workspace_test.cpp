/*
 * Runs the workspace against real child processes and checks the state, text and exit code it
 * shows. A shell's end reaches the workspace some time after start() or toggle() has returned, so
 * the tests wait on isRunning() before they read the exit code. Most cases build their command
 * through shellCommand.
 */
#include "terminal/plinket/local_pty_workspace.h"

#include "testing/support/wait_until.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using State = PlinketLocalPTYWorkspace::State;

// `sh -c` ends with the status of its last command, so a test picks the exit code by what it runs.
PlinketProcessSpec shellCommand(const QString& command) {
    return {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}, {}, QDir::tempPath()};
}

// Output may be cut between any two bytes, so the chunks are joined before a search such as "30
// 100".
QByteArray heldOutput(PlinketTerminalController& controller) {
    QByteArray all;
    for (const QByteArray& chunk : controller.takePendingOutput()) {
        all += chunk;
    }
    return all;
}

TEST(PlinketLocalPTYWorkspace, StartsReadyAndStoppingNothingOnlySaysSo) {
    PlinketLocalPTYWorkspace workspace(shellCommand(QStringLiteral("true")));
    EXPECT_EQ(workspace.status().state, State::disconnected);
    EXPECT_EQ(workspace.statusMessage(), QStringLiteral("Ready to start local shell."));
    EXPECT_FALSE(workspace.terminalSize());
    EXPECT_FALSE(workspace.lastErrorMessage());
    EXPECT_FALSE(workspace.lastExitCode());

    // Created after the workspace, the spy counts only what stop() emits: the text changes, but
    // the state stays disconnected and is not announced.
    QSignalSpy status(&workspace, &PlinketLocalPTYWorkspace::statusChanged);
    workspace.stop();
    EXPECT_EQ(workspace.statusMessage(), QStringLiteral("Disconnected."));
    EXPECT_EQ(status.count(), 0);
}

TEST(PlinketLocalPTYWorkspace, TheDefaultIsALoginShellAtHome) {
    // The environment belongs to the whole process, so the value is kept here and put back at the
    // end for the tests that follow.
    const QByteArray shell = qgetenv("SHELL");
    qunsetenv("SHELL");
    const PlinketProcessSpec spec = PlinketLocalPTYWorkspace::defaultProcessSpec();
    EXPECT_EQ(spec.arguments, QStringList{"-l"});
    EXPECT_TRUE(QFileInfo(spec.executablePath).isExecutable()) << spec.executablePath.toStdString();
    EXPECT_EQ(spec.workingDirectory, qEnvironmentVariable("HOME", QDir::homePath()));
    qputenv("SHELL", "/bin/bash");
    EXPECT_EQ(PlinketLocalPTYWorkspace::defaultProcessSpec().executablePath, QStringLiteral("/bin/bash"));
    // A null array means the variable was not set; one set to an empty text is empty but not null.
    if (shell.isNull()) {
        qunsetenv("SHELL");
    } else {
        qputenv("SHELL", shell);
    }
}

// Starting succeeds although the program does not exist: the failure shows only as the child's
// exit code, 127, as shells use for a command not found.
TEST(PlinketLocalPTYWorkspace, AMissingProgramRunsThenEndsWith127) {
    PlinketLocalPTYWorkspace workspace(
        PlinketProcessSpec{QStringLiteral("/nonexistent/brimvale-shell"), {}, {}, QDir::tempPath()});
    workspace.start();
    EXPECT_EQ(workspace.status().state, State::running);
    EXPECT_EQ(workspace.statusMessage(), QStringLiteral("Running brimvale-shell."));
    ASSERT_TRUE(testing::waitUntil([&] { return !workspace.isRunning(); }, std::chrono::seconds(30)));
    EXPECT_EQ(workspace.lastExitCode(), 127);
    EXPECT_EQ(workspace.statusMessage(), QStringLiteral("Local shell exited with code 127."));
}

TEST(PlinketLocalPTYWorkspace, AFolderTheShellCannotEnterEndsWithCode1) {
    PlinketLocalPTYWorkspace workspace(
        PlinketProcessSpec{QStringLiteral("/bin/sh"), {}, {}, QStringLiteral("/nonexistent/folder")});
    workspace.start();
    EXPECT_EQ(workspace.status().state, State::running);
    ASSERT_TRUE(testing::waitUntil([&] { return !workspace.isRunning(); }, std::chrono::seconds(30)));
    EXPECT_EQ(workspace.lastExitCode(), 1);
    // A folder that cannot be entered ends the child and is no start failure, so no error text is
    // kept.
    EXPECT_FALSE(workspace.lastErrorMessage());
}

TEST(PlinketLocalPTYWorkspace, ASizeReportedBeforeTheStartIsTheShellsSize) {
    // Declared before the workspace and so destroyed after it, since the workspace uses a
    // controller it was given without owning it.
    PlinketTerminalController controller;
    PlinketLocalPTYWorkspace workspace(shellCommand(QStringLiteral("stty size")), &controller);
    // 100 columns by 30 rows; `stty size` prints rows first, hence "30 100" below.
    controller.recordSize({100, 30, 8, 16});
    ASSERT_TRUE(testing::waitUntil([&] { return workspace.terminalSize().has_value(); }));
    EXPECT_EQ(workspace.terminalSize()->columns, 100);
    workspace.start();
    ASSERT_TRUE(testing::waitUntil([&] { return !workspace.isRunning(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(heldOutput(controller).contains("30 100")) << "through the controller's held output";
    EXPECT_EQ(workspace.lastExitCode(), 0);
}

TEST(PlinketLocalPTYWorkspace, StoppingWaitsForTheExitAndARestartIgnoresTheOldOne) {
    PlinketLocalPTYWorkspace workspace(shellCommand(QStringLiteral("sleep 100")));
    workspace.toggle();
    ASSERT_TRUE(workspace.isRunning());
    workspace.start();  // the first shell's exit report comes after the second started
    ASSERT_TRUE(workspace.isRunning());
    workspace.toggle();
    EXPECT_TRUE(workspace.isRunning()) << "until the exit report";
    ASSERT_TRUE(testing::waitUntil([&] { return !workspace.isRunning(); }, std::chrono::seconds(30)));
    // 128 plus 1, the number of the hangup signal: the shell was ended by a signal and did not
    // finish its sleep.
    EXPECT_EQ(workspace.lastExitCode(), 129);
    EXPECT_EQ(workspace.statusMessage(), QStringLiteral("Local shell exited with code 129."));
}

}  // namespace
}  // namespace brimvale
