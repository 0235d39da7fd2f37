/*
 * Runs one input through the codecs in both roles, as Base64 text to decode and as raw bytes to
 * encode. The group codecs are compared for each alphabet over whole groups only; then the Base64
 * functions take the full input, including any tail.
 */
#include "fuzz/fuzz_check.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/base64_groups.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Chunk text from a peer: the processor's wide codec and the one-group-at-a-time codec agree on
// every input, what is accepted is exactly what encoding its bytes gives back, and encoding is
// Qt's own Base64.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brimvale;
    const char* bytes = reinterpret_cast<const char*>(data);
    for (const auto alphabet : {base64_groups::Alphabet::standard, base64_groups::Alphabet::url}) {
        const std::size_t groups = size / 4;
        // For 10 input bytes, groups is 2 and 6 decoded bytes are compared. The extra byte keeps
        // the vector non-empty, so memcmp gets a real pointer even when groups is 0.
        std::vector<char> wide(groups * 3 + 1);
        std::vector<char> plain(groups * 3 + 1);
        const bool wideDecoded = base64_groups::decode(bytes, groups, wide.data(), alphabet);
        const bool plainDecoded = base64_groups::decodeOneByOne(bytes, groups, plain.data(), alphabet);
        BRIMVALE_FUZZ_CHECK(wideDecoded == plainDecoded);
        if (plainDecoded) {
            BRIMVALE_FUZZ_CHECK(std::memcmp(wide.data(), plain.data(), groups * 3) == 0);
        }
        const std::size_t inGroups = size / 3;
        std::vector<char> wideText(inGroups * 4 + 1);
        std::vector<char> plainText(inGroups * 4 + 1);
        base64_groups::encode(bytes, inGroups, wideText.data(), alphabet);
        base64_groups::encodeOneByOne(bytes, inGroups, plainText.data(), alphabet);
        BRIMVALE_FUZZ_CHECK(std::memcmp(wideText.data(), plainText.data(), inGroups * 4) == 0);
    }
    const QByteArray text(bytes, static_cast<qsizetype>(size));
    // Text with stray bits has to be refused: if "Zh==" decoded to "f", encoding would give "Zg=="
    // and the check would fail.
    if (const auto decoded = Base64::decode(QByteArrayView(text))) {
        BRIMVALE_FUZZ_CHECK(Base64::encodeAscii(*decoded) == text);
    }
    if (const auto decoded = Base64::decodeUrl(QByteArrayView(text))) {
        BRIMVALE_FUZZ_CHECK(Base64::encodeUrl(*decoded).toLatin1() == text);
    }
    BRIMVALE_FUZZ_CHECK(Base64::encodeAscii(text) == text.toBase64());
    return 0;
}
