/*
 * Runs real saves and leftover recovery in a test folder, then checks both the reply map and the
 * files on disk. A save test writes a note and saves over it, passing the hash of the text the
 * page is meant to have loaded; a hash that no longer fits the disk means the note changed. The
 * vault's exchange and willPublish hooks let a test fail the swap or act just before publishing,
 * so they are set before the save. Comparing the folder's names shows what a save left behind.
 */
#include "notes/vault/local_note_vault.h"

#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_file_io.h"
#include "notes/vault/note_transient_names.h"
#include "notes/vault/note_vault_test_support.h"
#include "platform/files/posix_error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::NoteVaultFolder;
using testing::runTool;

// Works out the version independently of the vault: the 32-byte SHA-256 digest in Base64, 44
// characters long. Loaded text goes through it too, so a test can claim former content that was
// never on disk.
QString versionText(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64());
}

QString identityOf(const QString& path) {
    return statusOfPath(path).identity();
}

// Saves `text` over an existing note the way the page does after loading `loaded`.
std::map<QString, QString> saveOver(const LocalNoteVault& vault, const NoteVaultFolder& folder, const QString& name,
                                    const QByteArray& text, const QByteArray& loaded, bool requireUnchanged = false) {
    // The target folder is the root, so this suits notes directly in it. The final true says that
    // the requested and stored paths agree, which saveNote works out for itself.
    return vault.saveNoteFile(text, folder.root(), name, folder.path(name), versionText(loaded), std::nullopt,
                              requireUnchanged, true);
}

// Turns the outcome into a string so that success and failure compare alike. Only NoteDiskError is
// caught; an exception outside that type passes through and fails the test.
QString saveCode(const std::function<void()>& step) {
    try {
        step();
    } catch (const NoteDiskError& error) {
        return error.code();
    }
    return QStringLiteral("no error");
}

QStringList conflictCopies(const NoteVaultFolder& folder) {
    return folder.names().filter(QStringLiteral(" (conflict "));
}

TEST(NoteSavePath, ReplacesTheNoteKeepingItsSettingsUnderANewIdentity) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("Plan.md"), "old text\n");
    const QString note = folder.path(QStringLiteral("Plan.md"));
    // Owner read and write plus group read is mode 0640. It is set before setfacl, because
    // changing the mode afterwards would rewrite the access list's mask.
    QFile::setPermissions(note, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_EQ(runTool(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:nobody:rw"), note}).exitCode, 0);
    ASSERT_EQ(runTool(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.tag"),
                                                   QStringLiteral("-v"), QStringLiteral("kept"), note}).exitCode, 0);
    const QByteArray aclBefore = runTool(QStringLiteral("getfacl"), {QStringLiteral("-c"), note}).output;
    const QString identityBefore = identityOf(note);

    const QByteArray text = "| a | b |\n|---|---|\n| 1 | 2 |\n\n- [ ] task\n";
    const auto reply = saveOver(folder.vault(), folder, QStringLiteral("Plan.md"), text, "old text\n");

    EXPECT_EQ(folder.read(QStringLiteral("Plan.md")), text);
    EXPECT_EQ(reply.at(QStringLiteral("path")), QStringLiteral("Plan.md"));
    EXPECT_EQ(reply.at(QStringLiteral("version")), versionText(text));
    EXPECT_EQ(reply.at(QStringLiteral("fileIdentity")), identityOf(note));
    // A different identity shows that a new file took the note's place instead of the old one
    // being rewritten, which is why the access list and the attribute have to be carried over.
    EXPECT_NE(identityOf(note), identityBefore);
    EXPECT_EQ(runTool(QStringLiteral("getfacl"), {QStringLiteral("-c"), note}).output, aclBefore);
    EXPECT_EQ(runTool(QStringLiteral("getfattr"), {QStringLiteral("--only-values"), QStringLiteral("-n"),
                                                   QStringLiteral("user.tag"), note}).output,
              QByteArray("kept"));
    EXPECT_EQ(folder.names(), QStringList{QStringLiteral("Plan.md")});
}

// The disk, the loaded version and the new text all agree here. The unchanged identity shows that
// no replacement took place, which comparing content alone could not.
TEST(NoteSavePath, SameTextWritesNothing) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "same");
    const QString before = identityOf(folder.path(QStringLiteral("a.md")));
    const auto reply = saveOver(folder.vault(), folder, QStringLiteral("a.md"), "same", "same");
    EXPECT_EQ(reply.at(QStringLiteral("fileIdentity")), before);
    EXPECT_EQ(identityOf(folder.path(QStringLiteral("a.md"))), before);
    EXPECT_EQ(folder.names(), QStringList{QStringLiteral("a.md")});
}

TEST(NoteSavePath, OutsideChangeKeepsTheFileAndPublishesAConflictCopy) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "changed by sed");
    // The version is the hash of "loaded text" while the disk holds "changed by sed", so the
    // mismatch sends "page text" to a copy and leaves the note alone.
    const auto reply = saveOver(folder.vault(), folder, QStringLiteral("a.md"), "page text", "loaded text");
    EXPECT_EQ(folder.read(QStringLiteral("a.md")), QByteArray("changed by sed"));
    const QStringList copies = conflictCopies(folder);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies.front().startsWith(QStringLiteral("a (conflict ")));
    EXPECT_TRUE(copies.front().endsWith(QStringLiteral(").md")));
    EXPECT_EQ(reply.at(QStringLiteral("path")), copies.front());
    EXPECT_EQ(folder.read(copies.front()), QByteArray("page text"));
    EXPECT_EQ(folder.names().size(), 2);
}

// Covers two ways a note can differ from what was loaded: other content, then no file. The test
// removes the note itself, so the empty listing at the end shows that neither attempt made a
// conflict copy.
TEST(NoteSavePath, InsistingOnAnUnchangedFileFailsWithoutMakingAnything) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "other");
    EXPECT_EQ(saveCode([&] { saveOver(folder.vault(), folder, QStringLiteral("a.md"), "new", "loaded", true); }),
              QStringLiteral("changedFile"));
    QFile::remove(folder.path(QStringLiteral("a.md")));
    EXPECT_EQ(saveCode([&] { saveOver(folder.vault(), folder, QStringLiteral("a.md"), "new", "loaded", true); }),
              QStringLiteral("changedFile"));
    EXPECT_TRUE(folder.names().isEmpty());
}

TEST(NoteSavePath, VanishedNoteBecomesAConflictCopy) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("sub/a.markdown"), "x");
    const QString existing = folder.path(QStringLiteral("sub/a.markdown"));
    QFile::remove(existing);
    // Calls saveNoteFile directly, since saveOver passes the root as target folder. The existing
    // path still names the removed file, and the reply path is relative to the root, hence the
    // "sub/" in front.
    const auto reply = folder.vault().saveNoteFile("text", folder.path(QStringLiteral("sub")),
                                                   QStringLiteral("a.markdown"), existing, versionText("x"),
                                                   std::nullopt, false, true);
    EXPECT_TRUE(reply.at(QStringLiteral("path")).startsWith(QStringLiteral("sub/a (conflict ")));
    EXPECT_TRUE(reply.at(QStringLiteral("path")).endsWith(QStringLiteral(").markdown")));
    EXPECT_EQ(folder.read(reply.at(QStringLiteral("path"))), QByteArray("text"));
}

TEST(NoteSavePath, ImmutableNoteStaysAndTheTextBecomesAConflictCopy) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("locked.md"), "before");
    const QString note = folder.path(QStringLiteral("locked.md"));
    ASSERT_EQ(runTool(QStringLiteral("chattr"), {QStringLiteral("+i"), note}).exitCode, 0);
    std::map<QString, QString> reply;
    // The code is captured and asserted later, because a fatal assertion here would return before
    // the flag is cleared, and a file that is still immutable can't be deleted with the test
    // folder.
    const QString code = saveCode([&] { reply = saveOver(folder.vault(), folder, QStringLiteral("locked.md"), "after", "before"); });
    runTool(QStringLiteral("chattr"), {QStringLiteral("-i"), note});
    ASSERT_EQ(code, QStringLiteral("no error"));
    EXPECT_EQ(folder.read(QStringLiteral("locked.md")), QByteArray("before"));
    ASSERT_EQ(conflictCopies(folder).size(), 1);
    EXPECT_EQ(folder.read(reply.at(QStringLiteral("path"))), QByteArray("after"));
    EXPECT_EQ(folder.names().size(), 2);
}

TEST(NoteSavePath, WithoutAnExchangeTheNoteIsMovedAsideAndReplaced) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "old");
    LocalNoteVault vault = folder.vault();
    // EINVAL is what Linux reports when a file system can't swap two names in one step, so the
    // hook steers the save onto its fallback.
    vault.exchange = [](const QString&, const QString&) { throw PosixError(EINVAL); };
    const auto reply = saveOver(vault, folder, QStringLiteral("a.md"), "new", "old");
    EXPECT_EQ(reply.at(QStringLiteral("path")), QStringLiteral("a.md"));
    EXPECT_EQ(folder.read(QStringLiteral("a.md")), QByteArray("new"));
    // The former content was moved aside to a hidden copy, which goes once the new file is in place.
    EXPECT_EQ(folder.names(), QStringList{QStringLiteral("a.md")});
}

TEST(NoteSavePath, FileReplacedJustBeforeTheExchangeWinsAndTheTextIsKeptApart) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "old");
    LocalNoteVault vault = folder.vault();
    // Plays another program. Its file is written while a.md still exists, so the two can't share
    // an inode number, and a.md is removed first because QFile::rename refuses an existing target.
    vault.willPublish = [&](const QString&) {
        folder.write(QStringLiteral("other.tmp"), "other program");
        QFile::remove(folder.path(QStringLiteral("a.md")));
        QFile::rename(folder.path(QStringLiteral("other.tmp")), folder.path(QStringLiteral("a.md")));
    };
    const auto reply = saveOver(vault, folder, QStringLiteral("a.md"), "page", "old");
    EXPECT_EQ(folder.read(QStringLiteral("a.md")), QByteArray("other program"));
    EXPECT_EQ(folder.read(reply.at(QStringLiteral("path"))), QByteArray("page"));
    EXPECT_TRUE(reply.at(QStringLiteral("path")).contains(QStringLiteral(" (conflict ")));
    for (const QString& name : folder.names()) {
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    }
}

TEST(NoteSavePath, EndedLeaseStopsTheSaveAndLosesNothing) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "old");
    LocalNoteVault vault = folder.vault();
    // Ends the lease after the save has begun but before it publishes, so the refusal has to come
    // from a check made at publishing time.
    vault.willPublish = [&](const QString&) { folder.lease->end(); };
    EXPECT_EQ(saveCode([&] { saveOver(vault, folder, QStringLiteral("a.md"), "new", "old"); }), QStringLiteral("signin"));
    EXPECT_EQ(folder.read(QStringLiteral("a.md")), QByteArray("old"));
    for (const QString& name : folder.names()) {
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    }
}

// Tries five hidden names: a save leftover, a rename leftover whose name is free, one whose name
// is taken, one still registered as in use, and one without a UUID.
TEST(NoteLeftoverRecovery, OldSaveLeftoversBecomeConflictCopiesAndOthersStay) {
    NoteVaultFolder folder;
    const QString uuid = QStringLiteral("0F8E3C1A-5B2D-4E6F-9A7B-8C9D0E1F2A3B");
    const QString save = QStringLiteral(".brimvale-save-") + uuid + QStringLiteral(" Plan.md");
    const QString rename = QStringLiteral(".brimvale-rename-") + uuid + QStringLiteral(" Free.md");
    const QString taken = QStringLiteral(".brimvale-rename-1F8E3C1A-5B2D-4E6F-9A7B-8C9D0E1F2A3B Plan.md");
    const QString registered = QStringLiteral(".brimvale-save-2F8E3C1A-5B2D-4E6F-9A7B-8C9D0E1F2A3B Plan.md");
    const QString notUuid = QStringLiteral(".brimvale-save-not-a-uuid-at-all-but-36-characters Plan.md");
    for (const QString& name : {save, rename, taken, registered, notUuid}) {
        folder.write(name, name.toUtf8());
    }
    // Differs from Plan.md only in letter case, yet counts as taking that name, so both eligible
    // Plan.md leftovers come back as conflict copies.
    folder.write(QStringLiteral("plan.md"), "current");
    NoteTransientNames::shared().add(registered);
    LocalNoteVault vault = folder.vault();
    // With zero, files written a moment ago are already old enough; the later 300 keeps a fresh
    // one hidden.
    vault.leftoverAge = 0;

    const auto recovered = vault.recoverLeftover(folder.path(save));
    ASSERT_TRUE(recovered);
    EXPECT_TRUE(recovered->section(QLatin1Char('/'), -1).startsWith(QStringLiteral("Plan (conflict ")));
    EXPECT_EQ(vault.recoverLeftover(folder.path(rename)), folder.path(QStringLiteral("Free.md")));
    EXPECT_EQ(vault.recoverLeftover(folder.path(taken)),
              folder.path(QStringLiteral("Plan (conflict 1F8E3C1A-5B2D-4E6F-9A7B-8C9D0E1F2A3B).md")));
    EXPECT_FALSE(vault.recoverLeftover(folder.path(registered)));
    EXPECT_FALSE(vault.recoverLeftover(folder.path(notUuid)));
    // The registry outlives the test, so the name is taken out for later tests in the same
    // process.
    NoteTransientNames::shared().remove({registered});

    vault.leftoverAge = 300;
    folder.write(QStringLiteral(".brimvale-save-3F8E3C1A-5B2D-4E6F-9A7B-8C9D0E1F2A3B young.md"), "young");
    EXPECT_FALSE(vault.recoverLeftover(folder.path(QStringLiteral(".brimvale-save-3F8E3C1A-5B2D-4E6F-9A7B-8C9D0E1F2A3B young.md"))));
}

}  // namespace
}  // namespace brimvale
