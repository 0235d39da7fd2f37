/*
 * Drives the draft store in temporary folders and checks it by reading the results back, either
 * from the same object or from a second one opened on the same folder to stand for a restart.
 * Single captures go through captureNow, which turns the two callbacks of startCapture into one
 * return value. Failures come from two places: a page coroutine that throws, and the willWrite
 * hook, which stops a write at its start and so leaves the draft held in memory.
 */
#include "notes/drafts/note_draft_recovery.h"

#include "core/run_sync.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <qcoro/qcorotimer.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const QString kAlice = QStringLiteral("alice@example.com");
const QString kBob = QStringLiteral("bob@example.com");

// The coroutine returns a copy of the captured value, so the same reader can be called again and
// gives the same answer.
NoteDraftRecovery::ReadPage answering(nlohmann::json value) {
    return [value]() -> QCoro::Task<nlohmann::json> { co_return value; };
}

// Captures and waits for the outcome; the written id, when there is one.
std::pair<bool, std::optional<QString>> captureNow(NoteDraftRecovery& recovery, NoteDraftRecovery::ReadPage page,
                                                   const QString& login, std::optional<QString> replacing = {},
                                                   bool keep = true) {
    // Kept apart because success does not imply a draft: a page with nothing to keep ends as
    // {true, nullopt}.
    std::optional<bool> result;
    std::optional<QString> written;
    recovery.startCapture(std::move(page), login, std::move(replacing), keep,
                          [&](const QString& id) { written = id; }, [&](bool ok) { result = ok; });
    // EXPECT does not leave the function, so after a timeout value_or(false) counts the unfinished
    // capture as failed.
    EXPECT_TRUE(testing::waitUntil([&] { return result.has_value(); }));
    return {result.value_or(false), written};
}

mode_t modeOf(const QString& path) {
    // Zeroed first, so a path that cannot be read gives mode 0 and fails the comparisons.
    struct stat status {};
    ::stat(path.toUtf8().constData(), &status);
    // Drops the file type bits: a regular file's 0100600 becomes 0600, while setuid, setgid and
    // sticky bits would still show.
    return status.st_mode & 07777;
}

TEST(NoteDraftRecovery, WritesAPrivateDraftThatOnlyTheSameLoginRestores) {
    QTemporaryDir home;
    NoteDraftRecovery recovery(home.path() + QStringLiteral("/Brimvale/Note Recovery"));
    // The page sends an "id" of its own. It must lose to the draft's UUID, which the check of "id"
    // after the restore proves.
    const auto [ok, id] = captureNow(recovery, answering({{"text", "unsaved"}, {"id", "page's own"}, {"path", "a.md"}}), kAlice);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(id);
    const QString file = recovery.directory() + QLatin1Char('/') + *id + QStringLiteral(".json");
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(recovery.directory()), 0700u);

    // A second object has nothing held in memory, so what it restores can only come from the file.
    NoteDraftRecovery afterRestart(recovery.directory());
    const auto restored = runSync(afterRestart.latestDraft(kAlice));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->at(QStringLiteral("text")), QStringLiteral("unsaved"));
    EXPECT_EQ(restored->at(QStringLiteral("id")), *id);
    EXPECT_EQ(restored->at(QStringLiteral("path")), QStringLiteral("a.md"));
    EXPECT_FALSE(runSync(afterRestart.latestDraft(kBob)));
    // Deleting under the wrong login is a silent no-op: it neither throws nor removes the file.
    afterRestart.deleteDraft(*id, kBob);
    EXPECT_TRUE(QFileInfo::exists(file));
    // The id is matched as a UUID, not as text, so the lower-case form still finds the file.
    afterRestart.deleteDraft(id->toLower(), kAlice);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(NoteDraftRecovery, PageAnswersWithoutTextKeepNothing) {
    QTemporaryDir home;
    NoteDraftRecovery recovery(home.path() + QStringLiteral("/drafts"));
    // Null, a number, an empty object, an object without "text" and a "text" that is no string:
    // each counts as success with nothing to keep.
    const nlohmann::json answers[] = {nullptr, 3, nlohmann::json::object(), {{"title", "x"}}, {{"text", 5}}};
    for (const auto& answer : answers) {
        const auto [ok, id] = captureNow(recovery, answering(answer), kAlice);
        EXPECT_TRUE(ok) << answer.dump();
        EXPECT_FALSE(id) << answer.dump();
    }
    // The co_return is never reached, but it makes the lambda a coroutine, so the exception
    // travels in the task instead of leaving the call itself.
    const auto [ok, id] = captureNow(recovery, []() -> QCoro::Task<nlohmann::json> {
        throw std::runtime_error("page gone");
        co_return nlohmann::json();
    }, kAlice);
    EXPECT_FALSE(ok);
    // The folder is created by a write, not by the constructor, so six captures without a draft
    // leave none behind.
    EXPECT_FALSE(QDir(recovery.directory()).exists());
}

TEST(NoteDraftRecovery, DraftsAreWrittenInTheOrderCapturesStarted) {
    QTemporaryDir home;
    NoteDraftRecovery recovery(home.path() + QStringLiteral("/drafts"));
    std::vector<QString> order;
    // The first page answers late, the second at once.
    auto slow = []() -> QCoro::Task<nlohmann::json> {
        // The timer lives in the coroutine's frame and so survives the suspension. Without the
        // queueing, the 50 ms delay would give {"second", "first"}.
        QTimer timer;
        timer.start(50);
        co_await timer;
        co_return nlohmann::json{{"text", "first"}};
    };
    int finished = 0;
    recovery.startCapture(slow, kAlice, std::nullopt, true, [&](const QString&) { order.push_back("first"); },
                          [&](bool) { ++finished; });
    recovery.startCapture(answering({{"text", "second"}}), kAlice, std::nullopt, true,
                          [&](const QString&) { order.push_back("second"); }, [&](bool) { ++finished; });
    ASSERT_TRUE(testing::waitUntil([&] { return finished == 2; }));
    EXPECT_EQ(order, (std::vector<QString>{"first", "second"}));
    EXPECT_FALSE(recovery.isCapturing());
}

TEST(NoteDraftRecovery, HeldDraftsReplaceTheirPredecessorAndAreWrittenAtQuit) {
    QTemporaryDir home;
    NoteDraftRecovery recovery(home.path() + QStringLiteral("/drafts"));
    const auto [firstOk, firstId] = captureNow(recovery, answering({{"text", "one"}}), kAlice);
    ASSERT_TRUE(firstId);
    // From here each write fails before it starts. The capture below names the first draft as
    // replaced, yet that file must stay until its successor is on disk.
    recovery.willWrite = [](const QString&) { throw std::runtime_error("disk full"); };
    const auto [heldOk, heldId] = captureNow(recovery, answering({{"text", "two"}}), kAlice, firstId);
    EXPECT_FALSE(heldOk);
    EXPECT_TRUE(recovery.hasUnpersisted());
    // The file with "one" is still there, but a held draft wins over any file of the same login.
    EXPECT_EQ(recovery.latestDraftNow(kAlice)->at(QStringLiteral("text")), QStringLiteral("two"));
    EXPECT_FALSE(recovery.persistUnpersisted());

    recovery.willWrite = nullptr;
    EXPECT_TRUE(recovery.persistUnpersisted());
    const QStringList files = QDir(recovery.directory()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);  // the superseded first draft went once the second was written
    // The temporary reader holds nothing in memory, which shows that "two" really reached the
    // disk.
    EXPECT_EQ(NoteDraftRecovery(recovery.directory()).latestDraftNow(kAlice)->at(QStringLiteral("text")),
              QStringLiteral("two"));
}

TEST(NoteDraftRecovery, DamagedForeignAndMisnamedFilesAreSkippedAndLeftOnDisk) {
    QTemporaryDir home;
    NoteDraftRecovery recovery(home.path() + QStringLiteral("/drafts"));
    const auto [ok, id] = captureNow(recovery, answering({{"text", "good"}}), kAlice);
    ASSERT_TRUE(id);
    // The ASSERT inside leaves only this lambda, not the test.
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile file(recovery.directory() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Four ways to be skipped: broken JSON, an "id" that differs from the file name, a name that
    // is no UUID, and an extension in capitals.
    put(QStringLiteral("0F8E3C1A-5B2D-4E6F-9A7B-8C9D0E1F2A3B.json"), "{not json");
    put(QStringLiteral("1F8E3C1A-5B2D-4E6F-9A7B-8C9D0E1F2A3B.json"),
        "{\"text\":\"x\",\"id\":\"2F8E3C1A-5B2D-4E6F-9A7B-8C9D0E1F2A3B\"}");
    put(QStringLiteral("not-a-uuid.json"), "{\"text\":\"x\"}");
    put(QStringLiteral("3F8E3C1A-5B2D-4E6F-9A7B-8C9D0E1F2A3B.JSON"), "{\"text\":\"x\"}");
    EXPECT_EQ(recovery.latestDraftNow(kAlice)->at(QStringLiteral("text")), QStringLiteral("good"));
    // The good draft plus the four bad files: skipping must not delete.
    EXPECT_EQ(QDir(recovery.directory()).entryList(QDir::Files).size(), 5);
}

}  // namespace
}  // namespace brimvale
