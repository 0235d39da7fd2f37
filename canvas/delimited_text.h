#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace brimvale {

// The rows of a comma-, semicolon- or tab-separated text file (".csv", ".tsv"), as a spreadsheet
// reads them: UTF-8 with or without its byte-order mark (or UTF-16 with one, as spreadsheet
// programs write "Unicode text"), fields in double quotes holding separators, line breaks and
// doubled quotes, and records ended by CRLF, LF or CR. The separator is the one of the three that
// cuts the file's first records into the same number of fields; `tabFirst` (a ".tsv") makes the
// tab win a tie. Malformed quoting is read as a spreadsheet program reads it (a quote inside a
// bare field is kept, text after a closing quote joins the field, an unclosed quote runs to the
// end), so only text that is no text is refused. Pure; any thread.
struct DelimitedText {
    std::vector<std::vector<QString>> rows;
    QChar separator;
};

// The most a workbook's sheet holds.
inline constexpr qsizetype kMaxSheetRows = 1048576;
inline constexpr qsizetype kMaxSheetColumns = 16384;

// Throws Error with the user's sentence when the bytes are not text in UTF-8 (or UTF-16 with its
// mark), or hold more rows or columns than a sheet does.
DelimitedText readDelimitedText(QByteArrayView bytes, bool tabFirst);

}  // namespace brimvale
