/*
 * Runs two sessions against each other in one process, each over its own folders in a temporary
 * directory, and checks the files, item statuses and snapshots that result. Messages are encoded
 * and decoded on the way and handed straight to the other session. Both devices read one clock
 * that moves only when a test advances it, and timeouts are checked when a test asks. Sessions do
 * their work on queues, so tests wait for a result before they check it. The last test uses a lone
 * session with default dependencies instead.
 */
#include "files/file_transfer_session.h"

#include "platform/crypto/sha256.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

using testing::waitUntil;
using Clock = FileTransferSession::Clock;

// One device: its own folders ("Brimvale" is the default receiving folder, "Documents" and
// "Desktop" other shared roots) and its v1 session, on a clock the test moves.
class Device {
public:
    explicit Device(const QString& root, std::shared_ptr<std::atomic<Clock::rep>> clock) : root_(root) {
        for (const char* name : {"Brimvale", "Documents", "Desktop"}) {
            QDir().mkpath(at(QString::fromLatin1(name)));
            roots_[QString::fromLatin1(name)] = at(QString::fromLatin1(name));
        }
        FileTransferSession::Dependencies dependencies;
        // Captures the shared counter itself, so an advance by the test is seen by both sessions;
        // it is atomic because sessions may read it from another thread.
        dependencies.now = [clock] { return Clock::time_point(Clock::duration(clock->load())); };
        // Without the ticker no timeout can fire by itself; tests call checkTimeouts after moving
        // the clock.
        dependencies.tick = false;
        session_ = FileTransferSession::make(at(QStringLiteral("Brimvale")), roots_, nullptr, dependencies);
        // Queued work keeps a session alive past its Device, so what it reports goes to a state
        // the callback shares rather than to the Device itself.
        session_->onChange = [seen = seen_](const FileTransferSnapshot& snapshot) {
            std::scoped_lock lock(seen->mutex);
            seen->snapshot = snapshot;
        };
    }

    QString at(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }
    FileTransferSession& session() { return *session_; }
    std::weak_ptr<FileTransferSession> sessionHandle() const { return session_; }

    // Returns a copy taken under the lock. Two calls in a row may therefore see different states.
    FileTransferSnapshot snapshot() const {
        std::scoped_lock lock(seen_->mutex);
        return seen_->snapshot;
    }
    // Gives the first item with this name. After a second transfer of the same file it may still
    // be the earlier one, so such a test has to wait for something else.
    std::optional<FileTransferItem> item(const QString& name) const {
        for (const FileTransferItem& item : snapshot().items) {
            if (item.name == name) {
                return item;
            }
        }
        return std::nullopt;
    }
    // An item not yet listed counts as unfinished, so this can be polled right after a request.
    bool finished(const QString& name) const {
        const auto found = item(name);
        return found && !found->active;
    }

    // Creates the folders above the file as well. A failed open ends only this helper, not the
    // calling test, though the test is still marked as failed.
    void write(const QString& relative, const QByteArray& content, mode_t mode = 0644) const {
        QDir().mkpath(QFileInfo(at(relative)).path());
        QFile file(at(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        ::chmod(QFile::encodeName(at(relative)).constData(), mode);
    }
    // The marker text tells an absent file from an empty one, which reads as an empty array.
    QByteArray read(const QString& relative) const {
        QFile file(at(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

private:
    QString root_;
    SharedRoots roots_;
    std::shared_ptr<FileTransferSession> session_;
    // The session's callback writes the snapshot while the test thread reads it, so both take the
    // mutex.
    struct Seen {
        std::mutex mutex;
        FileTransferSnapshot snapshot;
    };
    std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
};

// Two devices whose sessions talk through the envelope's encoding, as over a link.
class FileTransferSessionPair : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        here_ = std::make_unique<Device>(dir_.filePath(QStringLiteral("here")), clock_);
        there_ = std::make_unique<Device>(dir_.filePath(QStringLiteral("there")), clock_);
    }

    // May be called again within a test to connect anew with other policies. therePolicy governs
    // what the "there" device lets the other one do, such as reading its Desktop or deleting its
    // files.
    void connect(FileSharingPolicy herePolicy = {}, FileSharingPolicy therePolicy = {},
                 bool directories = true, bool deletion = true) {
        // The links are crossed: what one session sends is received by the other.
        here_->session().connect(directories, deletion, link(*there_), herePolicy);
        there_->session().connect(directories, deletion, link(*here_), therePolicy);
        ASSERT_TRUE(waitUntil([&] { return here_->snapshot().available && there_->snapshot().available; }));
    }

    // Work still queued when a test ends may send on: it reaches the peer's session only while
    // that session lives, never a Device the test has already let go.
    FileTransferSession::Send link(Device& to) {
        return [peer = to.sessionHandle()](const TolmMessage& message) {
            // The round trip through the encoding makes a field that the wire format loses show up
            // as a failed test.
            const TolmMessage received = TolmMessage::decoded(message.encoded());
            if (const auto session = peer.lock()) {
                session->receive(*received.file, false);
            }
        };
    }

    // Moves time for both devices at once, as they share the counter.
    void advance(std::chrono::seconds by) {
        clock_->fetch_add(std::chrono::duration_cast<Clock::duration>(by).count());
    }

    // Declared before the devices, so it is destroyed after them and their folders exist as long
    // as they do.
    QTemporaryDir dir_;
    std::shared_ptr<std::atomic<Clock::rep>> clock_ = std::make_shared<std::atomic<Clock::rep>>(
        std::chrono::duration_cast<Clock::duration>(std::chrono::hours(1)).count());
    std::unique_ptr<Device> here_;
    std::unique_ptr<Device> there_;
};

TEST_F(FileTransferSessionPair, AFileArrivesVerifiedWithoutExecuteBitsAndASecondCopyIsNumbered) {
    connect();
    QByteArray content;
    // Makes 32,769 * 3 + 5 = 98,312 bytes. As 7 is odd, the pattern runs through all 256 byte
    // values before it repeats, zero bytes included.
    for (int i = 0; i < 32'769 * 3 + 5; ++i) {
        content.append(static_cast<char>(i * 7));
    }
    // The source is executable on purpose, so that the mode check below has bits to find missing.
    here_->write(QStringLiteral("Documents/report.pdf"), content, 0755);
    here_->session().upload({here_->at(QStringLiteral("Documents/report.pdf"))}, std::nullopt, std::nullopt,
                            std::nullopt, nullptr);
    // The receiver finishes its item only after the file has its final name, so the file can be
    // read from here on.
    ASSERT_TRUE(waitUntil([&] { return there_->finished(QStringLiteral("report.pdf")); }));
    EXPECT_EQ(there_->item(QStringLiteral("report.pdf"))->status, QStringLiteral("Received"));
    EXPECT_EQ(Sha256::hexDigest(there_->read(QStringLiteral("Brimvale/report.pdf"))),
              Sha256::hexDigest(content));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(there_->at(QStringLiteral("Brimvale/report.pdf"))).constData(), &info),
              0);
    // 0111 covers the execute bits of owner, group and others; the source's 0755 would give 0111
    // here, not 0.
    EXPECT_EQ(info.st_mode & 0111, 0u);
    // The sender learns of the success later, when "done" comes back, so this needs a wait of its
    // own.
    ASSERT_TRUE(waitUntil(
        [&] { return here_->item(QStringLiteral("report.pdf"))->status == QLatin1String("Sent"); }));

    here_->session().upload({here_->at(QStringLiteral("Documents/report.pdf"))}, std::nullopt, std::nullopt,
                            std::nullopt, nullptr);
    // Waits for the file rather than the item, because the finished item of the first copy has the
    // same name.
    ASSERT_TRUE(
        waitUntil([&] { return QFile::exists(there_->at(QStringLiteral("Brimvale/report (1).pdf"))); }));
    // Partial files start with a dot, so without QDir::Hidden the listing would be empty even if
    // one were left behind.
    EXPECT_TRUE(QDir(there_->at(QStringLiteral("Brimvale")))
                    .entryList(QStringList{QStringLiteral(".brimvale-*")}, QDir::Hidden | QDir::Files)
                    .isEmpty());
}

TEST_F(FileTransferSessionPair, AFolderIsCreatedThenFilledAndAnEmptyFileNeedsNoChunk) {
    connect();
    here_->write(QStringLiteral("Documents/Photos/a.jpg"), "aaa");
    here_->write(QStringLiteral("Documents/Photos/empty.txt"), "");
    here_->write(QStringLiteral("Documents/Photos/.DS_Store"), "junk");
    // The folder name is already taken on the receiving side, so the upload must go to "Photos
    // (1)" instead of mixing with the old content.
    there_->write(QStringLiteral("Brimvale/Photos/old.txt"), "old");
    // Counts calls of the upload's cleanup: one is expected for the whole folder, not one per
    // file.
    std::atomic<int> cleanups = 0;
    here_->session().upload({here_->at(QStringLiteral("Documents/Photos"))}, std::nullopt,
                            QStringLiteral("Brimvale"), std::nullopt, [&cleanups] { ++cleanups; });
    // Reading a.jpg right after this wait relies on empty.txt being the last of the two to arrive.
    ASSERT_TRUE(waitUntil([&] { return there_->finished(QStringLiteral("empty.txt")); }));
    EXPECT_EQ(there_->read(QStringLiteral("Brimvale/Photos (1)/a.jpg")), QByteArray("aaa"));
    // An empty result proves that the file exists, since an absent one would read as "(missing)".
    EXPECT_EQ(there_->read(QStringLiteral("Brimvale/Photos (1)/empty.txt")), QByteArray());
    EXPECT_FALSE(QFile::exists(there_->at(QStringLiteral("Brimvale/Photos (1)/.DS_Store"))));
    ASSERT_TRUE(waitUntil([&] { return cleanups == 1; }));
}

TEST_F(FileTransferSessionPair, ListingsComeInPagesOf50AndOnlyBrimvaleIsSharedUnlessTheUserSaysSo) {
    connect();
    // Creates f00 to f50, 51 files, one more than a page holds.
    for (int i = 0; i < 51; ++i) {
        there_->write(QStringLiteral("Brimvale/f%1").arg(i, 2, 10, QLatin1Char('0')), "x");
    }
    there_->write(QStringLiteral("Desktop/secret.txt"), "s");
    // An empty path lists the shared roots. Desktop and Documents exist on the other device too,
    // but the default policy shows only Brimvale.
    here_->session().list(QString(), 0);
    ASSERT_TRUE(waitUntil([&] { return !here_->snapshot().listing && !here_->snapshot().entries.empty(); }));
    ASSERT_EQ(here_->snapshot().entries.size(), 1u);
    EXPECT_EQ(here_->snapshot().entries[0].name, QStringLiteral("Brimvale"));

    here_->session().list(QStringLiteral("Brimvale"), 0);
    // The entries of the previous listing are still there, so the wait also looks at the path.
    ASSERT_TRUE(waitUntil(
        [&] { return here_->snapshot().path == QLatin1String("Brimvale") && !here_->snapshot().listing; }));
    EXPECT_EQ(here_->snapshot().entries.size(), 50u);
    EXPECT_EQ(here_->snapshot().nextCursor, 50);
    // The second page is added to the first, 50 + 1 = 51 entries, and no cursor remains as nothing
    // follows.
    here_->session().list(QStringLiteral("Brimvale"), 50);
    ASSERT_TRUE(waitUntil([&] { return here_->snapshot().entries.size() == 51u; }));
    EXPECT_FALSE(here_->snapshot().nextCursor.has_value());

    here_->session().list(QStringLiteral("Desktop"), 0);
    ASSERT_TRUE(waitUntil([&] { return here_->snapshot().error.has_value(); }));
    EXPECT_EQ(*here_->snapshot().error, QStringLiteral("Only shared folders are accessible."));

    // A refused download ends as a finished item whose status is the peer's reason, whereas the
    // refused listing sets the snapshot's error.
    here_->session().download({QStringLiteral("secret.txt")}, QStringLiteral("Desktop"), std::nullopt,
                              std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return here_->finished(QStringLiteral("secret.txt")); }));
    EXPECT_EQ(here_->item(QStringLiteral("secret.txt"))->status,
              QStringLiteral("Only shared folders are accessible."));

    // The first policy flag opens the other roots, so the same request now succeeds. The file
    // lands in the default folder because no destination is given.
    connect({}, FileSharingPolicy{true, false});
    here_->session().download({QStringLiteral("secret.txt")}, QStringLiteral("Desktop"), std::nullopt,
                              std::nullopt);
    // The item refused earlier is already finished under this name, so only the file shows that
    // the second request worked.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(here_->at(QStringLiteral("Brimvale/secret.txt"))); }));
}

TEST_F(FileTransferSessionPair, DeletionNeedsTheOwnersConsentAndARepeatDeletesNothingTwice) {
    there_->write(QStringLiteral("Brimvale/a.txt"), "a");
    there_->write(QStringLiteral("Brimvale/b.txt"), "b");
    connect();
    // The completion may run on another thread, so it and the result helper share this lock.
    std::mutex mutex;
    std::optional<FileTransferSession::DeletionOutcome> outcome;
    const auto completion = [&](const FileTransferSession::DeletionOutcome& result) {
        std::scoped_lock lock(mutex);
        outcome = result;
    };
    const auto result = [&] {
        std::scoped_lock lock(mutex);
        return outcome;
    };
    here_->session().requestDeletion(here_->snapshot().connectionID, QStringLiteral("Brimvale"),
                                     {QStringLiteral("a.txt")}, completion);
    ASSERT_TRUE(waitUntil([&] { return result().has_value(); }));
    // The outcome holds either a text, when the request failed, or a FileDeletionResult; the tests
    // below tell them apart by type.
    EXPECT_EQ(std::get<QString>(*result()),
              QStringLiteral("Remote deletion is not supported on this connection."));
    EXPECT_TRUE(QFile::exists(there_->at(QStringLiteral("Brimvale/a.txt"))));

    // The second policy flag is the owner's consent to deletion. It is set on the device that
    // holds the files, not on the one that asks.
    connect({}, FileSharingPolicy{false, true});
    // Cleared before each new request, or the next wait would be met by the previous answer.
    outcome.reset();
    // The connection id is read from the snapshot for each request, as connecting again may have
    // changed it. One name that cannot be resolved fails the request as a whole, so a.txt must
    // survive.
    here_->session().requestDeletion(here_->snapshot().connectionID, QStringLiteral("Brimvale"),
                                     {QStringLiteral("a.txt"), QStringLiteral("gone.txt")}, completion);
    ASSERT_TRUE(waitUntil([&] { return result().has_value(); }));
    ASSERT_TRUE(std::holds_alternative<QString>(*result()));  // gone.txt cannot be resolved
    EXPECT_TRUE(QFile::exists(there_->at(QStringLiteral("Brimvale/a.txt"))));
    outcome.reset();
    here_->session().requestDeletion(here_->snapshot().connectionID, QStringLiteral("Brimvale"),
                                     {QStringLiteral("a.txt"), QStringLiteral("b.txt")}, completion);
    ASSERT_TRUE(waitUntil([&] { return result().has_value(); }));
    ASSERT_TRUE(std::holds_alternative<FileDeletionResult>(*result()));
    EXPECT_EQ(std::get<FileDeletionResult>(*result()).deleted,
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_FALSE(QFile::exists(there_->at(QStringLiteral("Brimvale/a.txt"))));
}

TEST_F(FileTransferSessionPair, AnUnansweredDownloadTimesOutAndADisconnectEndsWhatRuns) {
    // The send function drops every message and the other device is not connected, so no answer
    // can arrive.
    here_->session().connect(true, true, [](const TolmMessage&) {}, {});
    ASSERT_TRUE(waitUntil([&] { return here_->snapshot().available; }));
    here_->session().download({QStringLiteral("x.txt")}, QStringLiteral("Brimvale"), std::nullopt,
                              std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return here_->item(QStringLiteral("x.txt")).has_value(); }));
    // Exactly 30 seconds must not time out yet; the limit has to be exceeded, which the extra
    // second below does.
    advance(std::chrono::seconds(30));
    here_->session().checkTimeouts();
    here_->session().download({QStringLiteral("y.txt")}, QStringLiteral("Brimvale"), std::nullopt,
                              std::nullopt);
    // Waits for the work queued before it, so that the check below sees what checkTimeouts did and
    // does not pass merely by being early.
    here_->session().queue().sync([] {});
    EXPECT_TRUE(here_->item(QStringLiteral("x.txt"))->active) << "30 seconds are not yet over 30";
    advance(std::chrono::seconds(1));
    here_->session().checkTimeouts();
    ASSERT_TRUE(waitUntil([&] { return here_->finished(QStringLiteral("x.txt")); }));
    EXPECT_EQ(here_->item(QStringLiteral("x.txt"))->status,
              QStringLiteral("The download request timed out."));
    ASSERT_TRUE(waitUntil([&] { return here_->item(QStringLiteral("y.txt")).has_value(); }));
    // y.txt was requested one second ago by the test clock, so it is the disconnect that ends it,
    // not the timeout.
    here_->session().disconnect();
    ASSERT_TRUE(waitUntil([&] { return here_->finished(QStringLiteral("y.txt")); }));
    EXPECT_EQ(here_->item(QStringLiteral("y.txt"))->status, QStringLiteral("Disconnected"));
}

TEST(FileTransferSessionLifetime, ASessionWithItsTickerEndsCleanlyWhenReleased) {
    QTemporaryDir dir;
    // Nothing is asserted: a failure would show as a crash or a hang. Repeating it 20 times gives
    // the release more chances to meet queued work or the ticker at a different moment.
    for (int i = 0; i < 20; ++i) {
        auto session = FileTransferSession::make(dir.path(), {}, nullptr);
        session->connect(false, false, [](const TolmMessage&) {});
        session->checkTimeouts();
        session.reset();  // queued work may hold it a little longer; then it ends with its ticker
    }
}

}  // namespace
}  // namespace brimvale
