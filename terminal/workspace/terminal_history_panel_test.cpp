/*
 * Checks the history filter and the relative dates as plain functions, without building a panel, a
 * store or a model.
 */
#include "terminal/workspace/terminal_history_panel.h"

#include "platform/text/relative_date_formatter.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TerminalHistoryFilter, EveryWordSomewhereIgnoringCaseAndAccents) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::vector<TerminalHistoryEntry> entries = {
        {QStringLiteral("git push origin main"), 1, now}, {QStringLiteral("push to git"), 1, now},
        {QStringLiteral("git pull"), 1, now},             {QStringLiteral("git status"), 1, now},
        {QStringLiteral("open café.txt"), 1, now},
    };
    // Reduces the result to command texts, so that a comparison checks the order as well as the
    // contents.
    const auto commands = [&](const QString& query) {
        QStringList result;
        for (const auto& e : filterHistoryEntries(entries, query)) {
            result << e.command;
        }
        return result;
    };
    // The double space must not yield an empty word, and "push to git" shows that word order is
    // free.
    EXPECT_EQ(commands(QStringLiteral("git  push")), (QStringList{"git push origin main", "push to git"}));
    EXPECT_EQ(commands(QStringLiteral("GIT st")), (QStringList{"git status"}));
    EXPECT_EQ(commands(QStringLiteral("cafe")), (QStringList{"open café.txt"}));
    // A query of spaces has no words and keeps all five entries.
    EXPECT_EQ(commands(QStringLiteral("   ")).size(), 5);
    EXPECT_TRUE(commands(QStringLiteral("nothing")).isEmpty());
}

TEST(RelativeDateText, SaysHowLongAgoInTheLocalesWords) {
    // A fixed time keeps the results independent of the clock.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2024-05-10T12:00:00Z"), Qt::ISODate);
    const QLocale english(QStringLiteral("en"));
    EXPECT_EQ(relativeDateText(now.addSecs(-5 * 60), now, english), QStringLiteral("5 minutes ago"));
    EXPECT_EQ(relativeDateText(now.addDays(-3), now, english), QStringLiteral("3 days ago"));
    EXPECT_EQ(relativeDateText(now, now, english), QStringLiteral("now"));
    // The English text "3 days ago" holds a "d", so its absence shows that the locale's own words
    // were used.
    EXPECT_FALSE(relativeDateText(now.addDays(-3), now, QLocale(QStringLiteral("zh_CN"))).contains(u'd'));
}

}  // namespace
}  // namespace brimvale
