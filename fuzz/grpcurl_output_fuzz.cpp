// The grpcurl output parser on arbitrary bytes: fed in two pieces cut where the first byte says,
// it gives exactly the events of the whole fed at once.
#include "apidebugger/engine/grpc/grpcurl_command.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>

namespace {

std::vector<brimvale::ApiGrpcurlEvent> parse(const QByteArray& first, const QByteArray& second) {
    brimvale::ApiGrpcurlOutputParser parser;
    auto events = parser.feed(first);
    auto more = parser.feed(second);
    events.insert(events.end(), more.begin(), more.end());
    auto rest = parser.finish();
    events.insert(events.end(), rest.begin(), rest.end());
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 64 * 1024) {
        return 0;
    }
    const QByteArray output(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype cut = output.isEmpty() ? 0 : qsizetype(data[0]) % (output.size() + 1);
    BRIMVALE_FUZZ_CHECK(parse(output.left(cut), output.mid(cut)) == parse(output, QByteArray()));
    return 0;
}
