#pragma once

#include "link/wire/raw_value_table.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brimvale {

// What a stream shows. Travels as its raw string ("desktop", "appPanels").
enum class CaptureSelection {
    desktop,      // a desktop at the requested size
    application,  // the windows of one application, named through windowID
    window,       // one window, named through windowID
    display,      // one display, named through displayID
    appPanels,    // App Split: the column panels of one application, named through windowID
};

inline constexpr RawValueTable<CaptureSelection, 5> kCaptureSelectionRawValues{{
    {CaptureSelection::desktop, "desktop"},
    {CaptureSelection::application, "application"},
    {CaptureSelection::window, "window"},
    {CaptureSelection::display, "display"},
    {CaptureSelection::appPanels, "appPanels"},
}};

// Every case, in the order pickers list them.
inline constexpr std::array<CaptureSelection, 5> kAllCaptureSelections{
    CaptureSelection::desktop, CaptureSelection::application, CaptureSelection::window,
    CaptureSelection::display, CaptureSelection::appPanels};

QString rawValue(CaptureSelection selection);
std::optional<CaptureSelection> captureSelectionFromRawValue(std::string_view raw);

void to_json(nlohmann::json& value, CaptureSelection selection);
void to_json(nlohmann::ordered_json& value, CaptureSelection selection);
void from_json(const nlohmann::json& value, CaptureSelection& selection);

}  // namespace brimvale
