/*
 * Checks file names and relative paths, and builds numbered names for when a name is taken. The
 * checks build on each other: a path is split and its components go through the name check, which
 * joins the length, character and reserved-name tests. collisionName() puts its own result through
 * that same name check, with hidden names allowed. The functions keep no state between calls and
 * touch no file system.
 */
#include "files/file_names.h"

#include "core/text_measures.h"
#include "link/wire/tolm_error.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <array>

namespace brimvale {
namespace {

const QString kTooLong =
    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The receiving filename or path is too long."));

// Only the part before the first dot counts: "com1.tar.gz" gives "COM1" and is reserved, while
// "COM10" has five characters and passes.
bool isReservedDeviceName(QStringView name) {
    static const std::array<QLatin1StringView, 4> kPlain = {
        QLatin1StringView("CON"), QLatin1StringView("PRN"), QLatin1StringView("AUX"),
        QLatin1StringView("NUL")};
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString stem = (dot < 0 ? name : name.first(dot)).toString().toUpper();
    for (const QLatin1StringView reserved : kPlain) {
        if (stem == reserved) {
            return true;
        }
    }
    if (stem.size() == 4 &&
        (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))) {
        const QChar digit = stem.at(3);
        return digit >= QLatin1Char('1') && digit <= QLatin1Char('9');
    }
    return false;
}

// The longest prefix of whole grapheme clusters whose UTF-8 form fits `maxBytes`.
QString cutToGraphemes(const QString& value, qsizetype maxBytes) {
    if (maxBytes <= 0) {
        return {};
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, value);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    qsizetype start = 0;
    // `kept` moves only to a cluster's end. For "e" with a combining accent (3 bytes) after an
    // "a", a limit of 2 bytes gives "a", not an "e" stripped of its accent. The finder returns -1
    // past the last boundary, which ends the loop.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const qsizetype clusterBytes = text::utf8Length(QStringView(value).sliced(start, end - start));
        if (bytes + clusterBytes > maxBytes) {
            break;
        }
        bytes += clusterBytes;
        kept = end;
        start = end;
    }
    return value.first(kept);
}

}  // namespace

bool containsForbiddenFileNameCharacter(QStringView name) {
    for (const char32_t scalar : name.toUcs4()) {
        if (scalar < 0x20) {
            return true;
        }
        switch (scalar) {
            case U'\\':
            case U'/':
            case U':':
            case U'*':
            case U'?':
            case U'"':
            case U'<':
            case U'>':
            case U'|':
                return true;
            default:
                break;
        }
    }
    return false;
}

bool isValidFileName(QStringView name, bool allowHidden) {
    if (name.isEmpty() || name == u"." || name == u"..") {
        return false;
    }
    if (!allowHidden && name.startsWith(QLatin1Char('.'))) {
        return false;
    }
    if (text::utf8Length(name) > kMaxFileNameBytes || containsForbiddenFileNameCharacter(name)) {
        return false;
    }
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) {
        return false;
    }
    return !isReservedDeviceName(name);
}

bool isValidRelativePath(QStringView path, bool allowHidden) {
    const qsizetype bytes = text::utf8Length(path);
    if (bytes < 1 || bytes > kMaxRelativePathBytes) {
        return false;
    }
    // An empty component fails the name check, so a leading, trailing or doubled slash makes the
    // path invalid, and so does "..".
    for (const QStringView component : path.split(QLatin1Char('/'))) {
        if (!isValidFileName(component, allowHidden)) {
            return false;
        }
    }
    return true;
}

QString joinRemotePath(const QString& base, const QString& name) {
    return base.isEmpty() ? name : base + QLatin1Char('/') + name;
}

QString collisionName(const QString& name, int attempt, bool isFolder, qsizetype maxBytes) {
    const qsizetype budget = std::min(maxBytes, kMaxFileNameBytes);
    if (attempt < 0) {
        throw TolmError(kTooLong);
    }
    if (attempt == 0) {
        // Attempt 0 is never shortened: a name over the budget throws.
        if (isValidFileName(name, true) && text::utf8Length(name) <= budget) {
            return name;
        }
        throw TolmError(kTooLong);
    }
    const QString suffix = QStringLiteral(" (%1)").arg(attempt);
    QString extension;
    QString stem = name;
    if (!isFolder) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // A dot at the start or the very end begins no extension, so ".profile" is numbered as a
        // whole.
        if (dot > 0 && dot + 1 < name.size()) {
            extension = name.mid(dot);
            stem = name.first(dot);
        }
    }
    const qsizetype suffixBytes = text::utf8Length(suffix);
    // An extension that leaves no byte for the stem is no longer kept apart. "a.jpeg" with a
    // budget of 9 has 5 + 4 bytes taken, so the whole name is cut to 5 bytes and gives "a.jpe
    // (1)".
    if (text::utf8Length(extension) + suffixBytes >= budget) {
        extension.clear();
        stem = name;
    }
    const QString cut = cutToGraphemes(stem, budget - suffixBytes - text::utf8Length(extension));
    const QString candidate = cut + suffix + extension;
    // The given name was not checked before this, so a forbidden character in it is caught here. A
    // budget smaller than the suffix ends here too, with an empty cut.
    if (cut.isEmpty() || !isValidFileName(candidate, true) || text::utf8Length(candidate) > budget) {
        throw TolmError(kTooLong);
    }
    return candidate;
}

}  // namespace brimvale
