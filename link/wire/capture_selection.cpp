/*
 * Converts a capture selection to and from its raw string, for Qt callers and for both JSON types;
 * all directions read the one table in the header, so written and accepted names cannot drift
 * apart.
 */
#include "link/wire/capture_selection.h"

namespace brimvale {

QString rawValue(CaptureSelection selection) {
    const std::string_view raw = raw_values::rawValueIn(kCaptureSelectionRawValues, selection);
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

std::optional<CaptureSelection> captureSelectionFromRawValue(std::string_view raw) {
    return raw_values::caseIn(kCaptureSelectionRawValues, raw);
}

void to_json(nlohmann::json& value, CaptureSelection selection) {
    value = std::string(raw_values::rawValueIn(kCaptureSelectionRawValues, selection));
}

void to_json(nlohmann::ordered_json& value, CaptureSelection selection) {
    value = std::string(raw_values::rawValueIn(kCaptureSelectionRawValues, selection));
}

void from_json(const nlohmann::json& value, CaptureSelection& selection) {
    selection = raw_values::readCase(kCaptureSelectionRawValues, value);
}

}  // namespace brimvale
