/*
 * Runs real programs through ChildProcess and checks what they were given, what they report back
 * and which processes are left afterwards. Tests that need just the outcome fill in Options, often
 * with shell(), and pass them to runToEnd(). Tests that act on a live child start it first and
 * call firstLine(), so that the script has reached a known point before they signal it, write to
 * it or destroy it. Output and completion are delivered through the event loop, so waiting goes
 * through runSync() or waitUntil(), except where finishNow() is tested. The programs and /proc
 * entries used are those of a Linux system.
 */
#include "platform/process/child_process.h"
#include "testing/support/wait_until.h"

#include "core/error.h"
#include "core/run_sync.h"
#include "platform/process/process_error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

// Holds PATH and nothing else, so results do not depend on the environment the tests run in. One
// test compares the child's whole environment with this value.
QProcessEnvironment pathOnly() {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    return environment;
}

ChildProcess::Options shell(const QString& script) {
    ChildProcess::Options options;
    options.program = QStringLiteral("/bin/sh");
    // The script is a single argument after -c, so its quotes and operators reach sh untouched.
    options.arguments = {QStringLiteral("-c"), script};
    options.environment = pathOnly();
    return options;
}

ChildProcess::Result runToEnd(ChildProcess::Options options) {
    // The process is destroyed on return, after its child has exited; the result is a value of its
    // own. A failure to start is thrown through runSync() to the caller.
    ChildProcess process(std::move(options));
    return runSync(process.run());
}

using brimvale::testing::waitUntil;

// A killed process whose parent died stays a zombie until something reaps it, which a
// container's first process may never do; a zombie runs nothing any more.
bool processGone(pid_t pid) {
    // Signal 0 delivers nothing and only tests whether the process exists. Failing with another
    // errno, such as EPERM, means it does exist.
    if (::kill(pid, 0) == -1 && errno == ESRCH) {
        return true;
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // The process may vanish between the two checks, and its folder in /proc goes with it.
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray line = stat.readAll();
    // The state letter follows the command name, which stands in parentheses and may itself
    // contain ") ". For "42 (a) b) Z 1" the last match is the one after b, and the letter two
    // bytes on is Z.
    const auto end = line.lastIndexOf(") ");
    return end >= 0 && line.mid(end + 2, 1) == "Z";
}

// The first line the running child writes.
QByteArray firstLine(ChildProcess& process) {
    QByteArray output;
    // Chunks signalled before this connection are missed, so call it soon after starting the
    // child.
    const auto connection = QObject::connect(&process, &ChildProcess::outputReceived, &process,
                                             [&output](const QByteArray& chunk) { output += chunk; });
    // A line may arrive in several chunks, so they are joined until a newline is there.
    const bool arrived = waitUntil([&] { return output.contains('\n'); });
    // The lambda refers to the local output, so it must not outlive this call.
    QObject::disconnect(connection);
    // Empty after a timeout; callers that turn it into a process id get 0, which their assertion
    // rejects.
    return arrived ? output.left(output.indexOf('\n')) : QByteArray();
}

TEST(ChildProcess, PassesArgumentsVerbatimWithoutAShell) {
    // A shell would expand, split or run something in nearly all of these.
    const QStringList arguments = {
        QStringLiteral("two words"),
        QStringLiteral("$HOME"),
        QStringLiteral("; touch /tmp/brimvale-owned"),
        QStringLiteral("`id`"),
        QStringLiteral("'q'\"d\""),
        QStringLiteral("*"),
        QStringLiteral("a|b>c"),
        QStringLiteral("\u00e9t\u00e9"),
    };
    ChildProcess::Options options;
    options.program = QStringLiteral("/bin/echo");
    options.arguments = arguments;
    const auto result = runToEnd(options);
    // echo joins its arguments with single spaces, so joining the list the same way gives the
    // expected line.
    EXPECT_EQ(result.standardOutput, arguments.join(QLatin1Char(' ')).toUtf8() + "\n");
    EXPECT_EQ(result.exitCode, 0);
    // The file would exist if the third argument had been run as a command.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/brimvale-owned")));
}

TEST(ChildProcess, PassesByteArgumentsThatAreNotUtf8Unchanged) {
    QTemporaryDir folder;
    ChildProcess::Options options;
    options.program = QStringLiteral("/bin/sh");
    // The "sh" after the script becomes $0, so "$@" starts at the first file name. The bar after
    // each argument makes the empty one visible, as "||". Then come the folder and the variable,
    // and cat copies the input last.
    options.byteArguments = {"-c",
                             "printf '%s|' \"$@\"; printf '%s|' \"$PWD\" \"$ONE\"; cat",
                             "sh",
                             "caf\xe9.txt",
                             "caf\xc3\xa9.txt",
                             "",
                             "\xff"};
    options.environment = pathOnly();
    options.environment.insert(QStringLiteral("ONE"), QStringLiteral("1"));
    options.workingDirectory = folder.path();
    options.writableInput = true;
    ChildProcess process(options);
    process.start();
    process.write("input");
    process.closeInput();
    // start() has already run, and the start() inside run() returns at once, so there is still a
    // single child.
    const auto result = runSync(process.run());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput,
              "caf\xe9.txt|caf\xc3\xa9.txt||\xff|" + QFile::encodeName(folder.path()) + "|1|input");

    // With byte arguments the exec happens in the child modifier, where a failure can only end as
    // exit status 127. start() therefore tests the file with access() first and throws.
    options.program = QStringLiteral("/nonexistent/program");
    ChildProcess missing(options);
    EXPECT_THROW(missing.start(), ProcessError);
}

TEST(ChildProcess, GivesTheChildExactlyTheEnvironmentPassed) {
    QProcessEnvironment chosen;
    chosen.insert(QStringLiteral("BRIMVALE_ONE"), QStringLiteral("1"));
    chosen.insert(QStringLiteral("EMPTY"), QString());
    struct Case {
        QProcessEnvironment environment;
        QByteArrayList expected;
        const char* why;
    };
    const Case cases[] = {
        {chosen, {"BRIMVALE_ONE=1", "EMPTY="}, "two variables"},
        {QProcessEnvironment(), {}, "nothing"},
    };
    // Set here, so a child that inherited anything would show it.
    qputenv("BRIMVALE_LEAK", "yes");
    for (const auto& c : cases) {
        ChildProcess::Options options;
        options.program = QStringLiteral("/usr/bin/env");
        options.environment = c.environment;
        auto lines = runToEnd(options).standardOutput.split('\n');
        // Splitting "A=1\n" gives "A=1" and an empty piece, and splitting no output gives one
        // empty piece. Removing them leaves an empty list for the empty environment.
        lines.removeAll(QByteArray());
        // The order in which env prints the variables is not part of the contract.
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, c.expected) << c.why;
    }
    qunsetenv("BRIMVALE_LEAK");
}

TEST(ChildProcess, ReportsExitCodesSignalsAndBothStreams) {
    struct Case {
        QString script;
        int exitCode;
        bool crashed;
        QByteArray standardOutput;
        QByteArray standardError;
    };
    // $$ is the shell's own id, so the last two scripts end by a signal. Then exitCode is the
    // signal's number, 9 for kill -9, and crashed tells it apart from an ordinary exit 9.
    const Case cases[] = {
        {QStringLiteral("echo fine"), 0, false, "fine\n", ""},
        {QStringLiteral("echo half; exit 3"), 3, false, "half\n", ""},
        {QStringLiteral("echo oops >&2; exit 1"), 1, false, "", "oops\n"},
        {QStringLiteral("echo out; echo err >&2; kill -9 $$"), SIGKILL, true, "out\n", "err\n"},
        {QStringLiteral("kill -TERM $$"), SIGTERM, true, "", ""},
    };
    for (const auto& c : cases) {
        const auto result = runToEnd(shell(c.script));
        EXPECT_EQ(result.exitCode, c.exitCode) << c.script.toStdString();
        EXPECT_EQ(result.crashed, c.crashed) << c.script.toStdString();
        EXPECT_EQ(result.standardOutput, c.standardOutput) << c.script.toStdString();
        EXPECT_EQ(result.standardError, c.standardError) << c.script.toStdString();
        EXPECT_FALSE(result.outputTruncated);
    }
}

TEST(ChildProcess, AskingAFinishedProcessAgainGivesTheSameResult) {
    ChildProcess process(shell(QStringLiteral("echo out; echo err >&2; exit 3")));
    const auto first = runSync(process.run());
    // No second child runs: the state is Finished, so run() answers from the stored result.
    const auto again = runSync(process.run());
    EXPECT_EQ(again.standardOutput, "out\n");
    EXPECT_EQ(again.standardError, "err\n");
    EXPECT_EQ(again.exitCode, 3);
    EXPECT_EQ(first.standardOutput, again.standardOutput);
}

TEST(ChildProcess, MergesErrorOutputIntoOutputOnRequest) {
    auto options = shell(QStringLiteral("echo one; echo two >&2; echo three"));
    options.mergeOutput = true;
    const auto result = runToEnd(options);
    EXPECT_EQ(result.standardOutput, "one\ntwo\nthree\n");
    EXPECT_EQ(result.standardError, "");
}

TEST(ChildProcess, FeedsInputOnlyThroughAWritablePipe) {
    ChildProcess::Options options;
    options.program = QStringLiteral("/bin/cat");
    // Without the pipe, cat reads /dev/null and ends at once instead of waiting for input.
    EXPECT_EQ(runToEnd(options).standardOutput, "");

    options.writableInput = true;
    ChildProcess process(options);
    process.start();
    process.write("first line\n");
    process.write("second\n");
    // cat reads until end of file, so without this run() would not complete.
    process.closeInput();
    EXPECT_EQ(runSync(process.run()).standardOutput, "first line\nsecond\n");
}

TEST(ChildProcess, RunsInTheGivenWorkingDirectory) {
    const QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    ChildProcess::Options options;
    options.program = QStringLiteral("/bin/pwd");
    options.workingDirectory = directory.path();
    // The child has no PWD variable, so pwd prints the resolved path. The temporary folder may lie
    // behind a symbolic link, hence canonicalPath().
    EXPECT_EQ(runToEnd(options).standardOutput, QDir(directory.path()).canonicalPath().toUtf8() + "\n");
}

TEST(ChildProcess, FailsToStartWithASentenceNamingTheProgram) {
    struct Case {
        QString program;
        QProcessEnvironment environment;
        QString workingDirectory;
        const char* why;
    };
    // These fail at different points of start(). The bare names resolve to an empty path before
    // anything is forked, while the others fail in the child and show up in waitForStarted(). The
    // message must be the same for all.
    const Case cases[] = {
        {QStringLiteral("/nonexistent/tool"), pathOnly(), {}, "no such file"},
        {QStringLiteral("/etc/hostname"), pathOnly(), {}, "not executable"},
        {QStringLiteral("env"), QProcessEnvironment(), {}, "a bare name and no PATH given"},
        {QStringLiteral("brimvale-no-such-tool"), pathOnly(), {}, "a bare name not on the PATH"},
        {QStringLiteral("/bin/true"), pathOnly(), QStringLiteral("/nonexistent/dir"), "no working directory"},
    };
    for (const auto& c : cases) {
        ChildProcess::Options options;
        options.program = c.program;
        options.environment = c.environment;
        options.workingDirectory = c.workingDirectory;
        ChildProcess process(options);
        try {
            runSync(process.run());
            ADD_FAILURE() << c.why;
        } catch (const ProcessError& error) {
            // The message has the name as the caller gave it, not a resolved path.
            EXPECT_EQ(error.message(), QStringLiteral("Could not start %1.").arg(c.program)) << c.why;
        }
        // The state becomes Running only after a successful start, so a failed one leaves nothing
        // to stop.
        EXPECT_FALSE(process.isRunning()) << c.why;
    }
}

TEST(ChildProcess, FindsABareNameOnThePathItWasGiven) {
    ChildProcess::Options options;
    options.program = QStringLiteral("env");
    options.environment = pathOnly();
    EXPECT_EQ(runToEnd(options).standardOutput, "PATH=/usr/bin:/bin\n");
}

TEST(ChildProcess, StopEndsTheWholeGroupAfterTermOrAfterTheGrace) {
    struct Case {
        QString script;
        std::chrono::milliseconds grace;
        bool waitsOutGrace;
        const char* why;
    };
    // In the first case the group's SIGTERM ends both sh and sleep, long before 10 s. In the
    // second, sleep inherits the ignored SIGTERM from the shell, so both live until the SIGKILL at
    // 200 ms.
    const Case cases[] = {
        {QStringLiteral("sleep 300 & echo $!; wait"), 10s, false, "ends on SIGTERM"},
        {QStringLiteral("trap '' TERM; sleep 300 & echo $!; wait"), 200ms, true, "ignores SIGTERM"},
    };
    for (const auto& c : cases) {
        ChildProcess process(shell(c.script));
        process.start();
        // $! is the id of the background sleep, a child of the shell and not of this process.
        const pid_t grandchild = firstLine(process).toInt();
        ASSERT_GT(grandchild, 0) << c.why;
        EXPECT_EQ(::getpgid(grandchild), process.processId()) << c.why;
        // If the child shared the group of this process, stopping it would signal the tests too.
        EXPECT_NE(::getpgid(grandchild), ::getpgid(0)) << c.why;

        QElapsedTimer elapsed;
        elapsed.start();
        runSync(process.stop(c.grace));
        EXPECT_FALSE(process.isRunning()) << c.why;
        if (c.waitsOutGrace) {
            EXPECT_GE(elapsed.elapsed(), c.grace.count()) << c.why;
        } else {
            EXPECT_LT(elapsed.elapsed(), c.grace.count()) << c.why;
        }
        // This process cannot reap a grandchild, so it polls until the process is gone or a
        // zombie.
        EXPECT_TRUE(waitUntil([&] { return processGone(grandchild); })) << c.why;
    }
}

TEST(ChildProcess, KeepsOutputUpToTheLimitWhileReadingAllOfIt) {
    // More than a Linux pipe holds by default (64 KiB), so head would block forever if reading
    // stopped at the limit. The "done" shows that it got to the end.
    auto options = shell(QStringLiteral("head -c 300000 /dev/zero; echo done >&2"));
    options.outputLimit = 1000;
    ChildProcess process(options);
    qsizetype signalled = 0;
    QObject::connect(&process, &ChildProcess::outputReceived, &process,
                     [&](const QByteArray& chunk) { signalled += chunk.size(); });
    const auto result = runSync(process.run());
    EXPECT_EQ(result.exitCode, 0);
    // Once 1000 bytes are kept, the room left is 0 and later chunks are only signalled.
    EXPECT_EQ(result.standardOutput, QByteArray(1000, '\0'));
    EXPECT_EQ(result.standardError, "done\n");
    EXPECT_TRUE(result.outputTruncated);
    EXPECT_EQ(signalled, 300000);
}

TEST(ChildProcess, CapsEachStreamOnItsOwn) {
    auto options = shell(QStringLiteral("printf 0123456789; printf abcdefgh >&2"));
    options.outputLimit = 20;
    // Standard output has 10 bytes against a limit of 20 and stays whole; standard error has 8
    // against 4 and becomes "abcd". Without its own limit it would fall under the 20 and not be
    // cut.
    options.errorOutputLimit = 4;
    const auto result = runToEnd(options);
    EXPECT_EQ(result.standardOutput, "0123456789");
    EXPECT_FALSE(result.outputTruncated);
    EXPECT_EQ(result.standardError, "abcd");
    EXPECT_TRUE(result.errorOutputTruncated);
}

TEST(ChildProcess, ReportsInputTheChildNoLongerReads) {
    // The shell closes its input, says so, and becomes a sleep. The child thus stays alive, and
    // the write fails because nobody reads the pipe, not because the child has exited.
    auto options = shell(QStringLiteral("exec 0<&-; echo closed; exec sleep 60"));
    options.writableInput = true;
    ChildProcess process(options);
    process.start();
    ASSERT_EQ(firstLine(process), "closed");
    process.write(QByteArray(1 << 20, 'x'));
    EXPECT_TRUE(waitUntil([&] { return !process.inputError().isEmpty(); }));
    // Otherwise run() would wait out the 60 s of sleep.
    process.kill();
    EXPECT_FALSE(runSync(process.run()).inputError.isEmpty());
}

TEST(ChildProcess, ChildrenStartWithDefaultSignalsAndNothingBlocked) {
    // This process ignores SIGPIPE and blocks SIGUSR1 while it starts the child.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    // Kept to be restored below, since later tests share this process.
    struct sigaction previous = {};
    ::sigaction(SIGPIPE, &ignore, &previous);
    sigset_t blocked;
    sigset_t previousMask;
    ::sigemptyset(&blocked);
    ::sigaddset(&blocked, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);

    ChildProcess::Options options;
    options.program = QStringLiteral("/bin/cat");
    options.arguments = {QStringLiteral("/proc/self/status")};
    const auto result = runToEnd(options);

    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::sigaction(SIGPIPE, &previous, nullptr);
    // The masks are hexadecimal, with bit n-1 standing for signal n. An inherited ignored SIGPIPE
    // (13) would show as 1000 at the end of SigIgn, and a blocked SIGUSR1 (10) as 200 in SigBlk.
    EXPECT_TRUE(result.standardOutput.contains("\nSigIgn:\t0000000000000000\n")) << result.standardOutput.constData();
    EXPECT_TRUE(result.standardOutput.contains("\nSigBlk:\t0000000000000000\n"));
}

TEST(ChildProcess, ChildrenGetOnlyTheirStandardDescriptors) {
    // Left inheritable here, as a library's socket would be; both ways of starting (QProcess's
    // exec, and our own for byte arguments) must drop it.
    int ends[2];
    // Plain pipe() does not set close-on-exec, which is what makes both ends inheritable.
    ASSERT_EQ(::pipe(ends), 0);
    const QString listing = QStringLiteral("ls /proc/self/fd");
    for (const bool byteArguments : {false, true}) {
        ChildProcess::Options options;
        options.program = QStringLiteral("/bin/sh");
        options.environment = pathOnly();
        if (byteArguments) {
            options.byteArguments = {QByteArray("-c"), listing.toUtf8()};
        } else {
            options.arguments = {QStringLiteral("-c"), listing};
        }
        const auto result = runToEnd(options);
        // ls's own listing of the folder is the one descriptor beyond the standard three.
        const QList<QByteArray> open = result.standardOutput.trimmed().split('\n');
        // Descriptors 0, 1 and 2 plus the one ls opens on the folder make four lines.
        EXPECT_EQ(open.size(), 4) << byteArguments << ": " << result.standardOutput.constData();
        EXPECT_FALSE(open.contains(QByteArray::number(ends[0])) || open.contains(QByteArray::number(ends[1])))
            << byteArguments << ": " << result.standardOutput.constData();
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(ChildProcess, DestroyingItKillsTheGroupAndCancelsTheWait) {
    auto process = std::make_unique<ChildProcess>(shell(QStringLiteral("sleep 300 & echo $!; wait")));
    // Runs up to its wait at once, so a waiter is registered when the object is destroyed.
    auto finishing = process->run();
    const pid_t grandchild = firstLine(*process).toInt();
    ASSERT_GT(grandchild, 0);
    // Taken now, because the object cannot be asked after reset().
    const pid_t child = process->processId();
    // The destructor kills the group, reaps the child and resumes run() with an empty outcome, all
    // before it returns.
    process.reset();
    // The exception was stored in the task, which outlives the process object, and is rethrown
    // here.
    EXPECT_THROW(runSync(std::move(finishing)), CancellationError);
    EXPECT_TRUE(waitUntil([&] { return processGone(grandchild) && processGone(child); }));
}

TEST(ChildProcess, TerminateAndKillSignalTheRunningChild) {
    struct Case {
        void (ChildProcess::*stop)();
        int signal;
    };
    for (const auto& c : {Case{&ChildProcess::terminate, SIGTERM}, Case{&ChildProcess::kill, SIGKILL}}) {
        // exec puts sleep in the shell's place, so the signal ends the very process whose status
        // is reported.
        ChildProcess process(shell(QStringLiteral("echo ready; exec sleep 300")));
        process.start();
        ASSERT_EQ(firstLine(process), "ready");
        (process.*c.stop)();
        const auto result = runSync(process.run());
        EXPECT_TRUE(result.crashed);
        EXPECT_EQ(result.exitCode, c.signal);
        // Once reaped, the group id is no longer ours to signal.
        (process.*c.stop)();
    }
}

TEST(ChildProcess, FinishNowEndsTheWaitsWithoutTheEventLoop) {
    // The shell runs its trap after the current sleep ends, so the loop sleeps briefly. The exit
    // status 4 shows that the trap ran and that SIGTERM did not end the shell directly.
    ChildProcess process(shell(QStringLiteral("trap 'echo bye; exit 4' TERM; echo ready; while :; do sleep 0.05; done")));
    int finishedSignals = 0;
    QObject::connect(&process, &ChildProcess::finished, &process, [&finishedSignals] { ++finishedSignals; });
    auto running = process.run();
    ASSERT_EQ(firstLine(process), "ready");
    // Still running: it only waits out the timeout.
    EXPECT_FALSE(process.finishNow(50ms));
    EXPECT_FALSE(running.isReady());

    process.terminate();
    // The wait makes QProcess reap the child, which queues complete(); finishNow() then calls
    // complete() itself.
    ASSERT_TRUE(process.finishNow(5s));
    // Ready although no event loop has turned since terminate().
    EXPECT_TRUE(running.isReady());
    EXPECT_EQ(finishedSignals, 1);
    const ChildProcess::Result result = runSync(std::move(running));
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_FALSE(result.crashed);
    // complete() reads what is left in the pipe before it fills in the outcome, so the last words
    // of the child are not lost.
    EXPECT_TRUE(result.standardOutput.endsWith("bye\n")) << result.standardOutput.toStdString();
    // The completion QProcess queued meanwhile finds nothing left to do.
    QCoreApplication::processEvents();
    EXPECT_EQ(finishedSignals, 1);
    EXPECT_EQ(runSync(process.run()).standardOutput, result.standardOutput);
}

TEST(ChildProcess, FinishNowFromItsOwnOutputSlotLeavesTheCompletionToTheEventLoop) {
    ChildProcess process(shell(QStringLiteral("echo ready; exec sleep 300")));
    auto running = process.run();
    bool asked = false;
    std::optional<bool> finishedInSlot;
    bool stillRunningInSlot = false;
    QObject::connect(&process, &ChildProcess::outputReceived, &process, [&](const QByteArray&) {
        // Waiting inside the slot can deliver more output and enter the slot again; the first call
        // alone acts.
        if (std::exchange(asked, true)) {
            return;
        }
        process.kill();
        // notifying_ is 1 while this slot runs, so finishNow() returns true once the child is
        // reaped but does not call complete().
        finishedInSlot = process.finishNow(5s);
        // Still true although the child is gone, because complete() is what sets the state to
        // Finished.
        stillRunningInSlot = process.isRunning();
    });
    // Turning the event loop runs the queued complete(), which resumes the pending run().
    const ChildProcess::Result result = runSync(std::move(running));
    EXPECT_EQ(finishedInSlot, true);
    EXPECT_TRUE(stillRunningInSlot);
    EXPECT_TRUE(result.crashed);
    EXPECT_EQ(result.exitCode, SIGKILL);
}

}  // namespace
}  // namespace brimvale
