#pragma once

#include "core/kept_sentence.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// How a queue entry is downloaded.
enum class DownloadKind { file, video, webpage, torrent };
inline constexpr std::array kAllDownloadKinds{DownloadKind::file, DownloadKind::video, DownloadKind::webpage,
                                              DownloadKind::torrent};

enum class DownloadStatus {
    queued,
    probing,
    needsInput,
    downloading,
    processing,
    seeding,
    paused,
    completed,
    failed,
    cancelled,
};

enum class VideoDownloadQuality { best, upTo1080, mp4, audioM4A, audioMP3 };
inline constexpr std::array kAllVideoDownloadQualities{VideoDownloadQuality::best, VideoDownloadQuality::upTo1080,
                                                       VideoDownloadQuality::mp4, VideoDownloadQuality::audioM4A,
                                                       VideoDownloadQuality::audioMP3};

// The command-line tools the downloads rely on.
enum class DownloadHelperTool { ytDLP, ffmpeg, aria2c };
inline constexpr std::array kAllDownloadHelperTools{DownloadHelperTool::ytDLP, DownloadHelperTool::ffmpeg,
                                                    DownloadHelperTool::aria2c};

// The raw value texts written to disk, and back; nullopt for a text that is none of them.
QString rawValue(DownloadKind kind);
QString rawValue(DownloadStatus status);
QString rawValue(VideoDownloadQuality quality);
QString rawValue(DownloadHelperTool tool);
std::optional<DownloadKind> downloadKindFromRaw(const QString& raw);
std::optional<DownloadStatus> downloadStatusFromRaw(const QString& raw);
std::optional<VideoDownloadQuality> videoQualityFromRaw(const QString& raw);
std::optional<DownloadHelperTool> helperToolFromRaw(const QString& raw);

// The English title of a status; shown through the translator.
QString statusTitle(DownloadStatus status);

// What inspecting a video link yields.
struct VideoInfo {
    std::optional<QString> title;
    std::optional<double> duration;
    std::optional<QString> uploader;
    bool isPlaylist = false;
    std::optional<int> entryCount;
    std::optional<int> maxHeight;
    bool operator==(const VideoInfo&) const = default;
};

// The user's answer for a video link.
struct VideoChoice {
    VideoDownloadQuality quality = VideoDownloadQuality::best;
    bool wholePlaylist = false;
    bool operator==(const VideoChoice&) const = default;
};

// Where a torrent entry came from, and aria2's handle for it.
struct TorrentSource {
    std::optional<QString> magnet;
    std::optional<QString> torrentFile;
    std::optional<QString> gid;
    std::optional<QString> infoHash;
    std::optional<QStringList> files;
    bool operator==(const TorrentSource&) const = default;
};

// A sentence of a failure or a note, kept to be said in the app's language; a text value may be a
// size written out before sentences were stored this way.
using DownloadSentenceValue = SentenceValue;
using DownloadSentence = KeptSentence;

// Why an entry failed: a fixed English sentence, an optional detail and the missing tool. A detail
// that is one of our sentences is kept as that sentence too (`detailSentence`); `detail` stays its
// English text, which older versions read and which is shown as it is when nothing else is known.
struct DownloadFailure {
    QString message;
    std::optional<QString> detail;
    std::optional<DownloadHelperTool> missingTool;
    std::optional<DownloadSentence> detailSentence;
    bool operator==(const DownloadFailure&) const = default;
};

// One queue entry. Identity is `id`; equality compares every field.
struct DownloadItem {
    QUuid id;
    QString source;
    DownloadKind kind = DownloadKind::file;
    QString name;
    QUrl destination;
    DownloadStatus status = DownloadStatus::queued;
    bool inspected = false;
    bool kindOverridden = false;
    bool interrupted = false;
    std::int64_t receivedBytes = 0;
    std::optional<std::int64_t> totalBytes;
    std::optional<QUrl> outputURL;
    std::optional<QUrl> partURL;
    std::optional<DownloadFailure> failure;
    QDateTime createdAt;
    std::optional<QDateTime> finishedAt;
    std::optional<VideoInfo> video;
    std::optional<VideoChoice> videoChoice;
    bool offersPlaylist = false;
    std::optional<TorrentSource> torrent;
    // What a finished entry's row says besides its status: how the file differs from what was
    // asked for (a body kept packed as the server sent it).
    std::optional<DownloadSentence> note;
    bool operator==(const DownloadItem&) const = default;
};

// The kinds an entry may be changed to ("Download As"): none for a magnet link, a torrent file
// added from disk, or a seeding or completed entry; otherwise every other kind in the order
// file, video, webpage, torrent.
std::vector<DownloadKind> alternativeKinds(const DownloadItem& item);

// The JSON forms of the values above. Readers throw JsonError for a record that cannot be read;
// the tolerant fields (an item's status and failure, a choice's quality) fall back instead.
// `defaultDestination` is what an item without "destination" gets.
nlohmann::json toJson(const DownloadItem& item);
nlohmann::json toJson(const VideoInfo& info);
nlohmann::json toJson(const VideoChoice& choice);
nlohmann::json toJson(const TorrentSource& source);
nlohmann::json toJson(const DownloadFailure& failure);
nlohmann::json toJson(const DownloadSentence& sentence);
DownloadItem downloadItemFromJson(const nlohmann::json& value, const QUrl& defaultDestination);
VideoInfo videoInfoFromJson(const nlohmann::json& value);
VideoChoice videoChoiceFromJson(const nlohmann::json& value);
TorrentSource torrentSourceFromJson(const nlohmann::json& value);
DownloadFailure downloadFailureFromJson(const nlohmann::json& value);
DownloadSentence downloadSentenceFromJson(const nlohmann::json& value);

// A UUID as stored: 36 characters, upper case.
QString uuidText(const QUuid& id);

}  // namespace brimvale
