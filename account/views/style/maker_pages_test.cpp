#include "account/views/style/maker_pages.h"

#include "core/build_info.h"
#include "foundation/diagnostics/connection_diagnostics.h"

#include "testing/support/temporary_home.h"

#include <QCoreApplication>
#include <QRegularExpression>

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

// The build the About page shows and the one a recording names are one value, set by the build:
// the project's version and its commit.
TEST(AppInformation, AboutAndRecordingsNameTheBuildTheProgramWasMadeFrom) {
    testing::TemporaryHome home;
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d+\.\d+\.\d+\+([0-9a-f]{10}|unknown)$)"))
                    .match(build_info::build())
                    .hasMatch())
        << build_info::build().toStdString();
    build_info::publish(*QCoreApplication::instance());
    EXPECT_EQ(AppInformation::build(), build_info::build());
    EXPECT_EQ(AppInformation::version(), build_info::version());
    ConnectionDiagnostics diagnostics(std::nullopt);
    diagnostics.start();
    ASSERT_TRUE(diagnostics.recording());
    EXPECT_EQ(diagnostics.recording()->build, build_info::build());
    EXPECT_EQ(diagnostics.recording()->appVersion, build_info::version());
    diagnostics.stop();
    for (const char* name : {"CFBundleVersion", "CFBundleShortVersionString"}) {
        qApp->setProperty(name, QVariant());
    }
}

}  // namespace
}  // namespace brimvale
