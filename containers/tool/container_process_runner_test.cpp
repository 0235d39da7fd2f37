/*
 * Runs real programs through the runner and checks results, launch errors, timeouts, streaming,
 * cancellation and shutdown. Each test gets its own registry, so a check that it is empty, or a
 * shutdown, concerns that test's children alone. Short commands are awaited with runSync(); tests
 * that must act while a tool is running launch a coroutine and poll flags that it sets.
 */
#include "containers/tool/container_command_runner.h"
#include "containers/tool/container_process_registry.h"
#include "core/launch.h"
#include "core/run_sync.h"
#include "testing/support/wait_until.h"

#include <QFile>
#include <QTemporaryDir>

#include <signal.h>

#include <chrono>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

// Counts a zombie as gone, since a killed process keeps its entry until its parent reaps it. The
// state letter stands two characters after the last closing parenthesis.
bool processExists(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return text[close + 2] != 'Z';
}

class ContainerProcessRunnerTest : public ::testing::Test {
protected:
    // Declared before the runner, which is initialised from it: members are built in this order.
    std::shared_ptr<ContainerProcessRegistry> registry_ = std::make_shared<ContainerProcessRegistry>();
    ContainerProcessRunner runner_{registry_};
    QTemporaryDir dir_;
};

TEST_F(ContainerProcessRunnerTest, AFailingCommandIsAResultWithBothOutputs) {
    const auto result = runSync(runner_.run(QStringLiteral("/bin/sh"),
                                            {QStringLiteral("-c"), QStringLiteral("echo out; echo 'error: bad' >&2; exit 3")},
                                            std::nullopt));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.standardOutput, QStringLiteral("out\n"));
    // The "error: " prefix is dropped, so "error: bad" on standard error reads as "bad".
    EXPECT_EQ(result.failureText(), QStringLiteral("bad"));
    // A finished run must have taken its key out again.
    EXPECT_TRUE(registry_->isEmpty());
}

TEST_F(ContainerProcessRunnerTest, TheChildSeesNoColourAndTheSearchPathAndReadsNothing) {
    // The test's own PATH leads nowhere, so /usr/bin can get into the child's path through
    // childEnvironment() alone.
    qputenv("PATH", "/nowhere");
    // The final cat reads until its input ends, so the run finishes within five seconds only if
    // the child's standard input has nothing to wait for.
    const auto result = runSync(runner_.run(QStringLiteral("/bin/sh"),
                                            {QStringLiteral("-c"), QStringLiteral("echo $NO_COLOR; echo $PATH; cat")},
                                            5s));
    const QStringList lines = result.standardOutput.split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("1"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("/usr/bin"))) << lines[1].toStdString();
}

TEST_F(ContainerProcessRunnerTest, AMissingToolIsALaunchError) {
    try {
        // The temporary directory is empty, so the program cannot exist.
        runSync(runner_.run(dir_.filePath(QStringLiteral("missing")), {}, std::nullopt));
        FAIL() << "no error";
    } catch (const ContainerCLIError& error) {
        EXPECT_EQ(error.kind(), ContainerCLIError::Kind::launch);
    }
}

TEST_F(ContainerProcessRunnerTest, ATimeoutStopsTheWholeGroupEvenWhenSIGTERMIsIgnored) {
    const QString pidFile = dir_.filePath(QStringLiteral("grandchild"));
    // The grandchild ignores SIGTERM too and holds the output pipe open.
    const QString script = QStringLiteral("trap '' TERM; (trap '' TERM; sleep 60) & echo $! > '%1'; sleep 60").arg(pidFile);
    const auto start = std::chrono::steady_clock::now();
    try {
        runSync(runner_.run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, 1s));
        FAIL() << "no timeout";
    } catch (const ContainerCLIError& error) {
        EXPECT_EQ(error.kind(), ContainerCLIError::Kind::timedOut);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // One second of timeout and two until the kill make three; the bound leaves 100 ms of slack.
    EXPECT_GE(elapsed, 2900ms);  // SIGKILL two seconds after SIGTERM
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t grandchild = file.readAll().trimmed().toInt();
    // Polled because the signal takes effect on its own time and, with its parent killed as well,
    // the grandchild is reaped by another process.
    EXPECT_TRUE(testing::waitUntil([&] { return !processExists(grandchild); }, 5s));
}

TEST_F(ContainerProcessRunnerTest, FiftyMegabytesOnStandardErrorDoNotBlockTheChild) {
    // 52428800 bytes are 50 MiB, far more than a pipe holds, so the child could never reach its
    // exit if standard error were not read while it runs.
    const auto result = runSync(runner_.run(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("head -c 52428800 /dev/zero | tr '\\0' x >&2; echo; echo 'error: done' >&2; exit 1")},
        60s));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(result.standardError.isEmpty());
}

TEST_F(ContainerProcessRunnerTest, InvalidUTF8IsReplacedNotLost) {
    // Octal 377 is the byte 0xFF, which never occurs in valid UTF-8, so it turns into one
    // replacement character between a and b.
    const auto result = runSync(runner_.run(QStringLiteral("/usr/bin/printf"), {QStringLiteral("a\\377b")}, 5s));
    EXPECT_EQ(result.standardOutput, QStringLiteral("a\uFFFDb"));
}

TEST_F(ContainerProcessRunnerTest, AStreamHandsOverEveryLineOfBothOutputsWithoutColours) {
    QStringList lines;
    const int status = runSync(runner_.stream(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("printf 'one\\n\\n\\033[32mgreen\\033[0m\\r\\n'; echo err >&2; printf tail; exit 4")},
        [&](const QString& line) { lines << line; }));
    EXPECT_EQ(status, 4);
    // The two outputs come through separate pipes, so their order relative to each other is not
    // fixed; sorting makes the comparison independent of it.
    lines.sort();
    // The blank line is kept, green has lost its colours and its carriage return, and tail arrives
    // although no line feed ends it.
    EXPECT_EQ(lines, (QStringList{"", "err", "green", "one", "tail"}));
    EXPECT_TRUE(registry_->isEmpty());
}

TEST_F(ContainerProcessRunnerTest, ALineAndItsEscapeSplitAcrossTwoWritesArriveWhole) {
    QStringList lines;
    // The pauses make the writes arrive as separate reads. The first cut falls inside the colour
    // sequence, between 3 and 2m, and the second between the carriage return and its line feed, so
    // both must be put together again before they can be removed.
    const int status = runSync(runner_.stream(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("printf 'a\\nb\\033[3'; sleep 0.2; printf '2mgreen\\033[0m\\r'; sleep 0.2; printf '\\nc\\n'")},
        [&](const QString& line) { lines << line; }));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines, (QStringList{"a", "bgreen", "c"}));
}

TEST_F(ContainerProcessRunnerTest, ABigOutputArrivesInBatchesWithEveryLineInOrder) {
    ContainerLines all;
    int batches = 0;
    const int status = runSync(runner_.streamLines(QStringLiteral("/usr/bin/seq"), {QStringLiteral("1"), QStringLiteral("200000")},
                                                   [&](const ContainerLines& lines) {
                                                       all.append(lines);
                                                       ++batches;
                                                   }));
    EXPECT_EQ(status, 0);
    // An assertion that ends the test, since the loop below indexes the list up to this count.
    ASSERT_EQ(all.count, 200000);
    // Fewer calls than lines shows that at least some calls carried several lines.
    EXPECT_LT(batches, 200000);
    const QStringList lines = all.lines();
    for (int i = 0; i < 200000; ++i) {
        ASSERT_EQ(lines[i], QString::number(i + 1));
    }
}

TEST_F(ContainerProcessRunnerTest, CancellingAStreamInterruptsTheTool) {
    CancellationSource cancel;
    QStringList lines;
    bool cancelled = false;
    bool done = false;
    // The lambda captures nothing and takes all it needs as parameters: the lambda object is gone
    // after this statement, while parameters live on in the coroutine frame. The references point
    // to the test's locals, so the test waits for done before it returns.
    launch([](ContainerProcessRunner& runner, CancellationToken token, QStringList& seen, bool& wasCancelled,
              bool& finished) -> QCoro::Task<> {
        try {
            QCoro::Task<int> streaming = runner.stream(QStringLiteral("/bin/sh"),
                                                       {QStringLiteral("-c"), QStringLiteral("echo ready; sleep 60")},
                                                       [&seen](const QString& line) { seen << line; }, token);
            co_await streaming;
        } catch (const CancellationError&) {
            wasCancelled = true;
        }
        finished = true;
    }(runner_, cancel.token(), lines, cancelled, done),
           [](std::exception_ptr) {});
    // Waits for the first line, so that the cancellation meets a tool that is really running.
    ASSERT_TRUE(testing::waitUntil([&] { return !lines.isEmpty(); }));
    cancel.cancel();
    // Five seconds are far less than the 60 s sleep, so finishing in time means that the tool was
    // stopped.
    ASSERT_TRUE(testing::waitUntil([&] { return done; }, 5s));
    EXPECT_TRUE(cancelled);
}

TEST_F(ContainerProcessRunnerTest, StopAllEndsRunningStreamsAndBufferedRuns) {
    QStringList lines;
    bool streamDone = false;
    bool runDone = false;
    const QString pidFile = dir_.filePath(QStringLiteral("stream"));
    launch([](ContainerProcessRunner& runner, QString file, QStringList& seen, bool& finished) -> QCoro::Task<> {
        QCoro::Task<int> streaming = runner.stream(
            QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$ > '%1'; echo go; sleep 60").arg(file)},
            [&seen](const QString& line) { seen << line; });
        co_await streaming;
        // Reached without a catch: a stream stopped through the registry returns its status, while
        // the buffered run below ends with CancellationError.
        finished = true;
    }(runner_, pidFile, lines, streamDone),
           [&](std::exception_ptr) { streamDone = true; });
    launch([](ContainerProcessRunner& runner, bool& finished) -> QCoro::Task<> {
        try {
            QCoro::Task<ContainerCommandResult> running =
                runner.run(QStringLiteral("/bin/sleep"), {QStringLiteral("60")}, std::nullopt);
            co_await running;
        } catch (const CancellationError&) {
            // Stopped from outside: the run reports it as cancelled.
        }
        finished = true;
    }(runner_, runDone),
           [&](std::exception_ptr) { runDone = true; });
    ASSERT_TRUE(testing::waitUntil([&] { return lines.contains(QStringLiteral("go")); }));
    // Blocks until the stream's tool has gone or been killed, but merely starts the stop of the
    // buffered run, whose end needs the event loop that the next wait provides.
    registry_->shutdown();
    EXPECT_TRUE(testing::waitUntil([&] { return streamDone && runDone; }, 5s));
    // A second shutdown finds nothing to stop and must do no harm.
    registry_->shutdown();
    EXPECT_TRUE(registry_->isEmpty());
}

}  // namespace
}  // namespace brimvale
