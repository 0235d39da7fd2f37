// Downloads into a volume that is, or becomes, too small: a tmpfs of a few mebibytes mounted in
// the test's own mount namespace (testing/support/in-private-mounts.sh runs the executable).
#include "core/run_sync.h"
#include "downloads/errors/download_error.h"
#include "downloads/http/download_part_file.h"
#include "downloads/http/http_download_engine.h"
#include "downloads/queue/downloads_model.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/read_only_bind.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include <sys/mount.h>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::DownloadTestServers;

constexpr std::int64_t kMiB = 1024 * 1024;

// A tmpfs of `size` bytes over a temporary folder, for as long as this lives.
class SmallVolume {
public:
    explicit SmallVolume(std::int64_t size) {
        const QByteArray options = "size=" + QByteArray::number(qlonglong(size));
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) !=
            0) {
            throw std::runtime_error(
                "tmpfs could not be mounted (the test runs in a mount namespace of its own)");
        }
    }
    ~SmallVolume() { ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH); }
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    std::int64_t available() const { return DownloadPartFile::availableBytes(dir_.path()).value_or(-1); }

private:
    QTemporaryDir dir_;
};

class DownloadSpaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { servers_ = std::make_unique<DownloadTestServers>(); }
    static void TearDownTestSuite() { servers_.reset(); }

    HTTPDownloadEngine::Job job(const QString& address) const {
        HTTPDownloadEngine::Job job;
        job.url = QUrl(address);
        job.directory = volume_.path(QStringLiteral("Downloads"));
        job.statePath = QDir(records_.path()).filePath(QStringLiteral("item.json"));
        job.connections = 6;
        return job;
    }

    static HTTPDownloadEngine::Configuration reserving(std::int64_t reserve) {
        HTTPDownloadEngine::Configuration configuration;
        configuration.writer.freeSpaceReserve = reserve;
        configuration.writer.spaceCheckBytes = 256 * 1024;
        return configuration;
    }

    static DownloadError failureOf(HTTPDownloadEngine& engine, HTTPDownloadEngine::Job job,
                                   HTTPDownloadEngine::EventHandler onEvent = {}) {
        try {
            runSync(engine.download(std::move(job), std::move(onEvent), {}));
        } catch (...) {
            return DownloadError::wrapping(std::current_exception());
        }
        ADD_FAILURE() << "the download succeeded";
        return DownloadError::invalidResponse();
    }

    QString served(const QString& name, std::int64_t size) const {
        testing::writeFile(QDir(servers_->htmlFolder()).filePath(name),
                           DownloadTestServers::generatedBody(qsizetype(size), 5));
        return servers_->url(QStringLiteral("nginx"), QLatin1Char('/') + name);
    }

    static std::unique_ptr<DownloadTestServers> servers_;
    SmallVolume volume_{8 * kMiB};
    QTemporaryDir records_;
};

std::unique_ptr<DownloadTestServers> DownloadSpaceTest::servers_;

TEST_F(DownloadSpaceTest, AFileLargerThanTheVolumeIsRefusedAtOnceWithTheSpaceItNeeds) {
    HTTPDownloadEngine engine(reserving(kMiB));
    const DownloadError error = failureOf(engine, job(served(QStringLiteral("twelve.bin"), 12 * kMiB)));
    EXPECT_EQ(error.kind(), DownloadError::Kind::diskFull);
    const DownloadFailure failure = error.failure();
    EXPECT_EQ(failure.message, QStringLiteral("There is not enough free space in the destination folder."));
    // 12 MiB and the reserve against the 8 MiB there are: some 5 MB more, and the reserve said.
    EXPECT_EQ(failure.detail,
              QStringLiteral("Free at least 5.2 MB more in %1. Brimvale keeps 1.0 MB free there.")
                  .arg(volume_.path("Downloads")));
    EXPECT_GT(volume_.available(), 7 * kMiB);  // nothing was written
}

// Whatever its size turns out to be, a body stops before it takes the volume's last free space:
// by the writer's own look at the space, or at the volume's own refusal when no reserve is kept,
// or at once when the volume holds less than the reserve. Nobody knows what such a body still
// needs, so the sentence asks for space without a figure.
TEST_F(DownloadSpaceTest, ABodyOfUnknownSizeStopsBeforeTheVolumeIsFull) {
    struct Case {
        std::int64_t reserve;
        bool refusedAtOnce;
    };
    const Case cases[] = {
        {2 * kMiB, false},
        {0, false},
        {16 * kMiB, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reserve);
        QDir(volume_.path("Downloads")).removeRecursively();
        HTTPDownloadEngine engine(reserving(c.reserve));
        const DownloadError error =
            failureOf(engine, job(servers_->url(QStringLiteral("raw"), QStringLiteral("/bomb?n=33554432"))));
        EXPECT_EQ(error.kind(), DownloadError::Kind::diskFull) << error.message().toStdString();
        const QString folder = volume_.path("Downloads");
        EXPECT_EQ(error.failure().detail,
                  c.reserve > 0 ? QStringLiteral("Free some space in %1. Brimvale keeps %2 free there.")
                                      .arg(folder, QLocale::c().formattedDataSize(c.reserve, 1,
                                                                                  QLocale::DataSizeSIFormat))
                                : QStringLiteral("Free some space in %1.").arg(folder));
        if (c.reserve > 0 && !c.refusedAtOnce) {
            // Stopped at the reserve, give or take what one look at the space lets through.
            EXPECT_GT(volume_.available(), c.reserve - 512 * 1024);
        }
        // The server serves no ranges: a later attempt starts from the first byte, so what
        // arrived is not kept taking the space.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
    }
}

// A volume that fills while a download runs stops it with the space still needed; the part file
// and the record stay, and once there is room again the download goes on where it stopped.
TEST_F(DownloadSpaceTest, AVolumeThatFillsMidwayKeepsTheDownloadToContinue) {
    const QString address = served(QStringLiteral("six.bin"), 6 * kMiB);
    HTTPDownloadEngine::Configuration configuration = reserving(kMiB);
    auto filler = std::make_shared<std::once_flag>();
    const QString fillerPath = volume_.path(QStringLiteral("filler.bin"));
    configuration.writer.beforeWrite = [filler, fillerPath](qsizetype, qsizetype) {
        // Another program takes 2 MiB as the first bytes go to disk.
        std::call_once(*filler, [&] { testing::writeFile(fillerPath, QByteArray(int(2 * kMiB), 'f')); });
    };
    HTTPDownloadEngine filling(configuration);
    const DownloadError error = failureOf(filling, job(address));
    EXPECT_EQ(error.kind(), DownloadError::Kind::diskFull) << error.message().toStdString();
    ASSERT_TRUE(QFileInfo::exists(job(address).statePath));
    const QString part = volume_.path(QStringLiteral("Downloads/six.bin.part"));
    ASSERT_TRUE(QFileInfo::exists(part));
    // The figure is what the rest of the file and the reserve need beyond what is free, as the
    // volume stands now that the download stopped: not the shortfall of the writer's next step.
    const std::int64_t rest = 6 * kMiB - DownloadPartFile(part).allocatedBytes();
    EXPECT_GT(rest, 2 * kMiB) << "stopped early on, with most of the file to come";
    const std::int64_t missing = rest + kMiB - volume_.available();
    EXPECT_EQ(error.failure().detail,
              QStringLiteral("Free at least %1 more in %2. Brimvale keeps 1.0 MB free there.")
                  .arg(QLocale::c().formattedDataSize(missing, 1, QLocale::DataSizeSIFormat),
                       volume_.path("Downloads")));

    QFile::remove(fillerPath);
    HTTPDownloadEngine engine(reserving(kMiB));
    std::int64_t resumedAt = -1;
    const QString path = runSync(
        engine.download(job(address),
                        [&resumedAt](const HTTPDownloadEngine::Event& event) {
                            if (event.kind == HTTPDownloadEngine::Event::Kind::started && resumedAt < 0) {
                                resumedAt = event.received;
                            }
                        },
                        {}));
    EXPECT_GT(resumedAt, 0);
    EXPECT_TRUE(testing::readFile(path) == DownloadTestServers::generatedBody(qsizetype(6 * kMiB), 5));
}

// What one download of a pair ended with: its failure, or that it was stopped.
struct Outcome {
    std::optional<DownloadError> failure;
    bool stopped = false;
};

// A failure stops the other download of the pair too, through `stop`.
QCoro::Task<Outcome> attempt(HTTPDownloadEngine* engine, HTTPDownloadEngine::Job job,
                             CancellationSource stop) {
    Outcome outcome;
    try {
        QCoro::Task<QString> downloading = engine->download(std::move(job), {}, stop.token());
        co_await downloading;
    } catch (const CancellationError&) {
        outcome.stopped = true;
    } catch (...) {
        outcome.failure = DownloadError::wrapping(std::current_exception());
        stop.cancel();
    }
    co_return outcome;
}

QCoro::Task<std::pair<Outcome, Outcome>> together(HTTPDownloadEngine* engine, HTTPDownloadEngine::Job first,
                                                  HTTPDownloadEngine::Job second) {
    CancellationSource stop;
    // Both begin before either awaits anything.
    QCoro::Task<Outcome> one = attempt(engine, std::move(first), stop);
    QCoro::Task<Outcome> two = attempt(engine, std::move(second), stop);
    Outcome a = co_await one;
    Outcome b = co_await two;
    co_return std::pair{std::move(a), std::move(b)};
}

// Two downloads started together, each of which fits the volume alone but not both: the one that
// starts second counts what the first still needs and is refused at once, saying so, rather than
// both starting and both failing midway. (Served slowly, so the first is still running then; it is
// stopped once the second was refused.)
TEST_F(DownloadSpaceTest, DownloadsStartedTogetherCountWhatTheOthersStillNeed) {
    HTTPDownloadEngine engine(reserving(kMiB));
    served(QStringLiteral("five-a.bin"), 5 * kMiB);
    served(QStringLiteral("five-b.bin"), 5 * kMiB);
    HTTPDownloadEngine::Job first =
        job(servers_->url(QStringLiteral("nginx"), QStringLiteral("/slow/five-a.bin")));
    HTTPDownloadEngine::Job second =
        job(servers_->url(QStringLiteral("nginx"), QStringLiteral("/slow/five-b.bin")));
    second.statePath = QDir(records_.path()).filePath(QStringLiteral("other.json"));
    const auto [a, b] = runSync(together(&engine, first, second));
    ASSERT_NE(a.failure.has_value(), b.failure.has_value()) << "exactly one of them is refused";
    EXPECT_TRUE(a.failure ? b.stopped : a.stopped);
    const DownloadError& refused = a.failure ? *a.failure : *b.failure;
    EXPECT_EQ(refused.kind(), DownloadError::Kind::diskFull) << refused.message().toStdString();
    const DownloadFailure failure = refused.failure();
    ASSERT_TRUE(failure.detail);
    EXPECT_TRUE(failure.detail->startsWith(QStringLiteral("Free at least ")));
    EXPECT_TRUE(failure.detail->contains(QStringLiteral(". Downloads running there still need ")))
        << failure.detail->toStdString();
    EXPECT_TRUE(failure.detail->endsWith(QStringLiteral(", and Brimvale keeps 1.0 MB free.")))
        << failure.detail->toStdString();
    ASSERT_TRUE(failure.detailSentence);
    const std::optional<std::int64_t> others = failure.detailSentence->values.at(2).bytes;
    ASSERT_TRUE(others) << "what the other still needed, as a count";
    EXPECT_GT(*others, 4 * kMiB);
    EXPECT_LE(*others, 5 * kMiB);
    // Refused before it wrote a byte: only the running one's part file is there.
    EXPECT_EQ(QDir(volume_.path("Downloads")).entryList(QDir::Files).size(), 1);
}

// The downloads' own folder, where the resume records are kept, takes no writes (a volume mounted
// read-only): the failure names that folder as the full-disk one does, and says what it is for,
// as a sentence the page can say in the app's language.
TEST_F(DownloadSpaceTest, AProgressFolderThatTakesNoWritesIsNamedForWhatItKeeps) {
    QTemporaryDir home;
    DownloadsModel::Dependencies dependencies;
    dependencies.accountsRoot = QDir(home.path()).filePath(QStringLiteral("store"));
    dependencies.owner = QStringLiteral("user-1");
    dependencies.locateTools = [] { return DownloadTools{}; };
    DownloadsModel model(std::move(dependencies));
    model.setDestination(QUrl::fromLocalFile(volume_.path(QStringLiteral("Downloads"))));
    const QString root = model.store().root();
    ASSERT_TRUE(QDir().mkpath(root));
    const testing::ReadOnlyBind readOnly(root);
    ASSERT_TRUE(readOnly.mounted());
    const QUuid id = model.addLinks(served(QStringLiteral("film.bin"), 300 * 1024))[0];
    ASSERT_TRUE(testing::waitUntil([&] { return model.item(id)->status == DownloadStatus::failed; },
                                   std::chrono::seconds(60)));
    const DownloadFailure failure = *model.item(id)->failure;
    EXPECT_EQ(failure.message, QStringLiteral("The file could not be saved."));
    const QString sentence = QStringLiteral(
        "Nothing can be written in \"%1\", where Brimvale keeps the progress of its downloads.");
    EXPECT_EQ(failure.detail, sentence.arg(QDir::cleanPath(root)));
    ASSERT_TRUE(failure.detailSentence);
    EXPECT_EQ(failure.detailSentence->format, sentence);
    model.stopForQuit();
    EXPECT_TRUE(testing::waitUntil([&] { return !model.hasJob(id); }));
}

}  // namespace
}  // namespace brimvale
