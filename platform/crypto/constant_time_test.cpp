#include "platform/crypto/constant_time.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ConstantTime, ComparesWholeSecretsOfEqualLength) {
    struct Case {
        QByteArrayView left;
        QByteArrayView right;
        bool equal;
    };
    const Case cases[] = {
        {"token-a", "token-a", true},  {"token-a", "token-b", false}, {"token", "token-a", false},
        {"", "", true},                {"", "x", false},              {"Xoken-a", "token-a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equalInConstantTime(c.left, c.right), c.equal) << c.left.toByteArray().constData();
    }
}

}  // namespace
}  // namespace brimvale
