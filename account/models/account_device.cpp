/*
 * Reads a listed device from JSON, decides whether it can be connected to as a host, and prepares
 * a name for sending. The two checks work on values alone and change no state.
 */
#include "account/models/account_device.h"

#include "core/json_reader.h"

#include <QList>

namespace brimvale {
namespace {

bool hasControlCharacter(const QString& text) {
    // Going through UCS-4 joins surrogate pairs, so each whole code point is classified.
    for (const char32_t scalar : text.toUcs4()) {
        if (QChar::category(scalar) == QChar::Other_Control) {
            return true;
        }
    }
    return false;
}

// White space and line breaks as the platform's trimming set knows them: Unicode White_Space
// and the line separators.
bool isTrimmable(QChar c) {
    return c.isSpace() || c == QChar(0x0085) || c == QChar(0x2028) || c == QChar(0x2029);
}

}  // namespace

bool AccountDevice::isConnectableHost() const {
    if (isCurrent || !online) {
        return false;
    }
    if (platform != QLatin1String("macos") && platform != QLatin1String("windows")) {
        return false;
    }
    if (!hostServiceName) {
        return false;
    }
    // A missing status does not rule a host out; a status that is present must be exactly "ready".
    return !hostStatus || *hostStatus == QLatin1String("ready");
}

std::optional<QString> AccountDevice::normalizedName(const QString& text) {
    // This looks at the text before trimming, so "studio" followed by a tab or line feed is
    // refused, not trimmed.
    if (hasControlCharacter(text)) {
        return std::nullopt;
    }
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmable(text[begin])) {
        ++begin;
    }
    // Stopping at begin keeps the range valid when the text is all white space; it is then empty
    // and refused below.
    while (end > begin && isTrimmable(text[end - 1])) {
        --end;
    }
    const QString trimmed = text.mid(begin, end - begin);
    // Counted in UTF-16 units after trimming: 40 emoji of two units each just fit, 41 do not.
    if (trimmed.isEmpty() || trimmed.size() > kMaxNameLength) {
        return std::nullopt;
    }
    return trimmed;
}

void from_json(const nlohmann::json& value, AccountDevice& device) {
    json::requireObject(value, "");
    device.id = json::required<QString>(value, "id");
    device.name = json::required<QString>(value, "name");
    device.platform = json::required<QString>(value, "platform");
    device.lastSeenAt = json::required<double>(value, "lastSeenAt");
    device.isCurrent = json::required<bool>(value, "isCurrent");
    device.online = json::required<bool>(value, "online");
    device.hostServiceName = json::optional<QString>(value, "hostServiceName");
    device.hostStatus = json::optional<QString>(value, "hostStatus");
    device.publicKey = json::optional<QString>(value, "publicKey");
    device.authVersion = json::optional<std::int64_t>(value, "authVersion");
}

}  // namespace brimvale
