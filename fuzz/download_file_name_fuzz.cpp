// A server's Content-Disposition value and address: whatever they hold, the suggested name is a
// single, non-empty path component of at most 230 bytes plus an added extension, and never one
// of the names that mean a folder.
#include "downloads/names/download_file_name.h"
#include "fuzz/fuzz_check.h"

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8 * 1024) {
        return 0;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = brimvale::DownloadFileName::suggestedName(
        text, QUrl(QStringLiteral("https://h.test/") + text), std::nullopt, QStringLiteral("text/html"));
    BRIMVALE_FUZZ_CHECK(!name.isEmpty());
    BRIMVALE_FUZZ_CHECK(!name.contains(u'/'));
    BRIMVALE_FUZZ_CHECK(!name.contains(QChar(0)));
    BRIMVALE_FUZZ_CHECK(name != QLatin1String(".") && name != QLatin1String(".."));
    BRIMVALE_FUZZ_CHECK(name.toUtf8().size() <= 230 + 32);
    const QString safe = brimvale::DownloadFileName::sanitize(text, QStringLiteral("fallback"));
    BRIMVALE_FUZZ_CHECK(!safe.contains(u'/') && !safe.startsWith(u'.') && safe.toUtf8().size() <= 230);
    return 0;
}
