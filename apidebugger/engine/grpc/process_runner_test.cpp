/*
 * Checks the search order for grpcurl and the life of a child process, using real files in a
 * temporary folder and real commands such as /bin/sh and /bin/cat. runSync() turns each coroutine
 * into a plain result, so the tests read top to bottom. The runner tests cover output past the
 * cap, input, cancelling before and during a run, and a program that does not exist.
 */
#include "apidebugger/engine/grpc/process_runner.h"

#include "apidebugger/engine/testing/qt_print.h"
#include "core/run_sync.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ApiGrpcurlLocatorTest, CandidatesInOrderWithoutRepeatsOrRelativeFolders) {
    QProcessEnvironment environment;
    environment.insert("GOBIN", "/x");
    environment.insert("GOPATH", "/a::/b");
    environment.insert("PATH", "/usr/local/bin:/y:relative/bin:");
    const ApiGrpcurlLocator locator = ApiGrpcurlLocator::make(environment, "/home/u");
    EXPECT_EQ(locator.candidates,
              QStringList({"/opt/homebrew/bin/grpcurl", "/usr/local/bin/grpcurl", "/x/grpcurl", "/a/bin/grpcurl",
                           "/b/bin/grpcurl", "/home/u/go/bin/grpcurl", "/y/grpcurl"}));
    environment.insert("GOBIN", "");
    environment.remove("GOPATH");
    // Left are the two fixed folders, /home/u/go/bin and /y: the empty $GOBIN and the removed
    // $GOPATH add nothing, and $PATH repeats /usr/local/bin.
    EXPECT_EQ(ApiGrpcurlLocator::make(environment, "/home/u").candidates.size(), 4);
}

TEST(ApiGrpcurlLocatorTest, FindsTheFirstExecutableCandidate) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("a");
    QDir(dir.path()).mkpath("b");
    // Created without the execute permission, so locate() has to pass over it although it comes
    // before b/grpcurl.
    QFile plain(dir.filePath("a/grpcurl"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QFile tool(dir.filePath("b/grpcurl"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    ApiGrpcurlLocator locator{{dir.filePath("none/grpcurl"), dir.filePath("a/grpcurl"), dir.filePath("b/grpcurl")}};
    EXPECT_EQ(locator.locate(), dir.filePath("b/grpcurl"));
    locator.candidates.removeLast();
    EXPECT_EQ(locator.locate(), std::nullopt);
}

TEST(ApiProcessRunnerTest, StreamsEveryByteAndKeepsTheFirstFourMebibytes) {
    // 5000000 bytes exceed the cap of 4194304, so the last 805696 reach the callback but not the
    // result.
    ApiProcessRunner runner("/bin/sh", {"-c", "head -c 5000000 /dev/zero; echo oops >&2; exit 3"});
    qint64 streamed = 0;
    const auto result = runSync(runner.run(std::nullopt, [&](const QByteArray& chunk) { streamed += chunk.size(); }));
    EXPECT_EQ(streamed, 5000000);
    EXPECT_EQ(result.standardOutput.size(), ApiProcessRunner::kOutputCap);
    EXPECT_EQ(result.standardError, "oops\n");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.cancelled);
}

TEST(ApiProcessRunnerTest, InputIsFedAndAChildThatIgnoresItIsFine) {
    const auto echoed = runSync(ApiProcessRunner::runOnce("/bin/cat", {}, QByteArray("{\"a\":1}")));
    EXPECT_EQ(echoed.standardOutput, "{\"a\":1}");
    // 4 MiB is far more than a pipe normally holds, so the write is still pending when the child
    // exits without reading.
    const auto ignored = runSync(ApiProcessRunner::runOnce("/bin/true", {}, QByteArray(4 << 20, 'x')));
    EXPECT_EQ(ignored.exitCode, 0);
    const auto noInput = runSync(ApiProcessRunner::runOnce("/bin/cat", {}, std::nullopt));
    EXPECT_EQ(noInput.standardOutput, "") << "without input the child reads the null device";
}

TEST(ApiProcessRunnerTest, CancellingTerminatesThenKillsAChildThatIgnoresTheRequest) {
    // The trap is set before "ready" is printed, so the cancel cannot arrive while the shell would
    // still obey the termination signal.
    ApiProcessRunner runner("/bin/sh", {"-c", "trap '' TERM; echo ready; while :; do sleep 0.1; done"});
    QElapsedTimer clock;
    clock.start();
    const auto result = runSync(runner.run(std::nullopt, [&](const QByteArray& chunk) {
        if (chunk.contains("ready")) {
            runner.cancel();
        }
    }));
    EXPECT_TRUE(result.cancelled);
    // The kill comes after 2000 ms; the 100 ms of slack allows for timer inaccuracy.
    EXPECT_GE(clock.elapsed(), 1900);
}

TEST(ApiProcessRunnerTest, CancelBeforeRunAndLaunchFailures) {
    ApiProcessRunner runner("/bin/sh", {"-c", "touch should-not-exist"});
    runner.cancel();
    const auto cancelled = runSync(runner.run(std::nullopt, {}));
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.exitCode, -1);

    CancellationSource source;
    source.cancel();
    const auto early = runSync(ApiProcessRunner::runOnce("/bin/sleep", {"30"}, std::nullopt, source.token()));
    EXPECT_TRUE(early.cancelled);
    // Exit code -1 is the default of a result for which no child was started, so the sleep did not
    // run.
    EXPECT_EQ(early.exitCode, -1);

    const auto missing = runSync(ApiProcessRunner::runOnce("/no/such/grpcurl", {}, std::nullopt));
    EXPECT_EQ(missing.exitCode, -1);
    EXPECT_FALSE(missing.standardError.isEmpty());
    EXPECT_FALSE(missing.cancelled);
}

}  // namespace
}  // namespace brimvale
