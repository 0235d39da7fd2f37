/*
 * Drives the Git workspace page against a second Git service that plays the connected computer,
 * both in one process. A request leaves the page's model through LinkedGitComputer's client,
 * crosses a TLS link on loopback as a TolmMessage and reaches the host's router; answers come back
 * the same way. Packets are decoded where the link reports them, and their Git part is then handed
 * to the main thread, where client, router and page are used. The fixture builds services, link,
 * model and view in that order, and takes the view down first and the services last.
 */
#include "git/views/git_workspace_view.h"

#include "core/launch.h"
#include "core/run_sync.h"
#include "git/client/git_remote_client.h"
#include "git/host/git_host_router.h"
#include "git/service/git_repository_service.h"
#include "git/testing/git_service_release.h"
#include "git/testing/git_test_repositories.h"
#include "git/testing/git_test_servers.h"
#include "git/views/git_authentication_prompt.h"
#include "git/views/git_file_editor_surface.h"
#include "git/views/git_files_view.h"
#include "git/views/git_folder_chooser.h"
#include "git/workspace/git_file_editor_model.h"
#include "git/workspace/git_workspace_model.h"
#include "git/workspace/git_workspace_remote.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/tolm_message.h"
#include "platform/dispatch/main_thread.h"
#include "platform/net/tls_psk_network.h"
#include "testing/support/wait_until.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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
using testing::waitUntil;

// The connected computer: a second Git service behind the host's Git routing, reached by this
// side's remote Git client over a real pre-shared-key TLS link on loopback. Its link can be cut
// as a network drop would cut it.
class LinkedGitComputer : public GitWorkspaceRemote {
public:
    // Starts both ends and returns without waiting for their handshake, so connect() has to be
    // called next. Port 0 lets the system pick a free port, which the controlling side then reads
    // from the listener.
    explicit LinkedGitComputer(GitRepositoryService& hostService) : router_(hostService) {
        const PskParameters parameters = TolmConnection::makeParameters(QStringLiteral("515151"));
        listener_ = network_.listen(QHostAddress::LocalHost, 0, parameters, [this](PskConnectionPtr accepted) {
            auto link = TolmConnection::make(std::move(accepted));
            // The handlers are set before start(), so an event that follows at once finds them in
            // place; the same holds for controller_ below.
            link->onReady = [this] { hostReady_ = true; };
            route(*link, [this](const GitWire& wire) { router_.receive(QStringLiteral("controller"), wire); });
            link->onClose = [this](const std::optional<QString>&) {
                onMain([this] { router_.detach(QStringLiteral("controller")); });
            };
            link->start();
            // connect() and the destructor read host_ under the same mutex, so this callback need
            // not run on the main thread.
            std::scoped_lock lock(mutex_);
            host_ = link;
        });
        controller_ = TolmConnection::make(network_.connect(QStringLiteral("127.0.0.1"), listener_->port(), parameters));
        route(*controller_, [this](const GitWire& wire) { client_.receive(wire); });
        controller_->onReady = [this] { controllerReady_ = true; };
        controller_->onClose = [this](const std::optional<QString>&) {
            onMain([this] {
                // The client is reset and the flag cleared before the signal, so a slot that asks
                // connected() already gets false.
                client_.reset();
                connected_ = false;
                Q_EMIT availabilityChanged();
            });
        };
        controller_->start();
    }

    // alive_ goes false before the links are cancelled: a close that the cancelling brings about
    // goes through onMain and must find the flag down, or its work would use members that are
    // being destroyed.
    ~LinkedGitComputer() override {
        *alive_ = false;
        controller_->cancel();
        std::scoped_lock lock(mutex_);
        if (host_) {
            host_->cancel();
        }
    }

    // Both ends shook hands; the host's routing and this side's client are attached.
    bool connect() {
        if (!waitUntil([&] { return hostReady_.load() && controllerReady_.load(); })) {
            return false;
        }
        std::shared_ptr<TolmConnection> host;
        {
            std::scoped_lock lock(mutex_);
            // The sender below captures this shared pointer and not the object, so the connection
            // stays alive for as long as the router keeps the callback.
            host = host_;
        }
        // The key has to equal the one passed to receive and detach in the constructor. The
        // capabilities are a fixed list here, not read from a message of the other side.
        router_.attach(QStringLiteral("controller"), QStringLiteral("macos"),
                       QStringList{QString(tolm_capabilities::kGitRepositoriesV1), QString(tolm_capabilities::kGitCloneV1),
                                   QString(tolm_capabilities::kGitWorktreeFilesV1),
                                   QString(tolm_capabilities::kGitReviewedDeleteV1),
                                   QString(tolm_capabilities::kGitDiscardV1)},
                       [host](const TolmMessage& message) { host->send(message); });
        const std::shared_ptr<TolmConnection> controller = controller_;
        // Each outgoing GitWire travels in the git field of a kGit message, the field route()
        // takes it from on the host's end.
        client_.attach([controller](const GitWire& wire) {
            TolmMessage message{QLatin1String(tolm_types::kGit)};
            message.git = wire;
            controller->send(message);
        });
        connected_ = true;
        Q_EMIT availabilityChanged();
        return true;
    }

    // The link goes down under both sides.
    void drop() { controller_->cancel(); }

    bool connected() const override { return connected_; }
    bool supportsGit() const override { return connected_; }
    bool supportsGitClone() const override { return connected_; }
    bool supportsGitFiles() const override { return connected_; }
    bool supportsGitReviewedDelete() const override { return connected_; }
    bool supportsGitDiscard() const override { return connected_; }
    QString computerName() const override { return QStringLiteral("Studio"); }
    GitRemoteClient& git() override { return client_; }

private:
    // Runs `work` on the main thread while this object lives (a link may report after it went).
    void onMain(std::function<void()> work) {
        // lock() fails once the object is gone, and the flag covers the time from the start of its
        // destructor until then. Both are checked when the work runs, not when it is queued.
        runOnMain([alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
            if (const auto live = alive.lock(); live && *live) {
                work();
            }
        });
    }

    void route(TolmConnection& link, std::function<void(const GitWire&)> deliver) {
        // The wire is copied into the queued closure because the packet is just a reference here.
        // A message without a git part is passed over and one that fails to decode is dropped, so
        // either shows in a test as an answer that does not come.
        link.onPacket = [this, deliver](const TolmPacket& packet) {
            try {
                const TolmMessage message = TolmMessage::decoded(packet.payload);
                if (message.git) {
                    onMain([deliver, wire = *message.git] { deliver(wire); });
                }
            } catch (const Error&) {
            }
        };
    }

    // Declared first and so destroyed last: while the other members go, a queued closure can still
    // lock it and finds false.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    GitHostRouter router_;
    GitRemoteClient client_;
    // Declared ahead of the listener and the connections made through it, so they are destroyed
    // first.
    TlsPskNetwork network_;
    std::unique_ptr<PskListener> listener_;
    std::mutex mutex_;
    // Set directly in the ready callbacks, hence atomic; connected_ is a plain bool because it
    // changes in onMain work and in connect(), which the fixture calls on the main thread.
    std::atomic<bool> hostReady_{false};
    std::atomic<bool> controllerReady_{false};
    std::shared_ptr<TolmConnection> host_;
    std::shared_ptr<TolmConnection> controller_;
    bool connected_ = false;
};

class NoFolderChooser : public GitFolderChooser {
public:
    void chooseFolder(QWidget*, const QString&, const QString&, std::function<void(std::optional<QString>)> done) override {
        done(std::nullopt);
    }
};

// This computer's workspace page over its own service, with the remote scope on a second
// service across the link.
class GitWorkspaceRemoteScopeTest : public ::testing::Test {
protected:
    GitWorkspaceRemoteScopeTest() {
        GitRepositoryService::Options options;
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = sandbox.environment();
        local = std::make_unique<GitRepositoryService>(options);
        // The host shares the sandbox's environment but has its own registry file, so the two
        // services keep separate lists of repositories.
        GitRepositoryService::Options hostOptions = options;
        hostOptions.registryPath = sandbox.root() + QStringLiteral("/host/git-repositories.json");
        host = std::make_unique<GitRepositoryService>(hostOptions);
        hostWork = sandbox.cloneWithOrigin(QStringLiteral("studio-work"));
        // The CRLF endings matter later: an editor that saved its own \n endings would change
        // these bytes and fail the save test.
        GitSandbox::writeFile(hostWork + QStringLiteral("/notes.txt"), "one\r\ntwo\r\n");
        sandbox.git(hostWork, {QStringLiteral("add"), QStringLiteral("notes.txt")});
        sandbox.git(hostWork, {QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("Notes")});
        GitWire add = GitWire::make(QStringLiteral("add"));
        add.path = hostWork;
        // EXPECT_ and not ASSERT_, because a failing ASSERT_ returns from the function, which
        // gtest does not support in constructors.
        EXPECT_TRUE(runSync(host->request(add)).repositoryID.has_value());

        computer = std::make_unique<LinkedGitComputer>(*host);
        EXPECT_TRUE(computer->connect());
        // The model gets a plain pointer to computer and a reference to local, so both have to
        // outlive it; the destructor below keeps that order.
        model = std::make_unique<GitWorkspaceModel>(computer.get(), *local, false, QStringLiteral("desk"));
        GitWorkspaceView::Options viewOptions;
        viewOptions.folderChooser = std::make_shared<NoFolderChooser>();
        viewOptions.hostName = QStringLiteral("desk");
        view = std::make_unique<GitWorkspaceView>(*model, nullptr, viewOptions);
        view->resize(1000, 760);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The view goes first as it works on the model, and the model goes before the computer and the
    // services. The wait for idle comes in between, so that no request is in flight when its
    // service is released.
    ~GitWorkspaceRemoteScopeTest() override {
        view.reset();
        // What a test left running on the connected computer (git waiting for a credential nobody
        // gave) ends with the link, as when that computer goes away: its session's scope ends
        // and its git is stopped.
        if (computer->connected()) {
            computer->drop();
        }
        const auto idle = [this] {
            return !model->busy() && local->requestsInFlight() == 0 && host->requestsInFlight() == 0;
        };
        // Events delivered after an idle reading can start new work, so the wait and the delivery
        // are repeated.
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_TRUE(waitUntil(idle, std::chrono::seconds(60)))
                << "in flight: here " << local->requestsInFlight() << ", on the connected computer "
                << host->requestsInFlight() << (model->busy() ? "; the page is busy" : "");
            QCoreApplication::processEvents();
        }
        model.reset();
        computer.reset();
        git_testing::releaseWhenIdle(local);
        git_testing::releaseWhenIdle(host);
    }

    // The remote scope chosen, with the connected computer's repository selected and read.
    void openRemoteScope() {
        // The page's first refresh of this computer runs while it appears; a scope change waits
        // for it as a user's would.
        ASSERT_TRUE(waitUntil([&] { return !model->busy() && model->remoteAvailable(); }));
        runSync(model->setRemote(true));
        ASSERT_TRUE(waitUntil([&] {
            return model->remote() && model->repository() && model->snapshot() && !model->busy();
        })) << model->error().value_or(QString()).toStdString() << " remote " << model->remote() << " repositories "
            << model->repositories().size() << " selected " << model->repository().has_value() << " snapshot "
            << model->snapshot().has_value() << " busy " << model->busy();
        ASSERT_EQ(model->repositories().size(), 1u);
        EXPECT_EQ(QDir(model->repository()->path), QDir(hostWork));
    }

    // Null stands both for no alert and for a hidden one, so the waits can poll one value for
    // appearing and for going away.
    QDialog* visibleAlert() {
        QDialog* alert = view->authenticationPrompt()->alert();
        return alert && alert->isVisible() ? alert : nullptr;
    }

    GitSandbox sandbox;
    QString hostWork;
    std::unique_ptr<GitRepositoryService> local;
    std::unique_ptr<GitRepositoryService> host;
    std::unique_ptr<LinkedGitComputer> computer;
    std::unique_ptr<GitWorkspaceModel> model;
    std::unique_ptr<GitWorkspaceView> view;
};

TEST_F(GitWorkspaceRemoteScopeTest, TheConnectedComputersRepositoryIsListedCommittedAndItsFileEdited) {
    openRemoteScope();

    // A commit on the connected computer.
    GitSandbox::writeFile(hostWork + QStringLiteral("/added.txt"), "added\n");
    runSync(model->refresh());
    GitWorkspaceModel::Operation stage{QStringLiteral("stage")};
    stage.files = std::vector<QString>{QStringLiteral("added.txt")};
    ASSERT_TRUE(runSync(model->perform(stage))) << model->error().value_or(QString()).toStdString();
    model->setMessage(QStringLiteral("Add from the other computer"));
    // The operation carries just its kind; the commit text is the message set on the model above.
    ASSERT_TRUE(runSync(model->perform(GitWorkspaceModel::Operation{QStringLiteral("commit")})))
        << model->error().value_or(QString()).toStdString();
    EXPECT_EQ(sandbox.git(hostWork, {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%s")}),
              QStringLiteral("Add from the other computer"));

    // Its file, edited in the Files tab and saved with Ctrl+S: the line endings stay.
    model->setTab(QStringLiteral("files"));
    GitFilesView* files = view->filesView();
    ASSERT_TRUE(files != nullptr);
    GitFileEditorModel& editor = model->fileEditor();
    ASSERT_TRUE(waitUntil([&] { return files->itemFor(QStringLiteral("notes.txt")) != nullptr; }));
    files->activate(files->itemFor(QStringLiteral("notes.txt")));
    // Typing starts after all three hold; a document alone could still be opening or not be
    // editable.
    ASSERT_TRUE(waitUntil([&] { return editor.document() && editor.editable() && !editor.opening(); }));
    files->surface()->setFocus();
    files->surface()->moveCursor(QTextCursor::End);
    QTest::keyClicks(files->surface(), "three");
    QTest::keyClick(files->surface(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return editor.saved() && !editor.saving(); }))
        << editor.issue().value_or(QString()).toStdString();
    EXPECT_EQ(GitSandbox::readFile(hostWork + QStringLiteral("/notes.txt")), QByteArray("one\r\ntwo\r\nthree"));
}

TEST_F(GitWorkspaceRemoteScopeTest, TheConnectedComputersCredentialPromptIsAnsweredInThisComputersAlert) {
    const GitHttpServer server(QStringLiteral(BRIMVALE_GIT_HTTP_SERVER), sandbox);
    // The origin is changed in the host's clone, so the credential question arises on that side
    // and has to cross the link to reach the alert.
    sandbox.git(hostWork, {QStringLiteral("remote"), QStringLiteral("set-url"), QStringLiteral("origin"),
                           QStringLiteral("http://127.0.0.1:%1/origin.git").arg(server.port())});
    openRemoteScope();
    // Empty until the fetch ends, then its result. Shared ownership lets the coroutine write it
    // even if a failed ASSERT_ has already left the test.
    const auto pulled = std::make_shared<std::optional<bool>>();
    // Launched without waiting, since the fetch cannot end until the alert below is answered. The
    // model and the result are parameters, not captures: a coroutine keeps its parameters in its
    // frame, while captures would go with this temporary lambda.
    launch([](GitWorkspaceModel& workspace, std::shared_ptr<std::optional<bool>> result) -> QCoro::Task<> {
        QCoro::Task<bool> pulling = workspace.perform(GitWorkspaceModel::Operation{QStringLiteral("fetch")});
        *result = co_await std::move(pulling);
    }(*model, pulled), [](std::exception_ptr) {});

    QDialog* alert = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (alert = visibleAlert()) != nullptr; }, std::chrono::seconds(60)))
        << model->error().value_or(QString()).toStdString();
    const QString message = alert->findChild<QLabel*>(QStringLiteral("gitAuthenticationMessage"))->text();
    EXPECT_TRUE(message.contains(QStringLiteral("Studio"))) << message.toStdString();
    // The prompt is matched up to the colon because the port after it is known only at run time.
    EXPECT_TRUE(message.contains(QStringLiteral("Username for 'http://127.0.0.1:"))) << message.toStdString();
    QTest::keyClicks(alert->findChild<QLineEdit*>(QStringLiteral("gitAuthenticationUsername")), QStringLiteral("ann"));
    QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("gitAuthenticationContinue")), Qt::LeftButton);
    QLineEdit* password = nullptr;
    // The alert is looked up afresh in each poll, since the password question may come in another
    // dialog and the earlier pointer could be stale by then.
    ASSERT_TRUE(waitUntil([&] {
        alert = visibleAlert();
        password = alert ? alert->findChild<QLineEdit*>(QStringLiteral("gitAuthenticationPassword")) : nullptr;
        return password != nullptr;
    }, std::chrono::seconds(60)))
        << "the alert shown: "
        << (alert != nullptr ? alert->findChild<QLabel*>(QStringLiteral("gitAuthenticationMessage"))->text().toStdString()
                             : std::string("none"))
        << "; the page's error: " << model->error().value_or(QString()).toStdString()
        << "; requests on the connected computer: " << host->requestsInFlight();
    QTest::keyClicks(password, QStringLiteral("s3cret"));
    QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("gitAuthenticationContinue")), Qt::LeftButton);
    // An exception in the coroutine leaves the result empty, so it shows here as a timeout.
    ASSERT_TRUE(waitUntil([&] { return pulled->has_value(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(**pulled) << model->error().value_or(QString()).toStdString();
}

// The link drops while the connected computer's git waits for the user's password: the fetch
// ends with the disconnect, the alert goes, and that computer's git stops rather than wait for an
// answer that cannot come. Left waiting, the test's end freed its service under the request.
TEST_F(GitWorkspaceRemoteScopeTest, ADroppedLinkEndsAFetchWaitingForACredentialOnBothComputers) {
    const GitHttpServer server(QStringLiteral(BRIMVALE_GIT_HTTP_SERVER), sandbox);
    sandbox.git(hostWork, {QStringLiteral("remote"), QStringLiteral("set-url"), QStringLiteral("origin"),
                           QStringLiteral("http://127.0.0.1:%1/origin.git").arg(server.port())});
    openRemoteScope();
    const auto fetched = std::make_shared<std::optional<bool>>();
    launch([](GitWorkspaceModel& workspace, std::shared_ptr<std::optional<bool>> result) -> QCoro::Task<> {
        QCoro::Task<bool> fetching = workspace.perform(GitWorkspaceModel::Operation{QStringLiteral("fetch")});
        *result = co_await std::move(fetching);
    }(*model, fetched), [](std::exception_ptr) {});
    // The alert proves that the host's git is waiting; a drop before that point would end a fetch
    // that had asked nothing.
    ASSERT_TRUE(waitUntil([&] { return visibleAlert() != nullptr; }, std::chrono::seconds(60)))
        << model->error().value_or(QString()).toStdString();

    computer->drop();
    ASSERT_TRUE(waitUntil([&] { return fetched->has_value(); }, std::chrono::seconds(60)));
    // The cut-off fetch has to end with false; if it threw, the optional would stay empty and the
    // wait above would fail.
    EXPECT_FALSE(**fetched);
    EXPECT_TRUE(waitUntil([&] { return visibleAlert() == nullptr; }, std::chrono::seconds(60)))
        << "the alert still asks for the connected computer's password";
    EXPECT_TRUE(waitUntil([&] { return host->requestsInFlight() == 0; }, std::chrono::seconds(60)))
        << "the connected computer's git still waits for an answer";
}

// The link drops under an unsaved edit: the page goes back to this computer, and the draft is
// kept as a recovered draft that says the connection ended.
TEST_F(GitWorkspaceRemoteScopeTest, ADroppedLinkSwitchesToThisComputerAndKeepsTheDraft) {
    openRemoteScope();
    model->setTab(QStringLiteral("files"));
    GitFilesView* files = view->filesView();
    GitFileEditorModel& editor = model->fileEditor();
    ASSERT_TRUE(waitUntil([&] { return files->itemFor(QStringLiteral("notes.txt")) != nullptr; }));
    files->activate(files->itemFor(QStringLiteral("notes.txt")));
    ASSERT_TRUE(waitUntil([&] { return editor.document() && editor.editable() && !editor.opening(); }));
    files->surface()->setFocus();
    files->surface()->moveCursor(QTextCursor::End);
    QTest::keyClicks(files->surface(), "unsaved");
    ASSERT_TRUE(editor.dirty());

    computer->drop();
    // Leaving the remote scope and storing the draft are awaited together, so neither is assumed
    // to come first.
    ASSERT_TRUE(waitUntil([&] { return !model->remote() && !editor.recoveredDrafts().empty(); }));
    const GitFileEditorModel::RecoveredDraft& kept = editor.recoveredDrafts().front();
    EXPECT_TRUE(kept.disconnected);
    EXPECT_EQ(kept.name, QStringLiteral("notes.txt"));
    // The draft holds the editor's text with \n endings, while the file on disk keeps \r\n.
    EXPECT_EQ(kept.text, QStringLiteral("one\ntwo\nunsaved"));
    // The Files tab lists it under the title that says why.
    model->setTab(QStringLiteral("files"));
    // The rows are searched again on each poll because the tab may build them after it is chosen;
    // the label must match in full.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* row : view->findChildren<QWidget*>(QStringLiteral("gitRecoveredDraft"))) {
            for (QLabel* label : row->findChildren<QLabel*>()) {
                if (label->text() == QStringLiteral("Remote connection ended. Draft for notes.txt retained.")) {
                    return true;
                }
            }
        }
        return false;
    }));
    EXPECT_EQ(GitSandbox::readFile(hostWork + QStringLiteral("/notes.txt")), QByteArray("one\r\ntwo\r\n"))
        << "nothing was written";
}

}  // namespace
}  // namespace brimvale
