/*
 * Reduces the contents of a linked worktree to a fingerprint that can be compared later. A
 * prunable worktree is described from its administrative folder alone; otherwise git runs in the
 * folder, and status records, file records, nested repositories and submodule data are fed to one
 * hash. The order of feeding is part of the result, so folder listings are read in name order or
 * sorted first. A failed git call abandons the whole reading, and `worktreeState` turns that into
 * the unknown state.
 */
#include "git/service/git_worktree_state.h"

#include "git/service/git_paths.h"
#include "platform/crypto/sha256.h"

#include <QDir>
#include <QFile>

#include <fts.h>
#include <string.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace brimvale::git_deletion {
namespace {

// Counts the nested repositories that get a status run of their own, at any depth. The hundredth
// is still examined and the next one makes the state unknown.
constexpr int kMaxNestedRepositories = 100;
constexpr qsizetype kUntrackedListingLimit = 16 * 1024 * 1024;

// Thrown to abandon a reading and caught in `worktreeState`. It does not derive from
// std::exception, so it needs a handler of its own there.
struct UnknownState {};

// Keeps 16 of the 32 digest bytes, which gives 32 hex digits. It finalizes the hasher, so it has
// to come after the last update.
QString digestHex(Sha256& hasher) {
    return QString::fromLatin1(hasher.finalize().left(16).toHex());
}

// A commit on a branch leaves HEAD itself unchanged but appends to its reflog, so both files are
// needed to notice commits as well as branch switches.
void feedHeadRecord(Sha256& hasher, const QString& gitDirectory) {
    hasher.update(git_paths::pathRecord(gitDirectory + QStringLiteral("/HEAD")));
    hasher.update(git_paths::pathRecord(gitDirectory + QStringLiteral("/logs/HEAD")));
}

// With -z, names arrive unquoted and end in a zero byte. "normal" reports a wholly untracked
// folder as a single entry ending in "/", which `presentState` has to expand. Submodule changes
// are included.
QByteArray statusOf(const GitRunContext& context, const QString& folder) {
    try {
        return runGitProcess(context, folder,
                             {QStringLiteral("status"), QStringLiteral("--porcelain=v1"), QStringLiteral("-z"),
                              QStringLiteral("--untracked-files=normal"), QStringLiteral("--ignore-submodules=none")})
            .toUtf8();
    } catch (const std::exception&) {
        throw UnknownState{};
    }
}

// Either scope may be null, and one that has ended is enough.
bool scopeEnded(const GitRunContext& context) {
    return (context.activeScope && context.activeScope->ended()) ||
           (context.requestScope && context.requestScope->ended());
}

// The folder is gone, so only submodule data in the administrative folder can still be lost.
// Finding no administrative folder counts the same as finding no modules.
WorktreeState missingState(const GitWorktree& worktree, const QString& commonDirectory) {
    const std::optional<QString> admin = worktreeAdminDirectory(worktree, commonDirectory);
    const std::vector<QString> modules =
        admin ? moduleGitDirectories(*admin + QStringLiteral("/modules")) : std::vector<QString>{};
    WorktreeState state;
    state.known = true;
    state.missing = true;
    state.submodules = static_cast<std::int64_t>(modules.size());
    if (modules.empty()) {
        state.fingerprint = QStringLiteral("missing");
        return state;
    }
    Sha256 hasher;
    // Eight bytes are the seven letters and their terminating zero, which separates the marker
    // from the records that follow.
    hasher.update(QByteArray("missing", 8));
    for (const QString& module : modules) {
        feedHeadRecord(hasher, module);
    }
    state.fingerprint = digestHex(hasher);
    return state;
}

// Works through a list of repositories, starting with the worktree and adding nested ones as they
// turn up. Only the worktree's own entries are listed for display; the deeper ones affect just the
// hash.
WorktreeState presentState(const GitRunContext& context, const GitWorktree& worktree) {
    const QString root = worktree.path;
    const QByteArray topStatus = statusOf(context, root);
    QString gitDirectory;
    try {
        gitDirectory = runGitProcess(context, root, {QStringLiteral("rev-parse"), QStringLiteral("--absolute-git-dir")})
                           .trimmed();
    } catch (const std::exception&) {
        throw UnknownState{};
    }
    // The modules folder is looked up below this path later, so a relative answer would be of no
    // use.
    if (!gitDirectory.startsWith(QLatin1Char('/'))) {
        throw UnknownState{};
    }

    WorktreeState state;
    Sha256 hasher;
    int nested = 0;
    const auto countNested = [&nested] {
        if (++nested > kMaxNestedRepositories) {
            throw UnknownState{};
        }
    };
    // Each item is a path prefix and the status output for it. The worktree has an empty prefix
    // and a nested repository one ending in "/", so prefix plus name is relative to the worktree
    // throughout.
    std::vector<std::pair<QByteArray, QByteArray>> work{{QByteArray(), topStatus}};
    while (!work.empty()) {
        // The item is moved out before it is popped, because later additions may reallocate the
        // vector while `output` is still being read.
        const auto [prefix, output] = std::move(work.back());
        work.pop_back();
        const QString prefixText = QString::fromUtf8(prefix);
        bool untrackedFolder = false;
        const QList<QByteArray> records = output.split('\0');
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QByteArray& record = records[i];
            if (record.isEmpty()) {
                continue;
            }
            // The shortest usable record has four bytes: two status letters, a space and a name of
            // one character.
            if (record.size() < 4) {
                continue;
            }
            const QByteArray code = record.left(2);
            if (code.contains('R') || code.contains('C')) {
                // The rename's source follows; it is neither listed nor hashed.
                qsizetype next = i + 1;
                while (next < records.size() && records[next].isEmpty()) {
                    ++next;
                }
                // With "R  RENAMED" at index 0 and its source "README" at 1, `i` becomes 1 and the
                // loop goes on at 2. `record` still refers to the entry at 0.
                i = next;
            }
            const QString full = prefixText + QString::fromUtf8(record.mid(3));
            if (prefix.isEmpty()) {
                state.entries.push_back(QString::fromLatin1(code) + QLatin1Char(' ') + full);
            }
            // The zero byte closes each record, so two neighbouring records cannot run together
            // into the same bytes as a different pair.
            hasher.update(prefix + record + QByteArray(1, '\0'));
            hasher.update(git_paths::pathRecord(root + QLatin1Char('/') + full));
            if (code == "??") {
                untrackedFolder = untrackedFolder || full.endsWith(QLatin1Char('/'));
            } else if (git_paths::exists(root + QLatin1Char('/') + full + QStringLiteral("/.git"))) {
                // A changed entry with its own .git, such as a submodule, shows up as one record
                // here; its inner changes come from its own status.
                countNested();
                const QString nestedPrefix = full + QLatin1Char('/');
                work.emplace_back(nestedPrefix.toUtf8(), statusOf(context, root + QLatin1Char('/') + nestedPrefix));
            }
        }
        if (!untrackedFolder) {
            continue;
        }
        GitRunOptions listing;
        listing.outputLimit = kUntrackedListingLimit;
        QString names;
        try {
            names = runGitProcess(context, root + QLatin1Char('/') + prefixText,
                                  {QStringLiteral("ls-files"), QStringLiteral("--others"),
                                   QStringLiteral("--exclude-standard"), QStringLiteral("-z")},
                                  listing);
        } catch (const std::exception&) {
            throw UnknownState{};
        }
        for (const QString& name : names.split(QChar(0), Qt::SkipEmptyParts)) {
            const QString full = prefixText + name;
            hasher.update(full.toUtf8() + QByteArray(1, '\0'));
            hasher.update(git_paths::pathRecord(root + QLatin1Char('/') + full));
            // git does not descend into an untracked nested repository but prints its folder with
            // a trailing "/". It is queued for a status of its own.
            if (name.endsWith(QLatin1Char('/'))) {
                countNested();
                work.emplace_back(full.toUtf8(), statusOf(context, root + QLatin1Char('/') + full));
            }
        }
    }

    // This walk reads the disk instead of asking git, so it also finds repositories inside ignored
    // folders, which status leaves out.
    state.repositories = nestedRepositories(context, root);
    for (const QString& repository : state.repositories) {
        // `repository` already ends in "/", so ".git" is appended directly.
        feedHeadRecord(hasher, root + QLatin1Char('/') + repository + QStringLiteral(".git"));
    }
    const std::vector<QString> modules = moduleGitDirectories(gitDirectory + QStringLiteral("/modules"));
    for (const QString& module : modules) {
        feedHeadRecord(hasher, module);
    }
    state.submodules = static_cast<std::int64_t>(modules.size());
    state.fingerprint = digestHex(hasher);
    state.known = true;
    return state;
}

// Accepts the lengths of SHA-1 and SHA-256 ids. An id of zeros only is refused, because git writes
// it where no commit exists, as for the old side of a first reflog entry.
bool isHexCommit(const QString& piece) {
    if (piece.size() != 40 && piece.size() != 64) {
        return false;
    }
    bool nonZero = false;
    for (const QChar c : piece) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex) {
            return false;
        }
        nonZero = nonZero || c != QLatin1Char('0');
    }
    return nonZero;
}

}  // namespace

// The choice follows the `prunable` flag in the record that was passed in, not a look at the disk.
// On failure the caller gets a default state, with `known` false.
WorktreeState worktreeState(const GitRunContext& context, const GitWorktree& worktree, const QString& commonDirectory) {
    try {
        if (worktree.prunable) {
            return missingState(worktree, commonDirectory);
        }
        return presentState(context, worktree);
    } catch (const UnknownState&) {
        return WorktreeState{};
    } catch (const std::exception&) {
        return WorktreeState{};
    }
}

// The administrative folder need not be named after the worktree's folder, so the match is made
// through the path stored in "gitdir". Entries where that file is unreadable or empty are passed
// over.
std::optional<QString> worktreeAdminDirectory(const GitWorktree& worktree, const QString& commonDirectory) {
    const QString wanted = worktree.path + QStringLiteral("/.git");
    const QString folder = commonDirectory + QStringLiteral("/worktrees");
    const QDir listing(folder);
    if (!listing.exists()) {
        return std::nullopt;
    }
    for (const QString& name : listing.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                 QDir::Name)) {
        const QString admin = folder + QLatin1Char('/') + name;
        std::optional<QString> line = git_paths::readFirstLine(admin + QStringLiteral("/gitdir"));
        if (!line || line->isEmpty()) {
            continue;
        }
        // A relative path counts from the administrative folder: "../../../t/.git" read in
        // /r/.git/worktrees/t becomes /r/t/.git.
        if (!line->startsWith(QLatin1Char('/'))) {
            line = QDir::cleanPath(admin + QLatin1Char('/') + *line);
        }
        // Equal text is enough, which also works once the folder is gone. Resolving both sides
        // covers a path reached through a symbolic link.
        if (*line == wanted || git_paths::resolvedOrSame(*line) == git_paths::resolvedOrSame(wanted)) {
            return admin;
        }
    }
    return std::nullopt;
}

// Reads from the administrative folder, so it works for a worktree that has been removed. A
// missing folder or log gives the same empty list as a log without commits.
std::vector<QString> headReflogCommits(const GitWorktree& worktree, const QString& commonDirectory) {
    const std::optional<QString> admin = worktreeAdminDirectory(worktree, commonDirectory);
    if (!admin) {
        return {};
    }
    QFile file(*admin + QStringLiteral("/logs/HEAD"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    std::vector<QString> commits;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList pieces = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Creation writes zeros and A, the next commit A and B. The zeros are refused and the
        // second A is already there, so the result is A, B.
        for (qsizetype i = 0; i < std::min<qsizetype>(2, pieces.size()); ++i) {
            // Only the first two pieces are ids; the third holds the rest of the line.
            if (isHexCommit(pieces[i]) && std::find(commits.begin(), commits.end(), pieces[i]) == commits.end()) {
                commits.push_back(pieces[i]);
            }
        }
    }
    return commits;
}

// Calls itself in two cases: for folders that merely group names, and for the submodules of a
// submodule. A folder counts as a module when it contains HEAD.
std::vector<QString> moduleGitDirectories(const QString& folder) {
    std::vector<QString> modules;
    const QDir listing(folder);
    if (!git_paths::isFolder(folder)) {
        return modules;
    }
    for (const QString& name : listing.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                 QDir::Name)) {
        const QString entry = folder + QLatin1Char('/') + name;
        if (!git_paths::isFolder(entry)) {
            continue;
        }
        if (!git_paths::exists(entry + QStringLiteral("/HEAD"))) {
            // A folder that only groups module names with slashes.
            const std::vector<QString> inner = moduleGitDirectories(entry);
            modules.insert(modules.end(), inner.begin(), inner.end());
            continue;
        }
        modules.push_back(entry);
        // A module keeps its own submodules in a "modules" folder inside it. They are added after
        // their parent.
        const std::vector<QString> inner = moduleGitDirectories(entry + QStringLiteral("/modules"));
        modules.insert(modules.end(), inner.begin(), inner.end());
    }
    return modules;
}

std::vector<QString> nestedRepositories(const GitRunContext& context, const QString& folder) {
    std::vector<QString> found;
    QByteArray root = QFile::encodeName(folder);
    // With trailing slashes removed, skipping the root's length plus one character leaves exactly
    // the relative path.
    while (root.size() > 1 && root.endsWith('/')) {
        root.chop(1);
    }
    // fts_open expects a list ended by a null pointer. Its flags keep the walk from following
    // symbolic links, except for the starting folder itself.
    char* argv[] = {root.data(), nullptr};
    // No attributes read: folders are known from the directory entries' types.
    FTS* walk = ::fts_open(argv, FTS_PHYSICAL | FTS_COMFOLLOW | FTS_NOCHDIR | FTS_NOSTAT, nullptr);
    if (walk == nullptr) {
        return found;
    }
    const qsizetype rootLength = root.size();
    std::size_t visited = 0;
    while (FTSENT* entry = ::fts_read(walk)) {
        // The scopes are checked at every 1,024th entry, which keeps a long walk stoppable without
        // a check at each step.
        if (++visited % 1024 == 0 && scopeEnded(context)) {
            break;
        }
        // FTS_D is the visit before a folder's contents. A .git that is a file, as in submodules
        // and linked worktrees, does not count here.
        if (entry->fts_info != FTS_D || entry->fts_level == 0) {
            continue;
        }
        if (::strcmp(entry->fts_name, ".git") != 0) {
            continue;
        }
        ::fts_set(walk, entry, FTS_SKIP);
        // The relative path keeps its trailing "/" once ".git" is cut off.
        const QByteArray relative = QByteArray(entry->fts_path + rootLength + 1);
        // The starting folder's own repository is left out. For "a/b/.git" the last four
        // characters go and "a/b/" remains.
        if (relative != ".git") {
            found.push_back(QFile::decodeName(relative.chopped(4)));
        }
    }
    ::fts_close(walk);
    // The walk returns entries in whatever order the file system gives; sorting keeps the
    // fingerprint the same for unchanged contents.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace brimvale::git_deletion
