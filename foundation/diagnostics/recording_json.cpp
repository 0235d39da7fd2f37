/*
 * Translates a recording to JSON and back, in two paths whose key names must match. Encoding
 * builds the event array first and then wraps it in the recording's object; decoding parses the
 * text, reads the recording's members and hands each array element to decodeEvent(). A recording's
 * stop time and an event's session are left out of the output when absent. Decoding is all or
 * nothing: an error thrown on the way leaves the caller without a partial recording.
 */
#include "foundation/diagnostics/recording_json.h"

#include "core/dates.h"
#include "core/json.h"
#include "core/json_dates.h"
#include "core/json_reader.h"

#include <string>

namespace brimvale::diagnostics {

namespace {

using Event = ConnectionDiagnostics::Event;
using Recording = ConnectionDiagnostics::Recording;

nlohmann::json encodeEvent(const Event& event) {
    // Starts as an object because a default-constructed value is null; an event without fields is
    // thus written with {}.
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [key, value] : event.fields) {
        fields[key.toStdString()] = value;
    }
    // nlohmann::json makes an object of a list whose entries are all pairs starting with a string;
    // one entry of another shape would turn the whole list into an array.
    nlohmann::json object{
        {"time", dates::toIso8601(event.time)},
        {"unixMilliseconds", event.unixMilliseconds},
        {"elapsedMilliseconds", event.elapsedMilliseconds},
        {"name", event.name},
        {"fields", std::move(fields)},
    };
    if (event.session) {
        object["session"] = *event.session;
    }
    return object;
}

QDateTime requiredDate(const nlohmann::json& object, std::string_view key) {
    return json::readIso8601Date(json::requiredMember(object, key), key);
}

Event decodeEvent(const nlohmann::json& value, std::string_view path) {
    // This check gets the full path itself and so stays outside the try. The reads below pass just
    // their own key, and the handler adds the path to their errors.
    const nlohmann::json& object = json::requireObject(value, path);
    try {
        Event event;
        event.time = requiredDate(object, "time");
        event.unixMilliseconds = json::required<std::int64_t>(object, "unixMilliseconds");
        event.elapsedMilliseconds = json::required<std::int64_t>(object, "elapsedMilliseconds");
        event.session = json::optional<QString>(object, "session");
        event.name = json::required<QString>(object, "name");
        // Map keys are const, so the key is copied while the text can be moved out of the
        // temporary map.
        for (auto& [key, text] : json::required<std::map<QString, QString>>(object, "fields")) {
            event.fields.emplace(key, std::move(text));
        }
        return event;
    } catch (const json::JsonError& error) {
        throw error.within(path);
    }
}

}  // namespace

QByteArray encodeRecording(const Recording& recording) {
    // An explicit array keeps a recording without events readable: it is written as [] where a
    // default value would give null, and decodeRecording() asks for an array.
    nlohmann::json events = nlohmann::json::array();
    for (const Event& event : recording.events) {
        events.push_back(encodeEvent(event));
    }
    nlohmann::json object{
        {"schemaVersion", recording.schemaVersion},
        {"id", recording.id},
        {"startedAt", dates::toIso8601(recording.startedAt)},
        {"appVersion", recording.appVersion},
        {"build", recording.build},
        {"operatingSystem", recording.operatingSystem},
        {"droppedEvents", recording.droppedEvents},
        {"interrupted", recording.interrupted},
        {"events", std::move(events)},
    };
    if (recording.stoppedAt) {
        object["stoppedAt"] = dates::toIso8601(*recording.stoppedAt);
    }
    return json::dumpPretty(object);
}

Recording decodeRecording(const QByteArray& utf8) {
    // Must stay alive to the end of the function, as object, stopped and events refer into it.
    const nlohmann::json root = json::parse(utf8);
    const nlohmann::json& object = json::requireObject(root, "");
    Recording recording;
    // The version is read and passed on; nothing here chooses a format by it.
    recording.schemaVersion = json::required<std::int64_t>(object, "schemaVersion");
    recording.id = json::required<QString>(object, "id");
    recording.startedAt = requiredDate(object, "startedAt");
    // Without the key stoppedAt stays empty; a value that is there must still read as a date.
    if (const nlohmann::json* stopped = json::optionalMember(object, "stoppedAt")) {
        recording.stoppedAt = json::readIso8601Date(*stopped, "stoppedAt");
    }
    recording.appVersion = json::required<QString>(object, "appVersion");
    recording.build = json::required<QString>(object, "build");
    recording.operatingSystem = json::required<QString>(object, "operatingSystem");
    recording.droppedEvents = json::required<std::int64_t>(object, "droppedEvents");
    recording.interrupted = json::required<bool>(object, "interrupted");
    const nlohmann::json& events = json::requireArray(json::requiredMember(object, "events"), "events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Events keep their array order, and the index goes into the path, so an error in the
        // third event is placed under events[2].
        recording.events.push_back(decodeEvent(events[i], "events[" + std::to_string(i) + "]"));
    }
    return recording;
}

}  // namespace brimvale::diagnostics
