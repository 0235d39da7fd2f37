#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// The payload of the microphone side link's control messages ("microphoneAttach" and
// "microphone"): an operation and the id of the link it is about, with whether audio is needed
// ("demand") or the sentence of an "error".
struct RemoteMicrophoneWire {
    static constexpr const char* kAttach = "attach";
    static constexpr const char* kReady = "ready";
    static constexpr const char* kDemand = "demand";
    static constexpr const char* kError = "error";

    QString op;
    QString id;  // the link id: a UUID in its upper-case 36-character form
    std::optional<bool> needed;
    std::optional<QString> text;

    friend bool operator==(const RemoteMicrophoneWire&, const RemoteMicrophoneWire&) = default;
};

// "op" and "id" always written, "needed" and "text" only when present, never as null. Decoding
// requires "op" and "id" and ignores other keys; a missing one or a wrong JSON type throws
// json::JsonError, which makes the whole message undecodable.
void to_json(nlohmann::json& value, const RemoteMicrophoneWire& wire);
void to_json(nlohmann::ordered_json& value, const RemoteMicrophoneWire& wire);
void from_json(const nlohmann::json& value, RemoteMicrophoneWire& wire);

// Whether a packet payload on the microphone side link is an audio block: signed 16-bit mono
// samples at 48 kHz, 1 to 9,600 bytes, an even count.
bool isValidAudioFrame(const QByteArray& payload);

}  // namespace brimvale
