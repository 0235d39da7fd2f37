/*
 * Runs real relocations between temporary folders and compares the outcome with the source by
 * diff, getfacl and the inventory scan. A fixture builds a source with settings that are easy to
 * lose and counts the commits. A helper runs the relocation in a child process that kills itself
 * at a chosen step, so that a second run in the test process starts from what an interruption
 * really leaves on disk. Failures are compared as short text codes. The suite relies on command
 * line tools such as setfacl, chattr and flock, and on the rights to set immutable flags and
 * change owners.
 */
#include "notes/relocation/note_vault_relocation.h"

#include "core/json_error.h"
#include "notes/relocation/note_directory_move.h"
#include "notes/relocation/note_inventory.h"
#include "notes/relocation/note_relocation_records.h"
#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_vault_test_support.h"
#include "platform/files/file_status.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimvale {
namespace {

using testing::NoteVaultFolder;
using testing::runTool;
namespace Records = NoteRelocationRecords;
namespace Inventories = NoteInventories;

// Gives the outcome as text: empty when the call returned, a code for the two expected kinds of
// error, and "other: " with the message for the remaining standard exceptions, so a wrong one
// shows in the failed comparison.
QString relocationCode(const std::function<void()>& call) {
    try {
        call();
    } catch (const NoteDiskError& error) {
        return error.code();
    } catch (const ::brimvale::json::JsonError&) {
        return QStringLiteral("json");
    } catch (const std::exception& error) {
        return QStringLiteral("other: ") + QString::fromUtf8(error.what());
    }
    return {};
}

QByteArray encodedRelocationPath(const QString& path) {
    return QFile::encodeName(path);
}

std::uint16_t relocatedModeOf(const QString& path) {
    return statusOfPath(path).mode & 07777;
}

// getfacl of a tree with paths relative to its root, so two trees compare line by line.
QByteArray accessLists(const QString& root) {
    QProcess process;
    process.setWorkingDirectory(root);
    process.start(QStringLiteral("getfacl"), {QStringLiteral("-R"), QStringLiteral("-p"), QStringLiteral(".")});
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// A source vault with nested folders, a read-only folder, an access list, an extended attribute
// and an immutable note, beside an empty target folder.
struct Relocation {
    NoteVaultFolder source;
    QTemporaryDir dir;
    // Built from dir, which therefore has to be declared before it: members are initialised in the
    // order of their declaration.
    QString target = dir.path() + QStringLiteral("/Target");
    int commits = 0;

    // Source root 0700 and target 0755 differ, so the target's mode tells the outcomes apart: 0700
    // after a finished run, 0755 after a rolled back one.
    Relocation() {
        QDir().mkpath(target);
        ::chmod(encodedRelocationPath(target).constData(), 0755);
        ::chmod(encodedRelocationPath(source.root()).constData(), 0700);
        source.write(QStringLiteral("plan.md"), "# plan\n");
        source.write(QStringLiteral("Projects/2026/goals.md"), "- [ ] ship\n");
        source.write(QStringLiteral("Projects/Shared.md"), "shared\n");
        source.write(QStringLiteral("Archive/old.md"), "old\n");
        source.write(QStringLiteral("locked.md"), "locked\n");
        source.write(QStringLiteral("Projects/.hidden.md"), "hidden\n");
        const QString shared = source.path(QStringLiteral("Projects/Shared.md"));
        runTool(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:nobody:r"), shared});
        runTool(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.tag"), QStringLiteral("-v"), QStringLiteral("red"), shared});
        ::chmod(encodedRelocationPath(source.path(QStringLiteral("Archive"))).constData(), 0555);
        // Comes after the writes, as an immutable file can be neither written, renamed nor
        // unlinked. Setting the flag takes a privileged process on Linux.
        runTool(QStringLiteral("chattr"), {QStringLiteral("+i"), source.path(QStringLiteral("locked.md"))});
    }
    // Runs before the members delete their folders. The immutable flags go first, because chmod
    // fails on an immutable file; write permission follows, because an ordinary user cannot remove
    // entries of a read-only folder.
    ~Relocation() {
        runTool(QStringLiteral("chattr"), {QStringLiteral("-R"), QStringLiteral("-i"), source.root()});
        runTool(QStringLiteral("chattr"), {QStringLiteral("-R"), QStringLiteral("-i"), dir.path()});
        runTool(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), source.root(), dir.path()});
    }
    Relocation(const Relocation&) = delete;
    Relocation& operator=(const Relocation&) = delete;

    QString working() const { return target + QLatin1Char('/') + Records::workingFolderName(Records::sourceKey(source.root())); }
    NoteInventory sourceInventory() const { return Inventories::scan(source.root(), source.vault()); }
    void migrate(const std::function<void(int)>& afterStep = {}) {
        NoteRelocation::migrate(source.vault(), target, [this] { ++commits; }, afterStep);
    }
    // The target holds exactly the source: content, settings, access lists, attributes, flags.
    void expectTargetEqualsSource() const {
        EXPECT_FALSE(QFile::exists(working()));
        EXPECT_EQ(runTool(QStringLiteral("diff"), {QStringLiteral("-r"), source.root(), target}).exitCode, 0);
        EXPECT_EQ(accessLists(target), accessLists(source.root()));
        EXPECT_EQ(Inventories::scan(target, source.vault()), sourceInventory());
        EXPECT_EQ(relocatedModeOf(target), 0700);
    }
};

TEST(NoteVaultRelocation, MovesANestedVaultWithEverySettingAndLeavesTheSourceAsItWas) {
    Relocation relocation;
    const NoteInventory before = relocation.sourceInventory();
    QStringList published;
    LocalNoteVault vault = relocation.source.vault();
    vault.willPublish = [&](const QString& path) { published << path.section(QLatin1Char('/'), -1); };
    NoteRelocation::migrate(vault, relocation.target, [&] { ++relocation.commits; });

    EXPECT_EQ(relocation.commits, 1);
    relocation.expectTargetEqualsSource();
    EXPECT_TRUE(accessLists(relocation.target).contains("user:nobody:r--"));
    EXPECT_EQ(relocation.sourceInventory(), before);
    // The hook hears of top-level items only; nested ones travel with their folder. The listing
    // has no order to rely on, and sorting puts capitals before small letters.
    published.sort();
    EXPECT_EQ(published, (QStringList{"Archive", "Projects", "locked.md", "plan.md"}));
}

TEST(NoteVaultRelocation, RefusesNestedFoldersAndTargetsThatAreNotEmpty) {
    Relocation relocation;
    const QString parent = QFileInfo(relocation.source.root()).path();
    // Where case counts, NOTES is a folder of its own, yet it is refused because the nesting test
    // compares lower-case paths. Its inner folder is empty, so only that test can refuse it.
    const QString otherCase = parent + QStringLiteral("/NOTES");
    QDir().mkpath(otherCase + QStringLiteral("/inner"));
    // An empty folder inside the source, so the refusal comes from the nesting test and not from
    // items found there.
    QDir().mkpath(relocation.source.path(QStringLiteral("Projects/Sub")));
    for (const QString& target : {relocation.source.root(), relocation.source.path(QStringLiteral("Projects/Sub")), parent,
                                  otherCase, otherCase + QStringLiteral("/inner")}) {
        const QStringList before = QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(relocationCode([&] { NoteRelocation::migrate(relocation.source.vault(), target, [] {}); }), QStringLiteral("emptyTarget"))
            << target.toStdString();
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }

    struct Case {
        const char* name;
        bool folder;
        const char* code;
    };
    // Only a plain file named .DS_Store is overlooked; the migration then succeeds and the file
    // stays. A folder of that name blocks the target like a note does.
    const Case cases[] = {{"note.md", false, "emptyTarget"}, {".DS_Store", true, "emptyTarget"}, {".DS_Store", false, ""}};
    for (const Case& c : cases) {
        Relocation fresh;
        const QString item = fresh.target + QLatin1Char('/') + QString::fromLatin1(c.name);
        if (c.folder) {
            QDir().mkpath(item);
        } else {
            QFile(item).open(QIODevice::WriteOnly);
        }
        EXPECT_EQ(relocationCode([&] { fresh.migrate(); }), QString::fromLatin1(c.code)) << c.name;
        EXPECT_TRUE(QFileInfo::exists(item));
        EXPECT_EQ(fresh.commits, *c.code ? 0 : 1);
    }
}

TEST(NoteVaultRelocation, AnotherHolderOfTheWorkingFolderMakesItBusy) {
    Relocation relocation;
    NoteDirectoryMoves::makePrivateDirectory(relocation.working());
    QProcess holder;
    // flock runs the command once it has the lock, so the word ready proves the lock is held, and
    // cat keeps it until its input is closed.
    holder.start(QStringLiteral("flock"), {relocation.working(), QStringLiteral("-c"), QStringLiteral("echo ready; exec cat")});
    ASSERT_TRUE(holder.waitForReadyRead(60000));
    ASSERT_EQ(holder.readAllStandardOutput(), QByteArray("ready\n"));
    EXPECT_EQ(relocationCode([&] { relocation.migrate(); }), QStringLiteral("busy"));
    EXPECT_EQ(QDir(relocation.working()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // End of input ends cat and with it the lock, after which the same folder serves a normal run.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(60000));
    relocation.migrate();
    relocation.expectTargetEqualsSource();
}

// Runs a relocation in a child that is killed right after the given step (after the first item
// for publishing); whether that child had committed.
bool killedAfter(Relocation& relocation, int step, const QString& marker) {
    const LocalNoteVault vault = relocation.source.vault();
    // The child works on a copy of the test's memory, so a counter raised there would be lost; the
    // marker file is how the parent learns of a commit.
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            NoteRelocation::migrate(
                vault, relocation.target, [&] { QFile(marker).open(QIODevice::WriteOnly); },
                [step](int done) {
                    // SIGKILL cannot be caught: no destructor and no catch block of migrate runs,
                    // and the lock on the working folder is freed only because the kernel closes
                    // the descriptors.
                    if (done == step) {
                        ::kill(::getpid(), SIGKILL);
                    }
                });
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    // A child that was not killed leaves by _exit, which skips the destructors that would delete
    // the shared folders. Status 0 or 3 then means the step was never reached, and the check below
    // fails.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << step;
    return QFile::exists(marker);
}

TEST(NoteVaultRelocation, AKilledRunConvergesWhenRunAgainAfterEveryStep) {
    // These are exactly the numbers migrate reports. A number it does not report, such as 4, would
    // let the child finish and fail the signal check; a new step has to be added here to be
    // covered.
    for (const int step : {1, 2, 3, 5, 7, 8, 9, 10, 12, 14, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 28}) {
        SCOPED_TRACE(step);
        Relocation relocation;
        const NoteInventory before = relocation.sourceInventory();
        const QByteArray sourceLists = accessLists(relocation.source.root());
        const QString marker = relocation.dir.path() + QStringLiteral("/committed");
        const bool committed = killedAfter(relocation, step, marker);
        EXPECT_EQ(committed, step == 28);
        EXPECT_EQ(relocation.sourceInventory(), before);
        EXPECT_EQ(accessLists(relocation.source.root()), sourceLists);
        // After a commit there is nothing to run again: the working folder is gone and the full
        // target would be refused with emptyTarget.
        if (!committed) {
            relocation.migrate();
            EXPECT_EQ(relocation.commits, 1);
        }
        relocation.expectTargetEqualsSource();
        EXPECT_EQ(relocation.sourceInventory(), before);
    }
}

TEST(NoteVaultRelocation, PlacedItemsStayWhenTheSourceIsUnchangedAndAreSetAsideWhenItChanged) {
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change);
        Relocation relocation;
        killedAfter(relocation, 23, relocation.dir.path() + QStringLiteral("/committed"));
        // Listed without QDir::Hidden, so the hidden working folder does not count and the one
        // item placed remains.
        const QStringList placed = QDir(relocation.target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        ASSERT_EQ(placed.size(), 1);
        const QString placedIdentity = statusOfPath(relocation.target + QLatin1Char('/') + placed[0]).identity();
        if (change) {
            // Whichever item was placed first, these edits are enough: the journal's inventory is
            // compared with the source as a whole, so even an untouched Archive is set aside.
            relocation.source.write(QStringLiteral("plan.md"), "# plan, edited meanwhile\n");
            relocation.source.write(QStringLiteral("Projects/2026/goals.md"), "- [x] ship\n");
        }
        relocation.migrate([&](int step) {
            if (step == 14) {
                // After step 14 what stays in place is decided: kept, or set aside.
                const QStringList previous = QDir(relocation.working()).entryList({QStringLiteral("previous-*")}, QDir::Dirs | QDir::Hidden);
                // Looked at in the middle of the run, because the set-aside folder is deleted
                // before step 26 is reported.
                EXPECT_EQ(previous.size(), change ? 1 : 0);
            }
        });
        relocation.expectTargetEqualsSource();
        // Unchanged, the placed item is the very object placed before; changed, a fresh copy.
        const QString now = statusOfPath(relocation.target + QLatin1Char('/') + placed[0]).identity();
        EXPECT_EQ(now == placedIdentity, !change);
    }
}

TEST(NoteVaultRelocation, AFailureAfterLockingRollsBackAndTheNextRunFinishes) {
    Relocation relocation;
    LocalNoteVault vault = relocation.source.vault();
    int publishing = 0;
    vault.willPublish = [&](const QString&) {
        // The first item is in place and the target locked when the second call throws, which
        // sends migrate through its rollback.
        if (++publishing == 2) {
            throw NoteDiskError(QStringLiteral("failed"));
        }
    };
    EXPECT_EQ(relocationCode([&] { NoteRelocation::migrate(vault, relocation.target, [&] { ++relocation.commits; }); }), QStringLiteral("failed"));
    EXPECT_EQ(relocation.commits, 0);
    // The target has its own settings back; the item placed went to a set-aside folder.
    EXPECT_EQ(relocatedModeOf(relocation.target), 0755);
    EXPECT_EQ(QDir(relocation.target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    const QStringList previous = QDir(relocation.working()).entryList({QStringLiteral("previous-*")}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(previous.size(), 1);
    // The final mode 0700 differs from the target's 0755, which is why the placed item was taken
    // out instead of left for the next run.
    EXPECT_EQ(QDir(relocation.working() + QLatin1Char('/') + previous[0] + QStringLiteral("/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    // The proof describes a locked target and goes with the lock; the journal stays, and the next
    // run resumes from it.
    EXPECT_FALSE(QFile::exists(relocation.working() + QStringLiteral("/working-root.json")));
    EXPECT_TRUE(QFile::exists(relocation.working() + QStringLiteral("/migration.json")));

    // Uses a vault without the throwing hook. It finds no placed items, checks the set-aside one
    // against its receipt and copies all four again.
    relocation.migrate();
    EXPECT_EQ(relocation.commits, 1);
    relocation.expectTargetEqualsSource();
}

TEST(NoteVaultRelocation, DamagedRecordsAndForeignOwnersStopTheRunWithNothingMoved) {
    {
        Relocation relocation;
        NoteDirectoryMoves::makePrivateDirectory(relocation.working());
        const QString journal = relocation.working() + QStringLiteral("/migration.json");
        const QByteArray damaged = "{\"source\": \"cut off";
        QFile file(journal);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        // The target holds no items, yet the run does not start over: an unreadable journal ends
        // it before anything is written, and the bytes found must still be there.
        EXPECT_EQ(relocationCode([&] { relocation.migrate(); }), QStringLiteral("json"));
        EXPECT_EQ(QDir(relocation.target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{relocation.working().section(QLatin1Char('/'), -1)});
        QFile kept(journal);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);
        EXPECT_EQ(relocation.commits, 0);
    }
    {
        // A journal of another source is not ours to continue.
        Relocation relocation;
        NoteDirectoryMoves::makePrivateDirectory(relocation.working());
        // Well formed and with no entries, which agrees with the empty target, so the differing
        // source key is what stops the run.
        const NoteMigrationJournal foreign{QStringLiteral("1/2//elsewhere"), NotePermissions::read(relocation.source.root()),
                                           std::nullopt, {}};
        Records::writeRecord(relocation.working() + QStringLiteral("/migration.json"), Records::toJson(foreign));
        EXPECT_EQ(relocationCode([&] { relocation.migrate(); }), QStringLiteral("emptyTarget"));
        EXPECT_EQ(relocation.commits, 0);
    }
    {
        Relocation relocation;
        ASSERT_EQ(::chown(encodedRelocationPath(relocation.target).constData(), 65534, 65534), 0);
        EXPECT_EQ(relocationCode([&] { relocation.migrate(); }), QStringLiteral("permissions"));
        EXPECT_EQ(QDir(relocation.working()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(QDir(relocation.target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
    {
        // A working folder somebody opened to the group is not trusted.
        Relocation relocation;
        NoteDirectoryMoves::makePrivateDirectory(relocation.working());
        ASSERT_EQ(::chmod(encodedRelocationPath(relocation.working()).constData(), 0750), 0);
        EXPECT_EQ(relocationCode([&] { relocation.migrate(); }), QStringLiteral("emptyTarget"));
    }
    {
        // An ended lease stops the run before anything is made.
        Relocation relocation;
        // Fetched while the lease is still valid, so the refusal comes from the access check at
        // the start of migrate.
        const LocalNoteVault vault = relocation.source.vault();
        relocation.source.lease->end();
        EXPECT_EQ(relocationCode([&] { NoteRelocation::migrate(vault, relocation.target, [] {}); }), QStringLiteral("signin"));
        EXPECT_FALSE(QFile::exists(relocation.working()));
    }
}

// Every object below a folder with its inode and mode, so a run that moved, replaced or
// changed anything shows.
QByteArray treeState(const QString& folder) {
    return runTool(QStringLiteral("find"), {folder, QStringLiteral("-printf"), QStringLiteral("%P %i %m\\n")}).output;
}

TEST(NoteVaultRelocation, DamagedRecordsOfAnInterruptedRunStopItWithNothingMoved) {
    struct Case {
        const char* record;  // inside the working folder
        const char* content;
        const char* code;  // empty: the run goes on and finishes
    };
    // Cut-off text, a wrong top-level type and a wrong field type all give json. The record with
    // "../plan.md" parses, but its name leads out of the folder and gives invalid.
    const Case cases[] = {
        {"migration.json", "{\"source\": \"cut off", "json"},
        {"migration.json", "[]", "json"},
        {"directory-move.json", "{\"from\": 5", "json"},
        {"directory-move.json", "{\"from\": 5, \"to\": \"plan.md\", \"identity\": \"1.2.0.0\", \"access\": {}}", "json"},
        {"directory-move.json",
         "{\"from\": \"../plan.md\", \"to\": \"plan.md\", \"identity\": \"1.2.0.0\", "
         "\"access\": {\"mode\": 420, \"owner\": 0, \"group\": 0, \"acl\": \"\"}}",
         "invalid"},
        {"previous-0D1C2B3A-4F5E-4A6B-8C7D-9E0F1A2B3C4D/receipt.json", "[\"cGxhbi5tZA==\"", "json"},
        // A damaged proof of the locked target only means there is no proof.
        {"working-root.json", "{\"identity\": ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.content);
        Relocation relocation;
        // Leaves the target locked with one item placed, and a real journal and proof beside it,
        // so the damaged record is met by a run with something to lose.
        killedAfter(relocation, 23, relocation.dir.path() + QStringLiteral("/committed"));
        const NoteInventory source = relocation.sourceInventory();
        const QString record = relocation.working() + QLatin1Char('/') + QString::fromLatin1(c.record);
        QDir().mkpath(QFileInfo(record).path());
        if (QString::fromLatin1(c.record).startsWith(QLatin1String("previous-"))) {
            // A set-aside folder whose items are there but whose receipt is damaged.
            QDir().mkpath(QFileInfo(record).path() + QStringLiteral("/files"));
            QFile item(QFileInfo(record).path() + QStringLiteral("/files/plan.md"));
            ASSERT_TRUE(item.open(QIODevice::WriteOnly));
            item.write("# plan\n");
        }
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        // Taken after the damage is done, so any difference comes from the second run.
        const QByteArray before = treeState(relocation.target);

        EXPECT_EQ(relocationCode([&] { relocation.migrate(); }), QString::fromLatin1(c.code));
        EXPECT_EQ(relocation.sourceInventory(), source);
        // With no proof the locked settings count as the target's own; the run still ends with
        // 0700, the mode of the source root.
        if (!*c.code) {
            EXPECT_EQ(relocation.commits, 1);
            relocation.expectTargetEqualsSource();
            continue;
        }
        EXPECT_EQ(relocation.commits, 0);
        EXPECT_EQ(treeState(relocation.target), before);
        QFile kept(record);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray(c.content));
    }
}

}  // namespace
}  // namespace brimvale
