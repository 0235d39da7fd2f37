// Computer audio and the remote microphone between the controller and the real host controller in
// a second process, both on the private sound server of the "pulseaudio" fixture: a tone a program
// plays on the host reaches the controller's player, and the controller's voice is heard by a
// program recording from the host's virtual input.
#include "remote/client/host_process_fixture.h"

#include "media/controller_microphone_recording.h"
#include "media/remote_microphone_client.h"
#include "media/system_audio_client.h"
#include "media/system_audio_player.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <numbers>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using namespace host_process_test;
using ::brimvale::testing::waitUntil;

// Samples louder than this count as sound rather than silence.
constexpr int kLoud = 2000;

int loudSamples(const QByteArray& pcm) {
    const auto* samples = reinterpret_cast<const std::int16_t*>(pcm.constData());
    int loud = 0;
    for (qsizetype i = 0; i < pcm.size() / 2; ++i) {
        loud += std::abs(samples[i]) > kLoud ? 1 : 0;
    }
    return loud;
}

// What the controller's player was given; any thread.
class RecordingPlayback final : public SystemAudioPlayback {
public:
    void enqueue(const QByteArray& payload) override {
        const std::scoped_lock guard(lock_);
        loud_ += loudSamples(payload);
    }
    void stop() override {}
    int loud() const {
        const std::scoped_lock guard(lock_);
        return loud_;
    }

private:
    mutable std::mutex lock_;
    int loud_ = 0;
};

// This computer's microphone, saying a 440 Hz tone at half scale in blocks of 100 ms for as long
// as it records.
class ToneMicrophone final : public ControllerMicrophoneRecording {
public:
    QCoro::Task<> ensurePermission() override { co_return; }
    QCoro::Task<> start(Sink sink) override {
        if (!timer_) {
            sink_ = std::move(sink);
            timer_ = std::make_unique<QTimer>();
            QObject::connect(timer_.get(), &QTimer::timeout, [this] { speak(); });
            timer_->start(100);
        }
        co_return;
    }
    void stop() override {
        timer_.reset();
        sink_ = nullptr;
    }
    bool recording() const { return timer_ != nullptr; }

private:
    void speak() {
        QByteArray block(9600, Qt::Uninitialized);
        auto* samples = reinterpret_cast<std::int16_t*>(block.data());
        for (int i = 0; i < 4800; ++i, ++phase_) {
            samples[i] =
                static_cast<std::int16_t>(16384 * std::sin(2 * std::numbers::pi * 440 * phase_ / 48000.0));
        }
        if (sink_) {
            sink_(block);
        }
    }

    Sink sink_;
    std::unique_ptr<QTimer> timer_;
    std::int64_t phase_ = 0;
};

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A tone long enough to outlast the test, played by paplay on the default output.
class Tone {
public:
    Tone() {
        const QString wav = folder_.filePath(QStringLiteral("tone.wav"));
        QProcess make;
        make.start(QStringLiteral("ffmpeg"),
                   {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=120", "-ar", "48000",
                    "-ac", "2", wav});
        make.waitForFinished(60000);
        player_.start(QStringLiteral("paplay"), {wav});
    }
    ~Tone() {
        player_.kill();
        player_.waitForFinished(10000);
    }

private:
    QTemporaryDir folder_;
    QProcess player_;
};

class RemoteClientAudioWithHostProcessTest : public RemoteClientAgainstHostProcessTest {
protected:
    void beforeHost() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            << "the host needs the fixture's sound server";
        hostOptions_ = {QStringLiteral("--audio")};
    }

    void TearDown() override {
        clients_.clear();
        RemoteClientAgainstHostProcessTest::TearDown();
    }

    // A session showing the host's desktop, with this computer's microphone linked to it.
    void startWithTheMicrophone(RemoteClient& client) {
        int decoded = 0;
        const auto counting =
            QObject::connect(&client, &RemoteClient::frameDecoded, [&decoded] { ++decoded; });
        client.connect(loopback(), code_);
        expectConnected(client);
        ASSERT_TRUE(waitUntil([&] { return !client.displays().empty(); }, kPatience)) << "no catalogue";
        client.start(displayConfiguration(client.displays().front().id));
        ASSERT_TRUE(
            waitUntil([&] { return (client.streaming() && decoded > 0) || client.error(); }, kPatience))
            << "no picture of the host's desktop";
        QObject::disconnect(counting);
        ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();
        ASSERT_TRUE(waitUntil([&] { return microphone_.ready(); }, kPatience))
            << microphone_.status().toStdString();
    }

    // A program on the host records from its virtual input: this computer records while it does,
    // and the program hears the tone.
    void expectTheHostHearsThisMicrophone() {
        QTemporaryDir folder;
        const QString wav = folder.filePath(QStringLiteral("voice.wav"));
        QProcess record;
        record.start(QStringLiteral("parecord"),
                     {"-d", "brimvale_mic", "--format=s16le", "--rate=48000", "--channels=1", wav});
        ASSERT_TRUE(waitUntil([&] { return microphone_.recording(); }, kPatience))
            << microphone_.status().toStdString();
        EXPECT_TRUE(voice_->recording());
        ASSERT_TRUE(
            waitUntil([&] { return QFileInfo(wav).size() > 96000 || !microphone_.recording(); }, kPatience));
        record.terminate();
        ASSERT_TRUE(record.waitForFinished(30000));
        ASSERT_TRUE(waitUntil([&] { return !voice_->recording(); }, kPatience))
            << "the demand ends with the recording; the microphone says: "
            << microphone_.status().toStdString();
        QFile file(wav);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_GT(loudSamples(file.readAll().mid(44)), 4800)
            << "the tone reached the host's recording; the microphone says: "
            << microphone_.status().toStdString();
    }

    std::shared_ptr<RecordingPlayback> player_ = std::make_shared<RecordingPlayback>();
    SystemAudioClient audio_{SystemAudioClient::Dependencies{nullptr, player_, nullptr, HostClock::system()}};
    std::shared_ptr<ToneMicrophone> voice_ = std::make_shared<ToneMicrophone>();
    RemoteMicrophoneClient microphone_{voice_};
};

TEST_F(RemoteClientAudioWithHostProcessTest, TheHostsSoundPlaysHereAndThisMicrophoneIsHeardThere) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"), nullptr, &audio_, &microphone_);
    int decoded = 0;
    QObject::connect(&client, &RemoteClient::frameDecoded, [&decoded] { ++decoded; });
    client.connect(loopback(), code_);
    expectConnected(client);
    EXPECT_TRUE(audio_.available()) << "the host's welcome offers its audio channel";
    EXPECT_TRUE(microphone_.available());
    EXPECT_FALSE(audio_.enabled()) << "nothing plays before there is a picture";

    ASSERT_TRUE(waitUntil([&] { return !client.displays().empty(); }, kPatience)) << "no catalogue";
    client.start(displayConfiguration(client.displays().front().id));
    ASSERT_TRUE(waitUntil([&] { return (client.streaming() && decoded > 0) || client.error(); }, kPatience))
        << "no picture of the host's desktop";
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();

    // Computer audio: the first picture opened the side link; what a program plays on the host
    // comes out of this computer's player.
    ASSERT_TRUE(waitUntil([&] { return audio_.enabled(); }, kPatience)) << audio_.status().toStdString();
    {
        Tone tone;
        ASSERT_TRUE(waitUntil([&] { return player_->loud() > 48000; }, kPatience))
            << "the host's tone never reached the player: " << audio_.status().toStdString();
    }

    // The microphone: its side link is bound to the stream on screen; this computer records only
    // while a program on the host records from the virtual input, and that program hears it.
    ASSERT_TRUE(waitUntil([&] { return microphone_.ready(); }, kPatience))
        << microphone_.status().toStdString();
    EXPECT_FALSE(voice_->recording()) << "nobody records on the host yet";
    ASSERT_TRUE(waitUntil(
        [] { return run(QStringLiteral("pactl"), {"get-default-source"}) == "brimvale_mic"; }, kPatience))
        << "the host's virtual input is not the default one";
    ASSERT_NO_FATAL_FAILURE(expectTheHostHearsThisMicrophone());

    // The end of the session lets both go: no link, no token kept for the next host.
    client.disconnect();
    EXPECT_FALSE(audio_.enabled());
    EXPECT_FALSE(audio_.available());
    EXPECT_FALSE(microphone_.available());
    EXPECT_FALSE(microphone_.ready());
    EXPECT_FALSE(host_->waitForLine("CONTROLLER -", kPatience).isEmpty()) << host_->output().toStdString();
}

// The pipe sources of the host's virtual input loaded on the sound server.
int microphoneInputs() {
    return static_cast<int>(run(QStringLiteral("pactl"), {"list", "short", "modules"})
                                .split('\n')
                                .filter(QStringLiteral("source_name=brimvale_mic"))
                                .size());
}

// The host is killed while a program records this computer's voice from its virtual input, and
// started again over the same home. Its next session's microphone is heard as the first one
// was (the killed run's input, still loaded, is not taken for the new run's), and the end of that
// session leaves no input of ours and gives back the input the host had before.
TEST_F(RemoteClientAudioWithHostProcessTest, AHostKilledWhileItHeardThisMicrophoneHearsItAgainAfterARestart) {
    const QString before = run(QStringLiteral("pactl"), {"get-default-source"});
    ASSERT_NE(before, QStringLiteral("brimvale_mic")) << "left over from before";
    RemoteClient& first = makeClient(*controller_, QStringLiteral("Desk"), nullptr, &audio_, &microphone_);
    ASSERT_NO_FATAL_FAILURE(startWithTheMicrophone(first));

    QTemporaryDir folder;
    QProcess record;
    record.start(QStringLiteral("parecord"), {"-d", "brimvale_mic", "--format=s16le", "--rate=48000",
                                              "--channels=1", folder.filePath(QStringLiteral("voice.wav"))});
    ASSERT_TRUE(waitUntil([&] { return microphone_.recording(); }, kPatience))
        << microphone_.status().toStdString();
    host_->stop(SIGKILL);
    record.terminate();
    ASSERT_TRUE(record.waitForFinished(30000));
    ASSERT_TRUE(waitUntil([&] { return !first.connected(); }, kPatience)) << "the session outlived its host";
    ASSERT_EQ(microphoneInputs(), 1) << "the killed host's input was not left behind";
    ASSERT_EQ(run(QStringLiteral("pactl"), {"get-default-source"}), QStringLiteral("brimvale_mic"));

    ASSERT_NO_FATAL_FAILURE(startHost());
    RemoteClient& second = makeClient(*controller_, QStringLiteral("Desk"), nullptr, &audio_, &microphone_);
    ASSERT_NO_FATAL_FAILURE(startWithTheMicrophone(second));
    EXPECT_EQ(microphoneInputs(), 1);
    ASSERT_NO_FATAL_FAILURE(expectTheHostHearsThisMicrophone());

    second.disconnect();
    EXPECT_FALSE(host_->waitForLine("CONTROLLER -", kPatience).isEmpty()) << host_->output().toStdString();
    EXPECT_TRUE(waitUntil([] { return microphoneInputs() == 0; }, kPatience)) << "an input of ours stays";
    EXPECT_EQ(run(QStringLiteral("pactl"), {"get-default-source"}), before);
}

}  // namespace
}  // namespace brimvale
