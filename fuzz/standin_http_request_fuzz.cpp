// The stand-in server's reading of a request, which `scripts/run` exposes on loopback: the head
// up to its blank line, then a chunked body after it. A head is either refused with 400, or read
// with a path that is its target's percent-decoding up to the query, and a body length within the
// limit unless that is refused with 400 or 413. The chunk decoder stays inside what it was given,
// and what it decodes is never longer than its limit nor than the bytes it consumed.
#include "fuzz/fuzz_check.h"
#include "testing/standin/http_message.h"

#include <QByteArray>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qint64 kMaxBody = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256 * 1024) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? bytes : bytes.left(end);
    const QByteArray rest = end < 0 ? QByteArray() : bytes.mid(end + 4);

    const brimvale::testing::HttpRequestHead parsed = brimvale::testing::parseRequestHead(head, kMaxBody);
    if (parsed.refusal != 0) {
        BRIMVALE_FUZZ_CHECK(parsed.refusal == 400 && parsed.reason != nullptr);
    } else {
        const QByteArray& target = parsed.request.target;
        const qsizetype question = target.indexOf('?');
        BRIMVALE_FUZZ_CHECK(parsed.request.path ==
                            QUrl::fromPercentEncoding(question < 0 ? target : target.left(question)));
        BRIMVALE_FUZZ_CHECK(parsed.bodyLength >= 0 && parsed.bodyLength <= kMaxBody);
        if (parsed.bodyRefusal != 0) {
            BRIMVALE_FUZZ_CHECK((parsed.bodyRefusal == 400 || parsed.bodyRefusal == 413) &&
                                parsed.bodyReason != nullptr && parsed.bodyLength == 0);
        }
        (void)parsed.request.json();
    }

    QByteArray decoded;
    const qsizetype consumed = brimvale::testing::decodeChunked(rest, decoded, kMaxBody);
    BRIMVALE_FUZZ_CHECK(consumed >= -2 && consumed <= rest.size());
    if (consumed >= 0) {
        BRIMVALE_FUZZ_CHECK(decoded.size() <= kMaxBody && decoded.size() <= consumed);
    }
    return 0;
}
