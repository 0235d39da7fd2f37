#pragma once

#include <QString>

#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace brimvale {

// The heading under which the clean-up screens list a rule. The raw values are the case names.
enum class DiskCleanupGroup { system, apps, browsers, xcode, vsCode, androidStudio, developer, ai, personal };

const std::vector<DiskCleanupGroup>& allDiskCleanupGroups();
QString rawValue(DiskCleanupGroup group);
// Exact match of a raw value; any other text (other capitals included) gives none.
std::optional<DiskCleanupGroup> diskCleanupGroupFromRawValue(const QString& raw);

// How cautiously a rule's data is treated. `kept` is information only and never cleaned.
enum class DiskCleanupRisk { recommended, review, kept };

// A custom build-data folder that the clean-up accepts (`directory`) or refuses to touch.
// No custom folder at all is an absent optional, which is not the same as `unsupported`.
struct CustomDerivedDataLocation {
    enum class Kind { directory, unsupported };
    Kind kind = Kind::unsupported;
    QString path;  // normalised absolute path for `directory`, empty otherwise

    static CustomDerivedDataLocation directory(QString path) { return {Kind::directory, std::move(path)}; }
    static CustomDerivedDataLocation unsupported() { return {}; }
    friend bool operator==(const CustomDerivedDataLocation&, const CustomDerivedDataLocation&) = default;
};

// One category of reclaimable data: where it lies and how it is found (its scope), its heading,
// its risk and the two texts that present it. Titles and details are the English source texts;
// the screens translate them. Locations are absolute paths without a trailing slash.
struct DiskCleanupRule {
    enum class LogAge { older, recent, any };
    enum class AppResource { languages, universalBinaries };
    enum class PropertyListCheck { malformed, missingExecutable };
    enum class MailStorage { attachments, trash };

    struct Directories {
        std::vector<QString> locations;
    };
    struct Children {
        QString folder;
        std::set<QString> excluding;  // compared lower-cased on both sides
        bool excludingSensitiveCaches = false;
        std::optional<QString> protectedTitle;
    };
    struct MatchingChildren {
        QString folder;
        QString prefix;
        std::set<QString> excluding;  // compared as they are, with case
        QString excludingPrefix;
    };
    struct Logs {
        std::vector<QString> roots;
        LogAge age = LogAge::any;
        bool excludingAndroidStudio = false;
        std::vector<QString> excluding;  // matched by device and inode, not by path
    };
    struct BrowserCaches {
        std::vector<QString> roots;
        std::optional<QString> profileRoot;
        std::vector<QString> folders;
    };
    struct ContainerCaches {
        QString folder;
    };
    struct MailStorageScope {
        QString folder;
        MailStorage kind = MailStorage::trash;
    };
    struct AppResources {
        std::vector<QString> folders;
        AppResource kind = AppResource::languages;
    };
    struct PropertyLists {
        std::vector<QString> roots;
        PropertyListCheck check = PropertyListCheck::malformed;
        std::vector<QString> withheld;
    };
    struct DerivedData {
        QString standard;
        std::optional<CustomDerivedDataLocation> custom;
    };
    struct SimulatorRuntimeAssets {};

    using Scope = std::variant<Directories, Children, MatchingChildren, Logs, BrowserCaches, ContainerCaches,
                               MailStorageScope, AppResources, PropertyLists, DerivedData, SimulatorRuntimeAssets>;

    QString id;
    DiskCleanupGroup group = DiskCleanupGroup::system;
    QString title;
    QString detail;
    DiskCleanupRisk risk = DiskCleanupRisk::review;
    Scope scope;
};

// The custom build-data folder from the build tool's setting and the home folder. Refuses
// relative paths, "..", the file-system root and its direct children, home and volume roots and
// the personal folders of the home, so a careless setting can never point a clean-up at them.
std::optional<CustomDerivedDataLocation> customDerivedDataLocation(const std::optional<QString>& xcodeSetting,
                                                                   const QString& home);

// The per-user temporary cache folder as the system reports it. Only a folder below
// "/private/var/folders/" is accepted; Linux has no such folder, so the real answer is none.
std::optional<QString> userCacheDirectory();
std::optional<QString> userCacheDirectoryFromReported(const std::optional<QByteArray>& reported);

// `base` with a relative path appended ("/" + "a/b" is "/a/b"), trailing slashes dropped.
QString appendPath(const QString& base, const QString& relative);

}  // namespace brimvale
