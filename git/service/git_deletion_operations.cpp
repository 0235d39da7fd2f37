/*
 * Carries out the three deletion requests: it validates the targets, hands them to the
 * git_deletion functions and builds the reply. A review returns its reports alone, while both
 * kinds of deletion end with the current repository list and a new snapshot. A single worktree
 * deletion fails as a whole; a selection goes on after a refusal and collects the messages.
 */
#include "git/service/git_deletion.h"
#include "git/service/git_failure.h"
#include "git/service/git_repository_readers.h"
#include "git/service/git_request_handler.h"

#include <algorithm>

namespace brimvale::git_operations {
namespace {

constexpr std::size_t kMaxDeleteTargets = 500;
constexpr qsizetype kCompactReviewAbove = 100'000;

const std::vector<GitDeleteTarget>& requireTargets(const GitWire& request) {
    // Absent, empty and oversized lists get the same refusal; 500 targets pass and 501 do not. The
    // result refers into the request, so it must not outlive it.
    if (!request.targets || request.targets->empty() || request.targets->size() > kMaxDeleteTargets) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose items to delete.")));
    }
    return *request.targets;
}

QString failureLabel(const GitDeleteTarget& target) {
    QString label = target.path.value_or(target.branch.value_or(QStringLiteral("\u2014")));
    // A failure is sent as label, line feed, message. Line breaks inside a path are escaped so
    // that the first real one still ends the label.
    return label.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

}  // namespace

std::vector<GitWorktree> repositoryWorktrees(GitRequestContext& context, const QString& repository,
                                             const QString& commonDirectory) {
    return git_readers::listWorktrees(context.run, repository, commonDirectory, [&context] {
        std::vector<QString> folders;
        // The registered folders are loaded inside the callback, so the list is read when
        // listWorktrees asks for it.
        for (const GitRepository& entry : context.loadRepositories()) {
            folders.push_back(entry.path);
        }
        return folders;
    });
}

GitWire deletionOperation(GitRequestContext& context, const GitWire& request, const QString& repository) {
    GitWire reply = GitWire::resultFor(request);
    if (request.op == QLatin1String("inspectDelete")) {
        reply.deleteReports = git_deletion::inspectDeleteTargets(context, requireTargets(request), repository);
        // The size is measured on the encoded reply, so reports are cut by what is actually sent
        // and not by their number.
        if (encodeGitWire(reply).size() > kCompactReviewAbove) {
            reply.deleteReports = git_deletion::compactDeleteReports(std::move(*reply.deleteReports));
        }
        return reply;
    }
    std::vector<GitRepository> repositories = context.loadRepositories();
    if (request.op == QLatin1String("deleteWorktree")) {
        if (!request.branch || !request.path) {
            throw GitFailure(
                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a worktree to delete.")));
        }
        GitDeleteTarget target;
        target.branch = request.branch;
        target.path = request.path;
        target.deleteBranch = true;
        git_deletion::deleteTarget(context, target, repository, repositories, false, false);
    } else {
        std::vector<GitDeleteTarget> ordered = requireTargets(request);
        // Deepest first, so that a worktree nested in another is gone before the outer one's turn.
        std::stable_sort(ordered.begin(), ordered.end(), [](const GitDeleteTarget& a, const GitDeleteTarget& b) {
            // A nested path is longer than the one around it, so sorting by length is enough.
            // Branches count as -1 and come last, when worktrees that held them may be gone.
            const qsizetype left = a.path ? a.path->toUtf8().size() : -1;
            const qsizetype right = b.path ? b.path->toUtf8().size() : -1;
            return left > right;
        });
        std::vector<QString> failures;
        for (const GitDeleteTarget& target : ordered) {
            checkCancelled(context.run);
            try {
                git_deletion::deleteTarget(context, target, repository, repositories, true, request.force == true);
            } catch (const Error& failure) {
                // A cancelled request ends the whole run here instead of being listed as one
                // target's failure.
                checkCancelled(context.run);
                failures.push_back(failureLabel(target) + QLatin1Char('\n') + failure.message());
            }
        }
        reply.failures = std::move(failures);
    }
    // deleteTarget keeps this list current as worktrees leave it, so it needs no reload.
    reply.repositories = repositories;
    reply.snapshot = makeSnapshot(context, repository);
    return reply;
}

}  // namespace brimvale::git_operations
