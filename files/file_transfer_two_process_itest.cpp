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

// `sha256sum -c` run in `copy` over the sums of every file below `original` (kept in `sums`).
ToolRun checkedCopy(const QString& original, const QString& copy, const QString& sums) {
    const ToolRun made = runTool(
        QStringLiteral("bash"), {QStringLiteral("-c"),
                                 QStringLiteral("cd \"$1\" && find . -type f -print0 | sort -z | xargs -0 ") +
                                     QStringLiteral(BRIMVALE_SHA256SUM_PROGRAM),
                                 QStringLiteral("sums"), original});
    EXPECT_EQ(made.status, 0) << made.output.toStdString();
    testing::writeFile(sums, made.output);
    return runTool(QStringLiteral("bash"),
                   {QStringLiteral("-c"),
                    QStringLiteral("cd \"$1\" && ") + QStringLiteral(BRIMVALE_SHA256SUM_PROGRAM) +
                        QStringLiteral(" -c \"$2\""),
                    QStringLiteral("check"), copy, sums});
}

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

// The sending side stops a batch midway (a file of it vanished after it was offered): the
// receiving side's row says where what arrived is kept, and the same folder sent again goes on
// there instead of landing beside it.
TEST_F(FileTransferTwoProcesses, ABatchStoppedMidwaySaysWhatTheReceiverKeptAndGoesOnThereWhenSentAgain) {
    constexpr qsizetype kBig = 12 * 1024 * 1024;
    const QByteArray big = patternedBytes(kBig, 9);
    alice_.write(QStringLiteral("Documents/Payload/a/big.bin"), big);
    alice_.write(QStringLiteral("Documents/Payload/b/small.txt"), "small");
    LinkedPair pair = linkPair(bob_, {}, alice_, {});
    pair.connector->tell("send\tDocuments/Payload");
    ASSERT_TRUE(waitForCount(*pair.connector, "SENT\tchunk2", 3));
    ASSERT_TRUE(QFile::remove(alice_.at(QStringLiteral("Documents/Payload/b/small.txt"))));

    // The sender's user reads which item of the batch was gone, in our words: neither where it was
    // on this computer nor the system's text.
    const QByteArray stopped = pair.connector->waitForLine("ERROR\t", kTransferDeadline);
    EXPECT_EQ(QString::fromUtf8(stopped.trimmed()).toStdString(),
              QString::fromUtf8("ERROR\t\u201CPayload/b/small.txt\u201D could not be sent: it was moved or deleted "
                                "on this computer.")
                  .toStdString())
        << pair.connector->output().toStdString();

    const QString placed = bob_.brimvale(QStringLiteral("Payload"));
    const QByteArray kept = pair.listener->waitForLine("KEPT\tPayload\t", kTransferDeadline);
    ASSERT_FALSE(kept.isEmpty()) << pair.listener->output().toStdString();
    EXPECT_EQ(kept.trimmed().toStdString(),
              ("KEPT\tPayload\t" + placed + QStringLiteral("\t") + QString::number(kBig)).toStdString());
    EXPECT_EQ(sha256Of(placed + QStringLiteral("/a/big.bin")),
              sha256Of(alice_.at(QStringLiteral("Documents/Payload/a/big.bin"))));

    alice_.write(QStringLiteral("Documents/Payload/b/small.txt"), "small");
    pair.connector->tell("send\tDocuments/Payload");
    ASSERT_FALSE(pair.listener->waitForLine("ITEM\tPayload\tReceived", kTransferDeadline).isEmpty())
        << pair.listener->output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(bob_.brimvale(QStringLiteral("Payload (1)"))))
        << "it went on beside, not there";
    const ToolRun check = checkedCopy(alice_.at(QStringLiteral("Documents/Payload")), placed,
                                      bob_.at(QStringLiteral("payload.sha256")));
    EXPECT_EQ(check.status, 0) << check.output.toStdString();
    EXPECT_TRUE(check.output.contains("./b/small.txt: OK")) << check.output.toStdString();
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

// Each side's deletion switch says whether its own files may be deleted: its "fileDeletionV1" tells
// the peer so, the peer offers a deletion only then, and the side that holds the files carries
// one out only while its own switch is on, whatever the asking side allows for its own files.
TEST_F(FileTransferTwoProcesses, EachSidesFilesMayBeDeletedExactlyWhileItsOwnSwitchIsOn) {
    const std::string notOffered("DELETED\tUpdate Brimvale on the other device to delete remote files.");
    struct Case {
        bool bob;
        bool alice;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Bob's switch ") + (c.bob ? "on" : "off") + ", Alice's " +
                     (c.alice ? "on" : "off"));
        PeerHome alice;
        PeerHome bob;
        bob.write(QStringLiteral("Downloads/Brimvale/bobs.txt"), "bob");
        alice.write(QStringLiteral("Downloads/Brimvale/alices.txt"), "alice");
        PeerSwitches bobSwitches;
        bobSwitches.deletion = c.bob;
        PeerSwitches aliceSwitches;
        aliceSwitches.deletion = c.alice;
        LinkedPair pair = linkPair(bob, bobSwitches, alice, aliceSwitches);

        pair.connector->tell("delete\tBrimvale\tbobs.txt");
        EXPECT_EQ(pair.connector->waitForLine("DELETED\t").toStdString(),
                  c.bob ? "DELETED\tbobs.txt" : notOffered);
        EXPECT_EQ(QFile::exists(bob.brimvale(QStringLiteral("bobs.txt"))), !c.bob);

        pair.listener->tell("delete\tBrimvale\talices.txt");
        EXPECT_EQ(pair.listener->waitForLine("DELETED\t").toStdString(),
                  c.alice ? "DELETED\talices.txt" : notOffered);
        EXPECT_EQ(QFile::exists(alice.brimvale(QStringLiteral("alices.txt"))), !c.alice);
    }
}

// The folder a batch is being received into is swapped for a link on the receiving side, to a
// folder that lacks what the batch placed there, while a file is under way: the batch stops with a
// sentence that names the file by its path inside the batch, nothing is written through the link,
// and sending the folder again (nobody removed the link) receives all of it beside it, checked by
// `sha256sum -c` against the sender's files.
TEST_F(FileTransferTwoProcesses, AFolderSwappedForALinkStopsWithTheItemsNameAndARetryReceivesItBeside) {
    alice_.write(QStringLiteral("Documents/Payload/a/big.bin"), patternedBytes(12 * 1024 * 1024, 5));
    alice_.write(QStringLiteral("Documents/Payload/b/small.txt"), "small");
    LinkedPair pair = linkPair(bob_, {}, alice_, {});
    pair.connector->tell("send\tDocuments/Payload");
    ASSERT_TRUE(waitForCount(*pair.connector, "SENT\tchunk2", 3));
    const QString placed = bob_.brimvale(QStringLiteral("Payload"));
    const QString elsewhere = bob_.at(QStringLiteral("Elsewhere"));
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(QDir().rename(placed, bob_.at(QStringLiteral("Moved away"))));
    ASSERT_TRUE(QFile::link(elsewhere, placed));

    const std::string sentence =
        "“Payload/a/big.bin” could not be placed: a folder on its way on the receiving computer was replaced "
        "by a "
        "link or removed. Send the item again to receive it anew.";
    // The receiving side says it, and the sending side's row shows the same sentence.
    EXPECT_EQ(pair.listener->waitForLine("ERROR\t", kTransferDeadline).toStdString(), "ERROR\t" + sentence);
    EXPECT_EQ(pair.connector->waitForLine("ITEM\tPayload\t\xE2\x80\x9C", kTransferDeadline).toStdString(),
              "ITEM\tPayload\t" + sentence);
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "nothing was written through the link";

    pair.connector->tell("send\tDocuments/Payload");
    ASSERT_FALSE(pair.listener->waitForLine("ITEM\tPayload\tReceived", kTransferDeadline).isEmpty())
        << pair.listener->output().toStdString();
    EXPECT_TRUE(QFileInfo(placed).isSymLink()) << "the link is the user's, and stays";
    const ToolRun check =
        checkedCopy(alice_.at(QStringLiteral("Documents/Payload")),
                    bob_.brimvale(QStringLiteral("Payload (1)")), bob_.at(QStringLiteral("payload.sha256")));
    EXPECT_EQ(check.status, 0) << check.output.toStdString();
    EXPECT_TRUE(check.output.contains("./a/big.bin: OK")) << check.output.toStdString();
}

}  // namespace
}  // namespace brimvale
