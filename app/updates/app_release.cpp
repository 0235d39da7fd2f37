/*
 * Turns what the update service or the cache says about a release into a record, and decides
 * whether that record may be used. Reading and judging are separate: the JSON functions check only
 * that the fields are present and of the right type, while isValid applies the rules on version,
 * address, digest and package kind. Versions become four numbers, so they compare as arrays. The
 * functions keep no state.
 */
#include "app/updates/app_release.h"

#include "core/json_reader.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>

namespace brimvale {
namespace {

// QChar::isDigit would also accept digits of other scripts, which neither a version nor a digest
// may hold.
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSha256Text(const QString& text) {
    if (text.size() != 64) {
        return false;
    }
    for (const QChar c : text) {
        const bool hex = isAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Skipping empty pieces means a leading separator is passed over: "+1.2" gives the core "1.2". A
// text of separators alone leaves no piece, so the core is empty, splits into one empty part and
// fails the count.
std::optional<AppVersion> parseVersion(const QString& text) {
    static const QRegularExpression suffixes(QStringLiteral("[-+]"));
    const QStringList pieces = text.split(suffixes, Qt::SkipEmptyParts);
    const QString core = pieces.isEmpty() ? QString() : pieces.first();
    // Empty parts are kept so that "1..2" and "1.2." show their gap and are refused below, instead
    // of passing as "1.2".
    const QStringList parts = core.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() < 2 || parts.size() > 4) {
        return std::nullopt;
    }
    AppVersion version{0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // Six digits at most keep each part at or below 999999, so toInt cannot overflow.
        if (part.isEmpty() || part.size() > 6 || !std::all_of(part.begin(), part.end(), isAsciiDigit)) {
            return std::nullopt;
        }
        version[static_cast<std::size_t>(i)] = part.toInt();
    }
    return version;
}

// An absent text and a refused one both give nullopt, so callers need no check of their own before
// passing an optional field.
std::optional<QUrl> httpsURL(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
        !url.userName().isEmpty() || !url.password().isEmpty() || url.hasFragment()) {
        return std::nullopt;
    }
    // QUrl lower-cases the scheme it parses; the text itself must say "https".
    if (!text->startsWith(QLatin1String("https:"))) {
        return std::nullopt;
    }
    return url;
}

// A store record is judged by its version and store address alone; its download address and digest
// are not looked at. Any other record needs this build's platform, a package address and a digest.
bool AppRelease::isValid() const {
    if (!parseVersion(latestVersion)) {
        return false;
    }
    if (platform == QLatin1String("ios")) {
        const auto store = httpsURL(storeUrl);
        return store && store->host() == QLatin1String(kAppStoreHost);
    }
    const auto download = httpsURL(downloadUrl);
    if (!download || !sha256 || !isSha256Text(*sha256) || platform != updatePlatform()) {
        return false;
    }
    // The path leaves out the query, so "b.deb?token=1" still ends in "deb". suffix() takes what
    // follows the last dot: "b.tar.gz" gives "gz" and is refused.
    const QString extension = QFileInfo(download->path()).suffix().toLower();
    return extension == QLatin1String("appimage") || extension == QLatin1String("deb");
}

AppRelease AppRelease::fromServiceJson(const nlohmann::json& value) {
    // The service's keys arrive converted, so both forms read the same members.
    return fromCacheJson(value);
}

nlohmann::json AppRelease::toCacheJson() const {
    nlohmann::json value = nlohmann::json::object();
    value["platform"] = platform;
    value["latestVersion"] = latestVersion;
    if (downloadUrl) {
        value["downloadUrl"] = *downloadUrl;
    }
    if (storeUrl) {
        value["storeUrl"] = *storeUrl;
    }
    if (sha256) {
        value["sha256"] = *sha256;
    }
    // Written even when empty, because fromCacheJson requires the key.
    value["releaseNotes"] = releaseNotes;
    return value;
}

// Accepts values that isValid would refuse, such as a two-digit digest; a caller that means to use
// the release must ask isValid as well.
AppRelease AppRelease::fromCacheJson(const nlohmann::json& value) {
    json::requireObject(value, "");
    AppRelease release;
    release.platform = json::required<QString>(value, "platform");
    release.latestVersion = json::required<QString>(value, "latestVersion");
    release.downloadUrl = json::optional<QString>(value, "downloadUrl");
    release.storeUrl = json::optional<QString>(value, "storeUrl");
    release.sha256 = json::optional<QString>(value, "sha256");
    release.releaseNotes = json::required<QString>(value, "releaseNotes");
    return release;
}

QString updatePlatform() {
    return QStringLiteral("linux");
}

// The architecture Qt was built for, not that of the running machine: an x86_64 build run under
// emulation on an ARM machine still answers "x86_64".
QString updateArchitecture() {
    return QSysInfo::buildCpuArchitecture();
}

QString updatePlatformComponent() {
    return updatePlatform() + QLatin1Char('-') + updateArchitecture();
}

}  // namespace brimvale
