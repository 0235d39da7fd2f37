#include "downloads/errors/aria2_error.h"

namespace brimvale {

Aria2Error::Aria2Error(Kind kind, int code, const QString& message) : Error(message), kind_(kind), code_(code) {}

Aria2Error Aria2Error::rpc(int code, const QString& message) {
    // aria2's answer to a link it can make nothing of, a magnet without a usable hash among them:
    // it names no cause a user can act on.
    if (message == QLatin1String("No URI to download.")) {
        return {Kind::rpc, code,
                QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable",
                                                    "aria2 found nothing it can download in "
                                                    "this link. Copy the whole link again and "
                                                    "add it."))};
    }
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
