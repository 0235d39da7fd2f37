// Whatever a server sends as an encoded body: the first byte picks the Content-Encoding list, the
// rest is the wire in slices of the second byte's size. Decoding ends in bytes, a named damage or
// a stream cut short, never anything else, and no piece is larger than the decoder's bound. The
// same wire decoded with a hold after every piece (a consumer that is always full, resuming each
// time) gives the same bytes and the same outcome.
#include "fuzz/fuzz_check.h"
#include "platform/http/http_content_decoder.h"
#include "platform/http/http_transfer.h"

#include <QCryptographicHash>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qsizetype kLimit = 64 * 1024 * 1024;

struct Outcome {
    QByteArray digest;  // of every byte produced, in order
    qsizetype produced = 0;
    int error = -1;  // the HttpTransferError kind, or -1
};

Outcome decodeAll(const char* list, QByteArrayView wire, qsizetype step, bool holdEveryPiece) {
    const auto decoder = brimvale::HttpContentDecoder::forEncodings(list, nullptr);
    BRIMVALE_FUZZ_CHECK(decoder != nullptr);
    bool full = false;
    if (holdEveryPiece) {
        decoder->setHold([&full] { return full; });
    }
    Outcome outcome;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto sink = [&](const QByteArray& piece) {
        BRIMVALE_FUZZ_CHECK(piece.size() <= brimvale::HttpContentDecoder::kPieceBytes);
        outcome.produced += piece.size();
        hash.addData(piece);
        full = true;
        return outcome.produced < kLimit;  // a bomb is the caller's to stop
    };
    using Flow = brimvale::HttpContentDecoder::Flow;
    try {
        for (qsizetype at = 0; at < wire.size(); at += step) {
            Flow flow = decoder->decode(wire.sliced(at, std::min(step, wire.size() - at)), sink);
            while (flow == Flow::held) {
                BRIMVALE_FUZZ_CHECK(holdEveryPiece);
                full = false;
                flow = decoder->resume(sink);
            }
            if (flow == Flow::stopped) {
                break;
            }
        }
        if (outcome.produced < kLimit) {
            decoder->finish();
        }
    } catch (const brimvale::HttpTransferError& e) {
        BRIMVALE_FUZZ_CHECK(e.kind() == brimvale::HttpTransferError::Kind::badContent ||
                            e.kind() == brimvale::HttpTransferError::Kind::cutShort);
        outcome.error = int(e.kind());
    }
    outcome.digest = hash.result();
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 256 * 1024) {
        return 0;
    }
    static const char* const kLists[] = {"gzip",       "deflate",     "br",         "zstd",
                                         "gzip, gzip", "deflate, br", "zstd, gzip", "x-gzip"};
    const char* list = kLists[data[0] % 8];
    const QByteArrayView wire(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const qsizetype step = qsizetype(data[1]) + 1;
    const Outcome straight = decodeAll(list, wire, step, false);
    const Outcome held = decodeAll(list, wire, step, true);
    // A bomb stopped at the limit may stop on another piece's end when held.
    if (straight.produced >= kLimit || held.produced >= kLimit) {
        BRIMVALE_FUZZ_CHECK(straight.produced >= kLimit && held.produced >= kLimit);
        return 0;
    }
    BRIMVALE_FUZZ_CHECK(straight.produced == held.produced);
    BRIMVALE_FUZZ_CHECK(straight.digest == held.digest);
    BRIMVALE_FUZZ_CHECK(straight.error == held.error);
    return 0;
}
