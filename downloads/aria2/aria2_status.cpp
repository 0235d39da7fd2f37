/*
 * Decodes aria2's loosely typed status answer into plain fields and derives from them the one
 * phase the queue acts on. decode() reads members through small helpers that turn a missing or
 * malformed value into a default, so only an answer that is no object at all throws. phase() then
 * works on the decoded fields alone and relies on what decode() settled, such as an empty error
 * message counting as none.
 */
#include "downloads/aria2/aria2_status.h"

#include "core/json_qt.h"
#include "downloads/errors/aria2_error.h"

#include <limits>

namespace brimvale {

namespace {

// A member of another type counts as absent: 1048576 without quotes gives nullopt, and so does
// null.
std::optional<QString> stringMember(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

// aria2 sends every number as decimal text; anything else counts as 0.
std::int64_t decimalMember(const nlohmann::json& object, const char* key) {
    const std::optional<QString> text = stringMember(object, key);
    if (!text || text->isEmpty()) {
        return 0;
    }
    // QString::toLongLong() by itself would skip surrounding spaces. This check admits ASCII
    // digits after an optional sign, so " 5" gives 0 while "+5" gives 5.
    for (qsizetype i = 0; i < text->size(); ++i) {
        const QChar c = text->at(i);
        // A sign needs something after it, so a lone "-" is rejected.
        const bool sign = i == 0 && (c == u'+' || c == u'-') && text->size() > 1;
        if (!sign && (c < u'0' || c > u'9')) {
            return 0;
        }
    }
    bool ok = false;
    const qlonglong value = text->toLongLong(&ok, 10);
    // Digits too many for 64 bits pass the loop but fail the conversion, and count as 0 too.
    return ok ? value : 0;
}

int smallDecimalMember(const nlohmann::json& object, const char* key) {
    const std::int64_t value = decimalMember(object, key);
    // Out of range gives 0 instead of a truncated number: "3000000000" is above 2147483647.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        return 0;
    }
    return int(value);
}

}  // namespace

bool Aria2Status::isMetadataOnly() const {
    // When there are files, the first path alone decides, torrent or not; the name is consulted
    // only without files.
    if (!files.isEmpty()) {
        return files.first().startsWith(QLatin1String("[METADATA]"));
    }
    return isTorrent && name && name->startsWith(QLatin1String("[METADATA]"));
}

Aria2Phase Aria2Status::phase() const {
    using Kind = Aria2Phase::Kind;
    // Must come before the tests for "complete" and "removed", which would hide the next GID. A
    // download still active keeps its own phase even if it already names a follower.
    if (!followedBy.isEmpty() && (status == QLatin1String("complete") || status == QLatin1String("removed"))) {
        return {Kind::followedBy, followedBy.first()};
    }
    if (status == QLatin1String("active")) {
        // Tested before seeding, because a metadata download can report itself as a seeder as
        // well.
        if (isMetadataOnly()) {
            return {Kind::fetchingMetadata, {}};
        }
        // The length must be above 0, or a torrent of still unknown size, 0 of 0, would count as
        // seeding. With 10 of 10 it does.
        if (seeder || (isTorrent && totalLength > 0 && completedLength >= totalLength)) {
            return {Kind::seeding, {}};
        }
        return {Kind::downloading, {}};
    }
    if (status == QLatin1String("waiting")) {
        return {Kind::waiting, {}};
    }
    if (status == QLatin1String("paused")) {
        return {Kind::paused, {}};
    }
    if (status == QLatin1String("complete")) {
        return {Kind::complete, {}};
    }
    if (status == QLatin1String("removed")) {
        return {Kind::removed, {}};
    }
    if (status == QLatin1String("error")) {
        if (errorMessage) {
            return {Kind::failed, *errorMessage};
        }
        // Reached with an empty message too, since decode() resets it: code "3" gives "aria2 error
        // 3", no code gives "aria2 error ?".
        return {Kind::failed, QStringLiteral("aria2 error ") + errorCode.value_or(QStringLiteral("?"))};
    }
    // An unknown or missing status counts as downloading.
    return {Kind::downloading, {}};
}

Aria2Status Aria2Status::decode(const nlohmann::json& result) {
    if (!result.is_object()) {
        throw Aria2Error::invalidResponse();
    }
    Aria2Status s;
    s.gid = stringMember(result, "gid").value_or(QString());
    s.status = stringMember(result, "status").value_or(QString());
    s.totalLength = decimalMember(result, "totalLength");
    s.completedLength = decimalMember(result, "completedLength");
    s.uploadLength = decimalMember(result, "uploadLength");
    s.downloadSpeed = decimalMember(result, "downloadSpeed");
    s.uploadSpeed = decimalMember(result, "uploadSpeed");
    s.connections = smallDecimalMember(result, "connections");
    s.numSeeders = smallDecimalMember(result, "numSeeders");
    // Exact text only: "True", a JSON true and a missing member all give false.
    s.seeder = stringMember(result, "seeder") == QLatin1String("true");
    s.errorCode = stringMember(result, "errorCode");
    s.errorMessage = stringMember(result, "errorMessage");
    if (s.errorMessage && s.errorMessage->isEmpty()) {
        s.errorMessage.reset();
    }
    if (const auto it = result.find("followedBy"); it != result.end() && it->is_array()) {
        for (const nlohmann::json& gid : *it) {
            if (gid.is_string()) {
                s.followedBy.append(QString::fromStdString(gid.get<std::string>()));
            }
        }
    }
    s.dir = stringMember(result, "dir");
    s.infoHash = stringMember(result, "infoHash");
    if (const auto it = result.find("files"); it != result.end() && it->is_array()) {
        for (const nlohmann::json& file : *it) {
            if (file.is_object()) {
                // Entries without a path are skipped, so positions in `files` may differ from
                // those in aria2's list.
                if (const std::optional<QString> path = stringMember(file, "path")) {
                    s.files.append(*path);
                }
            }
        }
    }
    if (const auto it = result.find("bittorrent"); it != result.end() && it->is_object()) {
        // The object's presence is enough, even when it is empty.
        s.isTorrent = true;
        if (const auto info = it->find("info"); info != it->end() && info->is_object()) {
            s.name = stringMember(*info, "name");
        }
    }
    if (!s.name && !s.files.isEmpty() && !s.files.first().isEmpty()) {
        const QString first = s.files.first();
        // "/d/movie/a.mkv" has its last slash at 8, so the name starts at 9: "a.mkv". Without a
        // slash, lastIndexOf() gives -1 and the whole path is kept.
        s.name = first.mid(first.lastIndexOf(u'/') + 1);
    }
    return s;
}

}  // namespace brimvale
