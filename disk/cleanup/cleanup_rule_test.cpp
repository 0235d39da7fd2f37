/*
 * Table-driven checks of how text and bytes from outside become clean-up values: a custom
 * build-data folder setting, group names and a reported per-user cache folder. Each row pairs an
 * input with its exact outcome and one loop runs them all, so a new case is a new row. The paths
 * are made up and no files are created.
 */
#include "disk/cleanup/cleanup_rule.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Kind = CustomDerivedDataLocation::Kind;

TEST(CleanupRule, CustomBuildDataLocationAcceptsOnlySafeFolders) {
    struct Case {
        // An absent and an empty setting both yield no location at all, while a setting that can't
        // be used yields a location of kind `unsupported` with an empty path.
        std::optional<QString> setting;
        std::optional<Kind> kind;
        QString path;
    };
    const QString home = QStringLiteral("/Users/ann");
    // Some pairs mark the borders: "/Users/ann/Desktop" is refused but "/Users/ann/Desktop/DD" is
    // accepted, and "//tmp//dd/" loses its doubled and trailing slashes.
    const Case cases[] = {
        {QStringLiteral("~/Library/Developer/MyDerivedData"), Kind::directory,
         QStringLiteral("/Users/ann/Library/Developer/MyDerivedData")},
        {QStringLiteral("~"), Kind::unsupported, {}},
        {QStringLiteral("~user/x"), Kind::unsupported, {}},
        {QStringLiteral("Builds/DD"), Kind::unsupported, {}},
        {QStringLiteral("/Users/ann/./Library/"), Kind::unsupported, {}},
        {QStringLiteral("/USERS/ANN/library"), Kind::unsupported, {}},
        {QStringLiteral("/Users/ann"), Kind::unsupported, {}},
        {QStringLiteral("/Users/ann/Desktop"), Kind::unsupported, {}},
        {QStringLiteral("~/.Trash"), Kind::unsupported, {}},
        {QStringLiteral("/Volumes/External"), Kind::unsupported, {}},
        {QStringLiteral("/users/bob"), Kind::unsupported, {}},
        {QStringLiteral("/Volumes/External/DerivedData"), Kind::directory, QStringLiteral("/Volumes/External/DerivedData")},
        {QStringLiteral("//tmp//dd/"), Kind::directory, QStringLiteral("/tmp/dd")},
        {QStringLiteral("/tmp/../etc"), Kind::unsupported, {}},
        {QStringLiteral("/DerivedData"), Kind::unsupported, {}},
        {QStringLiteral("/"), Kind::unsupported, {}},
        // Folders inside the personal folders are the user's choice and stay allowed.
        {QStringLiteral("~/Documents/Project/DerivedData"), Kind::directory,
         QStringLiteral("/Users/ann/Documents/Project/DerivedData")},
        {QStringLiteral("/Users/ann/Desktop/DD"), Kind::directory, QStringLiteral("/Users/ann/Desktop/DD")},
        {QStringLiteral(""), std::nullopt, {}},
        {std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const auto location = customDerivedDataLocation(c.setting, home);
        const auto label = c.setting.value_or(QStringLiteral("<absent>")).toStdString();
        // Must stop the test on a mismatch, because the lines below dereference both optionals.
        ASSERT_EQ(location.has_value(), c.kind.has_value()) << label;
        if (location) {
            EXPECT_EQ(location->kind, *c.kind) << label;
            EXPECT_EQ(location->path, c.path) << label;
        }
    }
}

TEST(CleanupRule, GroupRawValuesMatchExactly) {
    EXPECT_EQ(diskCleanupGroupFromRawValue(QStringLiteral("apps")), DiskCleanupGroup::apps);
    // Matching is case-sensitive, so a capitalised name is no group.
    EXPECT_EQ(diskCleanupGroupFromRawValue(QStringLiteral("Apps")), std::nullopt);
    EXPECT_EQ(diskCleanupGroupFromRawValue(QStringLiteral("androidStudio")), DiskCleanupGroup::androidStudio);
    // An assertion, since `front()` and `back()` on an empty list would be undefined.
    ASSERT_EQ(allDiskCleanupGroups().size(), 9u);
    EXPECT_EQ(allDiskCleanupGroups().front(), DiskCleanupGroup::system);
    EXPECT_EQ(allDiskCleanupGroups().back(), DiskCleanupGroup::personal);
}

TEST(CleanupRule, UserCacheFolderIsAcceptedOnlyUnderTheSystemsTemporaryFolders) {
    struct Case {
        std::optional<QByteArray> reported;
        std::optional<QString> expected;
    };
    // "/var/folders" comes back under "/private" without its trailing slash, so both spellings
    // give one result. The bytes ff and fe can't occur in UTF-8, and that row expects nothing.
    const Case cases[] = {
        {QByteArray("/var/folders/xy/abc/C/"), QStringLiteral("/private/var/folders/xy/abc/C")},
        {QByteArray("/private/var/folders/xy/abc/C/"), QStringLiteral("/private/var/folders/xy/abc/C")},
        {QByteArray("/tmp/cache/"), std::nullopt},
        {QByteArray("/"), std::nullopt},
        {QByteArray("/var/folders/\xff\xfe/C/"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(userCacheDirectoryFromReported(c.reported), c.expected) << c.reported.value_or("<none>").constData();
    }
    EXPECT_EQ(userCacheDirectory(), std::nullopt);
}

}  // namespace
}  // namespace brimvale
