/*
 * Runs two real batch sessions against each other in one process and checks what ends up on disk,
 * in the transfer rows and on the wire. Each device is a folder tree with a session whose send
 * function hands messages straight to the other session, through a log that can also cut the line
 * after a chosen number of chunks. Work runs on the sessions' own queues, so a test starts
 * something, waits for a row, a message or a file to appear, and only then checks or interferes.
 * The usual order is to write the source files, set the cut, attach both sides and enqueue; a cut
 * has to be undone by hand before traffic in that direction flows again.
 */
#include "files/file_batch_session.h"

#include "files/file_batch_journal.h"
#include "platform/crypto/sha256.h"
#include "testing/support/captured_log.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

using testing::waitUntil;
using BatchClock = FileBatchSession::Clock;

// A scope names the folder below ".incoming-v2" that holds a peer's journals and staging. A test
// that opens its own FileBatchJournalStore must pass the scope given to attach, or it looks in
// another folder and finds nothing.
const QString kScopeA = QString(64, QLatin1Char('a'));
const QString kScopeB = QString(64, QLatin1Char('b'));

// What crossed the link, and a switch that cuts it after so many chunks.
struct BatchLinkLog {
    // Guards the three fields below: the link changes them while messages are sent, and the test's
    // thread reads and resets them meanwhile.
    std::mutex mutex;
    std::vector<FileWire> delivered;
    // The number of "chunk2" messages still let through. With 0 the very next chunk cuts the line,
    // and the counter then drops to -1, so a cut happens once per value set.
    int chunksLeft = -1;  // -1: never cut
    // While set, everything in this direction is dropped, not just chunks, and nothing is added to
    // `delivered`.
    bool cut = false;

    // Returns copies in order of delivery, so the caller can look at them without the lock while
    // more messages arrive.
    std::vector<FileWire> all(const QString& op) {
        std::scoped_lock lock(mutex);
        std::vector<FileWire> found;
        for (const FileWire& wire : delivered) {
            if (wire.op == op) {
                found.push_back(wire);
            }
        }
        return found;
    }
};

// One device: "Brimvale" (the default receiving folder), "Documents" and "Desktop", and its
// batch session on a clock the test moves.
class BatchDevice {
public:
    // Builds the folders first, then the session over them, then hooks up its reports. A `sync`
    // passed in takes the place of the session's file sync, which lets a test delay it or make it
    // fail.
    BatchDevice(const QString& root, std::shared_ptr<std::atomic<BatchClock::rep>> clock,
                std::function<int(int)> sync = nullptr)
        : root_(root) {
        for (const char* name : {"Brimvale", "Documents", "Desktop"}) {
            QDir().mkpath(at(QString::fromLatin1(name)));
            roots_[QString::fromLatin1(name)] = at(QString::fromLatin1(name));
        }
        FileBatchSession::Dependencies dependencies;
        // The shared pointer is captured by value, so both devices read one clock and it lives as
        // long as either session does. Time stands still until a test stores a new value.
        dependencies.now = [clock] { return BatchClock::time_point(BatchClock::duration(clock->load())); };
        dependencies.tick = false;
        dependencies.sync = std::move(sync);
        session_ = FileBatchSession::make(at(QStringLiteral("Brimvale")), roots_, nullptr, dependencies);
        // Captures `seen_` and not `this`: a queued task may keep the session alive after the
        // device is gone, and a late report then still has somewhere to write.
        session_->onChange = [seen = seen_](const std::vector<FileTransferItem>& items,
                                            const std::optional<QString>& message) {
            std::scoped_lock lock(seen->mutex);
            // The rows are replaced as a whole by each report, while messages pile up. A test can
            // therefore wait for the same sentence to turn up a second time.
            seen->items = items;
            if (message) {
                seen->messages.push_back(*message);
            }
        };
    }

    QString at(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }
    FileBatchSession& session() { return *session_; }
    // Weak on purpose: each session keeps a send function that points at the other one, and two
    // strong pointers would keep both alive for ever.
    std::weak_ptr<FileBatchSession> handle() const { return session_; }

    // Runs through the whole list without stopping at the first hit, because sending the same item
    // twice leaves two rows of one name and the later one is wanted.
    std::optional<FileTransferItem> item(const QString& name) const {
        std::scoped_lock lock(seen_->mutex);
        std::optional<FileTransferItem> found;
        for (const FileTransferItem& item : seen_->items) {
            if (item.name == name) {
                found = item;  // the newest of that name
            }
        }
        return found;
    }
    // False while there is no such row yet, so it can be polled from the moment a request is made.
    // It is also true at once if an earlier transfer of that name already has this status.
    bool hasStatus(const QString& name, const char* status) const {
        const auto found = item(name);
        return found && found->status == QLatin1String(status);
    }
    std::vector<FileTransferItem> items() const {
        std::scoped_lock lock(seen_->mutex);
        return seen_->items;
    }
    QStringList messages() const {
        std::scoped_lock lock(seen_->mutex);
        return seen_->messages;
    }
    // Only queues the request and returns; the caller has to wait for its effect. Sources are
    // given relative to the device's folder, and the task holds the session strongly so that it is
    // still there when its turn comes.
    void enqueue(const QStringList& relatives, std::optional<QString> destination = std::nullopt,
                 std::function<void()> cleanup = nullptr) {
        QStringList sources;
        for (const QString& relative : relatives) {
            sources.push_back(at(relative));
        }
        session_->queue().async([session = session_, sources, destination, cleanup] {
            session->enqueue(sources, std::nullopt, destination, cleanup);
        });
    }
    // Asks the peer for `path`, which starts with the name of one of the peer's folders, such as
    // "Brimvale/shared". `destination` names a folder on this device.
    void download(const QString& path, std::optional<QString> destination = std::nullopt) {
        session_->queue().async(
            [session = session_, path, destination] { session->requestDownload(path, destination); });
    }

private:
    QString root_;
    SharedRoots roots_;
    std::shared_ptr<FileBatchSession> session_;
    // Kept apart from the device and shared with the report callback, which may run on another
    // thread; each access takes the mutex.
    struct Seen {
        std::mutex mutex;
        std::vector<FileTransferItem> items;
        QStringList messages;
    };
    std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
};

// Makes the parent folders as well, so tests can name nested files without preparing the tree.
void writeTestFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    testing::writeFile(path, content);
}

// Predictable content without storing it: byte i is (i * 31 + seed) mod 256, so seed 3 starts 3,
// 34, 65 and i = 9 wraps to 26. Calling it again with the same arguments gives the expected
// content for a comparison.
QByteArray patterned(qsizetype size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 31 + seed) & 0xff);
    }
    return bytes;
}

// Every file below a folder with its content's digest, and every folder, links not followed.
QStringList treeOf(const QString& folder) {
    QStringList lines;
    // Hidden entries are asked for because the trees under test contain names with a leading dot,
    // including the ".incoming-v2" staging folder; without the flag leftovers there would go
    // unnoticed.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Cuts off the folder but keeps the slash after it, so lines read "/data/" for a folder
        // and "/data/big.bin " plus the digest for a file. Trees below different folders can then
        // be compared directly.
        const QString relative = path.mid(folder.size());
        lines.push_back(info.isDir()
                            ? relative + QLatin1Char('/')
                            : relative + QLatin1Char(' ') + Sha256::hexDigest(testing::readFile(path)));
    }
    // The iterator promises no order, so two equal trees could otherwise give different lists.
    lines.sort();
    return lines;
}

// Two devices whose batch sessions talk through the envelope's encoding, as over a link.
class BatchPair : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        here_ = std::make_unique<BatchDevice>(dir_.filePath(QStringLiteral("here")), clock_);
        there_ = std::make_unique<BatchDevice>(dir_.filePath(QStringLiteral("there")), clock_);
    }

    // Each log is named after the direction of travel: `there_` sends through the link that leads
    // to `here_` and is logged in `toHere_`. The empty sync after each attach waits for its turn
    // on that session's queue, so the first side is ready before the second begins. Each policy
    // belongs to the device it is named after.
    void attach(FileSharingPolicy herePolicy = {}, FileSharingPolicy therePolicy = {},
                const QString& scope = kScopeA) {
        // The receiving side listens before the sending side starts: what arrives before a session
        // is attached is dropped, as on a link whose other end has not yet said "welcome".
        there_->session().attach(scope, link(*here_, toHere_), therePolicy);
        there_->session().queue().sync([] {});
        here_->session().attach(scope, link(*there_, toThere_), herePolicy);
        here_->session().queue().sync([] {});
    }
    // Leaves the logs as they are. A test that attaches again must clear `cut` itself, and
    // `delivered` too if it wants to count only the new messages.
    void detach() {
        here_->session().detach();
        there_->session().detach();
    }

    // The send function for one direction. It notes the message before handing it over, so finding
    // an "ack2" in a log shows that it was sent, not that the other side has dealt with it. The
    // lock is released before `receive`, so the peer's work doesn't run under it.
    FileBatchSession::Send link(BatchDevice& to, std::shared_ptr<BatchLinkLog> log) {
        return [peer = to.handle(), log](const TolmMessage& message) {
            // Encoding and decoding again makes the peer work from what the wire format carries; a
            // field that is not encoded would be lost here as on a real link.
            const TolmMessage received = TolmMessage::decoded(message.encoded());
            {
                std::scoped_lock lock(log->mutex);
                if (log->cut) {
                    return;
                }
                // The counter is touched only for chunks, and only while it is not negative. Set
                // to 2, it compares 2 and then 1 with zero and lets both chunks pass; the third
                // compares 0, cuts the line and is itself dropped. Offers and other messages pass
                // uncounted until then.
                if (received.file->op == QLatin1String("chunk2") && log->chunksLeft >= 0 &&
                    log->chunksLeft-- == 0) {
                    log->cut = true;
                    return;
                }
                log->delivered.push_back(*received.file);
            }
            // A session that has gone simply receives nothing, as on a link whose far end has
            // closed.
            if (const auto session = peer.lock()) {
                session->receive(*received.file);
            }
        };
    }

    // A folder of two files whose first has arrived and whose second is half way when the
    // receiver cancels; `meanwhile` runs on the receiver's files just before.
    void sendPayloadAndCancelHalfWay(const std::function<void()>& meanwhile) {
        // The file of 5 bytes takes one chunk and b.bin takes ten, so a limit of three stops the
        // batch with one file placed and one partly staged. A failed ASSERT in here leaves only
        // this helper, not the test that called it.
        writeTestFile(here_->at(QStringLiteral("Documents/Payload/a.txt")), "first");
        writeTestFile(here_->at(QStringLiteral("Documents/Payload/b.bin")), patterned(10 * 32'768, 5));
        writeTestFile(there_->at(QStringLiteral("Brimvale/kept.txt")), "theirs");
        toThere_->chunksLeft = 3;  // a.txt whole, then two chunks of b.bin
        attach();
        here_->enqueue({QStringLiteral("Documents/Payload")});
        ASSERT_TRUE(waitUntil([&] { return toHere_->all(QStringLiteral("ack2")).size() == 3u; }));
        ASSERT_TRUE(QFile::exists(there_->at(QStringLiteral("Brimvale/Payload/a.txt"))));
        meanwhile();
        const QString batchID = here_->item(QStringLiteral("Payload"))->id;
        {
            // The cut affects only what goes from here to there. It is lifted so that a later send
            // in the same test can get through; the cancel itself travels the other way.
            std::scoped_lock lock(toThere_->mutex);
            toThere_->cut = false;
            toThere_->chunksLeft = -1;
        }
        // The id was read from the sender's row but works on the receiver, since both sides know
        // the batch by the same id.
        there_->session().cancel(batchID);
        ASSERT_TRUE(waitUntil([&] { return there_->hasStatus(QStringLiteral("Payload"), "Canceled"); }));
        ASSERT_TRUE(waitUntil(
            [&] { return here_->hasStatus(QStringLiteral("Payload"), "Canceled by the other device"); }));
    }

    // Covers the cases a tree can get wrong: a hidden file, a file that is left out of the batch,
    // one of several chunks, one without content, and a folder with nothing in it. The totals and
    // record counts in the test that uses it depend on exactly these entries.
    void writeTree() {
        writeTestFile(here_->at(QStringLiteral("Documents/Project/readme.md")), "# Project\n");
        writeTestFile(here_->at(QStringLiteral("Documents/Project/.hidden")), "hidden");
        writeTestFile(here_->at(QStringLiteral("Documents/Project/.DS_Store")), "junk");
        writeTestFile(here_->at(QStringLiteral("Documents/Project/data/big.bin")), patterned(200'000, 3));
        writeTestFile(here_->at(QStringLiteral("Documents/Project/data/empty")), "");
        QDir().mkpath(here_->at(QStringLiteral("Documents/Project/empty folder")));
    }

    // Declared before the devices, so it is destroyed after them and the folder is still there
    // while they let go of their sessions.
    QTemporaryDir dir_;
    std::shared_ptr<std::atomic<BatchClock::rep>> clock_ = std::make_shared<std::atomic<BatchClock::rep>>(
        std::chrono::duration_cast<BatchClock::duration>(std::chrono::hours(1)).count());
    std::shared_ptr<BatchLinkLog> toThere_ = std::make_shared<BatchLinkLog>();
    std::shared_ptr<BatchLinkLog> toHere_ = std::make_shared<BatchLinkLog>();
    std::unique_ptr<BatchDevice> here_;
    std::unique_ptr<BatchDevice> there_;
};

// The first half checks content, mode bits and journal of one copy; the second sends the unchanged
// tree again, which yields the same batch id but needs a place and a row of its own.
TEST_F(BatchPair, AFolderTreeArrivesWholeAndASecondSendIsPlacedUnderANumberedName) {
    writeTree();
    attach();
    // Atomic because the cleanup may run on a thread other than the test's.
    std::atomic<int> cleanups = 0;
    here_->enqueue({QStringLiteral("Documents/Project")}, std::nullopt, [&cleanups] { ++cleanups; });
    ASSERT_TRUE(waitUntil([&] { return here_->hasStatus(QStringLiteral("Project"), "Sent"); }));
    ASSERT_TRUE(waitUntil([&] { return there_->hasStatus(QStringLiteral("Project"), "Received"); }));
    EXPECT_EQ(cleanups, 1);

    QStringList expected = treeOf(here_->at(QStringLiteral("Documents/Project")));
    // The ".DS_Store" file is not sent, so it must be taken out of the expected tree. The lines
    // start with a slash, hence the one in the prefix.
    expected.removeIf([](const QString& line) { return line.startsWith(QLatin1String("/.DS_Store")); });
    EXPECT_EQ(treeOf(there_->at(QStringLiteral("Brimvale/Project"))), expected);
    const auto received = there_->item(QStringLiteral("Project"));
    EXPECT_EQ(received->url, there_->at(QStringLiteral("Brimvale/Project")));
    // The bytes of big.bin, readme.md and .hidden; folders and the empty file add nothing.
    EXPECT_EQ(received->completed, 200'000 + 10 + 6);
    struct stat info {};
    ASSERT_EQ(
        ::stat(QFile::encodeName(there_->at(QStringLiteral("Brimvale/Project/data/big.bin"))).constData(),
               &info),
        0);
    // None of the execute bits may be set, for owner, group or others.
    EXPECT_EQ(info.st_mode & 0111, 0u);

    // The journal says finished; sending the same tree again places a second copy beside it.
    const QString batchID = received->id;
    const auto journal = FileBatchJournalStore(there_->at(QStringLiteral("Brimvale")), kScopeA).load(batchID);
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->finished, true);
    // Folders have records too: the root, "data" and "empty folder", plus readme.md, .hidden,
    // big.bin and the empty file.
    EXPECT_EQ(journal->records.size(), 7u);
    here_->enqueue({QStringLiteral("Documents/Project")});
    // Waits for a file that only the second send can create. The first send's row already says
    // "Received", so waiting for the status alone could succeed before the second copy has begun.
    ASSERT_TRUE(waitUntil(
        [&] { return QFile::exists(there_->at(QStringLiteral("Brimvale/Project (1)/data/big.bin"))); }));
    ASSERT_TRUE(waitUntil([&] { return there_->hasStatus(QStringLiteral("Project"), "Received"); }));
    EXPECT_EQ(treeOf(there_->at(QStringLiteral("Brimvale/Project (1)"))), expected);

    // Each send keeps a history row of its own on both sides, though the wire gives both the same
    // id: the second copy's row leads to the second copy.
    ASSERT_TRUE(waitUntil([&] { return here_->hasStatus(QStringLiteral("Project"), "Sent"); }));
    // Shortens a row to the start of its id, its status and the last part of its path. A row
    // without a path ends in a space, which is why the sender's expected rows do.
    const auto rows = [](const std::vector<FileTransferItem>& items) {
        QStringList found;
        for (const FileTransferItem& item : items) {
            found.push_back(item.id.left(8) + QLatin1Char(' ') + item.status + QLatin1Char(' ') +
                            item.url.value_or(QString()).section(QLatin1Char('/'), -1));
        }
        return found;
    };
    const QString id = batchID.left(8);
    EXPECT_EQ(rows(here_->items()),
              (QStringList{id + QStringLiteral(" Sent "), id + QStringLiteral(" Sent ")}));
    EXPECT_EQ(rows(there_->items()), (QStringList{id + QStringLiteral(" Received Project"),
                                                  id + QStringLiteral(" Received Project (1)")}));
}

TEST_F(BatchPair, ALinkCutHalfWayResumesFromThePartFilesLengthWithoutResendingWhatArrived) {
    // 327'780 bytes make ten full chunks and a tail of 100 bytes, eleven in all; five get through
    // before the cut.
    writeTestFile(here_->at(QStringLiteral("Documents/movie.bin")), patterned(10 * 32'768 + 100, 9));
    toThere_->chunksLeft = 5;
    attach();
    here_->enqueue({QStringLiteral("Documents/movie.bin")});
    ASSERT_TRUE(waitUntil([&] {
        std::scoped_lock lock(toThere_->mutex);
        return toThere_->cut;
    }));
    ASSERT_TRUE(waitUntil([&] { return toHere_->all(QStringLiteral("ack2")).size() == 5u; }));
    detach();
    ASSERT_TRUE(waitUntil([&] {
        return here_->hasStatus(QStringLiteral("movie.bin"),
                                "Paused. Reconnect to the same device to resume.") &&
               there_->hasStatus(QStringLiteral("movie.bin"), "Paused. Select the same source to resume.");
    }));
    const QString batchID = here_->item(QStringLiteral("movie.bin"))->id;
    // The part file is named after the item's id, which is derived from the batch id and the
    // entry's path. The test can therefore find it without asking the session.
    const QString part =
        FileBatchJournalStore(there_->at(QStringLiteral("Brimvale")), kScopeA).stagingFolder(batchID) +
        QLatin1Char('/') + FileBatchSession::itemID(batchID, QStringLiteral("movie.bin")) +
        QStringLiteral(".part");
    EXPECT_EQ(QFileInfo(part).size(), 5 * 32'768);

    {
        std::scoped_lock lock(toThere_->mutex);
        toThere_->cut = false;
        toThere_->chunksLeft = -1;
        // Forgets the first connection's messages, so the count below covers only what was sent
        // after the resume. No new request is made: attaching again is enough to continue the
        // waiting batch.
        toThere_->delivered.clear();
    }
    attach();
    ASSERT_TRUE(waitUntil([&] { return here_->hasStatus(QStringLiteral("movie.bin"), "Sent"); }));
    EXPECT_EQ(testing::readFile(there_->at(QStringLiteral("Brimvale/movie.bin"))),
              patterned(10 * 32'768 + 100, 9));
    const std::vector<FileWire> chunks = toThere_->all(QStringLiteral("chunk2"));
    ASSERT_EQ(chunks.size(), 6u);  // five chunks and the tail, nothing that had arrived
    EXPECT_EQ(chunks.front().offset, 5 * 32'768);
    // The part file is gone once its content has been placed under the final name.
    EXPECT_FALSE(QFile::exists(part));
}

TEST_F(BatchPair, APartFileThatNoLongerMatchesTheSourceIsResetAndSentFromTheStart) {
    writeTestFile(here_->at(QStringLiteral("Documents/notes.txt")), patterned(100'000, 1));
    toThere_->chunksLeft = 1;
    attach();
    here_->enqueue({QStringLiteral("Documents/notes.txt")});
    ASSERT_TRUE(waitUntil([&] { return toHere_->all(QStringLiteral("ack2")).size() == 1u; }));
    const QString batchID = here_->item(QStringLiteral("notes.txt"))->id;
    const QString part =
        FileBatchJournalStore(there_->at(QStringLiteral("Brimvale")), kScopeA).stagingFolder(batchID) +
        QLatin1Char('/') + FileBatchSession::itemID(batchID, QStringLiteral("notes.txt")) +
        QStringLiteral(".part");
    // The receiving side acknowledges a chunk before its queue has written it, and a cut link
    // drops what is still unwritten: the link stays until the chunk is in the part file.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(part).size() >= 32'768; }));
    detach();
    ASSERT_TRUE(waitUntil([&] {
        return here_->hasStatus(QStringLiteral("notes.txt"),
                                "Paused. Reconnect to the same device to resume.");
    }));
    // Changes one byte and leaves the length alone, so the stored size still looks right and only
    // comparing digests can show the difference.
    QByteArray spoiled = testing::readFile(part);
    spoiled[10] = static_cast<char>(spoiled[10] ^ 0x55);
    writeTestFile(part, spoiled);
    {
        std::scoped_lock lock(toThere_->mutex);
        toThere_->cut = false;
        toThere_->chunksLeft = -1;
    }
    attach();
    ASSERT_TRUE(waitUntil([&] { return there_->hasStatus(QStringLiteral("notes.txt"), "Received"); }));
    // The reset is logged on the way to the receiver, so it is the sending side that finds the
    // mismatch and orders the restart. The log was not cleared, so this is the count for the whole
    // test.
    EXPECT_EQ(toThere_->all(QStringLiteral("reset2")).size(), 1u);
    EXPECT_EQ(testing::readFile(there_->at(QStringLiteral("Brimvale/notes.txt"))), patterned(100'000, 1));
}

TEST_F(BatchPair, PausingEitherSideHoldsTheBatchAndResumingFinishesIt) {
    writeTestFile(here_->at(QStringLiteral("Documents/a.bin")), patterned(40 * 32'768, 4));
    toThere_->chunksLeft = 2;
    attach();
    here_->enqueue({QStringLiteral("Documents/a.bin")});
    ASSERT_TRUE(waitUntil([&] { return toHere_->all(QStringLiteral("ack2")).size() == 2u; }));
    const QString batchID = here_->item(QStringLiteral("a.bin"))->id;
    {
        std::scoped_lock lock(toThere_->mutex);
        toThere_->cut = false;  // the chunk that was cut never arrives: its ack is a late reply
        toThere_->chunksLeft = -1;
    }
    there_->session().setPaused(batchID, true);
    // Both rows must show the pause before it is lifted; resuming sooner could finish the transfer
    // without the pause having reached the other side.
    ASSERT_TRUE(waitUntil([&] { return here_->hasStatus(QStringLiteral("a.bin"), "Paused"); }));
    ASSERT_TRUE(waitUntil([&] { return there_->item(QStringLiteral("a.bin"))->paused; }));
    there_->session().setPaused(batchID, false);
    ASSERT_TRUE(waitUntil([&] { return there_->hasStatus(QStringLiteral("a.bin"), "Received"); }));
    EXPECT_EQ(testing::readFile(there_->at(QStringLiteral("Brimvale/a.bin"))), patterned(40 * 32'768, 4));
}

TEST_F(BatchPair, CancellingRemovesTheStagingAndTheNextOfferIsRefused) {
    writeTestFile(here_->at(QStringLiteral("Documents/a.bin")), patterned(10 * 32'768, 4));
    toThere_->chunksLeft = 2;
    attach();
    here_->enqueue({QStringLiteral("Documents/a.bin")});
    ASSERT_TRUE(waitUntil([&] { return toHere_->all(QStringLiteral("ack2")).size() == 2u; }));
    const QString batchID = here_->item(QStringLiteral("a.bin"))->id;
    {
        std::scoped_lock lock(toThere_->mutex);
        toThere_->cut = false;
        toThere_->chunksLeft = -1;
    }
    there_->session().cancel(batchID);
    ASSERT_TRUE(
        waitUntil([&] { return here_->hasStatus(QStringLiteral("a.bin"), "Canceled by the other device"); }));
    ASSERT_TRUE(waitUntil([&] { return there_->hasStatus(QStringLiteral("a.bin"), "Canceled"); }));
    // The whole staging folder of the batch has to go, not just the part file in it.
    EXPECT_FALSE(QFile::exists(
        FileBatchJournalStore(there_->at(QStringLiteral("Brimvale")), kScopeA).stagingFolder(batchID)));
    EXPECT_FALSE(QFile::exists(there_->at(QStringLiteral("Brimvale/a.bin"))));
}

TEST_F(BatchPair, CancellingRemovesWhatTheBatchPlacedSoTheRetryKeepsItsName) {
    sendPayloadAndCancelHalfWay([] {});
    // Comparing the complete listing catches anything left behind. Only the staging area's two
    // outer folders and the file that was there before may remain; the batch's own staging and the
    // placed "Payload" folder are gone.
    EXPECT_EQ(treeOf(there_->at(QStringLiteral("Brimvale"))),
              (QStringList{QStringLiteral("/.incoming-v2/"),
                           QStringLiteral("/.incoming-v2/") + kScopeA + QLatin1Char('/'),
                           QStringLiteral("/kept.txt ") + Sha256::hexDigest(QByteArray("theirs"))}));

    here_->enqueue({QStringLiteral("Documents/Payload")});
    // The cancelled row says something else, so here "Sent" can only come from the retry. Had the
    // old folder stayed, the retry would have been placed as "Payload (1)".
    ASSERT_TRUE(waitUntil([&] { return here_->hasStatus(QStringLiteral("Payload"), "Sent"); }));
    EXPECT_EQ(treeOf(there_->at(QStringLiteral("Brimvale/Payload"))),
              treeOf(here_->at(QStringLiteral("Documents/Payload"))));
    EXPECT_FALSE(QFile::exists(there_->at(QStringLiteral("Brimvale/Payload (1)"))));
}

TEST_F(BatchPair, CancellingKeepsWhatElseWasPutInTheBatchsFolder) {
    // The extra file is written after a.txt has been placed and before the cancel. The expected
    // list then shows both halves of the rule: a.txt is removed, and the folder stays because it
    // still holds something the batch did not bring.
    sendPayloadAndCancelHalfWay(
        [&] { writeTestFile(there_->at(QStringLiteral("Brimvale/Payload/mine.txt")), "mine"); });
    EXPECT_EQ(treeOf(there_->at(QStringLiteral("Brimvale/Payload"))),
              QStringList{QStringLiteral("/mine.txt ") + Sha256::hexDigest(QByteArray("mine"))});
    EXPECT_EQ(testing::readFile(there_->at(QStringLiteral("Brimvale/kept.txt"))), QByteArray("theirs"));
}

// With every category on at debug level, a file's bytes, raw or as the Base64 the chunks carry,
// never reach the log on either side.
TEST_F(BatchPair, AFilesContentNeverReachesTheLogs) {
    QByteArray content;
    // Repeats the marker on every line until there are at least three chunks' worth, so raw
    // content logged from any part of the file would show it.
    for (int i = 0; content.size() < 3 * 32'768; ++i) {
        content += "file secret " + QByteArray::number(i) + " 9KX-44Q\n";
    }
    writeTestFile(here_->at(QStringLiteral("Documents/secret.txt")), content);
    const testing::CapturedLog log;
    attach();
    here_->enqueue({QStringLiteral("Documents/secret.txt")});
    ASSERT_TRUE(waitUntil([&] { return there_->hasStatus(QStringLiteral("secret.txt"), "Received"); }));
    EXPECT_EQ(testing::readFile(there_->at(QStringLiteral("Brimvale/secret.txt"))), content);
    // Without this the empty results below would prove nothing, as they would also come from a log
    // that captures no debug lines.
    EXPECT_TRUE(log.catchesDebugLines());
    EXPECT_EQ(log.linesWith(QStringLiteral("9KX-44Q")), QStringList());
    const QString base64 = QString::fromLatin1(content.toBase64());
    // The step is 32'768 / 3 * 4 = 43'688 characters, which stand for 32'766 bytes, so the samples
    // lie about one chunk apart. The condition keeps each sample at its full 24 characters; a
    // shorter one could match an unrelated line.
    for (qsizetype at = 0; at + 24 <= base64.size(); at += 32'768 / 3 * 4) {
        EXPECT_EQ(log.linesWith(base64.mid(at, 24)), QStringList()) << at;
    }
}

TEST_F(BatchPair, DownloadsComeOnlyFromBrimvaleUnlessFoldersAreShared) {
    writeTestFile(there_->at(QStringLiteral("Brimvale/shared/one.txt")), "one");
    writeTestFile(there_->at(QStringLiteral("Desktop/secret.txt")), "secret");
    attach();
    here_->download(QStringLiteral("Brimvale/shared"));
    ASSERT_TRUE(waitUntil([&] { return here_->hasStatus(QStringLiteral("shared"), "Received"); }));
    EXPECT_EQ(testing::readFile(here_->at(QStringLiteral("Brimvale/shared/one.txt"))), QByteArray("one"));

    here_->download(QStringLiteral("Desktop/secret.txt"));
    ASSERT_TRUE(waitUntil(
        [&] { return here_->messages().contains(QStringLiteral("Only shared folders are accessible.")); }));
    // A hidden name is refused even inside the default folder, and with the same sentence, so the
    // test waits for its second appearance.
    here_->download(QStringLiteral("Brimvale/.hidden"));
    ASSERT_TRUE(waitUntil(
        [&] { return here_->messages().count(QStringLiteral("Only shared folders are accessible.")) == 2; }));

    detach();
    // The policy that changes is that of the device being asked. The requesting side keeps the
    // default one and may still choose "Documents" as its own destination.
    attach({}, FileSharingPolicy{true, false});
    here_->download(QStringLiteral("Desktop/secret.txt"), QStringLiteral("Documents"));
    ASSERT_TRUE(waitUntil([&] { return here_->hasStatus(QStringLiteral("secret.txt"), "Received"); }));
    EXPECT_EQ(testing::readFile(here_->at(QStringLiteral("Documents/secret.txt"))), QByteArray("secret"));
}

TEST_F(BatchPair, AnUnrequestedBatchLandsOnlyInTheDefaultFolderUnlessFoldersAreShared) {
    writeTestFile(here_->at(QStringLiteral("Documents/a.txt")), "a");
    attach();
    here_->enqueue({QStringLiteral("Documents/a.txt")}, QStringLiteral("Documents"));
    // The receiver's refusal comes back as the status of the sender's row, so the sender learns
    // why nothing was placed.
    ASSERT_TRUE(waitUntil([&] {
        return here_->hasStatus(QStringLiteral("a.txt"),
                                "Choose a receiving folder after updating both devices.");
    }));
    EXPECT_FALSE(QFile::exists(there_->at(QStringLiteral("Documents/a.txt"))));

    detach();
    // A policy is handed over with attach, so changing it takes a new connection. The same file
    // and destination are accepted now.
    attach({}, FileSharingPolicy{true, false});
    here_->enqueue({QStringLiteral("Documents/a.txt")}, QStringLiteral("Documents"));
    ASSERT_TRUE(waitUntil([&] { return there_->hasStatus(QStringLiteral("a.txt"), "Received"); }));
    EXPECT_EQ(testing::readFile(there_->at(QStringLiteral("Documents/a.txt"))), QByteArray("a"));
}

TEST_F(BatchPair, SendingLimitsRefuseTheWholeRequestWithTheirSentence) {
    attach();
    // Ends up with 33 folders nested below the chosen one, which is past the supported depth.
    QString deep = QStringLiteral("Documents/deep");
    for (int i = 0; i < 33; ++i) {
        deep += QStringLiteral("/d");
    }
    QDir().mkpath(here_->at(deep));
    ::symlink("/etc/passwd", QFile::encodeName(here_->at(QStringLiteral("Documents/link"))).constData());
    // An empty folder with this ending is enough: it is refused by its name, not by what is
    // inside.
    QDir().mkpath(here_->at(QStringLiteral("Documents/Tool.app")));
    struct Case {
        QString source;
        QString sentence;
    };
    const Case cases[] = {
        {QStringLiteral("Documents/deep"),
         QStringLiteral("The folder depth, item count or names exceed supported limits.")},
        {QStringLiteral("Documents/link"), QStringLiteral("Cannot send links or app packages: link")},
        {QStringLiteral("Documents/Tool.app"), QStringLiteral("Cannot send links or app packages: Tool.app")},
    };
    for (const Case& c : cases) {
        here_->enqueue({c.source});
        // Messages are kept from one case to the next, but each sentence is different, so an
        // earlier refusal cannot satisfy a later wait.
        ASSERT_TRUE(waitUntil([&] { return here_->messages().contains(c.sentence); }))
            << c.sentence.toStdString();
    }
    // A refused request leaves no row behind, only its message.
    EXPECT_FALSE(here_->item(QStringLiteral("deep")));
    // Detaching the sender alone is enough to have the next request refused.
    here_->session().detach();
    writeTestFile(here_->at(QStringLiteral("Documents/a.txt")), "a");
    here_->enqueue({QStringLiteral("Documents/a.txt")});
    ASSERT_TRUE(waitUntil([&] {
        return here_->messages().contains(
            QStringLiteral("Not connected, or more than 100 items are queued."));
    }));
}

// The receiver's syncs, held until the test lets them go.
struct SyncGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int synced = 0;

    // The returned function holds a plain pointer to the gate, so the gate must outlive every sync
    // made through it. The mutex is held during the fsync as well, so syncs run one after the
    // other.
    std::function<int(int)> hook() {
        return [this](int fd) {
            std::unique_lock lock(mutex);
            // The condition is tested before waiting, so a sync that comes after the release goes
            // straight through.
            changed.wait(lock, [this] { return open; });
            ++synced;
            return ::fsync(fd);
        };
    }
    // The gate stays open from then on, and a second call changes nothing. The test relies on
    // that, since it releases once itself and once more on leaving.
    void release() {
        std::scoped_lock lock(mutex);
        open = true;
        changed.notify_all();
    }
};

// Files are placed and the next one offered before they are synced, but the journal claims
// none of them, and the receipt of the batch is not sent, until they are.
TEST_F(BatchPair, AReceivedFileIsClaimedCompleteOnlyOnceSyncedAndTheReceiptWaitsForIt) {
    SyncGate gate;
    // Opens the gate on every way out of the test. A failed ASSERT returns early, and a sync still
    // held at that point would otherwise wait for ever.
    struct Release {
        SyncGate& gate;
        ~Release() { gate.release(); }
    } releaseAtEnd{gate};
    // Replaces the receiver made by SetUp. This has to come before attach, because the link takes
    // its handle to the peer's session at that moment.
    there_ = std::make_unique<BatchDevice>(dir_.filePath(QStringLiteral("there")), clock_, gate.hook());
    writeTestFile(here_->at(QStringLiteral("Documents/Pair/one.txt")), "one");
    writeTestFile(here_->at(QStringLiteral("Documents/Pair/two.bin")), patterned(3 * 32'768 + 5, 2));
    attach();
    here_->enqueue({QStringLiteral("Documents/Pair")});
    // The sender has reached the end of the batch while the first sync is still held, which shows
    // that syncing does not hold up the transfer.
    ASSERT_TRUE(waitUntil([&] { return toThere_->all(QStringLiteral("batchDone2")).size() == 1u; }));
    // One for the folder and one for each of its two files.
    EXPECT_EQ(toHere_->all(QStringLiteral("done2")).size(), 3u);
    EXPECT_EQ(testing::readFile(there_->at(QStringLiteral("Brimvale/Pair/one.txt"))), QByteArray("one"));

    const QString batchID = here_->item(QStringLiteral("Pair"))->id;
    // Reads the journal from disk through a store of its own, so the checks see what a restarted
    // session would find, not what the running one has in memory.
    const FileBatchJournalStore store(there_->at(QStringLiteral("Brimvale")), kScopeA);
    const auto held = store.load(batchID);
    ASSERT_TRUE(held);
    for (const auto& [path, record] : held->records) {
        EXPECT_FALSE(record.complete) << path.toStdString() << " claimed before it was synced";
    }
    // An absent value counts as not finished, just like an explicit false.
    EXPECT_FALSE(held->finished.value_or(false));
    EXPECT_TRUE(toHere_->all(QStringLiteral("batchAck2")).empty());

    gate.release();
    ASSERT_TRUE(waitUntil([&] { return there_->hasStatus(QStringLiteral("Pair"), "Received"); }));
    ASSERT_TRUE(waitUntil([&] { return here_->hasStatus(QStringLiteral("Pair"), "Sent"); }));
    const auto settled = store.load(batchID);
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->finished, true);
    EXPECT_EQ(settled->records.size(), 3u);
    for (const auto& [path, record] : settled->records) {
        EXPECT_TRUE(record.complete) << path.toStdString();
    }
    std::scoped_lock lock(gate.mutex);
    // A lower bound, because further syncs are allowed; fewer than three would mean that one of
    // the entries was claimed without its own.
    EXPECT_GE(gate.synced, 3) << "both files and the folder that lists them";
}

// A sync that fails leaves the journal claiming nothing it covered, and the batch is not
// confirmed to the sender.
TEST_F(BatchPair, AFailedSyncIsNeverClaimedAndTheBatchIsNotConfirmed) {
    // Fails the way fsync does, with -1 and errno set, on every call.
    there_ = std::make_unique<BatchDevice>(dir_.filePath(QStringLiteral("there")), clock_, [](int) {
        errno = EIO;
        return -1;
    });
    writeTestFile(here_->at(QStringLiteral("Documents/Pair/one.txt")), "one");
    writeTestFile(here_->at(QStringLiteral("Documents/Pair/two.txt")), "two");
    attach();
    here_->enqueue({QStringLiteral("Documents/Pair")});
    ASSERT_TRUE(waitUntil([&] { return toHere_->all(QStringLiteral("error2")).size() == 1u; }));
    const QString batchID = here_->item(QStringLiteral("Pair"))->id;
    // The row may not have settled when the error is logged, since the log is written before the
    // sender handles the message. Only an inactive row has a final status to check.
    ASSERT_TRUE(waitUntil([&] {
        const auto item = here_->item(QStringLiteral("Pair"));
        return item && !item->active;
    }));
    EXPECT_NE(here_->item(QStringLiteral("Pair"))->status, QStringLiteral("Sent"));
    EXPECT_TRUE(toHere_->all(QStringLiteral("batchAck2")).empty());
    EXPECT_FALSE(there_->hasStatus(QStringLiteral("Pair"), "Received"));
    const auto journal = FileBatchJournalStore(there_->at(QStringLiteral("Brimvale")), kScopeA).load(batchID);
    ASSERT_TRUE(journal);
    EXPECT_FALSE(journal->finished.value_or(false));
    for (const auto& [path, record] : journal->records) {
        EXPECT_FALSE(record.complete) << path.toStdString();
    }
}

TEST_F(BatchPair, TheSameSourceGivesTheSameIdAndAnyChangeGivesANewOne) {
    attach();
    writeTestFile(here_->at(QStringLiteral("Documents/a.txt")), "a");
    // The offer still crosses, since only chunks are counted; the file's single chunk then cuts
    // the line. That is why exactly one offer is found further down.
    toThere_->chunksLeft = 0;  // nothing gets through: the batches stay pending
    here_->enqueue({QStringLiteral("Documents/a.txt")});
    here_->enqueue({QStringLiteral("Documents/a.txt")});
    here_->enqueue({QStringLiteral("Documents/a.txt")}, QStringLiteral("Brimvale"));
    // The first batch holds the line; the second request added nothing, the third (another
    // destination) is a batch of its own.
    ASSERT_TRUE(waitUntil([&] { return here_->items().size() == 2u; }));
    const std::vector<FileTransferItem> items = here_->items();
    EXPECT_NE(items[0].id, items[1].id);
    EXPECT_TRUE(FileBatchSession::isBatchID(items[0].id));
    const std::vector<FileWire> offers = toThere_->all(QStringLiteral("offer2"));
    ASSERT_EQ(offers.size(), 1u);
    // The id on the wire belongs to the entry, not the batch, and can be worked out from the batch
    // id and the path alone.
    EXPECT_EQ(offers.front().id, FileBatchSession::itemID(items[0].id, QStringLiteral("a.txt")));

    // The new content is also one byte long, so the size alone could not tell the two apart, yet
    // the request must give a third row.
    writeTestFile(here_->at(QStringLiteral("Documents/a.txt")), "b");
    here_->enqueue({QStringLiteral("Documents/a.txt")});
    ASSERT_TRUE(waitUntil([&] { return here_->items().size() == 3u; }));
}

}  // namespace
}  // namespace brimvale
