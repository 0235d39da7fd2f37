/*
 * Checks prettyHostName() on a table of machine-info texts, without reading the computer's own
 * file.
 */
#include "foundation/connections/computer_name.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ComputerName, ReadsThePrettyNameOfAMachineInfoFile) {
    struct Case {
        const char* text;
        std::optional<QString> name;
    };
    // In the third text the C++ escapes leave \"Nord\" inside single quotes, so both the quotes
    // and the backslashes have to go. An empty value counts as none.
    const Case cases[] = {
        {"PRETTY_HOSTNAME=\"Ana's Laptop\"\nCHASSIS=laptop\n", QStringLiteral("Ana's Laptop")},
        {"CHASSIS=desktop\nPRETTY_HOSTNAME=Studio\n", QStringLiteral("Studio")},
        {"PRETTY_HOSTNAME='Büro \\\"Nord\\\"'\n", QStringLiteral("Büro \"Nord\"")},
        {"PRETTY_HOSTNAME=\"\"\n", std::nullopt},
        {"CHASSIS=vm\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(prettyHostName(QString::fromUtf8(c.text)), c.name) << c.text;
    }
}

}  // namespace
}  // namespace brimvale
