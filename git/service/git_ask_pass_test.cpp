/*
 * Runs clones, fetches, pushes and pulls through GitRepositoryService against a local test server,
 * with handlers that give scripted answers. The cases check which questions were asked, how the
 * request ended and that no relay folder is left. The fixture moves TMPDIR to a folder of its own,
 * so leftovers() sees just the relays of its own test. The last case drives GitAskPass directly,
 * with the helper script as a child process and the test itself doing the polling.
 */
#include "git/service/git_ask_pass.h"
#include "git/service/git_repository_service.h"

#include "core/run_sync.h"
#include "git/testing/git_test_repositories.h"
#include "git/testing/git_test_servers.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

#ifndef BRIMVALE_GIT_HTTP_SERVER
#error "BRIMVALE_GIT_HTTP_SERVER names the test server script"
#endif

namespace brimvale {
namespace {

using git_testing::GitHttpServer;
using git_testing::GitSandbox;
using git_testing::ScriptedAnswers;

class GitAskPassTest : public ::testing::Test {
protected:
    // The old TMPDIR is saved in the initialiser, before the body replaces it. GitAskPass::make()
    // takes its parent folder from QDir::tempPath(), which follows this variable.
    GitAskPassTest() : previousTemp_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(temp_.path()));
        GitRepositoryService::Options options;
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = sandbox.environment();
        service = std::make_unique<GitRepositoryService>(options);
        sandbox.cloneWithOrigin(QStringLiteral("seed-clone"));
    }
    ~GitAskPassTest() override { qputenv("TMPDIR", previousTemp_); }

    // Blocks until the service has replied. A request without a scope counts as local; one with a
    // scope is treated as coming from a peer.
    GitWire call(GitWire request, GitAuthenticate authenticate, GitRequestScopePtr scope = {}) {
        return runSync(service->request(std::move(request), std::move(scope), std::move(authenticate)));
    }

    GitWire clone(const QString& url, const QString& parent, const QString& name) {
        GitWire request = GitWire::make(QStringLiteral("clone"));
        request.remoteURL = url;
        request.path = parent;
        request.directoryName = name;
        return request;
    }

    QStringList leftovers() const {
        return QDir(temp_.path()).entryList({QStringLiteral("brimvale-askpass-*")}, QDir::AllEntries | QDir::Hidden);
    }

    // Members are destroyed in reverse order, so the service goes before the folders it works in.
    GitSandbox sandbox;
    QTemporaryDir temp_;
    QByteArray previousTemp_;
    std::unique_ptr<GitRepositoryService> service;
};

TEST_F(GitAskPassTest, CloneFetchAndPushAskForAUserNameThenAPassword) {
    const GitHttpServer server(QStringLiteral(BRIMVALE_GIT_HTTP_SERVER), sandbox);
    const QString url = QStringLiteral("http://127.0.0.1:%1/origin.git").arg(server.port());
    const QStringList answers{QStringLiteral("ann"), QStringLiteral("s3cret")};
    ScriptedAnswers cloneAnswers({answers[0], answers[1]});
    const GitWire request = clone(url, sandbox.root(), QStringLiteral("work"));
    const GitWire cloned = call(request, cloneAnswers.handler());
    ASSERT_FALSE(cloned.error) << cloned.error->toStdString();
    const auto prompts = cloneAnswers.prompts();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_TRUE(prompts[0].prompt->startsWith(QStringLiteral("Username for 'http://127.0.0.1:"))) << prompts[0].prompt->toStdString();
    // The address now names ann, which shows that the first answer had reached git before it asked
    // the second question.
    EXPECT_TRUE(prompts[1].prompt->startsWith(QStringLiteral("Password for 'http://ann@127.0.0.1:")));
    for (const GitWire& prompt : prompts) {
        EXPECT_EQ(prompt.op, QStringLiteral("authPrompt"));
        EXPECT_EQ(prompt.requestID, request.requestID);
    }
    EXPECT_NE(prompts[0].promptID, prompts[1].promptID);
    EXPECT_TRUE(QFile::exists(sandbox.root() + QStringLiteral("/work/README")));

    const QString id = *cloned.repositoryID;
    GitSandbox::writeFile(sandbox.root() + QStringLiteral("/work/new"), "n\n");
    sandbox.git(sandbox.root() + QStringLiteral("/work"), {QStringLiteral("add"), QStringLiteral("new")});
    sandbox.git(sandbox.root() + QStringLiteral("/work"), {QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("New")});
    // Each operation asks for both values again, so nothing typed for the clone is remembered. The
    // push carries the commit made above.
    for (const char* op : {"fetch", "push"}) {
        ScriptedAnswers again({answers[0], answers[1]});
        GitWire network = GitWire::make(QLatin1String(op));
        network.repositoryID = id;
        const GitWire reply = call(network, again.handler());
        EXPECT_FALSE(reply.error) << op << ": " << reply.error.value_or(QString()).toStdString();
        EXPECT_EQ(again.prompts().size(), 2u) << op;
    }
    // Reads the log in the origin itself, so a push that merely reported success would not pass.
    EXPECT_EQ(sandbox.git(sandbox.originPath(), {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%s")}),
              QStringLiteral("New"));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
}

TEST_F(GitAskPassTest, ADeclinedOrUnusableAnswerCancelsAtOnce) {
    const GitHttpServer server(QStringLiteral(BRIMVALE_GIT_HTTP_SERVER), sandbox);
    const QString url = QStringLiteral("http://127.0.0.1:%1/origin.git").arg(server.port());
    // In turn: a declined prompt, a user name with a line feed, a good user name followed by a
    // password with a carriage return, and a name one byte over the limit of 8,192. The third
    // shows that a refusal at the second question ends the run as well.
    const std::vector<std::optional<QString>> cases[] = {
        {std::nullopt},
        {QStringLiteral("ann\n")},
        {QStringLiteral("ann"), QStringLiteral("a\rb")},
        {QString(8193, QLatin1Char('a'))},
    };
    int index = 0;
    for (const auto& answers : cases) {
        ScriptedAnswers scripted(answers);
        // The increment happens while the name is built, so the first clone goes to w0 and the
        // checks after it use index - 1.
        const GitWire reply = call(clone(url, sandbox.root(), QStringLiteral("w%1").arg(index++)), scripted.handler());
        EXPECT_EQ(reply.error, QStringLiteral("Git authentication cancelled.")) << index;
        EXPECT_FALSE(QFile::exists(sandbox.root() + QStringLiteral("/w%1").arg(index - 1))) << "a failed clone leaves nothing";
    }
    // Without a handler git is refused by /usr/bin/false and fails on its own.
    const GitWire unanswered = call(clone(url, sandbox.root(), QStringLiteral("none")), {});
    ASSERT_TRUE(unanswered.error);
    // Here git itself gave up, which must not be reported as a cancellation by the user.
    EXPECT_NE(unanswered.error, QStringLiteral("Git authentication cancelled."));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(GitAskPassTest, APeerRequestWorksOverHttpsOnlyWithItsConfirmation) {
    QTemporaryDir keys;
    const QString pem = git_testing::makeServerCertificate(keys.path(), sandbox);
    const GitHttpServer server(QStringLiteral(BRIMVALE_GIT_HTTP_SERVER), sandbox, pem);
    const auto scope = GitRequestScope::make();
    // Shared by the three requests that must fail. The count below shows that the first was
    // refused before any credential was asked for.
    ScriptedAnswers refusedAnswers({QStringLiteral("ann"), QStringLiteral("s3cret")});
    const QString https = QStringLiteral("https://127.0.0.1:%1/origin.git").arg(server.port());
    EXPECT_EQ(call(clone(https, sandbox.home(), QStringLiteral("peer")), refusedAnswers.handler(), scope).error,
              QStringLiteral("This computer does not accept new repositories from remote computers."));
    EXPECT_TRUE(refusedAnswers.prompts().empty());

    // From here on peers may add repositories, so the next refusals come from the folder and the
    // address instead.
    service->setPeerChangeConfirmation([](const GitWire&) { return true; });
    EXPECT_EQ(call(clone(https, sandbox.root(), QStringLiteral("outside")), refusedAnswers.handler(), scope).error,
              QStringLiteral("Choose a parent folder for the repository.")) << "peers stay inside the home folder";
    const QString plain = QStringLiteral("http://127.0.0.1:%1/origin.git").arg(server.port());
    EXPECT_TRUE(call(clone(plain, sandbox.home(), QStringLiteral("plain")), refusedAnswers.handler(), scope).error.has_value());

    ScriptedAnswers answers({QStringLiteral("ann"), QStringLiteral("s3cret")});
    const GitWire cloned = call(clone(https, sandbox.home(), QStringLiteral("peer")), answers.handler(), scope);
    ASSERT_FALSE(cloned.error) << cloned.error->toStdString();
    EXPECT_EQ(answers.prompts().size(), 2u);
    // A folder cloned for a peer must not be readable by the group or by others.
    EXPECT_EQ(QFileInfo(sandbox.home() + QStringLiteral("/peer")).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    ScriptedAnswers pullAnswers({QStringLiteral("ann"), QStringLiteral("s3cret")});
    GitWire pull = GitWire::make(QStringLiteral("pull"));
    pull.repositoryID = cloned.repositoryID;
    // A pull in the same scope asks both questions again, just as the clone did.
    EXPECT_FALSE(call(pull, pullAnswers.handler(), scope).error);
    EXPECT_EQ(pullAnswers.prompts().size(), 2u);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST(GitAskPass, TheRelayWritesTheAnswerIntoItsFifoAndRefusesLongPrompts) {
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // Pins the length of the script, so an edit that changes it has to be made here too.
    EXPECT_EQ(QByteArray(GitAskPass::kScript).size(), 212);
    // A prompt of 8,192 bytes is relayed; one of 8,193 is refused.
    for (const qsizetype size : {GitAskPass::kMaxBytes, GitAskPass::kMaxBytes + 1}) {
        ScriptedAnswers answers({QStringLiteral("answer")});
        const auto relay = GitAskPass::make(QStringLiteral("R"), answers.handler());
        EXPECT_EQ(QFileInfo(relay->directory()).permissions() & 0077, 0);
        QProcess helper;
        QProcessEnvironment environment;
        // The helper gets this variable and no PATH, which is enough because the script calls mv
        // and cat by their full paths.
        environment.insert(QStringLiteral("BRIMVALE_ASKPASS_DIR"), relay->directory());
        helper.setProcessEnvironment(environment);
        helper.start(relay->helper(), {QString(size, QLatin1Char('p'))});
        // Several rounds are needed: one finds the prompt, and a later one writes the answer once
        // cat has opened the FIFO. A refused prompt ends the wait through rejected(), since the
        // script itself would go on waiting.
        const bool relayed = testing::waitUntil([&] {
            relay->poll();
            return relay->rejected() || helper.state() == QProcess::NotRunning;
        });
        EXPECT_TRUE(relayed);
        if (size == GitAskPass::kMaxBytes) {
            EXPECT_FALSE(relay->rejected());
            helper.waitForFinished();
            // The line feed is the one poll() adds after the answer.
            EXPECT_EQ(helper.readAllStandardOutput(), "answer\n");
            ASSERT_EQ(answers.prompts().size(), 1u);
            EXPECT_EQ(answers.prompts()[0].prompt->size(), size);
        } else {
            EXPECT_TRUE(relay->rejected());
            // The size is judged before the handler is launched, so it never hears of the long
            // prompt.
            EXPECT_TRUE(answers.prompts().empty());
        }
        relay->end();
        // After a refusal the script is still blocked opening the FIFO, and removing the folder
        // does not wake it.
        helper.kill();
        helper.waitForFinished();
        EXPECT_FALSE(QDir(relay->directory()).exists());
    }
    qputenv("TMPDIR", previous);
}

}  // namespace
}  // namespace brimvale
