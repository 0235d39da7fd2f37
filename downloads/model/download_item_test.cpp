/*
 * Exercises the stored form of queue entries, the sorting of statuses into filter lists, and the
 * arithmetic of the speed meter. The JSON tests pass hand-written records through one helper and
 * check for three outcomes: a default, a fallback for a tolerant field, or an exception for the
 * whole record. Round trips build an entry in memory, write it, read it back and rely on
 * field-by-field equality, so a field takes part only once a test gives it a value other than its
 * default. The speed meter test drives a single meter, and each of its steps depends on the ones
 * before.
 */
#include "downloads/model/download_filter.h"
#include "downloads/model/download_item.h"
#include "downloads/model/download_speed_meter.h"

#include "core/json.h"
#include "core/json_error.h"

#include <QDateTime>

#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const QUrl kDefaultFolder = QUrl(QStringLiteral("file:///home/someone/Downloads/"));

// The folder handed over here is what an entry without "destination" ends up with, so none of the
// texts below has to name one.
DownloadItem readItem(const char* text) {
    return downloadItemFromJson(json::parse(QByteArray(text)), kDefaultFolder);
}

TEST(DownloadItemJson, AnItemWithOnlySourceAndKindReadsWithItsDefaults) {
    // Taken a second early so that the lower bound on `createdAt` still holds if the reader's time
    // is cut to a coarser unit.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const DownloadItem item = readItem(R"({"source":"https://example.test/a.zip","kind":"file"})");
    EXPECT_FALSE(item.id.isNull());
    // Without a "name" the whole source text stands in, not just its last part "a.zip".
    EXPECT_EQ(item.name, QStringLiteral("https://example.test/a.zip"));
    EXPECT_EQ(item.destination, kDefaultFolder);
    // A missing status reads as paused, although a freshly constructed DownloadItem starts as
    // queued.
    EXPECT_EQ(item.status, DownloadStatus::paused);
    EXPECT_FALSE(item.inspected || item.kindOverridden || item.interrupted || item.offersPlaylist);
    EXPECT_EQ(item.receivedBytes, 0);
    EXPECT_GE(item.createdAt, before);
    EXPECT_FALSE(item.totalBytes || item.outputURL || item.partURL || item.failure || item.finishedAt || item.video ||
                 item.videoChoice || item.torrent);
}

TEST(DownloadItemJson, TolerantFieldsFallBackAndOthersMakeTheItemUnreadable) {
    EXPECT_EQ(readItem(R"({"source":"s","kind":"file","status":"downloading"})").status, DownloadStatus::downloading);
    // "interrupted" is spelled out as false to show that falling back to paused does not also mark
    // the entry as interrupted.
    const DownloadItem unknown = readItem(R"({"source":"s","kind":"file","status":"warping","interrupted":false})");
    EXPECT_EQ(unknown.status, DownloadStatus::paused);
    EXPECT_FALSE(unknown.interrupted);
    // A failure without its "message" is dropped on its own; the entry around it still reads.
    EXPECT_FALSE(readItem(R"({"source":"s","kind":"file","failure":{"detail":"x"}})").failure);
    EXPECT_EQ(readItem(R"({"source":"s","kind":"video","videoChoice":{"quality":"8k"}})").videoChoice->quality,
              VideoDownloadQuality::best);

    // Each text breaks one strict rule: an unknown kind, no source, a number given as text, a date
    // that is none, a malformed id, a number in place of a boolean, and a wrong type inside the
    // nested video record, which takes the whole entry down with it.
    const char* unreadable[] = {
        R"({"source":"s","kind":"magnet"})",
        R"({"kind":"file"})",
        R"({"source":"s","kind":"file","receivedBytes":"12"})",
        R"({"source":"s","kind":"file","createdAt":"yesterday"})",
        R"({"source":"s","kind":"file","id":"not-a-uuid"})",
        R"({"source":"s","kind":"file","inspected":1})",
        R"({"source":"s","kind":"file","video":{"isPlaylist":"yes"}})",
    };
    for (const char* text : unreadable) {
        EXPECT_THROW(readItem(text), json::JsonError) << text;
    }
}

TEST(DownloadItemJson, WritesOnlyPresentFieldsAndReadsBackEqual) {
    DownloadItem item;
    item.id = QUuid::createUuid();
    item.source = QStringLiteral("magnet:?xt=urn:btih:abc");
    item.kind = DownloadKind::torrent;
    item.name = QStringLiteral("abc");
    item.destination = kDefaultFolder;
    item.status = DownloadStatus::seeding;
    // The odd 250 ms matter: a writer that dropped fractions of a second would make the equality
    // check below fail.
    item.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'250, Qt::UTC);

    const nlohmann::json bare = toJson(item);
    std::set<std::string> keys;
    for (const auto& [key, value] : bare.items()) {
        keys.insert(key);
    }
    // Unset optionals must be absent from the record rather than written as null, while false
    // flags and the zero byte count are written.
    EXPECT_EQ(keys, (std::set<std::string>{"id", "source", "kind", "name", "destination", "status", "inspected",
                                           "kindOverridden", "interrupted", "receivedBytes", "createdAt",
                                           "offersPlaylist"}));
    EXPECT_EQ(bare["id"].get<std::string>(), uuidText(item.id).toStdString());
    EXPECT_EQ(bare["id"].get<std::string>().size(), 36u);

    item.totalBytes = 42;
    item.failure = DownloadFailure{QStringLiteral("m"), QStringLiteral("d"), DownloadHelperTool::aria2c};
    // Present and absent members are mixed here and in the torrent below, so the round trip covers
    // both cases inside nested records.
    item.video = VideoInfo{QStringLiteral("t"), 12.5, std::nullopt, true, 3, 1080};
    item.videoChoice = VideoChoice{VideoDownloadQuality::audioMP3, true};
    item.torrent = TorrentSource{std::nullopt, QStringLiteral("/x.torrent"), QStringLiteral("gid"), std::nullopt,
                                 QStringList{QStringLiteral("a"), QStringLiteral("b")}};
    item.finishedAt = item.createdAt.addSecs(60);
    EXPECT_EQ(downloadItemFromJson(toJson(item), kDefaultFolder), item);
    EXPECT_EQ(toJson(item)["failure"]["missingTool"], "aria2c");
}

// A failure's detail and a finished entry's note are kept as sentences beside the English text;
// a failure saved before (English text alone) still reads, and a sentence this version cannot read
// leaves the English text in place rather than the entry.
TEST(DownloadItemJson, SentencesRoundTripAndOlderOrDamagedOnesLeaveTheEnglishText) {
    DownloadItem item = readItem(R"({"source":"s","kind":"file","status":"completed"})");
    // The first value carries only a byte count and the second only a text, so %1 is written out
    // as a size (12'600'000 becomes "12.6 MB", in decimal units) and %2 goes in as it stands.
    const DownloadSentence free{QStringLiteral("Free at least %1 more in %2."),
                                {{{}, 12'600'000}, {QStringLiteral("/home/u/Downloads"), std::nullopt}}};
    EXPECT_EQ(free.english(), QStringLiteral("Free at least 12.6 MB more in /home/u/Downloads."));
    item.failure = DownloadFailure{QStringLiteral("m"), free.english(), std::nullopt, free};
    item.note = DownloadSentence{QStringLiteral("Saved as the server sent it, packed with %1: it unpacks to far more than it sent."),
                                 {{QStringLiteral("gzip"), std::nullopt}}};
    const nlohmann::json written = toJson(item);
    EXPECT_EQ(written["failure"]["detail"], "Free at least 12.6 MB more in /home/u/Downloads.");
    // The record keeps the exact count, not the rounded "12.6 MB", so the size can be written out
    // again later.
    EXPECT_EQ(written["failure"]["detailSentence"]["values"][0]["bytes"], 12'600'000);
    EXPECT_EQ(downloadItemFromJson(written, kDefaultFolder), item);

    const DownloadItem older = readItem(
        R"({"source":"s","kind":"file","failure":{"message":"m","detail":"The body unpacked past 1 MB from 2 kB received."}})");
    ASSERT_TRUE(older.failure);
    EXPECT_EQ(older.failure->detail, QStringLiteral("The body unpacked past 1 MB from 2 kB received."));
    EXPECT_FALSE(older.failure->detailSentence);
    // Three degrees of damage, each applied to the note and to the detail sentence: "values"
    // missing or not an array, a record that is no object or lacks "format", and a single value
    // that is empty or has its bytes as text.
    const char* damaged[] = {
        R"({"source":"s","kind":"file","note":{"format":"x"},"failure":{"message":"m","detail":"d","detailSentence":{"format":"x","values":"no"}}})",
        R"({"source":"s","kind":"file","note":7,"failure":{"message":"m","detail":"d","detailSentence":{"values":[]}}})",
        R"({"source":"s","kind":"file","note":{"format":"x","values":[{}]},"failure":{"message":"m","detail":"d","detailSentence":{"format":"x","values":[{"bytes":"1"}]}}})",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        const DownloadItem read = readItem(text);
        ASSERT_TRUE(read.failure);
        EXPECT_EQ(read.failure->detail, QStringLiteral("d"));
        EXPECT_FALSE(read.failure->detailSentence);
        // A note has no separate English text beside it, so a damaged one disappears entirely.
        EXPECT_FALSE(read.note);
    }
}

TEST(DownloadFilter, SortsStatusesIntoTheirLists) {
    EXPECT_FALSE(includes(DownloadFilter::active, DownloadStatus::paused)) << "paused rows are not active";
    EXPECT_TRUE(includes(DownloadFilter::all, DownloadStatus::paused));
    EXPECT_TRUE(includes(DownloadFilter::active, DownloadStatus::downloading));
    EXPECT_TRUE(includes(DownloadFilter::active, DownloadStatus::needsInput));
    // Seeding belongs with the completed entries although it still transfers data, and cancelled
    // ones share a list with the failed.
    EXPECT_FALSE(includes(DownloadFilter::active, DownloadStatus::seeding));
    EXPECT_TRUE(includes(DownloadFilter::completed, DownloadStatus::seeding));
    EXPECT_TRUE(includes(DownloadFilter::failed, DownloadStatus::cancelled));
    EXPECT_EQ(statusTitle(DownloadStatus::probing), QStringLiteral("Checking link\u2026"));
}

TEST(DownloadSpeedMeter, SmoothsSamplesAndIgnoresOnesTooCloseTogether) {
    DownloadSpeedMeter meter;
    // One sample is only a reference point; a rate needs two.
    EXPECT_FALSE(meter.update(1000, 10));
    // 2000 bytes in one second, taken over unsmoothed because there is no earlier rate to blend
    // with.
    EXPECT_DOUBLE_EQ(*meter.update(3000, 11), 2000);
    // Measured over 30 ms this sample would come to some 66,667 bytes per second; it is too close
    // to count, so the rate stays.
    EXPECT_DOUBLE_EQ(*meter.update(5000, 11.03), 2000);
    EXPECT_DOUBLE_EQ(*meter.lastTime, 11.03);
    // Measured from 5000 bytes at 11.03, the reference left by the skipped sample: 1000 bytes in
    // one second. The weight is about 0.39, which brings the rate from 2000 to roughly 1607.
    EXPECT_NEAR(*meter.update(6000, 12.03), 2000 + (1000 - 2000) * (1 - std::exp(-0.5)), 1e-9);
    // A restarted transfer reports fewer bytes: a rate of zero, not a negative one.
    const double before = *meter.bytesPerSecond;
    EXPECT_LT(*meter.update(0, 13.03), before);
    EXPECT_GE(*meter.bytesPerSecond, 0);
    meter.reset();
    EXPECT_FALSE(meter.bytesPerSecond);
    // The time constant is a setting, not a measurement, and survives a reset.
    EXPECT_EQ(meter.smoothing, 2.0);
}

}  // namespace
}  // namespace brimvale
