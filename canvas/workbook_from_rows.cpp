/*
 * Builds a one-sheet workbook package in memory from rows of text fields. A single pass over the
 * rows writes the sheet's XML and the table of shared strings side by side; the parts that name
 * and link them follow, and a zip writer over libarchive packs the six parts into one byte array.
 * Text fields and the sheet name are escaped on their way into the XML, while plain numbers go in
 * as they stand, since they hold no markup characters. A failure in libarchive surfaces as an
 * Error, so no partial package is returned.
 */
#include "canvas/workbook_from_rows.h"

#include "core/error.h"

#include <QRegularExpression>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <unordered_map>

namespace brimvale {

namespace {

// Wrapped in QByteArray where a part starts, because two C strings cannot be joined with +.
constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Leaves out the control characters except tab, LF and CR, the surrogate range D800 to DFFF, and
// FFFE and FFFF. One of these in a part makes it malformed XML, which a parser must refuse as a
// whole.
bool allowedInXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Text for an element's content or an attribute value in double quotes.
QByteArray escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Goes by code point, not by UTF-16 unit: a character outside the basic plane is one step
    // here, where its two surrogates taken singly would both fail allowedInXml.
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '"':
                out += QLatin1String("&quot;");
                break;
            // A bare CR would be read back as LF.
            case '\r':
                out += QLatin1String("&#13;");
                break;
            default:
                if (allowedInXml(c)) {
                    out += QString::fromUcs4(&c, 1);
                } else {
                    out += QChar(0xFFFD);
                }
        }
    }
    return out.toUtf8();
}

// Column letters from a zero-based index: 0 is A, 25 is Z, 26 is AA, 701 is ZZ and 702 is AAA.
QByteArray columnName(std::size_t index) {
    QByteArray name;
    // The letters have no zero digit, so 1 is taken off before each remainder and division. For
    // index 27, n is 28: 27 % 26 gives B, then n becomes 1 and gives A, which is put in front: AB.
    for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26) {
        name.prepend(static_cast<char>('A' + (n - 1) % 26));
    }
    return name;
}

// A number every reader shows as written: no leading zeros, no trailing fractional zeros, no
// more digits than a double keeps.
bool plainNumber(const QString& text) {
    // So 1.5 and -0.5 are numbers, while 007, 1.50, .5, +5 and 1e5 stay text, as does a whole
    // number of 16 digits. The length limit counts the sign and the point too: 0.123456789012345
    // has 17 characters and passes, the same with a minus has 18 and stays text.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{0,14}[1-9])?$"));
    return text.size() <= 17 && number.match(text).hasMatch() && text != QLatin1String("-0");
}

// Packs parts into a zip held in bytes_: construct, add the parts, then finish once. libarchive
// keeps the address of bytes_, so a writer has to stay where it was constructed.
class ZipWriter {
public:
    ZipWriter() : archive_(archive_write_new(), archive_write_free) {
        // The format comes before the option that names it, and both before the open, after which
        // parts can be written. The chain stops at the first step that fails, so fail() reports
        // that step's message.
        if (!archive_ || archive_write_set_format_zip(archive_.get()) != ARCHIVE_OK ||
            archive_write_set_options(archive_.get(), "zip:compression=deflate") != ARCHIVE_OK ||
            archive_write_open(archive_.get(), &bytes_, nullptr, &ZipWriter::append, nullptr) != ARCHIVE_OK) {
            fail();
        }
    }

    void add(const char* path, const QByteArray& data) {
        const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                                  archive_entry_free);
        archive_entry_set_pathname(entry.get(), path);
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // The zip writer takes no more data for an entry than the size declared here, so it must
        // be the full size and be set before the header is written.
        archive_entry_set_size(entry.get(), data.size());
        // 1980-01-01, the first time a zip names: the same rows make the same bytes.
        archive_entry_set_mtime(entry.get(), 315532800, 0);
        // A short write counts as a failure, as does a negative result or a mere warning.
        if (archive_write_header(archive_.get(), entry.get()) != ARCHIVE_OK ||
            archive_write_data(archive_.get(), data.constData(), static_cast<std::size_t>(data.size())) !=
                static_cast<la_ssize_t>(data.size()) ||
            archive_write_finish_entry(archive_.get()) != ARCHIVE_OK) {
            fail();
        }
    }

    // Closing writes the zip's directory, which stands after the parts and without which a reader
    // cannot find them. Hence the bytes are taken after the close, and no part can be added later.
    QByteArray finish() {
        if (archive_write_close(archive_.get()) != ARCHIVE_OK) {
            fail();
        }
        return bytes_;
    }

private:
    // Called by libarchive with the address given at the open. Returning the full size tells it
    // that the whole block was taken.
    static la_ssize_t append(struct archive*, void* bytes, const void* data, std::size_t size) {
        static_cast<QByteArray*>(bytes)->append(static_cast<const char*>(data), static_cast<qsizetype>(size));
        return static_cast<la_ssize_t>(size);
    }
    // The handle may be null when the constructor calls this, and libarchive may have no message;
    // both get the fixed sentence. Thrown from the constructor, it still frees the handle, since
    // members already built are destroyed.
    [[noreturn]] void fail() {
        const char* why = archive_ ? archive_error_string(archive_.get()) : nullptr;
        throw Error(QString::fromUtf8(why ? why : "the workbook could not be made"));
    }

    // Before the handle, which writes into it until it is freed.
    QByteArray bytes_;
    std::unique_ptr<struct archive, decltype(&archive_write_free)> archive_;
};

}  // namespace

QString sheetNameFor(const QString& name) {
    static const QRegularExpression refused(QStringLiteral("[\\[\\]:*?/\\\\\\x00-\\x1F]"));
    QString cleaned = name;
    cleaned.remove(refused);
    // Trimmed after the removal, which can bring spaces to an end: "Sales :" becomes "Sales".
    cleaned = cleaned.trimmed();
    // An apostrophe is taken off at the ends only; one inside a name stays, so 'it's' becomes
    // it's.
    while (cleaned.startsWith(u'\'')) {
        cleaned.remove(0, 1);
    }
    while (cleaned.endsWith(u'\'')) {
        cleaned.chop(1);
    }
    // Counted in UTF-16 units. When the 31st is the first half of a surrogate pair, the cut falls
    // before it, so that no half character is left.
    if (cleaned.size() > 31) {
        cleaned.truncate(cleaned[30].isHighSurrogate() ? 30 : 31);
    }
    return cleaned.isEmpty() ? QStringLiteral("Sheet1") : cleaned;
}

QByteArray workbookFromRows(const std::vector<std::vector<QString>>& rows, const QString& sheetName) {
    // Maps a text to its place in `shared`. The two grow together: the map's size is the place of
    // the next new text.
    std::unordered_map<QString, int> sharedIndex;
    QByteArray shared;
    int sharedCount = 0;
    QByteArray sheet = QByteArray(kHead) + "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships +
                       "\"><sheetData>";
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const QByteArray rowNumber = QByteArray::number(static_cast<qulonglong>(row + 1));
        QByteArray cells;
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const QString& value = rows[row][column];
            // No cell is written for an empty field, but its column still counts, because cells
            // carry their own reference: "a", "", "7" in the first row gives A1 and C1.
            if (value.isEmpty()) {
                continue;
            }
            const QByteArray ref = columnName(column) + rowNumber;
            if (plainNumber(value)) {
                cells += "<c r=\"" + ref + "\"><v>" + value.toLatin1() + "</v></c>";
                continue;
            }
            ++sharedCount;
            // The size is read before the insertion, so a new text gets the next free place and a
            // known one keeps its own. The fields a, b, a give 0, 1, 0, with sharedCount 3 and two
            // entries.
            auto [found, added] = sharedIndex.try_emplace(value, static_cast<int>(sharedIndex.size()));
            if (added) {
                // Without xml:space a reader may drop spaces at the ends of the text.
                shared += "<si><t xml:space=\"preserve\">" + escaped(value) + "</t></si>";
            }
            // t="s" makes the value a place in the shared strings; without it the cell would show
            // that number.
            cells += "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number(found->second) + "</v></c>";
        }
        // A row without cells is left out; later rows keep their place through their own number.
        if (!cells.isEmpty()) {
            sheet += "<row r=\"" + rowNumber + "\">" + cells + "</row>";
        }
    }
    sheet += "</sheetData></worksheet>";

    const QByteArray contentTypes =
        QByteArray(kHead) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/sharedStrings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
        "</Types>";
    const QByteArray rootRelationships =
        QByteArray(kHead) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";
    // The name is escaped because characters such as & are allowed in it. The r:id must match the
    // worksheet's Id in workbookRelationships.
    const QByteArray workbook = QByteArray(kHead) + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" +
                                kRelationships + "\"><sheets><sheet name=\"" +
                                escaped(sheetNameFor(sheetName)) +
                                "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    // Targets are relative to the xl folder, where the workbook part lies.
    const QByteArray workbookRelationships =
        QByteArray(kHead) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/></Relationships>";
    // Put together after the loop, since the opening tag carries both totals.
    const QByteArray strings = QByteArray(kHead) + "<sst xmlns=\"" + kMain + "\" count=\"" +
                               QByteArray::number(sharedCount) + "\" uniqueCount=\"" +
                               QByteArray::number(static_cast<qulonglong>(sharedIndex.size())) + "\">" +
                               shared + "</sst>";

    // These paths are repeated in the content types and the relationships, so a renamed part has
    // to be renamed there as well.
    ZipWriter zip;
    zip.add("[Content_Types].xml", contentTypes);
    zip.add("_rels/.rels", rootRelationships);
    zip.add("xl/workbook.xml", workbook);
    zip.add("xl/_rels/workbook.xml.rels", workbookRelationships);
    zip.add("xl/worksheets/sheet1.xml", sheet);
    zip.add("xl/sharedStrings.xml", strings);
    return zip.finish();
}

}  // namespace brimvale
