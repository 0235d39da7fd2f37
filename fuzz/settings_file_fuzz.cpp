// A settings file as a crash or a disk may leave it, checked before QSettings reads it: what the
// check keeps reads as whole when checked again and stays the same, and it keeps nothing of a file
// it calls damaged that was not a whole line there.
#include "core/settings_file_check.h"
#include "fuzz/fuzz_check.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const brimvale::SettingsFileCheck check = brimvale::SettingsFileCheck::of(bytes);
    const brimvale::SettingsFileCheck again = brimvale::SettingsFileCheck::of(check.readable);
    BRIMVALE_FUZZ_CHECK(!again.damaged);
    BRIMVALE_FUZZ_CHECK(again.readable == check.readable);
    BRIMVALE_FUZZ_CHECK(check.readable.size() <= bytes.size());
    BRIMVALE_FUZZ_CHECK(!check.readable.contains('\0'));
    BRIMVALE_FUZZ_CHECK(check.readable.isEmpty() || check.readable.endsWith('\n'));
    if (!check.damaged) {
        BRIMVALE_FUZZ_CHECK(check.readable == bytes);
    }
    // Every kept line was a line of the file.
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray& kept : check.readable.split('\n')) {
        BRIMVALE_FUZZ_CHECK(kept.isEmpty() || lines.contains(kept));
    }
    return 0;
}
