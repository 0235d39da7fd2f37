/*
 * Commits the index, or moves selected files into or out of it. Stage and unstage compare the
 * requested files with a fresh snapshot and take the paths for git from that snapshot, so a
 * request based on an outdated list is refused before the index is touched. After success the
 * reply carries a snapshot of the new state.
 */
#include "git/service/git_failure.h"
#include "git/service/git_request_handler.h"

#include <algorithm>

namespace brimvale::git_operations {
namespace {

// Git lists an untracked repository inside the working tree as its folder with a trailing slash;
// adding it records a bare commit pointer (a gitlink) that no clone can fill in, so it is refused.
void refuseEmbeddedRepositories(const GitSnapshot& snapshot, const std::vector<QString>& files) {
    // Only selected entries count, so an embedded repository elsewhere in the tree does not block
    // staging other files. The message shows "lib/" as "lib".
    for (const GitChange& change : snapshot.changes) {
        if (change.index == QLatin1String("?") && change.path.endsWith(QLatin1Char('/')) &&
            std::find(files.begin(), files.end(), change.path) != files.end()) {
            throw GitFailure(gitFilledFailure(gitFilledFailureSentences()[2], change.path.chopped(1)));
        }
    }
}

}  // namespace

GitWire changeOperation(GitRequestContext& context, const GitWire& request, const QString& repository) {
    if (request.op == QLatin1String("commit")) {
        const QString message = request.text.value_or(QString());
        // Trimming serves only the test for a blank message; git gets the text untrimmed. The
        // limit is in UTF-8 bytes: 6000 three-byte characters make 18000 and are refused.
        if (!request.text || message.trimmed().isEmpty() || message.toUtf8().size() > 16'000 ||
            message.contains(QChar(0))) {
            throw GitFailure(
                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Enter a commit message (up to 16 KB).")));
        }
        // No paths are given, so the commit takes just what is staged.
        runGitProcess(context.run, repository, {QStringLiteral("commit"), QStringLiteral("-m"), message});
    } else {
        const GitSnapshot before = makeSnapshot(context, repository);
        const std::vector<QString> files = request.files.value_or(std::vector<QString>{});
        const bool known = std::all_of(files.begin(), files.end(), [&](const QString& file) {
            return std::any_of(before.changes.begin(), before.changes.end(),
                               [&](const GitChange& c) { return c.path == file; });
        });
        // The test for an empty list is needed on its own, since all_of is true for no files.
        // Without it git would be run with no path after "--".
        if (files.empty() || files.size() > 500 || !known) {
            throw GitFailure(kStatusChanged);
        }
        QStringList pathspecs;
        for (const GitChange& change : before.changes) {
            if (std::find(files.begin(), files.end(), change.path) != files.end()) {
                pathspecs << change.path;
                // A rename has two sides: for "a.txt" renamed to "b.txt" both paths are passed, so
                // that the removal and the addition are staged or unstaged together.
                if (change.originalPath) {
                    pathspecs << *change.originalPath;
                }
            }
        }
        if (request.op == QLatin1String("stage")) {
            refuseEmbeddedRepositories(before, files);
            // With "-A" deletions are staged too, so a selected file may be gone from disk.
            runGitProcess(context.run, repository,
                          QStringList{QStringLiteral("add"), QStringLiteral("-A"), QStringLiteral("--")} + pathspecs);
        } else {
            // Before the first commit there is no HEAD for "restore --staged" to restore from. The
            // entries are then taken out of the index with "rm --cached", which leaves the files
            // on disk.
            bool hasCommit = true;
            try {
                runGitProcess(context.run, repository,
                              {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("HEAD")});
            } catch (const GitFailure&) {
                // Keeps a cancelled run from being taken for a repository without commits.
                checkCancelled(context.run);
                hasCommit = false;
            }
            const QStringList command = hasCommit
                                            ? QStringList{QStringLiteral("restore"), QStringLiteral("--staged"),
                                                          QStringLiteral("--")}
                                            : QStringList{QStringLiteral("rm"), QStringLiteral("--cached"),
                                                          QStringLiteral("-r"), QStringLiteral("--")};
            runGitProcess(context.run, repository, command + pathspecs);
        }
    }
    GitWire reply = GitWire::resultFor(request);
    reply.snapshot = makeSnapshot(context, repository);
    return reply;
}

}  // namespace brimvale::git_operations
