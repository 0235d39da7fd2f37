/*
 * Checks how the data store routes its items, and how the plain keychain store below it turns
 * statuses into results or errors. The fixture joins one fake keychain and one vault, so a test
 * can write through a store and then see whether a vault record or a separate keychain item came
 * out of it. The later tests drop the fixture and use SystemKeychainDataStore or
 * SecureStorageError directly.
 */
#include "foundation/secure_storage/keychain_data_store.h"

#include "foundation/secure_storage/credential_vault.h"
#include "foundation/secure_storage/secure_storage_error.h"
#include "foundation/secure_storage/system_keychain_data_store.h"
#include "platform/keychain/fake_keychain.h"
#include "platform/keychain/keychain_status.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Op = FakeKeychain::Operation;
namespace status = keychain_status;

const QString kCredentials = QStringLiteral("com.brimvale.brimvale.credentials");
// Differs from the credentials service just by -dev, which shows that routing compares the whole
// text and not a prefix.
const QString kOtherService = QStringLiteral("com.brimvale.brimvale-dev.credentials");

class KeychainDataStoreTest : public ::testing::Test {
protected:
    // The returned store points at the fixture's vault_, so it must not outlive the test.
    KeychainDataStore store(const QString& service, const QString& account) {
        return KeychainDataStore(service, account, vault_, keychain_);
    }

    // Has to be declared before vault_, whose initializer uses it; members are initialized in the
    // order of their declaration.
    std::shared_ptr<FakeKeychain> keychain_ = std::make_shared<FakeKeychain>();
    // Older items are looked up in the same fake and service, with the record name as account.
    CredentialVault vault_{
        std::make_unique<SystemKeychainDataStore>(kCredentials, CredentialVault::kItemAccount,
                                                  CredentialVault::kItemLabel, keychain_),
        [keychain = keychain_](const QString& name) -> std::unique_ptr<SecureDataStore> {
            return std::make_unique<SystemKeychainDataStore>(kCredentials, name, QStringLiteral("Brimvale"),
                                                             keychain);
        }};
};

TEST_F(KeychainDataStoreTest, CredentialsItemsBecomeVaultRecordsNotKeychainItems) {
    auto code = store(kCredentials, QStringLiteral("host-pairing-code"));
    code.write("123456");

    // The vault's own item is the single place the code may appear in, so an item under the
    // record's name would mean that routing was bypassed.
    EXPECT_FALSE(keychain_->item(kCredentials, QStringLiteral("host-pairing-code")));
    EXPECT_TRUE(keychain_->item(kCredentials, CredentialVault::kItemAccount));
    EXPECT_EQ(code.read(), QByteArray("123456"));
    // Asking the vault directly confirms that the account is used unchanged as the record name.
    EXPECT_EQ(vault_.data(QStringLiteral("host-pairing-code")), QByteArray("123456"));

    code.remove();
    EXPECT_EQ(code.read(), std::nullopt);
    EXPECT_NO_THROW(code.remove());
}

// A plain read through the store is enough to move an older item into the vault and delete it.
TEST_F(KeychainDataStoreTest, CredentialsItemsTakeOverAnOlderItem) {
    keychain_->putItem(kCredentials, QStringLiteral("device-id-v1"), QStringLiteral("Brimvale"), "abc");
    auto id = store(kCredentials, QStringLiteral("device-id-v1"));
    EXPECT_EQ(id.read(), QByteArray("abc"));
    EXPECT_FALSE(keychain_->item(kCredentials, QStringLiteral("device-id-v1")));
}

// Two accounts show that items outside the vault stay independent: writing b leaves a alone, and
// no vault item is created.
TEST_F(KeychainDataStoreTest, OtherServicesKeepOneLabelledItemPerAccount) {
    auto a = store(kOtherService, QStringLiteral("a"));
    auto b = store(kOtherService, QStringLiteral("b"));
    EXPECT_EQ(a.read(), std::nullopt);
    EXPECT_NO_THROW(a.remove());

    a.write("1");
    b.write("2");
    EXPECT_EQ(keychain_->item(kOtherService, QStringLiteral("a"))->label, QStringLiteral("Brimvale"));
    EXPECT_EQ(b.read(), QByteArray("2"));
    EXPECT_FALSE(keychain_->item(kCredentials, CredentialVault::kItemAccount))
        << "the vault is not involved";
}

// The label is used when an item is added. An existing item is updated in place and keeps the
// label it had.
TEST_F(KeychainDataStoreTest, WritingAnExistingItemChangesOnlyItsData) {
    keychain_->putItem(kOtherService, QStringLiteral("a"), QStringLiteral("Made elsewhere"), "old");
    store(kOtherService, QStringLiteral("a")).write("new");
    const auto item = keychain_->item(kOtherService, QStringLiteral("a"));
    EXPECT_EQ(item->label, QStringLiteral("Made elsewhere"));
    EXPECT_EQ(item->data, QByteArray("new"));
}

TEST_F(KeychainDataStoreTest, VaultFailuresPassThroughUnchanged) {
    // Fails the loading of the vault's document, not an item named a, since a is merely a record
    // inside it.
    keychain_->failNext(Op::Read, status::kUserCanceled, CredentialVault::kItemAccount);
    auto item = store(kCredentials, QStringLiteral("a"));
    try {
        item.read();
        ADD_FAILURE();
    } catch (const SecureStorageError& error) {
        EXPECT_EQ(error.status(), status::kUserCanceled);
    }
}

TEST(SystemKeychainDataStore, MapsKeychainStatusesToResultsAndErrors) {
    // Each row prepares a fake, runs one operation and names the status it must throw; an empty
    // expectedError means it must not throw.
    struct Case {
        const char* what;
        std::function<void(FakeKeychain&)> arrange;
        std::function<void(SystemKeychainDataStore&)> act;
        std::optional<std::int32_t> expectedError;
    };
    const QString service = QStringLiteral("s");
    const QString account = QStringLiteral("a");
    // The add failure needs no arranged item: on an empty keychain the update finds nothing, and
    // the write goes on to add. The row with status 0 makes sure that a success without bytes is
    // reported as an error and not taken for a missing item.
    const Case cases[] = {
        {"read of a missing item is nothing", [](FakeKeychain&) {},
         [](SystemKeychainDataStore& s) { EXPECT_EQ(s.read(), std::nullopt); }, std::nullopt},
        {"delete of a missing item succeeds", [](FakeKeychain&) {},
         [](SystemKeychainDataStore& s) { s.remove(); }, std::nullopt},
        {"a success without bytes is a failure with status 0",
         [&](FakeKeychain& k) {
             k.putItem(service, account, {}, "x");
             k.readReturnsNoDataOnce();
         },
         [](SystemKeychainDataStore& s) { s.read(); }, 0},
        {"read failure carries its status", [](FakeKeychain& k) { k.failNext(Op::Read, -25308); },
         [](SystemKeychainDataStore& s) { s.read(); }, -25308},
        {"an update failure other than not-found adds nothing",
         [](FakeKeychain& k) { k.failNext(Op::Update, -25293); },
         [](SystemKeychainDataStore& s) { s.write("x"); }, -25293},
        {"an add failure carries its status", [](FakeKeychain& k) { k.failNext(Op::Add, -34); },
         [](SystemKeychainDataStore& s) { s.write("x"); }, -34},
        {"a delete failure carries its status", [](FakeKeychain& k) { k.failNext(Op::Remove, -25291); },
         [](SystemKeychainDataStore& s) { s.remove(); }, -25291},
    };
    for (const auto& c : cases) {
        auto keychain = std::make_shared<FakeKeychain>();
        c.arrange(*keychain);
        SystemKeychainDataStore store(service, account, QStringLiteral("Label"), keychain);
        try {
            c.act(store);
            // Reached when the operation did not throw, so a row that expects an error fails here.
            EXPECT_FALSE(c.expectedError) << c.what;
        } catch (const SecureStorageError& error) {
            // ASSERT stops the test before the next line would read an empty optional.
            ASSERT_TRUE(c.expectedError) << c.what;
            EXPECT_EQ(error.status(), *c.expectedError) << c.what;
        }
        // Picks out the row with the failed update; an empty optional equals no number. Falling
        // back to an add is right just for an item that was not found, so no Add may be recorded
        // here.
        if (c.expectedError == -25293) {
            for (const auto& call : keychain->calls()) {
                EXPECT_NE(call.operation, Op::Add) << c.what;
            }
        }
    }
}

// The counterpart to updating an existing item: with nothing stored under the account, the write
// creates the item and the store's label is applied.
TEST(SystemKeychainDataStore, AddsAMissingItemWithItsLabel) {
    auto keychain = std::make_shared<FakeKeychain>();
    SystemKeychainDataStore store(QStringLiteral("s"), QStringLiteral("a"), QStringLiteral("Label"),
                                  keychain);
    store.write("x");
    EXPECT_EQ(keychain->item(QStringLiteral("s"), QStringLiteral("a"))->label, QStringLiteral("Label"));
}

// The sentence stays the same and the status is put in as a plain number, with 0 and negative
// values treated alike.
TEST(SecureStorageError, ReadsTheSameSentenceForEveryStatus) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {-26275, "Could not access the system keychain (-26275)."},
        {0, "Could not access the system keychain (0)."},
        {-25308, "Could not access the system keychain (-25308)."},
        {-128, "Could not access the system keychain (-128)."},
    };
    for (const auto& [status, sentence] : cases) {
        EXPECT_EQ(SecureStorageError(status).message(), QString::fromUtf8(sentence));
    }
}

}  // namespace
}  // namespace brimvale
