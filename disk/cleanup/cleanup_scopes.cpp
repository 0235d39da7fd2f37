/*
 * Turns the scope of a rule into findings on its state. `evaluateScope` picks the `evaluate`
 * overload for the scope type; that overload lists or searches folders through the state and hands
 * items to it for measuring, or adds findings itself. The state carries exclusions, protected
 * roots, read issues and cancellation, so the overloads hold nothing between calls. Build data has
 * a shared routine that decides which folders are projects before measuring anything in them.
 * Files are judged by status first and only then by name or content.
 */
#include "disk/cleanup/cleanup_scopes.h"

#include "disk/cleanup/app_languages.h"
#include "disk/cleanup/property_list.h"
#include "disk/cleanup/universal_binary.h"

#include <QStringDecoder>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace brimvale {

namespace {

using Rule = DiskCleanupRule;

// 8 + 32 x 32: the largest universal-binary header that is measured.
constexpr qint64 kFatHeaderBytes = 1032;
// Larger files are skipped before reading. The limit is 1 MiB, and a file of exactly that size
// still counts.
constexpr qint64 kLargestPropertyListFile = 1024 * 1024;

// Without a slash `lastIndexOf` gives -1 and the whole text is returned. A trailing slash gives an
// empty name.
QString nameOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString extensionOf(const QString& path) {
    const QString name = nameOf(path);
    const auto dot = name.lastIndexOf(u'.');
    // A leading dot marks a hidden file, not an extension: ".plist" has none, while "a.tar.gz" has
    // "gz". Case is kept.
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

// Checks characters instead of converting, so a long number can't overflow. "12" and "+7" pass;
// "-", an empty text and digits from other scripts don't.
bool isDecimalInteger(const QString& text) {
    QString digits = text;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        digits.remove(0, 1);
    }
    if (digits.isEmpty()) {
        return false;
    }
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

bool isUtf8(const QByteArray& bytes) {
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when the result is turned into a `QString`, so this unused
    // variable is needed before `hasError` means anything. The stateless mode also treats a
    // sequence cut off at the end as an error.
    [[maybe_unused]] const QString decoded = decoder(bytes);
    return !decoder.hasError();
}

// Measures an item with no split into protected findings and no tie to a device.
void measure(CleanupRuleState& state, const QString& url) {
    state.measureItem(url, false, std::nullopt);
}

void evaluate(CleanupRuleState& state, const Rule::Directories& scope) {
    for (const auto& url : scope.locations) {
        measure(state, url);
    }
}

void evaluate(CleanupRuleState& state, const Rule::Children& scope) {
    // A kept rule that leaves nothing out covers the whole folder, so the folder itself becomes a
    // root. With exclusions it can't, as that would also block the children left to other rules.
    if (state.isKept() && scope.excluding.empty() && !scope.excludingSensitiveCaches) {
        state.protectedRoots.insert(scope.folder);
    }
    const auto lowered = lowercasedNames(scope.excluding);
    // Both sides are lower-cased, so exclusions ignore case here, unlike in `MatchingChildren`.
    const std::set<QString> excluded(lowered.begin(), lowered.end());
    for (const QString& child : state.listChildren(scope.folder)) {
        const QString n = nameOf(child).toLower();
        if (excluded.count(n) || (scope.excludingSensitiveCaches && isSensitiveCacheName(n))) {
            continue;
        }
        // With a title for protected items, the state is asked to set those aside for the
        // companion result.
        state.measureItem(child, scope.protectedTitle.has_value(), std::nullopt);
    }
}

void evaluate(CleanupRuleState& state, const Rule::MatchingChildren& scope) {
    for (const QString& child : state.listChildren(scope.folder)) {
        const QString n = nameOf(child);
        // An empty prefix places no condition on the name. The comparisons are case-sensitive.
        if ((!scope.prefix.isEmpty() && !n.startsWith(scope.prefix)) || scope.excluding.count(n) ||
            (!scope.excludingPrefix.isEmpty() && n.startsWith(scope.excludingPrefix))) {
            continue;
        }
        measure(state, child);
    }
}

void evaluate(CleanupRuleState& state, const Rule::Logs& scope) {
    // Held as inodes, not as paths, so an excluded folder is recognised however the walk spells
    // its path.
    CleanupInodeSet excludedLogs;
    for (const auto& url : scope.excluding) {
        if (const auto status = state.verifiedStatus(url, {})) {
            excludedLogs.insert(inodeOf(*status));
        }
    }
    const bool kept = state.isKept();
    for (const auto& root : scope.roots) {
        // Built anew for each root, because the Android Studio folders added below belong to that
        // root alone.
        CleanupInodeSet skip = state.excludedInodes();
        skip.insert(excludedLogs.begin(), excludedLogs.end());
        if (scope.excludingAndroidStudio) {
            for (const QString& child : state.listChildren(appendPath(root, QStringLiteral("Google")))) {
                if (nameOf(child).startsWith(QLatin1String("AndroidStudio"))) {
                    if (const auto status = state.verifiedStatus(child, {})) {
                        skip.insert(inodeOf(*status));
                    }
                }
            }
        }
        // A root that is missing or already claimed by a build-data rule ends here, before any
        // walk.
        const auto rootStatus = state.verifiedStatus(root, state.excludedInodes());
        if (!rootStatus) {
            continue;
        }
        state.cancel().throwIfCancelled();
        state.walkFiles(root, skip, *rootStatus, {},
                        [&](const FileStatus& status, const QByteArray& path, std::int64_t bytes) {
                            // A file with further hard links would free no space when one name is
                            // removed.
                            if (status.links != 1) {
                                return;
                            }
                            // A file modified exactly at the cutoff counts as recent, so the two
                            // age settings split the logs without overlap or gap.
                            const bool older = status.modified.seconds < state.logCutoff();
                            const auto age = scope.age;
                            if ((age == Rule::LogAge::older && !older) || (age == Rule::LogAge::recent && older)) {
                                return;
                            }
                            // Converting such a path would replace the bad bytes, and the finding
                            // would then name a different file. It has to be checked before the
                            // conversion.
                            if (!isUtf8(path)) {
                                return;
                            }
                            const QString text = QString::fromUtf8(path);
                            if (!isLogFileName(text)) {
                                return;
                            }
                            const auto identity = identityFromStatus(status);
                            DiskCleanupFinding finding{text, bytes, identity, false, {}};
                            // Kept logs are reported by size only, with no file that a clean-up
                            // could act on.
                            if (!kept) {
                                finding.files.push_back({text, bytes, status.size, identity});
                            }
                            state.findings.push_back(std::move(finding));
                        });
    }
}

void evaluate(CleanupRuleState& state, const Rule::BrowserCaches& scope) {
    for (const auto& root : scope.roots) {
        measure(state, root);
    }
    // Without a profile folder only the fixed roots are measured. Otherwise each listed folder is
    // tried in each profile, such as "Profile 1" with "GPUCache".
    if (!scope.profileRoot) {
        return;
    }
    for (const QString& child : state.listChildren(*scope.profileRoot)) {
        if (!isBrowserProfileName(nameOf(child))) {
            continue;
        }
        for (const auto& folder : scope.folders) {
            measure(state, appendPath(child, folder));
        }
    }
}

void evaluate(CleanupRuleState& state, const Rule::ContainerCaches& scope) {
    for (const QString& container : state.listChildren(scope.folder)) {
        const QString caches = appendPath(container, QStringLiteral("Data/Library/Caches"));
        const QString n = nameOf(container).toLower();
        // Two containers have one child in their caches that must stay. For them the caches folder
        // can't be one finding, so its other children are measured singly. An empty `skipped`
        // means the folder is taken whole.
        QString skipped;
        if (n == QLatin1String("com.apple.safari")) {
            skipped = QStringLiteral("com.apple.safari");
        } else if (n == QLatin1String("com.apple.coredevice.coredeviceservice")) {
            skipped = QStringLiteral("appinstallationbinarydeltas");
        }
        if (skipped.isEmpty()) {
            measure(state, caches);
            continue;
        }
        for (const QString& child : state.listChildren(caches)) {
            // `skipped` is written in lower case, so the child's name has to be lowered too.
            if (nameOf(child).toLower() != skipped) {
                measure(state, child);
            }
        }
    }
}

bool isTrashMailbox(const QString& path) {
    const QString n = nameOf(path).toLower();
    return n == QLatin1String("trash.mbox") || n == QLatin1String("deleted messages.mbox") ||
           n == QLatin1String("deleted items.mbox");
}

void evaluate(CleanupRuleState& state, const Rule::MailStorageScope& scope) {
    for (const QString& child : state.listChildren(scope.folder)) {
        const QString n = nameOf(child);
        // Accepts "V10" but neither "V" alone nor a word such as "Versions".
        if (!n.startsWith(u'V') || !isDecimalInteger(n.mid(1))) {
            continue;
        }
        if (scope.kind == Rule::MailStorage::trash) {
            for (const QString& folder : state.findDirectories(child, isTrashMailbox)) {
                measure(state, folder);
            }
            continue;
        }
        const auto isAttachments = [](const QString& path) { return nameOf(path) == QLatin1String("Attachments"); };
        // The search also reports trash mailboxes, but the loop measures only Attachments folders.
        // The mailboxes are left to the `trash` kind.
        for (const QString& folder : state.findDirectories(child, [&](const QString& path) {
                 return isTrashMailbox(path) || isAttachments(path);
             })) {
            if (isAttachments(folder)) {
                measure(state, folder);
            }
        }
    }
}

void evaluate(CleanupRuleState& state, const Rule::DerivedData& scope) {
    // The standard folder is known by its location, so no project record is demanded and a missing
    // folder raises no flag.
    scanDerivedDataFolder(state, scope.standard, false);
    if (!scope.custom) {
        return;
    }
    if (scope.custom->kind == CustomDerivedDataLocation::Kind::unsupported) {
        // The setting exists but can't be used, so the result says that it was passed over.
        state.skippedCustomDerivedData = true;
        return;
    }
    const QString& custom = scope.custom->path;
    if (custom == scope.standard) {
        return;
    }
    // The chains collect the inodes along both paths. Comparing these finds an overlap even where
    // the two texts differ, for example through another spelling of the same folder.
    CleanupInodeSet customChain;
    CleanupInodeSet standardChain;
    const auto a = state.verifiedStatus(custom, {}, [&](const CleanupInode& inode) { customChain.insert(inode); });
    const auto b = state.verifiedStatus(scope.standard, {}, [&](const CleanupInode& inode) { standardChain.insert(inode); });
    if (a && b) {
        // The same folder was already scanned above, so nothing was missed and no flag is set.
        if (inodeOf(*a) == inodeOf(*b)) {
            return;
        }
        // One folder lies inside the other. With the standard folder at x/DerivedData and the
        // custom one at x, scanning both would visit the same items twice.
        if (customChain.count(inodeOf(*b)) || standardChain.count(inodeOf(*a))) {
            state.skippedCustomDerivedData = true;
            return;
        }
    }
    // The flag is set when the custom folder is missing, isn't a directory or holds no recognised
    // project.
    state.skippedCustomDerivedData = !scanDerivedDataFolder(state, custom, true);
}

// The scope carries no data: the folders are fixed system locations, so only the state is used.
void evaluate(CleanupRuleState& state, const Rule::SimulatorRuntimeAssets&) {
    const QString simulator = QStringLiteral("/Library/Developer/CoreSimulator");
    for (const QString& child : state.listChildren(appendPath(simulator, QStringLiteral("Profiles/Runtimes")))) {
        if (extensionOf(child) == QLatin1String("simruntime")) {
            measure(state, child);
        }
    }
    for (const QString& child : state.listChildren(appendPath(simulator, QStringLiteral("Images")))) {
        if (extensionOf(child) == QLatin1String("dmg")) {
            measure(state, child);
        }
    }
    for (const char* platform : {"iOS", "watchOS", "tvOS", "visionOS", "xrOS"}) {
        const QString folder = QStringLiteral("/System/Library/AssetsV2/com_apple_MobileAsset_") +
                               QString::fromLatin1(platform) + QStringLiteral("SimulatorRuntime");
        for (const QString& child : state.listChildren(folder)) {
            if (extensionOf(child) == QLatin1String("asset")) {
                // Only the payload inside each asset is measured, not the asset folder around it.
                measure(state, appendPath(child, QStringLiteral("AssetData")));
            }
        }
    }
}

bool hasExtension(const QString& path, const char* extension) {
    return extensionOf(path) == QLatin1String(extension);
}

// Adds what one candidate file holds for the other architecture; never more than it occupies.
void addForeignCodeBytes(CleanupRuleState& state, const FileStatus& status, const QByteArray& path,
                         std::int64_t bytes, std::int64_t& total) {
    // Hard-linked files are left out, as in the log walk, and very small files aren't worth
    // reading.
    if (status.links != 1 || status.size < 48) {
        return;
    }
    // Code is recognised by an execute bit for anyone or by a library ending, which spares reading
    // the many other files in an app.
    if ((status.mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0 && !path.endsWith(".dylib") && !path.endsWith(".so")) {
        return;
    }
    const auto head = state.readHead(kFatHeaderBytes, QString::fromUtf8(path), status);
    if (!head) {
        return;
    }
    const std::int64_t foreign = foreignSliceBytes(*head, status.size, nativeCpuType());
    // The header states slice lengths, but the file may occupy less on disk. If the foreign slices
    // claim 5 MB and the file occupies 3 MB, 3 MB are added.
    total = saturatingAdd(total, std::min(foreign, bytes));
}

void evaluate(CleanupRuleState& state, const Rule::AppResources& scope) {
    const auto kept = keptLanguageCodes(state.preferredLanguages());
    for (const QString& root : scope.folders) {
        const auto apps = state.findDirectories(root, [](const QString& p) { return hasExtension(p, "app"); });
        for (const QString& app : apps) {
            if (state.isKept()) {
                // The whole app becomes a root, even if nothing in it ends up reported.
                state.protectedRoots.insert(app);
            }
            const QString contents = appendPath(app, QStringLiteral("Contents"));
            if (scope.kind == Rule::AppResource::languages) {
                const auto folders =
                    state.findDirectories(contents, [](const QString& p) { return hasExtension(p, "lproj"); });
                for (const QString& folder : folders) {
                    const QString name = nameOf(folder);
                    // Cuts the six characters of ".lproj", so "pt_BR.lproj" is looked up as
                    // "pt_BR".
                    const auto code = languageCodeOf(name.left(name.size() - 6));
                    // A folder whose name gives no language code is left alone, just like one in a
                    // language to keep.
                    if (!code || kept.count(*code)) {
                        continue;
                    }
                    measure(state, folder);
                }
                continue;
            }
            const auto status = state.verifiedStatus(contents, state.excludedInodes());
            if (!status || !status->isDirectory()) {
                continue;
            }
            state.cancel().throwIfCancelled();
            std::int64_t total = 0;
            // Language folders are kept out of this count, since the other resource kind deals
            // with them.
            state.walkFiles(
                contents, state.excludedInodes(), *status,
                [](const QByteArray& path) { return !path.endsWith(".lproj"); },
                [&](const FileStatus& file, const QByteArray& path, std::int64_t bytes) {
                    addForeignCodeBytes(state, file, path, bytes, total);
                });
            // One finding stands for the whole app. It has no identity and no files, because the
            // bytes are parts of files and can't be removed as files. An app with nothing foreign
            // isn't listed.
            if (total >= 1) {
                state.findings.push_back(DiskCleanupFinding{app, total, std::nullopt, false, {}});
            }
        }
    }
}

// The program a launch configuration starts: "Program", else the first of "ProgramArguments".
std::optional<QString> launchProgram(const PropertyListDictionary& plist) {
    const auto program = plist.entries.find(QStringLiteral("Program"));
    // A "Program" entry of another type is ignored and the arguments get their turn.
    if (program != plist.entries.end() && program->second.kind == PropertyListValue::Kind::string) {
        return program->second.text;
    }
    const auto arguments = plist.entries.find(QStringLiteral("ProgramArguments"));
    if (arguments != plist.entries.end() && arguments->second.kind == PropertyListValue::Kind::stringArray &&
        !arguments->second.items.isEmpty()) {
        return arguments->second.items.first();
    }
    return std::nullopt;
}

bool programIsMissing(const QString& program) {
    struct stat status {};
    // Only "no such file" counts as missing. Any other error, such as denied access, leaves the
    // question open and so isn't reported. `stat` follows links, so a link to a vanished program
    // counts as missing.
    return ::stat(program.toUtf8().constData(), &status) != 0 && errno == ENOENT;
}

void evaluate(CleanupRuleState& state, const Rule::PropertyLists& scope) {
    if (state.isKept()) {
        // Roots and withheld folders are protected as a whole, whether or not a list in them is
        // reported.
        state.protectedRoots.insert(scope.roots.begin(), scope.roots.end());
        state.protectedRoots.insert(scope.withheld.begin(), scope.withheld.end());
    }
    for (const auto& withheld : scope.withheld) {
        // A withheld folder is never listed. If it exists, the result says that it was restricted,
        // so the user knows it wasn't checked.
        if (state.verifiedStatus(withheld, {})) {
            state.recordReason(withheld, DiskCleanupReadIssue::Reason::restricted);
        }
    }
    for (const QString& root : scope.roots) {
        for (const QString& child : state.listChildren(root)) {
            if (!hasExtension(child, "plist")) {
                continue;
            }
            const auto status = state.verifiedStatus(child, state.excludedInodes());
            if (!status || !status->isRegular() || status->links != 1 || status->size > kLargestPropertyListFile) {
                continue;
            }
            // Asks for one byte more than the limit, so that even a file at the limit shows if it
            // has grown. Any difference from the recorded size means it changed in between, and
            // half-written content must not be judged.
            const auto data = state.readHead(kLargestPropertyListFile + 1, child, *status);
            if (!data || data->size() != status->size) {
                continue;
            }
            bool report = false;
            if (scope.check == Rule::PropertyListCheck::missingExecutable) {
                const auto plist = parsePropertyListDictionary(*data);
                const auto program = plist ? launchProgram(*plist) : std::nullopt;
                // A relative program can't be checked without knowing where it would be searched,
                // so only absolute paths are reported. A file that can't be parsed isn't reported
                // by this check either.
                report = program && program->startsWith(u'/') && programIsMissing(*program);
            } else {
                // Reports damaged lists only: parsing fails although the content looks like a
                // property list. Other content under the same extension is ignored.
                report = !isParsablePropertyList(*data) && looksLikePropertyList(*data);
            }
            if (report) {
                state.findings.push_back(DiskCleanupFinding{
                    child, static_cast<std::int64_t>(status->blocks) * 512, std::nullopt, false, {}});
            }
        }
    }
}

}  // namespace

// Expects a lower-cased name; "Com.Apple.x" would slip through. The parts match anywhere in the
// name, so "google.drivefs" is caught by "drivefs".
bool isSensitiveCacheName(const QString& lowerCasedName) {
    if (lowerCasedName.startsWith(QLatin1String("com.apple."))) {
        return true;
    }
    for (const char* part : {"icloud", "cloudkit", "cloudd", "fileprovider", "drivefs", "googledrive", "onedrive",
                             "dropbox", "syncthing", "1password", "keychain", "safari", "spotlight"}) {
        if (lowerCasedName.contains(QLatin1String(part))) {
            return true;
        }
    }
    return false;
}

bool isBrowserProfileName(const QString& name) {
    if (name == QLatin1String("Default")) {
        return true;
    }
    // Eight characters precede the number: "Profile 12" leaves "12". "Profile " with nothing after
    // it is refused.
    return name.startsWith(QLatin1String("Profile ")) && isDecimalInteger(name.mid(8));
}

bool isLogFileName(const QString& path) {
    const QString q = path.toLower();
    for (const char* ending : {".log", ".ips", ".crash", ".spin", ".hang", ".diag", ".panic", ".asl", ".storedata"}) {
        if (q.endsWith(QLatin1String(ending))) {
            return true;
        }
    }
    if (!q.endsWith(QLatin1String(".gz")) && !q.endsWith(QLatin1String(".bz2"))) {
        return false;
    }
    // Compressed logs need ".log." in front of the ending. "system.log.0.gz" leaves "0.gz", whose
    // first part is a number, and "system.log.gz" leaves "gz"; both count. "app.log.old.gz" starts
    // with "old" and doesn't.
    const auto at = q.lastIndexOf(QLatin1String(".log."));
    if (at < 0) {
        return false;
    }
    const QStringList parts = q.mid(at + 5).split(u'.', Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        return false;
    }
    const QString& first = parts.first();
    return first == QLatin1String("gz") || first == QLatin1String("bz2") || isDecimalInteger(first);
}

// Decides whether a folder in a custom location really is build data, where the file name alone
// proves too little. Any doubt, including a record on another device than the folder, gives false.
bool isProjectRecord(CleanupRuleState& state, const QString& record, std::int32_t folderDevice) {
    const auto status = state.verifiedStatus(record, {});
    if (!status || !status->isRegular() || status->device != folderDevice) {
        return false;
    }
    if (status->size < 1 || status->size > 65536) {
        return false;
    }
    // Reads one byte beyond the limit, so a record that grew after its status was taken is still
    // refused.
    const auto data = state.readHead(65537, record, *status);
    if (!data || data->size() > 65536) {
        return false;
    }
    const auto plist = parsePropertyListDictionary(*data);
    if (!plist) {
        return false;
    }
    const auto workspace = plist->entries.find(QStringLiteral("WorkspacePath"));
    if (workspace == plist->entries.end() || workspace->second.kind != PropertyListValue::Kind::string ||
        !workspace->second.text.startsWith(u'/')) {
        return false;
    }
    const auto accessed = plist->entries.find(QStringLiteral("LastAccessedDate"));
    // An absolute workspace path with an access date is enough. Without the date, the path must
    // end like an Xcode workspace or project.
    if (accessed != plist->entries.end() && accessed->second.kind == PropertyListValue::Kind::date) {
        return true;
    }
    return workspace->second.text.endsWith(QLatin1String(".xcworkspace")) ||
           workspace->second.text.endsWith(QLatin1String(".xcodeproj"));
}

bool scanDerivedDataFolder(CleanupRuleState& state, const QString& folder, bool requireRecord) {
    const auto status = state.verifiedStatus(folder, {});
    if (!status || !status->isDirectory()) {
        return false;
    }
    const auto children = state.listChildren(folder);
    std::vector<QString> projects;
    for (const QString& child : children) {
        state.cancel().throwIfCancelled();
        const QString record = appendPath(child, QStringLiteral("info.plist"));
        if (requireRecord) {
            if (isProjectRecord(state, record, status->device)) {
                projects.push_back(child);
            }
        } else if (const auto recordStatus = state.verifiedStatus(record, {}); recordStatus && recordStatus->isRegular()) {
            projects.push_back(child);
        }
    }
    // Decided before anything is measured: a custom folder without a proven project contributes
    // nothing, not even a child named like a shared cache.
    if (requireRecord && projects.empty()) {
        return false;
    }
    static const char* const kTopLevelCaches[] = {"ModuleCache.noindex", "SDKStatCaches.noindex",
                                                  "CompilationCache.noindex", "SymbolCache.noindex"};
    for (const QString& child : children) {
        for (const char* name : kTopLevelCaches) {
            if (nameOf(child) == QLatin1String(name)) {
                // The folder's device goes along with each item, the same one that project records
                // are compared with.
                state.measureItem(child, false, status->device);
            }
        }
    }
    for (const QString& project : projects) {
        for (const char* name : {"Build", "Index.noindex", "SourcePackages", "Logs"}) {
            // Only these named folders of a project are measured. The project folder and its
            // info.plist never become findings, so the project is still recognised by the next
            // scan.
            state.measureItem(appendPath(project, QString::fromLatin1(name)), false, status->device);
        }
        for (const char* name : kTopLevelCaches) {
            state.measureItem(appendPath(project, QString::fromLatin1(name)), false, status->device);
        }
    }
    return true;
}

void evaluateScope(CleanupRuleState& state) {
    // A state can exist without a rule, as when the scanner only looks up inodes.
    if (!state.rule()) {
        return;
    }
    // Each scope type needs its own `evaluate` overload above; adding a type without one fails to
    // compile.
    std::visit([&](const auto& scope) { evaluate(state, scope); }, state.rule()->scope);
}

}  // namespace brimvale
