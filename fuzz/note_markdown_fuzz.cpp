// A note's Markdown as the preview renders it, from a vault another device or program may have
// written: whatever the text, the HTML holds no script element and no link or image whose address
// runs a script or reads a file, and an image's address is either empty or the data: address of
// a vault image the lookup handed over.
#include "fuzz/fuzz_check.h"
#include "notes/markdown/note_markdown.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// The attribute's text as the browser reads it: cmark writes only these four entities.
QString unescaped(QString value) {
    value.replace(QLatin1String("&quot;"), QLatin1String("\""));
    value.replace(QLatin1String("&lt;"), QLatin1String("<"));
    value.replace(QLatin1String("&gt;"), QLatin1String(">"));
    value.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return value.trimmed().toLower();
}

std::optional<brimvale::NoteMarkdown::Image> lookup(const QString& url) {
    const QString type = brimvale::NoteMarkdown::imageTypeForName(url);
    if (type.isEmpty() || url.contains(QLatin1String("missing"))) {
        return std::nullopt;
    }
    return brimvale::NoteMarkdown::Image{QByteArray("\x89PNG\r\n\x1a\n", 8), type};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Longer notes only slow the run; the renderer reads any length the same way.
    if (size > 64 * 1024) {
        return 0;
    }
    const QString markdown = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString html = brimvale::NoteMarkdown::toHtml(markdown, lookup);
    BRIMVALE_FUZZ_CHECK(!html.contains(QLatin1String("<script"), Qt::CaseInsensitive));
    static const QRegularExpression attribute(QStringLiteral("<(a|img) [^>]*?(href|src)=\"([^\"]*)\""));
    for (auto it = attribute.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString address = unescaped(match.captured(3));
        for (const char* scheme : {"javascript:", "vbscript:", "file:"}) {
            BRIMVALE_FUZZ_CHECK(!address.startsWith(QLatin1String(scheme)));
        }
        if (match.captured(2) == QLatin1String("src")) {
            BRIMVALE_FUZZ_CHECK(address.isEmpty() || address.startsWith(QLatin1String("data:image/")));
        } else {
            BRIMVALE_FUZZ_CHECK(!address.startsWith(QLatin1String("data:")) ||
                                address.startsWith(QLatin1String("data:image/")));
        }
    }
    return 0;
}
