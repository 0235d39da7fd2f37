/*
 * Runs formatLocalized over two tables of cases, one where formats and arguments fit and one where
 * they don't. The function reports no errors, so the returned text is all there is to check. In
 * the second table that text shows which characters of the format survive a mismatch.
 */
#include "foundation/localization/localized_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

TEST(FormatLocalized, FillsAppleSpecifiers) {
    struct Case {
        QString format;
        std::vector<LocalizedArgument> arguments;
        QString expected;
    };
    // A QString because LocalizedArgument deletes its constructor from const char*; a bare literal
    // in the argument lists would not compile.
    const QString name = QStringLiteral("Studio");
    // Positions are 1-based: in "%2$@ 有 %1$lld 个事件" the first specifier takes arguments[1],
    // "Studio", and the second arguments[0], 12. The two limits need separate signed and unsigned
    // storage, as 18446744073709551615 does not fit in a signed 64-bit integer.
    const Case cases[] = {
        {"Connected to %@", {name}, "Connected to Studio"},
        {"%lld events saved", {6000}, "6000 events saved"},
        {"%d of %d", {3, 7}, "3 of 7"},
        {"%ld and %i and %u", {1, -2, 3u}, "1 and -2 and 3"},
        {"%lld selected · %@", {2, name}, "2 selected · Studio"},
        {"%2$@ 有 %1$lld 个事件", {12, name}, "Studio 有 12 个事件"},
        {"%1$@, %1$@", {name}, "Studio, Studio"},
        {"100%% done", {}, "100% done"},
        {"%%@ is literal", {name}, "%@ is literal"},
        {"%lld", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"%llu", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        {"", {name}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatLocalized(c.format, c.arguments), c.expected) << c.format.toStdString();
    }
}

TEST(FormatLocalized, NeverFailsOnMismatchedArguments) {
    struct Case {
        QString format;
        std::vector<LocalizedArgument> arguments;
        QString expected;
        const char* why;
    };
    // Two paths keep a specifier as written. "%3$@" parses, but its index 2 is past the single
    // argument, so the whole specifier is copied. "%0$@" is refused by the parser, so its "%" is
    // copied alone and the rest follows as plain characters.
    const Case cases[] = {
        {"Connected to %@", {}, "Connected to %@", "missing argument stays as written"},
        {"%@ and %@", {QStringLiteral("one")}, "one and %@", "second argument missing"},
        {"%3$@ here", {QStringLiteral("a")}, "%3$@ here", "position beyond the arguments"},
        {"%0$@ here", {QStringLiteral("a")}, "%0$@ here", "position 0 names no argument"},
        {"%lld files", {QStringLiteral("many")}, "many files", "text for an integer"},
        {"Name: %@", {42}, "Name: 42", "integer for a text"},
        {"50% off", {QStringLiteral("x")}, "50% off", "percent that starts no specifier"},
        {"ends with %", {}, "ends with %", "percent at the end"},
        {"%s and %f", {QStringLiteral("a")}, "%s and %f", "unsupported conversions are kept"},
        {"%ll", {1}, "%ll", "length modifier without conversion"},
        {"%@", {QStringLiteral("%@ %lld %%")}, "%@ %lld %%", "arguments are never read as formats"},
        {"one", {QStringLiteral("extra")}, "one", "extra arguments are ignored"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatLocalized(c.format, c.arguments), c.expected) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
