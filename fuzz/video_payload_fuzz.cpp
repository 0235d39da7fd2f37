#include "fuzz/fuzz_check.h"
#include "link/wire/packet_framing.h"
#include "media/video_decoder.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {

// The decoder's first-frame watch is a timer, which wants an application.
void ensureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "video_payload_fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
}

}  // namespace

// The first byte picks the codec; the rest is one received video payload, fed twice to a decoder
// (a damaged frame must neither crash it nor keep it from taking the next). The splitter's units
// are never empty and never hold a start code of their own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    ensureApplication();
    const QByteArray payload(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    qsizetype total = 0;
    for (const QByteArray& unit : brimvale::annexBUnits(payload)) {
        BRIMVALE_FUZZ_CHECK(!unit.isEmpty());
        BRIMVALE_FUZZ_CHECK(!unit.contains(QByteArray::fromRawData("\x00\x00\x01", 3)));
        total += unit.size();
    }
    BRIMVALE_FUZZ_CHECK(total <= payload.size());

    brimvale::VideoDecoder decoder;
    decoder.reset((data[0] & 1) != 0 ? brimvale::VideoCodec::hevc : brimvale::VideoCodec::h264);
    int keyframeRequests = 0;
    decoder.onNeedsKeyframe = [&keyframeRequests] { ++keyframeRequests; };
    decoder.decode(payload);
    decoder.decode(payload);
    BRIMVALE_FUZZ_CHECK(keyframeRequests <= 2);
    return 0;
}
