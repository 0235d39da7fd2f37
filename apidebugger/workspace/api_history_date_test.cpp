/*
 * Compares the phrase for a table of ages with the expected English and Simplified Chinese texts,
 * while the default locale is set to C to show that it has no say in the result.
 */
#include "apidebugger/workspace/api_history_date.h"

#include "foundation/localization/app_language_model.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The words come from the tables, with their plural forms, whatever the system's locale: under
// the C locale ICU said "1 minutes ago".
TEST(ApiHistoryDate, SaysHowLongAgoWithThePluralFormsOfTheAppLanguage) {
    // The default locale belongs to the whole process, so it is kept here and put back at the end.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    const QDateTime now = QDateTime::fromString(QStringLiteral("2024-05-01T12:00:00Z"), Qt::ISODate);
    struct Case {
        qint64 secondsAgo;
        const char* english;
        const char* chinese;
    };
    // -300 is a date five minutes ahead of now. 59 and 60 stand on either side of the first limit,
    // and 150 must round down to 2 minutes.
    const Case cases[] = {
        {-300, "now", "刚刚"},
        {59, "now", "刚刚"},
        {60, "1 min ago", "1 分钟前"},
        {150, "2 min ago", "2 分钟前"},
        {3600, "1 hr ago", "1 小时前"},
        {7300, "2 hr ago", "2 小时前"},
        {86400, "yesterday", "昨天"},
        {3 * 86400, "3 days ago", "3 天前"},
        {7 * 86400, "1 wk ago", "1 周前"},
        {61 * 86400, "2 mo ago", "2 个月前"},
        {400 * 86400, "1 yr ago", "1 年前"},
    };
    AppLanguageModel language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        language.setLanguage(shown);
        for (const Case& c : cases) {
            const QString text = apiHistoryDate(now.addSecs(-c.secondsAgo), now);
            EXPECT_EQ(text, QString::fromUtf8(shown == AppLanguage::english ? c.english : c.chinese))
                << c.secondsAgo;
        }
    }
    language.setLanguage(AppLanguage::english);
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace brimvale
