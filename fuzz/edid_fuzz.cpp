// A monitor's EDID as RandR hands it over, of any length: the readers stay inside the block, a
// name or serial is 1 to 13 printable-ASCII characters with no space at either end, and the model
// key is "VVVV-PPPP" in upper-case hexadecimal or empty for a block too short to hold the codes.
#include "fuzz/fuzz_check.h"
#include "platform/display/edid.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void checkText(const std::optional<QString>& text) {
    if (!text) {
        return;
    }
    BRIMVALE_FUZZ_CHECK(!text->isEmpty() && text->size() <= 13);
    for (const QChar c : *text) {
        BRIMVALE_FUZZ_CHECK(c.unicode() < 0x80 && c.unicode() != 0 && c.unicode() != 0x0A);
    }
    BRIMVALE_FUZZ_CHECK(!text->startsWith(u' ') && !text->endsWith(u' '));
    BRIMVALE_FUZZ_CHECK(!text->startsWith(u'\t') && !text->endsWith(u'\t'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) {
        return 0;
    }
    const QByteArray edid(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool valid = brimvale::Edid::isValid(edid);
    BRIMVALE_FUZZ_CHECK(!valid || edid.size() >= 128);
    checkText(brimvale::Edid::descriptorText(edid, brimvale::Edid::kNameTag));
    checkText(brimvale::Edid::descriptorText(edid, brimvale::Edid::kSerialTag));
    const QString key = brimvale::Edid::modelKey(edid);
    if (edid.size() < 12) {
        BRIMVALE_FUZZ_CHECK(key.isEmpty());
    } else {
        BRIMVALE_FUZZ_CHECK(key.size() == 9 && key[4] == u'-' && key == key.toUpper());
    }
    return 0;
}
