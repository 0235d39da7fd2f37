/*
 * Checks the rules behind the branch popover and the delete review by calling them with hand-built
 * branches, worktrees, targets and reports, without creating a widget or a repository. The results
 * are compared as complete texts, flags or lists, so a change of wording or order fails here too.
 * Most of the larger tests run a table of cases and stream a label or input into the failure
 * message. The small builder functions set only the fields a case is about and leave the rest at
 * their defaults.
 */
#include "git/views/git_branch_popover_rules.h"
#include "git/views/git_delete_review_rules.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Passed explicitly so that the expected English wording does not hang on the language of the
// machine running the tests.
const QLocale kSheetLocale(QLocale::English, QLocale::UnitedStates);

// Leaves tip, worktree path and the main worktree flag at their defaults; tests that need them set
// them on the returned value.
GitBranch sheetBranch(const char* name, bool remote = false) {
    GitBranch branch;
    branch.name = QString::fromUtf8(name);
    branch.remote = remote;
    return branch;
}

// Keeps the order of the input, so comparing the names also checks the order of the branches.
std::vector<QString> sheetBranchNames(const std::vector<GitBranch>& branches) {
    std::vector<QString> out;
    for (const GitBranch& branch : branches) {
        out.push_back(branch.name);
    }
    return out;
}

TEST(GitBranchPopoverRules, SearchFiltersBySectionIgnoringCaseAndKeepsTheOrder) {
    GitSnapshot snapshot;
    // The remote branch contains "login" as well, so a search that ignored the section would
    // return it among the local ones.
    snapshot.branches = {sheetBranch("main"), sheetBranch("Feature/Login"), sheetBranch("fix login"),
                         sheetBranch("origin/feature/login", true)};
    // The rule takes an optional snapshot; the last check of this test passes none and expects an
    // empty list.
    const std::optional<GitSnapshot> held = snapshot;
    struct Case {
        QString search;
        bool remote;
        std::vector<QString> expected;
    };
    // An empty search keeps all three local branches. " " finds only "fix login", the one local
    // name with a space, and " login " finds nothing because no name goes on with a space after
    // "login".
    const Case cases[] = {
        {QString(), false, {QStringLiteral("main"), QStringLiteral("Feature/Login"), QStringLiteral("fix login")}},
        {QStringLiteral("LOGIN"), false, {QStringLiteral("Feature/Login"), QStringLiteral("fix login")}},
        {QStringLiteral(" "), false, {QStringLiteral("fix login")}},  // used as typed, not trimmed
        {QStringLiteral(" login "), false, {}},
        {QStringLiteral("login"), true, {QStringLiteral("origin/feature/login")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sheetBranchNames(gitPopoverBranches(held, c.remote, c.search)), c.expected) << c.search.toStdString();
    }
    EXPECT_TRUE(gitPopoverBranches(std::nullopt, false, QString()).empty());
}

TEST(GitBranchPopoverRules, DetachedWorktreesNeedStorageAndMatchTheirPath) {
    GitSnapshot snapshot;
    // The search is empty here, so nothing is filtered out by text: the result is empty because
    // the snapshot has no storage.
    EXPECT_TRUE(gitDetachedWorktrees(snapshot, QString()).empty()) << "no storage data";
    GitWorktree named{QStringLiteral("/w/main"), QStringLiteral("main")};
    GitWorktree loose{QStringLiteral("/w/Probe")};
    loose.head = QStringLiteral("0123456789abcdef");
    // Storage has to be assigned before its worktrees can be reached through the arrow on the next
    // line.
    snapshot.storage = GitStorage{};
    snapshot.storage->worktrees = {named, loose};
    // The lower-case search finds "/w/Probe", so the path is matched regardless of case. ASSERT
    // ends the test here if the count is wrong.
    ASSERT_EQ(gitDetachedWorktrees(snapshot, QStringLiteral("probe")).size(), 1u);
    EXPECT_TRUE(gitDetachedWorktrees(snapshot, QStringLiteral("nothing")).empty());
    // The commit id is cut to its first seven characters; "abc" is shorter and stays whole.
    // Without a head the title still ends in the separator and its space.
    EXPECT_EQ(gitDetachedTitle(loose.head, kSheetLocale), QStringLiteral("Detached HEAD \u00b7 0123456"));
    EXPECT_EQ(gitDetachedTitle(QStringLiteral("abc"), kSheetLocale), QStringLiteral("Detached HEAD \u00b7 abc"));
    EXPECT_EQ(gitDetachedTitle(std::nullopt, kSheetLocale), QStringLiteral("Detached HEAD \u00b7 "));
}

TEST(GitBranchPopoverRules, TargetsAndHelpTexts) {
    // A branch with no worktree: the target carries its name and its tip as `head`, but no path.
    // deleteBranch is false even though the branch is what gets deleted; the flag matters for
    // targets that also have a path, where it says whether the branch goes along.
    GitBranch plain = sheetBranch("spare");
    plain.tip = QStringLiteral("abc");
    const GitDeleteTarget alone = gitBranchDeleteTarget(plain);
    EXPECT_EQ(alone.branch, QStringLiteral("spare"));
    EXPECT_FALSE(alone.path);
    EXPECT_EQ(alone.head, QStringLiteral("abc"));
    EXPECT_FALSE(alone.deleteBranch);
    EXPECT_FALSE(alone.state);
    EXPECT_FALSE(alone.lost);
    EXPECT_EQ(gitSwitchHelp(plain, kSheetLocale), QStringLiteral("Switch branch"));
    EXPECT_EQ(gitBranchTrashHelp(plain, kSheetLocale), QStringLiteral("Delete local branch"));

    // A worktree path alone changes three things: the target gains the path, deleteBranch turns
    // true, and both help texts change, the switch one giving the reason it cannot be used.
    GitBranch elsewhere = plain;
    elsewhere.worktreePath = QStringLiteral("/w/spare");
    const GitDeleteTarget both = gitBranchDeleteTarget(elsewhere);
    EXPECT_EQ(both.path, QStringLiteral("/w/spare"));
    EXPECT_TRUE(both.deleteBranch);
    EXPECT_EQ(gitSwitchHelp(elsewhere, kSheetLocale), QStringLiteral("This branch is already checked out in another worktree"));
    EXPECT_EQ(gitBranchTrashHelp(elsewhere, kSheetLocale), QStringLiteral("Delete worktree and local branch"));
    // The path is still set, so this shows that the main worktree flag takes precedence over the
    // "worktree and local branch" wording.
    elsewhere.worktreeIsMain = true;
    EXPECT_EQ(gitBranchTrashHelp(elsewhere, kSheetLocale), QStringLiteral("The main worktree cannot be deleted"));

    // A worktree without a branch gives the opposite target: a path and no branch, hence nothing
    // for deleteBranch to add.
    GitWorktree loose{QStringLiteral("/w/probe")};
    loose.head = QStringLiteral("def");
    const GitDeleteTarget worktree = gitWorktreeDeleteTarget(loose);
    EXPECT_FALSE(worktree.branch);
    EXPECT_EQ(worktree.path, QStringLiteral("/w/probe"));
    EXPECT_FALSE(worktree.deleteBranch);

    // With no size known, the second argument decides between "still being worked out" and
    // "Unavailable".
    EXPECT_EQ(gitWorktreeSizeText(std::nullopt, true, kSheetLocale), QStringLiteral("Calculating\u2026"));
    EXPECT_EQ(gitWorktreeSizeText(std::nullopt, false, kSheetLocale), QStringLiteral("Unavailable"));
    // The expected text comes from the same formatter, so this checks that the size is passed
    // through with the locale's name, not how the digits look.
    EXPECT_EQ(gitWorktreeSizeText(2'500'000, false, kSheetLocale), formatStorageSize(2'500'000, kSheetLocale.name()));
    EXPECT_EQ(gitWorktreeLine(true, QStringLiteral("/w"), kSheetLocale), QStringLiteral("Main worktree \u00b7 /w"));
}

// Each row's buttons are heard with the branch they act on, in the language asked for.
TEST(GitBranchPopoverRules, ARowsButtonsAreNamedForTheirBranch) {
    GitBranch plain = sheetBranch("release");
    GitBranch elsewhere = plain;
    elsewhere.worktreePath = QStringLiteral("/w/release");
    // Copied from `elsewhere`, so it has a worktree path as well as the main flag, and the flag
    // has to win.
    GitBranch mainTree = elsewhere;
    mainTree.worktreeIsMain = true;
    const GitBranch remote = sheetBranch("origin/release", true);
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    struct Case {
        // Both references point at objects declared before the table, which live as long as it
        // does; a temporary branch or locale must not be put in a row.
        const GitBranch& branch;
        const QLocale& locale;
        const char* switchName;
        const char* trashName;
    };
    // A worktree elsewhere changes the trash name but not the switch name. A remote branch is
    // named with "Check out" in place of "Switch to", and the Chinese rows make the same
    // distinction.
    const Case cases[] = {
        {plain, kSheetLocale, "Switch to release", "Delete local branch release"},
        {elsewhere, kSheetLocale, "Switch to release", "Delete worktree and local branch release"},
        // Its trash is off, with the reason as its name.
        {mainTree, kSheetLocale, "Switch to release", "The main worktree cannot be deleted"},
        {remote, kSheetLocale, "Check out origin/release", "Delete local branch origin/release"},
        {plain, chinese, "切换到 release", "删除本地分支 release"},
        {remote, chinese, "检出 origin/release", "删除本地分支 origin/release"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gitSwitchName(c.branch, c.locale), QString::fromUtf8(c.switchName)) << c.switchName;
        EXPECT_EQ(gitBranchTrashName(c.branch, c.locale), QString::fromUtf8(c.trashName)) << c.trashName;
    }
}

// Fills only the three fields that the titles and most report lines depend on; head, state and
// lost keep their defaults.
GitDeleteTarget sheetTarget(std::optional<QString> branch, std::optional<QString> path, bool deleteBranch) {
    GitDeleteTarget made;
    made.branch = std::move(branch);
    made.path = std::move(path);
    made.deleteBranch = deleteBranch;
    return made;
}

TEST(GitDeleteReviewRules, Titles) {
    const QString b = QStringLiteral("b");
    const QString p = QStringLiteral("/p");
    EXPECT_EQ(gitReviewTitle({}), QStringLiteral("Delete selected items?"));
    // The two targets are identical and branch-only, yet the title is the general one: the number
    // of targets decides before their contents do.
    EXPECT_EQ(gitReviewTitle({sheetTarget(b, std::nullopt, false), sheetTarget(b, std::nullopt, false)}),
              QStringLiteral("Delete selected items?"));
    // For a single target the title follows from what it holds: a branch alone, a path with a
    // branch that goes along, or a path whose branch is kept.
    EXPECT_EQ(gitReviewTitle({sheetTarget(b, std::nullopt, false)}), QStringLiteral("Delete local branch?"));
    EXPECT_EQ(gitReviewTitle({sheetTarget(b, p, true)}), QStringLiteral("Delete worktree and branch?"));
    EXPECT_EQ(gitReviewTitle({sheetTarget(b, p, false)}), QStringLiteral("Delete worktree?"));
    // deleteBranch is true but there is no branch to delete, so the title speaks of the worktree
    // alone.
    EXPECT_EQ(gitReviewTitle({sheetTarget(std::nullopt, p, true)}), QStringLiteral("Delete worktree?"));
}

TEST(GitDeleteReviewRules, RisksWorkAndDeletableItems) {
    struct Case {
        const char* what;
        std::vector<GitDeleteReport> reports;
        bool risks;
        bool deletable;
    };
    // The count is optional, so an assigned 0 is a finding of its own and not the same as leaving
    // it unset.
    GitDeleteReport clean;
    clean.unmerged = 0;
    GitDeleteReport unmerged;
    unmerged.unmerged = 3;
    // Two commits exist only here, but their content is in the base, so the case expects no risk.
    // The next report differs only in having contentInBase unset, and that alone turns it into
    // one.
    GitDeleteReport inBase;
    inBase.onlyHere = 2;
    inBase.contentInBase = true;
    inBase.unmerged = 0;
    GitDeleteReport onlyHere = inBase;
    onlyHere.contentInBase.reset();
    GitDeleteReport unknown;
    unknown.state = QStringLiteral("unknown");
    // Starts from the report with 3 unmerged commits, which counts as a risk elsewhere in the
    // table. Once blocked it is expected to be neither a risk nor deletable, since nothing of it
    // would be deleted.
    GitDeleteReport blocked = unmerged;
    blocked.blocked = QStringLiteral("The worktree is locked.");
    blocked.uncommitted = 4;
    // Only the count is set, not the list of repositories: the count is enough to make it a risk.
    GitDeleteReport nested;
    nested.repositoryCount = 1;
    const std::vector<Case> cases = {
        {"clean", {clean}, false, true},
        {"one unmerged among clean", {unmerged, clean}, true, true},
        {"only here, content in base", {inBase}, false, true},
        {"only here, content not in base", {onlyHere}, true, true},
        {"unknown state", {unknown}, true, true},
        {"nested repositories", {nested}, true, true},
        {"every report blocked", {blocked}, false, false},
    };
    for (const Case& c : cases) {
        // One target for each report, because a report list shorter than the targets yields no
        // pairs at all, as checked below the table.
        std::vector<GitDeleteTarget> targets(c.reports.size(), sheetTarget(QStringLiteral("b"), std::nullopt, false));
        const auto pairs = gitReviewPairs(targets, c.reports);
        EXPECT_EQ(gitReviewRisksWork(pairs), c.risks) << c.what;
        EXPECT_EQ(gitReviewHasDeletableItem(pairs), c.deletable) << c.what;
    }
    // Fewer reports than targets: nothing is paired, so nothing can be deleted.
    const std::vector<GitDeleteTarget> two(2, sheetTarget(QStringLiteral("b"), std::nullopt, false));
    // One report for two targets does not give one pair but none, so a partly checked selection
    // offers nothing to delete.
    EXPECT_TRUE(gitReviewPairs(two, std::vector<GitDeleteReport>{clean}).empty());
    EXPECT_TRUE(gitReviewPairs(two, std::nullopt).empty());
}

using Kind = GitReportLine::Kind;
using Tone = GitReportLine::Tone;

// Flattens the lines so that a whole report compares as one vector: a list line becomes its
// entries in brackets, joined by commas, and another line its text. A list without entries reads
// "[]", so it stays visible in the expected values.
std::vector<QString> sheetLineTexts(const std::vector<GitReportLine>& lines) {
    std::vector<QString> out;
    for (const GitReportLine& line : lines) {
        out.push_back(line.kind == Kind::list ? QStringLiteral("[") + line.entries.join(QLatin1Char(',')) + QStringLiteral("]")
                                              : line.text);
    }
    return out;
}

TEST(GitDeleteReviewRules, ReportLines) {
    const GitDeleteTarget branch = sheetTarget(QStringLiteral("topic"), std::nullopt, false);
    struct Case {
        const char* what;
        GitDeleteTarget target;
        GitDeleteReport report;
        std::vector<QString> expected;
    };
    // Each block starts from a fresh report so that findings do not leak between cases. Where a
    // block goes on changing `r` after push_back, the earlier case is unaffected because the table
    // holds a copy.
    std::vector<Case> cases;
    {
        GitDeleteReport r;
        // The reason is expected unchanged, line breaks included, and the two counts set below it
        // leave no line of their own.
        r.blocked = QStringLiteral("Refused.\n/data/path\n");
        r.unmerged = 2;
        r.uncommitted = 1;
        cases.push_back({"blocked hides the findings", branch, r, {QStringLiteral("topic"), QStringLiteral("Refused.\n/data/path\n")}});
    }
    {
        GitDeleteReport r;
        r.base = QStringLiteral("main");
        // Twelve commits are counted and ten listed, so the rest line says 12 - 10 = 2 more. The
        // single commit that is only here gets the singular wording.
        r.unmerged = 12;
        r.commits = std::vector<QString>(10, QStringLiteral("abc x"));
        r.onlyHere = 1;
        QStringList ten;
        for (int i = 0; i < 10; ++i) {
            ten << QStringLiteral("abc x");
        }
        cases.push_back({"unmerged with more than listed", branch, r,
                         {QStringLiteral("topic"), QStringLiteral("12 commits are not in main"), QStringLiteral("[") + ten.join(QLatin1Char(',')) + QStringLiteral("]"),
                          QStringLiteral("\u2026and 2 more"),
                          QStringLiteral("1 commit is not on any other branch, origin branch or tag.")}});
    }
    {
        GitDeleteReport r;
        r.base = QStringLiteral("main");
        r.unmerged = 1;
        r.commits = std::vector<QString>{QStringLiteral("abc x")};
        // With the content in the base, the note about changes that already appear there takes the
        // place of the warning that onlyHere = 1 would otherwise bring.
        r.contentInBase = true;
        r.onlyHere = 1;
        cases.push_back({"content already in base", branch, r,
                         {QStringLiteral("topic"), QStringLiteral("1 commit is not in main"), QStringLiteral("[abc x]"),
                          QStringLiteral("Their changes already appear in main (rebased or squash-merged).")}});
    }
    {
        GitDeleteReport r;
        r.base = QStringLiteral("main");
        // Being merged does not silence the commits that are only here: both lines are expected.
        // Setting contentInBase further down removes the second one.
        r.unmerged = 0;
        r.onlyHere = 2;
        cases.push_back({"merged, two only here", branch, r,
                         {QStringLiteral("topic"), QStringLiteral("Merged into main."),
                          QStringLiteral("2 commits are not on any other branch, origin branch or tag.")}});
        r.contentInBase = true;
        cases.push_back({"merged, content in base", branch, r, {QStringLiteral("topic"), QStringLiteral("Merged into main.")}});
    }
    {
        GitDeleteReport r;
        r.onlyHere = 0;
        // Without a base there is nothing to count against, so the 4 is not shown and a single
        // line says that no main branch was found.
        r.unmerged = 4;
        cases.push_back({"no base found", branch, r, {QStringLiteral("topic"), QStringLiteral("No main branch was found to compare with.")}});
    }
    {
        GitDeleteReport r;
        r.unmerged = 0;
        cases.push_back({"merged into an unnamed base", branch, r, {QStringLiteral("topic"), QStringLiteral("Merged into .")}});
    }
    {
        GitDeleteReport r;
        // Zero uncommitted items together with an unknown state still gives a warning, since the
        // zero cannot be relied on. The path comes before the branch, and "The branch is kept."
        // follows from a path with deleteBranch false.
        r.uncommitted = 0;
        r.state = QStringLiteral("unknown");
        const GitDeleteTarget worktree = sheetTarget(QStringLiteral("topic"), QStringLiteral("/w/topic"), false);
        cases.push_back({"unknown state, branch kept", worktree, r,
                         {QStringLiteral("/w/topic"), QStringLiteral("topic"), QStringLiteral("The branch is kept."),
                          QStringLiteral("Could not check for uncommitted files. Any that exist will be deleted.")}});
        // A real count replaces the warning although the state is still unknown. All three files
        // are listed, so 3 - 3 leaves no rest line.
        r.uncommitted = 3;
        r.files = std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        cases.push_back({"uncommitted wins over unknown", worktree, r,
                         {QStringLiteral("/w/topic"), QStringLiteral("topic"), QStringLiteral("The branch is kept."),
                          QStringLiteral("3 uncommitted or untracked items will be deleted."), QStringLiteral("[a,b,c]")}});
    }
    {
        GitDeleteReport r;
        r.submodules = 1;
        // One nested repository is named out of three counted, which gives 3 - 1 = 2 more. The
        // target has no branch, so its second line is the detached title with the head cut to
        // seven characters.
        r.repositories = std::vector<QString>{QStringLiteral("vendor/x")};
        r.repositoryCount = 3;
        GitDeleteTarget detached = sheetTarget(std::nullopt, QStringLiteral("/w/d"), false);
        detached.head = QStringLiteral("0123456789");
        cases.push_back({"detached with submodule and nested repositories", detached, r,
                         {QStringLiteral("/w/d"), QStringLiteral("Detached HEAD \u00b7 0123456"),
                          QStringLiteral("Contains 1 submodule. Its local data, including unpushed commits, is deleted too."),
                          QStringLiteral("vendor/x is a separate Git repository. Its history is deleted too."),
                          QStringLiteral("\u2026and 2 more")}});
    }
    {
        GitDeleteReport r;
        r.missing = true;
        r.base = QStringLiteral("main");
        // An unmerged commit is not enough for the wording about lost work, even though the branch
        // goes too. No commits are listed, so the list is empty and the rest line covers all of
        // the count.
        r.unmerged = 1;
        const GitDeleteTarget worktree = sheetTarget(QStringLiteral("topic"), QStringLiteral("/w/gone"), true);
        cases.push_back({"missing folder that loses nothing", worktree, r,
                         {QStringLiteral("/w/gone"), QStringLiteral("topic"),
                          QStringLiteral("The folder no longer exists. Only Git's record of this worktree is removed."),
                          QStringLiteral("1 commit is not in main"), QStringLiteral("[]"), QStringLiteral("\u2026and 1 more")}});
        // Now uncommitted items are the only finding, and they switch the folder line to the
        // wording that says the work listed below is lost.
        r.unmerged.reset();
        r.uncommitted = 2;
        cases.push_back({"missing folder that loses work", worktree, r,
                         {QStringLiteral("/w/gone"), QStringLiteral("topic"),
                          QStringLiteral("The folder no longer exists. Git's record of this worktree is removed, and the work "
                                         "listed below is lost."),
                          QStringLiteral("2 uncommitted or untracked items will be deleted."), QStringLiteral("[]"),
                          QStringLiteral("\u2026and 2 more")}});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(sheetLineTexts(gitReportLines(c.target, c.report, kSheetLocale)), c.expected) << c.what;
    }

    // Colours and symbols of the findings.
    GitDeleteReport r;
    r.base = QStringLiteral("main");
    r.unmerged = 1;
    r.onlyHere = 1;
    r.uncommitted = 1;
    // Uses the branch-only target with three findings at once, so that their order and their
    // colours can be checked together.
    const auto lines = gitReportLines(branch, r, kSheetLocale);
    // The branch, the commits with their list and its rest, the commit only here, the file with its list and rest.
    ASSERT_EQ(lines.size(), 8u);
    // The indices below rely on the count asserted above, which ends the test on a mismatch before
    // a line out of range is read.
    EXPECT_EQ(lines[1].tone, Tone::orange);
    EXPECT_EQ(lines[1].symbol, QStringLiteral("exclamationmark.triangle.fill"));
    // Commits missing from the base are orange, but a commit found nowhere else is red with the
    // stronger symbol. Index 4 follows the branch, the finding, its list and its rest line.
    EXPECT_EQ(lines[4].tone, Tone::red);
    EXPECT_EQ(lines[4].symbol, QStringLiteral("exclamationmark.octagon.fill"));
    EXPECT_EQ(lines[5].text, QStringLiteral("1 uncommitted or untracked item will be deleted."));
    EXPECT_EQ(lines[5].tone, Tone::red);
}

}  // namespace
}  // namespace brimvale
