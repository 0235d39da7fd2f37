#include "sharing/input/protocol/input_sharing_cipher.h"

#include <QProcess>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <optional>

namespace brimvale {
namespace {

InputSharingMessage keyDown() {
    InputSharingMessage message;
    message.type = InputSharingMessage::keyDown;
    message.code = 0x0C;
    return message;
}

// Sealing one 40-byte message into its frame, as the controlling side does for every event.
void BM_InputSharingSeal(benchmark::State& state) {
    InputSharingCipher cipher(QByteArray(32, '\x11'), QByteArray(32, '\x22'));
    const InputSharingMessage message = keyDown();
    for (auto _ : state) {
        benchmark::DoNotOptimize(cipher.seal(message));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InputSharingSeal);

// Opening frames in order, as the receiving side does.
void BM_InputSharingOpen(benchmark::State& state) {
    InputSharingCipher sender(QByteArray(32, '\x11'), QByteArray(32, '\x22'));
    InputSharingCipher receiver(QByteArray(32, '\x22'), QByteArray(32, '\x11'));
    const InputSharingMessage message = keyDown();
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray frame = sender.seal(message);
        state.ResumeTiming();
        benchmark::DoNotOptimize(receiver.open(frame));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InputSharingOpen);

// OpenSSL's own rate for 40-byte ChaCha20-Poly1305 messages on this machine, in the same run, so
// the seal rate above reads against it (the target is at least 0.9 of it).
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

void BM_OpensslReferenceRate(benchmark::State& state) {
    std::optional<double> rate;
    for (auto _ : state) {
        rate = opensslMessagesPerSecond();
    }
    if (!rate) {
        state.SkipWithError("openssl speed gave no rate");
        return;
    }
    state.counters["openssl_messages_per_second"] = *rate;
}
BENCHMARK(BM_OpensslReferenceRate)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace brimvale
