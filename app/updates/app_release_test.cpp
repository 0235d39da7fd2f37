/*
 * Pins down the rules for release records with tables of inputs and expected answers: which
 * version texts parse and how they compare, which records count as valid, and how the JSON forms
 * are read and written. The validity cases start from a record that passes and spoil one thing at
 * a time, so a wrong answer points at a single rule. Everything runs on plain values, without
 * network or files.
 */
#include "app/updates/app_release.h"

#include "core/json.h"
#include "core/json_error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Sixteen digits four times over make the required 64. The letters among them let toUpper produce
// a text that really differs, for the upper-case case.
const QString kDigest = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

// Valid as long as the address and the digest are. The platform comes from updatePlatform() so
// that the record matches the build under test.
AppRelease linuxRelease(const QString& url, const QString& digest = kDigest) {
    return AppRelease{updatePlatform(), QStringLiteral("2.4.1"), url, std::nullopt,
                      digest,           QStringLiteral("Notes")};
}

TEST(AppRelease, ParsesVersionsIntoFourNumbers) {
    struct Case {
        const char* text;
        std::optional<AppVersion> expected;
    };
    // The accepted texts include the edges of the rules: two parts, four parts, a leading zero, a
    // leading separator and a six-digit part. The refused ones step just past them, with five
    // parts, one part, an empty part or seven digits.
    const Case cases[] = {
        {"2.4.1", AppVersion{2, 4, 1, 0}},
        {"1.2", AppVersion{1, 2, 0, 0}},
        {"1.2.0.0", AppVersion{1, 2, 0, 0}},
        {"01.2", AppVersion{1, 2, 0, 0}},
        {"3.0-rc1", AppVersion{3, 0, 0, 0}},
        {"2.4.1-beta+7", AppVersion{2, 4, 1, 0}},
        {"+1.2", AppVersion{1, 2, 0, 0}},
        {"999999.0", AppVersion{999999, 0, 0, 0}},
        {"1.2.3.4.5", std::nullopt},
        {"1", std::nullopt},
        {"1..2", std::nullopt},
        {"1.2a", std::nullopt},
        {"1234567.0", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.2.", std::nullopt},
        {"\u0661.2", std::nullopt},  // an Arabic-Indic one is a digit, but not an ASCII one
    };
    // Goes through UTF-8 because one case holds a non-ASCII digit; the text is printed when a case
    // fails.
    for (const auto& c : cases) {
        EXPECT_EQ(parseVersion(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
    // Both become {2, 4, 1, 0}, so neither is newer and the shorter spelling is not taken for an
    // older release.
    EXPECT_FALSE(*parseVersion(QStringLiteral("2.4.1")) > *parseVersion(QStringLiteral("2.4.1.0")));
    // Compared as numbers, 10 is above 9 in the second place. Compared as text, "2.10" would sort
    // before "2.9.9".
    EXPECT_TRUE(*parseVersion(QStringLiteral("2.10")) > *parseVersion(QStringLiteral("2.9.9")));
}

TEST(AppRelease, ValidityOfLinuxAndStoreRecords) {
    const QString upper = kDigest.toUpper();
    struct Case {
        AppRelease release;
        bool valid;
        const char* why;
    };
    // This copy and the next two keep a good address and each break one other field: the platform,
    // the version with a single part, and the digest.
    AppRelease wrongPlatform = linuxRelease(QStringLiteral("https://d.example/b.AppImage"));
    wrongPlatform.platform = QStringLiteral("macos");
    AppRelease badVersion = linuxRelease(QStringLiteral("https://d.example/b.AppImage"));
    badVersion.latestVersion = QStringLiteral("2");
    AppRelease noDigest = linuxRelease(QStringLiteral("https://d.example/b.AppImage"));
    noDigest.sha256.reset();
    // Has neither a download address nor a digest and still has to pass, which shows that the
    // store branch does not ask for them. Its notes are empty, which is allowed too.
    const AppRelease store{QStringLiteral("ios"), QStringLiteral("2.4"),
                           std::nullopt,          QStringLiteral("https://apps.apple.com/app/id1"),
                           std::nullopt,          QString()};
    // Still a well-formed https address, so only the host check can refuse it.
    AppRelease otherStore = store;
    otherStore.storeUrl = QStringLiteral("https://example.com/app/id1");
    const Case cases[] = {
        {linuxRelease(QStringLiteral("https://d.example/b.AppImage")), true, "AppImage"},
        {linuxRelease(QStringLiteral("https://d.example/b.deb")), true, "deb"},
        {linuxRelease(QStringLiteral("https://d.example/b.APPIMAGE")), true, "extension in upper case"},
        {linuxRelease(QStringLiteral("https://d.example/b.deb?token=1")), true, "with a query"},
        {linuxRelease(QStringLiteral("https://d.example/b.deb"), upper), true, "upper-case digest"},
        {linuxRelease(QStringLiteral("https://d.example/b.deb"), kDigest.left(63)), false, "63 digits"},
        {linuxRelease(QStringLiteral("https://d.example/b.deb"), kDigest.left(63) + QStringLiteral("g")),
         false, "not hexadecimal"},
        {linuxRelease(QStringLiteral("https://d.example/b.deb"), kDigest.left(63) + QString(QChar(0x0661))),
         false, "non-ASCII digit"},
        {linuxRelease(QStringLiteral("http://d.example/b.deb")), false, "http"},
        {linuxRelease(QStringLiteral("HTTPS://d.example/b.deb")), false, "scheme not spelled exactly"},
        {linuxRelease(QStringLiteral("https://user@d.example/b.deb")), false, "user name"},
        {linuxRelease(QStringLiteral("https://user:pw@d.example/b.deb")), false, "password"},
        {linuxRelease(QStringLiteral("https://d.example/b.deb#x")), false, "fragment"},
        {linuxRelease(QStringLiteral("https:///b.deb")), false, "no host"},
        {linuxRelease(QStringLiteral("https://d.example/b.dmg")), false, "another system's package"},
        {linuxRelease(QStringLiteral("https://d.example/b.tar.gz")), false, "archive"},
        {wrongPlatform, false, "another platform"},
        {badVersion, false, "version"},
        {noDigest, false, "no digest"},
        {store, true, "store page"},
        {otherStore, false, "store page elsewhere"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.release.isValid(), c.valid) << c.why;
    }
}

TEST(AppRelease, ReadsTheServiceFormAndRoundTripsTheCacheForm) {
    // An explicit null reads as absent, just like a missing key. The digest "ab" is far too short
    // but is kept, since reading does not validate.
    const AppRelease read = AppRelease::fromServiceJson(json::parse(
        R"({"platform":"linux","latestVersion":"2.4.1","downloadUrl":null,"releaseNotes":"N","sha256":"ab"})"));
    EXPECT_EQ(read.downloadUrl, std::nullopt);
    EXPECT_EQ(read.sha256, QStringLiteral("ab"));
    // releaseNotes is missing here, and it is one of the three required fields.
    EXPECT_THROW(AppRelease::fromServiceJson(json::parse(R"({"platform":"linux","latestVersion":"2.4.1"})")),
                 json::JsonError);

    const AppRelease release = linuxRelease(QStringLiteral("https://d.example/b.deb"));
    const nlohmann::json cached = release.toCacheJson();
    // Six fields less the store address make five keys; an absent value is not written as null.
    EXPECT_EQ(cached.size(), 5u) << "the absent store address is left out";
    EXPECT_EQ(cached.at("downloadUrl"), "https://d.example/b.deb");
    // Goes through text and back, as a stored cache would, so it also covers what dump and parse
    // do to the values. Equality compares all the fields, including the absent store address.
    EXPECT_EQ(AppRelease::fromCacheJson(json::parse(json::dump(cached))), release);
}

}  // namespace
}  // namespace brimvale
