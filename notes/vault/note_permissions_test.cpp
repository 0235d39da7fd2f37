/*
 * Exercises permission changes on real files and the merge rule on plain values. Where the disk is
 * involved, results are read back through NotePermissions and in places prepared or confirmed with
 * the system's own tools, so the tests depend on getfacl, chattr and setfattr being installed and
 * on a file system that supports lists, flags and attributes.
 */
#include "notes/vault/note_permissions.h"

#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_vault_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::NoteVaultFolder;
using testing::runTool;

// Grants one named user read access, which is what makes the merge treat this list as granting.
const QString kGrant = QStringLiteral("user::rwx\nuser:nobody:r--\ngroup::---\nmask::r--\nother::---\n");

TEST(NotePermissions, ApplyingReplacesTheListAndKeepsOwnerAndGroup) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "a");
    const QString path = folder.path(QStringLiteral("a.md"));
    ::chmod(path.toUtf8().constData(), 0644);
    const NotePermissions before = NotePermissions::read(path);
    EXPECT_TRUE(before.acl.isEmpty());

    NotePermissions wanted = before;
    // With a list present, the group bits of the mode show the mask. The list's mask is r--, so
    // the matching mode is 0740; a mode that disagreed would rewrite the mask and fail the final
    // comparison in apply.
    wanted.mode = 0740;
    wanted.acl = kGrant;
    NotePermissions::apply(path, wanted);
    const NotePermissions after = NotePermissions::read(path);
    EXPECT_EQ(after.mode, 0740);
    EXPECT_TRUE(after.acl.contains(QStringLiteral("user:nobody:r--"))) << after.acl.toStdString();
    EXPECT_TRUE(runTool(QStringLiteral("getfacl"), {QStringLiteral("-c"), path}).output.contains("user:nobody:r--"));

    NotePermissions::setModeClearingAcl(path, 0600);
    // Comparing the whole value shows that the list is gone while owner and group stayed the same.
    EXPECT_EQ(NotePermissions::read(path), (NotePermissions{0600, before.owner, before.group, {}}));

    NotePermissions otherOwner = before;
    otherOwner.owner += 1;
    EXPECT_THROW(NotePermissions::apply(path, otherOwner), NoteDiskError);
    // The owner is compared before anything is changed, so the refused call leaves the 0600 set
    // above.
    EXPECT_EQ(NotePermissions::read(path).mode, 0600);
}

TEST(NotePermissions, MergingTargetAndSourceSettings) {
    const NotePermissions plain755{0755, 1000, 1000, {}};
    const NotePermissions plain600{0600, 1000, 1000, {}};
    const NotePermissions granting700{0700, 1000, 1000, kGrant};
    const NotePermissions other{0700, 1000, 1000, QStringLiteral("user::rwx\nuser:bin:r--\ngroup::---\nmask::r--\nother::---\n")};

    // 0755 & 0700 is 0700 and the source asks for no bit beyond the target, so its list is taken
    // over whole.
    EXPECT_EQ(NotePermissions::merged(plain755, granting700), granting700);
    // The owner's execute bit, 0100, is in the source but not in 0600, and the list grants a named
    // user, so the merge refuses.
    EXPECT_THROW(NotePermissions::merged(plain600, granting700), NoteDiskError);
    // Two different non-empty lists are never combined, even when both modes are equal.
    EXPECT_THROW(NotePermissions::merged(granting700, other), NoteDiskError);
    EXPECT_THROW(NotePermissions::merged(plain755, NotePermissions{0700, 1001, 1000, {}}), NoteDiskError);
    EXPECT_EQ(NotePermissions::merged(plain755, plain600), plain600);
}

TEST(NotePermissions, LockedItemInAReadOnlyFolderIsRemovedAfterUnlocking) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("locked/inner.md"), "x");
    const QString inner = folder.path(QStringLiteral("locked/inner.md"));
    // Two obstacles are set up: the flag forbids unlinking the file, and mode 0500 on its folder
    // denies an ordinary owner the right to remove entries. Setting the flag needs elevated
    // rights, so the test stops here without them.
    ASSERT_EQ(runTool(QStringLiteral("chattr"), {QStringLiteral("+i"), inner}).exitCode, 0);
    ::chmod(folder.path(QStringLiteral("locked")).toUtf8().constData(), 0500);
    NotePermissions::removeWithUnlock(folder.path(QStringLiteral("locked")));
    const bool gone = !QFileInfo::exists(folder.path(QStringLiteral("locked")));
    // If the removal failed, the flag is taken off again, as the file could not be deleted
    // afterwards with it.
    if (!gone) {
        runTool(QStringLiteral("chattr"), {QStringLiteral("-i"), inner});
    }
    EXPECT_TRUE(gone);
}

TEST(NotePermissions, AttributeDigestsNameEachAttributeWithoutItsValue) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "a");
    const QString path = folder.path(QStringLiteral("a.md"));
    // A file without attributes yields no map at all, not an empty one.
    EXPECT_FALSE(attributeDigests(path));
    ASSERT_EQ(runTool(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.colour"), QStringLiteral("-v"),
                                                   QStringLiteral("red"), path}).exitCode, 0);
    const auto digests = attributeDigests(path);
    ASSERT_TRUE(digests);
    EXPECT_EQ(digests->at(QStringLiteral("user.colour")),
              QStringLiteral("sfUaUR8doM00i4+FmNsy5hy5Y+X8aeK0FIW/mVkO11o="));
}

}  // namespace
}  // namespace brimvale
