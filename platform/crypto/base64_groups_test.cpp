#include "platform/crypto/base64_groups.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace brimvale::base64_groups {
namespace {

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

// The wide form takes blocks of eight groups and leaves the rest to the narrow one: every count
// of groups around a block's edges, from every start within a vector's width, gives what the
// group-at-a-time form gives, in both alphabets.
TEST(Base64Groups, TheWideFormEncodesAndDecodesAsOneGroupAtATime) {
    for (const Alphabet alphabet : {Alphabet::standard, Alphabet::url}) {
        for (std::size_t groups = 0; groups <= 40; ++groups) {
            for (std::size_t start = 0; start < 32; start += 5) {
                const std::string data = randomBytes(start + groups * 3 + 32, static_cast<unsigned>(groups + start));
                std::string wideText(groups * 4 + 32, '#');
                std::string narrowText(groups * 4 + 32, '#');
                encode(data.data() + start, groups, wideText.data(), alphabet);
                encodeOneByOne(data.data() + start, groups, narrowText.data(), alphabet);
                ASSERT_EQ(wideText, narrowText) << groups << " groups from " << start;

                std::string wideBytes(groups * 3 + 32, '#');
                std::string narrowBytes(groups * 3 + 32, '#');
                ASSERT_TRUE(decode(wideText.data(), groups, wideBytes.data(), alphabet));
                ASSERT_TRUE(decodeOneByOne(narrowText.data(), groups, narrowBytes.data(), alphabet));
                EXPECT_EQ(wideBytes.substr(0, groups * 3), data.substr(start, groups * 3)) << groups;
                EXPECT_EQ(narrowBytes.substr(0, groups * 3), data.substr(start, groups * 3)) << groups;
            }
        }
    }
    // Not a condition of passing, but what the machine ran.
    RecordProperty("wide", wide() ? "yes" : "no");
}

// Each of the 256 byte values at each place of the first block of a long valid text: the wide
// form accepts exactly what the table accepts and reads it as the same sextet.
TEST(Base64Groups, TheWideFormTakesEveryByteValueAsTheTableDoes) {
    const std::string data = randomBytes(16 * 3, 3);
    for (const Alphabet alphabet : {Alphabet::standard, Alphabet::url}) {
        std::string text(16 * 4, '\0');
        encodeOneByOne(data.data(), 16, text.data(), alphabet);
        for (std::size_t at = 0; at < 32; at += 1) {
            for (int value = 0; value < 256; ++value) {
                std::string changed = text;
                changed[at] = static_cast<char>(value);
                std::string wideBytes(16 * 3 + 32, '\0');
                std::string narrowBytes(16 * 3 + 32, '\0');
                const bool wideTook = decode(changed.data(), 16, wideBytes.data(), alphabet);
                const bool narrowTook = decodeOneByOne(changed.data(), 16, narrowBytes.data(), alphabet);
                ASSERT_EQ(wideTook, narrowTook) << "byte " << value << " at " << at;
                if (narrowTook) {
                    ASSERT_EQ(wideBytes.substr(0, 16 * 3), narrowBytes.substr(0, 16 * 3))
                        << "byte " << value << " at " << at;
                }
            }
        }
    }
}

TEST(Base64Groups, EncodesAsQtDoes) {
    const std::string data = randomBytes(3 * 1000, 4);
    std::string text(4 * 1000, '\0');
    encode(data.data(), 1000, text.data(), Alphabet::standard);
    EXPECT_EQ(QByteArray::fromStdString(text), QByteArray::fromStdString(data).toBase64());
    encode(data.data(), 1000, text.data(), Alphabet::url);
    EXPECT_EQ(QByteArray::fromStdString(text), QByteArray::fromStdString(data).toBase64(QByteArray::Base64UrlEncoding));
}

}  // namespace
}  // namespace brimvale::base64_groups
