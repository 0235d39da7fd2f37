/*
 * Resolves a /BaseFont name to font metrics in three steps: the name is reduced to one of the
 * fourteen standard names, that name selects an AFM file, and the file is parsed line by line.
 * Results are kept for the life of the process in a cache guarded by a mutex. Callers share
 * ownership of an immutable object, so they can go on reading it after the lock is released.
 */
#include "pdf/text/standard_font_metrics.h"

#include "pdf/text/glyph_list.h"

#include <QFile>
#include <QList>

#include <mutex>

namespace brimvale {

namespace {

const std::map<std::string, std::string>& urwFiles() {
    static const std::map<std::string, std::string> files{
        {"Helvetica", "NimbusSans-Regular"},
        {"Helvetica-Bold", "NimbusSans-Bold"},
        {"Helvetica-Oblique", "NimbusSans-Italic"},
        {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
        {"Times-Roman", "NimbusRoman-Regular"},
        {"Times-Bold", "NimbusRoman-Bold"},
        {"Times-Italic", "NimbusRoman-Italic"},
        {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
        {"Courier", "NimbusMonoPS-Regular"},
        {"Courier-Bold", "NimbusMonoPS-Bold"},
        {"Courier-Oblique", "NimbusMonoPS-Italic"},
        {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
        {"Symbol", "StandardSymbolsPS"},
        {"ZapfDingbats", "D050000L"},
    };
    return files;
}

// Names other producers use for the same fonts.
std::string canonicalName(std::string name) {
    // Cuts everything up to the first plus sign, so "ABCDEF+Arial,Bold" becomes "Arial,Bold" and
    // then, through the table, "Helvetica-Bold".
    if (const size_t plus = name.find('+'); plus != std::string::npos) {
        name = name.substr(plus + 1);
    }
    // The lookup is exact and takes one step, so each value here has to be a key of urwFiles(). A
    // name that is not listed passes through unchanged and gets metrics only if it is itself one
    // of those keys.
    static const std::map<std::string, std::string> aliases{
        {"Arial", "Helvetica"},
        {"Arial,Bold", "Helvetica-Bold"},
        {"Arial,Italic", "Helvetica-Oblique"},
        {"Arial,BoldItalic", "Helvetica-BoldOblique"},
        {"ArialMT", "Helvetica"},
        {"Arial-BoldMT", "Helvetica-Bold"},
        {"Arial-ItalicMT", "Helvetica-Oblique"},
        {"Arial-BoldItalicMT", "Helvetica-BoldOblique"},
        {"Helvetica,Bold", "Helvetica-Bold"},
        {"Helvetica,Italic", "Helvetica-Oblique"},
        {"Helvetica,BoldItalic", "Helvetica-BoldOblique"},
        {"TimesNewRoman", "Times-Roman"},
        {"TimesNewRomanPSMT", "Times-Roman"},
        {"TimesNewRoman,Bold", "Times-Bold"},
        {"TimesNewRoman,Italic", "Times-Italic"},
        {"TimesNewRoman,BoldItalic", "Times-BoldItalic"},
        {"CourierNew", "Courier"},
        {"CourierNewPSMT", "Courier"},
        {"CourierNew,Bold", "Courier-Bold"},
    };
    if (const auto alias = aliases.find(name); alias != aliases.end()) {
        return alias->second;
    }
    return name;
}

std::shared_ptr<const StandardFontMetrics> readMetrics(const std::string& file, bool symbolic) {
    QFile afm(QStringLiteral("/usr/share/fonts/type1/urw-base35/%1.afm").arg(QString::fromStdString(file)));
    if (!afm.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    auto metrics = std::make_shared<StandardFontMetrics>();
    metrics->symbolic = symbolic;
    // "C 32 ; WX 278 ; N space ; B ..." lines, and FontBBox for the extent (URW's Ascender is 0).
    while (!afm.atEnd()) {
        const QByteArray line = afm.readLine().trimmed();
        // After the keyword come left, bottom, right and top, so words 2 and 4 are the vertical
        // limits: "FontBBox -210 -299 1032 1075" gives a descent of -299 and an ascent of 1075.
        // Without a complete line the defaults of the struct remain.
        if (line.startsWith("FontBBox ")) {
            const QList<QByteArray> box = line.simplified().split(' ');
            if (box.size() == 5) {
                metrics->descent = box[2].toDouble();
                metrics->ascent = box[4].toDouble();
            }
            continue;
        }
        // The space matters: header lines such as "CapHeight" also begin with C.
        if (!line.startsWith("C ")) {
            continue;
        }
        int code = -1;
        double width = 0;
        std::string name;
        for (const QByteArray& field : line.split(';')) {
            const QList<QByteArray> words = field.simplified().split(' ');
            // The piece after the last semicolon is empty and has no second word to read.
            if (words.size() < 2) {
                continue;
            }
            if (words[0] == "C") {
                code = words[1].toInt();
            } else if (words[0] == "WX") {
                width = words[1].toDouble();
            } else if (words[0] == "N") {
                name = words[1].toStdString();
            }
        }
        if (name.empty()) {
            continue;
        }
        metrics->widths[name] = width;
        // Several glyph names can stand for the same text. emplace keeps the first one in the
        // file, whereas the width above is stored for every name.
        metrics->names.emplace(unicodeOfGlyphName(name, file == "D050000L"), name);
        // AFM gives code -1 to glyphs outside the built-in encoding. They are still found by name
        // or by text, but have no code here.
        if (code >= 0 && code < 256) {
            metrics->encoding[code] = name;
        }
    }
    return metrics;
}

}  // namespace

std::shared_ptr<const StandardFontMetrics> standardFontMetrics(const std::string& baseFont) {
    const std::string name = canonicalName(baseFont);
    const auto file = urwFiles().find(name);
    if (file == urwFiles().end()) {
        return nullptr;
    }
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const StandardFontMetrics>> cache;
    const std::lock_guard lock(mutex);
    // The key is the canonical name, so "Arial" and "ArialMT" share one entry. A failed read
    // leaves the entry null, and the next call tries the file again. Holding the lock while
    // reading keeps two threads from parsing the same file at once.
    auto& entry = cache[name];
    if (!entry) {
        entry = readMetrics(file->second, name == "Symbol" || name == "ZapfDingbats");
    }
    return entry;
}

}  // namespace brimvale
