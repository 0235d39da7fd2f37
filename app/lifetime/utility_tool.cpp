/*
 * Maps each tool to its raw identifier, its title and its selection ID through one constant table.
 * Lookups from a tool index the table directly, while lookups from text search it row by row. The
 * selection ID is built from the raw identifier except for two tools with fixed strings.
 */
#include "app/lifetime/utility_tool.h"

#include <QtGlobal>

namespace brimvale {

namespace {

struct Row {
    UtilityTool::Value value;
    const char* raw;
    const char* title;
};

// Row order must follow the numeric values of UtilityTool::Value, starting at zero, because
// rowOf() uses the value as the index and never compares it with the row's own. A row inserted out
// of place would give other tools the wrong name and title.
constexpr Row kRows[] = {
    {UtilityTool::pdf, "pdf", QT_TRANSLATE_NOOP("Localizable", "PDF")},
    {UtilityTool::word, "word", QT_TRANSLATE_NOOP("Localizable", "Word")},
    {UtilityTool::excel, "excel", QT_TRANSLATE_NOOP("Localizable", "Excel")},
    {UtilityTool::powerPoint, "powerPoint", QT_TRANSLATE_NOOP("Localizable", "PowerPoint")},
    {UtilityTool::mindMap, "mindMap", QT_TRANSLATE_NOOP("Localizable", "Mind Map")},
    {UtilityTool::whiteboard, "whiteboard", QT_TRANSLATE_NOOP("Localizable", "Whiteboard")},
    {UtilityTool::note, "note", QT_TRANSLATE_NOOP("Localizable", "Note")},
    {UtilityTool::screenshot, "screenshot", QT_TRANSLATE_NOOP("Localizable", "Screenshot")},
    {UtilityTool::recording, "recording", QT_TRANSLATE_NOOP("Localizable", "Screen Recording")},
    {UtilityTool::displayRelay, "displayRelay", QT_TRANSLATE_NOOP("Localizable", "Display Settings")},
    {UtilityTool::inputSharing, "inputSharing",
     QT_TRANSLATE_NOOP("Localizable", "Bluetooth Keyboard & Mouse")},
    {UtilityTool::translation, "translation", QT_TRANSLATE_NOOP("Localizable", "Translation")},
    {UtilityTool::archive, "archive", QT_TRANSLATE_NOOP("Localizable", "Compress & Extract")},
    {UtilityTool::jsonFormatter, "jsonFormatter", QT_TRANSLATE_NOOP("Localizable", "JSON Formatter")},
    {UtilityTool::textDiff, "textDiff", QT_TRANSLATE_NOOP("Localizable", "Text Compare")},
    {UtilityTool::apiClient, "apiClient", QT_TRANSLATE_NOOP("Localizable", "API Debugger")},
    {UtilityTool::downloads, "downloads", QT_TRANSLATE_NOOP("Localizable", "Downloads")},
    {UtilityTool::containers, "containers", QT_TRANSLATE_NOOP("Localizable", "Container Manager")},
    {UtilityTool::diskCleanup, "diskCleanup", QT_TRANSLATE_NOOP("Localizable", "Disk Cleanup")},
};

const Row& rowOf(UtilityTool::Value value) {
    return kRows[static_cast<int>(value)];
}

}  // namespace

// The match is exact and case-sensitive: "powerPoint" finds its row, while "powerpoint" or an
// empty string gives nullopt.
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

// QT_TRANSLATE_NOOP only marks the text for extraction, so this returns the untranslated source
// string and the caller has to look it up in the "Localizable" context.
const char* UtilityTool::titleKey() const {
    return rowOf(value_).title;
}

QString UtilityTool::selectionID() const {
    switch (value_) {
        case note:
            return QStringLiteral("localNote");
        case translation:
            return QStringLiteral("translation");
        default:
            // Prefixes the raw identifier, so pdf becomes "utility.pdf"; renaming a raw value
            // therefore changes this ID too.
            return QStringLiteral("utility.") + rawValue();
    }
}

}  // namespace brimvale
