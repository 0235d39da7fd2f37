/*
 * Runs git as a child process for callers that block until it ends. The GitPendingRun constructor
 * builds the command line and environment and starts the child on the network thread; wait() then
 * watches for its end, a cancelled scope, a rejected authentication and the deadline, and turns
 * the result into bytes or a GitFailure. The two threads share a BlockingChild, guarded by its
 * mutex. Requests from a peer also get -c options that override settings through which a
 * repository could start programs.
 */
#include "git/service/git_process_runner.h"

#include "core/launch.h"
#include "core/path_bytes.h"
#include "git/model/git_preview_words.h"
#include "git/service/git_ask_pass.h"
#include "git/service/git_failure.h"
#include "platform/dispatch/network_thread.h"
#include "platform/process/child_process.h"

#include <QFileInfo>
#include <QPointer>

#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace brimvale {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The longest that wait() sleeps before it looks again at the scopes and the authentication.
constexpr auto kPollInterval = 100ms;
// Used twice by stopChild, after SIGTERM and after SIGKILL, so stopping a child can block for
// about four seconds.
constexpr auto kTerminateGrace = 2s;

const QString kOutputTooLarge = QStringLiteral(QT_TRANSLATE_NOOP(
    "Localizable", "The repository output is too large. Use an external Git tool, then try again."));

// Besides deciding whether a GitAskPass is made, this list gives such a run the long deadline and,
// for a peer, the credential settings of peerRunOptions.
bool isAskPassCommand(const QString& first) {
    static const QStringList commands{QStringLiteral("clone"), QStringLiteral("fetch"), QStringLiteral("pull"),
                                      QStringLiteral("push"), QStringLiteral("commit")};
    return commands.contains(first);
}

// Commands that may run the repository's clean or smudge filters on working-tree files: besides
// the obvious ones, every command that refreshes the index re-reads racily clean files through
// their clean filter ("commit", "rm --cached", the modification check of "worktree remove").
bool runsFilters(const QString& first) {
    static const QStringList commands{QStringLiteral("add"),    QStringLiteral("restore"), QStringLiteral("switch"),
                                      QStringLiteral("pull"),   QStringLiteral("status"),  QStringLiteral("diff"),
                                      QStringLiteral("commit"), QStringLiteral("rm"),      QStringLiteral("worktree")};
    return commands.contains(first);
}

// A child driven from a blocking caller: the ChildProcess lives on the network thread (it needs an
// event loop), the caller waits on a condition variable.
struct BlockingChild {
    std::mutex mutex;
    std::condition_variable changed;
    // Also set when the start failed; startError then tells the two apart.
    bool started = false;
    bool finished = false;
    std::exception_ptr startError;
    // Holds the outcome only once `finished` is set; read it under the mutex.
    ChildProcess::Result result;
    // Turns null by itself when the process object is deleted, so a late signal finds nothing to
    // act on.
    QPointer<ChildProcess> process;
};

// Takes the state by value, so the coroutine keeps it alive even when the caller has given up
// waiting.
QCoro::Task<> awaitChild(ChildProcess* process, std::shared_ptr<BlockingChild> state) {
    ChildProcess::Result result;
    bool completed = false;
    try {
        result = co_await process->run();
        completed = true;
    } catch (...) {
    }
    // Deletion is left to the event loop, as the process may still be on the call stack that
    // resumed this coroutine.
    process->deleteLater();
    std::scoped_lock lock(state->mutex);
    if (completed) {
        state->result = std::move(result);
    } else {
        // An exception from run() is stored as a crash, which wait() does not accept, and
        // `finished` is still set below so that no waiter is left hanging.
        state->result.crashed = true;
        state->result.exitCode = SIGKILL;
    }
    state->finished = true;
    state->changed.notify_all();
}

// Returns once the child has started, or throws on the calling thread what the start threw on the
// network thread.
std::shared_ptr<BlockingChild> startChild(ChildProcess::Options options, std::optional<QByteArray> input) {
    auto state = std::make_shared<BlockingChild>();
    NetworkThread::instance().run([state, options = std::move(options), input = std::move(input)] {
        auto* process = new ChildProcess(options, NetworkThread::instance().context());
        try {
            process->start();
        } catch (...) {
            delete process;
            std::scoped_lock lock(state->mutex);
            state->startError = std::current_exception();
            state->started = true;
            state->changed.notify_all();
            return;
        }
        // Closing the input after the write lets a git that reads standard input see its end;
        // input that is present but empty is closed at once.
        if (input) {
            process->write(*input);
            process->closeInput();
        }
        {
            // The process is published together with `started`, so once startChild returns,
            // signalChild can find it.
            std::scoped_lock lock(state->mutex);
            state->process = process;
            state->started = true;
            state->changed.notify_all();
        }
        launch(awaitChild(process, state), [](std::exception_ptr) {});
    });
    std::unique_lock lock(state->mutex);
    state->changed.wait(lock, [&] { return state->started; });
    if (state->startError) {
        std::rethrow_exception(state->startError);
    }
    return state;
}

// Lookup and signal happen in one task on the network thread, where the process is also deleted,
// so it cannot vanish between the two.
void signalChild(const std::shared_ptr<BlockingChild>& state, bool kill) {
    NetworkThread::instance().run([state, kill] {
        ChildProcess* process = nullptr;
        {
            std::scoped_lock lock(state->mutex);
            process = state->process.data();
        }
        if (process == nullptr) {
            return;
        }
        kill ? process->kill() : process->terminate();
    });
}

// True when the child ended before `until`.
bool waitForChild(const std::shared_ptr<BlockingChild>& state, Clock::time_point until) {
    // A time already past makes this a check without waiting, which is how the destructor asks
    // whether the child has ended.
    std::unique_lock lock(state->mutex);
    return state->changed.wait_until(lock, until, [&] { return state->finished; });
}

// Stops the child: SIGTERM to its group, SIGKILL after the grace (at once when it had already
// ended in this round, for what it left running).
void stopChild(const std::shared_ptr<BlockingChild>& state, bool endedAlready) {
    signalChild(state, false);
    if (endedAlready) {
        signalChild(state, true);
        return;
    }
    // After the second wait this returns whether or not the child has ended, so a stuck process
    // cannot hold the caller for good.
    if (!waitForChild(state, Clock::now() + kTerminateGrace)) {
        signalChild(state, true);
        waitForChild(state, Clock::now() + kTerminateGrace);
    }
}

QString trimmed(const QByteArray& bytes) {
    return QString::fromUtf8(bytes).trimmed();
}

// -c options that empty every filter driver the repository configures; GitFailure when a key
// cannot be overridden safely.
QStringList filterDriverOverrides(const GitRunContext& context, const QString& path) {
    GitRunOptions options;
    // "git config --get-regexp" exits with 1 when no key matches, which here just means that there
    // is nothing to override.
    options.acceptsExitOne = true;
    const QString output = runGitProcess(context, path,
                                         {QStringLiteral("config"), QStringLiteral("-z"), QStringLiteral("--get-regexp"),
                                          QStringLiteral("^filter\\..*\\.(clean|smudge|process|required)$")},
                                         options);
    QStringList overrides;
    for (const QString& piece : output.split(QChar(0), Qt::SkipEmptyParts)) {
        // With -z each entry is the key, a line feed and the value; only the key is needed.
        const QString key = piece.section(QLatin1Char('\n'), 0, 0);
        // Git splits a -c argument at its first "=", so a key that contains one would set a
        // different key and leave the driver active.
        if (key.contains(QLatin1Char('='))) {
            throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
                "Localizable",
                "A filter setting of this repository cannot be turned off for a remote request.")));
        }
        // "filter.x.clean" becomes "filter.x.clean=", an empty command, and "filter.x.required"
        // becomes "filter.x.required=false"; a driver still required would make git fail once its
        // commands are empty.
        overrides << QStringLiteral("-c")
                  << key + (key.endsWith(QLatin1String(".required")) ? QStringLiteral("=false") : QStringLiteral("="));
    }
    return overrides;
}

}  // namespace

// Each setting becomes a pair of arguments, "-c" and "key=value". Git ranks these above the
// configuration files, so the repository's own values do not apply.
QStringList peerRunOptions(const QString& command, bool network) {
    // The file system monitor can be a program named by the configuration, and hooks are programs
    // too; with /dev/null as their folder git finds none.
    QStringList settings{
        QStringLiteral("core.fsmonitor=false"),
        QStringLiteral("core.hooksPath=/dev/null"),
        // Signing and signature checks run gpg.program, gpg.ssh.program and their key commands.
        QStringLiteral("commit.gpgSign=false"),
        QStringLiteral("tag.gpgSign=false"),
        QStringLiteral("tag.forceSignAnnotated=false"),
        QStringLiteral("push.gpgSign=false"),
        QStringLiteral("log.showSignature=false"),
        QStringLiteral("merge.verifySignatures=false"),
        // Nothing a peer asks for opens an editor; should git want one, it fails instead.
        QStringLiteral("core.editor=false"),
        QStringLiteral("sequence.editor=false"),
        // A submodule has hooks and settings of its own that the overrides here never read.
        QStringLiteral("submodule.recurse=false"),
    };
    // "commit" gets these settings as well, since it is on the list of isAskPassCommand. The empty
    // credential.helper clears the helpers configured so far.
    if (network || isAskPassCommand(command)) {
        settings << QStringLiteral("core.sshCommand=ssh") << QStringLiteral("credential.helper=")
                 << QStringLiteral("core.askPass=") << QStringLiteral("fetch.recurseSubmodules=false")
                 << QStringLiteral("pull.rebase=false");
    }
    QStringList options;
    for (const QString& setting : settings) {
        options << QStringLiteral("-c") << setting;
    }
    return options;
}

void checkCancelled(const GitRunContext& context) {
    // The session is looked at first, so its sentence is the one reported when both scopes have
    // ended. A scope that is not set counts as still running.
    if (context.activeScope && context.activeScope->ended()) {
        throw GitFailure(QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "The remote session ended. Reconnect and refresh.")));
    }
    if (context.requestScope && context.requestScope->ended()) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The review was cancelled.")));
    }
}

QProcessEnvironment gitChildEnvironment(const GitRunContext& context, const QStringList& arguments,
                                        bool network, const QString& askPassDirectory,
                                        const QString& askPassHelper) {
    QProcessEnvironment environment;
    // Inherited variables such as GIT_DIR or GIT_INDEX_FILE would point git away from the folder
    // given with -C. The GIT_ variables set below must come after this loop.
    for (const QString& key : context.environment.keys()) {
        if (!key.startsWith(QLatin1String("GIT_"))) {
            environment.insert(key, context.environment.value(key));
        }
    }
    // Git then fails where it would otherwise ask at a terminal, which would hold the run until
    // its deadline.
    environment.insert(QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0"));
    environment.insert(QStringLiteral("GCM_INTERACTIVE"), QStringLiteral("Never"));
    // Keeps git's messages untranslated, whatever locale was inherited.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // With this variable a path such as "a*.txt" names that one file and does not act as a
    // pattern.
    if (arguments.value(0) != QLatin1String("check-ignore")) {
        environment.insert(QStringLiteral("GIT_LITERAL_PATHSPECS"), QStringLiteral("1"));
    }
    // Without a helper each question is answered by a program that fails, so git or ssh gives up
    // at once. "force" makes ssh use it even where a terminal is present.
    const QString askPass = askPassHelper.isEmpty() ? QStringLiteral("/usr/bin/false") : askPassHelper;
    environment.insert(QStringLiteral("GIT_ASKPASS"), askPass);
    environment.insert(QStringLiteral("SSH_ASKPASS_REQUIRE"), QStringLiteral("force"));
    environment.insert(QStringLiteral("SSH_ASKPASS"), askPass);
    if (!askPassDirectory.isEmpty()) {
        environment.insert(QStringLiteral("BRIMVALE_ASKPASS_DIR"), askPassDirectory);
    }
    // Git refuses a transport that is not on this list. A peer's request may use https and ssh; a
    // local one may also use http, git and file.
    if (network) {
        environment.insert(QStringLiteral("GIT_ALLOW_PROTOCOL"), context.isPeerRequest()
                                                                     ? QStringLiteral("https:ssh")
                                                                     : QStringLiteral("https:http:ssh:git:file"));
    }
    return environment;
}

QString runGitProcess(const GitRunContext& context, const QString& path, const QStringList& arguments,
                      const GitRunOptions& options) {
    return QString::fromUtf8(runGitProcessBytes(context, path, arguments, options));
}

QByteArray runGitProcessBytes(const GitRunContext& context, const QString& path, const QStringList& arguments,
                              const GitRunOptions& options) {
    GitPendingRun run(context, path, arguments, options);
    return run.wait();
}

struct GitPendingRun::State {
    // Held by reference: the context must outlive the run until wait() has returned. The options
    // are a copy.
    const GitRunContext& context;
    GitRunOptions options;
    std::shared_ptr<GitAskPass> askPass;
    Clock::time_point deadline;
    std::shared_ptr<BlockingChild> child;
    bool waited = false;
    QString command;
};

GitPendingRun::GitPendingRun(const GitRunContext& context, const QString& path, const QStringList& arguments,
                             const GitRunOptions& options) {
    checkCancelled(context);
    const QFileInfo executable(context.executable);
    if (!executable.isFile() || !executable.isExecutable()) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Git was not found. Install git.")));
    }
    const QString first = arguments.value(0);

    // Options for git itself must stand before the subcommand, which gives "git --no-pager -c … -C
    // <path> log …".
    QStringList commandLine{QStringLiteral("--no-pager")};
    if (context.isPeerRequest()) {
        commandLine << peerRunOptions(first, options.network);
        // This runs a git of its own, through this same constructor. It does not recurse further,
        // because "config" is not among the commands of runsFilters.
        if (runsFilters(first)) {
            commandLine << filterDriverOverrides(context, path);
        }
    }
    commandLine << QStringLiteral("-C") << path << arguments;

    // The state stays local until the child runs; state_ is filled by the last statement.
    auto state = std::make_unique<State>(State{context, options, nullptr, {}, nullptr});
    if (isAskPassCommand(first) && context.authentication) {
        state->askPass = GitAskPass::make(context.requestID, context.authentication);
    }
    // When a constructor throws, its class's destructor does not run, so this guard ends the
    // authentication if a later step fails. On success `state` has been moved from and is null,
    // and the guard does nothing.
    struct EndAskPass {
        std::unique_ptr<State>& state;
        ~EndAskPass() {
            if (state && state->askPass) {
                state->askPass->end();
            }
        }
    } endAskPass{state};

    ChildProcess::Options child;
    child.program = context.executable;
    child.arguments = commandLine;
    // One argument with such bytes is enough to pass the whole command line as bytes, so that this
    // list keeps the length and order of the text arguments.
    if (std::any_of(commandLine.begin(), commandLine.end(),
                    [](const QString& a) { return holdsPathBytes(a); })) {
        for (const QString& argument : commandLine) {
            child.byteArguments.push_back(pathToBytes(argument));
        }
    }
    child.environment = gitChildEnvironment(context, arguments, options.network,
                                            state->askPass ? state->askPass->directory() : QString(),
                                            state->askPass ? state->askPass->helper() : QString());
    child.writableInput = options.input.has_value();
    // A preview has its own limit, and the caller's outputLimit is then ignored.
    child.outputLimit = options.preview ? GitRunOptions::kPreviewLimit : options.outputLimit;
    child.errorOutputLimit = GitRunOptions::kErrorLimit;

    // "worktree remove" counts as long although it is local; "worktree list" keeps the short
    // deadline.
    const bool longRun =
        options.network || state->askPass ||
        (first == QLatin1String("worktree") && arguments.value(1) == QLatin1String("remove"));
    // The clock starts before the child does, so the time taken to start counts against the
    // deadline.
    state->deadline = Clock::now() + (longRun ? context.longDeadline : context.localDeadline);
    state->command = first;
    state->child = startChild(std::move(child), options.input);
    state_ = std::move(state);
}

GitPendingRun::~GitPendingRun() {
    if (!state_) {
        return;
    }
    // The check with the present time tells stopChild whether the child has already ended. If it
    // has not, this destructor can block for the grace periods.
    if (!state_->waited) {
        // Left behind by a failure elsewhere in the request: it ends with the request.
        stopChild(state_->child, waitForChild(state_->child, Clock::now()));
    }
    if (state_->askPass) {
        state_->askPass->end();
    }
}

QByteArray GitPendingRun::wait() {
    State& state = *state_;
    // Set before anything can throw: each failure below comes after the child has ended or been
    // stopped, so the destructor must not stop it again.
    state.waited = true;
    const GitRunContext& context = state.context;
    const std::shared_ptr<GitAskPass>& askPass = state.askPass;
    while (true) {
        // Sleeps for 100 ms at most and not past the deadline: with 30 ms left it waits 30 ms.
        const bool ended = waitForChild(state.child, std::min(Clock::now() + kPollInterval, state.deadline));
        if (askPass) {
            askPass->poll();
        }
        const bool scopeEnded = (context.activeScope && context.activeScope->ended()) ||
                                (context.requestScope && context.requestScope->ended());
        // Looked at before `ended`, so a cancelled request fails even when git has just finished,
        // and its output is dropped.
        if (scopeEnded || (askPass && askPass->rejected())) {
            stopChild(state.child, ended);
            // Throws the sentence that fits the ended scope; only when neither has ended does the
            // rejected authentication get its own below.
            checkCancelled(context);
            throw GitFailure(
                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Git authentication cancelled.")));
        }
        // Comes before the deadline check, so a child that ends right at its deadline still counts
        // as finished.
        if (ended) {
            break;
        }
        if (Clock::now() >= state.deadline) {
            stopChild(state.child, false);
            throw GitFailure(QStringLiteral(
                QT_TRANSLATE_NOOP("Localizable",
                                  "The Git operation timed out. Refresh to confirm the result. "
                                  "Network operations require working SSH keys or credentials.")));
        }
    }

    ChildProcess::Result result;
    {
        // The network thread wrote the result under this mutex; the copy lets the rest run without
        // it.
        std::scoped_lock lock(state.child->mutex);
        result = state.child->result;
    }
    const GitRunOptions& options = state.options;
    // A crash is refused whatever its exit code. Exit code 1 passes only for callers that asked
    // for it, as filterDriverOverrides does.
    const bool accepted = !result.crashed && (result.exitCode == 0 || (options.acceptsExitOne && result.exitCode == 1));
    if (!accepted) {
        // Git writes some refusals to standard output, such as "nothing to commit", so that text
        // serves when standard error is empty.
        for (const QString& text : {trimmed(result.standardError), trimmed(result.standardOutput)}) {
            if (!text.isEmpty()) {
                throw GitFailure(gitFailureSentence(text, state.command));
            }
        }
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The Git operation failed.")));
    }
    // Reached only when git's exit was accepted; after a failed run, git's own text is reported
    // and not the broken input.
    if (!result.inputError.isEmpty()) {
        throw GitFailure(result.inputError.left(GitRunOptions::kInputErrorLimit));
    }
    QByteArray output = std::move(result.standardOutput);
    // A caller that parses the output must not take a part for the whole, so a cut fails the run.
    // A preview is shown as far as it goes, with a closing line that says so.
    if (result.outputTruncated) {
        if (!options.preview) {
            throw GitFailure(kOutputTooLarge);
        }
        output += QByteArray("\n") + gitTruncatedPreviewLine();
    }
    return output;
}

}  // namespace brimvale
