/*
 * Converts the record of display changes to JSON and back. Values that belong together are written
 * together or left out, and decoding holds the bytes to the same pairs, so code that gets a
 * decoded record can use one half after checking the other. Bytes that break a rule end in a
 * JsonError instead of a partly filled record.
 */
#include "media/virtual_display_record.h"

#include "core/json.h"
#include "core/json_reader.h"

namespace brimvale {

namespace {

nlohmann::json sizeValue(QSize size) {
    return nlohmann::json::array({size.width(), size.height()});
}

// A missing key gives none, while a present but unusable value throws: [1920, 1080] is a size,
// [1920] and [0, 1080] are errors.
std::optional<QSize> sizeOf(const nlohmann::json& object, std::string_view key) {
    const auto pair = json::optional<std::vector<int>>(object, key);
    if (!pair) {
        return std::nullopt;
    }
    if (pair->size() != 2 || (*pair)[0] <= 0 || (*pair)[1] <= 0) {
        throw json::JsonError(std::string(key), QStringLiteral("is not a size."));
    }
    return QSize((*pair)[0], (*pair)[1]);
}

}  // namespace

QByteArray VirtualDisplayRecord::encoded() const {
    nlohmann::json value = nlohmann::json::object();
    // The display name is held as bytes and passes through QString as UTF-8 both ways.
    value["display"] = QString::fromUtf8(display);
    nlohmann::json monitors = nlohmann::json::array();
    for (const Lit& entry : lit) {
        monitors.push_back({{"monitor", entry.monitor}, {"output", entry.output}});
    }
    // Written even when empty, because decoded() requires the key.
    value["monitors"] = std::move(monitors);
    // primarySetTo has no meaning without the output to return to, so it is stored just with
    // primaryBefore.
    if (primaryBefore) {
        value["primaryBefore"] = *primaryBefore;
        value["primarySetTo"] = primarySetTo;
    }
    // With one size alone neither is written, since decoded() would refuse the whole record.
    if (rootBefore && rootGrownTo) {
        value["rootBefore"] = sizeValue(*rootBefore);
        value["rootGrownTo"] = sizeValue(*rootGrownTo);
    }
    return json::dump(value);
}

VirtualDisplayRecord VirtualDisplayRecord::decoded(const QByteArray& bytes) {
    const nlohmann::json value = json::parse(bytes);
    json::requireObject(value, "");
    VirtualDisplayRecord record;
    record.display = json::required<QString>(value, "display").toUtf8();
    for (const nlohmann::json& entry : json::required<std::vector<nlohmann::json>>(value, "monitors")) {
        record.lit.push_back(
            Lit{json::required<QString>(entry, "monitor"), json::required<QString>(entry, "output")});
    }
    record.primaryBefore = json::optional<QString>(value, "primaryBefore");
    if (record.primaryBefore) {
        record.primarySetTo = json::required<QString>(value, "primarySetTo");
    }
    record.rootBefore = sizeOf(value, "rootBefore");
    record.rootGrownTo = sizeOf(value, "rootGrownTo");
    // The adoption code compares the current size with rootGrownTo before it restores rootBefore,
    // so it needs both or neither.
    if (record.rootBefore.has_value() != record.rootGrownTo.has_value()) {
        throw json::JsonError(QStringLiteral("The screen's size before and after growing come together."));
    }
    return record;
}

}  // namespace brimvale
