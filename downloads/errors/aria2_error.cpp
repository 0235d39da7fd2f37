#include "downloads/errors/aria2_error.h"

namespace brimvale {

Aria2Error::Aria2Error(Kind kind, int code, const QString& message) : Error(message), kind_(kind), code_(code) {}

Aria2Error Aria2Error::rpc(int code, const QString& message) {
    return {Kind::rpc, code, message};
}

Aria2Error Aria2Error::notRunning(const QString& text) {
    return {Kind::notRunning, 0, text.isEmpty() ? QStringLiteral("aria2 could not be started.") : text};
}

Aria2Error Aria2Error::invalidResponse() {
    return {Kind::invalidResponse, 0, QStringLiteral("aria2 sent an unexpected response.")};
}

bool Aria2Error::operator==(const Aria2Error& other) const {
    return kind_ == other.kind_ && code_ == other.code_ && message() == other.message();
}

}  // namespace brimvale
