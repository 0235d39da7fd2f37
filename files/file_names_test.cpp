/*
 * Runs the name, path and numbering rules over tables of cases, in loops that go on after a
 * mismatch and print the name or path concerned. The limits are tried on both sides, in bytes and
 * not in characters. Three tests compare results; the last one expects an exception with a fixed
 * message.
 */
#include "files/file_names.h"

#include "link/wire/tolm_error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// "CONSOLE", "COM10" and "LPT0" pass because a device name has to match the whole part before the
// first dot. The pair with U+00E9 would catch a count of characters: 121 of them are 242 bytes.
TEST(FileNames, NameRuleTable) {
    struct Case {
        QString name;
        bool allowHidden;
        bool valid;
    };
    // The literal with DEL is split because a hex escape takes in every hex digit after it, and
    // "b" is one. "nul\0x" keeps its null character and fails on it, since "NUL" followed by more
    // characters is no reserved name.
    const Case cases[] = {
        {QStringLiteral("report.pdf"), false, true},
        {QStringLiteral(""), true, false},
        {QStringLiteral("."), true, false},
        {QStringLiteral(".."), true, false},
        {QStringLiteral(".profile"), true, true},
        {QStringLiteral(".profile"), false, false},
        {QStringLiteral("con"), true, false},
        {QStringLiteral("Con.txt"), true, false},
        {QStringLiteral("com1.tar.gz"), true, false},
        {QStringLiteral("CONSOLE"), true, true},
        {QStringLiteral("COM10"), true, true},
        {QStringLiteral("LPT0"), true, true},
        {QStringLiteral("lpt9"), true, false},
        {QStringLiteral("report."), true, false},
        {QStringLiteral("report "), true, false},
        {QStringLiteral("a:b"), true, false},
        {QStringLiteral("a\tb"), true, false},
        {QStringLiteral("a\x7f"
                        "b"),
         true, true},
        {QStringLiteral("a/b"), true, false},
        {QStringLiteral("a\\b"), true, false},
        {QStringLiteral("a|b"), true, false},
        {QString(240, QLatin1Char('x')), true, true},
        {QString(241, QLatin1Char('x')), true, false},
        {QString(120, QChar(0x00e9)), true, true},  // 240 bytes
        {QString(121, QChar(0x00e9)), true, false},
        {QStringLiteral("nul\0x"), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidFileName(c.name, c.allowHidden), c.valid) << c.name.toStdString();
    }
}

TEST(FileNames, PathRuleKeepsEmptyComponentsAndCountsBytes) {
    struct Case {
        QString path;
        bool valid;
    };
    // Hidden names are allowed throughout, so ".incoming-v2" passes while ".." still fails. The
    // two long paths have short components, so only the total decides: 4 + 204 * 5 = 1024 bytes
    // passes, 1025 does not.
    const Case cases[] = {
        {QStringLiteral("Desktop"), true},
        {QStringLiteral("Desktop/a/b.txt"), true},
        {QStringLiteral("/Desktop"), false},
        {QStringLiteral("Desktop/"), false},
        {QStringLiteral("Desktop//x"), false},
        {QStringLiteral("Desktop/../etc"), false},
        {QStringLiteral("Desktop/.incoming-v2/x"), true},
        {QString(), false},
        {QString(4, QLatin1Char('a')) + QStringLiteral("/abcd").repeated(204), true},  // 1024 bytes
        {QString(5, QLatin1Char('a')) + QStringLiteral("/abcd").repeated(204), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidRelativePath(c.path, true), c.valid) << c.path.left(40).toStdString();
    }
}

TEST(FileNames, CollisionNamesNumberTheStemAndFitTheBudget) {
    struct Case {
        QString name;
        int attempt;
        bool folder;
        qsizetype budget;
        QString expected;
    };
    // The suffix " (1)" takes 4 bytes. A budget of 10 less 4 for it and 4 for ".txt" leaves "ab";
    // with 8 nothing is left beside the extension, so the full name is cut to 4 bytes. The emoji
    // needs 4 bytes where 9 - 4 - 2 = 3 remain. The budget of 1000 is capped at 240, which leaves
    // 236 for the stem.
    const Case cases[] = {
        {QStringLiteral("report.pdf"), 0, false, 240, QStringLiteral("report.pdf")},
        {QStringLiteral("report.pdf"), 1, false, 240, QStringLiteral("report (1).pdf")},
        {QStringLiteral("Photos"), 2, true, 240, QStringLiteral("Photos (2)")},
        {QStringLiteral("v1.2"), 1, true, 240, QStringLiteral("v1.2 (1)")},
        {QStringLiteral("archive.tar.gz"), 1, false, 240, QStringLiteral("archive.tar (1).gz")},
        {QStringLiteral(".profile"), 1, false, 240, QStringLiteral(".profile (1)")},
        {QStringLiteral("abcdefghij.txt"), 1, false, 10, QStringLiteral("ab (1).txt")},
        {QStringLiteral("abcdefghij.txt"), 1, false, 8, QStringLiteral("abcd (1)")},
        {QStringLiteral("ab\U0001F600cd"), 1, true, 9,
         QStringLiteral("ab (1)")},  // the emoji does not fit whole
        {QString(240, QLatin1Char('x')), 3, true, 1000,
         QString(236, QLatin1Char('x')) + QStringLiteral(" (3)")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collisionName(c.name, c.attempt, c.folder, c.budget), c.expected) << c.name.toStdString();
    }
}

TEST(FileNames, CollisionNameRefusesWhatCannotFit) {
    const QString tooLong = QStringLiteral("The receiving filename or path is too long.");
    struct Case {
        QString name;
        int attempt;
        qsizetype budget;
    };
    // "report.pdf" has 10 bytes against a budget of 5. "CON" is short enough but not a valid name,
    // and it is refused with the same message.
    const Case cases[] = {
        {QStringLiteral("report.pdf"), 0, 5},
        {QStringLiteral("report.pdf"), -1, 240},
        {QStringLiteral("abc"), 1, 4},  // nothing of the stem fits beside " (1)"
        {QStringLiteral("CON"), 0, 240},
    };
    for (const Case& c : cases) {
        try {
            (void)collisionName(c.name, c.attempt, false, c.budget);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.name.toStdString();
        } catch (const TolmError& error) {
            EXPECT_EQ(error.message(), tooLong);
        }
    }
}

}  // namespace
}  // namespace brimvale
