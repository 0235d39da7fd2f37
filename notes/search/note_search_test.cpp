/*
 * Runs the search on real files in a temporary vault folder, covering folding, which files are
 * searched, the limit and an ended lease.
 */
#include "notes/search/note_search.h"

#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_vault_test_support.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::NoteVaultFolder;

TEST(NoteSearch, FindsAcrossCaseAndNormalisationWithLineAndSnippet) {
    NoteVaultFolder folder;
    // The accent is a separate combining character here and part of the letter in the next note,
    // so the two match only through normalisation.
    folder.write(QStringLiteral("a.md"), "first line\nThe STRASSE cafe\u0301\n");
    folder.write(QStringLiteral("sub/b.markdown"), "straße café");
    folder.write(QStringLiteral("c.txt"), "strasse café");
    folder.write(QStringLiteral(".hidden.md"), "strasse café");
    // The last byte starts a two-byte sequence that never finishes, which the decoder must report
    // as an error.
    folder.write(QStringLiteral("bad.md"), "strasse caf\xC3");
    // ß folds to "ss", and e with a combining accent composes to é: both notes match; the text
    // file, the hidden note and the one that is not UTF-8 are not searched.
    const auto phrase = NoteSearch::search(folder.vault(), QString::fromUtf8("Straße Café"));
    EXPECT_EQ(phrase.hits.size(), 2u);

    const auto words = NoteSearch::search(folder.vault(), QString::fromUtf8("CAFÉ"));
    // Keyed by path because the order in which a directory lists its entries is not fixed.
    std::map<QString, int> lines;
    for (const auto& hit : words.hits) {
        lines[hit.path] = hit.line;
    }
    EXPECT_EQ(lines, (std::map<QString, int>{{QStringLiteral("a.md"), 2}, {QStringLiteral("sub/b.markdown"), 1}}));
    EXPECT_FALSE(words.truncated);
    // The query is plain ASCII but both notes are not, so this goes through the Unicode path and
    // still has to find "straße".
    const auto folded = NoteSearch::search(folder.vault(), QStringLiteral("strasse"));
    EXPECT_EQ(folded.hits.size(), 2u);
    for (const auto& hit : folded.hits) {
        if (hit.path == QLatin1String("a.md")) {
            // The snippet keeps the note's own spelling, capitals and combining accent included;
            // folding is used for matching alone.
            EXPECT_EQ(hit.snippet, QString::fromUtf8("The STRASSE cafe\u0301"));
        }
    }
}

TEST(NoteSearch, StopsAtTheLimitAndSaysSo) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("many.md"), "x\nx\nx\nx\n");
    // Four lines match: three are stored and the fourth sets truncated.
    const auto result = NoteSearch::search(folder.vault(), QStringLiteral("x"), 3);
    EXPECT_EQ(result.hits.size(), 3u);
    EXPECT_TRUE(result.truncated);
    // Two spaces are not an empty string, but they trim to nothing, so the search returns before
    // it touches the disk.
    EXPECT_TRUE(NoteSearch::search(folder.vault(), QStringLiteral("  ")).hits.empty());
}

TEST(NoteSearch, EndedLeaseStopsTheSearch) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "x");
    // The vault has to exist before the lease ends, since making one under an ended lease throws
    // as well.
    const LocalNoteVault vault = folder.vault();
    folder.lease->end();
    EXPECT_THROW(NoteSearch::search(vault, QStringLiteral("x")), NoteDiskError);
}

}  // namespace
}  // namespace brimvale
