/*
 * Converts download entries and their nested parts to JSON and back, and supplies the fixed texts
 * for their enums. Writing starts at the toJson overload for DownloadItem, which calls the
 * overloads for its parts; reading starts at downloadItemFromJson, which calls the matching
 * FromJson functions. Both directions share the rawValue strings and the member names, so a change
 * to either must be made on both sides. Reading is strict about what identifies an entry, such as
 * its source and kind, and lenient about details it can do without, such as status, failure and
 * note.
 */
#include "downloads/model/download_item.h"

#include "core/dates.h"
#include "core/json.h"
#include "core/json_error.h"
#include "core/json_reader.h"
#include "core/sentence_format.h"

#include <QLocale>

#include <array>
#include <utility>

namespace brimvale {

namespace {

// Finds the enum value whose rawValue text equals raw, by trying the array in order. The
// comparison is exact, so "File" does not match "file". A value left out of the array can still be
// written but will not be recognised when read.
template <typename Enum, std::size_t N>
std::optional<Enum> fromRaw(const std::array<Enum, N>& all, const QString& raw) {
    for (const Enum value : all) {
        if (rawValue(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

// Must list every status. One missing here would be saved under its own name and then come back as
// paused, because downloadItemFromJson falls back to that for text it cannot match.
constexpr std::array kAllStatuses{DownloadStatus::queued,    DownloadStatus::probing,  DownloadStatus::needsInput,
                                  DownloadStatus::downloading, DownloadStatus::processing, DownloadStatus::seeding,
                                  DownloadStatus::paused,    DownloadStatus::completed, DownloadStatus::failed,
                                  DownloadStatus::cancelled};

// Strict mode refuses malformed text instead of repairing it. An address without a scheme, such as
// "dir/a.zip", is relative and throws too; key is there to name the member in the error.
QUrl readUrl(const nlohmann::json& value, std::string_view key) {
    const QString text = json::read<QString>(value, key);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) {
        throw json::JsonError(std::string(key), QStringLiteral("must be an absolute address."));
    }
    return url;
}

// Absence is fine and gives nullopt, but a member that is there must be a valid address: readUrl's
// error passes through to the caller.
std::optional<QUrl> optionalUrl(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* member = json::optionalMember(object, key);
    return member ? std::optional<QUrl>(readUrl(*member, key)) : std::nullopt;
}

// The number must use the same reference point as dates::toReferenceSeconds, which toJson uses to
// write it.
QDateTime readDate(const nlohmann::json& value, std::string_view key) {
    return dates::fromReferenceSeconds(json::read<double>(value, key));
}

// The strict way to read an enum: text that parse does not know throws. Video quality and status
// avoid this helper because they fall back to a default.
template <typename Enum>
Enum readEnum(const nlohmann::json& value, std::string_view key, std::optional<Enum> (*parse)(const QString&)) {
    const std::optional<Enum> parsed = parse(json::read<QString>(value, key));
    if (!parsed) {
        throw json::JsonError(std::string(key), QStringLiteral("is not a known value."));
    }
    return *parsed;
}

// A missing flag reads as false, so entries saved without the member still load.
bool optionalFlag(const nlohmann::json& object, std::string_view key) {
    return json::optional<bool>(object, key).value_or(false);
}

}  // namespace

// These strings are the saved form. Renaming one makes existing entries of that kind fail to load,
// since kind is read through readEnum.
QString rawValue(DownloadKind kind) {
    switch (kind) {
    case DownloadKind::file:
        return QStringLiteral("file");
    case DownloadKind::video:
        return QStringLiteral("video");
    case DownloadKind::webpage:
        return QStringLiteral("webpage");
    case DownloadKind::torrent:
        return QStringLiteral("torrent");
    }
    return {};
}

// Also saved text, but here a renamed string would not raise an error: old entries would quietly
// load as paused.
QString rawValue(DownloadStatus status) {
    switch (status) {
    case DownloadStatus::queued:
        return QStringLiteral("queued");
    case DownloadStatus::probing:
        return QStringLiteral("probing");
    case DownloadStatus::needsInput:
        return QStringLiteral("needsInput");
    case DownloadStatus::downloading:
        return QStringLiteral("downloading");
    case DownloadStatus::processing:
        return QStringLiteral("processing");
    case DownloadStatus::seeding:
        return QStringLiteral("seeding");
    case DownloadStatus::paused:
        return QStringLiteral("paused");
    case DownloadStatus::completed:
        return QStringLiteral("completed");
    case DownloadStatus::failed:
        return QStringLiteral("failed");
    case DownloadStatus::cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

// Saved with a video choice; a string that is no longer recognised reads back as best.
QString rawValue(VideoDownloadQuality quality) {
    switch (quality) {
    case VideoDownloadQuality::best:
        return QStringLiteral("best");
    case VideoDownloadQuality::upTo1080:
        return QStringLiteral("upTo1080");
    case VideoDownloadQuality::mp4:
        return QStringLiteral("mp4");
    case VideoDownloadQuality::audioM4A:
        return QStringLiteral("audioM4A");
    case VideoDownloadQuality::audioMP3:
        return QStringLiteral("audioMP3");
    }
    return {};
}

QString rawValue(DownloadHelperTool tool) {
    switch (tool) {
    case DownloadHelperTool::ytDLP:
        // The text differs from the enumerator's spelling, so it cannot be derived from the name
        // in code.
        return QStringLiteral("yt-dlp");
    case DownloadHelperTool::ffmpeg:
        return QStringLiteral("ffmpeg");
    case DownloadHelperTool::aria2c:
        return QStringLiteral("aria2c");
    }
    return {};
}

std::optional<DownloadKind> downloadKindFromRaw(const QString& raw) {
    return fromRaw(kAllDownloadKinds, raw);
}

std::optional<DownloadStatus> downloadStatusFromRaw(const QString& raw) {
    return fromRaw(kAllStatuses, raw);
}

std::optional<VideoDownloadQuality> videoQualityFromRaw(const QString& raw) {
    return fromRaw(kAllVideoDownloadQualities, raw);
}

std::optional<DownloadHelperTool> helperToolFromRaw(const QString& raw) {
    return fromRaw(kAllDownloadHelperTools, raw);
}

// Lists the other kinds an entry could be switched to, in the order of kAllDownloadKinds and
// without its current kind. An empty result means there is no switch to offer.
std::vector<DownloadKind> alternativeKinds(const DownloadItem& item) {
    // A magnet link, in any letter case, and a local path starting with "/" have no alternatives.
    // Neither does an entry that is seeding or completed, as its download is already done.
    if (item.source.toLower().startsWith(QLatin1String("magnet:")) || item.source.startsWith(u'/') ||
        item.status == DownloadStatus::seeding || item.status == DownloadStatus::completed) {
        return {};
    }
    std::vector<DownloadKind> kinds;
    for (const DownloadKind kind : kAllDownloadKinds) {
        if (kind != item.kind) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

// English keys, looked up when shown.
QString statusTitle(DownloadStatus status) {
    // QT_TRANSLATE_NOOP marks the text for Qt's translation tools and returns it unchanged, so
    // callers receive the English key. fromUtf8 matters because some keys contain "…", which is
    // not ASCII.
    switch (status) {
    case DownloadStatus::queued:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Queued"));
    case DownloadStatus::probing:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Checking link…"));
    case DownloadStatus::needsInput:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Waiting for your choice"));
    case DownloadStatus::downloading:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Downloading"));
    case DownloadStatus::processing:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Processing…"));
    case DownloadStatus::seeding:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Seeding"));
    case DownloadStatus::paused:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Paused"));
    case DownloadStatus::completed:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Completed"));
    case DownloadStatus::failed:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Failed"));
    case DownloadStatus::cancelled:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Cancelled"));
    }
    return {};
}

// QUuid writes lower-case hex, so the text is raised to upper case here. Compare ids as QUuid, or
// pass both through this function, because a plain text comparison is case-sensitive.
QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The optional members go through writeIfPresent, while isPlaylist is written even when false. The
// names must match those in videoInfoFromJson.
nlohmann::json toJson(const VideoInfo& info) {
    nlohmann::json value = nlohmann::json::object();
    json::writeIfPresent(value, "title", info.title);
    json::writeIfPresent(value, "duration", info.duration);
    json::writeIfPresent(value, "uploader", info.uploader);
    value["isPlaylist"] = info.isPlaylist;
    json::writeIfPresent(value, "entryCount", info.entryCount);
    json::writeIfPresent(value, "maxHeight", info.maxHeight);
    return value;
}

nlohmann::json toJson(const VideoChoice& choice) {
    // nlohmann::json turns a braced list of name and value pairs into an object, not an array.
    return {{"quality", rawValue(choice.quality)}, {"wholePlaylist", choice.wholePlaylist}};
}

nlohmann::json toJson(const TorrentSource& source) {
    nlohmann::json value = nlohmann::json::object();
    json::writeIfPresent(value, "magnet", source.magnet);
    json::writeIfPresent(value, "torrentFile", source.torrentFile);
    json::writeIfPresent(value, "gid", source.gid);
    json::writeIfPresent(value, "infoHash", source.infoHash);
    // An empty list is still written, as [], which keeps it distinct from having no list at all.
    if (source.files) {
        nlohmann::json files = nlohmann::json::array();
        for (const QString& file : *source.files) {
            files.push_back(file);
        }
        value["files"] = files;
    }
    return value;
}

nlohmann::json toJson(const DownloadSentence& sentence) {
    // Starts as an explicit array so that a sentence without values is saved as [], which the
    // reader accepts; a default json value would be null.
    nlohmann::json values = nlohmann::json::array();
    for (const DownloadSentenceValue& value : sentence.values) {
        // Each value becomes an object with one member: a size of 2048 gives {"bytes": 2048},
        // other values give {"text": "..."}. If bytes is set, text is not saved. The order is
        // kept.
        if (value.bytes) {
            values.push_back({{"bytes", *value.bytes}});
        } else {
            values.push_back({{"text", value.text}});
        }
    }
    return {{"format", sentence.format}, {"values", values}};
}

// The message is written in every case because the reader requires it; the other members appear
// only when set.
nlohmann::json toJson(const DownloadFailure& failure) {
    nlohmann::json value = {{"message", failure.message}};
    json::writeIfPresent(value, "detail", failure.detail);
    if (failure.missingTool) {
        value["missingTool"] = rawValue(*failure.missingTool);
    }
    if (failure.detailSentence) {
        value["detailSentence"] = toJson(*failure.detailSentence);
    }
    return value;
}

// Plain fields are written every time, including false flags and a receivedBytes of 0, while
// optional ones are left out when unset. Any new field needs a matching line in
// downloadItemFromJson, or it is lost on the next load.
nlohmann::json toJson(const DownloadItem& item) {
    nlohmann::json value = nlohmann::json::object();
    value["id"] = uuidText(item.id);
    value["source"] = item.source;
    value["kind"] = rawValue(item.kind);
    value["name"] = item.name;
    // Percent-encoding is needed for the way back: a space in a folder name is written as "%20",
    // whereas a raw space would be refused by the strict parsing in readUrl.
    value["destination"] = item.destination.toString(QUrl::FullyEncoded);
    value["status"] = rawValue(item.status);
    value["inspected"] = item.inspected;
    value["kindOverridden"] = item.kindOverridden;
    value["interrupted"] = item.interrupted;
    value["receivedBytes"] = item.receivedBytes;
    json::writeIfPresent(value, "totalBytes", item.totalBytes);
    if (item.outputURL) {
        value["outputURL"] = item.outputURL->toString(QUrl::FullyEncoded);
    }
    if (item.partURL) {
        value["partURL"] = item.partURL->toString(QUrl::FullyEncoded);
    }
    if (item.failure) {
        value["failure"] = toJson(*item.failure);
    }
    // Saved as a number of seconds, not as date text; readDate is the counterpart.
    value["createdAt"] = dates::toReferenceSeconds(item.createdAt);
    if (item.finishedAt) {
        value["finishedAt"] = dates::toReferenceSeconds(*item.finishedAt);
    }
    if (item.video) {
        value["video"] = toJson(*item.video);
    }
    if (item.videoChoice) {
        value["videoChoice"] = toJson(*item.videoChoice);
    }
    value["offersPlaylist"] = item.offersPlaylist;
    if (item.torrent) {
        value["torrent"] = toJson(*item.torrent);
    }
    if (item.note) {
        value["note"] = toJson(*item.note);
    }
    return value;
}

// Every field here may be missing. The optional ones then stay empty and isPlaylist becomes false,
// so an empty object is a valid VideoInfo.
VideoInfo videoInfoFromJson(const nlohmann::json& value) {
    json::requireObject(value, "");
    VideoInfo info;
    info.title = json::optional<QString>(value, "title");
    info.duration = json::optional<double>(value, "duration");
    info.uploader = json::optional<QString>(value, "uploader");
    info.isPlaylist = optionalFlag(value, "isPlaylist");
    info.entryCount = json::optional<int>(value, "entryCount");
    info.maxHeight = json::optional<int>(value, "maxHeight");
    return info;
}

VideoChoice videoChoiceFromJson(const nlohmann::json& value) {
    json::requireObject(value, "");
    VideoChoice choice;
    // A missing quality, or one that is not a string, leaves the default that VideoChoice starts
    // with. An unknown string, say "upTo9000", becomes best, so neither case costs the entry.
    if (const nlohmann::json* quality = json::optionalMember(value, "quality"); quality && quality->is_string()) {
        choice.quality = videoQualityFromRaw(json::read<QString>(*quality, "quality")).value_or(VideoDownloadQuality::best);
    }
    choice.wholePlaylist = optionalFlag(value, "wholePlaylist");
    return choice;
}

TorrentSource torrentSourceFromJson(const nlohmann::json& value) {
    json::requireObject(value, "");
    TorrentSource source;
    source.magnet = json::optional<QString>(value, "magnet");
    source.torrentFile = json::optional<QString>(value, "torrentFile");
    source.gid = json::optional<QString>(value, "gid");
    source.infoHash = json::optional<QString>(value, "infoHash");
    // The list is read as a standard vector and then copied into a QStringList. Without the
    // member, source.files stays unset instead of becoming an empty list.
    if (const auto files = json::optional<std::vector<QString>>(value, "files")) {
        source.files = QStringList(files->begin(), files->end());
    }
    return source;
}

// The strict reader: format and values must both be there. Callers that can do without the
// sentence go through tolerantSentence instead.
DownloadSentence downloadSentenceFromJson(const nlohmann::json& value) {
    json::requireObject(value, "");
    DownloadSentence sentence;
    sentence.format = json::required<QString>(value, "format");
    const nlohmann::json& values = json::requiredMember(value, "values");
    // Looping over a JSON object would walk through its member values without complaint, so the
    // type has to be checked before the loop.
    if (!values.is_array()) {
        throw json::JsonError("values", QStringLiteral("must be an array."));
    }
    for (const nlohmann::json& each : values) {
        json::requireObject(each, "values");
        DownloadSentenceValue read;
        read.bytes = json::optional<std::int64_t>(each, "bytes");
        // The text is required only when there is no size, mirroring toJson. An element that has
        // both keeps the size and ignores the text.
        if (!read.bytes) {
            read.text = json::required<QString>(each, "text");
        }
        sentence.values.push_back(std::move(read));
    }
    return sentence;
}

namespace {

// A sentence a newer version wrote in a way this one cannot read: the English text stands.
std::optional<DownloadSentence> tolerantSentence(const nlohmann::json& value, const char* key) {
    const nlohmann::json* member = json::optionalMember(value, key);
    if (!member) {
        return std::nullopt;
    }
    // Only JsonError is turned into "no sentence"; any other exception still reaches the caller.
    try {
        return downloadSentenceFromJson(*member);
    } catch (const json::JsonError&) {
        return std::nullopt;
    }
}

}  // namespace

// Without a message there is no failure to show, so that member is required. An unknown tool name
// throws as well, and downloadItemFromJson then drops the whole failure, while an unreadable
// detailSentence costs just that sentence.
DownloadFailure downloadFailureFromJson(const nlohmann::json& value) {
    json::requireObject(value, "");
    DownloadFailure failure;
    failure.message = json::required<QString>(value, "message");
    failure.detail = json::optional<QString>(value, "detail");
    if (const nlohmann::json* tool = json::optionalMember(value, "missingTool")) {
        failure.missingTool = readEnum<DownloadHelperTool>(*tool, "missingTool", &helperToolFromRaw);
    }
    failure.detailSentence = tolerantSentence(value, "detailSentence");
    return failure;
}

// Rebuilds an entry from its saved form, filling gaps where a sensible default exists. A JsonError
// that is not caught here means the whole entry is unusable, and the caller has to deal with it.
// The status is restored as saved: "downloading" comes back as downloading, although nothing is
// running yet.
DownloadItem downloadItemFromJson(const nlohmann::json& value, const QUrl& defaultDestination) {
    json::requireObject(value, "");
    DownloadItem item;
    item.source = json::required<QString>(value, "source");
    item.kind = readEnum<DownloadKind>(json::requiredMember(value, "kind"), "kind", &downloadKindFromRaw);
    // An entry without a name is listed under its source text.
    item.name = json::optional<QString>(value, "name").value_or(item.source);
    // The default applies only when the member is absent. A destination that is present but
    // relative throws and is not replaced.
    item.destination = optionalUrl(value, "destination").value_or(defaultDestination);
    if (const auto id = json::optional<QString>(value, "id")) {
        item.id = QUuid::fromString(*id);
        // QUuid::fromString reports unreadable text as a null UUID and does not throw, so this
        // check is what catches a damaged id.
        if (item.id.isNull()) {
            throw json::JsonError("id", QStringLiteral("must be a UUID."));
        }
    } else {
        // A new random id is made on each read, so the same saved entry read twice gets two ids
        // until it has been saved with one.
        item.id = QUuid::createUuid();
    }
    // A status this version does not know reads as paused rather than losing the entry.
    item.status = DownloadStatus::paused;
    // There is no else branch: a missing status, or one that is not a string, such as 3, keeps the
    // paused set above. Removing that assignment would leave those cases to the type's own
    // default.
    if (const nlohmann::json* status = json::optionalMember(value, "status"); status && status->is_string()) {
        item.status = downloadStatusFromRaw(json::read<QString>(*status, "status")).value_or(DownloadStatus::paused);
    }
    item.inspected = optionalFlag(value, "inspected");
    item.kindOverridden = optionalFlag(value, "kindOverridden");
    item.interrupted = optionalFlag(value, "interrupted");
    // Missing progress counts as 0 bytes, but a missing total stays empty, so an unknown size is
    // not mistaken for a size of 0.
    item.receivedBytes = json::optional<std::int64_t>(value, "receivedBytes").value_or(0);
    item.totalBytes = json::optional<std::int64_t>(value, "totalBytes");
    item.outputURL = optionalUrl(value, "outputURL");
    item.partURL = optionalUrl(value, "partURL");
    if (const nlohmann::json* failure = json::optionalMember(value, "failure")) {
        try {
            item.failure = downloadFailureFromJson(*failure);
        } catch (const json::JsonError&) {
            item.failure.reset();  // a damaged failure note is not worth the entry
        }
    }
    // The fallback is the time of loading, in UTC. It covers a missing member only; errors from
    // readDate are not caught.
    if (const nlohmann::json* created = json::optionalMember(value, "createdAt")) {
        item.createdAt = readDate(*created, "createdAt");
    } else {
        item.createdAt = QDateTime::currentDateTimeUtc();
    }
    // No fallback here: an entry without this member simply has no finish time.
    if (const nlohmann::json* finished = json::optionalMember(value, "finishedAt")) {
        item.finishedAt = readDate(*finished, "finishedAt");
    }
    // Unlike the failure above, the video, videoChoice and torrent parts are read outside a try
    // block, so a JsonError from one of them rejects the whole entry.
    if (const nlohmann::json* video = json::optionalMember(value, "video")) {
        item.video = videoInfoFromJson(*video);
    }
    if (const nlohmann::json* choice = json::optionalMember(value, "videoChoice")) {
        item.videoChoice = videoChoiceFromJson(*choice);
    }
    item.offersPlaylist = optionalFlag(value, "offersPlaylist");
    if (const nlohmann::json* torrent = json::optionalMember(value, "torrent")) {
        item.torrent = torrentSourceFromJson(*torrent);
    }
    // An unreadable note is dropped and the entry still loads.
    item.note = tolerantSentence(value, "note");
    return item;
}

}  // namespace brimvale
