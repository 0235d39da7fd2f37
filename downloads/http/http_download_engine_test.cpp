#include "downloads/http/http_download_engine.h"

#include "core/run_sync.h"
#include "downloads/errors/download_error.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/refused_port.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::DownloadTestServers;

class HTTPDownloadEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { servers_ = std::make_unique<testing::DownloadTestServers>(); }
    static void TearDownTestSuite() { servers_.reset(); }

    static HTTPDownloadEngine::Configuration fastRetries() {
        HTTPDownloadEngine::Configuration configuration;
        configuration.transport.extraCertificates = servers_->certificateFile();
        configuration.retryBaseDelay = 0.01;
        configuration.maxRetryDelay = 0.05;
        configuration.progressInterval = 0.05;
        configuration.jitter = [] { return 1.0; };
        return configuration;
    }

    QString url(const QString& server, const QString& path) const {
        const QString separator = path.contains(u'?') ? QStringLiteral("&") : QStringLiteral("?");
        // Each test keeps its own counters on the fault server.
        const QString key =
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        return servers_->url(server, path + separator + QStringLiteral("key=") + key);
    }
    QString destination() const { return QDir(parent_.path()).filePath(QStringLiteral("Destination")); }
    QString statePath() const { return QDir(parent_.path()).filePath(QStringLiteral("Resume/item.json")); }

    HTTPDownloadEngine::Job job(const QString& address, int connections = 6) const {
        HTTPDownloadEngine::Job job;
        job.url = QUrl(address);
        job.directory = destination();
        job.statePath = statePath();
        job.connections = connections;
        return job;
    }

    QString download(HTTPDownloadEngine::Job job, CancellationToken cancel = {}) {
        return runSync(engine_.download(
            std::move(job), [this](const HTTPDownloadEngine::Event& event) { events_.push_back(event); },
            cancel));
    }

    // What the failure looks like to the queue.
    DownloadError failureOf(HTTPDownloadEngine::Job job) {
        try {
            download(std::move(job));
        } catch (...) {
            return DownloadError::wrapping(std::current_exception());
        }
        ADD_FAILURE() << "the download succeeded";
        return DownloadError::invalidResponse();
    }

    // Nothing lands beside the destination folder but the resume records' folder.
    void expectNothingOutsideTheDestination() const {
        const QStringList entries =
            QDir(parent_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString& entry : entries) {
            EXPECT_TRUE(entry == QLatin1String("Destination") || entry == QLatin1String("Resume"))
                << entry.toStdString();
        }
    }

    // The fault server answers with this Content-Disposition, byte for byte.
    static QString dispositionURL(const QString& value) {
        return servers_->url(
            QStringLiteral("fault"),
            QStringLiteral("/disposition?value=") + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }

    std::vector<HTTPDownloadEngine::Event> started() const {
        std::vector<HTTPDownloadEngine::Event> list;
        for (const auto& event : events_) {
            if (event.kind == HTTPDownloadEngine::Event::Kind::started) {
                list.push_back(event);
            }
        }
        return list;
    }

    // Starts a download and cancels it once part of the file has arrived; the part file and the
    // record stay behind.
    void downloadPart(HTTPDownloadEngine::Job job, std::int64_t atLeast) {
        CancellationSource pause;
        try {
            runSync(engine_.download(
                std::move(job),
                [&pause, atLeast](const HTTPDownloadEngine::Event& event) {
                    if (event.kind == HTTPDownloadEngine::Event::Kind::progress &&
                        event.received >= atLeast) {
                        pause.cancel();
                    }
                },
                pause.token()));
            ADD_FAILURE() << "the download ended before it was paused";
        } catch (const CancellationError&) {
        }
    }

    static std::unique_ptr<testing::DownloadTestServers> servers_;
    QTemporaryDir parent_;
    HTTPDownloadEngine engine_{fastRetries()};
    std::vector<HTTPDownloadEngine::Event> events_;
};

std::unique_ptr<testing::DownloadTestServers> HTTPDownloadEngineTest::servers_;

TEST_F(HTTPDownloadEngineTest, ALargeFileArrivesOverSixRangesEqualToCurlsCopy) {
    const QString served = QDir(servers_->htmlFolder()).filePath(QStringLiteral("big.bin"));
    {
        QFile file(served);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray block = DownloadTestServers::generatedBody(1 << 20, 7);
        for (int i = 0; i < 200; ++i) {
            block[0] = char(i);  // no two mebibytes alike, so a misplaced range shows
            file.write(block);
        }
    }
    const QString address = servers_->url(QStringLiteral("nginx"), QStringLiteral("/big.bin"));
    const QString path = download(job(address));

    EXPECT_EQ(path, QDir(destination()).filePath(QStringLiteral("big.bin")));
    ASSERT_EQ(started().size(), 1u);
    EXPECT_EQ(started()[0].segments, 6);
    EXPECT_EQ(started()[0].partPath, path + QStringLiteral(".part"));
    EXPECT_EQ(started()[0].totalBytes, 200 << 20);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
    EXPECT_FALSE(QFile::exists(statePath()));

    const QString curlCopy = QDir(parent_.path()).filePath(QStringLiteral("curl.bin"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("curl"), {QStringLiteral("-sfo"), curlCopy, address}), 0);
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), {QStringLiteral("-s"), curlCopy, path}), 0);
    QFile::remove(curlCopy);
    QFile::remove(served);
}

TEST_F(HTTPDownloadEngineTest, APausedDownloadContinuesFromItsRecord) {
    const qsizetype size = 3 << 20;
    const QString address = url(QStringLiteral("fault"), QStringLiteral("/file/%1?slow=1").arg(size));
    downloadPart(job(address), 256 * 1024);
    const std::optional<HTTPResumeState> record = HTTPResumeState::load(statePath());
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->partURL);
    EXPECT_TRUE(QFile::exists(record->partURL->toLocalFile()));

    const QString path = download(job(address));
    ASSERT_EQ(started().size(), 1u);
    EXPECT_GT(started()[0].received, 0);
    EXPECT_EQ(started()[0].segments, 3);
    EXPECT_EQ(testing::readFile(path), DownloadTestServers::generatedBody(size));
    EXPECT_FALSE(QFile::exists(statePath()));
}

// The record is skipped only for a download about to end: one with a while to run saves it as
// its data flows, each time claiming no more than the part file holds.
TEST_F(HTTPDownloadEngineTest, ARunningDownloadSavesItsRecordAsItGoes) {
    const qsizetype size = 4 << 20;
    HTTPDownloadEngine::Configuration configuration = fastRetries();
    configuration.stateSaveInterval = 0.1;
    HTTPDownloadEngine engine(configuration);
    CancellationSource pause;
    std::int64_t claimed = 0;
    std::int64_t partBytes = 0;
    try {
        runSync(engine.download(
            job(url(QStringLiteral("fault"), QStringLiteral("/file/%1?slow=1").arg(size))),
            [&](const HTTPDownloadEngine::Event& event) {
                if (event.kind != HTTPDownloadEngine::Event::Kind::progress) {
                    return;
                }
                if (const std::optional<HTTPResumeState> record = HTTPResumeState::load(statePath());
                    record && record->receivedBytes() > 0) {
                    claimed = record->receivedBytes();
                    partBytes = event.received;
                    pause.cancel();
                }
            },
            pause.token()));
        ADD_FAILURE() << "the download ended before a record claimed any of it";
    } catch (const CancellationError&) {
    }
    EXPECT_GT(claimed, 0);
    EXPECT_LE(claimed, partBytes);
    EXPECT_LT(claimed, size);
}

TEST_F(HTTPDownloadEngineTest, AChangedFileStartsAgainFromZero) {
    const qsizetype size = 2 << 20;
    const QString address = url(QStringLiteral("fault"), QStringLiteral("/versioned/%1?slow=1").arg(size));
    downloadPart(job(address), 128 * 1024);
    runSync(engine_.fetch(QUrl(url(QStringLiteral("fault"), QStringLiteral("/setversion?v=2"))), 100, {}));

    const QString path = download(job(address));
    ASSERT_EQ(started().size(), 1u);
    EXPECT_EQ(started()[0].received, 0);
    EXPECT_EQ(testing::readFile(path), DownloadTestServers::generatedBody(size, 2));
}

TEST_F(HTTPDownloadEngineTest, ARangeFromAnotherVersionDespiteIfRangeRestarts) {
    const qsizetype size = 2 << 20;
    const QString address =
        url(QStringLiteral("fault"), QStringLiteral("/versioned/%1?slow=1&ignoreifrange=1").arg(size));
    HTTPTransport transport(fastRetries().transport);
    const HTTPProbeResult firstProbe = runSync(engine_.probe(QUrl(address), transport, {}));
    downloadPart(job(address), 128 * 1024);
    runSync(engine_.fetch(QUrl(url(QStringLiteral("fault"), QStringLiteral("/setversion?v=3"))), 100, {}));

    // The stale probe lets the record continue; the server then answers the ranges with the new
    // version, which must not be spliced onto the old bytes.
    HTTPDownloadEngine::Job resumed = job(address);
    resumed.probe = firstProbe;
    const QString path = download(resumed);
    ASSERT_EQ(started().size(), 2u);
    EXPECT_GT(started()[0].received, 0);
    EXPECT_EQ(started()[1].received, 0);
    EXPECT_EQ(started()[1].segments, 1);
    EXPECT_EQ(testing::readFile(path), DownloadTestServers::generatedBody(size, 3));
}

TEST_F(HTTPDownloadEngineTest, ATakenNameGetsTheNextNumber) {
    QDir().mkpath(destination());
    testing::writeFile(QDir(destination()).filePath(QStringLiteral("5000")), "mine");
    const QString path = download(job(url(QStringLiteral("fault"), QStringLiteral("/file/5000"))));
    EXPECT_EQ(path, QDir(destination()).filePath(QStringLiteral("5000 (1)")));
    EXPECT_EQ(testing::readFile(QDir(destination()).filePath(QStringLiteral("5000"))), QByteArray("mine"));
}

TEST_F(HTTPDownloadEngineTest, ADamagedRecordStartsFromZero) {
    QDir().mkpath(QFileInfo(statePath()).path());
    testing::writeFile(statePath(), "{\"version\":1,\"segments\":\"no\"");
    const QString path = download(job(url(QStringLiteral("fault"), QStringLiteral("/file/300000"))));
    EXPECT_EQ(started()[0].received, 0);
    EXPECT_EQ(testing::readFile(path), DownloadTestServers::generatedBody(300000));
}

TEST_F(HTTPDownloadEngineTest, ARecordPointingOutsideTheDestinationIsNotFollowed) {
    const QString outside = QDir(parent_.path()).filePath(QStringLiteral("victim"));
    testing::writeFile(outside, "keep me");
    HTTPResumeState record;
    record.url = QUrl(url(QStringLiteral("fault"), QStringLiteral("/file/5000")));
    record.partURL = QUrl::fromLocalFile(outside);
    record.totalBytes = 5000;
    record.acceptsRanges = true;
    record.segments = {{0, 5000, 0}};
    record.save(statePath());
    const QString path = download(job(record.url.toString()));
    EXPECT_EQ(testing::readFile(outside), QByteArray("keep me"));
    EXPECT_EQ(testing::readFile(path), DownloadTestServers::generatedBody(5000));
}

TEST_F(HTTPDownloadEngineTest, FaultsEndInRetriesRestartsOrTheirErrors) {
    enum class Outcome { completes, fails };
    struct Case {
        const char* server;
        const char* path;
        Outcome outcome;
        std::optional<DownloadError::Kind> error;
        int status;
        const char* detailPart;
    };
    const Case cases[] = {
        {"fault", "/truncated/3000000?after=100000&times=2", Outcome::completes, {}, 0, nullptr},
        {"fault", "/truncated/40000?after=1000", Outcome::completes, {}, 0, nullptr},
        {"fault", "/burst/5000?count=5&key=five", Outcome::completes, {}, 0, nullptr},
        {"fault", "/burst/5000?count=6&key=six", Outcome::fails, DownloadError::Kind::http, 503, nullptr},
        {"fault", "/status/404", Outcome::fails, DownloadError::Kind::http, 404, nullptr},
        {"fault", "/wrongrange/3000000", Outcome::completes, {}, 0, nullptr},
        {"fault", "/ignorerange/3000000", Outcome::completes, {}, 0, nullptr},
        {"fault", "/redirect/ok?n=7000", Outcome::completes, {}, 0, nullptr},
        {"raw", "/broken", Outcome::fails, DownloadError::Kind::invalidResponse, 0, nullptr},
        {"fault", "/redirect/loop", Outcome::fails, DownloadError::Kind::badRedirect, 0, "too many times"},
        {"fault", "/redirect/file", Outcome::fails, DownloadError::Kind::badRedirect, 0,
         "file:///etc/passwd"},
        {"fault", "/redirect/ftp", Outcome::fails, DownloadError::Kind::badRedirect, 0, "ftp://"},
        {"tls", "/redirect/plain", Outcome::fails, DownloadError::Kind::badRedirect, 0,
         "from https to plain http"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QDir(parent_.path()).removeRecursively();
        QDir().mkpath(parent_.path());
        const QString address = url(QString::fromLatin1(c.server), QString::fromLatin1(c.path));
        if (c.outcome == Outcome::completes) {
            const QString path = download(job(address));
            const qsizetype size = QFileInfo(path).size();
            EXPECT_EQ(testing::readFile(path), DownloadTestServers::generatedBody(size));
            EXPECT_GT(size, 0);
        } else {
            const DownloadError error = failureOf(job(address));
            EXPECT_EQ(error.kind(), *c.error) << error.message().toStdString();
            if (c.status != 0) {
                EXPECT_EQ(error.status(), c.status);
            }
            if (c.detailPart != nullptr) {
                EXPECT_TRUE(error.message().contains(QLatin1String(c.detailPart)))
                    << error.message().toStdString();
            }
        }
        expectNothingOutsideTheDestination();
    }
}

// The raw server's encoded answers decode to these lines.
QByteArray textLines(int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += "line " + QByteArray::number(i) + " of the text\n";
    }
    return text;
}

TEST_F(HTTPDownloadEngineTest, OddFramingAndEncodingsAreSavedWholeOrFailWithTheirReason) {
    struct Case {
        const char* path;
        std::optional<QByteArray> saved;
        std::optional<DownloadError::Kind> error;
        const char* detail;
    };
    const Case cases[] = {
        {"/gzipcut", std::nullopt, DownloadError::Kind::incomplete,
         "The response ended in the middle of its gzip data."},
        {"/chunkedlen", QByteArray("hello world"), std::nullopt, nullptr},
        {"/noloc", std::nullopt, DownloadError::Kind::badRedirect,
         "The server answered 302 without a new address."},
        {"/emptyloc", std::nullopt, DownloadError::Kind::badRedirect,
         "The server answered 302 without a new address."},
        {"/gzipgzip", textLines(400), std::nullopt, nullptr},
        {"/rawdeflate", textLines(400), std::nullopt, nullptr},
        {"/nothttp", std::nullopt, DownloadError::Kind::invalidResponse, "The server's answer is not HTTP."},
        {"/broken", std::nullopt, DownloadError::Kind::invalidResponse, "The server's answer is not HTTP."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QDir(parent_.path()).removeRecursively();
        QDir().mkpath(parent_.path());
        const QString address = url(QStringLiteral("raw"), QString::fromLatin1(c.path));
        if (c.saved) {
            const QString path = download(job(address));
            EXPECT_EQ(testing::readFile(path), *c.saved);
            continue;
        }
        const DownloadError error = failureOf(job(address));
        EXPECT_EQ(error.kind(), *c.error) << error.message().toStdString();
        if (c.detail != nullptr) {
            EXPECT_EQ(error.failure().detail, QString::fromUtf8(c.detail));
        }
        // Nothing was moved into place: at most the part file is left.
        for (const QString& entry : QDir(destination()).entryList(QDir::Files)) {
            EXPECT_TRUE(entry.endsWith(QLatin1String(".part"))) << entry.toStdString();
        }
    }
}

// The disk is slower than the network: what waits for it stays within the writer's queue (the
// transfers pause meanwhile) for a file over six ranges, a body without a length and a small gzip
// of a large body, and every byte still lands where it belongs.
TEST_F(HTTPDownloadEngineTest, ASlowDiskPausesTheTransfersAndHoldsOnlyTheWritersQueue) {
    const QString served = QDir(servers_->htmlFolder()).filePath(QStringLiteral("slowdisk.bin"));
    QByteArray contents;
    for (int i = 0; i < 8; ++i) {
        QByteArray block = DownloadTestServers::generatedBody(1 << 20, 3);
        block[0] = char(i);
        contents += block;
    }
    testing::writeFile(served, contents);
    const qsizetype queue = 1024 * 1024;
    struct Case {
        QString address;
        int connections;
        QByteArray expected;
    };
    const Case cases[] = {
        {servers_->url(QStringLiteral("nginx"), QStringLiteral("/slowdisk.bin")), 6, contents},
        {url(QStringLiteral("fault"), QStringLiteral("/file/4194304?chunked=1")), 1,
         DownloadTestServers::generatedBody(4194304)},
        {url(QStringLiteral("raw"), QStringLiteral("/bomb?n=33554432&announce=33554432")), 1,
         QByteArray(33554432, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        QDir(destination()).removeRecursively();
        HTTPDownloadEngine::Configuration configuration = fastRetries();
        configuration.writer.queueBytes = queue;
        auto most = std::make_shared<std::atomic<qsizetype>>(0);
        auto writes = std::make_shared<std::atomic<int>>(0);
        configuration.writer.beforeWrite = [most, writes](qsizetype, qsizetype waiting) {
            qsizetype seen = most->load();
            while (waiting > seen && !most->compare_exchange_weak(seen, waiting)) {
            }
            ++*writes;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a slow disk
        };
        HTTPDownloadEngine slow(configuration);
        const QString path = runSync(slow.download(job(c.address, c.connections), {}, {}));
        EXPECT_TRUE(testing::readFile(path) == c.expected);
        // One piece past the limit, and one more the writer let in as it opened: never the file.
        EXPECT_LE(most->load(), queue + 2 * 512 * 1024) << "after " << writes->load() << " writes";
        EXPECT_GT(writes->load(), 8);
    }
}

// A body decoded from a content encoding keeps to the size the server announced for it: past
// that it stops, and never fills the file beyond. Without one it may unpack a good way past what
// arrived (a 16 MiB one from some 16 KB is still taken whole).
TEST_F(HTTPDownloadEngineTest, ADecodedBodyStopsWhereItOutgrowsTheAnnouncedSize) {
    const DownloadError error =
        failureOf(job(url(QStringLiteral("raw"), QStringLiteral("/bomb?n=67108864&announce=1000000"))));
    EXPECT_EQ(error.kind(), DownloadError::Kind::largerThanAnnounced) << error.message().toStdString();
    EXPECT_EQ(error.failure().message,
              QStringLiteral("The file is larger than the server said it would be."));
    EXPECT_EQ(error.failure().detail,
              QStringLiteral("The server announced 1000000 bytes, and the body it sent is larger."));
    for (const QFileInfo& left : QDir(destination()).entryInfoList(QDir::Files)) {
        EXPECT_TRUE(left.fileName().endsWith(QLatin1String(".part"))) << left.fileName().toStdString();
        EXPECT_LE(left.size(), 1000000);
    }
    QDir(destination()).removeRecursively();
    const QString path = download(job(url(QStringLiteral("raw"), QStringLiteral("/bomb?n=16777216"))));
    EXPECT_EQ(QFileInfo(path).size(), 16777216);
}

// Servers label a ".gz" file "Content-Encoding: gzip" with the Content-Length, ranges and ETag of
// the packed bytes (nginx here, told to add that header), on HEAD and GET alike. Such a file is
// the file: it arrives as served, over ranges, and is never unpacked, even when it holds a
// thousandfold of zeros or its type names the tar inside. A text packed on the way arrives as
// the text.
TEST_F(HTTPDownloadEngineTest, AFileInItsOwnCodingArrivesAsServedAndPackedTextUnpacked) {
    const QString folder = QDir(servers_->htmlFolder()).filePath(QStringLiteral("encoded"));
    QByteArray noise(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    std::mt19937 random(82);
    for (char& byte : noise) {
        byte = char(random());  // packs badly: the .gz stays over 1 MiB, for ranges
    }
    const QByteArray text = textLines(20000);
    struct Case {
        const char* name;
        QByteArray packed;
        bool kept;  // saved as served, else unpacked
    };
    const Case cases[] = {
        {"archive.tar.gz", noise, true},
        {"zeros.gz", QByteArray(64 * 1024 * 1024, '\0'), true},
        {"notes.txt", text, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString served = QDir(folder).filePath(QString::fromLatin1(c.name));
        testing::writeGzipFile(served, c.packed);
        QDir(destination()).removeRecursively();
        events_.clear();
        const QString path = download(
            job(servers_->url(QStringLiteral("nginx"), QStringLiteral("/encoded/") + QLatin1String(c.name))));
        EXPECT_EQ(QFileInfo(path).fileName(), QString::fromLatin1(c.name));
        const QByteArray saved = testing::readFile(path);
        EXPECT_TRUE(saved == (c.kept ? testing::readFile(served) : c.packed))
            << saved.size() << " bytes saved from " << QFileInfo(served).size();
        ASSERT_FALSE(started().empty());
        if (c.kept) {
            EXPECT_EQ(started().front().totalBytes, QFileInfo(served).size())
                << "the packed size is the file's";
        }
        if (QFileInfo(served).size() > 2 * 1024 * 1024) {
            EXPECT_GT(started().front().segments, 1) << "fetched over ranges of the packed bytes";
        }
    }
}

// A body packed on the way that unpacks a thousandfold, with nothing announced but the packed
// length, may still be what the server means to send (a log of one line repeated): past the bound
// it is fetched again and kept as the server sent it, under its name with the coding's extension,
// ranges and all, and the started event says so. No part file or record is left.
TEST_F(HTTPDownloadEngineTest, ABodyThatUnpacksFarPastWhatArrivedIsKeptAsTheServerSentIt) {
    const QString served = QDir(servers_->htmlFolder()).filePath(QStringLiteral("encoded/zeros.txt"));
    testing::writeGzipFile(served, QByteArray(64 * 1024 * 1024, '\0'));
    const std::int64_t packed = QFileInfo(served).size();
    ASSERT_LT(packed, 100 * 1024);
    struct Case {
        QString address;
        QString savedAs;
        QByteArray bytes;  // as sent
    };
    const Case cases[] = {
        {servers_->url(QStringLiteral("nginx"), QStringLiteral("/encoded/zeros.txt")),
         QStringLiteral("zeros.txt.gz"), testing::readFile(served)},
        {url(QStringLiteral("raw"), QStringLiteral("/bomb?n=67108864")), QStringLiteral("bomb.gz"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        QDir(destination()).removeRecursively();
        events_.clear();
        const QString path = download(job(c.address));
        EXPECT_EQ(QFileInfo(path).fileName(), c.savedAs);
        const QByteArray saved = testing::readFile(path);
        if (!c.bytes.isEmpty()) {
            EXPECT_TRUE(saved == c.bytes) << saved.size() << " bytes saved";
        }
        EXPECT_TRUE(saved.startsWith("\x1f\x8b")) << "a gzip stream";
        EXPECT_LT(saved.size(), 1024 * 1024);
        ASSERT_EQ(started().size(), 2u) << "started again to keep it";
        EXPECT_EQ(started().front().keptCoding, QString());
        EXPECT_EQ(started().back().keptCoding, QStringLiteral("gzip"));
        EXPECT_EQ(started().back().name, c.savedAs);
        EXPECT_EQ(QDir(destination()).entryList(QDir::Files), QStringList{c.savedAs});
        EXPECT_FALSE(QFile::exists(statePath()));
    }
}

// A download that fails where the server serves no ranges would start again from its first byte:
// what it received is worth nothing, and neither its part file nor its record stays behind.
TEST_F(HTTPDownloadEngineTest, AFailedDownloadThatCannotBeResumedLeavesNoPartFile) {
    HTTPDownloadEngine::Configuration configuration = fastRetries();
    configuration.maxAttempts = 2;
    HTTPDownloadEngine engine(configuration);
    try {
        runSync(engine.download(job(url(QStringLiteral("raw"), QStringLiteral("/cut"))), {}, {}));
        ADD_FAILURE() << "the download succeeded";
    } catch (...) {
        EXPECT_EQ(DownloadError::wrapping(std::current_exception()).kind(), DownloadError::Kind::incomplete);
    }
    EXPECT_EQ(QDir(destination()).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(QFile::exists(statePath()));
}

// The link check asks twice at most (HEAD, then a ranged GET), within one time-out for both: a
// HEAD whose head never comes leaves nothing for the GET, which is then not sent at all.
TEST_F(HTTPDownloadEngineTest, TheLinkCheckHasOneTimeOutForAllItsRequests) {
    HTTPDownloadEngine::Configuration configuration = fastRetries();
    configuration.requestTimeout = 1;
    HTTPDownloadEngine engine(configuration);
    HTTPTransport transport(configuration.transport);
    try {
        runSync(engine.probe(QUrl(url(QStringLiteral("raw"), QStringLiteral("/slowhead"))), transport, {}));
        ADD_FAILURE() << "the probe succeeded";
    } catch (const DownloadError& e) {
        EXPECT_EQ(e.kind(), DownloadError::Kind::timedOut);
        EXPECT_EQ(e.failure().detail,
                  QStringLiteral("The server took more than 1 s to send the response's headers."));
    }
    const QString key = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const QUrl counted(
        servers_->url(QStringLiteral("raw"), QStringLiteral("/counted?path=/slowhead&key=") + key));
    EXPECT_EQ(runSync(engine.fetch(counted, 100, {})).body, QByteArray("1")) << "requests the check sent";
}

// Each kind of failure reads as what happened, with a sentence of ours saying how as the detail:
// none is "The connection failed." over a library's words (a NUL byte in a header, a redirect too
// long to follow), and a connection that broke says how it broke.
TEST_F(HTTPDownloadEngineTest, EachFailureClassHasItsOwnSentence) {
    HTTPDownloadEngine::Configuration configuration = fastRetries();
    configuration.requestTimeout = 1;
    configuration.maxAttempts = 2;
    configuration.transport.extraCertificates.clear();  // the test server's certificate is not trusted
    HTTPDownloadEngine engine(configuration);
    const testing::RefusedPort refused;
    struct Case {
        QString address;
        const char* message;
        QString detailPart;
    };
    const Case cases[] = {
        {url(QStringLiteral("raw"), QStringLiteral("/noloc")), "The server's redirect cannot be followed.",
         "The server answered 302 without a new address."},
        {url(QStringLiteral("raw"), QStringLiteral("/cut")),
         "The download ended before the file was complete.",
         "The response ended 97 bytes short of the 100 bytes it announced."},
        {url(QStringLiteral("raw"), QStringLiteral("/slowhead")), "The server did not answer in time.",
         "The server took more than 1 s to send the response's headers."},
        {QStringLiteral("http://127.0.0.1:%1/file").arg(refused.port()), "The server could not be reached.",
         "Nothing accepted a connection at 127.0.0.1:"},
        // The server that redirected answered: the sentence names where the request then went.
        {url(QStringLiteral("fault"),
             QStringLiteral("/redirect/to?to=http://127.0.0.1:%1/file").arg(refused.port())),
         "The server could not be reached.",
         QStringLiteral("Nothing accepted a connection at 127.0.0.1:%1.").arg(refused.port())},
        {url(QStringLiteral("raw"), QStringLiteral("/nulheader")), "The server sent an unexpected response.",
         "The server's answer has a NUL byte in a header line."},
        {url(QStringLiteral("raw"), QStringLiteral("/longredirect")),
         "The server's redirect cannot be followed.",
         "The server redirected to an address too long to follow."},
        {url(QStringLiteral("raw"), QStringLiteral("/hugeredirect")),
         "The server's redirect cannot be followed.",
         "The server redirected to an address too long to follow."},
        {url(QStringLiteral("raw"), QStringLiteral("/empty")), "The connection failed.",
         "The server closed the connection without answering."},
        {url(QStringLiteral("raw"), QStringLiteral("/reset")), "The connection failed.",
         "The connection broke while the answer was arriving."},
        {url(QStringLiteral("tls"), QStringLiteral("/file/10")), "The server's certificate is not trusted.",
         "The certificate of 127.0.0.1 "},
        {url(QStringLiteral("raw"), QStringLiteral("/nothttp")), "The server sent an unexpected response.",
         "The server's answer is not HTTP."},
        {url(QStringLiteral("raw"), QStringLiteral("/badchunk")), "The server sent an unexpected response.",
         "The body's chunked framing is broken 5 bytes into the body."},
        {url(QStringLiteral("fault"), QStringLiteral("/status/404")), "The server responded with an error.",
         "HTTP 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        DownloadFailure failure;
        try {
            runSync(engine.download(job(c.address), {}, {}));
            ADD_FAILURE() << "the download succeeded";
        } catch (...) {
            failure = DownloadError::wrapping(std::current_exception()).failure();
        }
        EXPECT_EQ(failure.message, QString::fromUtf8(c.message));
        ASSERT_TRUE(failure.detail.has_value());
        EXPECT_TRUE(failure.detail->contains(c.detailPart)) << failure.detail->toStdString();
        // Kept as a sentence of ours, to be said in the app's language.
        EXPECT_EQ(failure.detailSentence.has_value(), !failure.detail->startsWith(u"HTTP "))
            << failure.detail->toStdString();
    }
}

TEST_F(HTTPDownloadEngineTest, HostileNamesLandInsideTheDestination) {
    struct Case {
        const char* disposition;
        const char* expected;
    };
    const Case cases[] = {
        {"attachment; filename=\"../../etc/passwd\"", "passwd"},
        {"attachment; filename=\"/etc/cron.d/job\"", "job"},
        {"attachment; filename=\"..\\\\..\\\\win.ini\"", "win.ini"},
        {"attachment; filename=\"..\"", "download"},
        {"attachment; filename=\"a%00b.txt\"", "a_b.txt"},
        {"attachment; filename*=UTF-8''evil%E2%80%AEtxt.exe", "evil_txt.exe"},
    };
    for (const Case& c : cases) {
        const QString address = dispositionURL(QString::fromUtf8(c.disposition));
        const QString path = download(job(address));
        EXPECT_EQ(path, QDir(destination()).filePath(QString::fromUtf8(c.expected))) << c.disposition;
        EXPECT_EQ(testing::readFile(path), QByteArray("named"));
        QFile::remove(path);
        expectNothingOutsideTheDestination();
    }
    const QString path = download(job(dispositionURL(QStringLiteral("attachment; filename=\"") +
                                                     QString(300, u'n') + QStringLiteral(".bin\""))));
    EXPECT_EQ(QFileInfo(path).fileName(), QString(226, u'n') + QStringLiteral(".bin"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(destination()).absolutePath());
}

TEST_F(HTTPDownloadEngineTest, ProbesWithAtMostTwoRequests) {
    testing::writeFile(QDir(servers_->htmlFolder()).filePath(QStringLiteral("nohead/a.torrent")), "d4:infoe");
    testing::writeFile(QDir(servers_->htmlFolder()).filePath(QStringLiteral("named/x")), "named");
    testing::writeFile(QDir(servers_->htmlFolder()).filePath(QStringLiteral("page.html")), "<html></html>");
    HTTPTransport transport(fastRetries().transport);
    const auto probe = [&](const QString& path) {
        return runSync(engine_.probe(QUrl(servers_->url(QStringLiteral("nginx"), path)), transport, {}));
    };
    const HTTPProbeResult refused = probe(QStringLiteral("/nohead/a.torrent"));
    EXPECT_EQ(refused.statusCode, 206);
    EXPECT_EQ(refused.contentLength, 8);
    EXPECT_TRUE(refused.acceptsRanges);
    EXPECT_EQ(refused.mimeType, QStringLiteral("application/x-bittorrent"));
    EXPECT_EQ(probe(QStringLiteral("/named/x")).suggestedName, QStringLiteral("from-header.bin"));
    const HTTPProbeResult page = probe(QStringLiteral("/page.html"));
    EXPECT_TRUE(page.isHTML());
    EXPECT_TRUE(page.etag.has_value());
    EXPECT_TRUE(page.lastModified.has_value());
    try {
        probe(QStringLiteral("/nohead/missing"));
        ADD_FAILURE();
    } catch (const DownloadError& e) {
        EXPECT_EQ(e, DownloadError::http(405));  // the HEAD's error wins
    }
}

TEST_F(HTTPDownloadEngineTest, FetchStopsAtItsLimitAnnouncedOrNot) {
    for (const char* path : {"/file/1000", "/file/1000?chunked=1"}) {
        const QUrl address(url(QStringLiteral("fault"), QString::fromLatin1(path)));
        EXPECT_EQ(runSync(engine_.fetch(address, 1000, {})).body, DownloadTestServers::generatedBody(1000))
            << path;
        try {
            runSync(engine_.fetch(address, 999, {}));
            ADD_FAILURE() << path;
        } catch (const DownloadError& e) {
            EXPECT_EQ(e.kind(), DownloadError::Kind::pageTooLarge) << path;
        }
    }
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// A handler that owns what it captures (a shared count) is copied into the engine's segment run;
// each copy must hold its own reference, however many runs and restarts there are.
TEST(HTTPDownloadEngineHandler, CapturesOwnedByTheHandlerLiveAsLongAsItsCopies) {
    testing::DownloadTestServers servers;
    testing::writeFile(QDir(servers.htmlFolder()).filePath("owned.bin"), QByteArray(3 * 1024 * 1024, 'o'));
    testing::writeFile(QDir(servers.htmlFolder()).filePath("tiny.bin"), "abc");
    for (const bool probed : {false, true}) {
        for (const char* path : {"/owned.bin", "/tiny.bin"}) {
            QTemporaryDir folder;
            auto seen = std::make_shared<int>(0);
            {
                HTTPDownloadEngine engine;
                HTTPDownloadEngine::Job job;
                job.url = QUrl(servers.url("nginx", path));
                job.directory = folder.path();
                job.statePath = QDir(folder.path()).filePath("record.json");
                if (probed) {
                    HTTPTransport transport(engine.configuration().transport);
                    job.probe = runSync(engine.probe(job.url, transport, {}));
                }
                runSync(engine.download(job, [seen](const HTTPDownloadEngine::Event&) { ++*seen; }, {}));
            }
            // The last record save may still run on the thread pool with its copy: every copy
            // must be let go, not necessarily by the time the download returns.
            EXPECT_TRUE(testing::waitUntil([&] { return seen.use_count() == 1; }))
                << path << ": " << seen.use_count();
            EXPECT_GT(*seen, 0) << path;
        }
    }
}

}  // namespace
}  // namespace brimvale
