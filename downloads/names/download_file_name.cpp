/*
 * Works out the name a downloaded file is saved under and turns any proposed name into a usable
 * single path component. Candidates are tried in order, the response header, then the addresses,
 * then the host, and the chosen one goes through sanitising, which ends in the length limit; a
 * name still lacking an extension may then get one from the content type. Header and address text
 * is decoded in two steps, escapes to bytes and bytes to text, so that bytes which are not valid
 * UTF-8 can take another route instead of becoming replacement characters.
 */
#include "downloads/names/download_file_name.h"

#include <QChar>
#include <QMimeDatabase>
#include <QMimeType>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <array>

namespace brimvale::DownloadFileName {

namespace {

// Lower case and without the leading dot, because splitExtension adds the dot and compares with a
// lower-cased name.
constexpr std::array<const char*, 6> kCompoundExtensions{"tar.gz", "tar.bz2", "tar.xz", "tar.zst", "tar.lz", "tar.lzma"};
constexpr qsizetype kMaxNameBytes = 230;
constexpr qsizetype kMaxKeptExtensionBytes = 20;
const QString kFallbackName = QStringLiteral("download");

// The category also covers blanks such as the no-break space; a tab is a control character by
// category and needs its own test.
bool isSpaceOrTab(char32_t c) {
    return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

// Takes in line ends but not the tab, whose 0x09 lies just below the range.
bool isSpaceOrLineEnd(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Separator_Space || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph || (c >= 0x0A && c <= 0x0D) || c == 0x85;
}

// Slashes are not listed because sanitize has already split the name at them. The category test
// catches tabs and NUL as well as invisible format characters such as the zero-width joiner
// U+200D.
bool isForbidden(char32_t c) {
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Control || category == QChar::Other_Format) {
        return true;
    }
    switch (c) {
    case U':':
    case U'*':
    case U'?':
    case U'"':
    case U'<':
    case U'>':
    case U'|':
    case 0x200E:
    case 0x200F:
    case 0x202A:
    case 0x202B:
    case 0x202C:
    case 0x202D:
    case 0x202E:
    case 0x2066:
    case 0x2067:
    case 0x2068:
    case 0x2069:
        return true;
    default:
        return false;
    }
}

// Trims whole code points matching `test` from both ends.
template <typename Test>
QString trimmedBy(const QString& text, Test test) {
    // Works on whole code points, so a character stored as a surrogate pair is tested as one and
    // cannot be cut in half.
    const QList<uint> points = text.toUcs4();
    qsizetype first = 0;
    qsizetype last = points.size();
    while (first < last && test(char32_t(points[first]))) {
        ++first;
    }
    while (last > first && test(char32_t(points[last - 1]))) {
        --last;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + first), last - first);
}

qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder returns -1 once no boundary is left, which ends the loop; an empty text counts as
    // 0.
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

// Removes a letter together with its combining marks. When there is no earlier boundary the finder
// returns -1, which the lower bound of 0 turns into an empty text.
QString withoutLastGrapheme(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype previous = finder.toPreviousBoundary();
    return text.left(std::max<qsizetype>(previous, 0));
}

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy and does its work on conversion to QString, so the type must be spelled out
    // here: with `auto`, hasError() would be asked before anything was decoded.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// A leading dot counts here: ".profile" gives "profile". Turning such names down is left to
// splitExtension.
std::optional<QString> simpleExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot == name.size() - 1) {
        return std::nullopt;
    }
    return name.mid(dot + 1);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

// All or nothing: a single malformed escape rejects the whole text. "a%20b" gives "a b", while
// "100%" and "%zz" give nullopt. The result is raw bytes, whose encoding is up to the caller.
std::optional<QByteArray> percentDecodedBytes(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '%') {
            bytes.append(utf8[i]);
            continue;
        }
        // Both digits must be there: in "a%4" the sign is at 1 and the size is 3, so it fails,
        // while "a%41" has room.
        if (i + 2 >= utf8.size()) {
            return std::nullopt;
        }
        const int high = hexValue(utf8[i + 1]);
        const int low = hexValue(utf8[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    return bytes;
}

// Reads the form charset'language'text, so "UTF-8''na%C3%AFve.txt" gives "naïve.txt". Empty parts
// are kept because the language is often left out; it is not used in any case.
std::optional<QString> decodeExtendedValue(const QString& value) {
    const QStringList pieces = value.split(u'\'', Qt::KeepEmptyParts);
    if (pieces.size() != 3) {
        return std::nullopt;
    }
    const QString charset = trimmedBy(pieces[0], isSpaceOrLineEnd).toLower();
    const std::optional<QByteArray> bytes = percentDecodedBytes(pieces[2]);
    if (!bytes) {
        return std::nullopt;
    }
    const bool latin1 = charset == QLatin1String("iso-8859-1") || charset == QLatin1String("latin1") ||
                        charset == QLatin1String("iso8859-1");
    // A charset other than the Latin-1 spellings is tried as UTF-8, whatever it is called.
    if (!latin1) {
        if (std::optional<QString> text = strictUtf8(*bytes)) {
            return text;
        }
    }
    // Reached for declared Latin-1 and for bytes that are not UTF-8. It cannot fail, since each
    // byte maps to one character.
    return QString::fromLatin1(*bytes);
}

// Tries two repairs in turn, percent escapes first and then misread UTF-8, and returns the value
// unchanged when neither applies.
QString decodePlainValue(const QString& value) {
    if (value.contains(u'%')) {
        if (const std::optional<QByteArray> bytes = percentDecodedBytes(value)) {
            if (const std::optional<QString> text = strictUtf8(*bytes); text && *text != value) {
                return *text;
            }
        }
    }
    // Characters that all fit in one byte, some of them beyond ASCII, may be UTF-8 bytes read one
    // at a time: "Ã¯" is C3 AF and becomes "ï". A real Latin-1 "é" before a plain letter is not
    // valid UTF-8 and stays as it is.
    bool allLatin1 = true;
    bool anyHigh = false;
    for (const char32_t c : value.toUcs4()) {
        allLatin1 = allLatin1 && c <= 0xFF;
        anyHigh = anyHigh || c > 0x7F;
    }
    if (allLatin1 && anyHigh) {
        if (std::optional<QString> text = strictUtf8(value.toLatin1())) {
            return *text;
        }
    }
    return value;
}

// Everything before the first semicolon, the disposition type, is skipped. Parameter names come
// out in lower case, so look them up that way. Quoted values are read separately, which lets
// `attachment; filename="a;b.txt"` yield "a;b.txt" rather than stopping at the inner semicolon.
QMap<QString, QString> dispositionParameters(const QString& value) {
    QMap<QString, QString> parameters;
    qsizetype i = value.indexOf(u';');
    if (i < 0) {
        return parameters;
    }
    const qsizetype n = value.size();
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (i < n) {
        while (i < n && (value[i] == u';' || value[i].isSpace())) {
            ++i;
        }
        if (i >= n) {
            break;
        }
        const qsizetype nameStart = i;
        // Stopping at a semicolon too keeps a parameter without a value from swallowing the next
        // one; the skip at the head of the loop then steps over it.
        while (i < n && value[i] != u'=' && value[i] != u';') {
            ++i;
        }
        QString name = value.mid(nameStart, i - nameStart);
        while (!name.isEmpty() && isBlank(name.front())) {
            name.remove(0, 1);
        }
        while (!name.isEmpty() && isBlank(name.back())) {
            name.chop(1);
        }
        name = name.toLower();
        if (i >= n || value[i] == u';') {
            continue;  // a parameter without "=" says nothing
        }
        ++i;  // past "="
        while (i < n && isBlank(value[i])) {
            ++i;
        }
        QString parameter;
        if (i < n && value[i] == u'"') {
            ++i;
            while (i < n && value[i] != u'"') {
                // A backslash makes the next character literal, so an escaped quote does not end
                // the value. One at the very end has nothing to escape and is kept.
                if (value[i] == u'\\' && i + 1 < n) {
                    ++i;
                }
                parameter.append(value[i]);
                ++i;
            }
            // Whatever stands between the closing quote and the next semicolon is dropped.
            while (i < n && value[i] != u';') {
                ++i;
            }
        } else {
            const qsizetype valueStart = i;
            while (i < n && value[i] != u';') {
                ++i;
            }
            parameter = value.mid(valueStart, i - valueStart);
            while (!parameter.isEmpty() && isBlank(parameter.front())) {
                parameter.remove(0, 1);
            }
            while (!parameter.isEmpty() && isBlank(parameter.back())) {
                parameter.chop(1);
            }
        }
        // The first of several parameters with the same name wins, and one without a name is
        // ignored.
        if (!name.isEmpty() && !parameters.contains(name)) {
            parameters.insert(name, parameter);
        }
    }
    return parameters;
}

// "filename*" is preferred wherever it stands in the header; if it cannot be decoded or is blank,
// the plain "filename" still gets its turn. The text is returned untrimmed and may hold path
// separators, so it has to pass through sanitize before use.
std::optional<QString> dispositionFileName(const QString& value) {
    const QMap<QString, QString> parameters = dispositionParameters(value);
    if (const auto extended = parameters.find(QStringLiteral("filename*")); extended != parameters.end()) {
        if (const std::optional<QString> text = decodeExtendedValue(*extended);
            text && !trimmedBy(*text, isSpaceOrLineEnd).isEmpty()) {
            return text;
        }
    }
    if (const auto plain = parameters.find(QStringLiteral("filename")); plain != parameters.end()) {
        if (!trimmedBy(*plain, isSpaceOrLineEnd).isEmpty()) {
            return decodePlainValue(*plain);
        }
    }
    return std::nullopt;
}

std::optional<QString> urlFileName(const QUrl& url) {
    const QString component = url.fileName(QUrl::FullyDecoded);
    if (component.isEmpty() || component == QLatin1String("/")) {
        return std::nullopt;
    }
    // The component has already been decoded once; this undoes a further layer if there is one. A
    // name with a stray percent sign, such as "100%.txt", fails here and is used as it came.
    if (const std::optional<QByteArray> bytes = percentDecodedBytes(component)) {
        if (std::optional<QString> text = strictUtf8(*bytes)) {
            return text;
        }
    }
    return component;
}

std::optional<QString> fileExtension(const std::optional<QString>& mimeType) {
    if (!mimeType) {
        return std::nullopt;
    }
    const QStringList pieces = mimeType->split(u';', Qt::SkipEmptyParts);
    // Only the part before the parameters is looked up: "text/html; charset=utf-8" becomes
    // "text/html".
    if (pieces.isEmpty()) {
        return std::nullopt;
    }
    const QString type = pieces.first().trimmed().toLower();
    // These types say only that the content is bytes, so no extension is drawn from them.
    if (type.isEmpty() || type == QLatin1String("application/octet-stream") ||
        type == QLatin1String("binary/octet-stream")) {
        return std::nullopt;
    }
    const QMimeType known = QMimeDatabase().mimeTypeForName(type);
    if (!known.isValid() || known.preferredSuffix().isEmpty()) {
        return std::nullopt;
    }
    return known.preferredSuffix();
}

Split splitExtension(const QString& name) {
    const QString lower = name.toLower();
    const qsizetype length = graphemeCount(name);
    // Compound endings go first, since the simple rule would split "a.tar.gz" into "a.tar" and
    // "gz". The length test demands a stem: ".tar.gz" has 7 characters, not more than 6 + 1, and
    // falls through to the simple rule.
    for (const char* compound : kCompoundExtensions) {
        const QString extension = QString::fromLatin1(compound);
        if (lower.endsWith(u'.' + extension) && length > extension.size() + 1) {
            return {name.left(name.size() - extension.size() - 1), name.right(extension.size())};
        }
    }
    if (const std::optional<QString> extension = simpleExtension(name)) {
        // Again demands something before the dot: in ".profile" the extension has 7 characters,
        // which is not below 8 - 1, so the name stays whole.
        if (graphemeCount(*extension) < length - 1) {
            return {name.left(name.size() - extension->size() - 1), *extension};
        }
    }
    return {name, std::nullopt};
}

QString limitLength(const QString& name) {
    if (name.toUtf8().size() <= kMaxNameBytes) {
        return name;
    }
    const Split split = splitExtension(name);
    QString base = name;
    QString suffix;
    // A longer "extension" is more likely text after a stray dot, so it stays in the base and is
    // shortened along with it.
    if (split.extension && split.extension->toUtf8().size() <= kMaxKeptExtensionBytes) {
        base = split.stem;
        suffix = u'.' + *split.extension;
    }
    const qsizetype suffixBytes = suffix.toUtf8().size();
    // Bytes are counted but whole characters removed, so the result can end up a little under the
    // limit. With ".tar.gz" as suffix, 223 bytes are left for the base.
    while (!base.isEmpty() && base.toUtf8().size() + suffixBytes > kMaxNameBytes) {
        base = withoutLastGrapheme(base);
    }
    // The cut may have left a blank right before the extension.
    return trimmedBy(base, isSpaceOrTab) + suffix;
}

// The order of steps matters: separators are resolved before characters are replaced, blanks and
// dots go once the replacements are made, and the length is limited last, on the final text.
QString sanitize(const QString& name, const QString& fallback) {
    QString text = name.normalized(QString::NormalizationForm_C);
    // With both separators alike, the last piece is the file name: "..\..\a.txt" gives "a.txt". A
    // name ending in ".." leaves only dots, which are stripped below, and so becomes the fallback.
    text.replace(u'\\', u'/');
    const QStringList pieces = text.split(u'/', Qt::SkipEmptyParts);
    text = pieces.isEmpty() ? QString() : pieces.last();

    QString cleaned;
    for (const char32_t c : text.toUcs4()) {
        if (isForbidden(c)) {
            cleaned.append(u'_');
        } else {
            cleaned.append(QString::fromUcs4(&c, 1));
        }
    }
    cleaned = trimmedBy(cleaned, isSpaceOrLineEnd);
    // Dots and blanks go together: a dot behind a blank would otherwise come back to the front
    // (a hidden file) or stay at the end once the blank is trimmed.
    const auto dotOrBlank = [](QChar c) { return c == u'.' || isSpaceOrTab(c.unicode()); };
    while (!cleaned.isEmpty() && dotOrBlank(cleaned.front())) {
        cleaned.remove(0, 1);
    }
    while (!cleaned.isEmpty() && dotOrBlank(cleaned.back())) {
        cleaned.chop(1);
    }
    bool onlyUnderscores = true;
    for (const QChar c : cleaned) {
        onlyUnderscores = onlyUnderscores && c == u'_';
    }
    if (cleaned.isEmpty() || onlyUnderscores) {
        return fallback;
    }
    return limitLength(cleaned);
}

QString suggestedName(const std::optional<QString>& contentDisposition, const QUrl& url,
                      const std::optional<QUrl>& responseURL, const std::optional<QString>& mimeType) {
    std::optional<QString> candidate;
    if (contentDisposition) {
        candidate = dispositionFileName(*contentDisposition);
    }
    if (!candidate) {
        // The requested address goes in before the final one, which decides ties below.
        QStringList names;
        if (const std::optional<QString> name = urlFileName(url)) {
            names.append(*name);
        }
        if (responseURL) {
            if (const std::optional<QString> name = urlFileName(*responseURL)) {
                names.append(*name);
            }
        }
        // An extension outweighs the order: a request for ".../get" that ends at ".../report.pdf"
        // is named "report.pdf". If neither address has one, the requested address's name is used.
        for (const QString& name : names) {
            if (simpleExtension(name)) {
                candidate = name;
                break;
            }
        }
        if (!candidate && !names.isEmpty()) {
            candidate = names.first();
        }
        if (!candidate && !url.host().isEmpty()) {
            candidate = url.host();
        }
    }
    QString name = sanitize(candidate.value_or(kFallbackName), kFallbackName);
    // An extension already present is kept even if the content type disagrees; "report" sent as
    // application/pdf becomes "report.pdf".
    if (!splitExtension(name).extension) {
        if (const std::optional<QString> extension = fileExtension(mimeType)) {
            name += u'.' + *extension;
        }
    }
    return name;
}

}  // namespace brimvale::DownloadFileName
