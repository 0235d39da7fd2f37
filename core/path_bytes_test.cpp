#include "core/path_bytes.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(PathBytes, EveryNameComesBackByteForByteAndUtf8NamesAreTheirText) {
    const std::vector<QByteArray> names = {
        "plain.txt",
        "caf\xc3\xa9.txt",   // UTF-8
        "caf\xe9.txt",       // Latin-1
        "\xff\xfe",          // never UTF-8
        "cut \xe2\x82",      // a character cut short
        "\xed\xa0\x80",      // a surrogate written as UTF-8
        "\xc0\xaf",          // an overlong slash
        "\xf4\x8f\xb6\x80",  // the UTF-8 of a kept-byte character itself
        "\xf0\x9f\x98\x80 emoji",
    };
    for (const QByteArray& name : names) {
        EXPECT_EQ(pathToBytes(pathFromBytes(name)), name) << name.toHex().constData();
    }
    EXPECT_EQ(pathFromBytes("caf\xc3\xa9.txt"), QStringLiteral("caf\u00e9.txt"));
    EXPECT_FALSE(holdsPathBytes(pathFromBytes("caf\xc3\xa9.txt")));
    EXPECT_NE(pathFromBytes("caf\xe9.txt"), pathFromBytes("caf\xc3\xa9.txt"));
    EXPECT_TRUE(holdsPathBytes(pathFromBytes("caf\xe9.txt")));
}

TEST(PathBytes, KeptBytesAreShownAsEscapes) {
    EXPECT_EQ(visiblePath(pathFromBytes("caf\xe9.txt")), QStringLiteral("caf\\xE9.txt"));
    EXPECT_EQ(visiblePath(pathFromBytes("caf\xc3\xa9.txt")), QStringLiteral("caf\u00e9.txt"));
    EXPECT_EQ(visiblePath(pathFromBytes("\xf4\x8f\xb6\x80")), QStringLiteral("\\xF4\\x8F\\xB6\\x80"));
}

}  // namespace
}  // namespace brimvale
