// Two devices of one account as two processes, each with its own folder and login session,
// against the stand-in service over HTTPS.
#include "core/json.h"
#include "testing/standin/standin_server.h"
#include "testing/standin/standin_service.h"
#include "testing/support/temporary_home.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using testing::StandInServer;
using testing::StandInService;

// A generous guard for one command; each normally answers within milliseconds.
constexpr int kAnswerGuardMs = 60'000;

// Stands for one device by keeping a child process and talking to it line by line: a command goes
// out, one line of JSON comes back. The device's lasting state is in `folder`, so destroying this
// object and building another on the same folder acts as a restart.
class DeviceProcess {
public:
    DeviceProcess(const StandInServer& server, const QString& token, const QString& user, const QString& folder) {
        process_.start(QStringLiteral(BRIMVALE_TASKS_DEVICE),
                       {QStringLiteral("--origin"), server.origin(), QStringLiteral("--ca"), server.caFilePath(),
                        QStringLiteral("--token"), token, QStringLiteral("--user"), user, QStringLiteral("--folder"),
                        folder});
    }
    // Asks the child to end by itself, and kills it only when the guard runs out. The second wait
    // lets the killed process be reaped before `process_` is destroyed, since QProcess must not be
    // destroyed while its child runs.
    ~DeviceProcess() {
        process_.write("quit\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kAnswerGuardMs)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Blocks until a whole line has arrived; `waitForReadyRead` drives the pipe, so no event loop
    // is needed. Output may come in pieces, hence the loop, and the guard starts anew with each
    // piece.
    nlohmann::json run(const QString& command) {
        process_.write(command.toUtf8() + '\n');
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(kAnswerGuardMs)) {
                ADD_FAILURE() << "no answer to " << command.toStdString() << ": "
                              << process_.readAllStandardError().toStdString();
                // An empty object ends the wait without a crash here: a caller that goes on to
                // `.at("ok")` gets nlohmann's exception, and one that ignores the answer still has
                // the failure recorded above.
                return nlohmann::json::object();
            }
        }
        return json::parse(process_.readLine());
    }

private:
    QProcess process_;
};

class TwoDeviceProcesses : public ::testing::Test {
protected:
    // The order matters: the service is built on the server, and a device needs the server's
    // origin and a token from a sign-in. Both devices get the same user but separate sign-ins and
    // folders.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        server_ = std::make_unique<StandInServer>(folder_.path());
        StandInService::Options options;
        options.printCodes = false;
        service_ = std::make_unique<StandInService>(*server_, options);
        user_ = service_->createUser(QStringLiteral("two@example.com"));
        a_ = std::make_unique<DeviceProcess>(*server_, service_->signIn(user_).accessToken, user_,
                                             folder_.path() + QStringLiteral("/a"));
        b_ = std::make_unique<DeviceProcess>(*server_, service_->signIn(user_).accessToken, user_,
                                             folder_.path() + QStringLiteral("/b"));
    }

    // Both children quit while the server and the temporary folder still exist.
    void TearDown() override {
        a_.reset();
        b_.reset();
    }

    static std::string title(const nlohmann::json& answer) {
        return answer.at("record").at("data").at("title").get<std::string>();
    }

    // Members are destroyed in reverse order, so the service goes before the server it was given,
    // and the folder is removed last.
    QTemporaryDir folder_;
    std::unique_ptr<StandInServer> server_;
    std::unique_ptr<StandInService> service_;
    QString user_;
    std::unique_ptr<DeviceProcess> a_;
    std::unique_ptr<DeviceProcess> b_;
};

TEST_F(TwoDeviceProcesses, AnOfflineEditSurvivesARestartAndReachesTheOtherDevice) {
    EXPECT_TRUE(a_->run(QStringLiteral("project p1 Garden")).at("ok"));
    const std::string task = a_->run(QStringLiteral("task Plant tulips")).at("id");
    EXPECT_EQ(a_->run(QStringLiteral("upload")).at("pending"), 0);
    b_->run(QStringLiteral("refresh"));
    EXPECT_EQ(title(b_->run(QStringLiteral("get task ") + QString::fromStdString(task))), "Plant tulips");

    // Qt sends a request once more when a kept-alive connection closes before its reply.
    service_->cutPath(QStringLiteral("/v1/tasks/push"), 2);
    // The edit is answered with ok although pushes are cut: it is stored locally first, and only
    // the upload needs the service.
    EXPECT_TRUE(b_->run(QStringLiteral("edit %1 Plant roses").arg(QString::fromStdString(task))).at("ok"));
    const nlohmann::json failed = b_->run(QStringLiteral("upload"));
    ASSERT_TRUE(failed.at("message").is_string());
    // `rfind` from position 0 can match only at the start, so 0 means the message begins with this
    // prefix; whatever follows it is left open.
    EXPECT_EQ(failed.at("message").get<std::string>().rfind("Could not upload. Your changes are saved on this device. ", 0),
              0u);
    EXPECT_EQ(failed.at("pending"), 1);

    // The old process must have ended before the new one starts. Assigning alone would build the
    // new one first, and two processes would work in folder b at once.
    b_.reset();
    b_ = std::make_unique<DeviceProcess>(*server_, service_->signIn(user_).accessToken, user_,
                                         folder_.path() + QStringLiteral("/b"));
    // The new process shares only the folder with the old one, so a count of 1 shows that the
    // unsent edit was read back from disk.
    EXPECT_EQ(b_->run(QStringLiteral("get task ") + QString::fromStdString(task)).at("pending"), 1);
    EXPECT_EQ(b_->run(QStringLiteral("upload")).at("pending"), 0);

    a_->run(QStringLiteral("refresh"));
    EXPECT_EQ(title(a_->run(QStringLiteral("get task ") + QString::fromStdString(task))), "Plant roses");
}

TEST_F(TwoDeviceProcesses, DeletingAStatusMovesItsTasksOnBothDevices) {
    const std::string task = a_->run(QStringLiteral("task Review")).at("id");
    a_->run(QStringLiteral("upload"));
    b_->run(QStringLiteral("refresh"));
    EXPECT_TRUE(b_->run(QStringLiteral("delete-status todo testing")).at("ok"));
    EXPECT_EQ(b_->run(QStringLiteral("upload")).at("pending"), 0);
    a_->run(QStringLiteral("refresh"));
    const nlohmann::json moved = a_->run(QStringLiteral("get task ") + QString::fromStdString(task));
    EXPECT_EQ(moved.at("record").at("data").at("status_id"), "testing");
}

}  // namespace
}  // namespace brimvale
