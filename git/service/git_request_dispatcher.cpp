/*
 * Turns one wire request into one reply by choosing the operation family from the request's op
 * string, and loads and stores the JSON list of repositories that requests refer to. Work on the
 * list itself and browsing are routed first, because they need no listed repository. The remaining
 * ops have their repository ID looked up in the list and its folder checked, so their families
 * receive a path taken from the list and not from the request. Failures leave as exceptions, not
 * as replies.
 */
#include "git/service/git_failure.h"
#include "git/service/git_request_handler.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/json.h"
#include "core/json_reader.h"

#include <QFileInfo>

#include <algorithm>

namespace brimvale {

std::vector<GitRepository> GitRequestContext::loadRepositories() const {
    // A list of 250 repositories is a few tens of kilobytes; anything near this bound is damage.
    const std::optional<QByteArray> bytes = readFile(registryPath, 16 * 1024 * 1024);
    // No bytes count as an empty list rather than an error.
    if (!bytes) {
        return {};
    }
    return json::parse(*bytes).get<std::vector<GitRepository>>();
}

void GitRequestContext::saveRepositories(const std::vector<GitRepository>& repositories) const {
    ensureFolder(QFileInfo(registryPath).absolutePath());
    // ordered_json keeps keys in the order they were set, where plain json would sort them by
    // name.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const GitRepository& repository : repositories) {
        array.push_back(repository);
    }
    AtomicFile::write(registryPath, json::dump(array), AtomicFile::kOwnerOnly);
}

namespace git_operations {

GitWire handleGitRequest(GitRequestContext& context, const GitWire& request) {
    // Checked before the list is read or the op examined, so an overlong ID fails whatever it asks
    // for. An ID of exactly the limit passes.
    if (request.requestID.size() > git_wire::kMaxRequestIDLength) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Invalid request.")));
    }
    // Read before the op is examined, so a list that does not decode fails the request whatever
    // its op.
    const std::vector<GitRepository> repositories = context.loadRepositories();
    const QString& op = request.op;
    if (op == QLatin1String("list")) {
        return listRepositories(context, request);
    }
    if (op == QLatin1String("browse")) {
        return browseFolders(context, request);
    }
    if (op == QLatin1String("add")) {
        return addRepository(context, request);
    }
    if (op == QLatin1String("clone")) {
        return cloneRepository(context, request);
    }
    if (op == QLatin1String("remove")) {
        return removeRepository(context, request);
    }
    // A request without an ID matches nothing and ends in the same failure as an unknown ID. If an
    // ID occurred twice, the first entry would win.
    const auto entry = std::find_if(repositories.begin(), repositories.end(), [&](const GitRepository& r) {
        return request.repositoryID && r.id == *request.repositoryID;
    });
    if (entry == repositories.end()) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "This repository is no longer in the list. Add its folder again.")));
    }
    const QString repository = entry->path;
    // git's "cannot change to" would say nothing of what to do.
    if (!QFileInfo(repository).isDir()) {
        throw GitFailure(gitFolderMissingSentence());
    }
    if (op == QLatin1String("status") || op == QLatin1String("refreshStorage")) {
        return snapshotOperation(context, request, repository);
    }
    if (op == QLatin1String("diff")) {
        return diffOperation(context, request, repository);
    }
    if (op == QLatin1String("stage") || op == QLatin1String("unstage") || op == QLatin1String("commit")) {
        return changeOperation(context, request, repository);
    }
    static const QStringList branchOps{QStringLiteral("create"), QStringLiteral("checkout"),
                                       QStringLiteral("switch"), QStringLiteral("delete"),
                                       QStringLiteral("pull"),   QStringLiteral("push"),
                                       QStringLiteral("fetch")};
    if (branchOps.contains(op)) {
        return branchOperation(context, request, repository);
    }
    if (git_wire::isWorktreeFileOperation(op)) {
        return workingTreeOperation(context, request, repository);
    }
    if (op == QLatin1String("discard") || op == QLatin1String("discardAll")) {
        return discardOperation(context, request, repository);
    }
    if (op == QLatin1String("history")) {
        return historyOperation(context, request, repository);
    }
    if (op == QLatin1String("inspectDelete") || op == QLatin1String("deleteSelected") ||
        op == QLatin1String("deleteWorktree")) {
        return deletionOperation(context, request, repository);
    }
    // An unknown op gets this far only with a listed repository whose folder exists; otherwise one
    // of the two failures above comes first.
    throw GitFailure(QStringLiteral(
        QT_TRANSLATE_NOOP("Localizable", "Unsupported Git operation. Update Brimvale on both computers.")));
}

}  // namespace git_operations

}  // namespace brimvale
