/*
 * Checks how a projects row prepares its text without looking at pixels: the home folder is
 * shortened in a path, the row grows when a branch is known, and a long path keeps both its ends.
 * The row test compares a row without a branch to one with it.
 */
#include "terminal/workspace/terminal_project_row.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TerminalProjectRow, PathsUnderTheHomeFolderStartWithATilde) {
    struct Case {
        const char* path;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/ada", "~"},
        {"/home/ada/work/brimvale", "~/work/brimvale"},
        {"/home/ada/work/", "~/work"},
        {"/home/adab/work", "/home/adab/work"},  // only the whole folder name counts
        {"/srv/data", "/srv/data"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(abbreviatedPath(QString::fromUtf8(c.path), QStringLiteral("/home/ada")),
                  QString::fromUtf8(c.shown))
            << c.path;
    }
    // With "/" as the home folder a path stays as it is, although it starts with that folder.
    EXPECT_EQ(abbreviatedPath(QStringLiteral("/srv"), QStringLiteral("/")), QStringLiteral("/srv"));
}

TEST(TerminalProjectRow, ABranchAddsALineAndALongPathIsCutInTheMiddle) {
    TerminalProjectRowContent content{
        QStringLiteral("brimvale"),
        QStringLiteral("~/a/very/long/path/that/cannot/fit/into/the/row/brimvale"), std::nullopt, false,
        false};
    const TerminalProjectRow plain(content);
    content.branch = QStringLiteral("main");
    TerminalProjectRow withBranch(content);
    EXPECT_GT(withBranch.sizeHint().height(), plain.sizeHint().height());

    // The cut depends on the width, so the row gets a narrow size before the path is read.
    withBranch.resize(200, withBranch.sizeHint().height());
    const QString shown = withBranch.shownPath();
    EXPECT_LT(shown.size(), content.shortPath.size());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("~/a"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("brimvale"))) << shown.toStdString();
    // U+2026 is the ellipsis that marks the cut.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
}

}  // namespace
}  // namespace brimvale
