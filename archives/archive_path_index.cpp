/*
 * Turns stored entry names into relative components and keeps a table of paths in which names
 * differing in case or normalisation collide. A stored name goes through components() first, and
 * its result to insert(), which registers the parent folders as well.
 */
#include "archives/archive_path_index.h"

#include "archives/archive_failure.h"

namespace brimvale {

QString ArchivePathIndex::comparisonKey(const QString& path) {
    return path.normalized(QString::NormalizationForm_C).toCaseFolded();
}

void ArchivePathIndex::insert(const QStringList& components, bool isDirectory, qsizetype limit) {
    QString prefix;
    for (qsizetype i = 0; i < components.size(); ++i) {
        if (i > 0) {
            prefix += QLatin1Char('/');
        }
        prefix += components[i];
        const bool whole = i + 1 == components.size();
        // Components before the last must be folders: the file "a/b.txt" registers "a" as implied
        // and "a/b.txt" as explicit.
        const bool directory = !whole || isDirectory;
        const QString key = comparisonKey(prefix);
        const auto found = paths_.find(key);
        if (found != paths_.end()) {
            // A prefix met again must agree in spelling and kind. After a file "a", the path "a/b"
            // fails because "a" would now have to be a folder.
            if (found->spelling != prefix || found->directory != directory) {
                throw ArchiveFailure(ArchiveFailure::Case::duplicatePath, prefix);
            }
            if (found->explicit_) {
                if (whole) {
                    throw ArchiveFailure(ArchiveFailure::Case::duplicatePath, prefix);
                }
            } else if (whole) {
                // An implied folder may be listed once later on; a second listing then fails
                // above.
                found->explicit_ = true;
            }
            continue;
        }
        // Tested before the insertion, so the table does not outgrow the limit. Prefixes added
        // earlier in the same call stay.
        if (paths_.size() >= limit) {
            throw ArchiveFailure(ArchiveFailure::Case::limit);
        }
        paths_.insert(key, Path{prefix, directory, whole});
    }
}

QStringList ArchivePathIndex::components(const QString& stored, ArchiveFormat format) {
    QString path = stored;
    if (format != ArchiveFormat::tarGzip) {
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    // Runs after the backslashes are replaced, so "\x" in a ZIP is refused as absolute too.
    if (path.startsWith(QLatin1Char('/')) || path.contains(QChar(u'\0'))) {
        throw ArchiveFailure(ArchiveFailure::Case::unsafePath, stored);
    }
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    if (parts.size() > kMaxComponents || path.toUtf8().size() > kMaxPathBytes) {
        throw ArchiveFailure(ArchiveFailure::Case::limit);
    }
    for (const QString& part : parts) {
        if (part == QLatin1String("..") ||
            (format != ArchiveFormat::tarGzip && part.contains(QLatin1Char(':')))) {
            throw ArchiveFailure(ArchiveFailure::Case::unsafePath, stored);
        }
    }
    return parts;
}

bool ArchivePathIndex::isWindowsCompatible(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.'))) {
        return false;
    }
    if (name.toUtf8().size() > 255) {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringView(u"<>:\"/\\|?*").contains(c)) {
            return false;
        }
    }
    // Text from the first dot on is ignored, so "con.txt" and "Con .txt" both give "CON".
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList reserved{QStringLiteral("CON"),    QStringLiteral("PRN"),
                                      QStringLiteral("AUX"),    QStringLiteral("NUL"),
                                      QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (reserved.contains(stem)) {
        return false;
    }
    // Four characters exactly: "LPT1" is refused, "COM10" passes.
    if (stem.size() == 4 &&
        (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
        QStringView(u"123456789\u00B9\u00B2\u00B3").contains(stem.back())) {
        return false;
    }
    return true;
}

}  // namespace brimvale
