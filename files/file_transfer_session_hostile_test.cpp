/*
 * Runs one session against a scripted peer on a real temporary folder tree and checks that bad
 * messages get the expected error sentence, or silence, and leave the disk as it was. SetUp builds
 * the tree, records it and connects the session with a callback that collects its replies. A test
 * passes messages to exchange(), which waits for the session's queue to run dry and returns the
 * replies to that batch. The table of cases goes through one session in order, so each case must
 * leave it ready for the next.
 */
#include "files/file_transfer_session.h"

#include "platform/crypto/sha256.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

#include <unistd.h>

namespace brimvale {
namespace {

// A session facing a scripted peer: the test sends the peer's messages and reads the answers.
class HostilePeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // "outside" is a sibling of the two roots and is not handed to make(), so reaching
        // anything in it means leaving the shared folders.
        for (const char* name : {"Brimvale", "Documents", "outside"}) {
            QDir(dir_.path()).mkpath(QString::fromLatin1(name));
        }
        // The link made below, inside Brimvale, points at this file's folder; reading
        // Brimvale/link/secret.txt would therefore leave the root without any ".." in the path.
        write(QStringLiteral("outside/secret.txt"), "secret");
        write(QStringLiteral("Brimvale/shared.txt"), "shared");
        ::symlink(QFile::encodeName(at(QStringLiteral("outside"))).constData(),
                  QFile::encodeName(at(QStringLiteral("Brimvale/link"))).constData());
        QString deep = QStringLiteral("Brimvale/deep");
        // Puts 33 nested folders below Brimvale/deep for the depth case; they must exist before
        // tree() is recorded.
        for (int i = 0; i < 33; ++i) {
            deep += QStringLiteral("/d");
        }
        QDir().mkpath(at(deep));
        before_ = tree();
        FileTransferSession::Dependencies dependencies;
        // Without the ticker no timeout can end a transfer or add a reply in the middle of a case.
        dependencies.tick = false;
        // Both folders are roots, but connect() below leaves the policy at its default with
        // shareMyFolders off, which is why a get for Documents is still refused.
        session_ = FileTransferSession::make(at(QStringLiteral("Brimvale")),
                                             {{QStringLiteral("Brimvale"), at(QStringLiteral("Brimvale"))},
                                              {QStringLiteral("Documents"), at(QStringLiteral("Documents"))}},
                                             nullptr, dependencies);
        // Runs on the session's queue while the test reads from its own thread, hence the mutex.
        // Encoding and decoding again means the test sees what a peer would read from the wire.
        session_->connect(true, true, [this](const TolmMessage& message) {
            std::scoped_lock lock(mutex_);
            replies_.push_back(*TolmMessage::decoded(message.encoded()).file);
        });
    }

    QString at(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
    void write(const QString& relative, const QByteArray& content) const {
        QFile file(at(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Every path below the test folder with its size, links not followed.
    QStringList tree() const {
        QStringList paths;
        // Hidden and System entries are included so that a leftover dot file or a dangling link
        // would show up too.
        QDirIterator it(dir_.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // One entry looks like "/Brimvale/shared.txt:6": the path without the temporary
            // prefix, then the size in bytes.
            paths.push_back(path.mid(dir_.path().size()) + QLatin1Char(':') +
                            QString::number(it.fileInfo().size()));
        }
        // The iterator promises no order, and two snapshots are compared as lists.
        paths.sort();
        return paths;
    }

    std::vector<FileWire> exchange(const std::vector<FileWire>& wires) {
        {
            // The lock covers only the clearing. Held across the sync below, it would deadlock:
            // this thread would wait for the queue while the reply callback waited for the mutex.
            std::scoped_lock lock(mutex_);
            replies_.clear();
        }
        for (const FileWire& wire : wires) {
            session_->receive(wire, false);
        }
        // receive() only queues its work. The queue is serial, so once this empty job has run, the
        // messages before it have been handled and their replies stored.
        session_->queue().sync([] {});
        std::scoped_lock lock(mutex_);
        return replies_;
    }

    QTemporaryDir dir_;
    QStringList before_;
    std::shared_ptr<FileTransferSession> session_;
    std::mutex mutex_;
    std::vector<FileWire> replies_;
};

// `fill` runs last and may overwrite the id as well, which is how the 81-byte id below is made.
FileWire make(const char* op, const char* id, std::function<void(FileWire&)> fill = {}) {
    FileWire wire(QString::fromLatin1(op), QString::fromLatin1(id));
    if (fill) {
        fill(wire);
    }
    return wire;
}

FileWire offer(const char* id, QString name, std::int64_t size) {
    return make("offer", id, [&](FileWire& w) {
        w.name = std::move(name);
        w.size = size;
    });
}

// `data` goes out exactly as given, without encoding, so a case can send malformed base64.
FileWire chunk(const char* id, std::int64_t offset, QString data) {
    return make("chunk", id, [&](FileWire& w) {
        w.offset = offset;
        w.data = data.toUtf8();
    });
}

TEST_F(HostilePeerTest, EveryHostileMessageEndsInItsSentenceAndTouchesNothingOutside) {
    const QString onlyShared = QStringLiteral("Only shared folders are accessible.");
    const QString cannotReceive = QStringLiteral(
        "Cannot receive: invalid filename, file exceeds 2 GB, or a download is already active.");
    const QString badData = QStringLiteral("Invalid file data. Try again.");
    const auto get = [](const char* id, const char* path) {
        return make("get", id, [path](FileWire& w) { w.path = QString::fromUtf8(path); });
    };
    // The wires of a case are sent as one batch, and `sentence` is the error text expected in the
    // last reply.
    struct Case {
        const char* why;
        std::vector<FileWire> wires;
        QString sentence;
    };
    // Cases about file data first make an acceptable offer and then break the rule under the same
    // id. The chunk of 32,769 bytes encodes to 43,692 characters, exactly kChunkDataLimit, so only
    // its decoded size is over kChunkBytes; the offer of 40,000 bytes keeps it within the
    // announced size.
    const Case cases[] = {
        {"traversal", {get("g1", "Brimvale/../outside/secret.txt")}, onlyShared},
        {"absolute path", {get("g2", "/etc/passwd")}, onlyShared},
        {"a root that is not shared", {get("g3", "Documents")}, onlyShared},
        {"through a link",
         {get("g4", "Brimvale/link/secret.txt")},
         QStringLiteral("Links and app packages are not supported.")},
        {"depth 33",
         {get("g5", "Brimvale/deep")},
         QStringLiteral("Folder names, depth or item count exceed supported limits.")},
        {"NUL in a name",
         {offer("o1", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), 1)},
         cannotReceive},
        {"241-byte name", {offer("o2", QString(241, QLatin1Char('n')), 1)}, cannotReceive},
        {"reserved name", {offer("o3", QStringLiteral("CON.txt"), 1)}, cannotReceive},
        {"over 2 GiB", {offer("o4", QStringLiteral("big.bin"), (std::int64_t{1} << 31) + 1)}, cannotReceive},
        {"unrequested offer to Documents",
         {make("offer", "o5",
               [](FileWire& w) {
                   w.name = QStringLiteral("drop.txt");
                   w.size = 1;
                   w.destination = QStringLiteral("Documents");
               })},
         QStringLiteral("Choose a receiving folder after updating both devices.")},
        {"unrequested folder in Documents",
         {make("mkdir", "m1",
               [](FileWire& w) {
                   // Documents resolves as a root, so it is checkUnrequestedDestination() that
                   // refuses: nothing was requested under this id, and the folder is not Brimvale
                   // or below it.
                   w.name = QStringLiteral("Dropped");
                   w.destination = QStringLiteral("Documents");
               })},
         QStringLiteral("Choose a receiving folder after updating both devices.")},
        {"base64 with a line break",
         {offer("c1", QStringLiteral("a.txt"), 3), chunk("c1", 0, QStringLiteral("YW\nJj"))},
         badData},
        {"32,769 bytes in one chunk",
         {offer("c2", QStringLiteral("a.txt"), 40'000),
          chunk("c2", 0, QString::fromLatin1(QByteArray(32'769, 'z').toBase64()))},
         badData},
        {"wrong offset",
         {offer("c3", QStringLiteral("a.txt"), 6), chunk("c3", 3, QStringLiteral("YWJj"))},
         badData},
        {"uppercase hash",
         {offer("c4", QStringLiteral("a.txt"), 3), chunk("c4", 0, QStringLiteral("YWJj")),
          make("finish", "c4", [](FileWire& w) { w.hash = Sha256::hexDigest("abc").toUpper(); })},
         QStringLiteral("File verification failed. Send it again.")},
        {"cursor past 100,000",
         {make("list", "l1", [](FileWire& w) { w.cursor = 100'001; })},
         QStringLiteral("Invalid file list.")},
    };
    for (const Case& c : cases) {
        const std::vector<FileWire> replies = exchange(c.wires);
        ASSERT_FALSE(replies.empty()) << c.why;
        // Earlier messages of a case may get replies of their own, so only the last reply has to
        // be the error.
        EXPECT_EQ(replies.back().op, QStringLiteral("error")) << c.why;
        EXPECT_EQ(replies.back().error.value_or(QString()), c.sentence) << c.why;
        // Compared after each case, so a partial file left by a refused transfer is caught at the
        // case that left it.
        EXPECT_EQ(tree(), before_) << c.why;
    }
}

TEST_F(HostilePeerTest, WhatIsNotForThisSessionIsDroppedUnanswered) {
    // Two ops are in no handler table, two ids fall outside 1 to 80 bytes, and the ack and done
    // name a transfer that does not exist.
    const std::vector<FileWire> replies = exchange({
        make("error2", "x", [](FileWire& w) { w.error = QStringLiteral("ping"); }),
        make("list", "", nullptr),
        make("list", "", [](FileWire& w) { w.id = QString(81, QLatin1Char('i')); }),
        make("ack", "nobody", [](FileWire& w) { w.offset = 0; }),
        make("done", "nobody"),
        make("somethingNew", "n"),
    });
    EXPECT_TRUE(replies.empty());
}

}  // namespace
}  // namespace brimvale
