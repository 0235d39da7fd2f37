#include "core/json_plain_text.h"

#include <gtest/gtest.h>

#include <string>

namespace brimvale::json::detail {
namespace {

// Every byte value at every place of a text longer than three of the blocks it is read in: the
// run ends at the first byte JSON must escape or check, and nowhere else.
TEST(JsonPlainText, TheRunEndsAtTheFirstByteThatIsNotPlain) {
    const std::string plain(50, 'A');
    for (int value = 0; value < 256; ++value) {
        const auto c = static_cast<char>(value);
        const bool isPlain = value >= 0x20 && value < 0x80 && c != '"' && c != '\\';
        for (std::size_t at = 0; at < plain.size(); ++at) {
            std::string text = plain;
            text[at] = c;
            ASSERT_EQ(plainTextRun(text), isPlain ? text.size() : at) << "byte " << value << " at " << at;
            EXPECT_EQ(isPlainText(text), isPlain) << "byte " << value << " at " << at;
        }
    }
    EXPECT_EQ(plainTextRun(""), 0u);
    EXPECT_EQ(plainTextRun(std::string_view("ab\"c\\", 5)), 2u);
}

}  // namespace
}  // namespace brimvale::json::detail
