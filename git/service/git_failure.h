#pragma once

#include "core/error.h"

#include <span>

namespace brimvale {

// Every user-facing failure of the Git service: the sentence travels unchanged in a reply's "error".
// An empty sentence becomes "The Git operation failed.".
class GitFailure : public Error {
public:
    explicit GitFailure(const QString& message);
};

// A working-tree file, or the branch, changed on disk since the client read it; the reply then also
// carries "fileIssue" "conflict".
class GitFileConflict : public Error {
public:
    GitFileConflict();
};

// The sentence for a request on a repository whose folder no longer exists.
QString gitFolderMissingSentence();

// What a failed git run tells the user: git's own text, or one sentence of ours where git's
// would bury what to do (its dozen lines asking who the user is, before a commit), or ours first
// with git's text as the detail below it (a folder that is no repository, a failed fetch, pull or
// push). `command` is git's subcommand ("fetch", "push", …).
QString gitFailureSentence(const QString& gitText, const QString& command);

// The service's failure sentences that carry a value (a name, a path, a count), as English formats
// with numbered places: a client finds a line among them to say it in its own language.
std::span<const char* const> gitFilledFailureSentences();
// `format` with its place filled by `value`, as the line travels.
QString gitFilledFailure(const char* format, const QString& value);

}  // namespace brimvale
