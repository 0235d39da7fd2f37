/*
 * Checks the rename rule through its three functions, with plain values and no widget. Validation
 * is tested first for length, trimming and control characters. The save check and the line under
 * the field build on it.
 */
#include "account/views/pages/device_rename_rule.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Each of these characters takes two UTF-16 units, so the length in units is twice the count.
QString emoji(int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        text += QString::fromUtf8("\xF0\x9F\x98\x80");
    }
    return text;
}

TEST(DeviceRenameRule, AcceptsOneToEightyUnitsWithoutControlCharacters) {
    struct Case {
        QString typed;
        std::optional<QString> expected;
        const char* why;
    };
    const QString eighty(80, QLatin1Char('a'));
    // Length is measured in UTF-16 units after trimming: two spaces on each side of 80 letters
    // make 84 units, yet the name passes. The line feed case fails although trimming would have
    // removed it, so control characters must be looked for in the text as typed.
    const Case cases[] = {
        {QStringLiteral("Studio"), QStringLiteral("Studio"), "plain"},
        {QStringLiteral("  Studio \u2003"), QStringLiteral("Studio"), "spaces around are trimmed"},
        {eighty, eighty, "80 letters"},
        {QString(81, QLatin1Char('a')), std::nullopt, "81 letters"},
        {QStringLiteral("  ") + eighty + QStringLiteral("  "), eighty, "spaces do not count"},
        {emoji(40), emoji(40), "40 emoji are 80 units"},
        {emoji(41), std::nullopt, "41 emoji are 82 units"},
        {QString(), std::nullopt, "empty"},
        {QStringLiteral("   "), std::nullopt, "spaces only"},
        {QStringLiteral("Stu\tdio"), std::nullopt, "tab inside"},
        {QStringLiteral("Studio\n"), std::nullopt, "line feed at the end"},
        {QStringLiteral("Studio\u0085"), std::nullopt, "next line (C1 control) at the end"},
        {QStringLiteral("Stu\u200Ddio"), QStringLiteral("Stu\u200Ddio"), "format characters are allowed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceRenameRule::validatedDeviceName(c.typed), c.expected) << c.why;
    }
}

TEST(DeviceRenameRule, SavesOnlyAValidChangedNameWhileNothingRuns) {
    struct Case {
        bool saving;
        bool busy;
        QString typed;
        bool expected;
        const char* why;
    };
    const QString current = QStringLiteral("Caf\u00E9");
    // The names with extra spaces and with a separate accent differ from the current one as raw
    // text; they count as unchanged after trimming and composing. "Office" with a tab is a changed
    // name, so it is refused for being invalid.
    const Case cases[] = {
        {false, false, QStringLiteral("Office"), true, "a new name"},
        {true, false, QStringLiteral("Office"), false, "saving"},
        {false, true, QStringLiteral("Office"), false, "session busy"},
        {false, false, current, false, "unchanged"},
        {false, false, QStringLiteral(" Caf\u00E9  "), false, "unchanged but for spaces"},
        {false, false, QStringLiteral("Cafe\u0301"), false, "canonically the same"},
        {false, false, QStringLiteral("Office\t"), false, "invalid"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceRenameRule::canSave(c.saving, c.busy, c.typed, current), c.expected) << c.why;
    }
}

TEST(DeviceRenameRule, FailureTakesTheHintsPlace) {
    using Line = DeviceRenameRule::Line;
    EXPECT_EQ(DeviceRenameRule::line(QStringLiteral("Studio"), std::nullopt), Line::none);
    EXPECT_EQ(DeviceRenameRule::line(QStringLiteral(" "), std::nullopt), Line::hint);
    // The failure is shown whether the typed name is valid or not.
    EXPECT_EQ(DeviceRenameRule::line(QStringLiteral(" "), QStringLiteral("Refused")), Line::failure);
    EXPECT_EQ(DeviceRenameRule::line(QStringLiteral("Studio"), QStringLiteral("Refused")), Line::failure);
}

}  // namespace
}  // namespace brimvale
