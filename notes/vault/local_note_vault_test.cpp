/*
 * Checks path lookup, name folding, access guards, file coordination and the folder handle chain
 * against real files in a temporary vault folder. Most tests pass a step to codeOf and compare the
 * text it returns, so a failure and a success are checked in the same way. Several first assert
 * that the untouched state gives "no error", so that the later code can only come from the change
 * made in between.
 */
#include "notes/vault/local_note_vault.h"

#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_names.h"
#include "notes/vault/note_vault_test_support.h"
#include "platform/files/file_coordinator.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::NoteVaultFolder;

QString codeOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const NoteDiskError& error) {
        // Caught ahead of the general Error, so that a vault code is returned bare and other
        // failures carry the "system: " prefix, which keeps them from matching an expected code.
        return error.code();
    } catch (const Error& error) {
        return QStringLiteral("system: ") + error.message();
    }
    return QStringLiteral("no error");
}

TEST(LocalNoteVaultResolve, RefusesPathsThatLeaveOrHideInTheVault) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a/b.md"), "b");
    const LocalNoteVault vault = folder.vault();
    // Three of these hold an empty component ("a//b.md", "/a.md", "a/"), two a name that starts
    // with a dot, and the last one passes through a file as if it were a folder.
    const QString invalid[] = {QStringLiteral("a//b.md"),      QStringLiteral("/a.md"),
                               QStringLiteral("a/.hidden.md"), QStringLiteral("a/../b.md"),
                               QStringLiteral("a/"),           QStringLiteral("a/b.md/c.md")};
    for (const QString& path : invalid) {
        EXPECT_EQ(codeOf([&] { vault.resolve(path, false, false); }), QStringLiteral("invalid"))
            << path.toStdString();
    }
    EXPECT_EQ(codeOf([&] { vault.resolveExisting(QStringLiteral("a/none.md")); }), QStringLiteral("missing"));
    // Both components differ in case from the disk, and the answer has to carry the spelling on
    // disk.
    EXPECT_EQ(vault.resolve(QStringLiteral("A/B.MD"), false, false), folder.path(QStringLiteral("a/b.md")));
}

// Needs a file system that tells case apart; elsewhere the second write would land in the first
// file.
TEST(LocalNoteVaultResolve, IdenticalNameWinsAndFoldedTwinsCollide) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("Notes.md"), "upper");
    folder.write(QStringLiteral("notes.md"), "lower");
    const LocalNoteVault vault = folder.vault();
    // Listing only, so the outcome rests on the folded matches: two of them, neither spelled like
    // the request.
    EXPECT_EQ(codeOf([&] { vault.resolve(QStringLiteral("NOTES.md"), true, false); }),
              QStringLiteral("collision"));
    EXPECT_EQ(vault.resolve(QStringLiteral("notes.md"), true, false),
              folder.path(QStringLiteral("notes.md")));
    // A new name is refused as soon as one folded match exists, so the twins give "exists" here
    // and not "collision".
    EXPECT_EQ(codeOf([&] { vault.newItemUrl(QStringLiteral("NOTES.MD")); }), QStringLiteral("exists"));
}

TEST(LocalNoteVaultResolve, DecomposedNameFindsPrecomposedFile) {
    NoteVaultFolder folder;
    folder.write(QString::fromUtf16(u"Caf\u00e9.md"), "x");
    const LocalNoteVault vault = folder.vault();
    // The direct probe misses where names are compared byte by byte; the folded listing then finds
    // the file and returns its precomposed name.
    EXPECT_EQ(vault.resolve(QString::fromUtf16(u"Cafe\u0301.md"), false, false),
              folder.path(QString::fromUtf16(u"Caf\u00e9.md")));
}

// Pairs that are one name once case and normalisation no longer count, whichever of the two is on
// disk: the fold must reach the same text from both, however the letters compose after it.
TEST(LocalNoteVaultResolve, NamesEqualIgnoringCaseAndNormalisationCannotSitSideBySide) {
    // The first three capitals have no precomposed form, but their small letters do: H with U+0331
    // can compose to U+1E96 only after lowering. A fold that composed first and lowered afterwards
    // would keep such a pair apart.
    const std::pair<QString, QString> twins[] = {
        {QString::fromUtf16(u"H\u0331.md"), QString::fromUtf16(u"\u1E96.md")},
        {QString::fromUtf16(u"J\u030C.md"), QString::fromUtf16(u"\u01F0.md")},
        {QString::fromUtf16(u"T\u0308.md"), QString::fromUtf16(u"\u1E97.md")},
        {QString::fromUtf16(u"Caf\u00C9.md"), QString::fromUtf16(u"cafe\u0301.md")},
    };
    for (const auto& [onDisk, wanted] : twins) {
        for (const auto& [first, second] : {std::pair(onDisk, wanted), std::pair(wanted, onDisk)}) {
            // A new folder for each order, or the file from the previous round would make the name
            // taken already.
            NoteVaultFolder folder;
            folder.write(first, "kept");
            EXPECT_EQ(codeOf([&] { folder.vault().newItemUrl(second); }), QStringLiteral("exists"))
                << first.toStdString() << " then " << second.toStdString();
            // Folding a folded name must change nothing, otherwise the result would depend on how
            // often a name had been folded.
            EXPECT_EQ(NoteNames::folded(NoteNames::folded(second)), NoteNames::folded(second));
        }
    }
}

TEST(LocalNoteVaultResolve, SymbolicLinksAndPlaceholdersAreNeverFollowed) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("real/x.md"), "x");
    // The second argument is the link. Its target lies inside the vault, which shows that links
    // are refused for what they are and not for where they lead.
    QFile::link(folder.path(QStringLiteral("real")), folder.path(QStringLiteral("link")));
    folder.write(QStringLiteral(".Report.md.icloud"), "");
    const LocalNoteVault vault = folder.vault();
    EXPECT_EQ(codeOf([&] { vault.resolve(QStringLiteral("link/x.md"), false, false); }),
              QStringLiteral("unsupported"));
    // Report.md itself is absent, so the lookup first ends in "missing"; the placeholder beside it
    // then turns that into "pending".
    EXPECT_EQ(codeOf([&] { vault.resolveExisting(QStringLiteral("Report.md")); }), QStringLiteral("pending"));
}

TEST(LocalNoteVaultAccess, EndedLeaseAndReplacedRootStopEveryGuardedStep) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "a");
    const LocalNoteVault vault = folder.vault();
    ASSERT_EQ(codeOf([&] { vault.verifyAccess(); }), QStringLiteral("no error"));

    // Same path, another folder.
    QDir().rename(folder.root(), folder.root() + QStringLiteral(".old"));
    QDir().mkpath(folder.root());
    EXPECT_EQ(codeOf([&] { vault.verifyAccess(); }), QStringLiteral("changedRoot"));
    EXPECT_EQ(codeOf([&] { vault.directoryHandle(folder.root()); }), QStringLiteral("changedRoot"));

    // A second vault for the new folder, made while the lease still runs. Its root is in order, so
    // the "signin" below can only come from the lease.
    const LocalNoteVault fresh = folder.vault();
    folder.lease->end();
    EXPECT_EQ(codeOf([&] { fresh.verifyAccess(); }), QStringLiteral("signin"));
    EXPECT_EQ(codeOf([&] { LocalNoteVault::make(folder.root(), folder.lease); }), QStringLiteral("signin"));
}

TEST(LocalNoteVaultAccess, RootThatCannotBeOpenedFailsWithChangedRoot) {
    NoteVaultFolder folder;
    // Making the vault must succeed although the folder is absent; the failure belongs to the
    // first guarded step.
    const LocalNoteVault vault = LocalNoteVault::make(folder.path(QStringLiteral("absent")), folder.lease);
    EXPECT_EQ(codeOf([&] { vault.verifyAccess(); }), QStringLiteral("changedRoot"));
}

TEST(LocalNoteVaultAccess, CoordinatedBlockThatNeverRunsFails) {
    NoteVaultFolder folder;
    LocalNoteVault vault = folder.vault();
    RefusingFileCoordinator refusing;
    // The vault holds a plain pointer and does not own the coordinator, which must therefore live
    // as long as it is used here.
    vault.coordinator = &refusing;
    bool ran = false;
    EXPECT_EQ(codeOf([&] { vault.coordinate(folder.root(), true, [&](const QString&) { ran = true; }); }),
              QStringLiteral("failed"));
    // The error alone would not show that the body was left out.
    EXPECT_FALSE(ran);
}

TEST(NoteDirectoryChain, NoticesMovedFoldersAndStillReachesThem) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a/b/n.md"), "n");
    const LocalNoteVault vault = folder.vault();
    const NoteDirectory::Ptr handle = vault.directoryHandle(folder.path(QStringLiteral("a/b")));
    // A folder is not an item inside itself, so its own location has no relative path; the next
    // check refuses a path that climbs out through "..".
    EXPECT_EQ(codeOf([&] { handle->relativePath(handle->location()); }), QStringLiteral("invalid"));
    EXPECT_EQ(codeOf([&] { handle->relativePath(handle->location() + QStringLiteral("/../x")); }),
              QStringLiteral("invalid"));
    ASSERT_EQ(codeOf([&] { handle->verifyChain(); }), QStringLiteral("no error"));

    QDir().rename(folder.path(QStringLiteral("a/b")), folder.path(QStringLiteral("a/moved")));
    // The same handle has to give two answers after the rename: the chain no longer matches the
    // names it was opened by, yet the folder's present path can still be found.
    EXPECT_EQ(codeOf([&] { handle->verifyChain(); }), QStringLiteral("changedFile"));
    EXPECT_EQ(handle->currentUrl(), folder.path(QStringLiteral("a/moved")));
}

}  // namespace
}  // namespace brimvale
