/*
 * Turns PostScript glyph names into Unicode text from two lists installed on the system, falling
 * back to names that spell out their code points. The lists are read once, on the first call, and
 * shared by later calls. A name loses its suffix, is split at underscores, and each part is then
 * looked up.
 */
#include "pdf/text/glyph_list.h"

#include <QFile>

#include <map>

namespace brimvale {

namespace {

using GlyphTable = std::map<std::string, QString>;

GlyphTable readGlyphList(const char* path) {
    GlyphTable table;
    QFile file(QString::fromLatin1(path));
    // A missing list gives an empty table, so only the spelled-out forms resolve then.
    if (!file.open(QIODevice::ReadOnly)) {
        return table;
    }
    // name;XXXX[ XXXX...]
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const qsizetype separator = line.indexOf(';');
        if (separator <= 0) {
            continue;
        }
        QString text;
        for (const QByteArray& unit : line.mid(separator + 1).split(' ')) {
            bool ok = false;
            const uint code = unit.toUInt(&ok, 16);
            if (ok) {
                text.append(QChar(static_cast<char16_t>(code)));
            }
        }
        // The first line for a name wins, since emplace keeps an existing entry.
        table.emplace(line.left(separator).toStdString(), text);
    }
    return table;
}

// Reads hex groups of the given width: "00410042" with width 4 gives "AB". One bad group,
// surrogate or value past 0x10FFFF empties the whole result.
QString fromHexCodes(const std::string& hex, size_t width) {
    if (hex.empty() || hex.size() % width != 0) {
        return {};
    }
    QString text;
    for (size_t i = 0; i < hex.size(); i += width) {
        bool ok = false;
        const uint code = QByteArray::fromStdString(hex.substr(i, width)).toUInt(&ok, 16);
        if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return {};
        }
        const char32_t point = code;
        text.append(QString::fromUcs4(&point, 1));
    }
    return text;
}

}  // namespace

QString unicodeOfGlyphName(const std::string& name, bool dingbats) {
    static const GlyphTable glyphs = readGlyphList("/usr/share/aglfn/glyphlist.txt");
    static const GlyphTable dingbatGlyphs = readGlyphList("/usr/share/aglfn/zapfdingbats.txt");
    // "a.sc" and "f_i" forms: the part before a dot names the glyph, underscores join ligatures.
    const std::string base = name.substr(0, name.find('.'));
    // A name such as ".notdef" has nothing before its dot and so has no text.
    if (base.empty()) {
        return {};
    }
    if (base.find('_') != std::string::npos) {
        QString text;
        size_t from = 0;
        // The bound includes the end so that "f_" yields an empty last part and is rejected, while
        // "f_i" gives "fi".
        while (from <= base.size()) {
            const size_t to = std::min(base.find('_', from), base.size());
            const QString part = unicodeOfGlyphName(base.substr(from, to - from), dingbats);
            if (part.isEmpty()) {
                return {};
            }
            text += part;
            from = to + 1;
        }
        return text;
    }
    const GlyphTable& table = dingbats ? dingbatGlyphs : glyphs;
    if (const auto found = table.find(base); found != table.end()) {
        return found->second;
    }
    // Tested before the "u" form, because "uni0041" would also fit that form's length.
    if (base.size() > 3 && base.compare(0, 3, "uni") == 0) {
        return fromHexCodes(base.substr(3), 4);
    }
    // Four to six digits form a single code point, so "u1F600" is read with width 5.
    if (base.size() >= 5 && base.size() <= 7 && base[0] == 'u') {
        return fromHexCodes(base.substr(1), base.size() - 1);
    }
    return {};
}

}  // namespace brimvale
