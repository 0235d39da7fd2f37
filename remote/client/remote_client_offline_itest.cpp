// Connecting over the internet from a computer with no network address to offer: the whole test
// runs again, as a process of its own, in a network namespace whose only interface is loopback
// (testing/netns/with-loopback-only), where the stand-in service and the host process meet on
// 127.0.0.1 as everywhere else. This controller's peer sessions gather as the application's do,
// on every interface but loopback, so they would have nothing to offer the host: the controller's
// window says so at once, instead of waiting out the request and blaming the other computer.
#include "remote/client/host_process_fixture.h"

#include <QCoreApplication>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using namespace host_process_test;
using ::brimvale::testing::waitUntil;

const QString kNoAddress = QStringLiteral(
    "This computer has no network address to offer the other computer. Connect it to a network, then try "
    "again.");

class RemoteClientWithoutANetworkAddressTest : public RemoteClientOverTheInternetToHostProcessTest {
protected:
    void SetUp() override {
        RemoteClientOverTheInternetToHostProcessTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // As the application makes its link: no addresses given, so every interface but loopback.
        const WebRTCSession::Options everywhere;
        InternetService::Dependencies d;
        d.account = controller_.get();
        d.keyStorage = controllerComputer_.key;
        d.defaults = &defaults_;
        d.clock = DiagnosticsClock::system();
        d.makeSocket = SignalingWebSocket::factory();
        d.makePeerSession = WebRTCSession::factory(internetTestDiagnostics(), everywhere);
        d.baseAddress = environment_.originText();
        d.hasAddressToOffer = WebRTCSession::addressCheck(everywhere);
        internet_ = std::make_unique<InternetService>(std::move(d));
    }
};

// Runs only inside the namespace that the test below makes for it.
TEST_F(RemoteClientWithoutANetworkAddressTest, DISABLED_InsideTheNamespace) {
    ASSERT_FALSE(WebRTCSession::addressCheck({})()) << "this process is not in a namespace of loopback only";
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"), internet_.get());
    QElapsedTimer asked;
    asked.start();
    client.connectOverInternet(hostDeviceID_, code_);
    ASSERT_TRUE(waitUntil([&] { return client.error().has_value() || client.connected(); }, kPatience));
    EXPECT_EQ(client.error().value_or(QString()).toStdString(), kNoAddress.toStdString());
    EXPECT_LT(asked.elapsed(), 20'000) << "said at once, not after the request's minute";
    EXPECT_FALSE(client.connected());
}

TEST(RemoteClientWithoutANetworkAddress, SaysAtOnceThatThisComputerHasNoAddressToOffer) {
    QProcess inside;
    inside.setProcessChannelMode(QProcess::MergedChannels);
    inside.start(QStringLiteral(BRIMVALE_WITH_LOOPBACK_ONLY),
                 {QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral(
                      "--gtest_filter=RemoteClientWithoutANetworkAddressTest.DISABLED_InsideTheNamespace")});
    ASSERT_TRUE(inside.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return inside.state() == QProcess::NotRunning; }, 240s));
    const QByteArray output = inside.readAll();
    EXPECT_EQ(inside.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
}  // namespace brimvale
