// Whatever a server sends as an encoded body: the first byte picks the Content-Encoding list, the
// rest is the wire in slices of the second byte's size. Decoding ends in bytes, a named damage or
// a stream cut short, never anything else, and no piece is larger than the decoder's bound.
#include "fuzz/fuzz_check.h"
#include "platform/http/http_content_decoder.h"
#include "platform/http/http_transfer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 256 * 1024) {
        return 0;
    }
    static const char* const kLists[] = {"gzip",       "deflate",     "br",         "zstd",
                                         "gzip, gzip", "deflate, br", "zstd, gzip", "x-gzip"};
    const auto decoder = brimvale::HttpContentDecoder::forEncodings(kLists[data[0] % 8], nullptr);
    BRIMVALE_FUZZ_CHECK(decoder != nullptr);
    const QByteArrayView wire(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const qsizetype step = qsizetype(data[1]) + 1;
    qsizetype produced = 0;
    try {
        for (qsizetype at = 0; at < wire.size(); at += step) {
            decoder->decode(wire.sliced(at, std::min(step, wire.size() - at)), [&](const QByteArray& piece) {
                BRIMVALE_FUZZ_CHECK(piece.size() <= brimvale::HttpContentDecoder::kPieceBytes);
                produced += piece.size();
                return produced < 64 * 1024 * 1024;  // a bomb is the caller's to stop
            });
        }
        decoder->finish();
    } catch (const brimvale::HttpTransferError& e) {
        BRIMVALE_FUZZ_CHECK(e.kind() == brimvale::HttpTransferError::Kind::badContent ||
                            e.kind() == brimvale::HttpTransferError::Kind::cutShort);
    }
    return 0;
}
