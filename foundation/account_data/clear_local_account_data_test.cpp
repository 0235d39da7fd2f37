/*
 * Runs clearLocalAccountData against a fake keychain, the standard settings and files under a
 * temporary home, and checks what goes as well as what must stay. The fixture fills all three
 * places with data of account u1 of production next to look-alike accounts, and one shared check
 * then compares what is left. The tests that make a step throw look at how far the run came, then
 * call it again to show that a second run finishes the rest.
 */
#include "foundation/account_data/clear_local_account_data.h"

#include "core/data_folder.h"
#include "core/file_error.h"
#include "core/user_defaults.h"
#include "foundation/account_data/account_host_memory.h"
#include "foundation/secure_storage/secure_storage_error.h"
#include "foundation/secure_storage/system_keychain_data_store.h"
#include "platform/keychain/fake_keychain.h"
#include "platform/keychain/keychain_status.h"
#include "testing/support/temporary_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Op = FakeKeychain::Operation;
namespace status = keychain_status;

const QString kClearService = QStringLiteral("com.brimvale.tests");
const QString kProduction = QStringLiteral("production");
const QString kHostCodes = QStringLiteral("account-host-codes-v1-production");
const QString kDigest = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");

class ClearLocalAccountDataTest : public ::testing::Test {
protected:
    LocalAccountDataPlaces places() {
        // The lambda holds its own reference to the fake keychain, so all stores it makes work on
        // the same items. clear() builds the places anew for each call, which is how a test that
        // replaces keychain_ gets the new one used.
        return {[keychain = keychain_](const QString& name) -> std::unique_ptr<SecureDataStore> {
                    return std::make_unique<SystemKeychainDataStore>(kClearService, name,
                                                                     QStringLiteral("Brimvale"), keychain);
                },
                UserDefaults::standard(), tasksFolder()};
    }
    void clear(const QString& userID, bool includingHostPairingCode = false,
               const QString& environment = kProduction) {
        clearLocalAccountData(userID, environment, includingHostPairingCode, places());
    }

    QString tasksFolder() const { return dataPath(u"Tasks"); }
    QString task(const QString& name) const { return tasksFolder() + QLatin1Char('/') + name; }
    // Creates the parent folders first, so a name with slashes works too. A failed ASSERT_TRUE
    // returns from this helper only; the test goes on with the failure recorded.
    void writeFile(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }

    void putItem(const QString& name, const QByteArray& data = "x") {
        keychain_->putItem(kClearService, name, QStringLiteral("Brimvale"), data);
    }
    bool hasItem(const QString& name) const { return keychain_->item(kClearService, name).has_value(); }
    // An absent item gives nullopt, which differs from an item with empty data.
    std::optional<QByteArray> item(const QString& name) const {
        const auto found = keychain_->item(kClearService, name);
        return found ? std::optional(found->data) : std::nullopt;
    }

    UserDefaults& defaults() { return UserDefaults::standard(); }

    // Every kind of data for account u1 of production, and the same for accounts whose
    // identifier begins like it, for another environment and for all accounts.
    void fillForSeveralAccounts() {
        // "production-u1.json.part" begins with the whole name of u1's snapshot, so removing by
        // prefix would wrongly take it.
        for (const char* name : {"production-u1.json", "production-u10.json", "production-u1-x.json",
                                 "staging-u1.json", "production-u1.json.part"}) {
            writeFile(task(QString::fromLatin1(name)));
        }
        // Keys are the user identifier, a slash and the host. The slash is what tells "u1/" from
        // "u10/" and "u1-x/", and u1 has two hosts so that removing just the first match is
        // noticed.
        putItem(kHostCodes, R"({"u1/h1":{"code":"111111"},"u1/h2":{"code":"222222"},)"
                            R"("u10/h1":{"code":"333333"},"u1-x/h1":{"code":"444444"}})");
        putItem(QStringLiteral("account-host-codes-v1-staging"), R"({"u1/h1":{"code":"555555"}})");
        for (const char* scope : {"production-u1", "production-u10", "production-u1-x", "staging-u1"}) {
            putItem(QStringLiteral("last-local-device-") + QString::fromLatin1(scope));
            putItem(QStringLiteral("local-devices-") + QString::fromLatin1(scope));
        }
        putItem(QStringLiteral("host-pairing-code"), "123456");
        // This item is named by the environment alone, with no user in it, and has to survive the
        // run.
        putItem(QStringLiteral("account-session-v1-production"));
        for (const QString& key : endedKeys()) {
            defaults().setStringList(key, {QStringLiteral("session-1")});
        }
        defaults().setString(QStringLiteral("app.language"), QStringLiteral("fr"));
    }

    // The order matters: the first two keys are u1's in production, and
    // expectOnlyU1OfProductionGone() goes by these positions. "internet-ended-v3-production-u1-x-"
    // also begins with u1's prefix, so a prefix match is not enough; what follows the prefix
    // decides. For u1 that is kDigest or nothing, for the other account it starts with "x-". A new
    // key of another account belongs after the first two.
    static QStringList endedKeys() {
        return {QStringLiteral("internet-ended-v3-production-u1-") + kDigest,
                QStringLiteral("internet-ended-v3-production-u1-"),
                QStringLiteral("internet-ended-v3-production-u10-") + kDigest,
                QStringLiteral("internet-ended-v3-production-u1-x-") + kDigest,
                QStringLiteral("internet-ended-v3-production-u1-x-"),
                QStringLiteral("internet-ended-v3-staging-u1-") + kDigest,
                QStringLiteral("internet-ended-v3--") + kDigest};
    }

    // Compares the state left by fillForSeveralAccounts() and a run for u1. It leaves out the host
    // pairing code, since that depends on the flag each test passes.
    void expectOnlyU1OfProductionGone() {
        EXPECT_FALSE(QFile::exists(task(QStringLiteral("production-u1.json"))));
        for (const char* name :
             {"production-u10.json", "production-u1-x.json", "staging-u1.json", "production-u1.json.part"}) {
            EXPECT_TRUE(QFile::exists(task(QString::fromLatin1(name)))) << name;
        }
        // The comparison is byte for byte, so it also fixes the order of the keys in the rewritten
        // item: "u1-x/h1" now precedes "u10/h1", as "-" sorts before "0", although they were
        // stored the other way round.
        EXPECT_EQ(item(kHostCodes),
                  QByteArray(R"({"u1-x/h1":{"code":"444444"},"u10/h1":{"code":"333333"}})"));
        EXPECT_EQ(item(QStringLiteral("account-host-codes-v1-staging")),
                  QByteArray(R"({"u1/h1":{"code":"555555"}})"));
        EXPECT_FALSE(hasItem(QStringLiteral("last-local-device-production-u1")));
        EXPECT_FALSE(hasItem(QStringLiteral("local-devices-production-u1")));
        for (const char* scope : {"production-u10", "production-u1-x", "staging-u1"}) {
            EXPECT_TRUE(hasItem(QStringLiteral("last-local-device-") + QString::fromLatin1(scope))) << scope;
            EXPECT_TRUE(hasItem(QStringLiteral("local-devices-") + QString::fromLatin1(scope))) << scope;
        }
        EXPECT_TRUE(hasItem(QStringLiteral("account-session-v1-production")));
        const QStringList keys = endedKeys();
        EXPECT_FALSE(defaults().contains(keys[0]));
        EXPECT_FALSE(defaults().contains(keys[1]));
        // Skips the two keys of u1 checked above; the other five must still be there.
        for (const QString& key : keys.mid(2)) {
            EXPECT_TRUE(defaults().contains(key)) << key.toStdString();
        }
        EXPECT_EQ(defaults().stringValue(QStringLiteral("app.language")), QStringLiteral("fr"));
    }

    testing::TemporaryHome home_;
    std::shared_ptr<FakeKeychain> keychain_ = std::make_shared<FakeKeychain>();
};

TEST_F(ClearLocalAccountDataTest, RemovesTheAccountsDataAndNothingOfAccountsThatShareItsBeginning) {
    fillForSeveralAccounts();
    clear(QStringLiteral("u1"));
    expectOnlyU1OfProductionGone();
    EXPECT_EQ(item(QStringLiteral("host-pairing-code")), QByteArray("123456"));

    // The second run finds nothing of u1 left and must neither throw nor touch the neighbours.
    clear(QStringLiteral("u1"));
    expectOnlyU1OfProductionGone();
}

TEST_F(ClearLocalAccountDataTest, RemovesThePairingCodeOnlyWhenAsked) {
    putItem(QStringLiteral("host-pairing-code"), "123456");
    clear(QStringLiteral("u1"), false);
    EXPECT_TRUE(hasItem(QStringLiteral("host-pairing-code")));
    clear(QStringLiteral("u1"), true);
    EXPECT_FALSE(hasItem(QStringLiteral("host-pairing-code")));
    EXPECT_NO_THROW(clear(QStringLiteral("u1"), true)) << "an absent code counts as removed";
}

TEST_F(ClearLocalAccountDataTest, SucceedsWhenThereIsNothingToRemove) {
    ASSERT_FALSE(QFile::exists(tasksFolder()));
    EXPECT_NO_THROW(clear(QStringLiteral("u1"), true));
    // Looking for a snapshot must not create the folder, and clearing the ended sessions must not
    // leave an empty list in the settings.
    EXPECT_FALSE(QFile::exists(tasksFolder()));
    EXPECT_TRUE(defaults().allKeys().isEmpty());
}

// The identifier becomes part of a file name, so "x/../../victim" would give
// "production-x/../../victim.json", which leads from the tasks folder to victim.json in the folder
// above. Such identifiers must skip the snapshot step without an error, while the remaining steps
// still run for them.
TEST_F(ClearLocalAccountDataTest, IdentifiersThatAreNotPlainNamesNeverReachTheFileSystem) {
    const QString outside = dataFolder() + QStringLiteral("/victim.json");
    const QString userIDs[] = {
        QStringLiteral("x/../../victim"),
        QStringLiteral("../x"),
        QStringLiteral("a/b"),
        QStringLiteral(".."),
        QStringLiteral("u1.json"),
        QStringLiteral("a b"),
        QStringLiteral("\u00fc"),
        QStringLiteral("u1\n"),
        QString(),
        QString(129, QLatin1Char('a')),
    };
    for (const QString& userID : userIDs) {
        SCOPED_TRACE(userID.toStdString());
        writeFile(outside);
        writeFile(task(QStringLiteral("production-") + userID + QStringLiteral(".json")));
        // The empty identifier would lead to exactly this file name.
        writeFile(task(QStringLiteral("production-.json")));
        // The encoder builds the JSON here because identifiers such as "u1\n" need escaping, which
        // a handwritten literal would have to repeat. The entry of u2 shows that the rest of the
        // item is kept.
        putItem(kHostCodes,
                AccountHostMemory::encode({{userID + QStringLiteral("/h1"), {QStringLiteral("111111")}},
                                           {QStringLiteral("u2/h1"), {QStringLiteral("222222")}}}));
        putItem(QStringLiteral("last-local-device-production-") + userID);

        EXPECT_NO_THROW(clear(userID));

        EXPECT_TRUE(QFile::exists(outside));
        EXPECT_TRUE(QFile::exists(task(QStringLiteral("production-") + userID + QStringLiteral(".json"))));
        EXPECT_TRUE(QFile::exists(task(QStringLiteral("production-.json"))));
        EXPECT_EQ(item(kHostCodes), QByteArray(R"({"u2/h1":{"code":"222222"}})"))
            << "the other steps still run";
        // Item names are not paths, so the rule for file names does not hold this step back.
        EXPECT_FALSE(hasItem(QStringLiteral("last-local-device-production-") + userID));
    }
    // The longest plain name is still accepted.
    const QString longest(128, QLatin1Char('a'));
    writeFile(task(QStringLiteral("production-") + longest + QStringLiteral(".json")));
    clear(longest);
    EXPECT_FALSE(QFile::exists(task(QStringLiteral("production-") + longest + QStringLiteral(".json"))));
}

// Here the user identifier is plain and the environment name carries the slashes. "../victim" and
// "x/../../victim" both lead to victim-u1.json above the tasks folder; "x/victim" stays below it
// but in a subfolder, and that file must be kept as well.
TEST_F(ClearLocalAccountDataTest, APathLeavingTheTasksFolderIsNeverRemoved) {
    const QString outside = dataFolder() + QStringLiteral("/victim-u1.json");
    writeFile(outside);
    writeFile(task(QStringLiteral("x/victim-u1.json")));
    for (const char* environment : {"../victim", "x/../../victim", "x/victim"}) {
        EXPECT_NO_THROW(clear(QStringLiteral("u1"), false, QString::fromLatin1(environment))) << environment;
    }
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(task(QStringLiteral("x/victim-u1.json"))));
}

TEST_F(ClearLocalAccountDataTest, ASnapshotThatCannotBeRemovedStopsTheRunAndARetryFinishes) {
    fillForSeveralAccounts();
    const QString snapshot = task(QStringLiteral("production-u1.json"));
    // A folder with a file in it takes the snapshot's place, so removing it as a file fails with
    // "Is a directory".
    QFile::remove(snapshot);
    writeFile(snapshot + QStringLiteral("/inside"));

    try {
        clear(QStringLiteral("u1"));
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), snapshot);
        EXPECT_EQ(error.message(),
                  QStringLiteral("The file \"%1\" could not be removed (Is a directory).").arg(snapshot));
    }
    EXPECT_TRUE(hasItem(QStringLiteral("last-local-device-production-u1"))) << "later steps are not run";
    EXPECT_TRUE(defaults().contains(endedKeys()[0]));

    // Puts a plain file back under the same name, so the retry has a snapshot it can remove.
    QDir(snapshot).removeRecursively();
    writeFile(snapshot);
    clear(QStringLiteral("u1"));
    expectOnlyU1OfProductionGone();
}

// Fails one keychain operation at a time and checks which steps were done before it and which were
// not reached.
TEST_F(ClearLocalAccountDataTest, SecureStoreFailuresEndTheRunAtTheirStep) {
    struct Case {
        Op operation;
        QString item;
        // Whether u1's "local-devices-" item is still there after the failed run. It is gone only
        // when the pairing code fails, since that step comes after it; in the other cases the run
        // ends before or at its removal.
        bool workspaceItemKept;
    };
    const Case cases[] = {
        {Op::Read, kHostCodes, true},
        {Op::Update, kHostCodes, true},
        {Op::Remove, QStringLiteral("last-local-device-production-u1"), true},
        {Op::Remove, QStringLiteral("local-devices-production-u1"), true},
        {Op::Remove, QStringLiteral("host-pairing-code"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        // A new keychain for each case keeps items and call records of the previous one out. The
        // files and settings are shared, so fillForSeveralAccounts() writes them again.
        keychain_ = std::make_shared<FakeKeychain>();
        fillForSeveralAccounts();
        keychain_->failNext(c.operation, status::kInteractionNotAllowed, c.item);
        try {
            clear(QStringLiteral("u1"), true);
            // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const SecureStorageError& error) {
            EXPECT_EQ(error.status(), status::kInteractionNotAllowed);
        }
        EXPECT_FALSE(QFile::exists(task(QStringLiteral("production-u1.json")))) << "the first step is done";
        EXPECT_EQ(hasItem(QStringLiteral("local-devices-production-u1")), c.workspaceItemKept);
        EXPECT_TRUE(defaults().contains(endedKeys()[0])) << "the last step is not reached";

        // The prepared failure is used up by the first run, so this one passes the same step and
        // completes.
        clear(QStringLiteral("u1"), true);
        expectOnlyU1OfProductionGone();
        EXPECT_FALSE(hasItem(QStringLiteral("host-pairing-code")));
    }
}

// Content that does not parse cannot be searched for u1's hosts. It must not block the removal of
// the account either, so the run goes on to the later steps.
TEST_F(ClearLocalAccountDataTest, UnreadableRememberedHostsAreMovedAsideAndTheRunFinishes) {
    fillForSeveralAccounts();
    putItem(kHostCodes, "not json");
    clear(QStringLiteral("u1"));
    // The bytes are kept unchanged under the new name.
    EXPECT_EQ(item(QStringLiteral("corrupt-") + kHostCodes), QByteArray("not json"));
    EXPECT_FALSE(hasItem(kHostCodes));
    EXPECT_FALSE(hasItem(QStringLiteral("local-devices-production-u1")));
    EXPECT_FALSE(defaults().contains(endedKeys()[0]));
}

TEST_F(ClearLocalAccountDataTest, StandardPlacesAreTheDataFoldersTasksAndTheStandardSettings) {
    const LocalAccountDataPlaces standard = LocalAccountDataPlaces::standard();
    EXPECT_EQ(standard.tasksFolder, home_.path() + QStringLiteral("/data/Brimvale/Tasks"));
    // Compares addresses: the places must refer to the one shared settings object, not to another
    // with equal content.
    EXPECT_EQ(&standard.defaults, &UserDefaults::standard());
}

}  // namespace
}  // namespace brimvale
