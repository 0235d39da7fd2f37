/*
 * Turns a set of places, such as the home folder, cache and data folders and volumes, into the
 * ordered list of cleanup rules. currentCatalogueInputs gathers the places from the running
 * system. buildCleanupRules makes the first part of the list, appends what
 * buildSystemAndPersonalCleanupRules returns and, when desktop places are set, drops the rules
 * that apply only to the other platform. The browser table and the cache name lists are shared
 * between the rules that clean a folder and the exclusions of the other-caches rule, so that one
 * folder is not offered twice.
 */
#include "disk/cleanup/cleanup_catalogue.h"

#include <unistd.h>

namespace brimvale {

namespace {

using Rule = DiskCleanupRule;
using Group = DiskCleanupGroup;
using Risk = DiskCleanupRisk;

// One row yields a cache rule and, if it has a profile folder, a service worker rule as well. The
// id becomes the rule id, so changing it also changes the id that the platform filter has to
// match.
struct Browser {
    const char* id;
    const char* title;
    // Paths relative to the user's cache folder. They may have several components, but only the
    // first is used as an exclusion.
    std::vector<const char*> cacheFolders;
    const char* profileFolder;  // under Application Support, or null
    const char* desktopCacheFolder;  // the Linux build's folder in $XDG_CACHE_HOME, or null
};

// The table is built on first use and then shared by reference. Its order is the order of the
// browser rules in the catalogue.
const std::vector<Browser>& browsers() {
    static const std::vector<Browser> table = {
        {"chrome", "Google Chrome", {"Google/Chrome", "com.google.Chrome"}, "Google/Chrome", "google-chrome"},
        {"edge", "Microsoft Edge", {"Microsoft Edge", "com.microsoft.edgemac"}, "Microsoft Edge", "microsoft-edge"},
        {"brave", "Brave", {"BraveSoftware/Brave-Browser", "com.brave.Browser"}, "BraveSoftware/Brave-Browser", nullptr},
        {"firefox", "Firefox", {"Firefox", "org.mozilla.firefox"}, nullptr, "mozilla/firefox"},
        {"safari", "Safari", {"com.apple.Safari"}, nullptr, nullptr},
    };
    return table;
}

// What other rules clean in $XDG_CACHE_HOME besides the shared names, and this application's
// own cache: the other-caches rule leaves them alone.
const char* const kDesktopCacheExclusions[] = {"go-build", "lm-studio", "brimvale"};

// Used twice: as locations of the knownApps rule and as exclusions of otherApps. A name added here
// moves from one rule to the other in a single step.
const char* const kKnownAppCaches[] = {"com.todesktop.230313mzl4w4u92", "com.figma.Desktop",
                                       "com.tinyspeck.slackmacgap", "com.hnc.Discord", "us.zoom.xos"};
// Shared in the same way between developerCaches and otherApps.
const char* const kToolCaches[] = {"Homebrew", "org.swift.swiftpm", "pip", "CocoaPods", "Yarn"};
// Subfolders that Cursor and VS Code have in common, each looked up below the editor's own support
// folder.
const char* const kEditorCacheFolders[] = {"Cache", "CachedData", "Code Cache", "GPUCache"};

// Takes the risk before the texts, while the rule itself stores it after them. Going through this
// function keeps the two orders from being mixed up.
Rule makeRule(const char* id, Group group, Risk risk, const char* title, const char* detail, Rule::Scope scope) {
    return Rule{QString::fromUtf8(id), group, QString::fromUtf8(title), QString::fromUtf8(detail), risk,
                std::move(scope)};
}

// Collects the direct children of the cache folder that otherApps must leave alone. Exclusions are
// single folder names, so longer paths are cut to their first component. Duplicates, such as
// "Google" from several sources, disappear in the set.
std::set<QString> otherAppExclusions(bool desktop) {
    std::set<QString> names;
    if (desktop) {
        for (const char* name : kDesktopCacheExclusions) {
            names.insert(QString::fromUtf8(name));
        }
        for (const auto& browser : browsers()) {
            if (browser.desktopCacheFolder != nullptr) {
                // "mozilla/firefox" excludes "mozilla", while "google-chrome" has no slash and
                // stays as it is. Browsers with a null desktop folder add nothing here.
                names.insert(QString::fromUtf8(browser.desktopCacheFolder).section(u'/', 0, 0));
            }
        }
    }
    for (const char* name : kKnownAppCaches) {
        names.insert(QString::fromUtf8(name));
    }
    for (const char* name : kToolCaches) {
        names.insert(QString::fromUtf8(name));
    }
    for (const auto& browser : browsers()) {
        for (const char* folder : browser.cacheFolders) {
            // "Google/Chrome" excludes all of "Google". The other folders inside it are covered by
            // androidStudioCaches and googleAppCaches.
            names.insert(QString::fromUtf8(folder).section(u'/', 0, 0));
        }
    }
    // Several of these have a rule elsewhere: "uv" in sharedPackages, "com.microsoft.VSCode" in
    // vsCodeCaches, "com.apple.dt.Xcode" in xcodeCaches, and "Codex" and "claude-cli-nodejs" in
    // aiCaches. When such a rule gains a new cache folder, its name belongs here too.
    for (const char* name : {"uv", "com.microsoft.VSCode", "com.apple.dt.Xcode", "CloudKit", "Metadata",
                             "FamilyCircle", "GeoServices", "Desktop Pictures", "com.getdropbox.dropbox",
                             "com.apple.Accessibility", "Codex", "claude-cli-nodejs"}) {
        names.insert(QString::fromUtf8(name));
    }
    return names;
}

// Whether desktop places are set decides the platform. The same relative cache name can therefore
// lead to ~/Library/Caches or to the desktop cache folder.
QString userCachesOf(const CleanupCatalogueInputs& in) {
    return in.desktop ? in.desktop->cacheHome : appendPath(in.home, QStringLiteral("Library/Caches"));
}

// Follows the same switch as the cache folder, so both always belong to one platform.
QString applicationSupportOf(const CleanupCatalogueInputs& in) {
    return in.desktop ? in.desktop->dataHome : appendPath(in.home, QStringLiteral("Library/Application Support"));
}

// Logs, build tools, editors and services of the other platform, its system folders, property
// lists, app bundles, device backups, mail and volume formats; the browsers' service workers,
// whose profiles the Linux builds keep in ~/.config, which no place here maps.
const std::set<QString>& otherPlatformOnlyRules() {
    // These must equal the final rule ids, including those put together at run time:
    // "chromeServiceWorker" is the browser id "chrome" plus a suffix. A rule whose id is missing
    // here or spelled differently stays in the desktop list.
    static const std::set<QString> ids = {
        QStringLiteral("userLogs"), QStringLiteral("recentUserLogs"), QStringLiteral("systemReports"),
        QStringLiteral("systemLogs"), QStringLiteral("systemCaches"), QStringLiteral("brokenPreferences"),
        QStringLiteral("brokenLaunchItems"), QStringLiteral("safari"), QStringLiteral("chromeServiceWorker"),
        QStringLiteral("edgeServiceWorker"), QStringLiteral("braveServiceWorker"), QStringLiteral("derivedData"),
        QStringLiteral("xcodeCaches"), QStringLiteral("xcodeDeviceSupport"), QStringLiteral("xcodeDeviceLogs"),
        QStringLiteral("xcodeArchives"), QStringLiteral("simulatorCaches"), QStringLiteral("simulatorDevices"),
        QStringLiteral("simulatorRuntimes"), QStringLiteral("coreDeviceDeltas"), QStringLiteral("vsCodeCaches"),
        QStringLiteral("vsCodeLogs"), QStringLiteral("vsCodeHistory"), QStringLiteral("androidStudioLogs"),
        QStringLiteral("clangModuleCache"), QStringLiteral("containerCaches"), QStringLiteral("macOSAppCaches"),
        QStringLiteral("appLanguages"), QStringLiteral("universalBinaries"), QStringLiteral("deviceBackups"),
        QStringLiteral("documentVersions"), QStringLiteral("deletedUsers"), QStringLiteral("mailDownloads"),
        QStringLiteral("mailAttachments"), QStringLiteral("mailTrash"), QStringLiteral("darwinCaches"),
    };
    return ids;
}

// Accepts only an absolute path from the environment. An unset, empty or relative value gives the
// fallback, so a value like "cache" is not resolved against the working directory.
QString desktopPlace(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    return value.startsWith(u'/') ? value : fallback;
}

}  // namespace

// Compares the whole id, case included. Ids that end in a volume path, as the volume trash rules
// have, do not match any entry.
bool isOtherPlatformOnlyRule(const QString& id) {
    return otherPlatformOnlyRules().count(id) > 0;
}

// Builds every rule for both platforms first and filters at the end, so the code in between needs
// few platform checks. The order of the push_back calls is the order of the returned list.
std::vector<DiskCleanupRule> buildCleanupRules(const CleanupCatalogueInputs& in) {
    const QString& H = in.home;
    // C and S follow the platform, whereas X and K are fixed Library paths. That works because
    // each rule built on X or K is on the list of rules removed for the desktop.
    const QString C = userCachesOf(in);
    const QString S = applicationSupportOf(in);
    const QString X = appendPath(H, QStringLiteral("Library/Developer/Xcode"));
    const QString K = appendPath(H, QStringLiteral("Library/Application Support/Code"));
    // The four helpers differ only in their base folder. They capture by reference and are used
    // only while this function runs.
    const auto h = [&](const char* relative) { return appendPath(H, QString::fromUtf8(relative)); };
    const auto c = [&](const char* relative) { return appendPath(C, QString::fromUtf8(relative)); };
    const auto x = [&](const char* relative) { return appendPath(X, QString::fromUtf8(relative)); };
    const auto k = [&](const char* relative) { return appendPath(K, QString::fromUtf8(relative)); };

    std::vector<Rule> rules;
    // Shares its folder with recentUserLogs, which takes the recent part, so changing the folder
    // in one rule means changing it in the other. The 7 days in the text are plain words and do
    // not follow LogAge::older by themselves.
    rules.push_back(makeRule("userLogs", Group::system, Risk::recommended, "Older App Logs & Crash Reports",
                             "Logs and diagnostic reports last modified more than 7 days ago.",
                             Rule::Logs{{h("Library/Logs")}, Rule::LogAge::older, true, {}}));
    // The systemLogs rule has the parent folder /Library/Logs as a root and names this subfolder
    // separately in its scope.
    rules.push_back(makeRule("systemReports", Group::system, Risk::review, "System Crash Reports",
                             "System-wide diagnostic reports can be useful for troubleshooting.",
                             Rule::Logs{{QStringLiteral("/Library/Logs/DiagnosticReports")}, Rule::LogAge::any,
                                        false, {}}));

    // Combines two bases: the named apps lie in the cache folder, while Cursor keeps its caches in
    // the application support folder.
    Rule::Directories knownApps;
    for (const char* name : kKnownAppCaches) {
        knownApps.locations.push_back(c(name));
    }
    for (const char* folder : kEditorCacheFolders) {
        knownApps.locations.push_back(appendPath(S, QStringLiteral("Cursor/") + QString::fromUtf8(folder)));
    }
    rules.push_back(makeRule("knownApps", Group::apps, Risk::recommended, "Known App Caches",
                             "Temporary files from supported apps, including Cursor and Slack.", knownApps));
    // The exclusions must be those of the same platform as C, which is why the desktop flag is
    // passed on.
    rules.push_back(makeRule("otherApps", Group::apps, Risk::review, "Other App Caches",
                             "Check each folder. Some apps store offline files or local state in their caches.",
                             Rule::Children{C, otherAppExclusions(in.desktop.has_value()), true, std::nullopt}));

    // Makes one rule per browser out of up to three sources: cache folders, the desktop build's
    // folder and the caches inside profiles.
    for (const auto& browser : browsers()) {
        Rule::BrowserCaches scope;
        for (const char* folder : browser.cacheFolders) {
            scope.roots.push_back(c(folder));
        }
        // The desktop folder is added to the other names, not put in their place. Chrome then has
        // three roots below the cache folder: "Google/Chrome", "com.google.Chrome" and
        // "google-chrome".
        if (in.desktop && browser.desktopCacheFolder != nullptr) {
            scope.roots.push_back(c(browser.desktopCacheFolder));
        }
        // Wrapping both sides compares the text. Two plain char pointers would be compared by
        // address. Safari also has a cache in its sandbox container, outside the common cache
        // folder.
        if (QLatin1String(browser.id) == QLatin1String("safari")) {
            scope.roots.push_back(h("Library/Containers/com.apple.Safari/Data/Library/Caches/com.apple.Safari"));
        }
        // Firefox and Safari have no profile folder in the table, so their profile root keeps its
        // default value.
        if (browser.profileFolder) {
            scope.profileRoot = appendPath(S, QString::fromUtf8(browser.profileFolder));
        }
        // Names only cache folders, since the profile root also holds user data. Service worker
        // data is left to the separate rules below.
        scope.folders = {QStringLiteral("Code Cache"), QStringLiteral("GPUCache"), QStringLiteral("Cache/Cache_Data")};
        rules.push_back(makeRule(browser.id, Group::browsers, Risk::recommended, browser.title,
                                 "Web, code and graphics caches. Sites may load more slowly the next time.", scope));
    }
    // A second pass places these rules after all browser cache rules. They are separate because
    // they need review, while the caches are recommended.
    for (const auto& browser : browsers()) {
        if (!browser.profileFolder) {
            continue;
        }
        Rule rule = makeRule(browser.id, Group::browsers, Risk::review, browser.title,
                             "Contains offline website data and registrations used by push notifications and "
                             "background sync.",
                             Rule::BrowserCaches{{}, appendPath(S, QString::fromUtf8(browser.profileFolder)),
                                                 {QStringLiteral("Service Worker")}});
        // The rule starts with the browser's own id and title, and the suffixes keep it apart from
        // the cache rule: "edge" becomes "edgeServiceWorker". The suffix must agree with the ids
        // in otherPlatformOnlyRules.
        rule.id += QStringLiteral("ServiceWorker");
        rule.title += QStringLiteral(" Service Worker");
        rules.push_back(std::move(rule));
    }

    // Takes the standard folder along with the custom location from the inputs, which comes from
    // the Xcode setting.
    rules.push_back(makeRule("derivedData", Group::xcode, Risk::review, "Xcode DerivedData",
                             "Build and index data. Review these projects and finish any running builds first.",
                             Rule::DerivedData{h("Library/Developer/Xcode/DerivedData"), in.customDerivedData}));
    // The first folder is also excluded from otherApps and macOSAppCaches, so it is offered here
    // only.
    rules.push_back(makeRule("xcodeCaches", Group::xcode, Risk::recommended, "Xcode App Caches",
                             "Temporary files and downloaded documentation used by Xcode.",
                             Rule::Directories{{c("com.apple.dt.Xcode"), x("DocumentationCache")}}));
    // One folder per platform name: "iOS" gives "iOS DeviceSupport" in the Xcode folder. Both
    // visionOS and xrOS are listed, as either name may be found.
    Rule::Directories deviceSupport;
    for (const char* platform : {"iOS", "macOS", "watchOS", "tvOS", "visionOS", "xrOS"}) {
        deviceSupport.locations.push_back(appendPath(X, QString::fromUtf8(platform) + QStringLiteral(" DeviceSupport")));
    }
    rules.push_back(makeRule("xcodeDeviceSupport", Group::xcode, Risk::review, "Device Support",
                             "Debugging files Xcode copies from connected devices. Review before selecting.",
                             deviceSupport));
    rules.push_back(makeRule("xcodeDeviceLogs", Group::xcode, Risk::review, "Device Logs",
                             "Diagnostic logs from connected devices.",
                             Rule::Directories{{x("iOS Device Logs"), x("DeviceLogs")}}));
    rules.push_back(makeRule("xcodeArchives", Group::xcode, Risk::kept, "Xcode Archives",
                             "Archived builds and their debug symbols.", Rule::Directories{{x("Archives")}}));
    rules.push_back(makeRule("simulatorCaches", Group::xcode, Risk::review, "Simulator Caches",
                             "Review generated caches after quitting Simulator. Installed devices and runtimes are "
                             "kept.",
                             Rule::Directories{{h("Library/Developer/CoreSimulator/Caches")}}));
    rules.push_back(makeRule("simulatorDevices", Group::xcode, Risk::kept, "Simulator Devices",
                             "Simulator devices, installed apps and their data.",
                             Rule::Directories{{h("Library/Developer/CoreSimulator/Devices")}}));
    // The scope carries no path, so this rule depends on neither the home folder nor the other
    // inputs.
    rules.push_back(makeRule("simulatorRuntimes", Group::xcode, Risk::kept, "Simulator Runtimes",
                             "On-disk runtime files. Mounted copies are excluded.", Rule::SimulatorRuntimeAssets{}));

    // Starts with the folder in the user's caches and adds the four editor folders, five locations
    // in all.
    Rule::Directories vsCodeCaches{{c("com.microsoft.VSCode")}};
    for (const char* folder : kEditorCacheFolders) {
        vsCodeCaches.locations.push_back(k(folder));
    }
    rules.push_back(makeRule("vsCodeCaches", Group::vsCode, Risk::recommended, "VS Code Caches",
                             "Temporary files used by Visual Studio Code.", vsCodeCaches));
    rules.push_back(makeRule("vsCodeLogs", Group::vsCode, Risk::review, "VS Code Logs & Crash Reports",
                             "Review editor logs and crash reports before selecting.",
                             Rule::Directories{{k("logs"), k("Crashpad")}}));
    rules.push_back(makeRule("vsCodeHistory", Group::vsCode, Risk::kept, "VS Code History & Backups",
                             "Local file history and backups may contain unsaved work.",
                             Rule::Directories{{k("User/History"), k("Backups")}}));

    // Takes the children of the Google cache folder whose names begin with "AndroidStudio", which
    // covers each version's own folder. googleAppCaches leaves out the same prefix, so the two
    // strings must stay equal.
    rules.push_back(makeRule("androidStudioCaches", Group::androidStudio, Risk::review, "Android Studio Caches",
                             "Version-specific caches used by Android Studio.",
                             Rule::MatchingChildren{c("Google"), QStringLiteral("AndroidStudio"), {}, {}}));
    rules.push_back(makeRule("androidStudioLogs", Group::androidStudio, Risk::review, "Android Studio Logs",
                             "Review Android Studio logs and diagnostic reports before selecting.",
                             Rule::MatchingChildren{h("Library/Logs/Google"), QStringLiteral("AndroidStudio"), {}, {}}));
    rules.push_back(makeRule("androidEmulatorDevices", Group::androidStudio, Risk::kept, "Android Virtual Devices",
                             "Emulator disks, apps and device data.", Rule::Directories{{h(".android/avd")}}));

    // Gathers tools that use the common cache folder and tools that keep a hidden folder in the
    // home folder. pip appears in both groups: on macOS these are Library/Caches/pip and
    // .cache/pip.
    Rule::Directories developerCaches;
    for (const char* name : kToolCaches) {
        developerCaches.locations.push_back(c(name));
    }
    for (const char* path : {".npm/_cacache", ".cache/pip", ".bun/install/cache", ".yarn/berry/cache", ".cache/go-build"}) {
        developerCaches.locations.push_back(h(path));
    }
    rules.push_back(makeRule("developerCaches", Group::developer, Risk::recommended, "Tool & Package Caches",
                             "Tools can recreate or download these caches again, which can slow the next build.",
                             developerCaches));
    Rule::Directories moduleCache;
    // Without a user cache directory the rule is still added, but with no locations. Its place in
    // the list does not depend on the input.
    if (in.userCacheDirectory) {
        moduleCache.locations.push_back(appendPath(*in.userCacheDirectory, QStringLiteral("clang/ModuleCache")));
    }
    rules.push_back(makeRule("clangModuleCache", Group::developer, Risk::recommended, "Clang Module Cache",
                             "The command-line compiler can rebuild these cached modules.", moduleCache));
    // Also lies in .npm but is separate from the package cache "_cacache", which belongs to
    // developerCaches.
    rules.push_back(makeRule("npmNpxCache", Group::developer, Risk::recommended, "npm npx Cache",
                             "Packages downloaded by npx can be downloaded again.", Rule::Directories{{h(".npm/_npx")}}));
    // Lists the macOS and Linux locations side by side, as the rule stays in both catalogues. uv
    // and pnpm therefore appear twice, once for each platform's layout.
    rules.push_back(makeRule("sharedPackages", Group::developer, Risk::review, "Shared Dependencies",
                             "Check packages used by offline builds or linked environments before selecting.",
                             Rule::Directories{{h(".gradle/caches"), h(".cargo/registry/cache"), h(".nuget/packages"),
                                                h(".cache/uv"), h("Library/Caches/uv"), h("Library/pnpm/store"),
                                                h(".local/share/pnpm/store")}}));
    // Works on the direct children, so each download can be chosen by itself, and has no excluded
    // names.
    rules.push_back(makeRule("downloads", Group::personal, Risk::review, "Downloads",
                             "Review individual downloads, including installers and archives.",
                             Rule::Children{h("Downloads"), {}, false, QStringLiteral("Protected Downloads")}));
    // The freedesktop trash keeps the items in "files" and a record of each in "info".
    const QString trash = in.desktop ? appendPath(in.desktop->dataHome, QStringLiteral("Trash/files")) : h(".Trash");
    // With the default data folder the desktop path is ~/.local/share/Trash/files. Taking the
    // children of "files" lists the trashed items without their records.
    rules.push_back(makeRule("trash", Group::personal, Risk::review, "Trash",
                             "Check that you no longer need to restore these files.",
                             Rule::Children{trash, {}, false, QStringLiteral("Protected Trash Items")}));

    // Moves the second part behind the first. This has to come before the filter below, because
    // the second builder returns its rules unfiltered.
    auto rest = buildSystemAndPersonalCleanupRules(in);
    rules.insert(rules.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    if (in.desktop) {
        // Removes by id from the joined list. For instance "safari" and "mailTrash" go, while
        // "chrome" and "trash" stay.
        std::erase_if(rules, [](const Rule& rule) { return isOtherPlatformOnlyRule(rule.id); });
    }
    return rules;
}

// Can be called by itself, but then the result still holds the rules that buildCleanupRules would
// remove for the desktop.
std::vector<DiskCleanupRule> buildSystemAndPersonalCleanupRules(const CleanupCatalogueInputs& in) {
    const QString& H = in.home;
    const QString C = userCachesOf(in);
    const QString S = applicationSupportOf(in);
    const auto h = [&](const char* relative) { return appendPath(H, QString::fromUtf8(relative)); };
    const auto c = [&](const char* relative) { return appendPath(C, QString::fromUtf8(relative)); };
    // The startup volume comes first and the others follow in the order given. Both per-volume
    // rules below use this list, so they cover the same disks.
    std::vector<QString> volumeRoots = {appendPath(in.startupDataRoot, QString())};
    volumeRoots.insert(volumeRoots.end(), in.extraVolumes.begin(), in.extraVolumes.end());
    // Used as text in folder names: the temporary folder of Claude Code and the per-user trash on
    // each volume.
    const QString uid = QString::number(in.userId);

    std::vector<Rule> rules;
    // The counterpart of userLogs for the same folder. Recent logs need review, while older ones
    // are recommended.
    rules.push_back(makeRule("recentUserLogs", Group::system, Risk::review, "Recent App Logs & Crash Reports",
                             "Recent logs may be useful for troubleshooting.",
                             Rule::Logs{{h("Library/Logs")}, Rule::LogAge::recent, true, {}}));
    // Takes logs of any age. The last list names the reports folder that systemReports covers,
    // which lies inside the second root.
    rules.push_back(makeRule("systemLogs", Group::system, Risk::review, "System Logs",
                             "System logs include installation, networking and disk diagnostics.",
                             Rule::Logs{{QStringLiteral("/private/var/log"), QStringLiteral("/Library/Logs")},
                                        Rule::LogAge::any, false, {QStringLiteral("/Library/Logs/DiagnosticReports")}}));
    rules.push_back(makeRule("systemCaches", Group::system, Risk::kept, "System Caches",
                             "Caches managed by macOS and shared system services.",
                             Rule::Directories{{QStringLiteral("/Library/Caches"), QStringLiteral("/System/Library/Caches")}}));
    // If the user's preferences are not to be included, their folder goes into the withheld list
    // instead of being dropped, so the scope still knows about it. The system-wide folder is
    // examined either way.
    Rule::PropertyLists preferences;
    if (in.includeUserPreferences) {
        preferences.roots.push_back(h("Library/Preferences"));
    } else {
        preferences.withheld.push_back(h("Library/Preferences"));
    }
    preferences.roots.push_back(QStringLiteral("/Library/Preferences"));
    preferences.check = Rule::PropertyListCheck::malformed;
    rules.push_back(makeRule("brokenPreferences", Group::system, Risk::kept, "Unreadable Preference Formats",
                             "Preference files whose property list format could not be parsed.", preferences));
    // Covers launch agents of the user and of the machine as well as daemons. The check looks for
    // a missing program, not for a file that cannot be parsed.
    rules.push_back(makeRule("brokenLaunchItems", Group::system, Risk::kept, "Missing Startup Executables",
                             "Launch configuration files pointing to a missing executable.",
                             Rule::PropertyLists{{h("Library/LaunchAgents"), QStringLiteral("/Library/LaunchAgents"),
                                                  QStringLiteral("/Library/LaunchDaemons")},
                                                 Rule::PropertyListCheck::missingExecutable,
                                                 {}}));
    // The two adjacent string literals join into one path, so the scope has a single location. A
    // comma between them would make two wrong ones.
    rules.push_back(makeRule("coreDeviceDeltas", Group::xcode, Risk::review, "Xcode Device Installation Cache",
                             "CoreDevice caches update files used to install builds on devices.",
                             Rule::Directories{{h("Library/Containers/com.apple.CoreDevice.CoreDeviceService/Data/"
                                                  "Library/Caches/AppInstallationBinaryDeltas")}}));
    rules.push_back(makeRule("containerCaches", Group::apps, Risk::kept, "Sandboxed App Caches",
                             "Cache directories managed by sandboxed apps and macOS services.",
                             Rule::ContainerCaches{h("Library/Containers")}));
    // Selects by the prefix "com.apple." and leaves out Safari and Xcode by name, since each has
    // its own cache rule.
    rules.push_back(makeRule("macOSAppCaches", Group::apps, Risk::kept, "macOS App Caches",
                             "Per-user caches managed by Apple apps and services.",
                             Rule::MatchingChildren{C, QStringLiteral("com.apple."),
                                                    {QStringLiteral("com.apple.Safari"), QStringLiteral("com.apple.dt.Xcode")},
                                                    {}}));
    // The empty prefix lets in every child of the Google folder. "Chrome" is left out by name and
    // "AndroidStudio" by prefix, so a folder such as AndroidStudio2023.1 stays with
    // androidStudioCaches.
    rules.push_back(makeRule("googleAppCaches", Group::apps, Risk::review, "Other Google App Caches",
                             "Review caches outside Chrome and Android Studio.",
                             Rule::MatchingChildren{c("Google"), {}, {QStringLiteral("Chrome")},
                                                    QStringLiteral("AndroidStudio")}));
    // Both bundle rules use the same folders, the shared one and the user's own. They differ only
    // in what they measure inside the bundles.
    const std::vector<QString> applicationFolders = {QStringLiteral("/Applications"), h("Applications")};
    rules.push_back(makeRule("appLanguages", Group::apps, Risk::kept, "Additional App Languages",
                             "Language resources bundled with installed apps. Modifying them can break code signatures.",
                             Rule::AppResources{applicationFolders, Rule::AppResource::languages}));
    rules.push_back(makeRule("universalBinaries", Group::apps, Risk::kept, "Universal App Binaries",
                             "Estimated size of code for the other Mac processor architecture. The installed apps "
                             "are protected.",
                             Rule::AppResources{applicationFolders, Rule::AppResource::universalBinaries}));

    // Tries every folder name for every app: 3 apps with 12 folders give 36 locations, and the
    // loop below adds 6 more. The names form a common list, so a given app need not have all of
    // them.
    Rule::Directories aiCaches;
    for (const char* app : {"Claude", "Codex", "Antigravity"}) {
        for (const char* folder : {"Cache", "Code Cache", "GPUCache", "DawnGraphiteCache", "DawnWebGPUCache",
                                   "GraphiteDawnCache", "GPUPersistentCache", "Crashpad", "component_crx_cache",
                                   "extensions_crx_cache", "storage-cache", "logs"}) {
            aiCaches.locations.push_back(appendPath(S, QString::fromUtf8(app) + u'/' + QString::fromUtf8(folder)));
        }
    }
    // These do not fit the app and folder pattern: two lie in the user's caches and four in hidden
    // folders of the home folder. The first two are also excluded from otherApps.
    for (const QString& path : {c("Codex"), c("claude-cli-nodejs"), h(".claude/cache"), h(".codex/cache"),
                                h(".codex/tmp"), h(".codex/.tmp")}) {
        aiCaches.locations.push_back(path);
    }
    rules.push_back(makeRule("aiCaches", Group::ai, Risk::review, "AI Tool Caches & Logs",
                             "Known cache and log locations for Claude, Codex and Antigravity.", aiCaches));
    rules.push_back(makeRule("geminiProjectData", Group::ai, Risk::kept, "Gemini CLI Project Data",
                             "Gemini CLI uses this folder for session history and recovery checkpoints.",
                             Rule::Directories{{h(".gemini/tmp")}}));
    // On macOS /tmp is a link to /private/tmp, so the real path is used there. User 501 gets
    // /private/tmp/claude-501, and user 1000 on the desktop gets /tmp/claude-1000.
    rules.push_back(makeRule("claudeCodeTemporary", Group::ai, Risk::kept, "Claude Code Temporary Files",
                             "Temporary Claude Code files for the current macOS user may include work in progress.",
                             Rule::Directories{{(in.desktop ? QStringLiteral("/tmp/claude-")
                                                            : QStringLiteral("/private/tmp/claude-")) +
                                                uid}}));
    // The last folder lies below .cache. The desktop exclusion "lm-studio" keeps otherApps from
    // offering these models as an ordinary cache.
    rules.push_back(makeRule("aiModels", Group::ai, Risk::kept, "Local AI Models",
                             "Downloaded models used for local inference.",
                             Rule::Directories{{h(".ollama/models"), h(".lmstudio/models"), h(".cache/lm-studio/models")}}));
    rules.push_back(makeRule("deviceBackups", Group::personal, Risk::kept, "iPhone & iPad Backups",
                             "Device backups stored on this Mac can be used to restore your data.",
                             Rule::Children{h("Library/Application Support/MobileSync/Backup"), {}, false, std::nullopt}));
    // One rule collects the storage of all volumes, unlike the volume trash, which gets a rule for
    // each.
    Rule::Directories revisions;
    for (const QString& root : volumeRoots) {
        revisions.locations.push_back(appendPath(root, QStringLiteral(".DocumentRevisions-V100")));
    }
    rules.push_back(makeRule("documentVersions", Group::personal, Risk::kept, "Document Version Storage",
                             "macOS uses this storage to restore previous versions of documents.", revisions));
    rules.push_back(makeRule("deletedUsers", Group::personal, Risk::kept, "Deleted User Backups",
                             "Home folders saved by macOS when an account was removed.",
                             Rule::Children{QStringLiteral("/Users/Deleted Users"), {}, false, std::nullopt}));
    // Lists both places Mail may use, the plain Library folder and the one in its sandbox
    // container.
    rules.push_back(makeRule("mailDownloads", Group::personal, Risk::kept, "Mail Downloads",
                             "Local copies of attachments opened from Mail.",
                             Rule::Directories{{h("Library/Mail Downloads"),
                                                h("Library/Containers/com.apple.mail/Data/Library/Mail Downloads")}}));
    // Has the same root as mailTrash. Only the storage kind tells the two rules apart.
    rules.push_back(makeRule("mailAttachments", Group::personal, Risk::kept, "Mail Attachments",
                             "Attachments in local Mail stores remain protected.",
                             Rule::MailStorageScope{h("Library/Mail"), Rule::MailStorage::attachments}));
    rules.push_back(makeRule("mailTrash", Group::personal, Risk::kept, "Mail Trash", "Local deleted mail remains protected.",
                             Rule::MailStorageScope{h("Library/Mail"), Rule::MailStorage::trash}));
    // Makes one rule per volume. For user 501 the volume "/Volumes/Disk" gives
    // "/Volumes/Disk/.Trashes/501". On the desktop, user 1000 and "/mnt/data" give
    // "/mnt/data/.Trash-1000/files".
    for (const QString& root : volumeRoots) {
        Rule rule = makeRule("volumeTrash.", Group::personal, Risk::review, "Volume Trash",
                             "This user's Trash on each mounted writable disk.",
                             Rule::Children{appendPath(root, in.desktop ? QStringLiteral(".Trash-") + uid +
                                                                              QStringLiteral("/files")
                                                                        : QStringLiteral(".Trashes/") + uid),
                                            {}, false, QStringLiteral("Protected Trash Items")});
        // Adding the root keeps the ids distinct as long as the roots are, for example
        // "volumeTrash./mnt/data". The title stays the same for all volumes.
        rule.id += root;
        rules.push_back(std::move(rule));
    }
    // Here the whole rule is left out if the directory is unknown, because its scope needs a path.
    // "clang" is excluded since clangModuleCache covers the modules inside it.
    if (in.userCacheDirectory) {
        rules.push_back(makeRule("darwinCaches", Group::apps, Risk::kept, "macOS Per-User Caches",
                                 "Per-user cache folders managed by macOS and apps.",
                                 Rule::Children{*in.userCacheDirectory, {QStringLiteral("clang")}, false, std::nullopt}));
    }
    return rules;
}

// Fills in the places for the current user and always sets the desktop ones, so rules built from
// this result are the filtered desktop list. Fields not assigned here, such as startupDataRoot and
// includeUserPreferences, keep their defaults, and a caller that needs other values must set them.
CleanupCatalogueInputs currentCatalogueInputs(const QString& home, const std::vector<QString>& extraVolumes,
                                              const std::optional<QString>& xcodeSetting) {
    CleanupCatalogueInputs inputs;
    inputs.home = home;
    inputs.customDerivedData = customDerivedDataLocation(xcodeSetting, home);
    inputs.userCacheDirectory = userCacheDirectory();
    inputs.extraVolumes = extraVolumes;
    // The real user id, which stays that of the calling user even if the process runs with another
    // effective id.
    inputs.userId = ::getuid();
    // With neither variable set, the home folder "/home/u" gives "/home/u/.cache" and
    // "/home/u/.local/share". Each variable is judged on its own, so one may be set while the
    // other falls back.
    inputs.desktop = CleanupCatalogueInputs::DesktopPlaces{
        desktopPlace("XDG_CACHE_HOME", appendPath(home, QStringLiteral(".cache"))),
        desktopPlace("XDG_DATA_HOME", appendPath(home, QStringLiteral(".local/share")))};
    return inputs;
}

}  // namespace brimvale
