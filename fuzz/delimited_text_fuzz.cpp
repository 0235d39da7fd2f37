// The text table reader: every input is read or refused with a sentence; the rows it reads, written
// back with the separator it found (each field quoted), read back as the same rows; and the
// workbook made of them is a package the office check passes.
#include "canvas/delimited_text.h"
#include "canvas/office_package_check.h"
#include "canvas/workbook_from_rows.h"
#include "core/error.h"
#include "fuzz/fuzz_check.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool tabFirst : {false, true}) {
        brimvale::DelimitedText text;
        try {
            text = brimvale::readDelimitedText(bytes, tabFirst);
        } catch (const brimvale::Error& error) {
            BRIMVALE_FUZZ_CHECK(!error.message().isEmpty());
            continue;
        }
        BRIMVALE_FUZZ_CHECK(text.separator == u',' || text.separator == u';' || text.separator == u'\t');
        QString written;
        for (const std::vector<QString>& row : text.rows) {
            QStringList fields;
            for (QString field : row) {
                fields << QLatin1Char('"') + field.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                              QLatin1Char('"');
            }
            written += fields.join(text.separator) + QLatin1Char('\n');
        }
        const QByteArray again = written.toUtf8();
        // Read again with the separator found: a file of one column may find another.
        const brimvale::DelimitedText reread = brimvale::readDelimitedText(again, text.separator == u'\t');
        if (reread.separator == text.separator) {
            BRIMVALE_FUZZ_CHECK(reread.rows == text.rows);
        }
        const QByteArray workbook = brimvale::workbookFromRows(text.rows, QStringLiteral("Sheet"));
        brimvale::checkOfficePackage(workbook);
    }
    return 0;
}
