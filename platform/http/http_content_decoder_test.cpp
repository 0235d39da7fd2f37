/*
 * Compresses sample data in memory with zlib, brotli and zstd, feeds the wire bytes to
 * HttpContentDecoder, and compares what comes out with the plain data. The helpers at the top make
 * the wire forms, and decodeAll pushes one of them through a decoder in slices and then calls
 * finish(), so damage and truncation both surface as exceptions from that one call. Tests of
 * stopping and holding drive decode() and resume() themselves, because they need the returned
 * Flow.
 */
#include "platform/http/http_content_decoder.h"

#include "platform/http/http_transfer.h"

#include <brotli/encode.h>
#include <zlib.h>
#include <zstd.h>

#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

// The sign and size of windowBits pick the wrapper, by zlib's convention: 15 writes a zlib header
// and trailer, 15 + 16 a gzip one, and -15 bare deflate data with neither.
QByteArray zlibStream(const QByteArray& data, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflate() is called just once with Z_FINISH, so the buffer must hold the whole result from
    // the start; total_out then gives the length to trim to.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}
QByteArray gzip(const QByteArray& data) {
    return zlibStream(data, 15 + 16);
}

QByteArray brotli(const QByteArray& data) {
    QByteArray out(qsizetype(BrotliEncoderMaxCompressedSize(size_t(data.size()))) + 16, '\0');
    // In and out parameter: the encoder reads the buffer's capacity from it and writes back the
    // number of bytes produced.
    size_t size = size_t(out.size());
    BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, size_t(data.size()),
                          reinterpret_cast<const uint8_t*>(data.constData()), &size,
                          reinterpret_cast<uint8_t*>(out.data()));
    out.resize(qsizetype(size));
    return out;
}

QByteArray zstd(const QByteArray& data) {
    // ZSTD_compressBound is the worst case for this input size, so one call has room enough; the
    // return value is the length really used.
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(data.size()))), '\0');
    out.resize(
        qsizetype(ZSTD_compress(out.data(), size_t(out.size()), data.constData(), size_t(data.size()), 3)));
    return out;
}

// Comes to 64,890 bytes: 18 fixed characters in each of 3000 lines plus 10,890 digits. That is
// less than one kPieceBytes, so tests that need several pieces must repeat it.
QByteArray text() {
    QByteArray lines;
    for (int i = 0; i < 3000; ++i) {
        lines += "line " + QByteArray::number(i) + " of the text\n";
    }
    return lines;
}

// Feeds the wire bytes in slices of `step`, as a socket would, and returns what came out.
QByteArray decodeAll(HttpContentDecoder& decoder, const QByteArray& wire, qsizetype step,
                     qsizetype* largest = nullptr) {
    QByteArray out;
    // The last slice is whatever remains: 250 bytes in steps of 100 go in as 100, 100 and 50. An
    // empty wire skips the loop altogether.
    for (qsizetype at = 0; at < wire.size(); at += step) {
        decoder.decode(QByteArrayView(wire).sliced(at, std::min(step, wire.size() - at)),
                       [&](const QByteArray& piece) {
                           out += piece;
                           // Keeps the size of the biggest piece seen, for callers that check the
                           // bound on pieces.
                           if (largest != nullptr) {
                               *largest = std::max(*largest, piece.size());
                           }
                           return true;
                       });
    }
    // Throws cutShort when a stream is still open, so a caller gets the output back only for a
    // body that ended properly.
    decoder.finish();
    return out;
}

TEST(HttpContentDecoder, UndoesEachEncodingAndTheirStacksInAnySlicing) {
    const QByteArray plain = text();
    struct Case {
        const char* header;
        QByteArray wire;
    };
    // The header names codings in the order they were applied, so "identity, br, gzip" is built as
    // gzip(brotli(plain)) and the gzip layer comes off first. The last case joins two complete
    // gzip streams, and the decoder has to go on into the second one after the first has ended.
    const Case cases[] = {
        {"gzip", gzip(plain)},
        {"x-gzip", gzip(plain)},
        {"deflate", zlibStream(plain, 15)},
        {"deflate", zlibStream(plain, -15)},  // raw, as many servers send it
        {"br", brotli(plain)},
        {"zstd", zstd(plain)},
        {"gzip, gzip", gzip(gzip(plain))},
        {"identity, br, gzip", gzip(brotli(plain))},
        {"gzip", gzip(plain.left(1000)) + gzip(plain.mid(1000))},  // two members
    };
    for (const Case& c : cases) {
        // Slices of one byte split every header and trailer across calls, 7 cuts at uneven places,
        // and 65536 is more than any of these wires holds, so the body arrives in one call.
        for (const qsizetype step : {qsizetype(1), qsizetype(7), qsizetype(65536)}) {
            const auto decoder = HttpContentDecoder::forEncodings(c.header, nullptr);
            ASSERT_TRUE(decoder) << c.header;
            EXPECT_EQ(decodeAll(*decoder, c.wire, step), plain) << c.header << " in slices of " << step;
        }
    }
}

TEST(HttpContentDecoder, AStreamCutShortOrDamagedIsNamed) {
    const QByteArray plain = text();
    struct Case {
        const char* header;
        QByteArray wire;
        HttpTransferError::Kind kind;
        const char* sentence;
    };
    const QByteArray zipped = gzip(plain);
    const QByteArray squeezed = zstd(plain);
    const QByteArray stacked = gzip(gzip(plain));
    // Taking 8 bytes off the stacked case removes exactly the outer gzip trailer (checksum and
    // length), so only the outer layer is left unfinished. The lone "x" is 0x78, a possible first
    // byte of a zlib wrapper: too little to tell wrapped from raw, yet it must count as cut short
    // and not as damaged. The damaged zstd case starts with the format's magic number, so the
    // fault lies beyond it.
    const Case cases[] = {
        {"gzip", zipped.left(zipped.size() / 2), HttpTransferError::Kind::cutShort,
         "The response ended in the middle of its gzip data."},
        {"zstd", squeezed.left(squeezed.size() - 3), HttpTransferError::Kind::cutShort,
         "The response ended in the middle of its zstd data."},
        {"br", brotli(plain).chopped(2), HttpTransferError::Kind::cutShort,
         "The response ended in the middle of its br data."},
        {"gzip, gzip", stacked.left(stacked.size() - 8), HttpTransferError::Kind::cutShort,
         "The response ended in the middle of its gzip data."},
        {"deflate", QByteArray("x"), HttpTransferError::Kind::cutShort,
         "The response ended in the middle of its deflate data."},
        {"gzip", QByteArray("not gzip at all"), HttpTransferError::Kind::badContent,
         "The response's gzip data is damaged."},
        {"zstd", QByteArray("\x28\xb5\x2f\xfd garbage follows", 20), HttpTransferError::Kind::badContent,
         "The response's zstd data is damaged."},
    };
    for (const Case& c : cases) {
        const auto decoder = HttpContentDecoder::forEncodings(c.header, nullptr);
        ASSERT_TRUE(decoder) << c.header;
        try {
            // Damage is thrown by decode() inside the loop and truncation by finish() after it;
            // the test does not need to know which.
            decodeAll(*decoder, c.wire, 100);
            // Reached only when nothing was thrown, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.header << ": no error";
        } catch (const HttpTransferError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.header;
            EXPECT_EQ(e.message(), QString::fromUtf8(c.sentence)) << c.header;
        }
    }
}

TEST(HttpContentDecoder, ABombComesOutInBoundedPiecesAndAStopIsHonoured) {
    const QByteArray zeros(64 * 1024 * 1024, '\0');
    const QByteArray wire = gzip(zeros);
    // Deflate shrinks data by at most about 1032 to 1, so 64 MiB of zeros come to roughly 65 KB.
    // The check makes sure the wire really is tiny next to what it unpacks to.
    ASSERT_LT(wire.size(), 128 * 1024);
    {
        const auto decoder = HttpContentDecoder::forEncodings("gzip", nullptr);
        qsizetype largest = 0;
        // The whole wire goes in with a single decode() call, so the bound on pieces has to come
        // from the decoder and not from small input slices.
        EXPECT_EQ(decodeAll(*decoder, wire, wire.size(), &largest).size(), zeros.size());
        EXPECT_LE(largest, HttpContentDecoder::kPieceBytes);
    }
    const auto decoder = HttpContentDecoder::forEncodings("gzip", nullptr);
    qsizetype received = 0;
    const HttpContentDecoder::Flow flow = decoder->decode(wire, [&](const QByteArray& piece) {
        received += piece.size();
        // Answers false with the piece that brings the total to 1 MiB or more; with full pieces of
        // 256 KiB that is the fourth.
        return received < 1024 * 1024;
    });
    EXPECT_EQ(flow, HttpContentDecoder::Flow::stopped);
    // Before the last piece the total was below 1 MiB, so it can pass that mark by no more than
    // one piece. A decoder that went on after the false would exceed this.
    EXPECT_LE(received, 1024 * 1024 + HttpContentDecoder::kPieceBytes);
}

// A consumer that is full holds the decoder after the piece it took; nothing is lost or doubled
// however often it holds, in any encoding and stack, and a held bomb keeps no more than its input.
TEST(HttpContentDecoder, AHoldKeepsTheRestUntilResumed) {
    // Forty copies make 2,595,600 bytes, nearly ten full pieces, so the decoder has to hold many
    // times within one body.
    const QByteArray plain = text().repeated(40);
    const QByteArray zeros(32 * 1024 * 1024, '\0');
    struct Case {
        const char* header;
        QByteArray wire;
        QByteArray decoded;
    };
    const Case cases[] = {
        {"gzip", gzip(plain), plain},
        {"deflate", zlibStream(plain, -15), plain},
        {"br", brotli(plain), plain},
        {"zstd", zstd(plain), plain},
        {"gzip, gzip", gzip(gzip(plain)), plain},
        {"br, zstd", zstd(brotli(plain)), plain},
        {"gzip", gzip(plain.left(70000)) + gzip(plain.mid(70000)), plain},
        {"gzip", gzip(zeros), zeros},
        {"zstd", zstd(zeros), zeros},
        {"br", brotli(zeros), zeros},
    };
    for (const Case& c : cases) {
        // Small slices bring holds at many points of the wire; the full size puts everything in
        // one call, so all that follows the first hold must come from kept input.
        for (const qsizetype step : {qsizetype(5000), c.wire.size()}) {
            const auto decoder = HttpContentDecoder::forEncodings(c.header, nullptr);
            ASSERT_TRUE(decoder) << c.header;
            bool full = false;
            // Reads the flag by reference, so the sink can fill the consumer and the loop below
            // can empty it again.
            decoder->setHold([&] { return full; });
            QByteArray out;
            int holds = 0;
            const auto sink = [&](const QByteArray& piece) {
                out += piece;
                full = true;  // full after every piece: each is followed by a hold
                return true;
            };
            for (qsizetype at = 0; at < c.wire.size(); at += step) {
                HttpContentDecoder::Flow flow = decoder->decode(
                    QByteArrayView(c.wire).sliced(at, std::min(step, c.wire.size() - at)), sink);
                // One slice can unpack to many pieces and each resume() may hold again, so this
                // repeats until the kept input is used up. Only then may decode() be given the
                // next slice.
                while (flow == HttpContentDecoder::Flow::held) {
                    ASSERT_TRUE(decoder->isHeld());
                    ++holds;
                    // The consumer has made room; the sink sets the flag again with the next
                    // piece.
                    full = false;
                    flow = decoder->resume(sink);
                }
                ASSERT_EQ(flow, HttpContentDecoder::Flow::more) << c.header;
                EXPECT_FALSE(decoder->isHeld());
            }
            decoder->finish();
            EXPECT_EQ(out.size(), c.decoded.size()) << c.header << " in slices of " << step;
            EXPECT_TRUE(out == c.decoded) << c.header << " in slices of " << step;
            // No piece is larger than kPieceBytes, so the size divided by it is the least number
            // of pieces, and of holds: 128 for the 32 MiB of zeros, 9 for the text.
            EXPECT_GE(holds, int(c.decoded.size() / HttpContentDecoder::kPieceBytes)) << c.header;
        }
    }
}

TEST(HttpContentDecoder, UnknownOrNoEncodingsMakeNoDecoder) {
    QByteArray unknown;
    EXPECT_FALSE(HttpContentDecoder::forEncodings("snappy", &unknown));
    EXPECT_EQ(unknown, "snappy");
    // One coding that cannot be undone refuses the whole list, even though gzip alone would be
    // accepted.
    EXPECT_FALSE(HttpContentDecoder::forEncodings("gzip, compress", &unknown));
    EXPECT_EQ(unknown, "compress");
    // Emptied so that the check below shows that "identity" and a blank value report no name.
    unknown.clear();
    EXPECT_FALSE(HttpContentDecoder::forEncodings("identity", &unknown));
    EXPECT_FALSE(HttpContentDecoder::forEncodings(" ", &unknown));
    EXPECT_TRUE(unknown.isEmpty());
    // More layers than anyone sends are left as they are.
    EXPECT_FALSE(HttpContentDecoder::forEncodings("gzip, gzip, gzip, gzip, gzip, gzip", &unknown));
    // Too many layers are reported through `unknown`, which tells this refusal from a body that
    // has no encoding.
    EXPECT_FALSE(unknown.isEmpty());
    // An empty body is not checked.
    HttpContentDecoder::forEncodings("gzip", nullptr)->finish();
}

}  // namespace
}  // namespace brimvale
