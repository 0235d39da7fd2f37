/*
 * Exercises journaled moves, their recovery, the target lock and the set-aside folders against
 * real files in a temporary directory. The fixtures build a target folder with a private working
 * folder inside it, and the tests change modes, attributes and names between calls to stand for
 * interruptions and outside edits. Failures are compared as short strings, which lets one table or
 * assertion cover both exception types. Immutable items need chattr to succeed, and the fixture
 * clears that attribute before the directory is deleted.
 */
#include "notes/relocation/note_directory_move.h"
#include "notes/relocation/note_inventory.h"
#include "notes/relocation/note_relocation_records.h"
#include "notes/relocation/note_set_aside.h"

#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_vault_test_support.h"
#include "platform/files/file_status.h"
#include "platform/files/posix_error.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

using testing::NoteVaultFolder;
using testing::runTool;
namespace Moves = NoteDirectoryMoves;
namespace Records = NoteRelocationRecords;
namespace Inventories = NoteInventories;

// Turns the outcome into one string: a NoteDiskError gives its code, such as "changed", a
// PosixError gives "errno N", and a call that returns normally gives an empty string. Other
// exceptions pass through and fail the test.
QString moveFailureCode(const std::function<void()>& call) {
    try {
        call();
    } catch (const NoteDiskError& error) {
        return error.code();
    } catch (const PosixError& error) {
        return QStringLiteral("errno %1").arg(error.code());
    }
    return {};
}

QByteArray encodedItemPath(const QString& path) {
    return QFile::encodeName(path);
}

std::uint16_t itemModeOf(const QString& path) {
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
    return statusOfPath(path).mode & 07777;
}

bool isImmutable(const QString& path) {
    // lsattr prints the attribute letters before the path, so the search is cut to the start of
    // the line; otherwise an "i" in the path could count as the attribute.
    return runTool(QStringLiteral("lsattr"), {QStringLiteral("-d"), path}).output.left(20).contains('i');
}

// A failed assertion ends this helper only, not the test that called it.
void changeAttributes(const char* flag, const QString& path) {
    ASSERT_EQ(runTool(QStringLiteral("chattr"), {QString::fromLatin1(flag), path}).exitCode, 0) << flag << " " << path.toStdString();
}

// A target folder holding a working folder, as the relocation lays them out.
struct MoveFixture {
    NoteVaultFolder notes;  // the vault the moves run under
    QTemporaryDir dir;
    QString target() const { return dir.path(); }
    QString working() const { return dir.path() + QStringLiteral("/.brimvale-migrate-000000000000000000000000"); }
    QString journal() const { return working() + QStringLiteral("/directory-move.json"); }
    QString at(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    // Runs after the members are built, so the temporary directory already exists when the working
    // folder is made in it.
    MoveFixture() { Moves::makePrivateDirectory(working()); }
    // The body runs before the members are destroyed, so the attributes are gone by the time
    // QTemporaryDir deletes the tree; an immutable item would block that.
    ~MoveFixture() { runTool(QStringLiteral("chattr"), {QStringLiteral("-R"), QStringLiteral("-i"), dir.path()}); }
};

TEST(NoteDirectoryMove, MovesWhatTheLockingFlagsForbidAndPutsThemBack) {
    MoveFixture fixture;
    const LocalNoteVault vault = fixture.notes.vault();
    EXPECT_EQ(itemModeOf(fixture.working()), 0700);

    // An ordinary rename needs no journal.
    QFile(fixture.at(QStringLiteral("plain.md"))).open(QIODevice::WriteOnly);
    Moves::journaledMove(fixture.at(QStringLiteral("plain.md")), fixture.at(QStringLiteral("moved.md")), fixture.working(), vault);
    EXPECT_TRUE(QFile::exists(fixture.at(QStringLiteral("moved.md"))));
    EXPECT_FALSE(QFile::exists(fixture.journal()));

    // An immutable read-only folder is unlocked, moved and locked again at its new place.
    ASSERT_TRUE(QDir().mkpath(fixture.at(QStringLiteral("Archive/inner"))));
    // The mode is set before the attribute, because an immutable folder refuses chmod.
    ASSERT_EQ(::chmod(encodedItemPath(fixture.at(QStringLiteral("Archive"))).constData(), 0500), 0);
    changeAttributes("+i", fixture.at(QStringLiteral("Archive")));
    const QString identity = statusOfPath(fixture.at(QStringLiteral("Archive"))).identity();
    // The new parent is the working folder, so two things stand in the way: the attribute, and
    // mode 0500, which gives the owner no write permission.
    Moves::journaledMove(fixture.at(QStringLiteral("Archive")), fixture.working() + QStringLiteral("/Archive"),
                         fixture.working(), vault);
    const QString moved = fixture.working() + QStringLiteral("/Archive");
    // The same identity shows that the folder was renamed, not copied and deleted.
    EXPECT_EQ(statusOfPath(moved).identity(), identity);
    EXPECT_EQ(itemModeOf(moved), 0500);
    EXPECT_TRUE(isImmutable(moved));
    EXPECT_FALSE(QFile::exists(fixture.journal()));

    // So is an immutable file with one link; with a second link it is refused.
    QFile(fixture.at(QStringLiteral("locked.md"))).open(QIODevice::WriteOnly);
    changeAttributes("+i", fixture.at(QStringLiteral("locked.md")));
    Moves::journaledMove(fixture.at(QStringLiteral("locked.md")), fixture.at(QStringLiteral("placed.md")), fixture.working(), vault);
    EXPECT_TRUE(isImmutable(fixture.at(QStringLiteral("placed.md"))));
    EXPECT_FALSE(QFile::exists(fixture.at(QStringLiteral("locked.md"))));

    QFile(fixture.at(QStringLiteral("linked.md"))).open(QIODevice::WriteOnly);
    // The second link has to be made first, since an immutable file accepts no new links.
    ASSERT_EQ(::link(encodedItemPath(fixture.at(QStringLiteral("linked.md"))).constData(), encodedItemPath(fixture.at(QStringLiteral("second"))).constData()), 0);
    changeAttributes("+i", fixture.at(QStringLiteral("linked.md")));
    EXPECT_EQ(moveFailureCode([&] {
                  Moves::journaledMove(fixture.at(QStringLiteral("linked.md")), fixture.at(QStringLiteral("x.md")), fixture.working(), vault);
              }),
              QStringLiteral("permissions"));
    // The refusal comes before the flags are cleared, so the file is as locked as it was.
    EXPECT_TRUE(isImmutable(fixture.at(QStringLiteral("linked.md"))));

    // An existing destination is never replaced, and no journal is written for it.
    EXPECT_EQ(moveFailureCode([&] {
                  // Both names exist here from the earlier moves. EEXIST is not one of the codes
                  // that lead to unlocking, so it reaches the caller unchanged.
                  Moves::journaledMove(fixture.at(QStringLiteral("moved.md")), fixture.at(QStringLiteral("placed.md")), fixture.working(), vault);
              }),
              QStringLiteral("errno %1").arg(EEXIST));
    EXPECT_FALSE(QFile::exists(fixture.journal()));
}

TEST(NoteDirectoryMove, RecoveryRepairsEveryInterruptedStateAndRefusesStrangers) {
    // One row is one state on disk at the moment recovery starts, with the code expected from it;
    // an empty code means a successful repair.
    struct Case {
        const char* what;
        bool moved;      // the item already reached `to`
        bool unlocked;   // flags cleared and folder locked before the interruption
        bool replaced;   // somebody put another object at the item's name
        const char* to;  // the journal's destination
        const char* code;
    };
    const Case cases[] = {
        {"journal written, nothing changed", false, false, false, "Placed", ""},
        {"unlocked, not yet moved", false, true, false, "Placed", ""},
        {"moved, still unlocked", true, true, false, "Placed", ""},
        {"item replaced meanwhile", false, false, true, "Placed", "changed"},
        {"a path leaving the folder", false, false, false, "../Placed", "invalid"},
    };
    // A new fixture for each row keeps a leftover journal or item from affecting the next one.
    for (const Case& c : cases) {
        MoveFixture fixture;
        const LocalNoteVault vault = fixture.notes.vault();
        const QString item = fixture.at(QStringLiteral("Folder"));
        const QString placed = fixture.at(QStringLiteral("Placed"));
        ASSERT_TRUE(QDir().mkpath(item));
        ASSERT_EQ(::chmod(encodedItemPath(item).constData(), 0550), 0);
        changeAttributes("+i", item);
        // Read after the mode and attribute are set and before the interruption is staged, so the
        // journal describes the original item.
        const FileStatus status = statusOfPath(item);
        NoteDirectoryMove move;
        move.from = QStringLiteral("Folder");
        move.to = QString::fromLatin1(c.to);
        move.identity = status.identity();
        move.access = NotePermissions::read(item);
        // Recovery accepts flags that are 0 or equal to the journal's, so in the rows where the
        // item is still immutable this has to be the value read from it.
        move.lockingFlags = 2;
        Records::writeRecord(fixture.journal(), Records::toJson(move));
        // Repeats by hand what journaledMove does before its rename: attribute off first, then
        // mode 0700, which is the mode of the locked permissions.
        if (c.unlocked) {
            changeAttributes("-i", item);
            ASSERT_EQ(::chmod(encodedItemPath(item).constData(), 0700), 0);
        }
        // Works only on the row that also unlocks, because an immutable folder cannot be renamed.
        if (c.moved) {
            ASSERT_EQ(::rename(encodedItemPath(item).constData(), encodedItemPath(placed).constData()), 0);
        }
        // The name is the same but the object is new. Neither "Folder" nor "Placed" then has the
        // recorded identity, so recovery reports "changed" and leaves the newcomer alone.
        if (c.replaced) {
            changeAttributes("-i", item);
            ASSERT_TRUE(QDir(item).removeRecursively());
            ASSERT_TRUE(QDir().mkpath(item));
        }
        // In the last row the item still sits untouched at `from`; the journal is refused for its
        // "../" destination all the same.
        EXPECT_EQ(moveFailureCode([&] { Moves::recoverDirectoryMove(fixture.working(), vault); }), QString::fromLatin1(c.code)) << c.what;
        // A refused recovery must keep the journal, since it still holds the original settings.
        if (*c.code) {
            EXPECT_TRUE(QFile::exists(fixture.journal())) << c.what;
            continue;
        }
        const QString where = c.moved ? placed : item;
        EXPECT_EQ(itemModeOf(where), 0550) << c.what;
        EXPECT_TRUE(isImmutable(where)) << c.what;
        EXPECT_EQ(statusOfPath(where).identity(), status.identity()) << c.what;
        EXPECT_FALSE(QFile::exists(fixture.journal())) << c.what;
    }
}

TEST(NoteDirectoryMove, TheTargetLockProvesItselfAndRefusesOutsideChanges) {
    MoveFixture fixture;
    const LocalNoteVault vault = fixture.notes.vault();
    const QString record = fixture.working() + QStringLiteral("/working-root.json");
    ASSERT_EQ(::chmod(encodedItemPath(fixture.target()).constData(), 0755), 0);
    // Taken after the chmod, so `found` carries mode 0755 and can serve both as the expected state
    // and as the final one.
    const NotePermissions found = NotePermissions::read(fixture.target());
    const NotePermissions locked = NotePermissions::locked(found.owner, found.group);

    bool lockedFlag = false;
    NotePermissions wrong = found;
    // Differs from the folder's real 0755 in the mode alone, which is enough for the check to
    // fail.
    wrong.mode = 0750;
    EXPECT_EQ(moveFailureCode([&] { Moves::lockFolder(fixture.target(), wrong, lockedFlag, locked, record); }), QStringLiteral("permissions"));
    // The check throws before the flag is set, so a caller would not try to undo a lock that was
    // never taken.
    EXPECT_FALSE(lockedFlag);
    Moves::lockFolder(fixture.target(), found, lockedFlag, locked, record);
    EXPECT_TRUE(lockedFlag);
    EXPECT_EQ(itemModeOf(fixture.target()), 0700);

    QFile(fixture.working() + QStringLiteral("/note.md")).open(QIODevice::WriteOnly);
    // The identity is read in the working folder and stays valid after the move, because a rename
    // keeps the object.
    const QString identity = statusOfPath(fixture.working() + QStringLiteral("/note.md")).identity();
    Moves::PlacedNames placed;
    Moves::moveIntoLockedFolder(fixture.target(), locked, vault, fixture.working() + QStringLiteral("/note.md"),
                                fixture.at(QStringLiteral("note.md")), fixture.working(), placed, identity, record);
    EXPECT_EQ(placed.at(QStringLiteral("note.md")), identity);
    const NoteWorkingRoot proof = Records::workingRootFromJson(Records::readRecord(record));
    const FileStatus now = statusOfPath(fixture.target());
    // The move added a name to the target and so changed its status-change time. Equality here
    // shows the record was rewritten afterwards; the one from lockFolder would hold an older time.
    EXPECT_EQ(proof, (NoteWorkingRoot{now.identity(), now.changed.seconds, now.changed.nanoseconds}));
    EXPECT_EQ(Moves::placedItemIfUnchanged(QStringLiteral("note.md"), identity, fixture.target()), fixture.at(QStringLiteral("note.md")));
    // The path exists, but the made-up identity does not match, so there is no result.
    EXPECT_FALSE(Moves::placedItemIfUnchanged(QStringLiteral("note.md"), QStringLiteral("1.2.3.4"), fixture.target()));

    // Somebody changes the locked folder's mode: nothing is unlocked, nothing is committed.
    ASSERT_EQ(::chmod(encodedItemPath(fixture.target()).constData(), 0711), 0);
    bool committed = false;
    int commits = 0;
    EXPECT_EQ(moveFailureCode([&] {
                  Moves::unlockFolder(fixture.target(), locked, found, [&] { ++commits; }, committed, fixture.working());
              }),
              QStringLiteral("permissions"));
    // Still 0711: the outside change was neither overwritten nor replaced with the final 0755.
    EXPECT_EQ(itemModeOf(fixture.target()), 0711);
    EXPECT_TRUE(QFile::exists(record));
    EXPECT_EQ(commits, 0);

    ASSERT_EQ(::chmod(encodedItemPath(fixture.target()).constData(), 0700), 0);
    // The chmod calls changed the folder's status-change time again, yet this passes, because
    // unlockFolder compares permissions and does not read the record.
    Moves::unlockFolder(fixture.target(), locked, found, [&] { ++commits; }, committed, fixture.working());
    EXPECT_TRUE(committed);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(itemModeOf(fixture.target()), 0755);
    EXPECT_FALSE(QFile::exists(fixture.working()));

    ASSERT_TRUE(QDir().mkpath(fixture.at(QStringLiteral("a/b"))));
    // "c" does not exist. The walk collects "c", "b" and "a", stops at the target and reverses
    // them.
    EXPECT_EQ(Moves::pathBelowAncestor(fixture.at(QStringLiteral("a/b/c")), statusOfPath(fixture.target()).identity()),
              QStringLiteral("a/b/c"));
    // No folder has this identity, so the walk goes up to "/" and ends there with the error.
    EXPECT_EQ(moveFailureCode([&] { Moves::pathBelowAncestor(fixture.at(QStringLiteral("c")), QStringLiteral("0.0.0.0")); }),
              QStringLiteral("invalid"));
}

// The set-aside folders of one working folder, with the target's handle.
struct SetAsideFixture : MoveFixture {
    // Initialised after the MoveFixture base, so the target already exists, and released before
    // the base deletes it.
    NoteDirectory::Ptr handle = NoteDirectory::open(target(), nullptr, QStringLiteral("target"));
    void put(const QString& relative, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(at(relative)).path());
        // Opening with WriteOnly empties an existing file, so a second put replaces the content.
        QFile file(at(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QStringList previous() const {
        return QDir(working()).entryList({QStringLiteral("previous-*")}, QDir::Dirs | QDir::Hidden);
    }
    // Takes the first match, so it is definite only while there is a single set-aside folder.
    QString files() const { return working() + QLatin1Char('/') + previous().value(0) + QStringLiteral("/files"); }
    QStringList targetNames() const {
        // Without QDir::Hidden the working folder, whose name starts with a dot, stays out of the
        // list.
        return QDir(target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST(NoteSetAside, UntouchedItemsPassAndEditedOnesComeBack) {
    SetAsideFixture fixture;
    const LocalNoteVault vault = fixture.notes.vault();
    fixture.put(QStringLiteral("plan.md"), "plan");
    fixture.put(QStringLiteral("Work/todo.md"), "todo");
    fixture.put(QStringLiteral("Other/keep.md"), "keep");
    // The working folder lies inside the target, so its name is passed as the one to exclude.
    // "Other" is listed too, although it is not set aside below.
    const NoteInventory receipt = Inventories::scan(fixture.target(), vault, fixture.working().section(QLatin1Char('/'), -1));
    NoteSetAside::setAside(receipt, {fixture.at(QStringLiteral("plan.md")), fixture.at(QStringLiteral("Work"))},
                           fixture.working(), *fixture.handle, false, vault);
    ASSERT_EQ(fixture.previous().size(), 1);
    const QString firstFiles = fixture.files();
    EXPECT_EQ(itemModeOf(firstFiles), 0700);
    EXPECT_EQ(fixture.targetNames(), QStringList{QStringLiteral("Other")});

    // Only some of the receipt's items arrived: still consistent. A Finder file never counts.
    QFile(firstFiles + QStringLiteral("/.DS_Store")).open(QIODevice::WriteOnly);
    NoteSetAside::reconcileSetAside(fixture.working(), fixture.target(), *fixture.handle, {}, vault);

    // An edit inside a set-aside folder brings its top-level item back, the rest stays; the note
    // whose name is taken arrives under a conflict name with its extension.
    fixture.put(QStringLiteral("plan.md"), "the user's new plan");
    {
        QFile edited(firstFiles + QStringLiteral("/Work/todo.md"));
        ASSERT_TRUE(edited.open(QIODevice::Append));
        edited.write(" and more");
    }
    // The receipt has no entry for this name, so it counts as a change like the edited one.
    QFile(firstFiles + QStringLiteral("/unlisted.md")).open(QIODevice::WriteOnly);
    EXPECT_EQ(moveFailureCode([&] { NoteSetAside::reconcileSetAside(fixture.working(), fixture.target(), *fixture.handle, {}, vault); }),
              QStringLiteral("changed"));
    EXPECT_EQ(fixture.targetNames(), (QStringList{QStringLiteral("Other"), QStringLiteral("Work"), QStringLiteral("plan.md"),
                                                  QStringLiteral("unlisted.md")}));
    // The old plan.md still matches its receipt entry and therefore stays set aside.
    EXPECT_EQ(QDir(firstFiles).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral(".DS_Store"), QStringLiteral("plan.md")}));
    // The changed items have left, so what remains matches and the same call now passes.
    NoteSetAside::reconcileSetAside(fixture.working(), fixture.target(), *fixture.handle, {}, vault);

    // Taken names: a note keeps its extension, a folder gets none.
    NoteSetAside::setAside(Inventories::scan(fixture.target(), vault, fixture.working().section(QLatin1Char('/'), -1)),
                           {fixture.at(QStringLiteral("Work"))}, fixture.working(), *fixture.handle, false, vault);
    // Two set-aside folders exist by now and their order is not known, so the new one is found by
    // its content.
    const QString second = [&] {
        for (const QString& name : fixture.previous()) {
            if (QFile::exists(fixture.working() + QLatin1Char('/') + name + QStringLiteral("/files/Work"))) {
                return fixture.working() + QLatin1Char('/') + name + QStringLiteral("/files");
            }
        }
        return QString();
    }();
    ASSERT_FALSE(second.isEmpty());
    // "Work" was just moved away; this creates another folder of that name, so the changed one
    // cannot return under it.
    fixture.put(QStringLiteral("Work/other.md"), "taken");
    QFile(second + QStringLiteral("/Work/new.md")).open(QIODevice::WriteOnly);
    {
        QFile note(firstFiles + QStringLiteral("/plan.md"));
        ASSERT_TRUE(note.open(QIODevice::Append));
        note.write("!");
    }
    const auto conflicts = [&] {
        return fixture.targetNames().filter(QRegularExpression(QStringLiteral("^Migration conflict [0-9A-F-]{36}(\\.md)?$")));
    };
    // Each of the two set-aside folders now holds one changed item. The second round also expects
    // "changed", so one call does not settle both.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(moveFailureCode([&] { NoteSetAside::reconcileSetAside(fixture.working(), fixture.target(), *fixture.handle, {}, vault); }),
                  QStringLiteral("changed"));
    }
    const QStringList arrived = conflicts();
    ASSERT_EQ(arrived.size(), 2) << arrived.join(QLatin1Char(',')).toStdString();
    // plan.md keeps its extension and the folder "Work" gets none, so exactly one of the two names
    // contains ".md".
    EXPECT_EQ(arrived.filter(QStringLiteral(".md")).size(), 1);
}

TEST(NoteSetAside, InterruptedSetAsidesAreSkippedAndAMissingReceiptIsAnError) {
    SetAsideFixture fixture;
    const LocalNoteVault vault = fixture.notes.vault();
    // A set-aside folder without "files" holds no items yet and is passed over.
    ASSERT_TRUE(QDir().mkpath(fixture.working() + QStringLiteral("/previous-A")));
    NoteSetAside::reconcileSetAside(fixture.working(), fixture.target(), *fixture.handle, {}, vault);
    // With "files" present a receipt is expected, and its absence shows up as ENOENT.
    ASSERT_TRUE(QDir().mkpath(fixture.working() + QStringLiteral("/previous-A/files")));
    EXPECT_EQ(moveFailureCode([&] { NoteSetAside::reconcileSetAside(fixture.working(), fixture.target(), *fixture.handle, {}, vault); }),
              QStringLiteral("errno %1").arg(ENOENT));

    // A checked set-aside under an ended lease moves nothing.
    fixture.put(QStringLiteral("plan.md"), "plan");
    // The vault was created earlier but shares this lease, so ending it now affects the call
    // below.
    fixture.notes.lease->end();
    EXPECT_EQ(moveFailureCode([&] {
                  NoteSetAside::setAside({}, {fixture.at(QStringLiteral("plan.md"))}, fixture.working(), *fixture.handle, false, vault);
              }),
              QStringLiteral("signin"));
    EXPECT_TRUE(QFile::exists(fixture.at(QStringLiteral("plan.md"))));
}

}  // namespace
}  // namespace brimvale
