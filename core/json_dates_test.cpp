/*
 * Reads one instant through each date form and compares the results, then checks the exact
 * sentence for wrong types, impossible dates and a missing member.
 */
#include "core/json_dates.h"

#include "core/json.h"
#include "core/json_reader.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

QString jsonError(const auto& read) {
    try {
        (void)read();
    } catch (const json::JsonError& error) {
        return error.message();
    }
    // Marks a read that did not throw. It matches none of the expected sentences, so an unexpected
    // success fails the comparison.
    return QStringLiteral("(read)");
}

TEST(JsonDates, ReadsEachDateForm) {
    const QDateTime expected(QDate(2026, 12, 16), QTime(19, 43, 15, 500), QTimeZone::utc());
    // All but "whole" name the same instant: 819142995.5 plus the 978307200 seconds from 1970 to
    // 2001 is 1797450195.5, and 20:43:15.5 at +01:00 is 19:43:15.5 UTC.
    const auto object = json::parse(R"({"reference":819142995.5,"unix":1797450195.5,"whole":1797450195,
        "iso":"2026-12-16T20:43:15.5+01:00"})");
    EXPECT_EQ(json::readReferenceDate(json::requiredMember(object, "reference"), "reference"), expected);
    EXPECT_EQ(json::readUnixDate(json::requiredMember(object, "unix"), "unix"), expected);
    EXPECT_EQ(json::readUnixDate(json::requiredMember(object, "whole"), "whole"), expected.addMSecs(-500));
    EXPECT_EQ(json::readIso8601Date(json::requiredMember(object, "iso"), "iso"), expected);
}

TEST(JsonDates, NamesTheMemberWhenADateIsWrong) {
    // 1e300 fits a double, so it passes the parser and the number check and fails only as a date.
    const auto object = json::parse(R"({"text":"yesterday","number":1,"huge":1e300})");
    EXPECT_EQ(jsonError([&] { return json::readIso8601Date(object["text"], "text"); }),
              QStringLiteral("The member \"text\" must be a date in ISO 8601 form."));
    EXPECT_EQ(jsonError([&] { return json::readIso8601Date(object["number"], "number"); }),
              QStringLiteral("The member \"number\" must be a string."));
    EXPECT_EQ(jsonError([&] { return json::readReferenceDate(object["text"], "text"); }),
              QStringLiteral("The member \"text\" must be a number."));
    EXPECT_EQ(jsonError([&] { return json::readUnixDate(object["huge"], "huge"); }),
              QStringLiteral("The member \"huge\" must be a valid date."));
    EXPECT_EQ(jsonError([&] {
                  // The object is const, where operator[] needs an existing key, so the absent one
                  // goes through requiredMember.
                  return json::readReferenceDate(json::requiredMember(object, "created"), "created");
              }),
              QStringLiteral("The member \"created\" is missing."));
}

}  // namespace
}  // namespace brimvale
