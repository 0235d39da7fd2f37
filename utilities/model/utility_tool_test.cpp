/*
 * Checks the catalogue's string forms: a table of sample tools pins raw value, selection
 * identifier and title key, then a loop over allCases() sends each raw value through
 * fromRawValue() and back.
 */
#include "utilities/model/utility_tool.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(UtilityTool, SelectionIdentifiersAndRawValues) {
    struct Case {
        UtilityTool tool;
        const char* raw;
        const char* selection;
        const char* title;
    };
    const Case cases[] = {
        {UtilityTool::pdf, "pdf", "utility.pdf", "PDF"},
        {UtilityTool::note, "note", "localNote", "Note"},
        {UtilityTool::translation, "translation", "translation", "Translation"},
        {UtilityTool::apiClient, "apiClient", "utility.apiClient", "API Debugger"},
        {UtilityTool::displayRelay, "displayRelay", "utility.displayRelay", "Display Settings"},
        {UtilityTool::diskCleanup, "diskCleanup", "utility.diskCleanup", "Disk Cleanup"},
    };
    // The table holds both selection forms: note gives "localNote" and translation stays bare,
    // while pdf gives "utility.pdf".
    for (const auto& c : cases) {
        EXPECT_EQ(c.tool.rawValue(), QString::fromUtf8(c.raw));
        EXPECT_EQ(c.tool.selectionID(), QString::fromUtf8(c.selection));
        EXPECT_STREQ(c.tool.titleKey(), c.title);
    }
}

TEST(UtilityTool, EveryCaseReadsBackFromItsRawValueAndNothingElseDoes) {
    for (const UtilityTool tool : UtilityTool::allCases()) {
        const auto back = UtilityTool::fromRawValue(tool.rawValue());
        // Must be an assertion that stops the test, since the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << tool.rawValue().toStdString();
        EXPECT_EQ(*back, tool);
    }
    // Matching is case-sensitive, a selection identifier is not a raw value, and a null string
    // yields no tool.
    EXPECT_FALSE(UtilityTool::fromRawValue(QStringLiteral("PDF")).has_value());
    EXPECT_FALSE(UtilityTool::fromRawValue(QStringLiteral("utility.pdf")).has_value());
    EXPECT_FALSE(UtilityTool::fromRawValue(QString()).has_value());
}

}  // namespace
}  // namespace brimvale
