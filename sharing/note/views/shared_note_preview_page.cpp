/*
 * Builds the preview's HTML and the script that updates it. The HTML comes from a template and
 * three scripts in one folder; a part that cannot be used leaves no page at all. The script
 * carries both texts as string literals into the function the page exposes.
 */
#include "sharing/note/views/shared_note_preview_page.h"

#include "platform/crypto/sha256.h"
#include "platform/web/page_text.h"

#include <QFile>
#include <QStringList>

namespace brimvale {
namespace {

// An unreadable file gives no value; an empty one gives an empty string.
std::optional<QString> readPart(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

}  // namespace

std::optional<QString> sharedNotePreviewHtml(const QString& folder) {
    const std::optional<QString> page = readPart(folder + QStringLiteral("/SharedNotePreview.html"));
    if (!page || !page->contains(QStringLiteral("@SCRIPTS@")) || !page->contains(QStringLiteral("@SCRIPT_HASHES@"))) {
        return std::nullopt;
    }
    QString scripts;
    QStringList hashes;
    for (const char* name : {"marked.umd.min.js", "purify.min.js", "shared_note_preview.js"}) {
        const std::optional<QString> script = readPart(folder + QLatin1Char('/') + QLatin1String(name));
        // Inside a script element, "</script" ends it and "<!--" with "<script" changes how the
        // rest is read; a library that holds either is not inlined.
        if (!script || script->contains(QStringLiteral("</script"), Qt::CaseInsensitive) ||
            script->contains(QStringLiteral("<script"), Qt::CaseInsensitive)) {
            return std::nullopt;
        }
        // The browser hashes exactly what stands between the tags, so the script is inserted below
        // with nothing added inside them; the newline comes after the closing tag.
        hashes << QStringLiteral("'sha256-%1'").arg(QString::fromLatin1(Sha256::hash(script->toUtf8()).toBase64()));
        scripts += QStringLiteral("<script>") + *script + QStringLiteral("</script>\n");
    }
    QString html = *page;
    // Hashes go in before the scripts, so a script that happens to contain this mark is not
    // altered and keeps matching its hash.
    html.replace(QStringLiteral("@SCRIPT_HASHES@"), hashes.join(QLatin1Char(' ')));
    html.replace(QStringLiteral("@SCRIPTS@"), scripts);
    return html;
}

QString sharedNoteUpdateScript(const QString& text, const QString& emptyText) {
    // Both texts go into one `arg` call, which fills the places in a single pass. With two chained
    // calls, a "%2" inside the note would be replaced by the empty-state sentence.
    return QStringLiteral("(function () { try { window.updateNote(%1, %2); return null; } "
                          "catch (error) { return String(error && error.message ? error.message : error); } })()")
        .arg(jsonStringLiteral(text), jsonStringLiteral(emptyText));
}

}  // namespace brimvale
