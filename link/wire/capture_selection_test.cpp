/*
 * Checks that every selection survives the trip through its raw string and JSON, and that near
 * misses of a name are refused.
 */
#include "link/wire/capture_selection.h"

#include "core/json.h"
#include "core/json_reader.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(CaptureSelection, ListsEveryCaseInOrderUnderItsRawValue) {
    QStringList raws;
    for (const CaptureSelection selection : kAllCaptureSelections) {
        raws.append(rawValue(selection));
        const nlohmann::json encoded = selection;
        EXPECT_EQ(encoded, nlohmann::json(rawValue(selection).toStdString()));
        EXPECT_EQ(json::read<CaptureSelection>(encoded, "selection"), selection);
        EXPECT_EQ(captureSelectionFromRawValue(rawValue(selection).toStdString()), selection);
    }
    // Spelled out by hand, since the round trips above would still pass if a name in the table
    // changed.
    EXPECT_EQ(raws, (QStringList{"desktop", "application", "window", "display", "appPanels"}));
}

TEST(CaptureSelection, RawValuesAreCaseSensitiveAndComplete) {
    // Letter case, separators and spaces all count: nothing is folded or trimmed before the
    // lookup.
    for (const char* raw : {"Desktop", "APPLICATION", "apppanels", "app_panels", "", " window"}) {
        EXPECT_EQ(captureSelectionFromRawValue(raw), std::nullopt) << raw;
        EXPECT_THROW((void)json::read<CaptureSelection>(nlohmann::json(raw), "selection"), json::JsonError)
            << raw;
    }
}

}  // namespace
}  // namespace brimvale
