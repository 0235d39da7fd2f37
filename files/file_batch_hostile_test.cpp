/*
 * Tests the receiving side of batch transfers against a peer that breaks the rules, and the saved
 * journal against damaged or oversized content. The first fixture runs a real session on a
 * temporary folder: `exchange` hands it messages, waits for it and returns the answers, while
 * listings of a folder called "outside" show whether anything escaped. The second fixture needs no
 * session and calls the journal functions and the store directly on files it writes itself.
 */
#include "files/file_batch_journal.h"
#include "files/file_batch_session.h"

#include "core/json_error.h"
#include "link/wire/tolm_error.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/sha256.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

#include <unistd.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Scope and batch both have the form of 64 hexadecimal digits; the digits differ, so the two
// levels of the staging path can be told apart.
const QString kProbeScope = QString(64, QLatin1Char('5'));
const QString kProbeBatch = QString(64, QLatin1Char('c'));

QString digestOf(const QByteArray& bytes) {
    return Sha256::hexDigest(bytes);
}

// A batch session facing a scripted peer: the test plays the peer and reads the answers.
class BatchHostilePeer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"Brimvale", "Documents", "outside"}) {
            QDir(dir_.path()).mkpath(QString::fromLatin1(name));
        }
        // The "outside" folder is no receiving folder and is reachable only through the link
        // placed in "Brimvale" below.
        testing::writeFile(at(QStringLiteral("outside/secret.txt")), "secret");
        testing::writeFile(at(QStringLiteral("Brimvale/kept.txt")), "kept");
        ::symlink(QFile::encodeName(at(QStringLiteral("outside"))).constData(),
                  QFile::encodeName(at(QStringLiteral("Brimvale/link"))).constData());
        FileBatchSession::Dependencies dependencies;
        dependencies.tick = false;
        session_ = FileBatchSession::make(at(QStringLiteral("Brimvale")),
                                          {{QStringLiteral("Brimvale"), at(QStringLiteral("Brimvale"))},
                                           {QStringLiteral("Documents"), at(QStringLiteral("Documents"))}},
                                          nullptr, dependencies);
        // The callback holds its own share of the replies, so they stay alive as long as the
        // session may call it. Encoding and decoding each message again means that the tests judge
        // what a peer would read from the wire, not the object the session built.
        session_->attach(kProbeScope, [replies = replies_](const TolmMessage& message) {
            std::scoped_lock lock(replies->mutex);
            replies->wires.push_back(*TolmMessage::decoded(message.encoded()).file);
        });
        // Taken once the fixture's files are in place, as the state later listings must equal.
        outsideBefore_ = outsideTree();
    }

    QString at(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

    // One line per item with its path and size, not its bytes. The list is sorted because the
    // iterator promises no order, and links are listed but not entered.
    QStringList outsideTree() const {
        QStringList lines;
        QDirIterator it(at(QStringLiteral("outside")), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            lines.push_back(it.next() + QLatin1Char(' ') + QString::number(it.fileInfo().size()));
        }
        lines.sort();
        return lines;
    }

    // Sends the peer's messages in order and returns every answer once the session is idle.
    std::vector<FileWire> exchange(const std::vector<FileWire>& wires) {
        {
            // The lock ends with this block, before anything is sent: the callback takes the same
            // mutex, and holding it through `sync` would leave the session's answer and this
            // thread waiting for each other.
            std::scoped_lock lock(replies_->mutex);
            replies_->wires.clear();
        }
        for (const FileWire& wire : wires) {
            session_->receive(wire);
        }
        // The empty job gets its turn only after the work queued ahead of it, so the answers are
        // complete when they are copied below.
        session_->queue().sync([] {});
        std::scoped_lock lock(replies_->mutex);
        return replies_->wires;
    }

    // Nothing is checked here, so a test can state sizes, hashes and totals that contradict each
    // other. The id is derived from batch and path, which means that changing either field
    // afterwards leaves a mismatched id unless it is computed again.
    static FileWire offer(const QString& path, std::int64_t size, const QString& hash, bool directory,
                          std::int64_t total, const QString& batch = kProbeBatch) {
        FileWire wire(QStringLiteral("offer2"), FileBatchSession::itemID(batch, path));
        wire.path = path;
        wire.size = size;
        wire.hash = hash;
        wire.batchID = batch;
        wire.directory = directory;
        wire.totalSize = total;
        return wire;
    }
    // `data` goes in as the text given, already in Base64 or deliberately malformed. A chunk
    // carries no path; it belongs to its offer through the same derived id.
    static FileWire chunk(const QString& path, std::int64_t offset, const QString& data) {
        FileWire wire(QStringLiteral("chunk2"), FileBatchSession::itemID(kProbeBatch, path));
        wire.offset = offset;
        wire.data = data.toUtf8();
        wire.batchID = kProbeBatch;
        return wire;
    }

    // Members are destroyed in reverse order, so the fixture lets go of the session before the
    // temporary folder is deleted.
    QTemporaryDir dir_;
    struct Replies {
        std::mutex mutex;
        std::vector<FileWire> wires;
    };
    std::shared_ptr<Replies> replies_ = std::make_shared<Replies>();
    std::shared_ptr<FileBatchSession> session_;
    QStringList outsideBefore_;
};

TEST_F(BatchHostilePeer, EveryHostileMessageEndsInItsSentenceAndTouchesNothingOutside) {
    const QByteArray four("abcd");
    const QString hashOfFour = digestOf(four);
    // Both helpers change a copy and return it, which lets a table row spoil one field of an
    // otherwise valid offer.
    const auto withID = [](FileWire wire, const QString& id) {
        wire.id = id;
        return wire;
    };
    const auto withDestination = [](FileWire wire, const QString& destination) {
        wire.destination = destination;
        return wire;
    };
    // The last wire of a case is the one to be refused; wires before it only prepare the state it
    // needs.
    struct Case {
        const char* name;
        std::vector<FileWire> wires;
        QString sentence;
    };
    const QString invalidOffer = QStringLiteral("Cannot receive invalid file information.");
    const QString invalidData = QStringLiteral("Invalid file data.");
    // Each row aims to break one rule while the others hold. The offer of 2,147,483,649 bytes
    // states a total of 4,294,967,296, so the total is not what fails. The chunk of 32,769 bytes
    // belongs to a file of 40,000, so it does not run past the end. The chunk at offset 2 would
    // end exactly at size 4, but nothing has been received before it. Five bytes for a file of
    // four start at the right offset and only run over.
    const std::vector<Case> cases = {
        {"traversal", {offer(QStringLiteral("../secret.txt"), 4, hashOfFour, false, 4)}, invalidOffer},
        {"absolute path", {offer(QStringLiteral("/etc/passwd"), 4, hashOfFour, false, 4)}, invalidOffer},
        {"NUL in a name", {offer(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), 4, hashOfFour, false, 4)}, invalidOffer},
        {"241-byte name", {offer(QString(241, QLatin1Char('n')), 4, hashOfFour, false, 4)}, invalidOffer},
        {"reserved name", {offer(QStringLiteral("con.txt"), 4, hashOfFour, false, 4)}, invalidOffer},
        {"upper-case hash", {offer(QStringLiteral("a.txt"), 4, hashOfFour.toUpper(), false, 4)}, invalidOffer},
        {"2 GiB and one byte", {offer(QStringLiteral("a.txt"), (std::int64_t{1} << 31) + 1, hashOfFour, false, std::int64_t{1} << 32)}, invalidOffer},
        {"total below size", {offer(QStringLiteral("a.txt"), 4, hashOfFour, false, 3)}, invalidOffer},
        {"folder with a size", {offer(QStringLiteral("F"), 4, QString(), true, 4)}, invalidOffer},
        {"id of another path", {withID(offer(QStringLiteral("a.txt"), 4, hashOfFour, false, 4), QString(64, QLatin1Char('d')))}, invalidOffer},
        {"entry before its root", {offer(QStringLiteral("F/a.txt"), 4, hashOfFour, false, 4)}, QStringLiteral("Create the folder first.")},
        {"symlinked destination", {withDestination(offer(QStringLiteral("a.txt"), 4, hashOfFour, false, 4), QStringLiteral("Brimvale/link"))},
         QStringLiteral("Links and app packages are not supported.")},
        {"unrequested elsewhere", {withDestination(offer(QStringLiteral("a.txt"), 4, hashOfFour, false, 4), QStringLiteral("Documents"))},
         QStringLiteral("Choose a receiving folder after updating both devices.")},
        {"Base64 with a line break", {offer(QStringLiteral("b.txt"), 4, hashOfFour, false, 4), chunk(QStringLiteral("b.txt"), 0, QStringLiteral("YWJj\nZA=="))}, invalidData},
        {"32,769 bytes", {offer(QStringLiteral("c.txt"), 40'000, hashOfFour, false, 40'000), chunk(QStringLiteral("c.txt"), 0, Base64::encode(QByteArray(32'769, 'x')))}, invalidData},
        {"wrong offset", {offer(QStringLiteral("d.txt"), 4, hashOfFour, false, 4), chunk(QStringLiteral("d.txt"), 2, Base64::encode("ab"))}, invalidData},
        {"past the size", {offer(QStringLiteral("e.txt"), 4, hashOfFour, false, 4), chunk(QStringLiteral("e.txt"), 0, Base64::encode("abcde"))}, invalidData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a batch of its own, so no journal of an earlier case answers for it.
        const QString batch = digestOf(c.name);
        std::vector<FileWire> wires = c.wires;
        // Kept across the wires of a case, because a chunk has no path of its own and must get the
        // id of the offer before it.
        QString offeredPath;
        for (FileWire& wire : wires) {
            if (wire.path) {
                offeredPath = *wire.path;
            }
            // Only an id that was right for the shared batch is computed again for the new one.
            // The row with 64 times "d" matches nothing here and keeps its wrong id, which is the
            // very thing it tests.
            if (wire.id == FileBatchSession::itemID(kProbeBatch, offeredPath)) {
                wire.id = FileBatchSession::itemID(batch, offeredPath);
            }
            wire.batchID = batch;
        }
        const std::vector<FileWire> replies = exchange(wires);
        ASSERT_FALSE(replies.empty());
        // The last answer is compared, since a case with a chunk first draws an answer to its
        // valid offer.
        EXPECT_EQ(replies.back().op, QStringLiteral("error2"));
        EXPECT_EQ(replies.back().error.value_or(QString()).toStdString(), c.sentence.toStdString());
        // The error must carry the id of the message that caused it, or the peer could not tell
        // which item failed.
        EXPECT_EQ(replies.back().id, wires.back().id);
        EXPECT_EQ(outsideTree(), outsideBefore_);
    }
    // Checked once after all cases: the file that was there before is intact, and the offer that
    // named "Documents" without being asked for left nothing there.
    EXPECT_EQ(testing::readFile(at(QStringLiteral("Brimvale/kept.txt"))), QByteArray("kept"));
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("Documents/a.txt"))));
}

TEST_F(BatchHostilePeer, FinishBeforeTheLastByteEmptiesThePartFileAndTheNextOfferStartsAtZero) {
    const QByteArray content("abcdefgh");
    const FileWire offered = offer(QStringLiteral("f.txt"), 8, digestOf(content), false, 8);
    // The finish states the correct hash of all eight bytes, so the verification can fail only
    // because four of them never came.
    FileWire finish(QStringLiteral("finish2"), offered.id);
    finish.hash = digestOf(content);
    finish.batchID = kProbeBatch;
    // One answer per message, in order: the offer's, the chunk's and the finish's, so the
    // verification error is at index 2.
    std::vector<FileWire> replies = exchange({offered, chunk(QStringLiteral("f.txt"), 0, Base64::encode("abcd")), finish});
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[2].error, QStringLiteral("File verification failed. Select the source again to resume."));
    replies = exchange({offered});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].op, QStringLiteral("accept2"));
    // Resuming at 4 would be the answer if the received half were still trusted; 0 shows that it
    // was discarded.
    EXPECT_EQ(replies[0].offset, 0);
}

TEST_F(BatchHostilePeer, ALinkPutWhereAFolderOfTheBatchWasStopsTheBatch) {
    const FileWire root = offer(QStringLiteral("F"), 0, QString(), true, 4);
    std::vector<FileWire> replies = exchange({root});
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].op, QStringLiteral("done2"));
    // The folder has to be gone first, as symlink fails with EEXIST on a name in use.
    ASSERT_TRUE(QDir(at(QStringLiteral("Brimvale/F"))).removeRecursively());
    ::symlink(QFile::encodeName(at(QStringLiteral("outside"))).constData(),
              QFile::encodeName(at(QStringLiteral("Brimvale/F"))).constData());
    // "outside" does hold a secret.txt, so following the link would lead to an existing file. Size
    // 4 fits the total of 4 stated for the root, leaving the link as the reason for the refusal.
    replies = exchange({offer(QStringLiteral("F/secret.txt"), 4, digestOf("abcd"), false, 4)});
    ASSERT_EQ(replies.size(), 1u);
    // Named by its path inside the batch, not by this computer's path through the link.
    EXPECT_EQ(
        replies[0].error.value_or(QString()).toStdString(),
        "“F/secret.txt” could not be placed: a folder on its way on the receiving computer was replaced by a "
        "link or removed. Send the item again to receive it anew.");
    EXPECT_EQ(outsideTree(), outsideBefore_);
}

// The batch's staging folder is swapped for a link, to a folder where another program planted a
// part file of the same name, while a file is received: the file placed is the one received,
// taken through the staging folder that was opened, never the planted one, which stays where it
// was; and the journal is not written through the link.
TEST_F(BatchHostilePeer, AStagingFolderSwappedForALinkWhileReceivingIsNeverUsedThroughTheLink) {
    // Eight bytes, as many as "planted!" has, so a size check could not tell the planted part file
    // from the received one; only the content compared at the end can.
    const QByteArray content("abcdefgh");
    const FileWire offered = offer(QStringLiteral("f.txt"), 8, digestOf(content), false, 8);
    std::vector<FileWire> replies = exchange({offered});
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].op, QStringLiteral("accept2"));
    // A second store with the session's destination and scope works out the same staging path,
    // which the test needs in order to swap the folder.
    const QString staging =
        FileBatchJournalStore(at(QStringLiteral("Brimvale")), kProbeScope).stagingFolder(kProbeBatch);
    const QString planted = at(QStringLiteral("outside/planted"));
    QDir().mkpath(planted);
    testing::writeFile(planted + QLatin1Char('/') + offered.id + QStringLiteral(".part"), "planted!");
    // Moved and not deleted, so the folder the session has open lives on under another name and
    // its descriptor still reaches the part file.
    ASSERT_TRUE(QDir().rename(staging, at(QStringLiteral("moved staging"))));
    ASSERT_EQ(::symlink(QFile::encodeName(planted).constData(), QFile::encodeName(staging).constData()), 0);
    // Listed after planting, since `outsideBefore_` does not know the planted folder.
    const QStringList outside = outsideTree();

    FileWire finish(QStringLiteral("finish2"), offered.id);
    finish.hash = digestOf(content);
    finish.batchID = kProbeBatch;
    // The offer was accepted before the swap; the data and the finish arrive after it, so both
    // writing and placing happen while the link is there.
    replies = exchange({chunk(QStringLiteral("f.txt"), 0, Base64::encode(content)), finish});
    EXPECT_EQ(testing::readFile(at(QStringLiteral("Brimvale/f.txt"))), content);
    EXPECT_EQ(outsideTree(), outside) << "the planted file stays, and nothing was written beside it";
}

TEST_F(BatchHostilePeer, MalformedIdentifiersAndErrorsGetNoAnswerLoop) {
    // All other fields are valid, so the batch id alone draws the error.
    FileWire badBatch = offer(QStringLiteral("a.txt"), 4, digestOf("abcd"), false, 4);
    badBatch.batchID = QStringLiteral("not-a-batch");
    std::vector<FileWire> replies = exchange({badBatch});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].error, QStringLiteral("Invalid transfer identifier."));

    // A peer that answers every error with an error: ours is never answered.
    FileWire error(QStringLiteral("error2"), QStringLiteral("x"));
    error.error = QStringLiteral("Invalid transfer identifier.");
    error.batchID = QStringLiteral("not-a-batch");
    // Answering here would start two sides trading errors without end, so silence is the expected
    // result.
    EXPECT_TRUE(exchange({error}).empty());

    FileWire longID = offer(QStringLiteral("a.txt"), 4, digestOf("abcd"), false, 4);
    // The limit lies between 80 and 81 characters: the longer id gets no answer at all, the
    // shorter one gets exactly one.
    longID.id = QString(81, QLatin1Char('i'));
    EXPECT_TRUE(exchange({longID}).empty());
    longID.id = QString(80, QLatin1Char('i'));
    ASSERT_EQ(exchange({longID}).size(), 1u);  // handled: refused for its id, not dropped
}

TEST_F(BatchHostilePeer, ADamagedJournalIsReportedAndKept) {
    const QString folder = FileBatchJournalStore(at(QStringLiteral("Brimvale")), kProbeScope).stagingFolder(kProbeBatch);
    // The journal is put in place before the session hears of this batch, as if left by an earlier
    // transfer.
    QDir().mkpath(folder);
    testing::writeFile(folder + QStringLiteral("/journal.json"),
                       R"({"root":"CON","output":"CON","directory":false,"total":4,"records":{}})");
    // The journal parses as JSON but names the reserved root "CON". The sentence expected is the
    // one about the saved record, not the one for an invalid offer.
    const std::vector<FileWire> replies = exchange({offer(QStringLiteral("CON2.txt"), 4, digestOf("abcd"), false, 4)});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].error, QStringLiteral("The saved transfer record is damaged."));
    // The damaged file must still be there afterwards, neither deleted nor replaced by a fresh
    // journal.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/journal.json")));
}

// ---- The journal on its own ----

class BatchJournalFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString at(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

    // Builds the root folder's record and `records` - 1 files of one byte: 3 gives Root, Root/f1
    // and Root/f2 with a total of 3, which covers the 2 bytes of the files. The root is always
    // added, so the smallest journal has one record.
    static FileBatchJournal journalWith(std::size_t records) {
        FileBatchJournal journal;
        journal.root = QStringLiteral("Root");
        journal.output = QStringLiteral("Root");
        journal.directory = true;
        journal.records[QStringLiteral("Root")] = FileBatchRecord{0, QString(), true, true};
        for (std::size_t i = 1; i < records; ++i) {
            journal.records[QStringLiteral("Root/f%1").arg(i)] = FileBatchRecord{1, QString(64, QLatin1Char('a')), false, false};
        }
        journal.total = static_cast<std::int64_t>(records);
        return journal;
    }

    // The sentence readJournal refuses the text with, or "read" when it accepts it.
    QString verdict(const QByteArray& text) {
        const QString path = at(QStringLiteral("journal.json"));
        testing::writeFile(path, text);
        // Text that does not decode is reported as one fixed word, because the wording of JSON
        // errors is not under test. Refusals by the journal's own rules are compared by their full
        // sentence.
        try {
            readJournal(path);
            return QStringLiteral("read");
        } catch (const json::JsonError&) {
            return QStringLiteral("decoding error");
        } catch (const Error& error) {
            return error.message();
        }
    }

    QTemporaryDir dir_;
};

TEST_F(BatchJournalFiles, LimitsNamesAndSizesAreCheckedWheneverAJournalIsRead) {
    const QString damaged = QStringLiteral("The saved transfer record is damaged.");
    // Root and output get the same name and the total defaults to 4, so a row spells out only the
    // part it tests.
    const auto text = [](const char* root, const char* records, const char* total = "4") {
        return QByteArray(R"({"root":")") + root + R"(","output":")" + root + R"(","directory":true,"total":)" + total +
               R"(,"records":{)" + records + "}}";
    };
    struct Case {
        const char* name;
        QByteArray text;
        QString verdict;
    };
    // The limits are tried on both sides: a record of 2,147,483,648 bytes is read and one byte
    // more is damaged, with the total raised alongside so that the size decides. The total
    // 17,179,869,185 is 16 GiB plus one. "Root2/a" begins with the letters of the root but not
    // with "Root/", so a plain prefix comparison would let it in. An empty `records` is read, as
    // the hidden root shows, while a missing one does not decode.
    const std::vector<Case> cases = {
        {"root and a child", text("Root", R"("Root":{"size":0,"hash":"","directory":true,"complete":true},"Root/a":{"size":4,"hash":"","directory":false,"complete":false})"), QStringLiteral("read")},
        {"outside the root", text("Root", R"("Root2/a":{"size":4,"hash":"","directory":false,"complete":false})"), damaged},
        {"doubled slash", text("Root", R"("Root//a":{"size":4,"hash":"","directory":false,"complete":false})"), damaged},
        {"dot-dot", text("Root", R"("Root/../a":{"size":4,"hash":"","directory":false,"complete":false})"), damaged},
        {"trailing space", text("Root", R"("Root/a ":{"size":4,"hash":"","directory":false,"complete":false})"), damaged},
        {"reserved root", text("CON", ""), damaged},
        {"reserved root with extension", text("con.txt", ""), damaged},
        {"hidden root", text(".root", ""), QStringLiteral("read")},
        {"2 GiB record", text("Root", R"("Root/a":{"size":2147483648,"hash":"","directory":false,"complete":false})", "2147483648"), QStringLiteral("read")},
        {"2 GiB and one byte", text("Root", R"("Root/a":{"size":2147483649,"hash":"","directory":false,"complete":false})", "2147483649"), damaged},
        {"negative size", text("Root", R"("Root/a":{"size":-1,"hash":"","directory":false,"complete":false})"), damaged},
        {"negative total", text("Root", "", "-1"), damaged},
        {"total over 16 GiB", text("Root", "", "17179869185"), damaged},
        {"no records", R"({"root":"Root","output":"Root","directory":true,"total":0})", QStringLiteral("decoding error")},
        {"not JSON", "{", QStringLiteral("decoding error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verdict(c.text), c.verdict);
    }
}

TEST_F(BatchJournalFiles, TenThousandRecordsAndEightMebibytesAreTheLargestJournals) {
    // The count includes the root folder, so this is the folder and 9,999 files.
    EXPECT_EQ(verdict(encodeJournal(journalWith(10'000))), QStringLiteral("read"));
    EXPECT_EQ(verdict(encodeJournal(journalWith(10'001))), QStringLiteral("The saved transfer record is damaged."));

    // JSON allows white space after the value, so padding with spaces changes the file's length
    // and nothing else. The journal is read at exactly `kMaxJournalBytes`, and one more space tips
    // it over.
    QByteArray exact = encodeJournal(journalWith(1));
    exact.append(QByteArray(kMaxJournalBytes - exact.size(), ' '));
    EXPECT_EQ(verdict(exact), QStringLiteral("read"));
    exact.append(' ');
    EXPECT_EQ(verdict(exact), QStringLiteral("The saved transfer record is too large."));
}

TEST_F(BatchJournalFiles, AStagingFolderBehindALinkIsNeitherWrittenNorRead) {
    const QString destination = at(QStringLiteral("Brimvale"));
    QDir().mkpath(destination);
    QDir().mkpath(at(QStringLiteral("elsewhere")));
    const FileBatchJournalStore store(destination, kProbeScope);
    ::symlink(QFile::encodeName(at(QStringLiteral("elsewhere"))).constData(),
              QFile::encodeName(destination + QStringLiteral("/.incoming-v2")).constData());
    // The failure line is reached only if `save` returns; an exception of another type would also
    // fail the test.
    try {
        store.save(journalWith(1), kProbeBatch);
        ADD_FAILURE() << "saved through a link";
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The receiving path is not a safe folder."));
    }
    // Hidden entries count too, so a staging folder or a temporary created through the link would
    // be noticed.
    EXPECT_TRUE(QDir(at(QStringLiteral("elsewhere"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // Mirrors the scope and batch folders the store uses below its staging name, with a valid
    // journal at the end. The refusal therefore comes from the link and not from a missing or
    // damaged file.
    const QString behind = at(QStringLiteral("elsewhere/") + kProbeScope + QLatin1Char('/') + kProbeBatch);
    QDir().mkpath(behind);
    testing::writeFile(behind + QStringLiteral("/journal.json"), encodeJournal(journalWith(1)));
    try {
        store.load(kProbeBatch);
        ADD_FAILURE() << "read through a link";
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The receiving path is not a safe folder."));
    }
}

TEST_F(BatchJournalFiles, SavingTwiceLeavesOneJournalWithTheSecondContent) {
    const QString destination = at(QStringLiteral("Brimvale"));
    QDir().mkpath(destination);
    const FileBatchJournalStore store(destination, kProbeScope);
    FileBatchJournal journal = journalWith(2);
    store.save(journal, kProbeBatch);
    // The second save differs in two fields, so comparing the loaded journal shows that the new
    // content replaced the old and that both fields survive the round trip.
    journal.finished = true;
    journal.destination = QStringLiteral("Brimvale/sub");
    store.save(journal, kProbeBatch);
    EXPECT_EQ(store.load(kProbeBatch), journal);
    // Hidden names are listed as well, so a temporary left over from either save would show up
    // here.
    EXPECT_EQ(QDir(store.stagingFolder(kProbeBatch)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("journal.json")});
    // The only record is the root folder, which is marked complete and has size 0.
    EXPECT_EQ(completedBytes(journalWith(1)), 0);  // a complete folder adds nothing
}

}  // namespace
}  // namespace brimvale
