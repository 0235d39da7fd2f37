/*
 * Checks the form of a token and that two in a row differ.
 */
#include "platform/crypto/random_hex_token.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(RandomHexToken, IsThirtyTwoLowerCaseHexDigitsAndNeverRepeats) {
    const QString first = randomHexToken();
    const QString second = randomHexToken();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch()) << first.toStdString();
    // Two random 16-byte values match with probability 2^-128, so chance cannot realistically fail
    // this.
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace brimvale
