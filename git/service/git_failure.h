#pragma once

#include "core/error.h"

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

}  // namespace brimvale
