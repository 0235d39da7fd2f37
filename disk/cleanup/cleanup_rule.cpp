/*
 * Maps groups to their names and applies the path rules that decide which configured or reported
 * folders are accepted. Paths are brought to one form before they are returned, and refused input
 * gives `unsupported` or an empty optional. Everything here works on text alone, so no function
 * tells whether a folder exists.
 */
#include "disk/cleanup/cleanup_rule.h"

#include <QStringDecoder>
#include <QStringList>

namespace brimvale {

const std::vector<DiskCleanupGroup>& allDiskCleanupGroups() {
    // A new group has to be added here too: the lookup by raw value walks this list and would not
    // find it otherwise.
    static const std::vector<DiskCleanupGroup> groups = {
        DiskCleanupGroup::system,        DiskCleanupGroup::apps,      DiskCleanupGroup::browsers,
        DiskCleanupGroup::xcode,         DiskCleanupGroup::vsCode,    DiskCleanupGroup::androidStudio,
        DiskCleanupGroup::developer,     DiskCleanupGroup::ai,        DiskCleanupGroup::personal,
    };
    return groups;
}

QString rawValue(DiskCleanupGroup group) {
    switch (group) {
    case DiskCleanupGroup::system: return QStringLiteral("system");
    case DiskCleanupGroup::apps: return QStringLiteral("apps");
    case DiskCleanupGroup::browsers: return QStringLiteral("browsers");
    case DiskCleanupGroup::xcode: return QStringLiteral("xcode");
    case DiskCleanupGroup::vsCode: return QStringLiteral("vsCode");
    case DiskCleanupGroup::androidStudio: return QStringLiteral("androidStudio");
    case DiskCleanupGroup::developer: return QStringLiteral("developer");
    case DiskCleanupGroup::ai: return QStringLiteral("ai");
    case DiskCleanupGroup::personal: return QStringLiteral("personal");
    }
    // Reached only by a value outside the enumerators. Having no default case lets the compiler
    // warn about a group without a name.
    return {};
}

std::optional<DiskCleanupGroup> diskCleanupGroupFromRawValue(const QString& raw) {
    for (const auto group : allDiskCleanupGroups()) {
        if (rawValue(group) == raw) {
            return group;
        }
    }
    return std::nullopt;
}

QString appendPath(const QString& base, const QString& relative) {
    QString joined = base;
    // A base of "/" becomes empty here, which keeps the join below from starting with two slashes.
    // Slashes inside either part are left as they are.
    while (joined.endsWith(u'/')) {
        joined.chop(1);
    }
    QString tail = relative;
    while (tail.startsWith(u'/')) {
        tail.remove(0, 1);
    }
    while (tail.endsWith(u'/')) {
        tail.chop(1);
    }
    if (tail.isEmpty()) {
        // With an empty tail the function just trims trailing slashes, which callers below rely
        // on; "/" still comes back as "/".
        return joined.isEmpty() ? QStringLiteral("/") : joined;
    }
    return joined + u'/' + tail;
}

std::optional<CustomDerivedDataLocation> customDerivedDataLocation(const std::optional<QString>& xcodeSetting,
                                                                   const QString& home) {
    if (!xcodeSetting || xcodeSetting->isEmpty()) {
        return std::nullopt;
    }
    const QString homePath = appendPath(home, QString());
    QString expanded = *xcodeSetting;
    // Only "~/" is expanded. Text such as "~name/x" stays relative and is refused below.
    if (expanded.startsWith(QLatin1String("~/"))) {
        expanded = homePath + expanded.mid(1);
    }
    QStringList components;
    // Dropping empty and "." parts stops another spelling from slipping past the comparisons
    // below: with home /Users/a, "~/.//Library/" becomes /Users/a/Library and is refused.
    for (const QString& part : expanded.split(u'/')) {
        if (!part.isEmpty() && part != QLatin1String(".")) {
            components.append(part);
        }
    }
    const QString normalised = u'/' + components.join(u'/');
    // Tests the expanded text because the normalised one has a leading slash even for relative
    // input.
    if (!expanded.startsWith(u'/')) {
        return CustomDerivedDataLocation::unsupported();
    }
    // A ".." is refused, not resolved, since text alone cannot tell where it leads after a link.
    if (components.contains(QStringLiteral("..")) || components.size() < 2) {
        return CustomDerivedDataLocation::unsupported();
    }
    // Refuses /Users/a and /Volumes/Disk, while /opt/build passes.
    if (components.size() == 2) {
        const QString first = components.first().toLower();
        if (first == QLatin1String("users") || first == QLatin1String("volumes")) {
            return CustomDerivedDataLocation::unsupported();
        }
    }
    static const char* const kPersonalFolders[] = {"Library", "Downloads", "Documents", "Desktop",
                                                   "Pictures", "Movies", "Music", ".Trash"};
    // Also covers a home that lies outside /Users. Case is ignored so that other capitals do not
    // get through.
    if (normalised.compare(homePath, Qt::CaseInsensitive) == 0) {
        return CustomDerivedDataLocation::unsupported();
    }
    // Only the folders themselves are refused; ~/Library/Build is accepted.
    for (const char* folder : kPersonalFolders) {
        if (normalised.compare(appendPath(homePath, QLatin1String(folder)), Qt::CaseInsensitive) == 0) {
            return CustomDerivedDataLocation::unsupported();
        }
    }
    return CustomDerivedDataLocation::directory(normalised);
}

std::optional<QString> userCacheDirectoryFromReported(const std::optional<QByteArray>& reported) {
    if (!reported || reported->size() < 2) {
        return std::nullopt;
    }
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString path = decoder(*reported);
    // Invalid bytes decode to replacement characters, which would name a different folder.
    if (decoder.hasError()) {
        return std::nullopt;
    }
    // On macOS /var is a link to /private/var, so /var/folders/ab/ ends up as
    // /private/var/folders/ab.
    if (path.startsWith(QLatin1String("/var/"))) {
        path.prepend(QLatin1String("/private"));
    }
    if (!path.startsWith(QLatin1String("/private/var/folders/"))) {
        return std::nullopt;
    }
    return appendPath(path, QString());
}

std::optional<QString> userCacheDirectory() {
    // Linux keeps no per-user temporary cache folder of that kind (XDG's ~/.cache holds
    // tool caches the catalogue names one by one), so nothing is reported.
    return userCacheDirectoryFromReported(std::nullopt);
}

}  // namespace brimvale
