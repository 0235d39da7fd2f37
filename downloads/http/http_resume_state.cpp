/*
 * Keeps the record that lets an interrupted download continue: it is turned into JSON, saved, read
 * back with its values checked, and compared with what the server says now. save() goes through
 * toJson() and load() through fromJson(), so a key changed in one has to change in the other.
 * load() turns a rejected record into an absent one, while direct callers of fromJson() see the
 * exception. Whether a loaded record may be used is a separate question, answered by matches().
 */
#include "downloads/http/http_resume_state.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/json.h"
#include "core/json_reader.h"

#include <QFileInfo>

namespace brimvale {

std::int64_t HTTPResumeState::receivedBytes() const {
    std::int64_t sum = 0;
    for (const DownloadSegment& segment : segments) {
        sum += segment.received;
    }
    return sum;
}

bool HTTPResumeState::matches(const HTTPProbeResult& probe) const {
    // Each of these three comparisons can only reject when both sides know the value. A record of
    // 100 bytes is refused by a probe saying 101, but not by one that announces no size.
    if (totalBytes && probe.contentLength && *totalBytes != *probe.contentLength) {
        return false;
    }
    if (etag && probe.etag && *etag != *probe.etag) {
        return false;
    }
    if (lastModified && probe.lastModified && *lastModified != *probe.lastModified) {
        return false;
    }
    // Without range support the server can only send from byte 0, so bytes already received could
    // not be continued. A record with nothing received loses nothing and still matches.
    return !(receivedBytes() > 0 && !probe.acceptsRanges);
}

QByteArray HTTPResumeState::toJson() const {
    nlohmann::ordered_json value;
    value["version"] = version;
    value["url"] = url.toString(QUrl::FullyEncoded);
    if (partURL) {
        value["partURL"] = partURL->toString(QUrl::FullyEncoded);
    }
    json::writeIfPresent(value, "name", name);
    json::writeIfPresent(value, "totalBytes", totalBytes);
    value["acceptsRanges"] = acceptsRanges;
    json::writeIfPresent(value, "etag", etag);
    json::writeIfPresent(value, "lastModified", lastModified);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const DownloadSegment& segment : segments) {
        nlohmann::ordered_json item;
        item["start"] = segment.start;
        // An open-ended segment leaves the key out, and fromJson() reads the missing key back as
        // no length. Writing 0 instead would turn it into an empty segment that already counts as
        // complete.
        json::writeIfPresent(item, "length", segment.length);
        item["received"] = segment.received;
        list.push_back(item);
    }
    value["segments"] = list;
    return json::dump(value);
}

HTTPResumeState HTTPResumeState::fromJson(const QByteArray& bytes) {
    const nlohmann::json value = json::parse(bytes);
    json::requireObject(value, "");
    HTTPResumeState state;
    state.version = json::required<int>(value, "version");
    state.url = QUrl(json::required<QString>(value, "url"));
    if (const auto part = json::optional<QString>(value, "partURL")) {
        state.partURL = QUrl(*part);
    }
    state.name = json::optional<QString>(value, "name");
    state.totalBytes = json::optional<std::int64_t>(value, "totalBytes");
    state.acceptsRanges = json::required<bool>(value, "acceptsRanges");
    state.etag = json::optional<QString>(value, "etag");
    state.lastModified = json::optional<QString>(value, "lastModified");
    // The list itself is required, since a record without it would not say which bytes the part
    // file holds.
    const nlohmann::json& list = json::requireArray(json::requiredMember(value, "segments"), "segments");
    for (const nlohmann::json& item : list) {
        json::requireObject(item, "segments");
        DownloadSegment segment;
        segment.start = json::required<std::int64_t>(item, "start");
        segment.length = json::optional<std::int64_t>(item, "length");
        segment.received = json::required<std::int64_t>(item, "received");
        // Numbers that could send writes before the range or past the file are damage.
        if (segment.start < 0 || segment.received < 0 || (segment.length && *segment.length < 0)) {
            throw json::JsonError("segments", QStringLiteral("holds a negative offset."));
        }
        state.segments.push_back(segment);
    }
    return state;
}

void HTTPResumeState::save(const QString& path) const {
    ensureFolder(QFileInfo(path).absolutePath());
    AtomicFile::write(path, toJson(), AtomicFile::kOwnerOnly);
}

std::optional<HTTPResumeState> HTTPResumeState::load(const QString& path) {
    try {
        const std::optional<QByteArray> bytes = readFile(path, 16 * 1024 * 1024);
        if (!bytes) {
            return std::nullopt;
        }
        // A JsonError from here is an Error too, so the handler below covers unreadable content as
        // well as failed reads. Exceptions of other types pass through to the caller.
        return fromJson(*bytes);
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace brimvale
