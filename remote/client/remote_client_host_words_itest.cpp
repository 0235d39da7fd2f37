// A sentence the host process sends with a value in it reaches the controller as the host wrote
// it, and the controller's own screens show it in this desktop's words: the host's computer-audio
// port is taken, its "welcome" says so, and the session tools read it as a sentence about the
// controlled computer, not about a Mac.
#include "remote/client/host_process_fixture.h"

#include "media/system_audio_client.h"
#include "remote/client/screens/session_tools_view.h"

#include <QLabel>

#include <QTcpServer>
#include <algorithm>

namespace brimvale {
namespace {

using namespace host_process_test;
using ::brimvale::testing::waitUntil;

class RemoteClientHostAudioPortTakenTest : public RemoteClientAgainstHostProcessTest {
protected:
    void beforeHost() override {
        ASSERT_TRUE(taken_.listen(QHostAddress::LocalHost, 0));
        hostOptions_ = {QStringLiteral("--audio"), QStringLiteral("--audio-port"),
                        QString::number(taken_.serverPort())};
    }

    QTcpServer taken_;
    // Outlives the controllers, which the fixture ends in its TearDown.
    SystemAudioClient audio_{SystemAudioClient::Dependencies{}};
};

TEST_F(RemoteClientHostAudioPortTakenTest, TheHostsSentenceWithItsPortIsShownInThisDesktopsWords) {
    SystemAudioClient& audio = audio_;
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"), nullptr, &audio);
    client.connect(loopback(), code_);
    expectConnected(client);
    const QString port = QString::number(taken_.serverPort());
    ASSERT_TRUE(waitUntil([&] { return audio.unavailableReason().has_value(); }, kPatience));
    EXPECT_EQ(audio.unavailableReason()->toStdString(),
              ("Could not open TCP port " + port +
               " for audio on the controlled Mac. Check the port and reconnect.")
                  .toStdString())
        << "the wire keeps the host's own text";

    SessionToolsView tools({}, &audio, nullptr, nullptr);
    tools.resize(300, 480);
    tools.show();
    const QList<QLabel*> labels = tools.findChildren<QLabel*>();
    const auto shown = std::find_if(labels.begin(), labels.end(), [&](const QLabel* label) {
        return label->text().contains(QStringLiteral("TCP port ") + port);
    });
    ASSERT_NE(shown, labels.end()) << "the tools show no word of the audio port";
    EXPECT_EQ((*shown)->text().toStdString(),
              ("Could not open TCP port " + port +
               " for audio on the controlled computer. Check the port and reconnect.")
                  .toStdString());
    client.disconnect();
}

}  // namespace
}  // namespace brimvale
