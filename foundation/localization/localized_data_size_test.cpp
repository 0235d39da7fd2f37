/*
 * Switches the app language setting between cases and checks that the size text follows it on the
 * very next call.
 */
#include "foundation/localization/localized_data_size.h"

#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The unit is the app language's, whatever the desktop's language is.
TEST(LocalizedDataSize, NamesTheUnitInTheAppLanguage) {
    testing::TemporaryHome home;
    struct Case {
        const char* language;
        qint64 bytes;
        const char* shown;
    };
    // Only the 252-byte cases can tell the languages apart, since "MB" reads the same in both.
    // Units are decimal: 1'500'000 / 1'000'000 gives "1.5 MB".
    const Case cases[] = {
        {"en", 252, "252 bytes"},
        {"en", 1'500'000, "1.5 MB"},
        {"zh-Hans", 252, "252 字节"},
        {"zh-Hans", 1'500'000, "1.5 MB"},
    };
    for (const Case& c : cases) {
        UserDefaults::standard().setString("app.language", QString::fromLatin1(c.language));
        EXPECT_EQ(localizedDataSize(c.bytes), QString::fromUtf8(c.shown)) << c.language << " " << c.bytes;
    }
}

}  // namespace
}  // namespace brimvale
