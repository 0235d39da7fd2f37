/*
 * Drives runGitProcess and GitPendingRun against small shell scripts that take the place of git,
 * so each test picks the exit status, output sizes and signals it wants to see handled. A FakeGit
 * owns the script and hands out a run context that points at it; the tests then adjust their own
 * copy of that context or of the options. Failures are compared by their exact sentences, so
 * rewording a message in the runner means changing it here too. The timing tests rely on marker
 * files and generous bounds, not on exact durations.
 */
#include "git/service/git_process_runner.h"

#include "git/service/git_failure.h"
#include "git/testing/git_test_repositories.h"
#include "testing/support/wait_until.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <future>
#include <thread>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using git_testing::GitSandbox;

// A stand-in for git that runs `script` with /bin/sh.
class FakeGit {
public:
    // The script lives in a temporary folder that goes away with this object, so a FakeGit has to
    // outlive its runs. The file must exist before its permissions can be set, and without the
    // owner's execute bit the run could not start it.
    explicit FakeGit(const QByteArray& script) {
        path_ = dir_.path() + QStringLiteral("/git");
        GitSandbox::writeFile(path_, "#!/bin/sh\n" + script);
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Both scopes stay null, which makes this a local, uncancellable run with the default
    // deadlines until a test changes the copy. The system environment is passed on so that the
    // script finds tools such as head, tr and sleep.
    GitRunContext context() const {
        GitRunContext context;
        context.executable = path_;
        context.environment = QProcessEnvironment::systemEnvironment();
        return context;
    }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString path_;
};

// Gives the sentence of a GitFailure, or a marker when the call succeeds. An exception of another
// type passes through and fails the test.
QString failureOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const GitFailure& failure) {
        return failure.message();
    }
    return QStringLiteral("(no failure)");
}

TEST(GitProcessRunner, ExitStatusAndStreamsDecideTheResult) {
    struct Case {
        const char* script;
        bool acceptsExitOne;
        const char* expected;  // output, or the failure when it starts with "!"
    };
    // On failure the message is the trimmed standard error, else standard output, else a general
    // sentence: exit 2 with "  why  " on stderr and "out" on stdout gives "why". Accepting exit 1
    // does not cover death by a signal. The octal 377 is the byte 0xFF, which is not valid UTF-8
    // and comes back as U+FFFD.
    const Case cases[] = {
        {"echo out; echo noise >&2; exit 0", false, "out\n"},
        {"echo 'on stdout'; exit 128", false, "!on stdout"},
        {"echo '  why  ' >&2; echo out; exit 2", false, "!why"},
        {"exit 128", false, "!The Git operation failed."},
        {"echo one; exit 1", true, "one\n"},
        {"echo one; exit 1", false, "!one"},
        {"kill -TERM $$", true, "!The Git operation failed."},
        {"printf 'a\\377b'", false, "a\uFFFDb"},
    };
    for (const Case& c : cases) {
        const FakeGit git(c.script);
        GitRunOptions options;
        options.acceptsExitOne = c.acceptsExitOne;
        QString result;
        try {
            result = runGitProcess(git.context(), git.folder(), {QStringLiteral("status")}, options);
        } catch (const GitFailure& failure) {
            result = QLatin1Char('!') + failure.message();
        }
        EXPECT_EQ(result, QString::fromUtf8(c.expected)) << c.script;
    }
}

TEST(GitProcessRunner, OutputOverTheCapIsCutInPreviewAndRefusedOtherwise) {
    // The 20,000 bytes on standard error exceed kErrorLimit, yet the exit status is 0, so they
    // must neither fail the run nor show up in its output.
    const FakeGit git("head -c 30000 /dev/zero | tr '\\0' x; head -c 20000 /dev/zero >&2; exit 0");
    GitRunOptions preview;
    preview.preview = true;
    EXPECT_EQ(runGitProcess(git.context(), git.folder(), {QStringLiteral("diff")}, preview),
              QString(24'000, QLatin1Char('x')) + QStringLiteral("\n\u2026Preview truncated"));
    EXPECT_EQ(runGitProcess(git.context(), git.folder(), {QStringLiteral("diff")}).size(), 30'000);
    GitRunOptions small;
    // One byte less than the 30,000 the script prints, so even the smallest overrun is refused.
    small.outputLimit = 29'999;
    EXPECT_EQ(failureOf([&] { runGitProcess(git.context(), git.folder(), {QStringLiteral("diff")}, small); }),
              QStringLiteral("The repository output is too large. Use an external Git tool, then try again."));

    const FakeGit failing("head -c 20000 /dev/zero | tr '\\0' e >&2; exit 3");
    // The text is plain ASCII, so the length of the QString equals the number of bytes kept.
    EXPECT_EQ(failureOf([&] { runGitProcess(failing.context(), failing.folder(), {QStringLiteral("diff")}); }).size(),
              12'000) << "standard error is capped at 12,000 bytes";
}

TEST(GitProcessRunner, TheChildEnvironmentIsFixedAndDropsInheritedGitVariables) {
    const FakeGit git("env; echo \"ARGS $*\"");
    GitRunContext context = git.context();
    // Three fates for inherited variables: GIT_DIR must vanish, GIT_LITERAL_PATHSPECS must change
    // from 0 to the fixed 1, and SSH_AUTH_SOCK must survive so that an ssh agent stays reachable.
    context.environment.insert(QStringLiteral("GIT_DIR"), QStringLiteral("/elsewhere"));
    context.environment.insert(QStringLiteral("GIT_LITERAL_PATHSPECS"), QStringLiteral("0"));
    context.environment.insert(QStringLiteral("SSH_AUTH_SOCK"), QStringLiteral("/run/agent"));
    const QString env = runGitProcess(context, git.folder(), {QStringLiteral("fetch")});
    for (const char* line : {"GIT_TERMINAL_PROMPT=0", "GCM_INTERACTIVE=Never", "LC_ALL=C", "GIT_LITERAL_PATHSPECS=1",
                             "GIT_ASKPASS=/usr/bin/false", "SSH_ASKPASS=/usr/bin/false", "SSH_ASKPASS_REQUIRE=force",
                             "SSH_AUTH_SOCK=/run/agent"}) {
        // Newlines on both sides make this a whole-line match: "LC_ALL=C" is not satisfied by
        // "LC_ALL=C.UTF-8".
        EXPECT_TRUE(env.contains(QLatin1Char('\n') + QLatin1String(line) + QLatin1Char('\n'))) << line;
    }
    EXPECT_FALSE(env.contains(QStringLiteral("GIT_DIR")));
    EXPECT_FALSE(env.contains(QStringLiteral("GIT_ALLOW_PROTOCOL"))) << "not a network run";
    EXPECT_TRUE(env.contains(QStringLiteral("ARGS --no-pager -C ") + git.folder() + QStringLiteral(" fetch\n")));

    // For check-ignore the variable is absent altogether; the inherited 0 must not slip through
    // either.
    const QString ignore = runGitProcess(context, git.folder(), {QStringLiteral("check-ignore")});
    EXPECT_FALSE(ignore.contains(QStringLiteral("GIT_LITERAL_PATHSPECS")));

    GitRunOptions network;
    network.network = true;
    EXPECT_TRUE(runGitProcess(context, git.folder(), {QStringLiteral("clone")}, network)
                    .contains(QStringLiteral("\nGIT_ALLOW_PROTOCOL=https:http:ssh:git:file\n")));
    // Setting the session scope is all that turns the same context into a peer request; the
    // allowed protocols shrink from five to https and ssh.
    context.activeScope = GitRequestScope::make();
    const QString peer = runGitProcess(context, git.folder(), {QStringLiteral("clone")}, network);
    EXPECT_TRUE(peer.contains(QStringLiteral("\nGIT_ALLOW_PROTOCOL=https:ssh\n")));
    // The "-c" options belong before the subcommand, where git reads them as settings for the
    // whole run.
    EXPECT_TRUE(peer.contains(QStringLiteral("ARGS --no-pager ") +
                              peerRunOptions(QStringLiteral("clone"), true).join(QLatin1Char(' ')) +
                              QStringLiteral(" -C ")));
    for (const char* setting : {"core.fsmonitor=false", "core.hooksPath=/dev/null", "commit.gpgSign=false",
                                "core.sshCommand=ssh", "credential.helper="}) {
        // The trailing space ends the match at the value, so "credential.helper= " proves that no
        // helper is named.
        EXPECT_TRUE(peer.contains(QStringLiteral("-c ") + QLatin1String(setting) + QLatin1Char(' ')))
            << setting;
    }
}

TEST(GitProcessRunner, AChildThatIgnoresTermIsKilledAtTheDeadline) {
    // An ignored signal stays ignored in the programs a shell starts, so SIGTERM ends neither the
    // loop nor its sleep.
    const FakeGit git("trap '' TERM; echo started; while :; do sleep 1; done");
    GitRunContext context = git.context();
    // The run is not a network one, so localDeadline applies and not longDeadline.
    context.localDeadline = 300ms;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failureOf([&] { runGitProcess(context, git.folder(), {QStringLiteral("status")}); }),
              QStringLiteral("The Git operation timed out. Refresh to confirm the result. Network operations require "
                             "working SSH keys or credentials."));
    // The deadline alone accounts for 300 ms; the rest of the 2 s is the time the child gets
    // between SIGTERM and SIGKILL.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2s) << "SIGKILL only after the grace";
}

TEST(GitProcessRunner, EndingTheSessionOrTheReviewStopsTheRun) {
    for (const bool session : {true, false}) {
        QTemporaryDir marks;
        const QString started = marks.path() + QStringLiteral("/started");
        // The marker shows that the script is running. With exec the sleep takes over the shell's
        // process, so stopping that one process leaves nothing behind.
        const FakeGit git("echo > '" + QFile::encodeName(started) + "'; exec sleep 60");
        GitRunContext context = git.context();
        auto scope = GitRequestScope::make();
        (session ? context.activeScope : context.requestScope) = scope;
        auto run = std::async(std::launch::async, [&] {
            return failureOf([&] { runGitProcess(context, git.folder(), {QStringLiteral("status")}); });
        });
        // Ending the scope before the child runs could be caught by a check made before the start,
        // and the stopping of a live run would go untested.
        while (!QFile::exists(started)) {
            std::this_thread::yield();
        }
        scope->end();
        // The sentence tells which scope ended. The sleep of 60 s is shorter than the local
        // deadline of 90 s, so a run that missed the end would report no failure, not a timeout.
        EXPECT_EQ(run.get(), session ? QStringLiteral("The remote session ended. Reconnect and refresh.")
                                     : QStringLiteral("The review was cancelled."));
    }
}

TEST(GitProcessRunner, AMissingExecutableAsksForGit) {
    GitRunContext context;
    context.executable = QStringLiteral("/nonexistent/git");
    // The folder "/" exists, so the executable is the one thing missing.
    EXPECT_EQ(failureOf([&] { runGitProcess(context, QStringLiteral("/"), {QStringLiteral("status")}); }),
              QStringLiteral("Git was not found. Install git."));
}

TEST(GitProcessRunner, InputReachesGitAndAnUnreadInputIsTheFailure) {
    const FakeGit cat("cat");
    GitRunOptions options;
    // The length is given because the data holds a NUL byte; without it the array would stop after
    // "a".
    options.input = QByteArray("a\0b", 3);
    EXPECT_EQ(runGitProcess(cat.context(), cat.folder(), {QStringLiteral("check-ignore")}, options).toUtf8(),
              QByteArray("a\0b", 3));
    // The child closes its input but stays alive and exits with 0. The 4 MiB sent to it are more
    // than a pipe holds by default, so the write cannot complete, and that alone must make the run
    // fail.
    const FakeGit closes("exec 0<&-; sleep 2; exit 0");
    options.input = QByteArray(4 << 20, 'x');
    EXPECT_NE(failureOf([&] { runGitProcess(closes.context(), closes.folder(), {QStringLiteral("rm")}, options); }),
              QStringLiteral("(no failure)"));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST(GitProcessRunner, PendingRunsGoOnBesideOthersAndOneLeftBehindIsStopped) {
    // Each run leaves its pid and sleeps until told to go on by a file.
    const FakeGit git(
        "echo $$ >> \"$(dirname \"$0\")/pids\"; while [ ! -e \"$(dirname \"$0\")/go\" ]; do sleep 0.05; "
        "done; "
        "for a; do last=$a; done; echo \"done $last\"");
    const GitRunContext context = git.context();
    const auto started = std::chrono::steady_clock::now();
    // Both scripts loop until the file "go" exists, so a constructor that waited for its run to
    // end would hold up the second start.
    GitPendingRun first(context, git.folder(), {QStringLiteral("one")});
    GitPendingRun second(context, git.folder(), {QStringLiteral("two")});
    GitSandbox::writeFile(git.folder() + QStringLiteral("/go"), "");
    // Waited for in the reverse order of starting, so neither result may depend on the other being
    // collected first. The script prints its last argument, here "two".
    EXPECT_EQ(second.wait(), QByteArray("done two\n"));
    EXPECT_EQ(first.wait(), QByteArray("done one\n"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);

    // Without "go" the third script loops on, and with the old "pids" gone the file will hold one
    // number; several lines would make toInt return 0.
    QFile::remove(git.folder() + QStringLiteral("/go"));
    QFile::remove(git.folder() + QStringLiteral("/pids"));
    {
        GitPendingRun abandoned(context, git.folder(), {QStringLiteral("three")});
        // The script makes the file before it writes its number into it.
        ASSERT_TRUE(testing::waitUntil([&] {
            return GitSandbox::readFile(git.folder() + QStringLiteral("/pids")).trimmed().toInt() > 0;
        }));
    }
    // The block above has ended, so the destructor has already run; the file still names the
    // process it had to stop.
    const pid_t pid = GitSandbox::readFile(git.folder() + QStringLiteral("/pids")).trimmed().toInt();
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and tests whether the process exists. A child that has exited but was
    // not reaped still counts as existing, so this also waits for the reaping.
    EXPECT_TRUE(testing::waitUntil([&] { return ::kill(pid, 0) != 0; })) << "a run nobody waits for ends";
}

}  // namespace
}  // namespace brimvale
