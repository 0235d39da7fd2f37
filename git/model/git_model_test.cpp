/*
 * Pins three pure parts of the git model: the lanes and colours of the commit graph, the decoding
 * and encoding of editable files, and the checks on clone addresses and folder names. The graph
 * cases build small histories with commit() and compare whole edge lists, so an extra or reordered
 * edge fails as surely as a missing one. The other cases mostly run tables of input and expected
 * outcome, and probe the size limits at the last accepted value and one past it.
 */
#include "git/model/commit_graph_layout.h"
#include "git/model/git_clone_location.h"
#include "git/model/git_file_text.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

GitCommit commit(const char* hash, std::vector<QString> parents, std::vector<QString> refs = {}, bool head = false,
                 std::optional<QString> syncState = std::nullopt) {
    GitCommit c;
    c.hash = QString::fromLatin1(hash);
    c.parents = std::move(parents);
    c.refs = std::move(refs);
    c.isHead = head;
    c.syncState = std::move(syncState);
    return c;
}

using Edge = GitGraphEdge;

// The lists given to layoutCommitGraph run from newest to oldest, so a child stands before its
// parents.
TEST(CommitGraphLayout, AStraightHistoryStaysInOneLane) {
    const GitGraph graph = layoutCommitGraph({commit("c", {"b"}, {QStringLiteral("main")}, true), commit("b", {"a"}), commit("a", {})});
    ASSERT_EQ(graph.rows.size(), 3u);
    EXPECT_EQ(graph.laneCount, 1);
    // An edge reads: lane it starts in, lane it ends in, half of the row (0 above the commit, 1
    // below), colour. The newest row has only a lower half and the root only an upper one, since
    // nothing lies beyond them.
    EXPECT_EQ(graph.rows[0].edges, (std::vector<Edge>{{0, 0, 1, 0}}));
    EXPECT_EQ(graph.rows[1].edges, (std::vector<Edge>{{0, 0, 0, 0}, {0, 0, 1, 0}}));
    EXPECT_EQ(graph.rows[2].edges, (std::vector<Edge>{{0, 0, 0, 0}}));
    for (const GitGraphRow& row : graph.rows) {
        EXPECT_EQ(row.column, 0);
        EXPECT_EQ(row.color, 0);
    }
    EXPECT_EQ(graph.branchColors.at(QStringLiteral("main")), 0);
    const GitGraph empty = layoutCommitGraph({});
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_EQ(empty.laneCount, 1);
}

TEST(CommitGraphLayout, AMergeOpensASecondLaneThatPassesThroughUntilItsParent) {
    const GitGraph graph = layoutCommitGraph(
        {commit("m", {"p1", "p2"}, {}, true), commit("p1", {"r"}), commit("p2", {"r"}), commit("r", {})});
    // The first parent keeps m's lane 0 and colour 0. The second parent opens lane 1 in colour 2,
    // and that edge already slants from 0 to 1 in the lower half of m's own row.
    EXPECT_EQ(graph.rows[0].edges, (std::vector<Edge>{{0, 0, 1, 0}, {0, 1, 1, 2}}));
    EXPECT_EQ(graph.rows[0].parentColors, (std::vector<std::int64_t>{0, 2}));
    // p1's row passes lane 1 through on both halves.
    EXPECT_EQ(graph.rows[1].edges, (std::vector<Edge>{{0, 0, 0, 0}, {1, 1, 0, 2}, {1, 1, 1, 2}, {0, 0, 1, 0}}));
    EXPECT_EQ(graph.rows[2].column, 1);
    // Both lanes expect r: it sits in lane 0, and lane 1 comes down into it.
    EXPECT_EQ(graph.rows[3].column, 0);
    EXPECT_EQ(graph.rows[3].edges, (std::vector<Edge>{{0, 0, 0, 0}, {1, 0, 0, 2}}));
    EXPECT_EQ(graph.laneCount, 2);
}

TEST(CommitGraphLayout, BranchColoursCycleAndOriginNamesGetNone) {
    const GitGraph graph = layoutCommitGraph({
        commit("h", {}, {QStringLiteral("main")}, true),
        commit("e", {}, {QStringLiteral("e-branch")}),
        commit("a", {}, {QStringLiteral("origin/a"), QStringLiteral("a-branch")}),
        commit("d", {}, {QStringLiteral("d-branch")}),
        commit("c", {}, {QStringLiteral("c-branch")}),
        commit("b", {}, {QStringLiteral("b-branch"), QStringLiteral("origin/b")}),
        commit("i", {}, {}, false, QStringLiteral("incoming")),
    });
    // Colours follow the branch names, not the row order: a to d take 2 to 5, then e-branch wraps
    // round to 2. Colour 0 belongs to main on the head commit, and the incoming commit checked
    // below takes 1.
    const std::vector<std::pair<const char*, std::int64_t>> expected = {
        {"a-branch", 2}, {"b-branch", 3}, {"c-branch", 4}, {"d-branch", 5}, {"e-branch", 2}, {"main", 0}};
    // The lookups below would not notice an entry for origin/a or origin/b; the size does.
    EXPECT_EQ(graph.branchColors.size(), expected.size());
    for (const auto& [name, color] : expected) {
        EXPECT_EQ(graph.branchColors.at(QString::fromLatin1(name)), color) << name;
    }
    EXPECT_EQ(graph.rows[2].color, 2) << "the local name colours a commit that also has an origin name";
    EXPECT_EQ(graph.rows[6].color, 1);
    EXPECT_EQ(graph.rows[6].column, 0) << "a root's emptied lane is reused";
}

TEST(GitFileText, DecodesOnlyEditableTextAndEncodesItBackExactly) {
    const QByteArray bom("\xEF\xBB\xBF");
    struct Case {
        QByteArray bytes;
        bool decodes;
        bool bom;
        bool crlf;
    };
    // The limit counts the byte-order mark: 3 + 49,149 bytes is exactly 49,152 and passes. Mixed
    // line ends are refused because a single crlf flag could not restore both kinds. The NUL case
    // passes its length of 3, since a plain literal would stop at the NUL.
    const Case cases[] = {
        {QByteArray(49'152, 'a'), true, false, false},
        {QByteArray(49'153, 'a'), false, false, false},
        {bom + QByteArray(49'149, 'a'), true, true, false},
        {"a\nb\n", true, false, false},
        {"a\r\nb\r\n", true, false, true},
        {"a\r\nb\n", false, false, false},
        {"a\rb", false, false, false},
        {"", true, false, false},
        {bom, true, true, false},
        {"\xC3\x28", false, false, false},
        {QByteArray("a\0b", 3), false, false, false},
    };
    for (const Case& c : cases) {
        const auto decoded = GitFileText::decode(c.bytes);
        // Prints at most 20 bytes, as hex, because a case can be 49,153 bytes long or hold bytes
        // that are not text.
        ASSERT_EQ(decoded.has_value(), c.decodes) << c.bytes.left(20).toHex().constData();
        if (decoded) {
            EXPECT_EQ(decoded->bom, c.bom);
            EXPECT_EQ(decoded->crlf, c.crlf);
            EXPECT_FALSE(decoded->text.contains(QLatin1Char('\r')));
            EXPECT_EQ(GitFileText::encode(decoded->text, decoded->bom, decoded->crlf), c.bytes);
        }
    }
    EXPECT_EQ(GitFileText::encode(QString(49'149, QLatin1Char('a')), true, false)->size(), 49'152);
    EXPECT_FALSE(GitFileText::encode(QString(49'150, QLatin1Char('a')), true, false));
    // The limit applies to the encoded bytes, not to the text in memory: 20,000 lines of "x\n" are
    // 40,000 bytes and would fit with plain line feeds, but each CRLF adds one byte more.
    QString lines;
    for (int i = 0; i < 20'000; ++i) {
        lines += QStringLiteral("x\n");
    }
    EXPECT_FALSE(GitFileText::encode(lines, false, true)) << "60,000 bytes once the breaks are CRLF";
    // decode() refuses a lone CR, so text holding one could not be read back after a save.
    EXPECT_FALSE(GitFileText::encode(QStringLiteral("a\rb"), false, false));
}

TEST(GitCloneLocation, AddressesTheHostAccepts) {
    const QString invalid = QStringLiteral("Enter a valid Git repository URL.");
    const QString unsupported = QStringLiteral("Use an HTTPS or SSH Git URL, such as git@github.com:owner/repository.git.");
    // Each address stands with the message its refusal must carry; {} marks one that is accepted.
    // A leading dash is refused even behind spaces, since git could read it as an option. The
    // ext:: and host::repo forms would name a git remote helper, and a slash before the first
    // colon makes git see a local path. The 4,097 letters give the first message, not the one
    // plainword gets, so length is judged before form.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("  https://host/owner/repository.git \n"), {}},
        {QStringLiteral("HTTPS://host/owner/repo"), {}},
        {QStringLiteral("ftp://host/repo"), unsupported},
        {QStringLiteral("https://host/"), unsupported},
        {QStringLiteral("https://host"), unsupported},
        {QStringLiteral("file:///srv/repo"), {}},
        {QStringLiteral("ext::sh -c touch% /tmp/pwned"), unsupported},
        {QStringLiteral("-uhttps://host/repo"), invalid},
        {QStringLiteral("  --upload-pack=touch /tmp/x"), invalid},
        {QStringLiteral("https://host/re\u0007po"), invalid},
        {QStringLiteral("https://host/re\u200Bpo"), invalid},
        {QStringLiteral(""), invalid},
        {QString(4097, QLatin1Char('a')), invalid},
        {QStringLiteral("git@host:owner/repo.git"), {}},
        {QStringLiteral("host:repo"), {}},
        {QStringLiteral("host:"), unsupported},
        {QStringLiteral("host::repo"), unsupported},
        {QStringLiteral("dir/sub:repo"), unsupported},
        {QStringLiteral("my host:repo"), unsupported},
        {QStringLiteral("git@[::1]:repo.git"), {}},
        {QStringLiteral("[::1]:repo.git"), {}},
        {QStringLiteral("@[::1]:repo"), unsupported},
        {QStringLiteral("x[::1]:repo"), unsupported},
        {QStringLiteral("[host]:repo"), unsupported},
        {QStringLiteral("[::1]/repo"), unsupported},
        {QStringLiteral("plainword"), unsupported},
    };
    // A mismatch fails in both directions: an address wrongly accepted trips the isEmpty() check,
    // and one wrongly refused has its message compared with an empty one.
    for (const auto& [text, error] : cases) {
        try {
            EXPECT_EQ(GitCloneLocation::validatedRemoteURL(text), text.trimmed()) << text.toStdString();
            EXPECT_TRUE(error.isEmpty()) << text.toStdString();
        } catch (const GitCloneLocation::ValidationError& refused) {
            EXPECT_EQ(refused.message(), error) << text.toStdString();
        }
    }
    QString exact = QStringLiteral("https://h/") + QString(4096 - 10, QLatin1Char('a'));
    EXPECT_NO_THROW(GitCloneLocation::validatedRemoteURL(exact));
}

TEST(GitCloneLocation, FolderNamesAndTheNameAnAddressImplies) {
    for (const char* refused : {".", "..", ".git", "-x", "a/b", "a\\b", "a:b", "a\tb", ""}) {
        EXPECT_THROW(GitCloneLocation::validatedDirectoryName(QString::fromLatin1(refused)),
                     GitCloneLocation::ValidationError) << refused;
    }
    // Surrounding spaces are cut from the returned name, and the refusal of .git goes by exact
    // case.
    EXPECT_EQ(GitCloneLocation::validatedDirectoryName(QStringLiteral(" .GIT ")), QStringLiteral(".GIT"));
    EXPECT_NO_THROW(GitCloneLocation::validatedDirectoryName(QString(255, QLatin1Char('a'))));
    EXPECT_THROW(GitCloneLocation::validatedDirectoryName(QString(256, QLatin1Char('a'))), GitCloneLocation::ValidationError);
    // A trailing slash is dropped, then one .git ending and no more, so repository.git.git gives
    // repository.git. Percent escapes are decoded, so the implied name can hold a space.
    const std::vector<std::pair<const char*, const char*>> names = {
        {"https://host/owner/repository.git/", "repository"},
        {"https://host/owner/.git", ""},
        {"git@host:owner/repository.git.git", "repository.git"},
        {"https://host/a%20b", "a b"},
        {"ftp://host/x", ""},
    };
    for (const auto& [url, name] : names) {
        EXPECT_EQ(GitCloneLocation::defaultDirectoryName(QString::fromLatin1(url)), QString::fromLatin1(name)) << url;
    }
}

}  // namespace
}  // namespace brimvale
