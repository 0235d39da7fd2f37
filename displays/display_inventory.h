#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace brimvale {

class DisplayServices;

// One display as display mirroring lists it.
struct DisplayInfo {
    std::uint32_t id = 0;
    QString name;
    bool isMain = false;

    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

using DisplayNameMap = std::map<std::uint32_t, QString>;

// What a user reads for an output whose monitor gives no name: the kind of connector, with the
// driver's name of it ("HDMI Display (HDMI-1)"), or the server's word said to be an output.
QString outputDisplayName(const QString& output);

// The name each display gives itself: its EDID's monitor name, else its output's name. Displays
// with neither are left out.
DisplayNameMap displayNames(DisplayServices& services, const std::set<std::uint32_t>& ids);
bool namesCoverDisplays(const DisplayNameMap& names, const std::set<std::uint32_t>& ids);
// Adds the entries of `extra` that `names` lacks; entries of `names` keep their value.
void mergeDisplayNames(DisplayNameMap& names, const DisplayNameMap& extra);
// One value per display; a display without a name is "Display <id>".
std::vector<DisplayInfo> makeDisplayInfos(DisplayServices& services, const std::set<std::uint32_t>& ids,
                                          const DisplayNameMap& names);
// The main display first, then by name (numbers by value, without case), then by id.
void sortDisplayInfos(std::vector<DisplayInfo>& list);
// The same order without putting the main display first.
std::vector<DisplayInfo> displaysByName(std::vector<DisplayInfo> list);
// The name, with the id in parentheses when another display of `list` has the same name.
QString uniqueDisplayName(std::uint32_t id, const QString& name, const std::vector<DisplayInfo>& list);

}  // namespace brimvale
