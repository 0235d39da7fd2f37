/*
 * Checks the strip through the text and colours it reports: the grading of the round trip, the
 * rounding of the figures, and the words after a live language switch. Each test feeds statistics
 * straight into the header, so no stream is needed. One test also saves a picture when a folder
 * for screenshots is set.
 */
#include "remote/client/screens/session_header.h"

#include "foundation/localization/app_language_model.h"
#include "remote/client/screens/screen_shots.h"
#include "testing/support/wait_until.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(SessionHeaderTest, TheRoundTripIsGradedByItsBand) {
    struct Case {
        std::optional<double> milliseconds;
        const char* shown;
        int band;
    };
    // The values sit on and beside the band edges. 100 already belongs to band 2, while 300 still
    // belongs to band 3 and 300.4 is the first here in band 4. Where rounding would hide the side
    // of the edge, the text uses a sign instead: 300.4 would round to 300, so it reads >300.
    const Case cases[] = {
        {std::nullopt, "– ms", 0},
        {42.4, "42 ms", 1},
        {99.6, "<100 ms", 1},  // rounding would cross into the next band
        {100, "100 ms", 2},
        {199.7, "<200 ms", 2},
        {250, "250 ms", 3},
        {300, "300 ms", 3},
        {300.4, ">300 ms", 4},
        {812, "812 ms", 4},
    };
    SessionHeader header;
    for (const auto& c : cases) {
        StreamStatistics statistics;
        statistics.roundTripMilliseconds = c.milliseconds;
        header.setStatistics(statistics);
        EXPECT_EQ(header.roundTripShown(), QString::fromUtf8(c.shown)) << c.shown;
        EXPECT_EQ(header.roundTripColor(), SessionHeader::bandColor(c.band)) << c.shown;
    }
    // Every band has a colour of its own.
    for (int a = 0; a <= 4; ++a) {
        // Starting at a + 1 compares each pair once and never a colour with itself.
        for (int b = a + 1; b <= 4; ++b) {
            EXPECT_NE(SessionHeader::bandColor(a), SessionHeader::bandColor(b));
        }
    }
}

TEST(SessionHeaderTest, TheFiguresAndTheWarningOfASustainedHighLatency) {
    SessionHeader header;
    header.setComputerName(QStringLiteral("Studio"));
    header.setStatistics({.videoMbps = 12.345, .receivedFPS = 59.6, .roundTripMilliseconds = 420,
                          .sustainedHighLatency = true});
    // 12.345 is cut to one decimal and 59.6 rounds up to a whole 60.
    EXPECT_EQ(header.figuresShown(), QString::fromUtf8("12.3 Mbps · 60 fps"));
    header.resize(640, 40);
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    session_screens_test::saveShot(header, QStringLiteral("session-header"));
}

// The strip's words follow a live switch of the app language: the figures, the round trip and the
// warning, with the figures as they were.
TEST(SessionHeaderTest, ItsWordsFollowALiveSwitchOfTheLanguage) {
    AppLanguageModel language;
    language.setLanguage(AppLanguage::english);
    // Puts English back even when an ASSERT leaves the test early. Declared after the model, it
    // runs before the model is destroyed.
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    SessionHeader header;
    header.setStatistics({.videoMbps = 12.345,
                          .receivedFPS = 59.6,
                          .roundTripMilliseconds = 812,
                          .sustainedHighLatency = true});
    header.resize(640, 40);
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    auto* warning = header.findChild<QLabel*>(QStringLiteral("sessionHighLatency"));
    struct Case {
        AppLanguage::Value language;
        const char* figures;
        const char* roundTrip;
        const char* warning;
    };
    // Chinese comes first because the test starts in English, so each case is a real switch. The
    // numbers are equal in both rows: only the words may differ.
    const Case cases[] = {
        {AppLanguage::simplifiedChinese, "12.3 Mbps · 60 帧/秒", "812 毫秒", "延迟较高"},
        {AppLanguage::english, "12.3 Mbps · 60 fps", "812 ms", "High latency"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        language.setLanguage(c.language);
        // Polled, as the header rewrites its labels only once the language change event reaches
        // it. All three texts must match at the same moment.
        EXPECT_TRUE(testing::waitUntil([&] {
            return header.figuresShown() == QString::fromUtf8(c.figures) &&
                   header.roundTripShown() == QString::fromUtf8(c.roundTrip) &&
                   warning->text() == QString::fromUtf8(c.warning);
        })) << header.figuresShown().toStdString()
            << " / " << header.roundTripShown().toStdString() << " / " << warning->text().toStdString();
        // Rewriting the words must not lose the state: the kept statistics still carry the
        // sustained latency and 812 ms, which is band 4.
        EXPECT_TRUE(warning->isVisible());
        EXPECT_EQ(header.roundTripColor(), SessionHeader::bandColor(4));
    }
}

}  // namespace
}  // namespace brimvale
