/*
 * Checks the strip's wording and its look. The text tests call GitSyncStripText::make with a fixed
 * English locale and compare strings, while the widget test grabs painted strips and samples their
 * pixels. syncState builds the inputs, and a test that needs a fetch time sets it afterwards.
 */
#include "git/views/git_sync_strip.h"

#include "testing/support/pixel_contrast.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Fixed, so the expected strings do not depend on the language of the machine that runs the tests.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Left-out counts stay unknown, which make keeps apart from 0: "ready" alone reads "Changes to
// sync", but "ready" with 0 and 0 reads "Up to date".
GitSync syncState(const char* status, std::optional<std::int64_t> ahead = std::nullopt,
                  std::optional<std::int64_t> behind = std::nullopt, std::optional<QString> upstream = std::nullopt) {
    GitSync sync;
    sync.status = QLatin1String(status);
    sync.ahead = ahead;
    sync.behind = behind;
    sync.upstream = std::move(upstream);
    return sync;
}

TEST(GitSyncStripText, TitlesSymbolsAndCounts) {
    struct Case {
        std::optional<GitSync> sync;
        bool needsPublish;
        const char* title;
        bool diverged;
        std::optional<QString> counts;
    };
    // The unpublished row hides its counts yet still counts as diverged, and so does the detached
    // one with 1 and 1. "sideways" is a status that the title lookup does not know and covers its
    // fallback.
    const std::vector<Case> cases = {
        {std::nullopt, false, "Sync status unavailable \u00b7 Update the remote app", false, std::nullopt},
        {syncState("ready", 1, 2), true, "Branch not on origin \u00b7 Publish to share it", true, std::nullopt},
        {syncState("ready", 2, 3), false, "Branches have diverged", true, QStringLiteral("2 to push \u00b7 3 to pull")},
        {syncState("ready", 0, 0), false, "Up to date", false, QStringLiteral("0 to push \u00b7 0 to pull")},
        {syncState("ready", 0, 4), false, "Changes to sync", false, QStringLiteral("0 to push \u00b7 4 to pull")},
        {syncState("ready"), false, "Changes to sync", false, std::nullopt},
        {syncState("noUpstream"), false, "No upstream \u00b7 Push to set tracking", false, std::nullopt},
        {syncState("noOrigin"), false, "No origin remote", false, std::nullopt},
        {syncState("missingUpstream"), false, "Upstream unavailable \u00b7 Fetch to refresh", false, std::nullopt},
        {syncState("detached", 1, 1), false, "Detached HEAD \u00b7 Select a local branch to sync", true,
         QStringLiteral("1 to push \u00b7 1 to pull")},
        {syncState("unborn"), false, "Create the first commit to sync", false, std::nullopt},
        {syncState("sideways"), false, "Sync status unavailable", false, std::nullopt},
    };
    for (const Case& c : cases) {
        // The remote argument stays at its default of true, which is why the row without a state
        // expects the advice to update the remote app.
        const GitSyncStripText text = GitSyncStripText::make(c.sync, c.needsPublish, kEnglish);
        EXPECT_EQ(text.title, QString::fromUtf8(c.title));
        // The title in the message tells which row of the table failed.
        EXPECT_EQ(text.diverged, c.diverged) << c.title;
        EXPECT_EQ(text.symbol, c.diverged ? QStringLiteral("arrow.triangle.branch") : QStringLiteral("arrow.up.arrow.down"));
        EXPECT_EQ(text.counts, c.counts) << c.title;
    }
}

TEST(GitSyncStripText, TheDetailNamesTheUpstreamAndTheFetch) {
    EXPECT_EQ(GitSyncStripText::make(std::nullopt, false, kEnglish, true).detail,
              QStringLiteral("Fetch to update remote status"));
    EXPECT_EQ(GitSyncStripText::make(syncState("ready", 0, 0, QStringLiteral("origin/main")), false, kEnglish).detail,
              QStringLiteral("Tracking origin/main \u00b7 Fetch to update remote status"));
    GitSync fetched = syncState("ready", 0, 0, QStringLiteral("origin/main"));
    fetched.fetchedAt = 1'700'000'000;
    // The expected time takes the same conversion to local time as the code under test, so the
    // comparison does not depend on the time zone.
    const QString when =
        kEnglish.toString(QDateTime::fromSecsSinceEpoch(1'700'000'000).toLocalTime(), QLocale::ShortFormat);
    EXPECT_EQ(GitSyncStripText::make(fetched, false, kEnglish).detail,
              QStringLiteral("Tracking origin/main \u00b7 Fetched ") + when);
}

// A fetch goes to origin: without one, or without a status of the repository here (its folder is
// gone), the detail asks for none.
TEST(GitSyncStripText, TheDetailAsksForNoFetchThatCannotRun) {
    EXPECT_EQ(GitSyncStripText::make(std::nullopt, false, kEnglish, false).detail, QString());
    EXPECT_EQ(GitSyncStripText::make(syncState("noOrigin"), false, kEnglish).detail, QString());
    // With an upstream but no origin, the prompt to fetch is left out and "Tracking" stands alone,
    // without a separator.
    EXPECT_EQ(
        GitSyncStripText::make(syncState("noOrigin", 0, 0, QStringLiteral("mirror/main")), false, kEnglish)
            .detail,
        QStringLiteral("Tracking mirror/main"));
    // A missing upstream does not stop a fetch, since only "noOrigin" does, so the prompt stays.
    EXPECT_EQ(GitSyncStripText::make(syncState("noUpstream"), false, kEnglish).detail,
              QStringLiteral("Fetch to update remote status"));
}

// Shown on screen: a diverged strip is tinted and outlined in orange, a settled one is not; a
// narrow one takes two rows.
TEST(GitSyncStrip, DivergedStripsAreTintedAndNarrowOnesWrap) {
    GitSync diverged = syncState("ready", 2, 3, QStringLiteral("origin/main"));
    diverged.fetchedAt = 1'700'000'000;
    GitSyncStrip strip;
    strip.setState(diverged, false);
    // The hint already fits one row. The extra 40 px leave 20 px more on each side of the counts.
    strip.resize(strip.sizeHint().width() + 40, strip.sizeHint().height());
    strip.show();
    ASSERT_TRUE(strip.singleRow());
    const QImage wide = strip.grab().toImage();
    testing::keepScreenshot(wide, QStringLiteral("git-sync-strip-diverged"));
    // Inside the rounded edge, left of the icon: the orange tint over the window colour.
    const QColor tint = wide.pixelColor(8, wide.height() / 2);
    // Over a white window, one tenth of the orange leaves red at 255 and blue near 230, a gap well
    // above 8.
    EXPECT_GT(tint.red(), tint.blue() + 8) << tint.name().toStdString();
    // The counts sit between the label and the detail, drawn in orange.
    const int labelEnd = 30 + QFontMetrics(strip.font()).horizontalAdvance(strip.text().title) / 2;
    int orangePixels = 0;
    for (int x = labelEnd + 40; x < wide.width() / 2; ++x) {
        for (int y = 0; y < wide.height(); ++y) {
            const QColor pixel = wide.pixelColor(x, y);
            // The strip's orange (255, 149, 0) passes all four limits. Over a light window the
            // pale tint fails on blue, so the background is not counted.
            orangePixels += pixel.red() > 200 && pixel.green() > 100 && pixel.green() < 190 && pixel.blue() < 90 ? 1 : 0;
        }
    }
    EXPECT_GT(orangePixels, 20) << "orange counts";

    GitSyncStrip settled;
    settled.setState(syncState("ready", 0, 0, QStringLiteral("origin/main")), false);
    settled.resize(settled.sizeHint());
    settled.show();
    const QImage calm = settled.grab().toImage();
    testing::keepScreenshot(calm, QStringLiteral("git-sync-strip-up-to-date"));
    const QColor neutral = calm.pixelColor(8, calm.height() / 2);
    // The settled fill is a faint layer of the text colour, so red and blue stay close over a
    // neutral window.
    EXPECT_LE(std::abs(neutral.red() - neutral.blue()), 6) << neutral.name().toStdString();
    // The icon ends at x = 12 + 14 = 26, so the area starts just after it and measures the title
    // and not the symbol.
    const testing::AreaContrast title = testing::areaContrast(calm, QRect(26, 4, 70, calm.height() - 8));
    EXPECT_GE(title.ratio, 4.5) << "the secondary title still reads";

    // Taken before the resize, which replaces the height it is compared with.
    const int oneRowHeight = strip.height();
    // No layout manages this strip, so the test itself asks for the height that belongs to the
    // narrow width.
    strip.resize(260, strip.heightForWidth(260));
    EXPECT_FALSE(strip.singleRow());
    EXPECT_GT(strip.height(), oneRowHeight);
    testing::keepScreenshot(strip.grab().toImage(), QStringLiteral("git-sync-strip-narrow"));
}

}  // namespace
}  // namespace brimvale
