/*
 * Exercises the model alone on temporary folders, and then as one of two connected peers. The
 * model's operations are coroutines and its listings arrive later, so tests wrap a task in
 * capture(), which writes into an Outcome, and poll with waitUntil() before checking. An Outcome
 * must therefore live until its task has finished. The single-model tests cover starting folders,
 * local deletion and added folders; the peer tests cover sending, fetching and remote deletion.
 */
#include "files/window/file_transfer_model.h"

#include "core/error.h"
#include "files/window/file_window_test_peers.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::FileWindowPeers;
using testing::sameTrees;
using testing::waitUntil;
using testing::writeTestFile;

// What a captured task ended with: one of the two fields is filled when it finishes, and until
// then done() is false.
struct Outcome {
    std::optional<FileDeletionResult> result;
    std::optional<QString> failure;
    bool done() const { return result || failure; }
};

// Awaits the task and turns its ending into plain data a test can poll. Only Error is caught here;
// another exception type would leave the outcome unfilled and the wait would run out.
QCoro::Task<> capture(QCoro::Task<FileDeletionResult> task, Outcome& outcome) {
    try {
        outcome.result = co_await std::move(task);
    } catch (const Error& error) {
        outcome.failure = error.message();
    }
}

QCoro::Task<> capture(QCoro::Task<> task, Outcome& outcome) {
    try {
        co_await std::move(task);
        // This task returns no value, so an empty result stands for success and lets done() turn
        // true.
        outcome.result = FileDeletionResult{};
    } catch (const Error& error) {
        outcome.failure = error.message();
    }
}

TEST(FileTransferModelDefaults, TheLocalSideStartsInDownloadsOrElseBrimvale) {
    QTemporaryDir dir;
    FileTransferModel::Options options;
    // With no "Downloads" among the roots, the local side has to fall back to "Brimvale".
    options.roots = SharedRoots{{QStringLiteral("Brimvale"), dir.path()}};
    options.destination = dir.path();
    options.engine.tick = false;
    FileTransferModel withoutDownloads(options);
    EXPECT_EQ(withoutDownloads.local().path(), QStringLiteral("Brimvale"));
    EXPECT_EQ(withoutDownloads.snapshot().peerName, QStringLiteral("Remote computer"));
    EXPECT_FALSE(withoutDownloads.snapshot().available);
    EXPECT_TRUE(withoutDownloads.initialRemotePath().isEmpty());
    // The constructor takes its options by value, so this changes only the second model, not the
    // one already built.
    options.roots->insert({QStringLiteral("Downloads"), dir.path()});
    FileTransferModel withDownloads(options);
    EXPECT_EQ(withDownloads.local().path(), QStringLiteral("Downloads"));
    // No settings are given, so there is no stored list to load: the call marks the folders
    // restored and starts listing right away, which is why loading() is already true below.
    withDownloads.restoreFolders();
    EXPECT_TRUE(withDownloads.restoredFolders());
    EXPECT_TRUE(withDownloads.local().loading());
    ASSERT_TRUE(waitUntil([&] { return !withDownloads.local().loading(); }));
}

// The desktop's standard folders are looked for again when the roots are browsed: Documents made
// after the window's model started is offered without a restart.
TEST(FileTransferModelDefaults, AStandardFolderMadeLaterIsOfferedWhenTheRootsAreBrowsedAgain) {
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    // Both variables must be set before the model is built, because its constructor looks up the
    // standard folders. The guard below puts the old values back however the test ends.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));  // no user-dirs
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", previousHome);
        qputenv("XDG_CONFIG_HOME", previousConfig);
    });
    // `roots` stays unset on purpose: only then does the constructor install the source that looks
    // for the standard folders again.
    FileTransferModel::Options options;
    options.destination = home.filePath(QStringLiteral("Downloads/Brimvale"));
    options.engine.tick = false;
    FileTransferModel model(options);
    // Browses the empty path, which lists the roots themselves, and returns their names in the
    // order the browser gives them.
    const auto rootNames = [&] {
        model.local().browse(QString());
        EXPECT_TRUE(waitUntil([&] { return !model.local().loading(); }));
        QStringList names;
        for (const RemoteFileEntry& entry : model.local().entries()) {
            names.push_back(entry.name);
        }
        return names;
    };
    EXPECT_EQ(rootNames(), (QStringList{QStringLiteral("Brimvale"), QStringLiteral("Downloads")}));
    // Made between two browses of the same model, so the second list can only differ through a
    // fresh look at the disk.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    EXPECT_EQ(rootNames(), (QStringList{QStringLiteral("Brimvale"), QStringLiteral("Documents"),
                                        QStringLiteral("Downloads")}));
}

TEST(FileTransferModelDefaults, LocalDeletionRefusesTheRootsAndASecondDeletionWhileOneRuns) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Brimvale/old"));
    FileTransferModel::Options options;
    options.roots = SharedRoots{{QStringLiteral("Brimvale"), dir.filePath(QStringLiteral("Brimvale"))}};
    options.destination = dir.path();
    options.engine.tick = false;
    FileTransferModel model(options);

    Outcome roots;
    // The empty path is the level of the roots, so this asks to delete the shared folder itself.
    // The request must fail and leave the folder on disk.
    auto rootsTask =
        capture(model.deleteItems({QStringLiteral("Brimvale")}, FileSide::local, QString(), QUuid()), roots);
    ASSERT_TRUE(waitUntil([&] { return roots.done(); }));
    EXPECT_EQ(roots.failure, QStringLiteral("Select up to 100 files or folders inside a shared folder."));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Brimvale"))));
    // A failed deletion also has to clear the flag, or the deletions below would be refused.
    EXPECT_FALSE(model.deleting());

    Outcome first;
    Outcome second;
    // The call runs up to its first suspension at once, so the model is already deleting when the
    // second call starts. That one is refused by the busy check before it reaches the work queue.
    auto firstTask = capture(
        model.deleteItems({QStringLiteral("old")}, FileSide::local, QStringLiteral("Brimvale"), QUuid()),
        first);
    auto secondTask = capture(
        model.deleteItems({QStringLiteral("old")}, FileSide::local, QStringLiteral("Brimvale"), QUuid()),
        second);
    ASSERT_TRUE(waitUntil([&] { return first.done() && second.done(); }));
    EXPECT_EQ(second.failure, QStringLiteral("Wait for the current operation before deleting files."));
    ASSERT_TRUE(first.result.has_value());
    // The folder is reported once, by the first call; the second never tried it.
    EXPECT_EQ(first.result->deleted, QStringList{QStringLiteral("old")});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Brimvale/old"))));
    EXPECT_FALSE(model.deleting());
}

TEST(FileTransferModelDefaults, AddedFoldersAreBrowsedBesideTheSharedOnesUnderValidFreeAliases) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Brimvale"));
    writeTestFile(dir.filePath(QStringLiteral("elsewhere/Projects/plan.txt")), 12);
    writeTestFile(dir.filePath(QStringLiteral("elsewhere/Hidden/secret.txt")), 3);
    FileTransferModel::Options options;
    options.roots = SharedRoots{{QStringLiteral("Brimvale"), dir.filePath(QStringLiteral("Brimvale"))}};
    options.destination = dir.path();
    options.engine.tick = false;
    FileTransferModel model(options);
    EXPECT_TRUE(model.localFolders().empty()) << "nothing is added until the user adds it";

    // Opens the folder immediately, so the files above have to be written first: they create the
    // directories.
    const auto folder = [&](const char* alias, const char* path) {
        return LocalFileFolder{QString::fromLatin1(alias),
                               LocalFolderAccess::open(dir.filePath(QString::fromLatin1(path)))};
    };
    int changes = 0;
    QObject::connect(&model, &FileTransferModel::localFoldersChanged, [&changes] { ++changes; });
    // A hidden alias and one a shared folder already uses are not offered.
    model.setLocalFolders({folder("Projects", "elsewhere/Projects"), folder(".secret", "elsewhere/Hidden"),
                           folder("Brimvale", "elsewhere/Hidden")});
    // One call gives one signal, however many folders the list holds.
    EXPECT_EQ(changes, 1);
    // The model keeps the list as given, all three entries; the two unusable aliases are left out
    // only where the roots are offered, as the listing below shows.
    EXPECT_EQ(model.localFolders().size(), 3u);
    model.local().browse(QString());
    ASSERT_TRUE(waitUntil([&] { return !model.local().loading(); }));
    QStringList roots;
    for (const RemoteFileEntry& entry : model.local().entries()) {
        roots << entry.name;
    }
    // Sorted so that the comparison does not depend on the order in which shared and added folders
    // are listed.
    roots.sort();
    EXPECT_EQ(roots, (QStringList{QStringLiteral("Brimvale"), QStringLiteral("Projects")}));

    // An added folder is addressed by its alias, not by its place on disk under "elsewhere".
    model.local().browse(QStringLiteral("Projects"));
    ASSERT_TRUE(waitUntil([&] { return !model.local().loading(); }));
    ASSERT_FALSE(model.local().error().has_value()) << model.local().error()->toStdString();
    ASSERT_EQ(model.local().entries().size(), 1u);
    EXPECT_EQ(model.local().entries().front().name, QStringLiteral("plan.txt"));

    // Taken away again, the folder is no longer reachable from the window.
    model.setLocalFolders({});
    // Browsing the alias again must now end in an error, although the folder is still on disk.
    model.local().browse(QStringLiteral("Projects"));
    ASSERT_TRUE(waitUntil([&] { return !model.local().loading(); }));
    EXPECT_TRUE(model.local().error().has_value());
}

// The parameter sets the peers' `batches` option, so the same transfers run once with it and once
// without.
class FileTransferModelPeersTest : public ::testing::TestWithParam<bool> {};

TEST_P(FileTransferModelPeersTest, AFolderSentArrivesWholeAndAFileFetchedLandsInTheChosenFolder) {
    FileWindowPeers::Options options;
    options.batches = GetParam();
    FileWindowPeers peers(options);
    ASSERT_TRUE(peers.connect());
    EXPECT_EQ(peers.here().snapshot().resumable, GetParam());

    // The album mixes a larger file, a file in a nested folder and an empty one, so the comparison
    // of the trees covers structure as well as contents.
    writeTestFile(peers.herePath(QStringLiteral("Documents/Album/a.bin")), 300'000);
    writeTestFile(peers.herePath(QStringLiteral("Documents/Album/deep/b.bin")), 5);
    writeTestFile(peers.herePath(QStringLiteral("Documents/Album/empty.txt")), 0);
    Outcome sent;
    auto sendTask =
        capture(peers.here().send({QStringLiteral("Album")}, QStringLiteral("Documents"),
                                  QStringLiteral("Documents"), peers.here().snapshot().connectionID),
                sent);
    // A finished send() only means that the items were staged and handed to the engine. The
    // transfer goes on after that, so the next wait follows the newest snapshot item until it is
    // no longer active.
    ASSERT_TRUE(waitUntil([&] { return sent.done(); }));
    ASSERT_FALSE(sent.failure) << sent.failure->toStdString();
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto& items = peers.here().snapshot().items;
            return !items.empty() && !items.back().active;
        },
        std::chrono::seconds(60)));
    EXPECT_TRUE(sameTrees(peers.herePath(QStringLiteral("Documents/Album")),
                          peers.peerPath(QStringLiteral("Documents/Album"))));

    writeTestFile(peers.peerPath(QStringLiteral("Brimvale/report.pdf")), 70'000);
    QDir().mkpath(peers.herePath(QStringLiteral("Downloads/Inbox")));
    // Fetching needs no staging on this side, so the test calls the engine directly instead of
    // going through the model.
    peers.here().session().download({QStringLiteral("report.pdf")}, QStringLiteral("Brimvale"),
                                    QStringLiteral("Downloads/Inbox"), peers.here().snapshot().connectionID);
    ASSERT_TRUE(waitUntil(
        [&] {
            // QFileInfo gives size 0 for a missing file, so this one condition waits for the file
            // to appear and to reach its full length.
            return QFileInfo(peers.herePath(QStringLiteral("Downloads/Inbox/report.pdf"))).size() == 70'000;
        },
        std::chrono::seconds(60)));
    // The peer's Brimvale folder also holds the engine's hidden journal: the file is compared.
    EXPECT_TRUE(sameTrees(peers.peerPath(QStringLiteral("Brimvale/report.pdf")),
                          peers.herePath(QStringLiteral("Downloads/Inbox/report.pdf"))));
}

INSTANTIATE_TEST_SUITE_P(Protocols, FileTransferModelPeersTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // Gives the two runs readable names in place of the indexes 0 and 1.
                             return param.param ? "Batches" : "FirstGeneration";
                         });

TEST(FileTransferModelPeers, ASendOutsideTheRootsFailsAndNothingIsQueued) {
    FileWindowPeers peers({});
    ASSERT_TRUE(peers.connect());
    QStringList many;
    // Gives f0 to f100, 101 names, one more than a send accepts. The files need not exist, since
    // the count alone is refused.
    for (int i = 0; i < 101; ++i) {
        many.push_back(QStringLiteral("f%1").arg(i));
    }
    struct Case {
        QStringList names;
        QString from;
        QString failure;
    };
    const Case cases[] = {
        {many, QStringLiteral("Documents"), QStringLiteral("Select between 1 and 100 items to send.")},
        {{QStringLiteral("x")},
         QStringLiteral("Pictures"),
         QStringLiteral("Only shared folders are accessible.")},
    };
    for (const auto& c : cases) {
        Outcome outcome;
        auto task = capture(peers.here().send(c.names, c.from, QStringLiteral("Brimvale"),
                                              peers.here().snapshot().connectionID),
                            outcome);
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
        // The sentence comes out of the task itself: preparing the upload throws, and send()
        // passes that on before it calls the engine.
        EXPECT_EQ(outcome.failure, c.failure);
    }
    // Neither case got as far as the engine, so no transfer item may show up.
    EXPECT_TRUE(peers.here().snapshot().items.empty());
}

TEST(FileTransferModelPeers, ARemoteDeletionDeletesOnThePeerAndListsTheFolderAgain) {
    FileWindowPeers::Options options;
    // Deletion by the other device is off by default, so the peer has to allow it for this test.
    options.peerAllowsDeletion = true;
    FileWindowPeers peers(options);
    ASSERT_TRUE(peers.connect());
    writeTestFile(peers.peerPath(QStringLiteral("Documents/old.txt")), 10);
    writeTestFile(peers.peerPath(QStringLiteral("Documents/keep.txt")), 10);
    // The model lists a folder again after a deletion only if it is the one shown, so "Documents"
    // has to be on display first.
    peers.here().session().legacy().list(QStringLiteral("Documents"), 0);
    ASSERT_TRUE(waitUntil([&] {
        return peers.here().snapshot().path == QLatin1String("Documents") &&
               peers.here().snapshot().entries.size() == 2;
    }));
    Outcome outcome;
    auto task =
        capture(peers.here().deleteItems({QStringLiteral("old.txt")}, FileSide::remote,
                                         QStringLiteral("Documents"), peers.here().snapshot().connectionID),
                outcome);
    // True straight after the call, because the flag is set before the coroutine first suspends.
    EXPECT_TRUE(peers.here().deleting());
    ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.result.has_value()) << outcome.failure->toStdString();
    EXPECT_EQ(outcome.result->deleted, QStringList{QStringLiteral("old.txt")});
    EXPECT_FALSE(QFileInfo::exists(peers.peerPath(QStringLiteral("Documents/old.txt"))));
    EXPECT_FALSE(peers.here().deleting());
    // The new listing is requested before the task finishes but answered later, so the shorter
    // list needs a wait of its own.
    ASSERT_TRUE(waitUntil(
        [&] { return peers.here().snapshot().entries.size() == 1 && !peers.here().snapshot().listing; }));
}

}  // namespace
}  // namespace brimvale
