#pragma once

#include <QString>
#include <QUrl>

#include <array>
#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// One release of the application as the update service describes it. Two records are equal
// when all six fields are; a release is known by its latestVersion.
struct AppRelease {
    // "linux" for this build's packages, or "ios" for the phone app's store page.
    QString platform;
    // "2.4.1"; a suffix after "-" or "+" is ignored when versions are compared.
    QString latestVersion;
    // Linux: the HTTPS address of the package, an AppImage or a .deb.
    std::optional<QString> downloadUrl;
    // iOS: the HTTPS address of the store page.
    std::optional<QString> storeUrl;
    // Linux: the package's SHA-256, 64 hexadecimal digits in either case.
    std::optional<QString> sha256;
    QString releaseNotes;

    friend bool operator==(const AppRelease&, const AppRelease&) = default;

    bool isValid() const;

    // The form the service sends, with its keys already turned from snake_case into field
    // names; platform, latestVersion and releaseNotes are required. Throws json::JsonError.
    static AppRelease fromServiceJson(const nlohmann::json& value);
    // The cached form: field names as keys, absent optionals left out.
    nlohmann::json toCacheJson() const;
    // Throws json::JsonError.
    static AppRelease fromCacheJson(const nlohmann::json& value);
};

using AppVersion = std::array<int, 4>;

// "2.4.1-beta+7" gives {2, 4, 1, 0}: two to four dot-separated parts of one to six ASCII
// digits each, the suffix after the first "-" or "+" dropped. Anything else gives nullopt.
std::optional<AppVersion> parseVersion(const QString& text);

// The address when the text is an https URL (scheme spelled exactly so) with a host and without
// user name, password or fragment; a query is allowed.
std::optional<QUrl> httpsURL(const std::optional<QString>& text);

// What this build asks the service for and accepts: "linux" and the architecture the build
// targets ("x86_64", "arm64", ...).
QString updatePlatform();
QString updateArchitecture();
// "linux-x86_64": the component of the settings keys and of the updates folder.
QString updatePlatformComponent();

// The web host an iOS record's store address must name.
inline constexpr char kAppStoreHost[] = "apps.apple.com";

}  // namespace brimvale
