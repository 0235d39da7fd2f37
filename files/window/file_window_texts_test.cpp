#include "files/window/file_window_texts.h"

#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(FileWindowTexts, ByteCountsReadAsAFileBrowserWritesThemInEnglish) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1'000, "1 KB"},
        {1'499, "1 KB"},
        {1'500, "2 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},
        {1'000'000, "1 MB"},
        {1'240'000, "1.2 MB"},
        {1'550'000, "1.6 MB"},
        {1'073'741'824, "1.07 GB"},
        {2'000'000'000'000, "2 TB"},
        {-2'000, "-2 KB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(byteCountText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
    }
}

// A size of a few bytes reads in the app language like every other text of the file window.
TEST(FileWindowTexts, ByteCountsReadInTheAppLanguage) {
    testing::TemporaryHome home;
    UserDefaults::standard().setString("app.language", "zh-Hans");
    EXPECT_EQ(byteCountText(252), QStringLiteral("252 字节"));
    EXPECT_EQ(byteCountText(0), QStringLiteral("零 KB"));
    EXPECT_EQ(byteCountText(1'240'000), QStringLiteral("1.2 MB"));
}

TEST(FileWindowTexts, EngineStatusesGetTheirShortLabelsAndOthersStayAsTheyAre) {
    struct Case {
        QString status;
        QString label;
    };
    const Case cases[] = {
        {QStringLiteral("Sending"), QStringLiteral("Sending")},
        {QStringLiteral("Sending (resumable)"), QStringLiteral("Sending")},
        {QStringLiteral("Receiving (resumable)"), QStringLiteral("Receiving")},
        {QStringLiteral("Receiving"), QStringLiteral("Receiving")},
        {QStringLiteral("Waiting to send"), QStringLiteral("Waiting to transfer")},
        {QStringLiteral("Waiting for the other device\u2026"), QStringLiteral("Waiting to transfer")},
        {QStringLiteral("Canceled by the other device"), QStringLiteral("Canceled")},
        {QStringLiteral("Canceled"), QStringLiteral("Canceled")},
        {QStringLiteral("Completed"), QStringLiteral("Completed")},
        {QStringLiteral("sending"), QStringLiteral("sending")},
        {QStringLiteral("Sending (resumable) "), QStringLiteral("Sending (resumable) ")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transferStatusLabel(c.status), c.label) << c.status.toStdString();
    }
}

TEST(FileWindowTexts, PercentsAreTruncatedAndAnEmptyItemReadsZero) {
    EXPECT_EQ(percentText(0, 0), QStringLiteral("0%"));
    EXPECT_EQ(percentText(1'500, 2'000), QStringLiteral("75%"));
    EXPECT_EQ(percentText(1'999, 2'000), QStringLiteral("99%"));
    EXPECT_EQ(percentText(2'000, 2'000), QStringLiteral("100%"));
}

TEST(FileWindowTexts, PathsDropEmptyPartsWhenJoined) {
    EXPECT_EQ(joinedPathText(QStringLiteral("Documents/a//b/"), QStringLiteral(" / ")),
              QStringLiteral("Documents / a / b"));
    EXPECT_EQ(joinedPathText(QStringLiteral("/"), QStringLiteral(" / ")), QString());
}

TEST(FileWindowTexts, DatesNameTheMonthDayAndTimeWithTheDayHalf) {
    const QDateTime local(QDate(2024, 3, 5), QTime(14, 7));
    EXPECT_EQ(modifiedDateText(static_cast<double>(local.toSecsSinceEpoch()), QLocale(QLocale::English)),
              QStringLiteral("Mar 5, 2:07 PM"));
}

}  // namespace
}  // namespace brimvale
