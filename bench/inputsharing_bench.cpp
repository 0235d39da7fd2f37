#include "core/user_defaults.h"
#include "platform/input/input_injector.h"
#include "sharing/input/capture/event_tap_input_sharing_capture.h"
#include "sharing/input/capture/fake_sharing_event_tap.h"
#include "sharing/input/capture/unavailable_input_sharing_capture.h"
#include "sharing/input/protocol/input_sharing_cipher.h"
#include "sharing/input/protocol/lan_input_radio.h"
#include "sharing/input/session/input_sharing_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QtEndian>

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {
namespace {

InputSharingMessage keyDown() {
    InputSharingMessage message;
    message.type = InputSharingMessage::keyDown;
    message.code = 0x0C;
    return message;
}

// OpenSSL's own rate for 40-byte ChaCha20-Poly1305 messages on this machine, in the same run, so
// the seal rate reads against it (the target is at least 0.9 of it). Run first: the seal below
// prints its share of this rate.
std::optional<double> opensslMessagesPerSecond() {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), {QStringLiteral("speed"), QStringLiteral("-evp"),
                                              QStringLiteral("chacha20-poly1305"), QStringLiteral("-aead"),
                                              QStringLiteral("-bytes"), QStringLiteral("40"),
                                              QStringLiteral("-seconds"), QStringLiteral("1")});
    if (!openssl.waitForFinished(60000)) {
        return std::nullopt;
    }
    const QString output = QString::fromUtf8(openssl.readAllStandardOutput() + openssl.readAllStandardError());
    // "Doing ChaCha20-Poly1305 for 1s on 40 size blocks: 5630295 ChaCha20-Poly1305's in 1.00s"
    const QRegularExpression ops(QStringLiteral(R"((\d+) \S+ (?:ops )?in ([\d.]+)s)"));
    const auto match = ops.match(output);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toDouble() / match.captured(2).toDouble();
}

double& opensslRate() {
    static double rate = 0;
    return rate;
}

void BM_OpensslReferenceRate(benchmark::State& state) {
    std::optional<double> rate;
    for (auto _ : state) {
        rate = opensslMessagesPerSecond();
    }
    if (!rate) {
        state.SkipWithError("openssl speed gave no rate");
        return;
    }
    opensslRate() = *rate;
    state.counters["openssl_messages_per_second"] = *rate;
}
BENCHMARK(BM_OpensslReferenceRate)->Iterations(1)->Unit(benchmark::kSecond);

// "share_of_openssl": the messages per second of the loop that ran since `start`, over openssl's
// rate above.
void reportShareOfOpenssl(benchmark::State& state, std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed(state.iterations());
    if (opensslRate() > 0 && elapsed.count() > 0) {
        state.counters["share_of_openssl"] =
            static_cast<double>(state.iterations()) / elapsed.count() / opensslRate();
    }
}

// Sealing one 40-byte message into its frame, as the controlling side does for every event.
void BM_InputSharingSeal(benchmark::State& state) {
    InputSharingCipher cipher(QByteArray(32, '\x11'), QByteArray(32, '\x22'));
    const InputSharingMessage message = keyDown();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(cipher.seal(message));
    }
    reportShareOfOpenssl(state, start);
}
BENCHMARK(BM_InputSharingSeal);

// Opening frames in order, as the receiving side does; the frames are sealed beforehand in
// batches, outside the timing.
void BM_InputSharingOpen(benchmark::State& state) {
    InputSharingCipher sender(QByteArray(32, '\x11'), QByteArray(32, '\x22'));
    InputSharingCipher receiver(QByteArray(32, '\x22'), QByteArray(32, '\x11'));
    const InputSharingMessage message = keyDown();
    std::vector<QByteArray> frames(4096);
    std::size_t next = frames.size();
    for (auto _ : state) {
        if (next == frames.size()) {
            state.PauseTiming();
            for (QByteArray& frame : frames) {
                frame = sender.seal(message);
            }
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(receiver.open(frames[next++]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InputSharingOpen);

// Why openssl's figure is out of reach for any correct seal: in OpenSSL 3.0's `speed`, `-aead`
// only chooses the message sizes for ChaCha20-Poly1305 (its whole-message loop is kept for the
// GCM, CCM, OCB and SIV modes), so what it times is one EVP_EncryptUpdate of 40 bytes after
// another under a nonce set once, with no tag. A sealed message also sets its nonce, which makes
// a fresh Poly1305 key from a ChaCha20 block, and finishes its tag. This is OpenSSL sealing whole
// 40-byte messages one by one with a kept key context, the reference a per-message seal can be
// held against.
void BM_OpensslSealPerMessage(benchmark::State& state) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    unsigned char key[32] = {0x11};
    unsigned char nonce[12] = {};
    unsigned char message[40] = {};
    unsigned char sealed[56];
    EVP_CipherInit_ex(context.get(), EVP_chacha20_poly1305(), nullptr, key, nullptr, 1);
    std::uint64_t counter = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        qToBigEndian(counter++, nonce + 4);
        int length = 0;
        int finalLength = 0;
        EVP_CipherInit_ex(context.get(), nullptr, nullptr, nullptr, nonce, 1);
        EVP_CipherUpdate(context.get(), sealed, &length, message, sizeof message);
        EVP_CipherFinal_ex(context.get(), sealed + length, &finalLength);
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_GET_TAG, 16, sealed + sizeof message);
        benchmark::DoNotOptimize(sealed);
    }
    reportShareOfOpenssl(state, start);
}
BENCHMARK(BM_OpensslSealPerMessage);

class MemoryItem : public SecureDataStore {
public:
    std::optional<QByteArray> read() override { return data_; }
    void write(const QByteArray& bytes) override { data_ = bytes; }
    void remove() override { data_.reset(); }

private:
    std::optional<QByteArray> data_;
};

// The receiving side's injector: this desktop's (XTest under a display), noting when each post
// is made.
class TimedInjector : public InputInjector {
public:
    void postPointer(const PointerEvent& event) override {
        inner_->postPointer(event);
        ++posts;
    }
    void postScroll(const ScrollEvent& event) override { inner_->postScroll(event); }
    void postKey(const KeyEvent& event) override { inner_->postKey(event); }
    std::optional<QPointF> cursorLocation() override { return inner_->cursorLocation(); }
    std::vector<std::uint16_t> sessionInputTag() const override { return inner_->sessionInputTag(); }
    QString mechanism() const override { return inner_->mechanism(); }

    int posts = 0;

private:
    std::unique_ptr<InputInjector> inner_ = makeInputInjector();
};

// One computer of the latency run: a session over the local-network radio on loopback.
struct BenchComputer {
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.ini"))};
    TimedInjector injector;
    SharingDisplays displays;
    InputSharingReceiver receiver{{&injector, [this] { return displays; }}};
    std::unique_ptr<LanInputRadio> radio;
    std::unique_ptr<InputSharingSession> session;

    BenchComputer(std::vector<QRectF> frames, std::unique_ptr<InputSharingCapture> capture,
                  std::vector<LanInputRadio::Endpoint> targets)
        : displays(SharingDisplays::fromFrames(frames)) {
        LanInputRadio::Options options;
        options.instance = QUuid::createUuid();
        options.computerName = QStringLiteral("Bench");
        options.listenAddress = QHostAddress::LocalHost;
        options.discoveryPort = 0;
        options.queryTargets = std::move(targets);
        radio = std::make_unique<LanInputRadio>(options);
        InputSharingSession::Dependencies dependencies;
        dependencies.radio = radio.get();
        dependencies.receiver = &receiver;
        dependencies.capture = std::move(capture);
        dependencies.eventAccess = {[] { return true; }, [] { return true; }, [] {}, [] {}};
        dependencies.codes = std::make_shared<InputSharingCodeStore>(std::make_shared<MemoryItem>(),
                                                                     std::make_shared<MemoryItem>(), [] {});
        dependencies.uptime = [] { return 1000.0; };
        dependencies.defaults = &defaults;
        dependencies.currentDisplays = [this] { return displays; };
        session = std::make_unique<InputSharingSession>(std::move(dependencies));
    }
};

bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// From a pointer motion the controlling side's tap sees to the receiving side's post of it,
// through the capture, the session, the sealed frame over loopback TCP, the receiver and the
// injector (XTest when a display is there).
void BM_InputSharingEventToPost(benchmark::State& state) {
    FakeSharingEventTap tap;
    QPointF pointer(1919, 500);
    SystemSharingCursor::Operations operations;
    operations.position = [&] { return std::optional<QPointF>(pointer); };
    operations.timestamp = [] { return std::uint64_t{0}; };
    operations.warp = [&](QPointF to) {
        pointer = to;
        return 0;
    };
    operations.associate = [](std::int32_t) { return 0; };
    operations.hide = [] { return 0; };
    operations.show = [] {};
    operations.allowBackgroundCursor = [] {};
    SystemSharingCursor cursor(operations);
    auto capture = std::make_unique<EventTapInputSharingCapture>(
        EventTapInputSharingCapture::Dependencies{&tap, &cursor, nullptr, [] { return 0.0; }});
    EventTapInputSharingCapture* forwarding = capture.get();

    BenchComputer b({QRectF(0, 0, 1920, 1080)}, std::make_unique<UnavailableInputSharingCapture>(), {});
    b.session->begin(InputSharingSession::Mode::hosting);
    if (!spinUntil([&] { return b.session->pairingCode().has_value() && b.radio->boundDiscoveryPort() != 0; })) {
        state.SkipWithError("the receiving side did not start");
        return;
    }
    BenchComputer a({QRectF(0, 0, 1920, 1080)}, std::move(capture),
                    {{QHostAddress::LocalHost, b.radio->boundDiscoveryPort()}});
    a.session->begin(InputSharingSession::Mode::browsing);
    if (!spinUntil([&] { return !a.session->peers().empty(); })) {
        state.SkipWithError("no peer found");
        return;
    }
    a.session->connectTo(a.session->peers()[0].id, b.session->pairingCode()->text());
    if (!spinUntil([&] { return !forwarding->remoteDisplays().isEmpty() && forwarding->hasTap(); })) {
        state.SkipWithError("pairing did not finish");
        return;
    }
    const auto motion = [&](std::int64_t dx) {
        SharingTapEvent event;
        event.fields.type = InputSharingMessage::mouseMoved;
        event.fields.deltaX = dx;
        event.location = pointer;
        event.deltaX = static_cast<double>(dx);
        tap.deliver(event);
    };
    motion(6);
    motion(6);
    if (!spinUntil([&] { return b.session->isReceivingInput(); })) {
        state.SkipWithError("control did not pass");
        return;
    }
    std::int64_t direction = 1;
    for (auto _ : state) {
        const int before = b.injector.posts;
        const auto start = std::chrono::steady_clock::now();
        motion(direction);
        direction = -direction;
        if (!spinUntil([&] { return b.injector.posts > before; })) {
            state.SkipWithError("a motion did not arrive");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["injector"] = b.injector.mechanism() == QLatin1String("x11-xtest") ? 1 : 0;
    a.session->stop(InputSharingSession::chooseText());
    b.session->stop(InputSharingSession::chooseText());
}
BENCHMARK(BM_InputSharingEventToPost)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
}  // namespace brimvale
