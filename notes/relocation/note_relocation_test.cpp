/*
 * Tests the relocation records and the folder inventories against real temporary folders. The
 * record tests write JSON, parse it back and feed damaged values to the readers. The inventory
 * tests scan a tree, change or copy it, scan again and compare the two maps, so they rest on the
 * equality of NoteMigrationEntry. Settings that Qt does not cover are made and read with setfattr,
 * setfacl, getfacl and diff, which must be installed, on a file system that takes user attributes
 * and access lists.
 */
#include "notes/relocation/note_inventory.h"
#include "notes/relocation/note_relocation_records.h"

#include "core/json_error.h"
#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_vault_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace brimvale {
namespace {

using nlohmann::json;
using testing::NoteVaultFolder;
using testing::runTool;
namespace Records = NoteRelocationRecords;
namespace Inventories = NoteInventories;

// Returns the code of a NoteDiskError, or an empty string when the call returns normally, so
// comparing with "" asserts success. Any other exception passes through and fails the test.
QString diskCode(const std::function<void()>& call) {
    try {
        call();
    } catch (const NoteDiskError& error) {
        return error.code();
    }
    return {};
}

TEST(NoteRelocationRecords, AJournalOfOneEmptyFolderHasOnePairAndNoAttributes) {
    NoteVaultFolder folder;
    ASSERT_TRUE(QDir(folder.root()).mkdir(QStringLiteral("A")));
    // The mode is set explicitly because the one mkdir gives depends on the process's umask.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path(QStringLiteral("A"))).constData(), 0755), 0);
    const NoteMigrationJournal journal{Records::sourceKey(folder.root()), NotePermissions::read(folder.root()), std::nullopt,
                                       Inventories::scan(folder.root(), folder.vault())};
    const json written = Records::toJson(journal);
    // One entry takes two elements, its key and its value.
    ASSERT_EQ(written["entries"].size(), 2u);
    // "A" is the single byte 0x41, which is "QQ==" in Base64.
    EXPECT_EQ(written["entries"][0], json("QQ=="));
    const json& entry = written["entries"][1];
    EXPECT_EQ(entry["directory"], json(true));
    EXPECT_EQ(entry["digest"], json(""));
    // 0755 is 7 * 64 + 5 * 8 + 5 = 493.
    EXPECT_EQ(entry["permissions"]["mode"], json(493));
    // A scan records the flags even when none is set, so the member is present with 0.
    EXPECT_EQ(entry["lockingFlags"], json(0));
    EXPECT_FALSE(entry.contains("attributes"));
    EXPECT_FALSE(written.contains("targetPermissions"));

    // Going through text, not just the json value, also covers what dump and parse do to the
    // record.
    const NoteMigrationJournal read = Records::journalFromJson(json::parse(written.dump()));
    EXPECT_EQ(read.entries, journal.entries);
    EXPECT_EQ(read.sourcePermissions, journal.sourcePermissions);
    EXPECT_FALSE(read.targetPermissions);
    EXPECT_EQ(Records::toJson(read), written);
}

TEST(NoteRelocationRecords, TheWorkingFolderIsNamedAfterTheSourceAlone) {
    NoteVaultFolder folder;
    const QString key = Records::sourceKey(folder.root());
    // The separator after the inode meets the leading slash of the absolute path.
    EXPECT_TRUE(key.contains(QStringLiteral("//")));
    EXPECT_TRUE(key.endsWith(QDir(folder.root()).canonicalPath()));
    const QString name = Records::workingFolderName(key);
    EXPECT_EQ(name.size(), 42);
    EXPECT_TRUE(name.startsWith(QStringLiteral(".brimvale-migrate-")));
    // The added "/." is resolved away, so another spelling of the folder leads to the same name.
    EXPECT_EQ(Records::workingFolderName(Records::sourceKey(folder.root() + QStringLiteral("/."))), name);
    // A fixed key with a fixed result pins the format: a change to the hash, its length or the
    // prefix would stop a later run from finding a working folder that an earlier one made.
    EXPECT_EQ(Records::workingFolderName(QStringLiteral("1/2//a")), QStringLiteral(".brimvale-migrate-646c06aed2abb9fd2738f53f"));
}

TEST(NoteRelocationRecords, DamagedRecordsAreRefusedAndNothingIsMadeUp) {
    // 448 is 0700 in decimal.
    const json permissions{{"mode", 448}, {"owner", 0}, {"group", 0}, {"acl", ""}};
    struct Case {
        json record;
        const char* what;
    };
    // These records have the right members and types, so the check of the path components is what
    // refuses them.
    const Case moves[] = {
        {json{{"from", "W/payload/a"}, {"to", "../a"}, {"identity", "x"}, {"access", permissions}}, "a .. component"},
        {json{{"from", "W//a"}, {"to", "a"}, {"identity", "x"}, {"access", permissions}}, "an empty component"},
        {json{{"from", "./a"}, {"to", "a"}, {"identity", "x"}, {"access", permissions}}, "a . component"},
    };
    for (const Case& c : moves) {
        EXPECT_EQ(diskCode([&] { Records::directoryMoveFromJson(c.record); }), QStringLiteral("invalid")) << c.what;
    }
    // These fail while the members are read, so the error is JsonError and not the "invalid" of
    // the cases above. The mode of -1 does not fit the unsigned field and must not wrap round to
    // 65535.
    const Case damaged[] = {
        {json::array(), "not an object"},
        {json{{"to", "a"}, {"identity", "x"}, {"access", permissions}}, "no from"},
        {json{{"from", "a"}, {"to", "b"}, {"identity", 3}, {"access", permissions}}, "a number for a string"},
        {json{{"from", "a"}, {"to", "b"}, {"identity", "x"}, {"access", {{"mode", -1}, {"owner", 0}, {"group", 0}, {"acl", ""}}}},
         "a negative mode"},
    };
    for (const Case& c : damaged) {
        EXPECT_THROW(Records::directoryMoveFromJson(c.record), ::brimvale::json::JsonError) << c.what;
    }
    // A key without an entry makes the count odd.
    EXPECT_THROW(Records::inventoryFromJson(json::array({"QQ=="})), ::brimvale::json::JsonError);
    // The count is even here, so reading gets as far as the key, whose space and "!" are not
    // Base64 characters.
    EXPECT_THROW(Records::inventoryFromJson(json::array({"not base64!", json::object()})), ::brimvale::json::JsonError);
    // A fraction is refused, not cut down to 1.
    EXPECT_THROW(Records::workingRootFromJson(json{{"identity", "x"}, {"seconds", 1.5}, {"nanoseconds", 0}}), ::brimvale::json::JsonError);

    // A move recorded without locking flags keeps none; the members of others are ignored.
    const NoteDirectoryMove move = Records::directoryMoveFromJson(
        json{{"from", "W/payload/a"}, {"to", "a"}, {"identity", "x"}, {"access", permissions}, {"later", true}});
    // Unset must not turn into 0, which would claim that the flags were looked at.
    EXPECT_FALSE(move.lockingFlags);
    EXPECT_FALSE(Records::toJson(move).contains("lockingFlags"));
}

TEST(NoteInventory, RecordsWhatCountsAndNothingElse) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("plan.md"), "plan");
    // The same bytes as plan.md, so the attribute set below has to be what tells the two entries
    // apart.
    folder.write(QStringLiteral("same.md"), "plan");
    folder.write(QStringLiteral(".DS_Store"), "finder");
    folder.write(QStringLiteral("Work/Skip/.DS_Store"), "finder");
    // A folder named ".DS_Store" is recorded with its content; the exception is for regular files.
    folder.write(QStringLiteral("Work/.DS_Store/inside.md"), "x");
    // "Skip" is excluded at the top level alone, so this one stays while the next is left out.
    folder.write(QStringLiteral("Work/Skip/note.md"), "kept below the top");
    folder.write(QStringLiteral("Skip/note.md"), "left out");
    ASSERT_EQ(runTool(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.tag"), QStringLiteral("-v"),
                                                   QStringLiteral("red"), folder.path(QStringLiteral("same.md"))})
                  .exitCode,
              0);

    const NoteInventory first = Inventories::scan(folder.root(), folder.vault(), QStringLiteral("Skip"));
    QStringList keys;
    for (const auto& [key, entry] : first) {
        keys << QString::fromUtf8(key);
    }
    // Keys sort by byte: "W" (0x57) comes before "p" (0x70), and within Work "." (0x2E) before "S"
    // (0x53).
    EXPECT_EQ(keys, (QStringList{"Work", "Work/.DS_Store", "Work/.DS_Store/inside.md", "Work/Skip", "Work/Skip/note.md",
                                 "plan.md", "same.md"}));
    const NoteMigrationEntry& plan = first.at("plan.md");
    const NoteMigrationEntry& same = first.at("same.md");
    // A SHA-256 digest has 32 bytes, which Base64 turns into 44 characters with its padding.
    EXPECT_EQ(plan.digest.size(), 44);
    EXPECT_EQ(plan.digest, same.digest);
    // A file without attributes has the optional unset, not an empty map. The two would compare as
    // different.
    EXPECT_FALSE(plan.attributes);
    EXPECT_TRUE(same.attributes);
    EXPECT_NE(plan, same);

    // Times do not count; bytes, mode and attributes do.
    struct utimbuf times {1000000000, 1000000000};
    ASSERT_EQ(::utime(QFile::encodeName(folder.path(QStringLiteral("plan.md"))).constData(), &times), 0);
    EXPECT_EQ(Inventories::scan(folder.root(), folder.vault(), QStringLiteral("Skip")), first);
    // One change each to content, mode and attribute. The new content has the length of the old,
    // so comparing sizes would not notice it.
    const std::function<void()> changes[] = {
        [&] { folder.write(QStringLiteral("plan.md"), "plaN"); },
        [&] { ::chmod(QFile::encodeName(folder.path(QStringLiteral("plan.md"))).constData(), 0600); },
        [&] {
            runTool(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.tag"), QStringLiteral("-v"),
                                                 QStringLiteral("blue"), folder.path(QStringLiteral("same.md"))});
        },
    };
    NoteInventory before = first;
    for (const auto& change : changes) {
        change();
        const NoteInventory after = Inventories::scan(folder.root(), folder.vault(), QStringLiteral("Skip"));
        EXPECT_NE(after, before);
        // Each change is measured against the state just before it; against the first scan, the
        // later ones would pass on the strength of the first change.
        before = after;
    }
}

TEST(NoteInventory, CloudPlaceholderNamesAndLinksStopTheScan) {
    struct Case {
        const char* name;
        bool link;
        const char* code;
    };
    // A placeholder is a dot, at least one character and then ".icloud". ".icloud" has nothing in
    // between and ".iicloud" lacks the second dot, so both are ordinary files and the scan
    // succeeds.
    const Case cases[] = {
        {"Deep/.plan.md.icloud", false, "pending"}, {".icloud", false, ""},      {".a.icloud", false, "pending"},
        {".iicloud", false, ""},                    {"link.md", true, "unsupported"},
    };
    for (const Case& c : cases) {
        // A refused item ends the whole scan, so each case has a folder of its own.
        NoteVaultFolder folder;
        const QString name = QString::fromUtf8(c.name);
        if (c.link) {
            ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), folder.path(name)));
        } else {
            // The file is empty because the name alone marks a placeholder.
            folder.write(name, "");
        }
        EXPECT_EQ(diskCode([&] { Inventories::scan(folder.root(), folder.vault()); }), QString::fromUtf8(c.code)) << c.name;
    }
}

TEST(NoteInventory, ComparesByTopLevelNamesAndCompletesOldRecords) {
    const NoteMigrationEntry file{false, {0644, 0, 0, {}}, QStringLiteral("d"), std::nullopt, 0};
    NoteMigrationEntry unflagged = file;
    // An entry as an older record holds it, with the flags unknown.
    unflagged.lockingFlags.reset();
    const NoteInventory recorded{{"a", unflagged}, {"b", file}, {"b/c", file}};
    const NoteInventory fresh{{"a", file}};

    // Nothing present means no top-level name to compare, so it matches whatever was recorded.
    EXPECT_TRUE(Inventories::matchesOnTopLevelNames({}, recorded));
    // The entries for "a" differ in one point: unset flags are not equal to 0.
    EXPECT_FALSE(Inventories::matchesOnTopLevelNames(fresh, recorded));
    const NoteInventory filled = Inventories::fillLockingFlags(recorded, fresh);
    // "a" has now taken 0 from the fresh scan. The recorded "b" is not held against `fresh`, which
    // has no such name.
    EXPECT_TRUE(Inventories::matchesOnTopLevelNames(fresh, filled));
    // The folder "b" is present but "b/c" is not, and a top-level item has to match with
    // everything below it.
    EXPECT_FALSE(Inventories::matchesOnTopLevelNames(NoteInventory{{"b", file}}, filled));
    EXPECT_EQ(Inventories::entriesUnder(filled, "b").size(), 2u);
    EXPECT_EQ(Inventories::excludeNames(filled, {"b"}).size(), 1u);

    // A folder's content sorts before a sibling whose name extends the folder's with a digit.
    const NoteInventory order{{"a0", file}, {"a/x", file}, {"a", file}};
    QList<QByteArray> keys;
    for (const auto& [key, entry] : order) {
        keys << key;
    }
    // "/" is 0x2F and "0" is 0x30, so "a/x" sorts before "a0".
    EXPECT_EQ(keys, (QList<QByteArray>{"a", "a/x", "a0"}));
}

TEST(NoteInventory, ACopyHoldsExactlyWhatTheInventorySays) {
    NoteVaultFolder source;
    QTemporaryDir target;
    source.write(QStringLiteral("Read only/inside.md"), "inside");
    source.write(QStringLiteral("Shared/plan.md"), "# plan\n");
    const QString plan = source.path(QStringLiteral("Shared/plan.md"));
    ASSERT_EQ(runTool(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:nobody:r"), plan}).exitCode, 0);
    ASSERT_EQ(runTool(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.tag"), QStringLiteral("-v"),
                                                   QStringLiteral("red"), plan})
                  .exitCode,
              0);
    // A folder that its owner cannot write to: the copy has to put inside.md in place before it
    // gives the new folder this mode.
    ASSERT_EQ(::chmod(QFile::encodeName(source.path(QStringLiteral("Read only"))).constData(), 0555), 0);

    const NoteInventory inventory = Inventories::scan(source.root(), source.vault());
    Inventories::copyEntries(inventory, source.root(), target.path(), source.vault());
    NoteVaultFolder unused;
    // The second fixture just lends its lease; the vault itself is rooted at the copy.
    const LocalNoteVault copyVault = LocalNoteVault::make(target.path(), unused.lease);
    // Equal inventories cover content, modes, access lists, attributes and flags at once. The
    // tools below check content and access lists without relying on the scan.
    EXPECT_EQ(Inventories::scan(target.path(), copyVault), inventory);
    EXPECT_EQ(runTool(QStringLiteral("diff"), {QStringLiteral("-r"), source.root(), target.path()}).exitCode, 0);
    const auto accessLists = [](const QString& folder) {
        // The -c option drops the header with the file names, so listings of two different roots
        // can be compared as text.
        return runTool(QStringLiteral("getfacl"), {QStringLiteral("-c"), QStringLiteral("-R"), folder}).output;
    };
    // Shows that the access list was really set, so the comparison that follows is not one of two
    // plain listings.
    EXPECT_TRUE(accessLists(source.path(QStringLiteral("Shared"))).contains("user:nobody:r--"));
    EXPECT_EQ(accessLists(target.filePath(QStringLiteral("Shared"))), accessLists(source.path(QStringLiteral("Shared"))));

    // Nothing is ever replaced.
    EXPECT_ANY_THROW(Inventories::copyEntries(inventory, source.root(), target.path(), source.vault()));

    // An ended lease stops the copy before anything is made.
    QTemporaryDir another;
    // The vault is taken while the lease is still valid, so the copy is what meets the ended
    // lease.
    const LocalNoteVault vault = source.vault();
    source.lease->end();
    EXPECT_EQ(diskCode([&] { Inventories::copyEntries(inventory, source.root(), another.path(), vault); }),
              QStringLiteral("signin"));
    EXPECT_TRUE(QDir(another.path()).isEmpty());
    ::chmod(QFile::encodeName(source.path(QStringLiteral("Read only"))).constData(), 0755);
    ::chmod(QFile::encodeName(target.filePath(QStringLiteral("Read only"))).constData(), 0755);
}

}  // namespace
}  // namespace brimvale
