/*
 * Pins the rules that turn a GitSnapshot into what the Git page offers: pull and push, the target
 * line, the two change lists, committing, opening a file and the project size. Small builders fill
 * in the few fields a case depends on, and the tests hand the result straight to the rule
 * functions, so no repository, model or widget takes part. Expected sentences are in English, from
 * one fixed locale.
 */
#include "git/views/git_workspace_rules.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Passed in explicitly, so the expected words and sizes do not follow the language of the machine
// that runs the tests.
const QLocale kRulesLocale(QLocale::English, QLocale::UnitedStates);

GitSnapshot snapshotWith(std::optional<GitSync> sync, bool unpublished = false) {
    GitSnapshot snapshot;
    snapshot.branch = QStringLiteral("main");
    // The unpublished flag lives inside the sync state, so it is dropped when a case has no sync
    // at all.
    if (sync) {
        sync->unpublished = unpublished;
    }
    snapshot.sync = std::move(sync);
    return snapshot;
}

// A count may be nullopt, which is not the same as 0: the rules leave the badge empty for an
// unknown count but show a known zero.
GitSync syncOf(const char* status, std::optional<std::int64_t> ahead, std::optional<std::int64_t> behind) {
    GitSync value;
    value.status = QLatin1String(status);
    value.ahead = ahead;
    value.behind = behind;
    return value;
}

TEST(GitActionBarState, PullOnlyFastForwardsAndPushOnlyWhenNotBehind) {
    struct Case {
        const char* name;
        std::optional<GitSnapshot> snapshot;
        bool canPull;
        bool canPush;
        std::optional<std::int64_t> pullCount;
        std::optional<std::int64_t> pushCount;
        bool diverged;
    };
    // With 2 ahead and 3 behind neither button is on, yet both badges keep their numbers (pull 3,
    // push 2). Without a snapshot or a sync state both buttons stay on. An unpublished branch with
    // 1 commit ahead may be pushed but has no push count.
    const std::vector<Case> cases = {
        {"no snapshot", std::nullopt, true, true, std::nullopt, std::nullopt, false},
        {"no sync", snapshotWith(std::nullopt), true, true, std::nullopt, std::nullopt, false},
        {"behind", snapshotWith(syncOf("ready", 0, 3)), true, false, 3, 0, false},
        {"ahead", snapshotWith(syncOf("ready", 2, 0)), false, true, 0, 2, false},
        {"diverged", snapshotWith(syncOf("ready", 2, 3)), false, false, 3, 2, true},
        {"up to date", snapshotWith(syncOf("ready", 0, 0)), false, false, 0, 0, false},
        {"no upstream", snapshotWith(syncOf("noUpstream", std::nullopt, std::nullopt)), false, true,
         std::nullopt, std::nullopt, false},
        {"unpublished", snapshotWith(syncOf("ready", 1, 0), true), false, true, 0, std::nullopt, false},
        {"detached", snapshotWith(syncOf("detached", 0, 0)), false, false, 0, 0, false},
        {"unborn", snapshotWith(syncOf("unborn", std::nullopt, std::nullopt)), false, false, std::nullopt,
         std::nullopt, false},
        {"ahead, behind unknown", snapshotWith(syncOf("ready", 1, std::nullopt)), false, true, std::nullopt,
         1, false},
    };
    // The row's name goes into each message, since a failing line number alone would not tell
    // which case broke.
    for (const Case& c : cases) {
        const GitActionBarState state = GitActionBarState::make(c.snapshot);
        EXPECT_EQ(state.canPull, c.canPull) << c.name;
        EXPECT_EQ(state.canPush, c.canPush) << c.name;
        EXPECT_EQ(state.pullCount, c.pullCount) << c.name;
        EXPECT_EQ(state.pushCount, c.pushCount) << c.name;
        EXPECT_EQ(state.diverged, c.diverged) << c.name;
    }
    EXPECT_EQ(GitActionBarState::make(std::nullopt).branchTitle, QStringLiteral("Branches"));
    EXPECT_TRUE(GitActionBarState::make(snapshotWith(syncOf("ready", 1, 0), true)).publishes);
}

TEST(GitTargetLine, NamesTheComputerAndTheBranch) {
    EXPECT_EQ(gitTargetLine(false, QStringLiteral("desk"), snapshotWith(std::nullopt), kRulesLocale),
              QStringLiteral("Target: This computer \u00b7 desk \u00b7 main"));
    // Without a branch the line ends at the computer, with no separator after it.
    EXPECT_EQ(gitTargetLine(true, QStringLiteral("Studio"), std::nullopt, kRulesLocale),
              QStringLiteral("Target: Remote computer \u00b7 Studio"));
    EXPECT_EQ(gitTargetIcon(true), QStringLiteral("desktopcomputer"));
    EXPECT_EQ(gitTargetIcon(false), QStringLiteral("laptopcomputer"));
}

// The two one-letter columns follow git's short status: index first, working tree second, a blank
// for no change and "?" in both for an untracked file.
GitChange change(const char* path, const char* index, const char* worktree) {
    return GitChange{QLatin1String(path), std::nullopt, QLatin1String(index), QLatin1String(worktree)};
}

TEST(GitChangeLists, SectionsFollowTheTwoStatusColumns) {
    GitSnapshot snapshot;
    // "both.txt" has a letter in each column and is expected twice; "new.txt" counts as unstaged
    // although its index column is not blank.
    snapshot.changes = {change("both.txt", "M", "M"), change("new.txt", "?", "?"),
                        change("staged.txt", "A", " "), change("gone.txt", " ", "D")};
    GitChangeLists lists = GitChangeLists::make(snapshot);
    auto paths = [](const std::vector<GitChange>& changes) {
        std::vector<QString> out;
        for (const GitChange& c : changes) {
            out.push_back(c.path);
        }
        return out;
    };
    EXPECT_EQ(paths(lists.staged),
              (std::vector<QString>{QStringLiteral("both.txt"), QStringLiteral("staged.txt")}));
    EXPECT_EQ(paths(lists.unstaged),
              (std::vector<QString>{QStringLiteral("both.txt"), QStringLiteral("new.txt"),
                                    QStringLiteral("gone.txt")}));
    EXPECT_EQ(lists.unstagedCount, 3);

    // Three rows are listed but the snapshot reports 900, and the reported number wins.
    snapshot.unstagedCount = 900;
    EXPECT_EQ(GitChangeLists::make(snapshot).unstagedCount, 900) << "the listed rows may be cut short";
    EXPECT_EQ(GitChangeLists::make(std::nullopt).unstagedCount, 0);
}

TEST(GitChangeLists, CommitAndOpenInFilesRules) {
    EXPECT_TRUE(gitCommitAllowed(false, QStringLiteral("Fix"), 1));
    EXPECT_FALSE(gitCommitAllowed(false, QStringLiteral(" \n\t "), 3));
    EXPECT_FALSE(gitCommitAllowed(false, QStringLiteral("Fix"), 0));
    EXPECT_FALSE(gitCommitAllowed(true, QStringLiteral("Fix"), 2));

    GitSnapshot snapshot;
    // A "D" in either column withdraws the offer: one row here has it in the working tree column,
    // the other in the index column.
    snapshot.changes = {change("gone.txt", " ", "D"), change("unstaged-delete.txt", "D", " "),
                        change("edited.txt", "M", "M"), change("new.txt", "?", "?")};
    const QString edited = QStringLiteral("edited.txt");
    EXPECT_TRUE(gitOffersOpenInFiles(edited, true, snapshot));
    EXPECT_TRUE(gitOffersOpenInFiles(QStringLiteral("new.txt"), true, snapshot));
    EXPECT_FALSE(gitOffersOpenInFiles(QStringLiteral("gone.txt"), true, snapshot));
    EXPECT_FALSE(gitOffersOpenInFiles(QStringLiteral("unstaged-delete.txt"), true, snapshot));
    EXPECT_FALSE(gitOffersOpenInFiles(edited, false, snapshot)) << "a peer without file access";
    // A path that is not among the snapshot's changes is refused too.
    EXPECT_FALSE(gitOffersOpenInFiles(QStringLiteral("other.txt"), true, snapshot));
    EXPECT_FALSE(gitOffersOpenInFiles(std::nullopt, true, snapshot));
}

TEST(GitProjectTotal, SizeCalculatingOrUnavailable) {
    // The same storage passes through three states: calculating, then no size known, then
    // 25,000,000 bytes. The last expectation calls formatStorageSize itself, so this test fixes
    // the sentence around the size and not how a size is written.
    GitStorage storage;
    storage.calculating = true;
    EXPECT_EQ(gitProjectTotalText(storage, kRulesLocale),
              QStringLiteral("Project total \u00b7 Calculating\u2026"));
    storage.calculating = false;
    EXPECT_EQ(gitProjectTotalText(storage, kRulesLocale), QStringLiteral("Project total \u00b7 Unavailable"));
    storage.totalBytes = 25'000'000;
    EXPECT_EQ(gitProjectTotalText(storage, kRulesLocale),
              QStringLiteral("Project total \u00b7 ") + formatStorageSize(25'000'000, kRulesLocale.name()));
    EXPECT_EQ(gitProjectSizeText(storage, kRulesLocale), formatStorageSize(25'000'000, kRulesLocale.name()));
}

}  // namespace
}  // namespace brimvale
