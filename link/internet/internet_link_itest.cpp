// Two devices of one account, each a process of its own with its own data folder, session bus and
// secret store (so each has its own device key), meet through the stand-in's signalling service
// and carry a link over a real WebRTC data channel on 127.0.0.1. The stand-in runs in this process
// on loopback; the devices are the `internet_peer` program.
#include "testing/remote_host/host_desktop.h"
#include "testing/standin/standin_server.h"
#include "testing/standin/standin_service.h"
#include "testing/standin/standin_signaling.h"
#include "testing/support/line_reading_process.h"
#include "testing/support/wait_until.h"

#include "link/internet/internet_peer_video.h"
#include "link/internet/rtc_data_pipe.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using testing::StandInServer;
using testing::StandInService;
using testing::StandInSignaling;
using testing::waitUntil;

const QString kEmail = QStringLiteral("ada@example.com");
// Programs under a sanitizer on a busy machine start slowly; each wait ends as soon as its line
// is there.
constexpr auto kPatience = 90s;

// One computer's desktop: its private bus and secret store, and no display (the peers show
// nothing).
class Desktop : public testing::HostDesktop {
public:
    using HostDesktop::HostDesktop;

    QProcessEnvironment environment(const StandInServer& server) const {
        QProcessEnvironment environment = HostDesktop::environment(server);
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return environment;
    }
};

// One `internet_peer` process: its output read line by line, commands written to its input.
class Device : public testing::LineReadingProcess {
public:
    Device(const QString& role, const QProcessEnvironment& environment, const QString& token,
           const QStringList& extra = {})
        : LineReadingProcess(QStringLiteral(BRIMVALE_INTERNET_PEER), QStringList{role, kEmail, token} + extra,
                             environment) {}

    // The rest of the first line starting with `prefix`, waiting for it; none when it did not come
    // (or the program ended first).
    std::optional<QByteArray> waitFor(const QByteArray& prefix,
                                      std::chrono::milliseconds timeout = kPatience) {
        const QByteArray line = waitForLine(prefix, timeout);
        if (line.isEmpty()) {
            return std::nullopt;
        }
        return line.mid(prefix.size()).trimmed();
    }
};

class InternetLinkBetweenProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        server_ = std::make_unique<StandInServer>(folder_.path());
        StandInService::Options options;
        options.printCodes = false;
        service_ = std::make_unique<StandInService>(*server_, options);
        signaling_ = std::make_unique<StandInSignaling>(*service_);
        hostDesktop_ = std::make_unique<Desktop>(folder_.filePath(QStringLiteral("h")));
        controllerDesktop_ = std::make_unique<Desktop>(folder_.filePath(QStringLiteral("c")));
        ASSERT_TRUE(hostDesktop_->started() && controllerDesktop_->started());
    }

    void TearDown() override {
        host_.reset();
        controller_.reset();
        hostDesktop_.reset();
        controllerDesktop_.reset();
        signaling_.reset();
        service_.reset();
        server_.reset();
    }

    // Starts a device and signs it in with the code the service "sent"; its device identifier.
    QByteArray signIn(std::unique_ptr<Device>& device, const QString& role, const Desktop& desktop,
                      const QStringList& extra = {}) {
        device = std::make_unique<Device>(role, desktop.environment(*server_),
                                          service_->issueVerificationToken(), extra);
        if (!device->waitFor("CODE-REQUESTED")) {
            ADD_FAILURE() << role.toStdString() << " asked for no code:\n" << device->output().toStdString();
            return {};
        }
        const std::optional<QString> code = service_->lastCode(kEmail);
        EXPECT_TRUE(code.has_value());
        device->tell("CODE " + code.value_or(QString()).toUtf8());
        const QByteArray id = device->waitFor("SIGNED-IN ").value_or(QByteArray());
        EXPECT_EQ(id.size(), 64) << role.toStdString() << " did not sign in:\n"
                                 << device->output().toStdString();
        return id;
    }

    // The host online on the signalling service, then the controller asking for a session with it.
    void pair(const QStringList& controllerExtra = {}) {
        hostId_ = signIn(host_, QStringLiteral("host"), *hostDesktop_);
        ASSERT_TRUE(host_->waitFor("ONLINE")) << host_->output().toStdString();
        controllerId_ =
            signIn(controller_, QStringLiteral("controller"), *controllerDesktop_, controllerExtra);
        ASSERT_FALSE(controllerId_.isEmpty());
        ASSERT_NE(controllerId_, hostId_) << "each desktop keeps its own device key";
        controller_->tell("CONNECT " + hostId_);
    }

    QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/bv-XXXXXX")};
    std::unique_ptr<StandInServer> server_;
    std::unique_ptr<StandInService> service_;
    std::unique_ptr<StandInSignaling> signaling_;
    std::unique_ptr<Desktop> hostDesktop_;
    std::unique_ptr<Desktop> controllerDesktop_;
    std::unique_ptr<Device> host_;
    std::unique_ptr<Device> controller_;
    QByteArray hostId_;
    QByteArray controllerId_;
};

QByteArray expectedVideo() {
    return internetPeerVideoReport(internetPeerVideo());
}

TEST_F(InternetLinkBetweenProcesses, CarryControlAndVideoPacketsBothWaysOverTheDataChannel) {
    pair();
    ASSERT_TRUE(controller_->waitFor("READY")) << controller_->output().toStdString();
    ASSERT_TRUE(host_->waitFor("READY")) << host_->output().toStdString();

    EXPECT_EQ(host_->waitFor("CONTROL "), QByteArray("hello controller")) << host_->output().toStdString();
    EXPECT_EQ(controller_->waitFor("CONTROL "), QByteArray("hello host"))
        << controller_->output().toStdString();
    EXPECT_EQ(host_->waitFor("VIDEO "), expectedVideo());
    EXPECT_EQ(controller_->waitFor("VIDEO "), expectedVideo());
    EXPECT_EQ(signaling_->activeSessions().size(), 1u);
    EXPECT_FALSE(signaling_->received(QString::fromUtf8(controllerId_), QStringLiteral("signal")).empty());
    EXPECT_FALSE(signaling_->received(QString::fromUtf8(hostId_), QStringLiteral("signal")).empty());

    // The controller ends: its own link closes without a reason, the host's with the end of the
    // channel or of the session, whichever reaches it first.
    controller_->tell("BYE");
    EXPECT_EQ(controller_->waitFor("CLOSED "), QByteArray("-"));
    const QByteArray hostEnd = host_->waitFor("CLOSED ").value_or(QByteArray());
    EXPECT_TRUE(hostEnd == RTCDataPipe::kInterruptedReason || hostEnd == "This remote connection has ended.")
        << hostEnd.toStdString();
    EXPECT_TRUE(waitUntil([this] { return signaling_->activeSessions().empty(); }, kPatience));
}

TEST_F(InternetLinkBetweenProcesses, AHostThatCannotAuthenticateThePeersSignalsEndsTheSession) {
    pair({QStringLiteral("--tamper-signal-mac")});
    EXPECT_EQ(host_->waitFor("CLOSED "), QByteArray("Peer authentication failed."))
        << host_->output().toStdString();
    // The host's end reaches the controller through the service.
    EXPECT_EQ(controller_->waitFor("CLOSED "), QByteArray("This remote connection has ended."))
        << controller_->output().toStdString();
    EXPECT_FALSE(host_->saw("READY"));
    EXPECT_FALSE(controller_->saw("READY"));
    EXPECT_FALSE(host_->saw("CONTROL "));
}

}  // namespace
}  // namespace brimvale
