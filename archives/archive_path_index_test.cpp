/*
 * Checks the collision, limit, splitting and Windows naming rules of ArchivePathIndex against
 * tables of inputs and expected outcomes. The collision and limit tests share insertAll(), which
 * fills a fresh index and turns a thrown failure into a return value, so success and failure are
 * compared in the same way.
 */
#include "archives/archive_path_index.h"

#include "archives/archive_failure.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Case = ArchiveFailure::Case;

// Returns the first failure, or nothing when the whole list went in; paths after a failing one are
// not tried.
std::optional<ArchiveFailure> insertAll(const std::vector<std::pair<QString, bool>>& paths,
                                        qsizetype limit = 100) {
    ArchivePathIndex index;
    try {
        for (const auto& [path, directory] : paths) {
            // This split keeps empty parts, unlike components(), so the paths given here need to
            // be free of doubled and trailing slashes.
            index.insert(path.split(QLatin1Char('/')), directory, limit);
        }
    } catch (const ArchiveFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

TEST(ArchivePathIndex, DetectsCollisionsOfCaseNormalisationAndKind) {
    const QString composed = QStringLiteral("caf\u00E9");
    const QString decomposed = QStringLiteral("cafe\u0301");
    struct Row {
        std::vector<std::pair<QString, bool>> paths;
        std::optional<ArchiveFailure> expected;
    };
    // The expected payload is the colliding prefix in the spelling of the later path: "A/b.txt"
    // after "a/b.txt" reports "A", not the whole path.
    const Row rows[] = {
        {{{"a/b.txt", false}, {"A/b.txt", false}}, ArchiveFailure(Case::duplicatePath, "A")},
        {{{composed, false}, {decomposed, false}}, ArchiveFailure(Case::duplicatePath, decomposed)},
        {{{"a", false}, {"a/b", false}}, ArchiveFailure(Case::duplicatePath, "a")},
        {{{"a/b", false}, {"a", true}}, std::nullopt},
        {{{"a", true}, {"a/b", false}}, std::nullopt},
        {{{"a/b", false}, {"a", true}, {"a", true}}, ArchiveFailure(Case::duplicatePath, "a")},
        {{{"x", false}, {"x", false}}, ArchiveFailure(Case::duplicatePath, "x")},
        {{{"Readme", false}, {"README", false}}, ArchiveFailure(Case::duplicatePath, "README")},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(insertAll(row.paths), row.expected) << row.paths.back().first.toStdString();
    }
}

TEST(ArchivePathIndex, CountsImpliedFoldersAgainstTheLimit) {
    // One file takes three places here: "a", "a/b" and "a/b/c". A limit equal to the count is
    // still accepted.
    EXPECT_EQ(insertAll({{"a/b/c", false}}, 3), std::nullopt);
    EXPECT_EQ(insertAll({{"a/b/c", false}}, 2), ArchiveFailure(Case::limit));
    // The shared folder "a" counts once, so the second path brings the count to three.
    EXPECT_EQ(insertAll({{"a/b", false}, {"a/c", false}}, 2), ArchiveFailure(Case::limit));
}

TEST(ArchivePathIndex, SplitsEntryPathsSafely) {
    struct Row {
        QString path;
        ArchiveFormat format;
        QStringList components;
        std::optional<Case> failure;
    };
    // The 129 one-letter parts come to 257 bytes, so that row fails on depth alone, and the
    // 4097-letter name fails on length alone. The row of 128 parts shows that the depth bound is
    // inclusive.
    const Row rows[] = {
        {"./", ArchiveFormat::zip, {}, std::nullopt},
        {"a//./b/", ArchiveFormat::zip, {"a", "b"}, std::nullopt},
        {"a\\b", ArchiveFormat::zip, {"a", "b"}, std::nullopt},
        {"C:\\x", ArchiveFormat::tarGzip, {"C:\\x"}, std::nullopt},
        {"C:\\x", ArchiveFormat::zip, {}, Case::unsafePath},
        {"../x", ArchiveFormat::tarGzip, {}, Case::unsafePath},
        {"/x", ArchiveFormat::tarGzip, {}, Case::unsafePath},
        {"\\x", ArchiveFormat::sevenZip, {}, Case::unsafePath},
        {"a/../b", ArchiveFormat::rar, {}, Case::unsafePath},
        {QStringLiteral("a") + QChar(u'\0') + "b", ArchiveFormat::zip, {}, Case::unsafePath},
        {QStringList(129, "d").join('/'), ArchiveFormat::zip, {}, Case::limit},
        {QString(4097, 'n'), ArchiveFormat::zip, {}, Case::limit},
        {QStringList(128, "d").join('/'), ArchiveFormat::zip, QStringList(128, "d"), std::nullopt},
    };
    for (const Row& row : rows) {
        try {
            EXPECT_EQ(ArchivePathIndex::components(row.path, row.format), row.components)
                << row.path.toStdString();
            EXPECT_FALSE(row.failure) << row.path.toStdString();
        } catch (const ArchiveFailure& failure) {
            // ASSERT stops the test here on an unexpected failure, before the empty optional is
            // dereferenced below.
            ASSERT_TRUE(row.failure) << row.path.toStdString();
            EXPECT_EQ(failure.failureCase(), *row.failure) << row.path.toStdString();
            if (*row.failure == Case::unsafePath) {
                // The payload is the path as stored, so the "\x" row expects its backslash back
                // and not the slash used for splitting.
                EXPECT_EQ(failure.payload(), row.path);
            }
        }
    }
}

TEST(ArchivePathIndex, KnowsNamesWindowsCannotHold) {
    for (const QString& name :
         {QStringLiteral("con.txt"), QStringLiteral("Con .txt"), QStringLiteral("LPT1"),
          QStringLiteral("com\u00B9.log"), QStringLiteral("a?b"), QStringLiteral("name."), QString(256, 'x'),
          QString(), QStringLiteral(".."), QStringLiteral("tab\there"), QStringLiteral("trailing "),
          QStringLiteral("CONOUT$")}) {
        EXPECT_FALSE(ArchivePathIndex::isWindowsCompatible(name)) << name.toStdString();
    }
    // Near misses of the rules above, among them 255 bytes against the 256 that are refused.
    for (const QString& name :
         {QStringLiteral("COM10"), QStringLiteral("console"), QStringLiteral("LPT0"), QString(255, 'x'),
          QStringLiteral(".hidden"), QStringLiteral("caf\u00E9.txt")}) {
        EXPECT_TRUE(ArchivePathIndex::isWindowsCompatible(name)) << name.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
