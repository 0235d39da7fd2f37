// The remote microphone end to end in one process: RemoteMicrophoneClient opens its side link
// over real TLS on loopback to SystemAudioHost's listener, the test plays the host controller
// that vets the "microphoneAttach" and hands the link to RemoteMicrophoneHost, and stand-ins
// play the virtual input and the local recorder. Also the PCM converter's rules.
#include "core/run_sync.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/remote_microphone_wire.h"
#include "link/wire/tolm_error.h"
#include "link/wire/tolm_message.h"
#include "media/controller_microphone_recording.h"
#include "media/manual_media_clock.h"
#include "media/media_task_count.h"
#include "media/microphone_pcm_converter.h"
#include "media/remote_microphone_client.h"
#include "media/remote_microphone_host.h"
#include "media/remote_microphone_output.h"
#include "media/system_audio_host.h"
#include "platform/dispatch/network_thread.h"
#include "platform/net/tls_psk_network.h"
#include "testing/support/wait_until.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>

namespace brimvale {
namespace {

using testing::waitUntil;

// The host owns the output, so the test keeps this state apart and shares it with FakeOutput. A
// test sets prepareFailure and capturing; the fake fills in the rest.
struct OutputState {
    int prepares = 0;
    std::optional<QString> prepareFailure;
    bool active = false;
    bool capturing = false;
    std::vector<QByteArray> written;
    int releases = 0;
    int leaseEnds = 0;
};

class FakeOutput final : public RemoteMicrophoneOutput {
public:
    explicit FakeOutput(std::shared_ptr<OutputState> state) : state_(std::move(state)) {}
    QCoro::Task<> prepare() override {
        // Counted before the failure check, so a failed attempt counts too. The throw leaves
        // active as it was, and because this is a coroutine the error reaches the caller when it
        // awaits the task.
        ++state_->prepares;
        if (state_->prepareFailure) {
            throw TolmError(*state_->prepareFailure);
        }
        state_->active = true;
        co_return;
    }
    void release() override {
        ++state_->releases;
        state_->active = false;
    }
    bool isActive() override { return state_->active; }
    bool isCapturing() override { return state_->capturing; }
    void write(const QByteArray& block) override { state_->written.push_back(block); }
    void endLease() override { ++state_->leaseEnds; }

private:
    std::shared_ptr<OutputState> state_;
};

// Plays the local recorder without a device. The fixture shares it with the client, so a test can
// push blocks into sink as if they had just been recorded.
class FakeRecorder final : public ControllerMicrophoneRecording {
public:
    QCoro::Task<> ensurePermission() override {
        ++permissionAsks;
        if (!permitted) {
            throw TolmError(QString::fromLatin1(kPermissionText));
        }
        co_return;
    }
    QCoro::Task<> start(Sink newSink) override {
        // A second start while running changes nothing: the first sink stays and starts is not
        // raised. Permission comes next and startFailure last, so either error leaves running
        // false and no sink stored.
        if (running) {
            co_return;
        }
        co_await ensurePermission();
        if (startFailure) {
            throw TolmError(*startFailure);
        }
        sink = std::move(newSink);
        running = true;
        ++starts;
    }
    void stop() override {
        // After a stop the sink is empty, so a test may call it only while the recorder runs.
        running = false;
        sink = nullptr;
    }

    bool permitted = true;
    std::optional<QString> startFailure;
    bool running = false;
    int starts = 0;
    int permissionAsks = 0;
    Sink sink;
};

QString scopeText(const QString& token, const TolmMessage& attach) {
    // With token T, no workspace and generation 7 this gives "T/legacy/7". A missing generation is
    // written as 0.
    return token + QLatin1Char('/') + attach.workspaceID.value_or(QStringLiteral("legacy")) + QLatin1Char('/') +
           QString::number(attach.streamGeneration.value_or(0));
}

class MicrophoneFixture : public ::testing::Test {
protected:
    MicrophoneFixture() {
        // Set before the listener opens, so no link can arrive without it. Returning false refuses
        // the link, and a refused link leaves no entry in attachedIDs_.
        audio_.onOtherAttachment = [this](std::shared_ptr<TolmConnection> link, const TolmMessage& message) {
            // What the host controller checks before it hands a link over.
            if (!message.audioToken || *message.audioToken != audio_.token() || !message.microphone ||
                message.microphone->op != QLatin1String(RemoteMicrophoneWire::kAttach) ||
                QUuid::fromString(message.microphone->id).isNull()) {
                return false;
            }
            attachedIDs_.push_back(message.microphone->id);
            // The link is moved away here. The scope text lets the host tell streams apart:
            // generations 7 and 8 of one workspace give different texts.
            microphone_.attach(std::move(link), message.microphone->id, scopeText(audio_.token(), message));
            return true;
        };
        port_ = runSync(audio_.openSessionListener());
    }
    ~MicrophoneFixture() override {
        // The order matters. The client goes first so that it opens no further links, and audio_
        // is stopped before microphoneOwner_ is reset because its callback uses microphone_. Once
        // the owners are reset, the references audio_ and microphone_ must not be used.
        client_.reset();
        microphone_.stopInput();
        audio_.stop(true);
        microphoneOwner_.reset();
        audioOwner_.reset();
        // Work already queued on the network thread runs out before the task count is awaited and
        // before the members it may use are destroyed.
        NetworkThread::instance().waitForPosted();
        // Every watchdog, retry and link task of this test ends before the next test.
        EXPECT_TRUE(waitUntil([] { return MediaTaskCount::running() == 0; }));
    }

    RemoteMicrophoneClient::Factory factory() {
        // Token and port are read at each call, not when the factory is made. Each call is
        // counted, so connectionsMade_ includes retries.
        return [this]() {
            ++connectionsMade_;
            return TolmConnection::make(network_.connect(QStringLiteral("127.0.0.1"), port_,
                                                         TolmConnection::makeParameters(audio_.token())));
        };
    }
    RemoteMicrophoneClient& makeClient(std::vector<std::chrono::milliseconds> delays =
                                           RemoteMicrophoneClient::controllerRetryDelays(),
                                       HostClock clock = HostClock::system()) {
        // Replaces a client made earlier in the same test. Tests that need quick retries pass
        // short delays; the others take the controller's own.
        client_ = std::make_unique<RemoteMicrophoneClient>(recorder_, std::move(delays), std::move(clock));
        client_->onNotice = [this](const QString& text) { notices_.push_back(text); };
        return *client_;
    }

    // Declared first and therefore destroyed last, because the audio host keeps a pointer to it.
    TlsPskNetwork network_;
    std::unique_ptr<SystemAudioHost> audioOwner_ =
        std::make_unique<SystemAudioHost>(SystemAudioHost::Options{0, QHostAddress::LocalHost, &network_, HostClock::system()});
    SystemAudioHost& audio_ = *audioOwner_;
    // Must stay above microphoneOwner_, whose initializer copies this pointer into the fake
    // output.
    std::shared_ptr<OutputState> output_ = std::make_shared<OutputState>();
    ManualMediaClock hostTime_;
    bool manualHostTime_ = false;
    std::unique_ptr<RemoteMicrophoneHost> microphoneOwner_ =
        std::make_unique<RemoteMicrophoneHost>(std::make_unique<FakeOutput>(output_), HostClock::system());
    RemoteMicrophoneHost& microphone_ = *microphoneOwner_;
    std::shared_ptr<FakeRecorder> recorder_ = std::make_shared<FakeRecorder>();
    std::unique_ptr<RemoteMicrophoneClient> client_;
    std::vector<QString> notices_;
    std::vector<QString> attachedIDs_;
    int connectionsMade_ = 0;
    quint16 port_ = 0;
};

TEST_F(MicrophoneFixture, TheHostsDemandStartsAndStopsRecordingAndBlocksReachTheInput) {
    // The input is prepared before the client connects, so the link finds an active output and the
    // client can become ready.
    microphone_.prepareInput();
    RemoteMicrophoneClient& client = makeClient();
    client.configure(audio_.token(), factory());
    client.updateScope(std::nullopt, 7);
    EXPECT_EQ(client.status(), QStringLiteral("Connecting microphone…"));
    ASSERT_TRUE(waitUntil([&] { return client.ready(); }));
    EXPECT_EQ(client.status(), QStringLiteral("Voice will use this device’s microphone"));
    EXPECT_TRUE(microphone_.canStartVoice());
    EXPECT_FALSE(client.recording()) << "ready alone records nothing";
    ASSERT_EQ(attachedIDs_.size(), 1u);
    EXPECT_EQ(attachedIDs_[0], client.linkID());
    // Upper-casing changes nothing, which shows that the id is already written in capitals.
    EXPECT_EQ(client.linkID(), client.linkID().toUpper());

    // Only the host sees this flag. The client starts its recorder because the host passes the
    // demand over the link, hence the wait.
    output_->capturing = true;  // a program starts recording from the virtual input
    ASSERT_TRUE(waitUntil([&] { return client.recording(); }));
    EXPECT_EQ(client.status(), QStringLiteral("Using this device’s microphone"));
    ASSERT_TRUE(recorder_->sink);

    // 9600 bytes are 4800 samples of 16 bits, or 100 ms of 48 kHz mono, and the largest block the
    // host takes.
    const QByteArray largest(9600, 'a');
    recorder_->sink(QByteArray(3, 'b'));  // odd: the host drops it
    recorder_->sink(largest);
    ASSERT_TRUE(waitUntil([&] { return !output_->written.empty(); }));
    // One byte over the limit, so it must not arrive. The link keeps order: once the two-byte
    // block sent after it is written, this one was dropped and is not merely late.
    recorder_->sink(QByteArray(9601, 'c'));
    recorder_->sink(QByteArray(2, 'd'));
    ASSERT_TRUE(waitUntil([&] { return output_->written.size() == 2; }));
    EXPECT_EQ(output_->written, (std::vector<QByteArray>{largest, QByteArray(2, 'd')}));

    output_->capturing = false;
    ASSERT_TRUE(waitUntil([&] { return !client.recording(); }));
    EXPECT_FALSE(recorder_->running);
    EXPECT_EQ(client.status(), QStringLiteral("Voice will use this device’s microphone"));
    EXPECT_TRUE(notices_.empty());
}

TEST_F(MicrophoneFixture, AVoiceRequestConnectsRecordsAndHoldsTheMicrophoneUntilItEnds) {
    microphone_.prepareInput();
    RemoteMicrophoneClient& client = makeClient();
    client.configure(audio_.token(), factory());
    client.updateScope(QStringLiteral("workspace-1"), 3);
    // Nothing waits for ready() first: the request itself sees the connection through. It throws
    // here if that fails.
    runSync(client.prepareForVoice());
    // output_->capturing stays false in this test, so the voice hold alone accounts for the
    // recording.
    EXPECT_TRUE(client.recording());
    EXPECT_TRUE(recorder_->running);
    // The host keeps saying nobody records; the hold keeps the recording through its ticks.
    for (int tick = 0; tick < 3; ++tick) {
        const QString id = client.linkID();
        ASSERT_TRUE(waitUntil([&] { return microphone_.ready(); }));
    }
    EXPECT_TRUE(client.recording());
    client.endVoiceHold();
    // Read without a wait, because ending the hold stops the recorder before the call returns.
    EXPECT_FALSE(client.recording());
    EXPECT_FALSE(recorder_->running);
}

TEST_F(MicrophoneFixture, AFailedPreparationReachesTheControllerAsItsSentence) {
    const QString text = QStringLiteral(
        "Install the Brimvale remote microphone component on the controlled computer, then restart control. The "
        "computer's own microphone will not be used as a fallback.");
    // Set before prepareInput(), since the fake reads it while preparing. The error it throws is
    // kept as the host's inputError and travels over the link to become the client's status and
    // its one notice.
    output_->prepareFailure = text;
    microphone_.prepareInput();
    RemoteMicrophoneClient& client = makeClient();
    client.configure(audio_.token(), factory());
    client.updateScope(std::nullopt, 1);
    ASSERT_TRUE(waitUntil([&] { return client.status() == text; }));
    EXPECT_EQ(notices_, std::vector<QString>{text});
    EXPECT_FALSE(client.ready());
    EXPECT_EQ(connectionsMade_, 1) << "an error from the host is not retried";
    EXPECT_EQ(microphone_.inputError(), text);
}

TEST_F(MicrophoneFixture, ALinkForAnotherStreamIsRefusedWhileThePreviousStillRecords) {
    microphone_.prepareInput();
    RemoteMicrophoneClient& client = makeClient();
    client.configure(audio_.token(), factory());
    client.updateScope(std::nullopt, 7);
    ASSERT_TRUE(waitUntil([&] { return client.ready(); }));
    // Kept to compare later: an unchanged id means the link was kept, a different one that a new
    // link was opened.
    const QString firstID = client.linkID();

    client.updateScope(std::nullopt, 7);
    EXPECT_EQ(client.linkID(), firstID) << "the same scope keeps its link";

    output_->capturing = true;
    ASSERT_TRUE(waitUntil([&] { return client.recording(); }));
    // Only the generation changes, from 7 to 8. That is another scope, so the client opens a new
    // link while the host still records for the old one.
    client.updateScope(std::nullopt, 8);
    ASSERT_TRUE(waitUntil([&] { return client.status() == QString::fromLatin1(RemoteMicrophoneHost::kStillRecordingText); }));
    EXPECT_EQ(notices_, std::vector<QString>{QString::fromLatin1(RemoteMicrophoneHost::kStillRecordingText)});
    // The new link passed the fixture's checks and was handed over, so the refusal came from the
    // microphone host itself.
    EXPECT_NE(attachedIDs_.back(), firstID);

    // After the input stopped and was prepared again, the new stream is taken.
    microphone_.stopInput();
    // One release, made by stopInput(): the refusal before it did not release the output.
    EXPECT_EQ(output_->releases, 1);
    microphone_.prepareInput();
    // An error from the host ends the automatic attempts, so it takes a voice request to connect
    // again.
    runSync(client.prepareForVoice());
    EXPECT_TRUE(client.ready());
    EXPECT_TRUE(client.recording());
}

TEST_F(MicrophoneFixture, TheClientRetriesFiveTimesThenGivesUpOnce) {
    // Five delays allow five retries after the first attempt, six attempts in all. One millisecond
    // each keeps the test short.
    RemoteMicrophoneClient& client = makeClient(std::vector<std::chrono::milliseconds>(5, std::chrono::milliseconds(1)));
    int attempts = 0;
    // A null connection stands for an attempt that failed at once.
    client.configure(audio_.token(), [&]() -> std::shared_ptr<TolmConnection> {
        ++attempts;
        return nullptr;
    });
    client.updateScope(std::nullopt, 1);
    const QString spent = QStringLiteral("Remote microphone connection unavailable. Tap a voice button to retry.");
    ASSERT_TRUE(waitUntil([&] { return client.status() == spent; }));
    EXPECT_EQ(attempts, 6);
    EXPECT_EQ(notices_, std::vector<QString>{spent});

    // A voice request starts the count again, and fails with the sentence the client gave up with.
    EXPECT_THROW(runSync(client.prepareForVoice()), TolmError);
    // The first round made 6 attempts and the voice request makes another 6, so the total is 12.
    ASSERT_TRUE(waitUntil([&] { return attempts == 12; }));
}

TEST_F(MicrophoneFixture, AVoiceRequestFailsEarlyWithoutTokenPermissionOrScope) {
    RemoteMicrophoneClient& client = makeClient();
    // Without a token the client can't attach, and the voice request asks for an update instead of
    // trying.
    client.configure(QString(), factory());
    try {
        runSync(client.prepareForVoice());
        FAIL();
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Update Brimvale on the computer to use this device’s microphone."));
    }

    client.configure(audio_.token(), factory());
    client.updateScope(std::nullopt, 2);
    // A token alone is not enough: with the scope cleared there is no stream to attach to.
    client.clearScope();
    try {
        runSync(client.prepareForVoice());
        FAIL();
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Microphone disconnected"));
    }

    recorder_->permitted = false;
    client.updateScope(std::nullopt, 2);
    client.clearScope();
    client.updateScope(std::nullopt, 3);
    const int before = connectionsMade_;
    client.clearScope();
    // Clearing forgets the scope, so setting the same one again opens a new connection. This
    // happens inside the call, which is why the count can be read on the next line without a wait.
    client.updateScope(std::nullopt, 3);
    const int made = connectionsMade_;
    try {
        runSync(client.prepareForVoice());
        FAIL();
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(), QString::fromLatin1(ControllerMicrophoneRecording::kPermissionText));
    }
    EXPECT_EQ(connectionsMade_, made) << "no connection attempt after a refused permission";
    EXPECT_GT(made, before);

    // Permission is still refused at this point, so getting this sentence shows that
    // unavailability is checked before permission.
    client.markUnavailable(QStringLiteral("Audio is off on the computer."));
    EXPECT_EQ(client.status(), QStringLiteral("Audio is off on the computer."));
    try {
        runSync(client.prepareForVoice());
        FAIL();
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Audio is off on the computer."));
    }
}

TEST_F(MicrophoneFixture, ARecorderThatCannotStartShowsItsSentenceAndKeepsTheLink) {
    recorder_->startFailure = QStringLiteral("The microphone could not be recorded: No such entity");
    microphone_.prepareInput();
    RemoteMicrophoneClient& client = makeClient();
    client.configure(audio_.token(), factory());
    client.updateScope(std::nullopt, 4);
    ASSERT_TRUE(waitUntil([&] { return client.ready(); }));
    // The host's demand makes the client call start(), which throws. The client reports that error
    // but keeps the link, so ready() stays true while recording() stays false.
    output_->capturing = true;
    ASSERT_TRUE(waitUntil([&] { return !notices_.empty(); }));
    EXPECT_EQ(notices_[0], *recorder_->startFailure);
    EXPECT_EQ(client.status(), *recorder_->startFailure);
    EXPECT_TRUE(client.ready());
    EXPECT_FALSE(client.recording());
}

TEST(MicrophonePCMConverter, TakesRatesFrom8To192KilohertzAndOneTo32Channels) {
    struct Case {
        int rate;
        int channels;
        bool accepted;
    };
    // The limits are inclusive: 8000 and 192000 Hz pass while 7999 and 192001 fail. 0 and 33
    // channels fall just outside 1 to 32.
    const Case cases[] = {{8000, 1, true},    {192000, 2, true}, {7999, 1, false},
                          {192001, 1, false}, {48000, 0, false}, {48000, 33, false}};
    for (const Case& c : cases) {
        const PcmFormat format{PcmFormat::Sample::f32, c.rate, c.channels};
        if (c.accepted) {
            EXPECT_NO_THROW(MicrophonePCMConverter{format}) << c.rate << " " << c.channels;
        } else {
            try {
                MicrophonePCMConverter converter(format);
                // Reached only when the constructor did not throw. ADD_FAILURE lets the loop go
                // on, so the remaining cases are still checked.
                ADD_FAILURE() << c.rate << " " << c.channels;
            } catch (const TolmError& error) {
                EXPECT_EQ(error.message(), QString::fromLatin1(MicrophonePCMConverter::kNoFormatText));
            }
        }
    }
}

TEST(MicrophonePCMConverter, CutsSamplesIntoBlocksOf9600Bytes) {
    // 9602 bytes give one full block and a rest of 2. An exact multiple leaves no empty block at
    // the end, and empty input gives no blocks.
    EXPECT_EQ(MicrophonePCMConverter::blocks(QByteArray(9602, 'x')),
              (std::vector<QByteArray>{QByteArray(9600, 'x'), QByteArray(2, 'x')}));
    EXPECT_EQ(MicrophonePCMConverter::blocks(QByteArray(9600, 'x')), std::vector<QByteArray>{QByteArray(9600, 'x')});
    EXPECT_TRUE(MicrophonePCMConverter::blocks(QByteArray()).empty());
}

QByteArray floatTone(int frames, int channels, int rate, float frequency) {
    // Four bytes per float sample, with the channels interleaved. The cast comes first so that the
    // product is computed in qsizetype and not in int.
    QByteArray bytes(static_cast<qsizetype>(frames) * channels * 4, Qt::Uninitialized);
    auto* samples = reinterpret_cast<float*>(bytes.data());
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Each channel gets the same value, so mixing them down to mono keeps the level at
            // 0.5.
            samples[i * channels + c] = 0.5f * std::sin(2.0f * 3.14159265f * frequency * static_cast<float>(i) / static_cast<float>(rate));
        }
    }
    return bytes;
}

TEST(MicrophonePCMConverter, ResamplesAndMixesDownAcrossBuffersOfOneRecording) {
    const PcmFormat input{PcmFormat::Sample::f32, 44100, 2};
    MicrophonePCMConverter converter(input);
    const QByteArray second = floatTone(44100, 2, 44100, 440.0f);
    qsizetype total = 0;
    qint16 peak = 0;
    // One frame is 8 bytes, two channels of 4, so 882 frames are 7056 bytes or 20 ms. The second
    // of sound goes in as 50 such buffers through one converter, which carries its filter state
    // from one to the next.
    for (qsizetype offset = 0; offset < second.size(); offset += 882 * 8) {
        for (const QByteArray& block : converter.convert(second.mid(offset, 882 * 8), input)) {
            EXPECT_LE(block.size(), 9600);
            EXPECT_EQ(block.size() % 2, 0);
            total += block.size();
            const auto* samples = reinterpret_cast<const qint16*>(block.constData());
            for (qsizetype i = 0; i < block.size() / 2; ++i) {
                peak = std::max<qint16>(peak, samples[i]);
            }
        }
    }
    // One second in, about one second of 48 kHz mono out (less what the filter still holds).
    EXPECT_GT(total, 2 * 47000);
    EXPECT_LE(total, 2 * 48000);
    // Half of the 16-bit scale is 0.5 × 32768 = 16384; the tolerance leaves room for the filter.
    EXPECT_NEAR(peak, 16384, 1200) << "a tone at half scale stays at half scale";

    // A buffer in another format than the converter was made for gives no blocks. The same goes
    // for an empty buffer and for one of 16385 frames; none of them throws.
    EXPECT_TRUE(converter.convert(second.left(882 * 8), PcmFormat{PcmFormat::Sample::f32, 48000, 2}).empty());
    EXPECT_TRUE(converter.convert(QByteArray(), input).empty());
    EXPECT_TRUE(converter.convert(floatTone(16385, 2, 44100, 440.0f), input).empty());
}

}  // namespace
}  // namespace brimvale
