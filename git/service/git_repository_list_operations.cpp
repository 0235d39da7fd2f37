/*
 * Answers the requests that list, browse, add, clone and remove the repositories kept in the
 * user's list. Each handler builds its reply from the request and reports most refusals as a
 * GitFailure whose sentence the user sees. The list is loaded, edited and saved as a whole through
 * the context, and entries are matched by path so that one folder keeps one id. For a peer, adding
 * and cloning first pass the home folder check and then the confirmation, before the list or the
 * disk changes.
 */
#include "git/model/git_clone_location.h"
#include "git/service/git_failure.h"
#include "git/service/git_request_handler.h"

#include "core/file_error.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>

namespace brimvale::git_operations {
namespace {

// The notice in browseFolders spells out this number, so the two change together.
constexpr int kFolderLimit = 200;
// Counted in UTF-8 bytes, not characters: an "é" takes two.
constexpr qsizetype kMaxPathBytes = 4096;

// Resolves symbolic links and "..", which needs every part of the path to exist; otherwise the
// result is empty, and callers use that as the sign of a missing path. The buffer comes from
// malloc, so it is decoded before it is freed.
QString realPathOf(const QString& path) {
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    const QString result = QFile::decodeName(resolved);
    ::free(resolved);
    return result;
}

// Handles the user's own home only: "~/src" becomes the home path plus "/src", while "~other/src"
// comes back unchanged and so counts as relative.
QString expandTilde(const QString& path) {
    if (path == QLatin1String("~")) {
        return QDir::homePath();
    }
    if (path.startsWith(QLatin1String("~/"))) {
        return QDir::homePath() + path.mid(1);
    }
    return path;
}

// A NUL is refused because system calls take C strings and would silently stop at it, acting on a
// shorter path than the one requested.
bool usablePath(const std::optional<QString>& path) {
    return path && !path->isEmpty() && path->toUtf8().size() <= kMaxPathBytes && !path->contains(QChar(0));
}

// A peer may only reach folders of this user's home: an absolute or "~" path whose real path is the
// home folder or below it.
void requireInsideHome(const GitRequestContext& context, const QString& path, const QString& refusal) {
    if (!context.run.isPeerRequest()) {
        return;
    }
    // A relative path would resolve against the working directory of this process, which means
    // nothing to a peer.
    if (!path.startsWith(QLatin1Char('/')) && path != QLatin1String("~") && !path.startsWith(QLatin1String("~/"))) {
        throw GitFailure(refusal);
    }
    // The home folder is resolved as well, since it may itself be reached through a symbolic link
    // and the comparison is between real paths.
    const QString home = realPathOf(QDir::homePath());
    const QString real = realPathOf(expandTilde(path));
    // The added slash keeps siblings out: with the home "/home/u", "/home/u/x" passes and
    // "/home/u2" does not. A path that does not exist has no real path and gets the same refusal.
    if (home.isEmpty() || real.isEmpty() || (real != home && !real.startsWith(home + QLatin1Char('/')))) {
        throw GitFailure(refusal);
    }
}

void requirePeerConfirmation(const GitRequestContext& context, const GitWire& request) {
    if (!context.run.isPeerRequest()) {
        return;
    }
    // A context without a confirmation callback counts as a refusal, so a peer cannot get through
    // because nobody was there to ask.
    if (!context.confirmPeerChange || !context.confirmPeerChange(request)) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "This computer does not accept new repositories from remote computers.")));
    }
}

QString newEntryID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

}  // namespace

GitWire listRepositories(GitRequestContext& context, const GitWire& request) {
    GitWire reply = GitWire::resultFor(request);
    reply.repositories = context.loadRepositories();
    return reply;
}

// Returns the direct subfolders of one folder, sorted by name and cut to the limit. A request
// without a path starts at the home folder.
GitWire browseFolders(GitRequestContext& context, const GitWire& request) {
    const QString requested = request.path.value_or(QStringLiteral("~"));
    if (requested.contains(QChar(0)) || requested.toUtf8().size() > kMaxPathBytes) {
        throw GitFailure(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a folder on this computer.")));
    }
    requireInsideHome(context, requested,
                      QStringLiteral(QT_TRANSLATE_NOOP(
                          "Localizable", "Choose a folder in the home folder of this computer.")));
    const QString folder = QDir::cleanPath(QDir(expandTilde(requested)).absolutePath());
    const QDir directory(folder);
    if (!directory.exists()) {
        throw FileError::forErrno(QStringLiteral("The folder"), folder, QStringLiteral("could not be listed"), ENOENT);
    }
    // Hidden folders are left out because QDir::Hidden is not asked for.
    QFileInfoList entries = directory.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    // QDir::Dirs also accepts symbolic links to folders, so they are dropped here.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const QFileInfo& info) { return info.isSymLink() || !info.isDir(); }),
                  entries.end());
    // The C locale's collation compares code points and ignores the numeric and case options, so
    // a host without a locale set sorts as the neutral English collation does.
    QLocale collation = QLocale::system();
    if (collation.language() == QLocale::C) {
        collation = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator collator(collation);
    // Digits compare as numbers, so "v2" comes before "v10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&](const QFileInfo& a, const QFileInfo& b) {
        return collator.compare(a.fileName(), b.fileName()) < 0;
    });
    GitWire reply = GitWire::resultFor(request);
    reply.path = folder;
    // For a peer at its home folder this names a folder above it; asking for that one is then
    // refused by requireInsideHome.
    reply.parent = QFileInfo(folder).path();
    std::vector<GitFolder> folders;
    // Cut after sorting, so the reply holds the first names in order and not an arbitrary 200. The
    // minimum is needed because first() must not be asked for more entries than there are.
    for (const QFileInfo& entry : entries.first(std::min<qsizetype>(entries.size(), kFolderLimit))) {
        folders.push_back(GitFolder{entry.fileName(), entry.absoluteFilePath()});
    }
    reply.folders = std::move(folders);
    // Exactly 200 folders give no notice; 201 do.
    if (entries.size() > kFolderLimit) {
        reply.text = QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "Showing the first 200 folders. Enter a full path to open another folder."));
    }
    return reply;
}

// Registers the repository that contains the chosen folder, or returns the id it already has.
GitWire addRepository(GitRequestContext& context, const GitWire& request) {
    if (!usablePath(request.path)) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a repository folder.")));
    }
    requireInsideHome(context, *request.path,
                      QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a repository folder.")));
    // Asked after the path checks, so that nobody is bothered with a request that would be refused
    // anyway.
    requirePeerConfirmation(context, request);
    const QString folder = expandTilde(*request.path);
    // Git turns a subfolder into the top of its work tree: choosing "/r/src" registers "/r".
    // Outside a work tree the run throws and the list stays as it was.
    QString top = runGitProcess(context.run, folder, {QStringLiteral("rev-parse"), QStringLiteral("--show-toplevel")});
    // Removes just the newline git adds; trimming would damage a folder name that ends in a space.
    if (top.endsWith(QLatin1Char('\n'))) {
        top.chop(1);
    }
    // The real path makes a repository reached through different links match one entry. If it
    // cannot be resolved, git's own answer is used.
    const QString resolved = realPathOf(top);
    const QString path = QDir::cleanPath(resolved.isEmpty() ? top : resolved);

    std::vector<GitRepository> repositories = context.loadRepositories();
    auto existing = std::find_if(repositories.begin(), repositories.end(),
                                 [&](const GitRepository& r) { return r.path == path; });
    QString id;
    if (existing == repositories.end()) {
        id = newEntryID();
        repositories.push_back(GitRepository{id, QFileInfo(path).fileName(), path});
        context.saveRepositories(repositories);
    } else {
        id = existing->id;
    }
    GitWire reply = GitWire::resultFor(request);
    reply.repositories = repositories;
    reply.repositoryID = id;
    return reply;
}

// Creates the target folder itself, clones into it and then adds it to the list. A failed clone
// removes the folder again; a failed save does not.
GitWire cloneRepository(GitRequestContext& context, const GitWire& request) {
    QString url;
    QString name;
    try {
        // The address goes first because the default folder name is derived from it.
        url = GitCloneLocation::validatedRemoteURL(request.remoteURL.value_or(QString()));
        name = GitCloneLocation::validatedDirectoryName(
            request.directoryName.value_or(GitCloneLocation::defaultDirectoryName(url)));
    } catch (const GitCloneLocation::ValidationError& error) {
        throw GitFailure(error.message());
    }
    if (context.run.isPeerRequest() && !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) &&
        !url.startsWith(QLatin1String("ssh://"), Qt::CaseInsensitive) && url.contains(QLatin1String("://"))) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "Use an HTTPS or SSH Git URL, such as git@github.com:owner/repository.git.")));
    }
    if (!usablePath(request.path) || !expandTilde(*request.path).startsWith(QLatin1Char('/'))) {
        throw GitFailure(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a parent folder for the repository.")));
    }
    requireInsideHome(
        context, *request.path,
        QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a parent folder for the repository.")));
    const QString resolvedParent = realPathOf(expandTilde(*request.path));
    if (resolvedParent.isEmpty() || !QFileInfo(resolvedParent).isDir()) {
        throw GitFailure(QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "The parent folder does not exist. Choose another folder.")));
    }
    const QString parent = QDir::cleanPath(resolvedParent);
    const QString target = parent + QLatin1Char('/') + name;
    struct stat existing = {};
    // lstat does not follow links, so a dangling symbolic link with this name also counts as
    // taken.
    if (::lstat(QFile::encodeName(target).constData(), &existing) == 0) {
        throw GitFailure(gitFilledFailure(gitFilledFailureSentences()[0], name));
    }
    // The last step before the first change on disk, so a refusal leaves nothing to undo.
    requirePeerConfirmation(context, request);
    // Private to this user: a peer's clone must not become readable by others.
    if (::mkdir(QFile::encodeName(target).constData(), 0700) != 0) {
        throw FileError::forErrno(QStringLiteral("The folder"), target, QStringLiteral("could not be created"), errno);
    }
    // Reached only when mkdir has succeeded, which it does not on an existing name, so what gets
    // removed is a folder this call created.
    const auto removeTarget = [&] { QDir(target).removeRecursively(); };
    GitRunOptions options;
    options.network = true;
    try {
        // The "--" ends the options, so an address beginning with "-" is not read as one.
        runGitProcess(context.run, parent,
                      {QStringLiteral("clone"), QStringLiteral("--quiet"), QStringLiteral("--origin"),
                       QStringLiteral("origin"), QStringLiteral("--"), url, target},
                      options);
        // A scope that ended just as git finished still discards the clone.
        checkCancelled(context.run);
    } catch (...) {
        removeTarget();
        throw;
    }

    // Loaded after the clone, which may take up to the long deadline; a copy from before could be
    // out of date and overwrite newer entries.
    std::vector<GitRepository> repositories = context.loadRepositories();
    auto entry = std::find_if(repositories.begin(), repositories.end(),
                              [&](const GitRepository& r) { return r.path == target; });
    // The list may still hold this path from a folder deleted earlier; that entry and its id are
    // then reused.
    GitRepository repository = entry != repositories.end() ? *entry : GitRepository{newEntryID(), name, target};
    if (entry == repositories.end()) {
        repositories.push_back(repository);
    }
    try {
        context.saveRepositories(repositories);
    } catch (const Error& error) {
        // The clone is complete and stays on disk, so the message names its path along with the
        // reason the list was not saved.
        throw GitFailure(gitFilledFailure(gitFilledFailureSentences()[1], target) + u'\n' + error.message());
    }
    GitWire reply = GitWire::resultFor(request);
    reply.repositories = repositories;
    reply.repositoryID = repository.id;
    return reply;
}

// Removes the entry from the list and leaves the folder on disk alone. An unknown or absent id
// removes nothing and is no error; the list is saved either way.
GitWire removeRepository(GitRequestContext& context, const GitWire& request) {
    std::vector<GitRepository> repositories = context.loadRepositories();
    if (request.repositoryID) {
        std::erase_if(repositories, [&](const GitRepository& r) { return r.id == *request.repositoryID; });
    }
    context.saveRepositories(repositories);
    GitWire reply = GitWire::resultFor(request);
    reply.repositories = repositories;
    return reply;
}

}  // namespace brimvale::git_operations
