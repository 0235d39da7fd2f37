/*
 * Accepts an address in one of two forms, told apart by "://": a URL checked by QUrl, or the scp
 * form taken apart by hand. The validators return the trimmed input itself, not a rebuilt version,
 * and throw a message fit for the user when they refuse. The default folder name builds on both
 * validators and turns their exceptions into an empty string.
 */
#include "git/model/git_clone_location.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace brimvale {
namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction, so these constants hold the untranslated
// source strings.
const QString kInvalidURL =
    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Enter a valid Git repository URL."));
const QString kUnsupportedURL = QStringLiteral(QT_TRANSLATE_NOOP(
    "Localizable", "Use an HTTPS or SSH Git URL, such as git@github.com:owner/repository.git."));
const QString kInvalidName = QStringLiteral(
    QT_TRANSLATE_NOOP("Localizable", "Enter a folder name without slashes, colons, or control characters."));

bool hasControlCharacter(const QString& text) {
    // Walks code points, so a character stored as a surrogate pair is classified as a whole. The
    // format category covers invisible characters such as the zero-width space and direction
    // overrides.
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format) {
            return true;
        }
    }
    return false;
}

QString trimmedText(const QString& text) {
    return text.trimmed();
}

}  // namespace

QString GitCloneLocation::validatedRemoteURL(const QString& text) {
    const QString url = trimmedText(text);
    // The limit counts UTF-8 bytes, not characters. A leading "-" could be read as an option on a
    // git command line.
    if (url.isEmpty() || url.toUtf8().size() > 4096 || url.startsWith(QLatin1Char('-')) || hasControlCharacter(url)) {
        throw ValidationError(kInvalidURL);
    }
    if (url.contains(QLatin1String("://"))) {
        const QUrl parsed(url, QUrl::StrictMode);
        static const QStringList schemes{QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("ssh"),
                                         QStringLiteral("git"), QStringLiteral("file")};
        const QString scheme = parsed.scheme().toLower();
        const QString path = parsed.path();
        if (!parsed.isValid() || !schemes.contains(scheme) || path.isEmpty() || path == QLatin1String("/") ||
            (scheme != QLatin1String("file") && parsed.host().isEmpty())) {
            throw ValidationError(kUnsupportedURL);
        }
        return url;
    }
    if (!scpPath(url)) {
        throw ValidationError(kUnsupportedURL);
    }
    return url;
}

std::optional<QString> GitCloneLocation::scpPath(const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        return std::nullopt;
    }
    const qsizetype bracket = text.indexOf(QLatin1Char('['));
    qsizetype separator = colon;
    // Without a bracket before the first colon, that colon is the separator, and later brackets
    // belong to the path.
    if (bracket < 0 || bracket > colon) {
        const QString before = text.left(colon);
        if (before.contains(QLatin1Char('[')) || before.contains(QLatin1Char(']'))) {
            return std::nullopt;
        }
    } else {
        // In "git@[::1]:repo.git" the first colon lies inside the address, so the separator is the
        // colon right after "]", at index 9. Only nothing or a non-empty user with "@" may precede
        // the bracket, and the bracketed part needs a colon, so "[host]:path" is refused.
        const QString prefix = text.left(bracket);
        if (!prefix.isEmpty() && (prefix.size() < 2 || !prefix.endsWith(QLatin1Char('@')))) {
            return std::nullopt;
        }
        const qsizetype close = text.indexOf(QLatin1Char(']'), bracket + 1);
        if (close < 0) {
            return std::nullopt;
        }
        const QString inside = text.mid(bracket + 1, close - bracket - 1);
        if (!inside.contains(QLatin1Char(':')) || inside.contains(QLatin1Char('['))) {
            return std::nullopt;
        }
        if (close + 1 >= text.size() || text[close + 1] != QLatin1Char(':')) {
            return std::nullopt;
        }
        separator = close + 1;
    }
    const QString host = text.left(separator);
    // A slash before the colon marks a local path, such as "./a:b".
    if (host.isEmpty() || host.contains(QLatin1Char('/')) ||
        std::any_of(host.begin(), host.end(), [](QChar c) { return c.isSpace(); })) {
        return std::nullopt;
    }
    const QString path = text.mid(separator + 1);
    // A second colon would make this git's "transport::address" form for remote helpers.
    if (path.isEmpty() || path.startsWith(QLatin1Char(':'))) {
        return std::nullopt;
    }
    return path;
}

QString GitCloneLocation::validatedDirectoryName(const QString& text) {
    const QString name = trimmedText(text);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name == QLatin1String(".git") ||
        name.toUtf8().size() > 255 || name.startsWith(QLatin1Char('-')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')) || hasControlCharacter(name)) {
        throw ValidationError(kInvalidName);
    }
    return name;
}

QString GitCloneLocation::defaultDirectoryName(const QString& url) {
    QString accepted;
    try {
        accepted = validatedRemoteURL(url);
    } catch (const ValidationError&) {
        return {};
    }
    QString path;
    if (accepted.contains(QLatin1String("://"))) {
        // Decoded, so "my%20repo.git" suggests "my repo"; an scp path has no such encoding and is
        // used as it stands.
        const QUrl parsed(accepted, QUrl::StrictMode);
        path = parsed.isValid() ? parsed.path(QUrl::FullyDecoded) : QString();
    } else {
        path = scpPath(accepted).value_or(QString());
    }
    // Skipping empty parts ignores trailing slashes. A path of slashes alone gives index -1, for
    // which value returns an empty string that is then refused below.
    QString last = path.split(QLatin1Char('/'), Qt::SkipEmptyParts).value(path.split(QLatin1Char('/'), Qt::SkipEmptyParts).size() - 1);
    if (last.endsWith(QLatin1String(".git"))) {
        last.chop(4);
    }
    try {
        // An accepted address can still end in an unusable name: "host:a:b" yields "a:b", whose
        // colon makes the result empty.
        return validatedDirectoryName(last);
    } catch (const ValidationError&) {
        return {};
    }
}

}  // namespace brimvale
