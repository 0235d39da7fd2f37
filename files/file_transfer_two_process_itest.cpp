// Two devices in two processes, each with a home of its own, move files over a loopback link:
// batches both ways, a batch cut half way that resumes from its part file, a resend placed
// under a numbered name, first-generation transfers for a peer without batches, and what the
// sharing switches keep from a peer. The results are checked with diff, sha256sum and jq.
#include "files/file_batch_lanes.h"
#include "files/file_transfer_peer_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using namespace file_transfer_test;
using namespace std::chrono_literals;

class FileTransferTwoProcesses : public ::testing::Test {
protected:
    PeerHome alice_;
    PeerHome bob_;
};

TEST_F(FileTransferTwoProcesses, AFolderTreeMovesBothWaysAsABatchAndASecondCopyIsNumbered) {
    alice_.write(QStringLiteral("Documents/Tree/readme.txt"), "Tree\n");
    alice_.write(QStringLiteral("Documents/Tree/.settings"), "hidden=yes\n");
    alice_.write(QStringLiteral("Documents/Tree/data/blob.bin"), patternedBytes(3 * 1024 * 1024 + 17, 1));
    alice_.write(QStringLiteral("Documents/Tree/data/deeper/empty.txt"), "");
    QDir().mkpath(alice_.at(QStringLiteral("Documents/Tree/empty folder")));
    bob_.write(QStringLiteral("Brimvale-out/Reply/answer.txt"), "answer");
    QDir().rename(bob_.at(QStringLiteral("Brimvale-out/Reply")), bob_.brimvale(QStringLiteral("Reply")));

    LinkedPair pair = linkPair(bob_, {}, alice_, {});
    EXPECT_TRUE(pair.connector->saw("WELCOME 1"));
    pair.connector->tell("send\tDocuments/Tree");
    ASSERT_FALSE(pair.connector->waitForLine("ITEM\tTree\tSent", kTransferDeadline).isEmpty());
    ASSERT_FALSE(pair.listener->waitForLine("ITEM\tTree\tReceived", kTransferDeadline).isEmpty());

    const ToolRun diff = runTool(QStringLiteral(BRIMVALE_DIFF_PROGRAM),
                                 {QStringLiteral("-r"), alice_.at(QStringLiteral("Documents/Tree")), bob_.brimvale(QStringLiteral("Tree"))});
    EXPECT_EQ(diff.status, 0) << diff.output.toStdString();
    EXPECT_EQ(sha256Of(bob_.brimvale(QStringLiteral("Tree/data/blob.bin"))),
              sha256Of(alice_.at(QStringLiteral("Documents/Tree/data/blob.bin"))));
    const QString journal = onlyJournal(bob_);
    ASSERT_FALSE(journal.isEmpty());
    const ToolRun jq = runTool(QStringLiteral(BRIMVALE_JQ_PROGRAM),
                               {QStringLiteral("-e"),
                                QStringLiteral(R"(.finished == true and .root == "Tree" and .output == "Tree" and (.records | length) == 8 and ([.records[] | select(.complete)] | length) == 8)"),
                                journal});
    EXPECT_EQ(jq.status, 0) << jq.output.toStdString();

    // The other way: Bob sends a folder of his back to Alice.
    pair.listener->tell("send\tDownloads/Brimvale/Reply");
    ASSERT_FALSE(pair.connector->waitForLine("ITEM\tReply\tReceived", kTransferDeadline).isEmpty());
    EXPECT_EQ(runTool(QStringLiteral(BRIMVALE_DIFF_PROGRAM),
                      {QStringLiteral("-r"), bob_.brimvale(QStringLiteral("Reply")), alice_.brimvale(QStringLiteral("Reply"))})
                  .status,
              0);

    // The same tree again lands beside the first copy.
    pair.connector->tell("send\tDocuments/Tree");
    ASSERT_TRUE(waitForCount(*pair.listener, "ITEM\tTree\tReceived", 2));
    EXPECT_EQ(runTool(QStringLiteral(BRIMVALE_DIFF_PROGRAM),
                      {QStringLiteral("-r"), alice_.at(QStringLiteral("Documents/Tree")), bob_.brimvale(QStringLiteral("Tree (1)"))})
                  .status,
              0);
}

TEST_F(FileTransferTwoProcesses, ABatchCutHalfWayResumesFromThePartFileAfterBothSidesRestart) {
    constexpr qsizetype kSize = 6 * 1024 * 1024 + 123;
    alice_.write(QStringLiteral("Documents/Big/film.bin"), patternedBytes(kSize, 7));
    alice_.write(QStringLiteral("Documents/Big/notes.txt"), "notes");
    {
        PeerSwitches stopping;
        stopping.stopAfter = kSize / 2;
        LinkedPair pair = linkPair(bob_, stopping, alice_, {});
        pair.connector->tell("send\tDocuments/Big");
        ASSERT_FALSE(pair.listener->waitForLine("STOPPED", kTransferDeadline).isEmpty());
        ASSERT_FALSE(pair.connector->waitForLine("CLOSED", kTransferDeadline).isEmpty());
    }
    QDirIterator parts(bob_.brimvale(QStringLiteral(".incoming-v2")), {QStringLiteral("*.part")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    ASSERT_TRUE(parts.hasNext());
    const QString part = parts.next();
    const qint64 held = QFileInfo(part).size();
    // The stop comes after half the file was received; the chunk in flight and those the
    // receiving lane acknowledged but the queue had not yet written are not in the part file.
    EXPECT_GE(held, kSize / 2 - (1 + FileBatchReceiveLane::kMaxUnwritten) * 32'768);
    EXPECT_LT(held, kSize);

    LinkedPair pair = linkPair(bob_, {}, alice_, {});
    pair.connector->tell("send\tDocuments/Big");
    ASSERT_FALSE(pair.listener->waitForLine("ITEM\tBig\tReceived", kTransferDeadline).isEmpty());
    EXPECT_FALSE(pair.listener->waitForLine("SENT\taccept2\t" + QByteArray::number(held)).isEmpty());
    const int chunks = countLines(*pair.connector, "SENT\tchunk2");
    // What was missing of the film, and the one chunk of the notes that came after it.
    EXPECT_EQ(chunks, (kSize - held + 32'767) / 32'768 + 1) << "resent what had arrived";
    EXPECT_EQ(sha256Of(bob_.brimvale(QStringLiteral("Big/film.bin"))), sha256Of(alice_.at(QStringLiteral("Documents/Big/film.bin"))));
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_EQ(runTool(QStringLiteral(BRIMVALE_JQ_PROGRAM), {QStringLiteral("-e"), QStringLiteral(".finished"), onlyJournal(bob_)}).status, 0);
}

TEST_F(FileTransferTwoProcesses, APeerWithoutBatchesGetsFirstGenerationTransfersAndPagesOf50) {
    for (int i = 0; i < 51; ++i) {
        bob_.write(QStringLiteral("Downloads/Brimvale/page/f%1.txt").arg(i, 2, 10, QLatin1Char('0')), "x");
    }
    alice_.write(QStringLiteral("Documents/Old/a.txt"), "first generation");
    PeerSwitches old;
    old.batches = false;
    LinkedPair pair = linkPair(bob_, old, alice_, {});
    EXPECT_TRUE(pair.connector->saw("WELCOME 0"));

    pair.connector->tell("list\tBrimvale/page\t0");
    const QByteArray first = pair.connector->waitForLine("LISTED\tBrimvale/page\t50\t");
    EXPECT_TRUE(first.startsWith("LISTED\tBrimvale/page\t50\t50\t")) << first.toStdString();

    pair.connector->tell("send\tDocuments/Old\tBrimvale");
    ASSERT_FALSE(pair.connector->waitForLine("ITEM\ta.txt\tSent", kTransferDeadline).isEmpty())
        << pair.connector->output().toStdString();
    EXPECT_EQ(testing::readFile(bob_.brimvale(QStringLiteral("Old/a.txt"))), QByteArray("first generation"));
    EXPECT_EQ(countLines(*pair.connector, "SENT\toffer2"), 0);
    EXPECT_FALSE(QDir(bob_.brimvale(QStringLiteral(".incoming-v2"))).exists());
}

TEST_F(FileTransferTwoProcesses, WithTheSwitchesOffAPeerReachesOnlyBrimvaleAndCannotDelete) {
    bob_.write(QStringLiteral("Desktop/private.txt"), "private");
    bob_.write(QStringLiteral("Downloads/Brimvale/shared.txt"), "shared");
    alice_.write(QStringLiteral("Documents/offer.txt"), "unasked");
    LinkedPair pair = linkPair(bob_, {}, alice_, {});

    pair.connector->tell("list\t\t0");
    const QByteArray roots = pair.connector->waitForLine("LISTED\t\t");
    EXPECT_EQ(roots, QByteArray("LISTED\t\t1\t-\tBrimvale"));

    pair.connector->tell("download\tDesktop\tprivate.txt");
    EXPECT_FALSE(pair.connector->waitForLine("ERROR\tOnly shared folders are accessible.").isEmpty());
    EXPECT_FALSE(QFile::exists(alice_.brimvale(QStringLiteral("private.txt"))));

    // Bob does not announce deletion, so Alice does not even ask.
    pair.connector->tell("delete\tBrimvale\tshared.txt");
    EXPECT_EQ(pair.connector->waitForLine("DELETED\t"),
              QByteArray("DELETED\tUpdate Brimvale on the other device to delete remote files."));
    EXPECT_TRUE(QFile::exists(bob_.brimvale(QStringLiteral("shared.txt"))));

    pair.connector->tell("send\tDocuments/offer.txt\tDocuments");
    EXPECT_FALSE(pair.connector->waitForLine("ITEM\toffer.txt\tChoose a receiving folder after updating both devices.",
                                             kTransferDeadline)
                     .isEmpty());
    EXPECT_FALSE(QFile::exists(bob_.at(QStringLiteral("Documents/offer.txt"))));
}

TEST_F(FileTransferTwoProcesses, APeerThatAsksToDeleteAnywayIsRefusedWhileTheSwitchIsOff) {
    bob_.write(QStringLiteral("Downloads/Brimvale/shared.txt"), "shared");
    PeerSwitches claiming;
    claiming.claimDeletion = true;  // announces deletion, as an older build did, with the switch off
    LinkedPair pair = linkPair(bob_, claiming, alice_, {});
    pair.connector->tell("delete\tBrimvale\tshared.txt");
    EXPECT_EQ(pair.connector->waitForLine("DELETED\t"),
              QByteArray("DELETED\tRemote deletion is not supported on this connection."));
    EXPECT_TRUE(QFile::exists(bob_.brimvale(QStringLiteral("shared.txt"))));
}

}  // namespace
}  // namespace brimvale
