#include "account/views/style/maker_pages.h"

#include "testing/support/temporary_home.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(MakerPages, AreHttpsPagesOfTheConfiguredSiteOrTheBuiltInOne) {
    struct Case {
        const char* setting;
        const char* website;
    };
    const Case cases[] = {
        {"https://example.org", "https://example.org/"},
        {"https://example.org/some/where", "https://example.org/"},
        {"http://example.org/", "https://brimvale.app/"},
        {"file:///etc/passwd", "https://brimvale.app/"},
        {"https://user:secret@example.org/", "https://brimvale.app/"},
        {"not an address", "https://brimvale.app/"},
        {"", "https://brimvale.app/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakerPages::websiteFrom(QString::fromUtf8(c.setting)).toString(),
                  QString::fromUtf8(c.website))
            << c.setting;
    }
    testing::TemporaryHome home;
    EXPECT_EQ(MakerPages::privacy().toString(), QStringLiteral("https://brimvale.app/legal/macos/privacy"));
    EXPECT_EQ(MakerPages::terms().toString(), QStringLiteral("https://brimvale.app/legal/macos/terms"));
    EXPECT_EQ(MakerPages::accountDeletion().toString(),
              QStringLiteral("https://brimvale.app/delete-account"));
}

TEST(AppInformation, ShowsTextValuesAndADashForAnythingElse) {
    EXPECT_EQ(AppInformation::shown(QStringLiteral("1.4.2")), QStringLiteral("1.4.2"));
    EXPECT_EQ(AppInformation::shown(QVariant()), QStringLiteral("\u2014"));
    EXPECT_EQ(AppInformation::shown(QVariant(412)), QStringLiteral("\u2014"));
    qApp->setProperty("CFBundleVersion", QVariant());
    EXPECT_EQ(AppInformation::build(), QStringLiteral("\u2014"));
    qApp->setProperty("CFBundleVersion", QStringLiteral("412"));
    EXPECT_EQ(AppInformation::build(), QStringLiteral("412"));
    qApp->setProperty("CFBundleVersion", QVariant());
}

}  // namespace
}  // namespace brimvale
