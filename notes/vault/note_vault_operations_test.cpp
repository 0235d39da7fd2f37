/*
 * Runs vault operations against real files in a temporary folder and then looks at the disk
 * itself. NoteVaultFolder supplies the folder and a vault over it, and its listing includes hidden
 * names, so a leftover intermediate file would show up in the name checks. Calls expected to fail
 * go through operationCode, which turns the exception into a string; one comparison then proves
 * both that the call threw and why. Two tokens travel between calls: a version, the base64 SHA-256
 * of a note's bytes, and a file identity, which statusOfPath computes independently for the
 * checks.
 */
#include "notes/vault/local_note_vault.h"

#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_vault_test_support.h"
#include "testing/support/temporary_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::NoteVaultFolder;
using testing::runTool;

// A NoteDiskError yields its bare code, such as "exists", while other Errors yield their message
// behind "system: ", so a refusal by the vault cannot pass for one by the operating system.
// Exceptions of other types are not caught here and fail the test.
QString operationCode(const std::function<void()>& step) {
    try {
        step();
    } catch (const NoteDiskError& error) {
        return error.code();
    } catch (const Error& error) {
        return QStringLiteral("system: ") + error.message();
    }
    return QStringLiteral("no error");
}

TEST(NoteVaultOperations, ListingWalksTheTreeSkippingHiddenItemsAndShowingPlaceholders) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "a");
    folder.write(QStringLiteral("sub/b.md"), "bb");
    folder.write(QStringLiteral(".cache.md"), "hidden");
    folder.write(QStringLiteral(".Idea.md.icloud"), "");
    QFile::link(folder.path(QStringLiteral("a.md")), folder.path(QStringLiteral("link.md")));
    std::vector<LocalNoteVault::ListEntry> entries;
    folder.vault().collectEntries(folder.root(), QString(), true, entries);

    // Lookups by path need no fixed listing order. The vector is kept as well, because the order
    // check below needs it and a map would lose it.
    std::map<QString, LocalNoteVault::ListEntry> byPath;
    for (const auto& entry : entries) {
        byPath[entry.path] = entry;
    }
    // The four are a.md, sub, sub/b.md and Idea.md: the dot file and the symbolic link are left
    // out, and the placeholder counts under its note's name.
    ASSERT_EQ(byPath.size(), 4u);
    EXPECT_TRUE(byPath.count(QStringLiteral("sub/b.md")));
    EXPECT_TRUE(byPath.at(QStringLiteral("sub")).isDirectory);
    EXPECT_TRUE(byPath.at(QStringLiteral("Idea.md")).pending);
    EXPECT_FALSE(byPath.at(QStringLiteral("a.md")).readOnly);
    // The folder comes right before what it holds.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].path == QLatin1String("sub")) {
            // Stops the test before the next line could read past the end if the folder came last.
            ASSERT_LT(i + 1, entries.size());
            EXPECT_EQ(entries[i + 1].path, QStringLiteral("sub/b.md"));
        }
    }
    // The status is read after the listing, so nothing may touch the file in between: the stamp
    // holds its inode and both times. Each arg call fills the lowest marker left, so the calls
    // must stay in the order %1 to %5.
    const FileStatus status = statusOfPath(folder.path(QStringLiteral("sub/b.md")));
    EXPECT_EQ(byPath.at(QStringLiteral("sub/b.md")).stamp,
              QStringLiteral("%1/2/%2.%3/%4.%5")
                  .arg(status.inode)
                  .arg(status.modified.seconds)
                  .arg(status.modified.nanoseconds)
                  .arg(status.changed.seconds)
                  .arg(status.changed.nanoseconds));
}

TEST(NoteVaultOperations, ReadingKeepsAByteOrderMarkAndRefusesInvalidUtf8) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("bom.md"), "\xEF\xBB\xBFhello");
    // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte, so the content cannot be
    // decoded as UTF-8.
    folder.write(QStringLiteral("bad.md"), "ok \xC3\x28 no");
    folder.write(QStringLiteral("plain.txt"), "text");
    const LocalNoteVault vault = folder.vault();
    const auto reply = vault.readNote(QStringLiteral("bom.md"), std::nullopt);
    EXPECT_EQ(reply.text, QString(QChar(0xFEFF)) + QStringLiteral("hello"));
    // The hash covers the bytes on disk, mark included. Hashing only "hello" would give another
    // version.
    EXPECT_EQ(reply.version, QString::fromLatin1(QCryptographicHash::hash("\xEF\xBB\xBFhello", QCryptographicHash::Sha256).toBase64()));
    EXPECT_EQ(reply.fileIdentity, statusOfPath(folder.path(QStringLiteral("bom.md"))).identity());
    EXPECT_EQ(operationCode([&] { vault.readNote(QStringLiteral("bad.md"), std::nullopt); }), QStringLiteral("utf8"));
    // The content is valid text, so it is the name that gets this one refused.
    EXPECT_EQ(operationCode([&] { vault.readNote(QStringLiteral("plain.txt"), std::nullopt); }), QStringLiteral("invalid"));
    // The same note was read without trouble above; only the identity that does not match makes
    // this call fail.
    EXPECT_EQ(operationCode([&] { vault.readNote(QStringLiteral("bom.md"), QStringLiteral("1.2.3.4")); }),
              QStringLiteral("changedFile"));
}

TEST(NoteVaultOperations, CaseOnlyRenameGoesThroughAHiddenNameAndEndsWithOneFile) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "a");
    folder.write(QStringLiteral("B.md"), "b");
    folder.write(QStringLiteral("sub/x.md"), "x");
    const LocalNoteVault vault = folder.vault();
    vault.renameItem(QStringLiteral("a.md"), QStringLiteral("A.md"), std::nullopt);
    EXPECT_EQ(folder.names(), (QStringList{QStringLiteral("A.md"), QStringLiteral("B.md"), QStringLiteral("sub")}));
    // The name itself is free in sub, which exists: a rename may not move an item to another
    // folder.
    EXPECT_EQ(operationCode([&] { vault.renameItem(QStringLiteral("A.md"), QStringLiteral("sub/A.md"), std::nullopt); }),
              QStringLiteral("invalid"));
    // B.md blocks b.md, so a clash is found without regard to case, even on a disk that could hold
    // both names.
    EXPECT_EQ(operationCode([&] { vault.renameItem(QStringLiteral("A.md"), QStringLiteral("b.md"), std::nullopt); }),
              QStringLiteral("exists"));
    // c.md is free, so only the wrong identity can stop this call. The same rename without an
    // identity succeeds next, which also shows that the refusals left A.md in place.
    EXPECT_EQ(operationCode([&] { vault.renameItem(QStringLiteral("A.md"), QStringLiteral("c.md"), QStringLiteral("0.0.0.0")); }),
              QStringLiteral("changedFile"));
    vault.renameItem(QStringLiteral("A.md"), QStringLiteral("c.md"), std::nullopt);
    EXPECT_EQ(folder.read(QStringLiteral("c.md")), QByteArray("a"));
}

// A case-only rename passes through a hidden name that holds the new name too: long names must
// still fit the file system's 255 bytes there, and a name that cannot fit loses nothing.
TEST(NoteVaultOperations, CaseOnlyRenamesOfLongNamesFitTheirHiddenName) {
    struct Case {
        const char* what;
        QString stem;  // lower case; the rename gives it in upper case
        const char* code;
    };
    // The ending .md adds three bytes to the stem: 198 letters make 201, 249 make 252, and 253
    // make 256, one more than a name may have.
    const Case cases[] = {
        {"201 bytes", QString(198, QLatin1Char('n')), "no error"},
        {"252 bytes", QString(249, QLatin1Char('n')), "no error"},
        {"250 bytes of two-byte letters", QString(124, QChar(u'\u00e9')), "no error"},
        {"256 bytes", QString(253, QLatin1Char('n')), "system: File name too long"},
    };
    for (const Case& c : cases) {
        NoteVaultFolder folder;
        const QString from = c.stem + QStringLiteral(".md");
        const QString to = c.stem.toUpper() + QStringLiteral(".md");
        // The limit counts bytes, not characters, hence the conversion to UTF-8. Measuring the old
        // name is enough, since upper case keeps the length here: é and É take two bytes each.
        const bool fits = from.toUtf8().size() <= 255;
        if (fits) {
            folder.write(from, "kept");
        }
        const LocalNoteVault vault = folder.vault();
        if (!fits) {
            // The old name cannot exist either: the refusal is the system's, before any change.
            folder.write(QStringLiteral("other.md"), "kept");
            EXPECT_EQ(operationCode([&] { vault.renameItem(QStringLiteral("other.md"), to, std::nullopt); }),
                      QString::fromLatin1(c.code)) << c.what;
            EXPECT_EQ(folder.names(), QStringList{QStringLiteral("other.md")}) << c.what;
            continue;
        }
        EXPECT_EQ(operationCode([&] { vault.renameItem(from, to, std::nullopt); }), QString::fromLatin1(c.code)) << c.what;
        // The list must hold the new name alone, so neither the old name nor the hidden one in
        // between may remain.
        EXPECT_EQ(folder.names(), QStringList{to}) << c.what;
        EXPECT_EQ(folder.read(to), QByteArray("kept")) << c.what;
    }
}

TEST(NoteVaultOperations, CreatingRefusesWrongKindsAndTakenNames) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("Taken.md"), "t");
    const LocalNoteVault vault = folder.vault();
    EXPECT_EQ(operationCode([&] { vault.createItem(QStringLiteral("x.txt"), QStringLiteral("page")); }), QStringLiteral("invalid"));
    // Only the case differs from Taken.md, and that is enough for a clash.
    EXPECT_EQ(operationCode([&] { vault.createItem(QStringLiteral("taken.MD"), QStringLiteral("page")); }), QStringLiteral("exists"));
    EXPECT_EQ(operationCode([&] { vault.createItem(QStringLiteral("y"), QStringLiteral("link")); }), QStringLiteral("invalid"));
    vault.createItem(QStringLiteral("Folder"), QStringLiteral("dir"));
    // The parent has to exist by now, so the folder is created first. The new page starts with
    // zero bytes.
    vault.createItem(QStringLiteral("Folder/new.md"), QStringLiteral("page"));
    EXPECT_TRUE(QFileInfo(folder.path(QStringLiteral("Folder/new.md"))).isFile());
    EXPECT_EQ(QFileInfo(folder.path(QStringLiteral("Folder/new.md"))).size(), 0);
}

TEST(NoteVaultOperations, SaveCopyLosingItsNameToAnotherFileSaysExistsAndTouchesNothing) {
    NoteVaultFolder folder;
    LocalNoteVault vault = folder.vault();
    // The folder is empty when saveCopy starts; the hook puts a rival copy.md there while the call
    // is under way. A check made only at the start would miss it and overwrite the other file.
    vault.willPublish = [&](const QString&) { folder.write(QStringLiteral("copy.md"), "someone else"); };
    EXPECT_EQ(operationCode([&] { vault.saveCopy(QStringLiteral("copy.md"), QStringLiteral("mine")); }), QStringLiteral("exists"));
    EXPECT_EQ(folder.read(QStringLiteral("copy.md")), QByteArray("someone else"));
    // Hidden names are listed too, so this also proves that no half-finished copy stays behind.
    EXPECT_EQ(folder.names(), QStringList{QStringLiteral("copy.md")});
}

TEST(NoteVaultOperations, SavingIntoADeletedFolderWritesIntoTheRoot) {
    NoteVaultFolder folder;
    // The folder "gone" was never created. The text must still reach the disk, so it lands in the
    // root under a conflict name, and the caller learns that name only from the reply's path.
    const auto reply = folder.vault().saveNote(QStringLiteral("gone/n.md"), QStringLiteral("v"), QStringLiteral("text"),
                                               std::nullopt, false);
    EXPECT_TRUE(reply.at(QStringLiteral("path")).startsWith(QStringLiteral("n (conflict ")));
    EXPECT_EQ(folder.read(reply.at(QStringLiteral("path"))), QByteArray("text"));
}

TEST(NoteVaultOperations, SavingANewNoteAndThenOverIt) {
    NoteVaultFolder folder;
    const LocalNoteVault vault = folder.vault();
    vault.createItem(QStringLiteral("n.md"), QStringLiteral("page"));
    // A page just created is empty, so its version is the hash of no bytes at all.
    const QString emptyVersion = QString::fromLatin1(QCryptographicHash::hash("", QCryptographicHash::Sha256).toBase64());
    const auto first = vault.saveNote(QStringLiteral("n.md"), emptyVersion, QStringLiteral("one"), std::nullopt, true);
    EXPECT_EQ(first.at(QStringLiteral("path")), QStringLiteral("n.md"));
    // Version and identity both come from the first reply, as the file now holds "one" and
    // emptyVersion no longer describes it.
    const auto second = vault.saveNote(QStringLiteral("n.md"), first.at(QStringLiteral("version")), QStringLiteral("two"),
                                       first.at(QStringLiteral("fileIdentity")), true);
    EXPECT_EQ(second.at(QStringLiteral("path")), QStringLiteral("n.md"));
    EXPECT_EQ(folder.read(QStringLiteral("n.md")), QByteArray("two"));
    // A save taken for a conflict would have left a second file here.
    EXPECT_EQ(folder.names(), QStringList{QStringLiteral("n.md")});
}

TEST(NoteVaultOperations, TrashMovesToTheDesktopTrashAndRefusesAStaleIdentity) {
    // Declared before the folder and so destroyed after it, which keeps it in place for both the
    // trashing and the trash-list run.
    testing::TemporaryHome home;
    NoteVaultFolder folder;
    folder.write(QStringLiteral("bin.md"), "bye");
    const LocalNoteVault vault = folder.vault();
    // An identity of zeros does not match the file; the refusal has to come before the note is
    // moved, as the read below confirms.
    EXPECT_EQ(operationCode([&] { vault.trashItem(QStringLiteral("bin.md"), QStringLiteral("0.0.0.0")); }),
              QStringLiteral("changedFile"));
    EXPECT_EQ(folder.read(QStringLiteral("bin.md")), QByteArray("bye"));
    vault.trashItem(QStringLiteral("bin.md"), statusOfPath(folder.path(QStringLiteral("bin.md"))).identity());
    EXPECT_TRUE(folder.names().isEmpty());
    // Asks a separate program, which has to be installed: without it the output is empty and the
    // check fails.
    const auto listed = runTool(QStringLiteral("trash-list"), {});
    EXPECT_TRUE(listed.output.contains(folder.path(QStringLiteral("bin.md")).toUtf8())) << listed.output.toStdString();
}

TEST(NoteVaultOperations, AttachingCopiesUnderTheSourcesNameOnce) {
    NoteVaultFolder folder;
    QTemporaryDir outside;
    const QString source = outside.path() + QStringLiteral("/pic.png");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG data");
    // Closing flushes the buffered bytes, which attachFile must find on disk.
    file.close();
    QDir().mkpath(folder.path(QStringLiteral("sub")));
    const LocalNoteVault vault = folder.vault();
    EXPECT_EQ(vault.attachFile(source, QStringLiteral("sub")), QStringLiteral("sub/pic.png"));
    EXPECT_EQ(folder.read(QStringLiteral("sub/pic.png")), QByteArray("\x89PNG data"));
    // A second attachment of the same file is refused; it neither replaces the first nor gets a
    // numbered name.
    EXPECT_EQ(operationCode([&] { vault.attachFile(source, QStringLiteral("sub")); }), QStringLiteral("exists"));
    EXPECT_EQ(folder.names(QStringLiteral("sub")), QStringList{QStringLiteral("pic.png")});
}

}  // namespace
}  // namespace brimvale
