#include "utilities/model/utility_tool.h"

#include "sharing/input/protocol/input_sharing_medium.h"

#include <QtGlobal>

namespace brimvale {

namespace {

struct Row {
    UtilityTool::Value value;
    const char* raw;
    const char* title;
    const char* detail;
};

constexpr Row kRows[] = {
    {UtilityTool::pdf, "pdf", QT_TRANSLATE_NOOP("Localizable", "PDF"),
     QT_TRANSLATE_NOOP("Localizable", "Edit, annotate, sign, and organize PDFs.")},
    {UtilityTool::word, "word", QT_TRANSLATE_NOOP("Localizable", "Word"),
     QT_TRANSLATE_NOOP("Localizable", "Edit and export Word documents (.docx).")},
    {UtilityTool::excel, "excel", QT_TRANSLATE_NOOP("Localizable", "Excel"),
     QT_TRANSLATE_NOOP("Localizable", "Edit and export Excel workbooks (.xlsx).")},
    {UtilityTool::powerPoint, "powerPoint", QT_TRANSLATE_NOOP("Localizable", "PowerPoint"),
     QT_TRANSLATE_NOOP("Localizable", "Edit and export PowerPoint presentations (.pptx).")},
    {UtilityTool::mindMap, "mindMap", QT_TRANSLATE_NOOP("Localizable", "Mind Map"),
     QT_TRANSLATE_NOOP(
         "Localizable",
         "Brainstorm and organize ideas. Opens and exports XMind, FreeMind, OPML and Markdown.")},
    {UtilityTool::whiteboard, "whiteboard", QT_TRANSLATE_NOOP("Localizable", "Whiteboard"),
     QT_TRANSLATE_NOOP("Localizable", "Sketch, diagram and arrange images on an infinite canvas.")},
    {UtilityTool::note, "note", QT_TRANSLATE_NOOP("Localizable", "Note"),
     QT_TRANSLATE_NOOP("Localizable", "Write and organize Markdown notes on this computer.")},
    {UtilityTool::screenshot, "screenshot", QT_TRANSLATE_NOOP("Localizable", "Screenshot"),
     QT_TRANSLATE_NOOP("Localizable", "Capture a region, window, or entire screen.")},
    {UtilityTool::recording, "recording", QT_TRANSLATE_NOOP("Localizable", "Screen Recording"),
     QT_TRANSLATE_NOOP("Localizable", "Record your screen with audio.")},
    {UtilityTool::displayRelay, "displayRelay", QT_TRANSLATE_NOOP("Localizable", "Display Settings"),
     QT_TRANSLATE_NOOP("Localizable", "Set up display mirroring and switch monitor inputs.")},
    {UtilityTool::inputSharing, "inputSharing",
     QT_TRANSLATE_NOOP("Localizable", "Bluetooth Keyboard & Mouse"),
     QT_TRANSLATE_NOOP("Localizable", "Share a keyboard and mouse between two Macs over Bluetooth.")},
    {UtilityTool::translation, "translation", QT_TRANSLATE_NOOP("Localizable", "Translation"),
     QT_TRANSLATE_NOOP("Localizable", "Translate text between languages.")},
    {UtilityTool::archive, "archive", QT_TRANSLATE_NOOP("Localizable", "Compress & Extract"),
     QT_TRANSLATE_NOOP("Localizable", "Compress files and extract archives on this Mac.")},
    {UtilityTool::jsonFormatter, "jsonFormatter", QT_TRANSLATE_NOOP("Localizable", "JSON Formatter"),
     QT_TRANSLATE_NOOP("Localizable", "Format, validate and explore JSON.")},
    {UtilityTool::textDiff, "textDiff", QT_TRANSLATE_NOOP("Localizable", "Text Compare"),
     QT_TRANSLATE_NOOP("Localizable", "Compare two texts or code snippets side by side.")},
    {UtilityTool::apiClient, "apiClient", QT_TRANSLATE_NOOP("Localizable", "API Debugger"),
     QT_TRANSLATE_NOOP("Localizable", "Send and inspect HTTP, GraphQL, gRPC and WebSocket requests.")},
    {UtilityTool::downloads, "downloads", QT_TRANSLATE_NOOP("Localizable", "Downloads"),
     QT_TRANSLATE_NOOP("Localizable", "Download files, videos, web page links and torrents.")},
    {UtilityTool::containers, "containers", QT_TRANSLATE_NOOP("Localizable", "Container Manager"),
     QT_TRANSLATE_NOOP("Localizable", "Run and manage Linux containers with Apple's container tool.")},
    {UtilityTool::diskCleanup, "diskCleanup", QT_TRANSLATE_NOOP("Localizable", "Disk Cleanup"),
     QT_TRANSLATE_NOOP("Localizable", "Scan disk usage and review files by category.")},
};

const Row& rowOf(UtilityTool::Value value) {
    return kRows[static_cast<int>(value)];
}

}  // namespace

std::optional<UtilityTool> UtilityTool::fromRawValue(const QString& rawValue) {
    for (const auto& row : kRows) {
        if (rawValue == QLatin1String(row.raw)) {
            return UtilityTool(row.value);
        }
    }
    return std::nullopt;
}

QString UtilityTool::rawValue() const {
    return QString::fromLatin1(rowOf(value_).raw);
}

const char* UtilityTool::titleKey() const {
    // Named after the radio that carries it here, wherever the tool is named.
    if (value_ == inputSharing) {
        return inputSharingTitleKey(inputSharingMedium());
    }
    return rowOf(value_).title;
}

const char* UtilityTool::sidebarTitleKey() const {
    if (value_ == inputSharing) {
        return QT_TRANSLATE_NOOP("Localizable", "Keyboard & Mouse");
    }
    return titleKey();
}

const char* UtilityTool::detailKey() const {
    if (value_ == inputSharing) {
        return inputSharingDetailKey(inputSharingMedium());
    }
    return rowOf(value_).detail;
}

ToolGroup UtilityTool::group() const {
    return value_ < screenshot ? ToolGroup::office : ToolGroup::utilities;
}

std::vector<UtilityTool> toolsOf(ToolGroup group) {
    std::vector<UtilityTool> tools;
    for (const UtilityTool tool : UtilityTool::allCases()) {
        if (tool.group() == group) {
            tools.push_back(tool);
        }
    }
    return tools;
}

QString UtilityTool::selectionID() const {
    switch (value_) {
        case note:
            return QStringLiteral("localNote");
        case translation:
            return QStringLiteral("translation");
        default:
            return QStringLiteral("utility.") + rawValue();
    }
}

}  // namespace brimvale
