/*
 * Checks how Git messages turn into JSON and back, together with the value and commit-log helpers
 * they rely on. Wire cases build a GitWire, encode it, then inspect the key order through keysOf
 * or decode the bytes and compare. Payloads that must be refused go in as raw text. The log cases
 * feed NUL-separated records to the parsers and send commits through the history text, the form
 * historyCommits falls back to. Each test builds its own data, so their order does not matter.
 */
#include "link/wire/git_wire.h"

#include "core/json.h"
#include "core/json_error.h"
#include "link/wire/git_commit_log.h"
#include "link/wire/tolm_message.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

GitWire decodeWire(const char* text) {
    return json::parse(QByteArray(text)).get<GitWire>();
}

// Parses into ordered_json because a plain nlohmann::json object sorts its keys: "op" written
// before "error" would come back after it, and a wrong write order could not be told from a right
// one.
std::vector<std::string> keysOf(const QByteArray& encoded) {
    std::vector<std::string> keys;
    const nlohmann::ordered_json object = json::parseOrdered(encoded);
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// The id is a UUID in text form: 32 hexadecimal digits and 4 hyphens give the 36 characters. A
// second make must give another id, since a reply names its request by nothing else.
TEST(GitWire, ARequestWithoutOptionalsHasOnlyOpAndRequestID) {
    const GitWire list = GitWire::make(QStringLiteral("list"));
    EXPECT_EQ(keysOf(encodeGitWire(list)), (std::vector<std::string>{"op", "requestID"}));
    EXPECT_EQ(list.requestID, list.requestID.toUpper());
    EXPECT_EQ(list.requestID.size(), 36);
    EXPECT_NE(GitWire::make(QStringLiteral("list")).requestID, list.requestID);

    EXPECT_EQ(keysOf(encodeGitWire(GitWire::failureFor(QStringLiteral("r"), QStringLiteral("No.")))),
              (std::vector<std::string>{"op", "requestID", "error"}));
    EXPECT_EQ(keysOf(encodeGitWire(GitWire::failureFor(QStringLiteral("r"), QStringLiteral("No."), true))),
              (std::vector<std::string>{"op", "requestID", "error", "fileIssue"}));
}

// Sets every optional, so the key count checked below equals the number of fields. A field added
// to GitWire has to be set here too, with the count and any shifted index adjusted, or its
// decoding goes unchecked.
TEST(GitWire, EveryFieldRoundTripsInFieldOrder) {
    GitWire wire = GitWire::make(QStringLiteral("result"));
    wire.repositoryID = QStringLiteral("id");
    wire.path = QStringLiteral("/p");
    wire.branch = QStringLiteral("main");
    wire.text = QStringLiteral("t");
    wire.files = std::vector<QString>{QStringLiteral("a*")};
    wire.staged = true;
    wire.repositories =
        std::vector<GitRepository>{{QStringLiteral("i"), QStringLiteral("n"), QStringLiteral("/p")}};
    GitSnapshot snapshot;
    snapshot.branch = QStringLiteral("main");
    snapshot.changes = {
        GitChange{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("R"), QStringLiteral(" ")}};
    snapshot.sync = GitSync{QStringLiteral("ready"), QStringLiteral("origin/main"), 1, 2, 3, false};
    snapshot.storage = GitStorage{
        10, true, {GitWorktree{QStringLiteral("/p"), {}, QStringLiteral("h"), true, true, false, false, 5}}};
    wire.snapshot = snapshot;
    wire.commits = std::vector<GitCommit>{{QStringLiteral("h"),
                                           QStringLiteral("s"),
                                           QStringLiteral("x"),
                                           QStringLiteral("a"),
                                           1,
                                           {},
                                           std::vector<QString>{},
                                           {},
                                           true,
                                           QStringLiteral("incoming")}};
    wire.folders = std::vector<GitFolder>{{QStringLiteral("f"), QStringLiteral("/f")}};
    wire.parent = QStringLiteral("/");
    wire.error = QStringLiteral("e");
    wire.graph = true;
    // False, here and in "cancelled", is a value and not an absence: an encoder that left out
    // false flags would write 33 keys instead of 35.
    wire.allBranches = false;
    wire.remoteURL = QStringLiteral("https://h/r.git");
    wire.directoryName = QStringLiteral("r");
    wire.authentication = true;
    wire.promptID = QStringLiteral("p");
    wire.prompt = QStringLiteral("Password: ");
    wire.secret = QString();
    wire.cancelled = false;
    wire.entries =
        std::vector<GitDirectoryEntry>{{QStringLiteral("e"), GitDirectoryEntry::Kind::repository, true}};
    wire.cursor = QStringLiteral("c");
    wire.showIgnored = true;
    // The length is passed because the data starts with a zero byte and would be empty if read as
    // a C string. The bytes 00 FF split into the six-bit groups 0, 15 and 60, which Base64 writes
    // as A, P and 8, and one "=" fills the group of four.
    wire.fileData = QByteArray("\x00\xff", 2);
    wire.fileVersion = QString(64, QLatin1Char('a'));
    wire.fileIssue = QStringLiteral("large");
    wire.worktreeHead = QStringLiteral("refs/heads/main");
    wire.fileChange = GitChange{QStringLiteral("f"), {}, QStringLiteral("?"), QStringLiteral("?")};
    wire.targets = std::vector<GitDeleteTarget>{
        {QStringLiteral("b"), QStringLiteral("/w"), QStringLiteral("h"), true, QStringLiteral("s"), 3}};
    wire.failures = std::vector<QString>{QStringLiteral("x\nwhy")};
    wire.force = true;
    wire.deleteReports = std::vector<GitDeleteReport>{GitDeleteReport{}};

    const QByteArray encoded = encodeGitWire(wire);
    const std::vector<std::string> keys = keysOf(encoded);
    ASSERT_EQ(keys.size(), 35u);
    EXPECT_EQ(keys.front(), "op");
    EXPECT_EQ(keys[26], "fileData");
    EXPECT_EQ(keys.back(), "deleteReports");
    EXPECT_TRUE(encoded.contains(R"("fileData":"AP8=")"));
    EXPECT_EQ(json::parse(encoded).get<GitWire>(), wire);
}

TEST(GitWire, StrictDecodingRefusesBrokenPayloads) {
    // All of these are valid JSON, so the refusal has to come from the field checks. "AP8" lacks
    // its padding and "A P8=" holds a space. In the last payload the outer "ahead" is merely an
    // unknown key; what fails is 1.5 inside "sync", where a whole number is needed.
    const char* refused[] = {
        R"({"requestID":"r"})",
        R"({"op":"list"})",
        R"({"op":1,"requestID":"r"})",
        R"({"op":"x","requestID":"r","staged":"yes"})",
        R"({"op":"x","requestID":"r","entries":[{"name":"a","kind":"socket"}]})",
        R"({"op":"x","requestID":"r","fileData":"AP8"})",
        R"({"op":"x","requestID":"r","fileData":"A P8="})",
        R"({"op":"x","requestID":"r","snapshot":{"branch":"m","branches":[]}})",
        R"({"op":"x","requestID":"r","targets":[{"branch":"b"}]})",
        R"({"op":"x","requestID":"r","commits":[{"hash":"h","shortHash":"s","subject":"x"}]})",
        R"({"op":"x","requestID":"r","ahead":1,"snapshot":{"branch":"m","changes":[],"branches":[],"sync":{"status":"ready","ahead":1.5}}})",
    };
    for (const char* text : refused) {
        EXPECT_THROW(decodeWire(text), json::JsonError) << text;
    }
    // Unknown keys and nulls for optionals are fine; empty data differs from absent data.
    const GitWire wire = decodeWire(R"({"op":"x","requestID":"r","path":null,"other":[1],"fileData":""})");
    EXPECT_FALSE(wire.path.has_value());
    ASSERT_TRUE(wire.fileData.has_value());
    EXPECT_TRUE(wire.fileData->isEmpty());
    const GitWire snapshotOnly =
        decodeWire(R"({"op":"result","requestID":"r","snapshot":{"branch":"m","changes":[],"branches":[]}})");
    EXPECT_FALSE(snapshotOnly.snapshot->sync.has_value());
}

TEST(GitWire, AnUndecodableGitFieldMakesTheWholeMessageUndecodable) {
    // The error has to leave the envelope as well. If it were swallowed, the message would arrive
    // as type "git" without a usable payload, and its reader could not tell why.
    EXPECT_THROW(TolmMessage::decoded(R"({"type":"git","git":{"op":"x","requestID":"r","fileData":"!"}})"),
                 json::JsonError);
    const TolmMessage good = TolmMessage::decoded(R"({"type":"git","git":{"op":"list","requestID":"r"}})");
    EXPECT_EQ(good.git->op, QStringLiteral("list"));
}

TEST(GitWire, AnsweredAndDismissedPromptsCarryCancelled) {
    GitWire dismissed = GitWire::make(QLatin1String(git_wire::kAuthResponse));
    dismissed.promptID = QStringLiteral("p");
    dismissed.cancelled = true;
    EXPECT_FALSE(encodeGitWire(dismissed).contains("secret"));
    GitWire answered = dismissed;
    answered.cancelled = false;
    answered.secret = QString();
    // An optional that is set gets written whatever it holds, so an answer keeps its "secret" key.
    // The two keys are neighbours because their fields are.
    EXPECT_TRUE(encodeGitWire(answered).contains(R"("secret":"","cancelled":false)"));
}

TEST(GitWire, CapabilityGates) {
    const QStringList both{QStringLiteral("gitRepositoriesV1"), QStringLiteral("gitWorktreeFilesV1")};
    EXPECT_TRUE(git_wire::supportsGitRepositories(QStringLiteral("windows"), both));
    EXPECT_FALSE(git_wire::supportsGitRepositories(QStringLiteral("linux"), both));
    EXPECT_FALSE(git_wire::supportsGitRepositories(std::nullopt, both));
    EXPECT_FALSE(git_wire::supportsGitRepositories(QStringLiteral("macos"), std::nullopt));
    EXPECT_TRUE(git_wire::supportsGitWorktreeFiles(QStringLiteral("macos"), both));
    EXPECT_FALSE(git_wire::supportsGitWorktreeFiles(QStringLiteral("windows"), both));
    EXPECT_FALSE(git_wire::supportsGitWorktreeFiles(QStringLiteral("macos"),
                                                    QStringList{QStringLiteral("gitWorktreeFilesV1")}));
    EXPECT_TRUE(git_wire::isCancellableOperation(QStringLiteral("inspectDelete")));
    EXPECT_FALSE(git_wire::isCancellableOperation(QStringLiteral("pull")));
}

TEST(GitWire, HistoryCommitsFallBackToTheTextOnlyWithoutCommits) {
    GitWire result = GitWire::make(QLatin1String(git_wire::kResult));
    result.text = QStringLiteral("abc1234  Fix\n    Ann \u00B7 now");
    const auto commits = git_wire::historyCommits(result);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].subject, QStringLiteral("Fix"));
    // The list is now present but empty, while the text still holds one commit. No commits come
    // out, so presence decides and not size; a test for emptiness would bring the text back.
    result.commits = std::vector<GitCommit>{};
    EXPECT_TRUE(git_wire::historyCommits(result).empty());
}

// The publish rule is taken through one change at a time. It starts true: status "noUpstream",
// "unpublished" absent and no remote branch matching "feature". An explicit false in "unpublished"
// turns it off, and so does "origin/feature" while the flag is absent.
TEST(GitValues, PublishAndLossRules) {
    GitSnapshot snapshot;
    snapshot.branch = QStringLiteral("feature");
    snapshot.branches = {GitBranch{QStringLiteral("feature"), true, false, {}, {}, {}, {}, {}}};
    snapshot.sync = GitSync{QStringLiteral("noUpstream"), {}, {}, {}, {}, {}};
    EXPECT_TRUE(snapshot.needsPublish());
    snapshot.sync->unpublished = false;
    EXPECT_FALSE(snapshot.needsPublish());
    snapshot.sync->unpublished.reset();
    snapshot.branches.push_back(GitBranch{QStringLiteral("origin/feature"), false, true, {}, {}, {}, {}, {}});
    EXPECT_FALSE(snapshot.needsPublish());
    snapshot.sync->status = QStringLiteral("ready");
    snapshot.branches.pop_back();
    EXPECT_FALSE(snapshot.needsPublish());

    GitDeleteReport unknown;
    // The state "unknown" is enough to count as a loss. Below, with onlyHere at 3, the answer
    // hangs on contentInBase: true clears the loss, but an absent value does not pass for true.
    unknown.state = QStringLiteral("unknown");
    EXPECT_TRUE(unknown.losesWork());
    GitDeleteReport inBase;
    inBase.onlyHere = 3;
    inBase.contentInBase = true;
    EXPECT_FALSE(inBase.losesWork());
    inBase.contentInBase.reset();
    EXPECT_TRUE(inBase.losesWork());

    const GitBranch local{QStringLiteral("x"), false, false, {}, {}, {}, {}, {}};
    GitBranch remote = local;
    remote.remote = true;
    EXPECT_NE(local, remote);
    EXPECT_EQ(local.id(), QStringLiteral("local:x"));
    EXPECT_EQ(remote.id(), QStringLiteral("remote:x"));
}

TEST(GitValues, StorageSizesInDecimalUnits) {
    // A megabyte is 1,000,000 bytes, so 10,000 bytes is 0.01 MB, the smallest amount shown as a
    // number; 1 and 9999 fall below it, and 0 has its own text. 1,234,567,890 bytes is 1.2345 GB
    // and is cut to two decimals, while "2 GB" carries no trailing zeros.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 MB"},           {1, "< 0.01 MB"},        {9999, "< 0.01 MB"},        {10'000, "0.01 MB"},
        {1'500'000, "1.5 MB"}, {2'000'000'000, "2 GB"}, {1'234'567'890, "1.23 GB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(formatStorageSize(bytes, QStringLiteral("en_US")), QString::fromUtf8(text)) << bytes;
    }
    EXPECT_EQ(formatStorageSize(1'500'000, QStringLiteral("de_DE")), QStringLiteral("1,5 MB"));
}

TEST(GitCommitLog, LogRecordsAreReadWholeOrSkipped) {
    const QChar nul(0);
    // Seven fields: hash, short hash, subject, author, timestamp, relative time and parents. join
    // puts NULs only between them, so the closing one is added separately; a record without it
    // counts as incomplete.
    const QString record =
        QStringList{QStringLiteral("a1"),   QStringLiteral("b1"),  QStringLiteral("subject"),
                    QStringLiteral("Ann"),  QStringLiteral("100"), QStringLiteral("now"),
                    QStringLiteral("c1 c2")}
            .join(nul);
    EXPECT_TRUE(git_log::parseGraphLog(QString()).empty());
    EXPECT_TRUE(git_log::parseGraphLog(record).empty()) << "no trailing NUL";
    const auto one = git_log::parseGraphLog(record + nul);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(*one[0].parents, (std::vector<QString>{QStringLiteral("c1"), QStringLiteral("c2")}));
    EXPECT_EQ(one[0].timestamp, 100);

    QString badTime = record;
    badTime.replace(QStringLiteral("100"), QStringLiteral("1x"));
    QString rootCommit = record;
    rootCommit.replace(QStringLiteral("c1 c2"), QString());
    // The first record has the timestamp "1x" and is dropped whole. The second has an empty
    // parents field, as a root commit does, and is kept with a list that is present but empty. The
    // plain log below has no such field and leaves the optional unset.
    const auto two = git_log::parseGraphLog(badTime + nul + rootCommit + nul);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_TRUE(two[0].parents.has_value());
    EXPECT_TRUE(two[0].parents->empty());

    const auto plain = git_log::parsePlainLog(QStringLiteral("a|b|x|a|-5|r|").replace(QLatin1Char('|'), nul));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].timestamp, -5);
    EXPECT_FALSE(plain[0].parents.has_value());
}

// Output git itself never prints (a peer's or a damaged repository's) must not turn into commits,
// and above all not into extra lines of the history text a peer reads commits back from.
TEST(GitCommitLog, RecordsGitNeverPrintsAreSkipped) {
    const QChar nul(0);
    const auto record = [&](QStringList fields) { return fields.join(nul) + nul; };
    const QStringList good{QStringLiteral("a1b2c3d4"), QStringLiteral("a1b2c3d"), QStringLiteral("Fix"),
                           QStringLiteral("Ann"),      QStringLiteral("100"),     QStringLiteral("now"),
                           QStringLiteral("e5f6")};
    struct Case {
        int field;
        QString value;
        const char* why;
    };
    const Case cases[] = {
        {0, QStringLiteral("xyz"), "a hash that is not hexadecimal"},
        {0, QString(), "an empty hash"},
        {1, QStringLiteral("a1b\nabcdef0"), "a short hash holding a line feed"},
        {2, QStringLiteral("one\n    two\nabcdef1 three"), "a subject over several lines"},
        {3, QStringLiteral("Ann\r"), "an author holding a carriage return"},
        {5, QStringLiteral("now\nabcdef2 x"), "a relative time over two lines"},
        {6, QStringLiteral("e5f6 zz"), "a parent that is not hexadecimal"},
    };
    for (const Case& c : cases) {
        QStringList fields = good;
        fields[c.field] = c.value;
        // The damaged record goes first, so the good one proves that the parser starts again at
        // the right field. Being off by one would spoil both.
        const auto commits = git_log::parseGraphLog(record(fields) + record(good));
        ASSERT_EQ(commits.size(), 1u) << c.why;
        EXPECT_EQ(commits[0].subject, QStringLiteral("Fix")) << c.why;
        // The history text is split by line feeds, so the multi-line subject would do harm if it
        // got through: "one" over an indented "two", then "abcdef1 three" over the real author
        // line, would read back as two commits.
        EXPECT_EQ(git_log::commitsFromHistoryText(git_log::historyText(commits)).size(), 1u) << c.why;
    }
}

TEST(GitCommitLog, HistoryTextRoundTripsAndSkipsBadPairs) {
    GitCommit commit;
    commit.shortHash = QStringLiteral("abc1234");
    commit.subject = QStringLiteral("Fix");
    commit.author = QStringLiteral("Ann");
    commit.relativeTime = QStringLiteral("now");
    const QString text = git_log::historyText({commit});
    EXPECT_EQ(text, QStringLiteral("abc1234  Fix\n    Ann \u00B7 now"));
    const auto back = git_log::commitsFromHistoryText(text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].hash, QStringLiteral("abc1234"));
    EXPECT_EQ(back[0].relativeTime, QStringLiteral("now"));

    // Three pairs with mixed line endings. "abc123" has six digits, too few where seven passed
    // above, and "abcdefgz" holds a letter that is not hexadecimal; each takes its author line
    // with it. "Bob" has no separator after it, so the time stays unset, and his carriage return
    // is stripped.
    const auto mixed = git_log::commitsFromHistoryText(
        QStringLiteral("abc123 six\r\n    A \u00B7 x\r\nabcdef01 Good\r\n    Bob\r\nabcdefgz bad\n    C"));
    ASSERT_EQ(mixed.size(), 1u);
    EXPECT_EQ(mixed[0].author, QStringLiteral("Bob"));
    EXPECT_FALSE(mixed[0].relativeTime.has_value());
}

}  // namespace
}  // namespace brimvale
