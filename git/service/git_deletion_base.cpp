/*
 * Answers the questions a deletion review asks of git: which commits would become unreachable,
 * which branch to compare with, and which options switch merge drivers off. The answers come from
 * short git runs whose output is parsed here, and nothing in the repository is changed.
 * lostCommits lets failures through, while the base and merge driver lookups turn them into an
 * absent value, so a caller must be ready for both.
 */
#include "git/service/git_deletion_base.h"

#include "git/service/git_failure.h"

#include <exception>

namespace brimvale::git_deletion {
namespace {

// A git answer that counts as "no", unless the request was cancelled meanwhile.
bool gitSucceeds(const GitRunContext& context, const QString& repository, const QStringList& arguments,
                 QString* output = nullptr) {
    // On success `output` gets the text untrimmed, line breaks included; callers that want a
    // single value trim it themselves.
    try {
        const QString text = runGitProcess(context, repository, arguments);
        if (output != nullptr) {
            *output = text;
        }
        return true;
    } catch (const GitFailure&) {
        checkCancelled(context);
        return false;
    }
}

}  // namespace

std::set<QString> lostCommits(const GitRunContext& context, const QString& repository,
                              const std::vector<QString>& commits, const std::set<QString>& excludedBranches) {
    QStringList arguments{QStringLiteral("rev-list"), QStringLiteral("--max-count=5000"), QStringLiteral("--ignore-missing"),
                          QStringLiteral("--stdin"), QStringLiteral("--not")};
    // --exclude applies only to the next --branches, so these options must stand before it. Name
    // and option form one argument, which keeps a branch called --force from acting as an option.
    // Branch names cannot contain glob characters, so each pattern matches just its own branch.
    for (const QString& name : excludedBranches) {
        arguments << QStringLiteral("--exclude=") + name;
    }
    arguments << QStringLiteral("--branches") << QStringLiteral("--remotes") << QStringLiteral("--tags")
              << QStringLiteral("--");
    QByteArray input;
    // The commits go in through standard input, one per line, so a long reflog cannot exceed the
    // command line limit. Hashes whose objects are already pruned are skipped through
    // --ignore-missing instead of failing the run.
    for (const QString& commit : commits) {
        input += commit.toUtf8() + '\n';
    }
    GitRunOptions options;
    options.input = input;
    std::set<QString> lost;
    for (const QString& line : runGitProcess(context, repository, arguments, options).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        lost.insert(line);
    }
    return lost;
}

bool commitExists(const GitRunContext& context, const QString& repository, const QString& ref) {
    try {
        // The ^{commit} suffix makes git look the object up and demand a commit, or a tag leading
        // to one; a ref to a file's content counts as absent.
        return gitSucceeds(context, repository,
                           {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("--quiet"),
                            ref + QStringLiteral("^{commit}")});
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<QString> upstreamFromRefLine(const QString& line, const QString& ref) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    // Asked for refs/heads/main, for-each-ref also lists branches below it, such as
    // refs/heads/main/x, so the whole name before the tab must match. A branch without an upstream
    // gives an empty string, not an absent value.
    if (tab < 0 || line.left(tab) != ref) {
        return std::nullopt;
    }
    return line.mid(tab + 1);
}

std::optional<DeletionBase> chooseDeletionBase(const GitRunContext& context, const QString& repository,
                                               const std::vector<GitWorktree>& worktrees,
                                               const std::set<QString>& deletedBranches) {
    QStringList names;
    try {
        QString origin;
        if (gitSucceeds(context, repository,
                        {QStringLiteral("symbolic-ref"), QStringLiteral("--quiet"), QStringLiteral("--short"),
                         QStringLiteral("refs/remotes/origin/HEAD")},
                        &origin) &&
            origin.trimmed().startsWith(QLatin1String("origin/"))) {
            // Drops the 7 characters of "origin/", so origin/main becomes main and is tried like
            // the fixed names after it.
            names << origin.trimmed().mid(7);
        }
    } catch (const std::exception&) {
    }
    // A name may appear twice in the list. That does no harm: a second turn comes only if the
    // first found no ref.
    names << QStringLiteral("main") << QStringLiteral("master");
    for (const GitWorktree& worktree : worktrees) {
        if (worktree.main) {
            if (worktree.branch) {
                names << *worktree.branch;
            }
            break;
        }
    }
    for (const QString& name : names) {
        try {
            const QString localName = QStringLiteral("refs/heads/") + name;
            std::optional<QString> local;
            // A branch that is being deleted cannot serve as its own yardstick, but its
            // remote-tracking counterpart still can.
            if (deletedBranches.count(name) == 0 && commitExists(context, repository, localName)) {
                local = localName;
            }
            QString listing;
            if (!gitSucceeds(context, repository,
                             {QStringLiteral("for-each-ref"), QStringLiteral("--format=%(refname)%09%(upstream)"), localName},
                             &listing)) {
                listing.clear();
            }
            std::optional<QString> remote;
            for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (const std::optional<QString> upstream = upstreamFromRefLine(line, localName)) {
                    // An upstream can also be a local branch; that one is passed over and the ref
                    // under origin is tried instead.
                    if (upstream->startsWith(QLatin1String("refs/remotes/")) && commitExists(context, repository, *upstream)) {
                        remote = *upstream;
                    }
                    break;
                }
            }
            if (!remote) {
                const QString originRef = QStringLiteral("refs/remotes/origin/") + name;
                if (commitExists(context, repository, originRef)) {
                    remote = originRef;
                }
            }
            QString chosen;
            if (local && remote) {
                // Equal refs count as contained, so an up-to-date main yields origin/main. If
                // local main has commits the remote lacks, or both have moved apart, the local one
                // is taken.
                chosen = gitSucceeds(context, repository,
                                     {QStringLiteral("merge-base"), QStringLiteral("--is-ancestor"), *local, *remote})
                             ? *remote
                             : *local;
            } else if (local || remote) {
                chosen = local ? *local : *remote;
            } else {
                continue;
            }
            // 11 is the length of "refs/heads/" and 13 that of "refs/remotes/":
            // refs/remotes/origin/main is shown as origin/main.
            const QString display =
                chosen.startsWith(QLatin1String("refs/heads/")) ? chosen.mid(11) : chosen.mid(13);
            return DeletionBase{display, chosen};
        } catch (const std::exception&) {
            // A cancelled request stops the review at its next check.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<QStringList> mergeDriverOverrides(const GitRunContext& context, const QString& repository) {
    QString output;
    try {
        GitRunOptions options;
        // git config ends with 1 when no key matches. That means no drivers are configured and
        // must not count as a failure.
        options.acceptsExitOne = true;
        output = runGitProcess(context, repository,
                               {QStringLiteral("config"), QStringLiteral("-z"), QStringLiteral("--get-regexp"),
                                QStringLiteral("^merge\\..*\\.driver$")},
                               options);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    QStringList keys{QStringLiteral("merge.union.driver")};
    // With -z each entry is the key, a line feed, the value and a zero byte. An entry for
    // merge.ours.driver thus adds "-c merge.ours.driver=false", whatever its value was.
    for (const QString& piece : output.split(QChar(0), Qt::SkipEmptyParts)) {
        const QString key = piece.section(QLatin1Char('\n'), 0, 0);
        // git splits a -c argument at the first "=", so a key containing one would set some other
        // key and leave the driver active. Giving up is the only way out.
        if (key.contains(QLatin1Char('='))) {
            return std::nullopt;
        }
        keys << key;
    }
    QStringList options;
    for (const QString& key : keys) {
        options << QStringLiteral("-c") << key + QStringLiteral("=false");
    }
    options << QStringLiteral("-c") << QStringLiteral("merge.renormalize=false");
    return options;
}

}  // namespace brimvale::git_deletion
