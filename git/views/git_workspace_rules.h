#pragma once

#include "link/wire/git_values.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// What the action bar offers for the branch's upstream state: a pull only as a fast-forward,
// a push only when it would not be refused as behind.
struct GitActionBarState {
    QString branchTitle;
    bool publishes = false;
    std::optional<std::int64_t> pullCount;
    std::optional<std::int64_t> pushCount;
    bool diverged = false;
    bool canPull = true;
    bool canPush = true;
    // The repository has an origin to fetch from (or its sync state is not known).
    bool canFetch = true;

    static GitActionBarState make(const std::optional<GitSnapshot>& snapshot);
};

// "Target: <kind> · <computer> · <branch>" in the locale, and the symbol beside it.
QString gitTargetLine(bool remote, const QString& computerName, const std::optional<GitSnapshot>& snapshot,
                      const QLocale& locale);
QString gitTargetIcon(bool remote);

// The change lists of one snapshot, in snapshot order. A file changed in both the index and
// the working tree is in both lists; an untracked one only among the unstaged.
struct GitChangeLists {
    std::vector<GitChange> staged;
    std::vector<GitChange> unstaged;
    // The snapshot's own count when it has one (the list may be cut short), else the rows.
    std::int64_t unstagedCount = 0;

    static GitChangeLists make(const std::optional<GitSnapshot>& snapshot);
    std::int64_t stagedCount() const { return static_cast<std::int64_t>(staged.size()); }
    friend bool operator==(const GitChangeLists&, const GitChangeLists&) = default;
};

// Whether a commit can be made now: not busy, a message with more than white space, and at
// least one staged change.
bool gitCommitAllowed(bool busy, const QString& message, std::int64_t stagedCount);

// Whether "Open in Files" is offered for the selected path: the file still exists in the working
// tree.
bool gitOffersOpenInFiles(const std::optional<QString>& selectedPath, bool supportsFiles,
                          const std::optional<GitSnapshot>& snapshot);

// "Project total · <size>", "… · Calculating…" or "… · Unavailable".
QString gitProjectTotalText(const GitStorage& storage, const QLocale& locale);
// The size alone ("0.21 MB", "Calculating…"), which the header shows where the whole text has no room.
QString gitProjectSizeText(const GitStorage& storage, const QLocale& locale);

}  // namespace brimvale
