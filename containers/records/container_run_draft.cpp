/*
 * Checks the text a user typed for a new container and turns it into the argument list of a run
 * command. Multi-line fields are split into entries, and port and volume entries are rewritten
 * into one normal form. validate and runArguments go through the same helpers, so what was checked
 * is what gets passed on. validate should come first, because runArguments reports no problems and
 * leaves out port and volume entries that it cannot normalise.
 */
#include "containers/records/container_run_draft.h"

#include "containers/tool/container_command_text.h"

#include <QDir>
#include <QRegularExpression>

#include <limits>

namespace brimvale {

using namespace container_cli;

namespace {

// Adds no anchors of its own, so a pattern has to bring ^ and $ itself. The variable check in
// validate leaves out $ because it tests just the part up to the equals sign.
bool wholeMatch(const char* pattern, const QString& text,
                QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption) {
    const QRegularExpression expression(QString::fromLatin1(pattern), options);
    return expression.match(text).hasMatch();
}


// Port 0 is refused along with numbers above 65535, such as the five-digit 70000 that the mapping
// pattern lets through. An empty text fails the conversion and gives none.
std::optional<int> portNumber(const QString& digits) {
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok || value < 1 || value > 65535) {
        return std::nullopt;
    }
    return value;
}

QString rangeText(int first, int last) {
    return first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last);
}

}  // namespace

// The texts are string literals, so the pointer stays valid and must not be freed.
const char* ContainerRunDraft::Issue::sentence() const {
    switch (kind) {
        case Kind::missingImage:
            return "Enter an image to run.";
        case Kind::image:
            return "Image names use lowercase letters, digits and separators, with an optional :tag or @digest.";
        case Kind::name:
            return "Names use letters, digits, periods, underscores and hyphens, start with a letter or digit, and "
                   "are at most 63 characters.";
        case Kind::duplicateName:
            return "A container with this name already exists.";
        case Kind::port:
            return "Publish ports as host:container, such as 8080:80 or 127.0.0.1:5432:5432/tcp.";
        case Kind::environment:
            return "Set variables as NAME=value.";
        case Kind::volume:
            return "Mount folders as host-folder:/container-path, such as ~/Projects/app:/app.";
        case Kind::cpus:
            return "CPUs must be a whole number of at least 1.";
        case Kind::memory:
            return "Memory is a number with an optional K, M, G or T suffix, such as 512M or 2G.";
    }
    return "";
}

// Expects text that is already trimmed, as validate passes it.
bool isValidImageReference(const QString& trimmedReference) {
    return wholeMatch(kImageReferencePattern, trimmedReference);
}

bool isValidContainerName(const QString& name) {
    return name.size() <= 63 && wholeMatch("^[A-Za-z0-9][A-Za-z0-9_.-]+$", name);
}

// Splits a field into its entries, without blank lines and lines that start with #. With
// keepTrailingSpace the line "  A=1 " gives "A=1 ", since blanks at the end may belong to a
// variable's value; otherwise it gives "A=1".
QStringList entryLines(const QString& text, bool keepTrailingSpace) {
    QStringList entries;
    // The pair \r\n has to come first among the alternatives so that it counts as one line break.
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        QString line = raw;
        qsizetype start = 0;
        while (start < line.size() && (line[start] == u' ' || line[start] == u'\t')) {
            ++start;
        }
        line = line.mid(start);
        if (!keepTrailingSpace) {
            line = trimmedBlanks(line);
        }
        // Leading blanks are gone by now, so an indented # line is dropped too. The blank test
        // trims again because trailing blanks may have been kept.
        if (trimmedBlanks(line).isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        entries.append(line);
    }
    return entries;
}

// Gives [address:]host:container[/protocol], or none. "8080" becomes "8080:8080", and
// "8080-8081:80-81/TCP" becomes "8080-8081:80-81/tcp".
std::optional<QString> normalizedPortMapping(const QString& entry) {
    // Groups: 1 address, 2 and 3 host range, 4 and 5 container range, 6 protocol. The code below
    // reads them by number, so a new capturing group would shift them.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:(\\[[0-9A-Fa-f:.]+\\]|[0-9]{1,3}(?:\\.[0-9]{1,3}){3}):)?([0-9]{1,5})(?:-([0-9]{1,5}))?"
                       "(?::([0-9]{1,5})(?:-([0-9]{1,5}))?)?(?:/(tcp|udp))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(entry);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const auto hostFirst = portNumber(match.captured(2));
    // A missing range end means a single port. It has to be told apart here, because portNumber
    // would refuse the empty text.
    const auto hostLast = match.hasCaptured(3) && !match.captured(3).isEmpty() ? portNumber(match.captured(3)) : hostFirst;
    if (!hostFirst || !hostLast || *hostLast < *hostFirst) {
        return std::nullopt;
    }
    int innerFirst = *hostFirst;
    int innerLast = *hostLast;
    if (!match.captured(4).isEmpty()) {
        const auto first = portNumber(match.captured(4));
        const auto last = match.captured(5).isEmpty() ? first : portNumber(match.captured(5));
        if (!first || !last || *last < *first) {
            return std::nullopt;
        }
        innerFirst = *first;
        innerLast = *last;
    }
    // Both ranges must be equally long: 8080-8082:80-81 spans 2 against 1 and is refused, as is
    // 8000-8001:80.
    if (innerLast - innerFirst != *hostLast - *hostFirst) {
        return std::nullopt;
    }
    const QString address = match.captured(1);
    if (!address.isEmpty() && !address.startsWith(u'[')) {
        // The pattern allows up to three digits in each part, so 999 gets this far and is refused
        // here.
        for (const QString& part : address.split(u'.')) {
            if (part.toInt() > 255) {
                return std::nullopt;
            }
        }
    }
    QString normal;
    if (!address.isEmpty()) {
        normal = address + u':';
    }
    normal += rangeText(*hostFirst, *hostLast) + u':' + rangeText(innerFirst, innerLast);
    if (!match.captured(6).isEmpty()) {
        normal += u'/' + match.captured(6).toLower();
    }
    return normal;
}

std::optional<QString> normalizedVolume(const QString& entry, const QString& home) {
    QString rest = entry;
    QString suffix;
    if (rest.endsWith(QLatin1String(":ro"))) {
        suffix = QStringLiteral(":ro");
        rest.chop(3);
    }
    if (rest.endsWith(QLatin1String(":rw"))) {
        suffix = QStringLiteral(":rw");
        rest.chop(3);
    }
    // With the access suffix removed, one colon must be left, the one between source and target.
    // Paths that contain a colon are therefore refused.
    if (rest.count(u':') != 1) {
        return std::nullopt;
    }
    const qsizetype colon = rest.indexOf(u':');
    // The container path must be absolute. The length is tested first so that an entry ending in
    // its colon is not indexed past the end.
    if (colon + 1 >= rest.size() || rest[colon + 1] != u'/') {
        return std::nullopt;
    }
    QString source = rest.left(colon);
    const QString target = rest.mid(colon + 1);
    if (source.isEmpty()) {
        return std::nullopt;
    }
    // "~/app" becomes the home directory followed by "/app". A form such as "~user" is not
    // expanded and fails the next test.
    if (source == QLatin1String("~") || source.startsWith(QLatin1String("~/"))) {
        source = home + source.mid(1);
    }
    // A source is either an absolute path or a plain name such as data; a relative path such as
    // ./app is neither.
    if (!source.startsWith(u'/') && !wholeMatch("^[A-Za-z0-9][A-Za-z0-9_.-]*$", source)) {
        return std::nullopt;
    }
    return source + u':' + target + suffix;
}

// Returns the first problem found, going from image and name to ports, variables, volumes and
// limits, or none if the draft can be run. For a bad line the issue carries its text; names are
// compared exactly, case included.
std::optional<ContainerRunDraft::Issue> ContainerRunDraft::validate(const std::set<QString>& existingNames) const {
    using Kind = Issue::Kind;
    const QString trimmedImage = image.trimmed();
    if (trimmedImage.isEmpty()) {
        return Issue{Kind::missingImage, {}};
    }
    if (!isValidImageReference(trimmedImage)) {
        return Issue{Kind::image, {}};
    }
    const QString trimmedName = name.trimmed();
    if (!trimmedName.isEmpty()) {
        if (!isValidContainerName(trimmedName)) {
            return Issue{Kind::name, {}};
        }
        if (existingNames.contains(trimmedName)) {
            return Issue{Kind::duplicateName, trimmedName};
        }
    }
    for (const QString& entry : entryLines(ports, false)) {
        if (!normalizedPortMapping(entry)) {
            return Issue{Kind::port, entry};
        }
    }
    for (const QString& entry : entryLines(environment, true)) {
        // A NUL character would end the string early once it is handed to a process. An empty
        // value, as in "A=", is accepted.
        if (!wholeMatch("^[A-Za-z_][A-Za-z0-9_.-]*=", entry) || entry.contains(QChar(0))) {
            return Issue{Kind::environment, entry};
        }
    }
    for (const QString& entry : entryLines(volumes, false)) {
        if (!normalizedVolume(entry, QDir::homePath())) {
            return Issue{Kind::volume, entry};
        }
    }
    if (const QString count = trimmedBlanks(cpus); !count.isEmpty()) {
        static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
        bool ok = false;
        const qlonglong value = count.toLongLong(&ok);
        // 0 and -1 match the pattern but fall below 1; a number too large for 64 bits clears ok.
        if (!integer.match(count).hasMatch() || !ok || value < 1) {
            return Issue{Kind::cpus, {}};
        }
    }
    if (const QString size = trimmedBlanks(memory); !size.isEmpty() && !wholeMatch("^[0-9]+[KMGTPkmgtp]?$", size)) {
        return Issue{Kind::memory, {}};
    }
    return std::nullopt;
}

QStringList ContainerRunDraft::environmentEntries() const {
    return entryLines(environment, true);
}

QStringList ContainerRunDraft::runArguments() const {
    QStringList arguments{QStringLiteral("run"), QStringLiteral("--detach")};
    if (const QString trimmedName = name.trimmed(); !trimmedName.isEmpty()) {
        arguments << QStringLiteral("--name") << trimmedName;
    }
    if (const QString count = trimmedBlanks(cpus); !count.isEmpty()) {
        arguments << QStringLiteral("--cpus") << count;
    }
    if (const QString size = trimmedBlanks(memory); !size.isEmpty()) {
        arguments << QStringLiteral("--memory") << size.toUpper();
    }
    // Entries are normalised again from the typed text, since validate keeps no results.
    for (const QString& entry : entryLines(ports, false)) {
        if (const auto normal = normalizedPortMapping(entry)) {
            arguments << QStringLiteral("--publish") << *normal;
        }
    }
    for (const QString& entry : environmentEntries()) {
        arguments << QStringLiteral("--env") << entry;
    }
    for (const QString& entry : entryLines(volumes, false)) {
        if (const auto normal = normalizedVolume(entry, QDir::homePath())) {
            arguments << QStringLiteral("--volume") << *normal;
        }
    }
    if (removeWhenStopped) {
        arguments << QStringLiteral("--remove");
    }
    // The image must follow the options and precede the command, because words after the image
    // belong to the command run in the container.
    arguments << QStringLiteral("--progress") << QStringLiteral("plain") << image.trimmed();
    arguments << splitCommandLine(command);
    return arguments;
}

}  // namespace brimvale
