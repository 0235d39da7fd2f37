/*
 * Runs the link between a real RemoteClient and a real GitWorkspaceModel, with a scripted host
 * answering on loopback. SetUp() builds the client, the link and the local repository service;
 * connectWith() then plays the handshake with a chosen capability list, and makeModel() puts a
 * workspace on top. One test walks a table of capability lists, the other follows a single session
 * from connection through a repository listing to the loss of the host. Work finishes
 * asynchronously, so the tests wait on conditions before checking results.
 */
#include "app/lifetime/git_workspace_remote_link.h"

#include "core/launch.h"
#include "git/client/git_remote_client.h"
#include "git/service/git_repository_service.h"
#include "git/workspace/git_workspace_model.h"
#include "remote/client/scripted_host_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using client_test::kCode;
using client_test::ScriptedHost;
using testing::waitUntil;

// The workspace's remote scope over the real controller and a host played on loopback TLS: what
// the host's "welcome" announces decides what the workspace may do, and its Git requests travel
// in the session's "git" payloads.
class GitWorkspaceRemoteLinkTest : public ::testing::Test {
protected:
    // Also called by the first test for each of its cases. It needs host_ to exist already,
    // because the port is read from it.
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        RemoteClient::Dependencies d;
        d.clock = clock_;
        d.localDeviceName = QStringLiteral("Desk");
        d.deviceIdentifier = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        d.decodesHevc = [] { return false; };
        d.git = &git_;
        const quint16 port = host_->port();
        // Takes the address from the endpoint but the port from the scripted host. The port is
        // copied, so a replaced host is reached only after SetUp() has run again.
        d.makeConnection = [port](const SavedMacEndpoint& endpoint, const QString& code) {
            return TolmConnection::make(
                PskNetwork::system().connect(endpoint.asAddress()->host, port, TolmConnection::makeParameters(code)));
        };
        client_ = std::make_unique<RemoteClient>(std::move(d));
        // The lambda reads client_ through the fixture at each call, so the link follows a
        // replaced client and sees null once it is reset.
        link_ = std::make_unique<GitWorkspaceRemoteLink>([this] { return client_.get(); }, git_);
        // Both signals lead to the same update(); when they report one change twice, the second
        // call finds the stored flags equal and emits nothing.
        QObject::connect(client_.get(), &RemoteClient::changed, link_.get(), &GitWorkspaceRemoteLink::update);
        QObject::connect(client_.get(), &RemoteClient::connectedChanged, link_.get(), &GitWorkspaceRemoteLink::update);
        GitRepositoryService::Options options;
        // Inside the temporary folder, so the test does not touch a user's own repository list.
        options.registryPath = home_.filePath(QStringLiteral("git-repositories.json"));
        service_ = std::make_unique<GitRepositoryService>(options);
    }

    // Can run twice in a row: the first test calls it at the end of each case and gtest calls it
    // once more, when the pointers are already null. The model goes first because it was built on
    // the link and the service.
    void TearDown() override {
        model_.reset();
        client_.reset();
        host_.reset();
        link_.reset();
        git_.reset();
        // The workspace falls back to this computer's list; the service must finish it first.
        if (service_) {
            ASSERT_TRUE(waitUntil([this] { return service_->requestsInFlight() == 0; }));
        }
        service_.reset();
    }

    // Plays the host's side of the handshake: it waits for the client's hello, answers with a
    // welcome carrying these capabilities, and returns once the client counts as connected. The
    // ASSERT macros need a function that returns void.
    void connectWith(QStringList capabilities) {
        client_->connect(SavedMacEndpoint::address(QStringLiteral("127.0.0.1")), kCode);
        ASSERT_TRUE(host_->next(QString(tolm_types::kHello)).has_value());
        TolmMessage welcome{QString(tolm_types::kWelcome)};
        welcome.version = 1;
        welcome.deviceName = QStringLiteral("Studio");
        welcome.platform = QStringLiteral("macos");
        welcome.capabilities = std::move(capabilities);
        host_->send(welcome);
        ASSERT_TRUE(waitUntil([this] { return client_->connected(); }));
    }

    GitWorkspaceModel& makeModel() {
        model_ = std::make_unique<GitWorkspaceModel>(link_.get(), *service_, false, QStringLiteral("Desk"));
        return *model_;
    }

    QTemporaryDir home_;
    std::shared_ptr<ManualDiagnosticsClock> clock_ = std::make_shared<ManualDiagnosticsClock>();
    // Declared before client_ and link_, which point to it, so it is destroyed after them.
    GitRemoteClient git_;
    std::unique_ptr<ScriptedHost> host_ = std::make_unique<ScriptedHost>();
    std::unique_ptr<RemoteClient> client_;
    std::unique_ptr<GitWorkspaceRemoteLink> link_;
    std::unique_ptr<GitRepositoryService> service_;
    std::unique_ptr<GitWorkspaceModel> model_;
};

TEST_F(GitWorkspaceRemoteLinkTest, TheHostsWelcomeDecidesWhichGitFeaturesTheWorkspaceOffers) {
    // One row is the announced list and the answers expected from the link. With
    // gitRepositoriesV1, gitWorktreeFilesV1 and gitReviewedDeleteV1, for example, git, files and
    // reviewed are true while clone and discard stay false.
    struct Case {
        QStringList capabilities;
        bool git, clone, files, reviewed, discard;
    };
    const std::vector<Case> cases{
        {{}, false, false, false, false, false},
        // Feature names without Git itself count for nothing.
        {{"gitCloneV1", "gitWorktreeFilesV1", "gitReviewedDeleteV1", "gitDiscardV1"}, false, false, false, false,
         false},
        {{"gitRepositoriesV1"}, true, false, false, false, false},
        {{"gitRepositoriesV1", "gitWorktreeFilesV1", "gitReviewedDeleteV1"}, true, false, true, true, false},
        {{"gitRepositoriesV1", "gitCloneV1", "gitDiscardV1"}, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capabilities.join(QLatin1Char(',')).toStdString());
        // A fresh host per case; SetUp() must follow it to pick up the new port.
        host_ = std::make_unique<ScriptedHost>();
        SetUp();
        EXPECT_FALSE(link_->connected());
        EXPECT_FALSE(link_->supportsGit());
        connectWith(c.capabilities);
        EXPECT_TRUE(link_->connected());
        EXPECT_EQ(link_->supportsGit(), c.git);
        EXPECT_EQ(link_->supportsGitClone(), c.clone);
        EXPECT_EQ(link_->supportsGitFiles(), c.files);
        EXPECT_EQ(link_->supportsGitReviewedDelete(), c.reviewed);
        EXPECT_EQ(link_->supportsGitDiscard(), c.discard);
        EXPECT_EQ(link_->computerName(), QStringLiteral("Studio"));
        // Made after the connection, so the model has to read the link's present state and cannot
        // rely on a signal.
        GitWorkspaceModel& model = makeModel();
        EXPECT_EQ(model.remoteAvailable(), c.git);
        // This computer's repositories stay fully usable whatever the host offers.
        EXPECT_TRUE(model.supportsWorktreeFiles());
        TearDown();
    }
}

TEST_F(GitWorkspaceRemoteLinkTest, TheRemoteScopeListsOverTheSessionAndFallsBackWhenTheHostLeaves) {
    // Made before the connection this time, so the model learns of the host through
    // availabilityChanged.
    GitWorkspaceModel& model = makeModel();
    QSignalSpy availability(link_.get(), &GitWorkspaceRemote::availabilityChanged);
    EXPECT_FALSE(model.remoteAvailable());
    connectWith({"gitRepositoriesV1", "gitWorktreeFilesV1"});
    ASSERT_TRUE(waitUntil([&] { return model.remoteAvailable(); }));
    // At least one, since the session and its Git support may arrive in one update() or in two.
    EXPECT_GE(availability.count(), 1);

    // Switching to the remote computer asks the host for its list through the session.
    launch(model.setRemote(true), [](std::exception_ptr) {});
    const std::optional<TolmMessage> asked = host_->next(QString(tolm_types::kGit));
    ASSERT_TRUE(asked.has_value() && asked->git.has_value());
    EXPECT_EQ(asked->git->op, QStringLiteral("list"));
    TolmMessage answer{QString(tolm_types::kGit)};
    // Built from the request that arrived, so that the reply belongs to it.
    GitWire reply = GitWire::resultFor(*asked->git);
    reply.repositories = std::vector<GitRepository>{
        GitRepository{QStringLiteral("r1"), QStringLiteral("Shelf"), QStringLiteral("/home/studio/Shelf")}};
    answer.git = reply;
    host_->send(answer);
    ASSERT_TRUE(waitUntil([&] { return !model.repositories().empty(); }));
    EXPECT_TRUE(model.remote());
    EXPECT_EQ(model.computerName(), QStringLiteral("Studio"));
    EXPECT_TRUE(model.supportsWorktreeFiles());
    EXPECT_EQ(model.repositories().front().name, QStringLiteral("Shelf"));

    // The host going away turns the workspace back to this computer, telling the editor why.
    QSignalSpy reset(&model, &GitWorkspaceModel::fileEditorResetRequested);
    host_.reset();
    // The loss is noticed asynchronously; the checks below hold only after the model has left the
    // remote scope.
    ASSERT_TRUE(waitUntil([&] { return !model.remote(); }));
    EXPECT_FALSE(link_->connected());
    EXPECT_FALSE(model.remoteAvailable());
    ASSERT_GE(reset.count(), 1);
    EXPECT_TRUE(reset.first().at(0).toBool());
    // The fallback lists this computer's repositories; it ends, and with it every request the
    // workspace had on its way (one still waiting to hop back would outlive the test).
    EXPECT_TRUE(waitUntil([&] { return !model.busy(); }));
}

}  // namespace
}  // namespace brimvale
