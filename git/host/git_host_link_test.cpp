/*
 * Runs Git requests from a controller to a host over a TLS link, with both ends in this process.
 * The fixture joins a repository service and its router on one side with a remote client on the
 * other; requests, replies and prompts cross the link as Git messages. Link callbacks hand their
 * Git work to the main thread, and the tests wait for results with waitUntil(). They cover a plain
 * reply, prompting, a lost link, cancellation and a refused request.
 */
#include "git/client/git_remote_client.h"
#include "git/host/git_host_router.h"

#include "core/launch.h"
#include "core/run_sync.h"
#include "git/testing/git_holding_executable.h"
#include "git/testing/git_test_repositories.h"
#include "git/testing/git_test_servers.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/tolm_error.h"
#include "platform/dispatch/main_thread.h"
#include "platform/net/tls_psk_network.h"
#include "testing/support/wait_until.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#ifndef BRIMVALE_GIT_HTTP_SERVER
#error "BRIMVALE_GIT_HTTP_SERVER names the test server script"
#endif

namespace brimvale {
namespace {

using git_testing::GitHttpServer;
using git_testing::GitSandbox;
using git_testing::HoldingGit;
using git_testing::ScriptedAnswers;
using testing::waitUntil;

// Guards `gLog`, since Qt calls the message handler on whichever thread logs.
std::mutex gLogMutex;
QStringList gLog;

void recordLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    std::scoped_lock lock(gLogMutex);
    gLog << message;
}

// Runs `work` on the main thread while `alive` still exists (a link may report after its test ended).
void onMainWhileAlive(const std::weak_ptr<bool>& alive, std::function<void()> work) {
    // `alive` is checked when the work runs and not when it is posted, because the fixture may go
    // away in between and the work uses its members.
    runOnMain([alive, work = std::move(work)] {
        if (!alive.expired()) {
            work();
        }
    });
}

// Every "git" message a link receives goes to `deliver` on the main thread.
void routeGitMessages(TolmConnection& link, const std::weak_ptr<bool>& alive, std::function<void(const GitWire&)> deliver) {
    link.onPacket = [alive, deliver](const TolmPacket& packet) {
        // A packet that cannot be decoded is dropped here, and messages without a Git part are
        // passed over.
        try {
            const TolmMessage message = TolmMessage::decoded(packet.payload);
            if (message.git) {
                // The Git part is copied into the closure: `message` ends with this callback,
                // while `deliver` may run later.
                onMainWhileAlive(alive, [deliver, wire = *message.git] { deliver(wire); });
            }
        } catch (const Error&) {
        }
    };
}

struct Outcome {
    std::optional<GitWire> reply;
    QString error;
    bool done = false;
};

// The coroutine keeps its own copies of its arguments except `client`, a reference that has to
// outlive it. The outcome is shared with the caller, who watches `done`.
QCoro::Task<> runRequest(GitRemoteClient& client, GitWire request, GitAuthenticate authenticate,
                         std::shared_ptr<Outcome> outcome, CancellationToken cancel = {}) {
    try {
        outcome->reply = co_await client.request(std::move(request), std::move(authenticate), std::move(cancel));
    } catch (const TolmError& error) {
        outcome->error = error.message();
    } catch (const CancellationError&) {
        outcome->error = QStringLiteral("cancelled");
    }
    // Set after the reply or error, so whoever sees it finds the result filled in. Another kind of
    // exception skips this line, and a test waiting for it runs into its time limit.
    outcome->done = true;
}

// A host (repository service and Git routing) and a controller (remote Git client) joined by a
// real pre-shared-key TLS link on loopback.
class GitHostLinkTest : public ::testing::Test {
protected:
    GitHostLinkTest() {
        GitRepositoryService::Options options;
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = holding.environment(sandbox.environment());
        options.executable = holding.executable();
        service = std::make_unique<GitRepositoryService>(options);
        router = std::make_unique<GitHostRouter>(*service);

        const PskParameters parameters = TolmConnection::makeParameters(QStringLiteral("424242"));
        // Port 0 lets the system choose a free port, which the controller reads from the listener
        // below. Both ends use the same `parameters`, as the pre-shared key has to match.
        listener = network.listen(QHostAddress::LocalHost, 0, parameters, [this](PskConnectionPtr accepted) {
            auto link = TolmConnection::make(std::move(accepted));
            link->onReady = [this] { hostReady = true; };
            routeGitMessages(*link, alive, [this](const GitWire& wire) { router->receive(QStringLiteral("peer"), wire); });
            link->onClose = [this, weak = std::weak_ptr<bool>(alive)](const std::optional<QString>&) {
                onMainWhileAlive(weak, [this] { router->detach(QStringLiteral("peer")); });
            };
            link->start();
            // The accept callback may run on another thread than the test, so `host` is written
            // and read under the mutex.
            std::scoped_lock lock(mutex);
            host = link;
        });
        controller = TolmConnection::make(network.connect(QStringLiteral("127.0.0.1"), listener->port(), parameters));
        routeGitMessages(*controller, alive, [this](const GitWire& wire) { client.receive(wire); });
        controller->onClose = [this, weak = std::weak_ptr<bool>(alive)](const std::optional<QString>&) {
            onMainWhileAlive(weak, [this] { client.reset(); });
        };
        controller->onReady = [this] { controllerReady = true; };
        controller->start();
        // Messages go out only once both ends have finished the handshake.
        EXPECT_TRUE(waitUntil([&] { return hostReady.load() && controllerReady.load(); }));
        std::shared_ptr<TolmConnection> hostLink;
        {
            std::scoped_lock lock(mutex);
            hostLink = host;
        }
        // These two capabilities are what the router is told about the peer. The last test relies
        // on file editing not being among them.
        router->attach(QStringLiteral("peer"), QStringLiteral("macos"),
                       QStringList{QStringLiteral("gitRepositoriesV1"), QStringLiteral("gitCloneV1")},
                       [hostLink](const TolmMessage& message) { hostLink->send(message); });
        std::shared_ptr<TolmConnection> controllerLink = controller;
        // The sender holds its own share of the link, so the link exists as long as the client can
        // send through it.
        client.attach([controllerLink](const GitWire& wire) {
            TolmMessage message{QLatin1String(tolm_types::kGit)};
            message.git = wire;
            controllerLink->send(message);
        });
    }
    ~GitHostLinkTest() override {
        controller->cancel();
        {
            std::scoped_lock lock(mutex);
            if (host) {
                host->cancel();
            }
        }
        // The closed links end the peer's scope; the service must outlive the runs that stops.
        EXPECT_TRUE(waitUntil([this] { return service->requestsInFlight() == 0; }));
    }

    std::shared_ptr<Outcome> start(GitWire request, GitAuthenticate authenticate = {}, CancellationToken cancel = {}) {
        auto outcome = std::make_shared<Outcome>();
        launch(runRequest(client, std::move(request), std::move(authenticate), outcome, std::move(cancel)),
               [](std::exception_ptr) {});
        return outcome;
    }

    // An error in the outcome means that the request itself failed. A failure reported by the
    // reply stays in the reply's `error`, which the tests check themselves. Without a reply an
    // empty GitWire comes back, so the caller's checks fail instead of reading a missing value.
    GitWire finish(GitWire request, GitAuthenticate authenticate = {}) {
        const auto outcome = start(std::move(request), std::move(authenticate));
        EXPECT_TRUE(waitUntil([&] { return outcome->done; }, std::chrono::seconds(120)));
        EXPECT_EQ(outcome->error, QString());
        return outcome->reply.value_or(GitWire{});
    }

    // Asks the service directly, without the link, so a test can set up a repository before its
    // real request. A failure gives an empty id.
    QString addLocally(const QString& folder) {
        GitWire add = GitWire::make(QStringLiteral("add"));
        add.path = folder;
        return runSync(service->request(add)).repositoryID.value_or(QString());
    }

    // Expires with the fixture; what the links post afterwards finds it gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    GitSandbox sandbox;
    // Passes every run through to git, except one a test holds inside git.
    HoldingGit holding;
    std::unique_ptr<GitRepositoryService> service;
    std::unique_ptr<GitHostRouter> router;
    GitRemoteClient client;
    TlsPskNetwork network;
    std::unique_ptr<PskListener> listener;
    std::mutex mutex;
    std::atomic<bool> hostReady{false};
    std::atomic<bool> controllerReady{false};
    std::shared_ptr<TolmConnection> host;
    std::shared_ptr<TolmConnection> controller;
};

TEST_F(GitHostLinkTest, StatusTravelsOverTheLink) {
    const QString id = addLocally(sandbox.cloneWithOrigin(QStringLiteral("work")));
    GitWire status = GitWire::make(QStringLiteral("status"));
    status.repositoryID = id;
    const GitWire snapshot = finish(status);
    ASSERT_TRUE(snapshot.snapshot) << snapshot.error.value_or(QString()).toStdString();
    EXPECT_EQ(snapshot.snapshot->branch, QStringLiteral("main"));

}

TEST_F(GitHostLinkTest, AnHttpsPullPromptsTheControllerThroughTheLink) {
    QTemporaryDir keys;
    const QString pem = git_testing::makeServerCertificate(keys.path(), sandbox);
    const GitHttpServer server(QStringLiteral(BRIMVALE_GIT_HTTP_SERVER), sandbox, pem);
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    // Points the clone's origin at the local HTTPS server, so that the pull has to ask for a
    // login.
    sandbox.git(work, {QStringLiteral("remote"), QStringLiteral("set-url"), QStringLiteral("origin"),
                       QStringLiteral("https://127.0.0.1:%1/origin.git").arg(server.port())});
    const QString id = addLocally(work);

    // Debug output is switched on for every category, so the check at the end covers the most
    // talkative logging of both ends.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(recordLog);
    ScriptedAnswers answers({QStringLiteral("ann"), QStringLiteral("s3cret")});
    GitWire pull = GitWire::make(QStringLiteral("pull"));
    pull.repositoryID = id;
    const GitWire reply = finish(pull, answers.handler());
    // Put back before the first ASSERT of this test body, so that its early return cannot leave
    // the recorder installed for later tests.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(reply.error) << reply.error.value_or(QString()).toStdString();
    const auto prompts = answers.prompts();
    // One prompt for the user name and one for the password. Both belong to the same request but
    // have ids of their own, so an answer can be matched to its prompt.
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].requestID, pull.requestID);
    EXPECT_NE(prompts[0].promptID, prompts[1].promptID);
    EXPECT_EQ(router->relay().pendingCount(), 0u);
    std::scoped_lock lock(gLogMutex);
    for (const QString& line : gLog) {
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret"))) << line.toStdString();
    }
}

TEST_F(GitHostLinkTest, ADisconnectFailsTheWaitingRequestAndEndsTheHostsRun) {
    QTemporaryDir keys;
    const QString pem = git_testing::makeServerCertificate(keys.path(), sandbox);
    const GitHttpServer server(QStringLiteral(BRIMVALE_GIT_HTTP_SERVER), sandbox, pem);
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    sandbox.git(work, {QStringLiteral("remote"), QStringLiteral("set-url"), QStringLiteral("origin"),
                       QStringLiteral("https://127.0.0.1:%1/origin.git").arg(server.port())});
    GitWire fetch = GitWire::make(QStringLiteral("fetch"));
    fetch.repositoryID = addLocally(work);
    // The prompt has to stay open, since the test cuts the link while the host's git is waiting
    // for the answer.
    const auto waiting = start(fetch, &git_testing::answerWhenWithdrawn);
    ASSERT_TRUE(waitUntil([&] { return router->relay().pendingCount() == 1; }, std::chrono::seconds(60)))
        << "the host waits for the controller's answer";
    controller->cancel();
    ASSERT_TRUE(waitUntil([&] { return waiting->done; }, std::chrono::seconds(60)));
    EXPECT_EQ(waiting->error, GitRemoteClient::kDisconnected);
    EXPECT_TRUE(waitUntil([&] { return router->relay().pendingCount() == 0; }, std::chrono::seconds(30)))
        << "the ended scope stopped git, and its prompt was withdrawn";
    const auto after = start(fetch);
    // No wait is needed: with the link gone the request fails at once and is finished when start()
    // returns. The error now differs, as there is no link left to lose.
    EXPECT_TRUE(after->done);
    EXPECT_EQ(after->error, GitRemoteClient::kUnsupported);
}

TEST_F(GitHostLinkTest, ACancelledReviewStopsTheHostsGit) {
    const QString work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    sandbox.git(work, {QStringLiteral("branch"), QStringLiteral("topic")});
    GitWire review = GitWire::make(QStringLiteral("inspectDelete"));
    review.repositoryID = addLocally(work);
    GitDeleteTarget target;
    target.branch = QStringLiteral("topic");
    target.head = sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("topic")});
    review.targets = std::vector<GitDeleteTarget>{target};

    // Has to be set before the request starts. Cancelling while git is held shows that a running
    // process is stopped, not merely a request still in the queue.
    holding.hold("show-ref");
    CancellationSource cancel;
    const auto waiting = start(review, {}, cancel.token());
    ASSERT_TRUE(waitUntil([&] { return holding.held(); }, std::chrono::seconds(60))) << "the host is inside git";
    cancel.cancel();
    ASSERT_TRUE(waitUntil([&] { return waiting->done; }, std::chrono::seconds(60)));
    // This shows the controller's side of the cancellation; the status request below tells whether
    // the host stopped too.
    EXPECT_EQ(waiting->error, QStringLiteral("cancelled"));

    // The host's queue is free again only once the held git was stopped.
    GitWire status = GitWire::make(QStringLiteral("status"));
    status.repositoryID = review.repositoryID;
    const GitWire after = finish(status);
    EXPECT_TRUE(after.snapshot) << after.error.value_or(QString()).toStdString();
}

TEST_F(GitHostLinkTest, WorktreeFileRequestsNeedTheFilesCapability) {
    GitWire read = GitWire::make(QStringLiteral("readFile"));
    read.repositoryID = QStringLiteral("x");
    read.path = QStringLiteral("README");
    // The refusal comes as a reply and not as a thrown error, so finish() accepts it. The id x was
    // never added, so the capability is checked before the repository is looked up.
    EXPECT_EQ(finish(read).error, QStringLiteral("Update Brimvale on both Macs to edit repository files."));
}

}  // namespace
}  // namespace brimvale
