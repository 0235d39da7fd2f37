// What the host's "welcome" sets up of computer audio and the remote microphone, and what the
// end of the session leaves of them, against a host the test scripts over TLS on loopback.
#include "remote/client/scripted_host_fixture.h"

#include "core/error.h"
#include "core/run_sync.h"
#include "media/controller_microphone_recording.h"
#include "media/remote_microphone_client.h"
#include "media/system_audio_client.h"
#include "media/system_audio_player.h"
#include "remote/client/remote_assistant_channels.h"

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

class QuietPlayback final : public SystemAudioPlayback {
public:
    void enqueue(const QByteArray&) override {}
    void stop() override {}
};

class QuietRecorder final : public ControllerMicrophoneRecording {
public:
    QCoro::Task<> ensurePermission() override { co_return; }
    QCoro::Task<> start(Sink) override { co_return; }
    void stop() override {}
};

class RemoteClientMediaTest : public ScriptedHostFixture {
protected:
    void addDependencies(RemoteClient::Dependencies& d) override {
        d.audio = &audio_;
        d.microphone = &microphone_;
    }

    SystemAudioClient audio_{
        SystemAudioClient::Dependencies{nullptr, std::make_shared<QuietPlayback>(), nullptr, HostClock::system()}};
    RemoteMicrophoneClient microphone_{std::make_shared<QuietRecorder>()};
};

// 32 bytes in base64url, as a host's channel token is.
const QString kToken = QStringLiteral("q83vEjRWeJCrze8SNFZ4kKvN7xI0VniQq83vEjRWeJA");

TEST_F(RemoteClientMediaTest, TheWelcomeDecidesWhatIsOfferedAndTheEndOfTheSessionForgetsIt) {
    struct Case {
        const char* why;
        QStringList capabilities;
        std::optional<QString> token;
        std::optional<quint16> port;
        std::optional<QString> reason;
        bool audio;
        bool microphone;
    };
    const QStringList both{QStringLiteral("systemAudioV1"), QStringLiteral("remoteMicrophoneV1")};
    const Case cases[] = {
        {"a host that offers neither", {}, kToken, 9879, std::nullopt, false, false},
        {"both with a port and token", both, kToken, 9879, std::nullopt, true, true},
        {"only computer audio", {QStringLiteral("systemAudioV1")}, kToken, 9879, std::nullopt, true, false},
        // Without a port the address the session was opened to is used.
        {"both without a port", both, kToken, std::nullopt, std::nullopt, true, true},
        {"both without a token", both, std::nullopt, 9879, std::nullopt, false, false},
        {"both, with the host's reason", both, std::nullopt, std::nullopt,
         QStringLiteral("Audio is off on this computer."), false, false},
    };
    std::size_t attempt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case is a session of its own on a new link to the same host.
        client_->connect(SavedMacEndpoint::address(QStringLiteral("127.0.0.1")), kCode);
        ASSERT_TRUE(host_->next(QString(tolm_types::kHello), attempt++).has_value());
        TolmMessage welcome = welcomeWith(c.capabilities);
        if (c.capabilities.isEmpty()) {
            welcome.capabilities.reset();
        }
        welcome.audioToken = c.token;
        welcome.audioPort = c.port;
        welcome.audioUnavailableReason = c.reason;
        host_->send(welcome);
        ASSERT_TRUE(waitUntil([this] { return client_->connected(); }));
        EXPECT_EQ(audio_.available(), c.audio);
        EXPECT_EQ(microphone_.available(), c.microphone);
        if (c.reason) {
            EXPECT_EQ(audio_.unavailableReason(), c.reason);
            EXPECT_EQ(microphone_.unavailableReason(), c.reason);
            EXPECT_EQ(audio_.status(), *c.reason);
        }
        EXPECT_FALSE(audio_.enabled()) << "nothing is linked before the first picture";

        client_->disconnect();
        EXPECT_FALSE(audio_.available());
        EXPECT_FALSE(microphone_.available());
        EXPECT_FALSE(audio_.unavailableReason().has_value());
        EXPECT_FALSE(microphone_.unavailableReason().has_value());
    }
}

// A press of dictation or voice chat waits for this computer's microphone; one it cannot start is
// refused with the microphone's own sentence, and a microphone that is gone cancels it.
TEST(RemoteAssistantMicrophone, AVoiceActionIsRefusedWithTheMicrophonesSentence) {
    RemoteAssistantChannels channels;
    auto microphone = std::make_unique<RemoteMicrophoneClient>(std::make_shared<QuietRecorder>());
    channels.useMicrophone(*microphone);
    ASSERT_TRUE(channels.prepareMicrophone && channels.releaseMicrophone);
    RemoteAppAction dictation;
    dictation.operation = RemoteAppAction::Operation::startDictation;

    const auto refusal = [&]() -> QString {
        try {
            runSync(channels.prepareMicrophone(dictation));
        } catch (const CancellationError&) {
            return QStringLiteral("cancelled");
        } catch (const Error& error) {
            return error.message();
        }
        return QStringLiteral("started");
    };
    EXPECT_EQ(refusal(), QString::fromUtf8("Update Brimvale on the computer to use this device\u2019s microphone."))
        << "a host that offered no microphone";
    microphone->markUnavailable(QStringLiteral("The computer has no audio device."));
    EXPECT_EQ(refusal(), QStringLiteral("The computer has no audio device."));
    channels.releaseMicrophone(dictation);

    microphone.reset();
    EXPECT_EQ(refusal(), QStringLiteral("cancelled"));
    channels.releaseMicrophone(dictation);  // nothing left to let go, and no crash
}

}  // namespace
}  // namespace brimvale
