/*
 * Turns clipboard data into text fit for a shell's command line, with file paths quoted as single
 * words.
 */
#include "terminal/plinket/surface_clipboard.h"

#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace brimvale {

QString shellQuoted(const QString& word) {
    static const QString safe = QStringLiteral("@%+=:,./-_");
    // An empty word is quoted too, as '', or it would vanish from the command line.
    bool plain = !word.isEmpty();
    for (const QChar c : word) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && !safe.contains(c)) {
            plain = false;
            break;
        }
    }
    if (plain) {
        return word;
    }
    QString quoted = word;
    // A quote cannot stand inside single quotes, so it closes them, adds an escaped one and opens
    // them again: it's becomes 'it'\''s'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

std::optional<QString> pasteText(const QMimeData* data) {
    if (data == nullptr) {
        return std::nullopt;
    }
    if (data->hasUrls()) {
        QStringList paths;
        const QList<QUrl> urls = data->urls();
        for (const QUrl& url : urls) {
            if (!url.isLocalFile()) {
                // One address that is not a local file drops the paths gathered so far, and the
                // text is used.
                paths.clear();
                break;
            }
            paths << shellQuoted(url.toLocalFile());
        }
        if (!paths.isEmpty()) {
            return paths.join(u' ');
        }
    }
    if (data->hasText()) {
        return data->text();
    }
    return std::nullopt;
}

}  // namespace brimvale
