// The office tools' check of a package before a page parses it: every input is passed or refused
// with one of the check's own sentences, within its bound; the prolog reader finds on any cut
// head what it finds on the whole text; and a name's verdict does not depend on its separators.
#include "canvas/office_package_check.h"
#include "fuzz/fuzz_check.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        brimvale::checkOfficePackage(bytes, qint64{64} * 1024 * 1024);
    } catch (const brimvale::OfficePackageError& error) {
        BRIMVALE_FUZZ_CHECK(!error.message().isEmpty());
    }
    // A declaration in the whole text is never missed in a head cut anywhere before its end.
    if (brimvale::declaresDocumentType(bytes, false)) {
        // Past any byte-order mark, which a real head of 64 KiB always holds whole.
        for (const qsizetype cut : {bytes.size() / 2, bytes.size() - 1, qsizetype{9}}) {
            if (cut >= 4 && cut < bytes.size()) {
                BRIMVALE_FUZZ_CHECK(brimvale::declaresDocumentType(bytes.first(cut), true));
            }
        }
    }
    const QString name = QString::fromUtf8(bytes);
    QString forward = name;
    forward.replace(QLatin1Char('\\'), QLatin1Char('/'));
    BRIMVALE_FUZZ_CHECK(brimvale::leadsOutsidePackage(name) == brimvale::leadsOutsidePackage(forward));
    return 0;
}
