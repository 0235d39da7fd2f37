#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace brimvale {

// The two hubs, in this order.
enum class ToolGroup { office, utilities };

// The catalogue of tools reached through the Office and Utilities hubs. Used like an
// enumeration; raw values equal the case names.
class UtilityTool {
public:
    // Declaration order is the order of allCases().
    enum Value {
        pdf,
        word,
        excel,
        powerPoint,
        mindMap,
        whiteboard,
        note,
        screenshot,
        recording,
        displayRelay,
        inputSharing,
        translation,
        archive,
        jsonFormatter,
        textDiff,
        apiClient,
        downloads,
        containers,
        diskCleanup,
    };

    constexpr UtilityTool(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<UtilityTool, 19> allCases() {
        return {pdf,        word,      excel,        powerPoint,   mindMap,     whiteboard, note,
                screenshot, recording, displayRelay, inputSharing, translation, archive,    jsonFormatter,
                textDiff,   apiClient, downloads,    containers,   diskCleanup};
    }

    static std::optional<UtilityTool> fromRawValue(const QString& rawValue);

    QString rawValue() const;
    // The localisation key of its title ("Compress & Extract"). Input sharing is named after the
    // radio that carries it on this computer (inputSharingMedium).
    const char* titleKey() const;
    // The title its sidebar entry shows, where the whole of a long title does not fit: input
    // sharing is "Keyboard & Mouse" there, whichever radio carries it; its page keeps the long
    // name. Every other tool's is its title.
    const char* sidebarTitleKey() const;
    // The localisation key of its one-line description, named after that radio too.
    const char* detailKey() const;
    ToolGroup group() const;
    // The main window's section: "utility." and the raw value, but "localNote" and "translation".
    QString selectionID() const;

private:
    Value value_;
};

// The group's tools in catalogue order: 7 office tools, 12 utilities.
std::vector<UtilityTool> toolsOf(ToolGroup group);

}  // namespace brimvale
