/*
 * Runs real child programs on pseudo-terminals and checks exit codes, stopping, flow control,
 * window sizes, inherited state and the environment. ShellUnderTest gathers output and exit code
 * on the I/O thread under a mutex, while the tests poll copies of them for up to 30 seconds. Many
 * scripts print "ready" first, so that a test acts only once the script has reached a known point.
 */
#include "terminal/plinket/local_pty_process.h"

#include "core/run_sync.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <mutex>
#include <optional>

namespace brimvale {
namespace {

// A process with its output and exit gathered from the I/O thread.
class ShellUnderTest {
public:
    ShellUnderTest() {
        process_.onOutput = [this](const QByteArray& bytes) {
            const std::scoped_lock lock(mutex_);
            output_ += bytes;
        };
        process_.onExit = [this](int code) {
            const std::scoped_lock lock(mutex_);
            exitCode_ = code;
            // Keeps what had arrived by the time of the exit, so a test can tell that the last
            // output came before the report.
            outputAtExit_ = output_;
        };
    }
    // Both callbacks use `this`, so the child has to be reaped, and its exit reported, before the
    // members go.
    ~ShellUnderTest() { runSync(process_.stopAndWait()); }

    void start(const QString& script, PlinketLocalPTYProcess::Size size = PlinketLocalPTYProcess::defaultSize) {
        process_.start(spec(script), size);
    }
    static PlinketProcessSpec spec(const QString& script) {
        return {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, {}, QDir::tempPath()};
    }
    // Returns a copy, since the I/O thread may append as soon as the lock is released.
    QByteArray output() const {
        const std::scoped_lock lock(mutex_);
        return output_;
    }
    QByteArray outputAtExit() const {
        const std::scoped_lock lock(mutex_);
        return outputAtExit_;
    }
    std::optional<int> exitCode() const {
        const std::scoped_lock lock(mutex_);
        return exitCode_;
    }
    bool waitForExit() {
        return testing::waitUntil([this] { return exitCode().has_value(); }, std::chrono::seconds(30));
    }
    // Searches everything gathered so far, so text split over two batches is still found.
    bool waitForOutput(const QByteArray& text) {
        return testing::waitUntil([&] { return output().contains(text); }, std::chrono::seconds(30));
    }
    PlinketLocalPTYProcess& process() { return process_; }

private:
    mutable std::mutex mutex_;
    QByteArray output_;
    QByteArray outputAtExit_;
    std::optional<int> exitCode_;
    PlinketLocalPTYProcess process_;
};

TEST(PlinketLocalPTYProcess, ReportsHowTheChildEnded) {
    struct Case {
        PlinketProcessSpec spec;
        int code;
        QByteArray output;
    };
    // Deaths by signal count as 128 plus the number: 129 for HUP (1), 137 for KILL (9). The last
    // two cases fail in the forked child before any program runs, and their messages arrive as
    // terminal output.
    const Case cases[] = {
        {ShellUnderTest::spec(QStringLiteral("printf 'last words'; exit 1")), 1, "last words"},
        {ShellUnderTest::spec(QStringLiteral("kill -HUP $$")), 129, ""},
        {ShellUnderTest::spec(QStringLiteral("kill -KILL $$")), 137, ""},
        {{QStringLiteral("/nonexistent/shell"), {}, {}, QDir::tempPath()}, 127, "Could not start the login shell."},
        {{QStringLiteral("/bin/sh"), {}, {}, QStringLiteral("/nonexistent/folder")}, 1,
         "Could not open the terminal directory."},
    };
    for (const auto& c : cases) {
        ShellUnderTest shell;
        // A missing program or folder does not make start() throw: the fork has succeeded by then,
        // so the failure shows only as an exit code.
        shell.process().start(c.spec, PlinketLocalPTYProcess::defaultSize);
        ASSERT_TRUE(shell.waitForExit()) << c.spec.executablePath.toStdString();
        EXPECT_EQ(shell.exitCode(), c.code);
        EXPECT_TRUE(shell.outputAtExit().contains(c.output)) << shell.outputAtExit().toStdString();
    }
}

TEST(PlinketLocalPTYProcess, TerminateHangsUpThenKills) {
    ShellUnderTest hangsUp;
    // `exec` puts sleep in the shell's own process, so the signal reaches it directly and its
    // death is the one reported.
    hangsUp.start(QStringLiteral("echo ready; exec sleep 100"));
    ASSERT_TRUE(hangsUp.waitForOutput("ready"));
    hangsUp.process().terminate();
    ASSERT_TRUE(hangsUp.waitForExit());
    EXPECT_EQ(hangsUp.exitCode(), 129);

    ShellUnderTest ignoresHangUp;
    // An ignored signal stays ignored across exec, so sleep survives the hang-up and ends by the
    // kill one second later. Waiting for "ready" makes sure the trap is set first.
    ignoresHangUp.start(QStringLiteral("trap '' HUP; echo ready; exec sleep 100"));
    ASSERT_TRUE(ignoresHangUp.waitForOutput("ready"));
    ignoresHangUp.process().terminate();
    ASSERT_TRUE(ignoresHangUp.waitForExit());
    EXPECT_EQ(ignoresHangUp.exitCode(), 137);
}

TEST(PlinketLocalPTYProcess, StartingTwiceFailsAndLeavesTheChild) {
    ShellUnderTest shell;
    shell.start(QStringLiteral("echo ready; exec sleep 100"));
    try {
        shell.start(QStringLiteral("true"));
        FAIL() << "a second start succeeded";
    } catch (const PTYError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The terminal process is already running."));
    }
    // The refused start must not touch the first child: its output still arrives and no exit is
    // reported.
    EXPECT_TRUE(shell.waitForOutput("ready"));
    EXPECT_FALSE(shell.exitCode());
}

TEST(PlinketLocalPTYProcess, LargeInputArrivesWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input"));
    ShellUnderTest shell;
    // In raw mode the terminal neither waits for line ends nor limits a line's length, and without
    // echo the input does not come back as output. `head` stops at the byte count, so no end of
    // file is needed.
    shell.start(QStringLiteral("stty raw -echo; echo ready; head -c 40000 > '%1'; echo written").arg(path));
    ASSERT_TRUE(shell.waitForOutput("ready"));
    QByteArray input;
    // Repeating digits make lost or reordered bytes visible. 40000 bytes are more than two chunks
    // of 16384, so flush() has to run several times.
    for (int i = 0; input.size() < 40000; ++i) {
        input += QByteArray::number(i % 10);
    }
    shell.process().write(input);
    // Printed after `head` has finished, so the file is complete when it is read.
    ASSERT_TRUE(shell.waitForOutput("written"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), input);
}

TEST(PlinketLocalPTYProcess, ReadingStopsWhileTheReadAheadWaitsForItsOwner) {
    ShellUnderTest shell;
    shell.start(QStringLiteral("stty raw -echo; yes"));
    constexpr int kReadAhead = PlinketLocalPTYProcess::kReadAhead;
    ASSERT_TRUE(
        testing::waitUntil([&] { return shell.output().size() >= kReadAhead; }, std::chrono::seconds(30)));
    // Nothing consumed: the reader holds still however much `yes` has to say.
    QThread::msleep(300);
    const qsizetype held = shell.output().size();
    // The last read starts below 65536 and adds at most 4096, so the total can reach 69631 but not
    // this bound.
    EXPECT_LT(held, kReadAhead + PlinketLocalPTYProcess::kReadSize);
    // Reporting everything as consumed brings the count back to 0 and opens room for one more
    // read-ahead, which the next checks measure.
    shell.process().outputConsumer()(held);
    EXPECT_TRUE(testing::waitUntil([&] { return shell.output().size() >= held + kReadAhead; },
                                   std::chrono::seconds(30)));
    EXPECT_LT(shell.output().size(), held + kReadAhead + PlinketLocalPTYProcess::kReadSize);
}

TEST(PlinketLocalPTYProcess, ResizeReachesTheDriver) {
    ShellUnderTest shell;
    // The size lists columns first, while `stty size` prints rows first. Both values are below 1
    // and are raised to it. `read line` holds the script until the new size has been sent.
    shell.start(QStringLiteral("stty size; read line; stty size; read line"), {0, -5});
    ASSERT_TRUE(shell.waitForOutput("1 1"));
    shell.process().resize({70000, 42});
    shell.process().write("\n");
    // 42 rows pass unchanged; 70000 columns are cut to 65535.
    EXPECT_TRUE(shell.waitForOutput("42 65535"));
}

TEST(PlinketLocalPTYProcess, ChildStartsWithCleanSignalsAndDescriptors) {
    // This process ignores SIGPIPE and holds descriptors without close-on-exec.
    const auto previous = signal(SIGPIPE, SIG_IGN);
    // Stands for a descriptor that a child would inherit if nothing closed it.
    const int leaked = dup(0);
    ShellUnderTest shell;
    // An all-zero SigIgn mask means no signal is ignored. Descriptor 3 is the one `ls` opens to
    // read the folder. `yes` should die silently of SIGPIPE when `head` leaves; with the signal
    // ignored it would complain about a broken pipe.
    shell.start(QStringLiteral("grep SigIgn /proc/self/status; ls /proc/self/fd | tr '\\n' ' '; echo end; "
                               "yes | head -1"));
    ASSERT_TRUE(shell.waitForExit());
    const QByteArray output = shell.outputAtExit();
    EXPECT_TRUE(output.contains("SigIgn:\t0000000000000000")) << output.toStdString();
    EXPECT_TRUE(output.contains("0 1 2 3 end")) << output.toStdString();
    EXPECT_FALSE(output.contains("Broken pipe")) << output.toStdString();
    ::close(leaked);
    // The setting belongs to the whole test process, so it is put back for the tests that follow.
    signal(SIGPIPE, previous);
}

// Without a child the waiter is called at once, and neither a stop nor input has anything to act
// on.
TEST(PlinketLocalPTYProcess, StopAndWaitWithoutChildReturnsAtOnce) {
    PlinketLocalPTYProcess process;
    runSync(process.stopAndWait());
    process.terminate();
    process.write("dropped");
    SUCCEED();
}

TEST(PlinketLocalPTYProcess, EveryWaiterOfOneStopIsResumed) {
    ShellUnderTest shell;
    shell.start(QStringLiteral("echo ready; exec sleep 100"));
    ASSERT_TRUE(shell.waitForOutput("ready"));
    int resumed = 0;
    // The coroutines reach their captures through this lambda object, so it has to outlive both
    // tasks.
    auto first = [&]() -> QCoro::Task<> {
        co_await shell.process().stopAndWait();
        ++resumed;
    };
    // A QCoro task runs up to its first suspension when called, so both waiters are posted before
    // either is awaited; the second joins the stop already under way.
    auto a = first();
    auto b = first();
    runSync(std::move(a));
    runSync(std::move(b));
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(shell.exitCode(), 129);
}

TEST(PlinketProcessSpec, ChildEnvironmentLaysTheTerminalOverTheInherited) {
    const auto find = [](const QStringList& list, const QString& name) -> std::optional<QString> {
        for (const QString& entry : list) {
            // Including the equals sign keeps TERM from matching TERM_PROGRAM.
            if (entry.startsWith(name + u'=')) {
                return entry.mid(name.size() + 1);
            }
        }
        return std::nullopt;
    };
    const auto plain = PlinketLocalPTYProcess::childEnvironment({{QStringLiteral("TERM"), QStringLiteral("dumb")}}, {});
    EXPECT_EQ(find(plain, QStringLiteral("TERM")), QStringLiteral("xterm-256color"));
    EXPECT_EQ(find(plain, QStringLiteral("COLORTERM")), QStringLiteral("truecolor"));
    EXPECT_EQ(find(plain, QStringLiteral("TERM_PROGRAM")), QStringLiteral("Brimvale"));
    EXPECT_EQ(find(plain, QStringLiteral("LANG")), QStringLiteral("C.UTF-8"));
    EXPECT_TRUE(find(plain, QStringLiteral("PATH"))->contains(QStringLiteral("/usr/bin")));
    QStringList sorted = plain;
    sorted.sort();
    // Sorting whole entries agrees with sorting by name here because '=' comes before '_', which
    // puts TERM ahead of TERM_PROGRAM both ways.
    EXPECT_EQ(plain, sorted);

    const auto overridden = PlinketLocalPTYProcess::childEnvironment(
        {{QStringLiteral("PATH"), QStringLiteral("/mine")}, {QStringLiteral("LC_CTYPE"), QStringLiteral("C")}},
        {{QStringLiteral("TERM"), QStringLiteral("vt100")}});
    EXPECT_EQ(find(overridden, QStringLiteral("PATH")), QStringLiteral("/mine"));
    EXPECT_EQ(find(overridden, QStringLiteral("TERM")), QStringLiteral("vt100"));
    // The inherited LC_CTYPE already names a locale, so no LANG is added.
    EXPECT_FALSE(find(overridden, QStringLiteral("LANG")));
}

// Checks only that the program can be run, as which shell is chosen depends on the account and
// environment of the test.
TEST(PlinketProcessSpec, LoginShellIsAnExistingProgram) {
    const auto spec = PlinketProcessSpec::loginShell();
    EXPECT_TRUE(QFileInfo(spec.executablePath).isExecutable()) << spec.executablePath.toStdString();
    EXPECT_EQ(spec.arguments, QStringList{QStringLiteral("-l")});
}

}  // namespace
}  // namespace brimvale
