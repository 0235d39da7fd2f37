#include "foundation/connections/six_digit_code.h"

#include <QString>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(SixDigitCode, OnlySixAsciiDigitsAreACode) {
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("000123"), true},
        {QStringLiteral("987654"), true},
        {QStringLiteral("12345"), false},
        {QStringLiteral("1234567"), false},
        {QStringLiteral("12 456"), false},
        {QStringLiteral(" 123456"), false},
        {QStringLiteral("12a456"), false},
        {QStringLiteral("12\uff13456"), false},                           // a full-width digit
        {QStringLiteral("\u0661\u0662\u0663\u0664\u0665\u0666"), false},  // Arabic-Indic digits
        {QString(), false},
    };
    for (const auto& [code, valid] : cases) {
        EXPECT_EQ(isSixDigitCode(QStringView(code)), valid) << code.toStdString();
        EXPECT_EQ(isSixDigitCode(QByteArrayView(code.toUtf8())), valid) << code.toStdString();
    }
    EXPECT_FALSE(isSixDigitCode(QByteArrayView("123456\0", 7)))
        << "stored bytes are the code and nothing more";
    EXPECT_FALSE(isSixDigitCode(QByteArrayView("12345\xff")));
}

}  // namespace
}  // namespace brimvale
