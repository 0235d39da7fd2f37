/*
 * Runs the credential vault over a fake keychain and checks both the values callers get back and
 * the keychain calls made on the way. A typical test arranges items or failures on the fake,
 * builds a vault over it, runs a few operations, and then judges them by the stored JSON document
 * and the recorded calls. A second vault on the same fake starts without a cached document, so it
 * shows what a new process would find. Failures have to be set up before the operation they should
 * hit, and the call log is cleared wherever just the later calls count.
 */
#include "foundation/secure_storage/credential_vault.h"

#include "core/json.h"
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/secure_storage_error.h"
#include "foundation/secure_storage/system_keychain_data_store.h"
#include "platform/keychain/fake_keychain.h"
#include "platform/keychain/keychain_status.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

namespace brimvale {
namespace {

using Op = FakeKeychain::Operation;
namespace status = keychain_status;

// makeVault and the direct look-ups below share this pair, so both sides meet at the same item.
// The last test compares the service text with credentialsKeychainService().
const QString kVaultService = QStringLiteral("com.brimvale.brimvale.credentials");
const QString kVaultAccount = QStringLiteral("credential-vault-v1");

// Holds the fake keychain that a test and its vaults share, with helpers that look at the stored
// item without going through a vault.
class VaultTest : public ::testing::Test {
protected:
    // Gives the vault two ways to the same fake: a store fixed on the vault's own item, and a
    // factory that opens the item an older build kept under a given record name.
    std::unique_ptr<CredentialVault> makeVault() {
        // The factory lambda captures this copy by value, so a vault keeps its own fake alive even
        // after a test has put a new one into keychain_.
        auto keychain = keychain_;
        return std::make_unique<CredentialVault>(
            std::make_unique<SystemKeychainDataStore>(kVaultService, kVaultAccount, CredentialVault::kItemLabel,
                                                      keychain),
            [keychain](const QString& name) -> std::unique_ptr<SecureDataStore> {
                // The record name serves as the account, which is how a record and its older item
                // are matched.
                return std::make_unique<SystemKeychainDataStore>(kVaultService, name, QStringLiteral("Brimvale"),
                                                                 keychain);
            });
    }

    // Uses EXPECT because a function that returns a value cannot use ASSERT. With no item it
    // returns a null document, on which at() throws, so the calling test fails instead of reading
    // an empty optional.
    nlohmann::json storedDocument() const {
        const auto item = keychain_->item(kVaultService, kVaultAccount);
        EXPECT_TRUE(item.has_value()) << "no vault item";
        return item ? nlohmann::json::parse(item->data.toStdString()) : nlohmann::json();
    }

    // Stores the text exactly as given, so broken documents can be planted too. Call it before the
    // vault's first operation, because a loaded document is cached and not read again.
    void storeDocument(const std::string& text) {
        keychain_->putItem(kVaultService, kVaultAccount, CredentialVault::kItemLabel,
                           QByteArray::fromStdString(text));
    }

    // Without an operation it counts every recorded call on the account, whatever its kind.
    std::size_t callsOn(const QString& account, std::optional<Op> operation = std::nullopt) const {
        // Kept in a local so that begin() and end() belong to the same list.
        const auto calls = keychain_->calls();
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
            return call.account == account && (!operation || call.operation == *operation);
        }));
    }

    // Every write starts with an update; an add only follows an update that found no item.
    std::size_t vaultWrites() const { return callsOn(kVaultAccount, Op::Update); }

    // Sorts the names so that a test compares which names are present and not the order they were
    // written in.
    static std::vector<std::string> names(const nlohmann::json& array) {
        auto list = array.get<std::vector<std::string>>();
        std::sort(list.begin(), list.end());
        return list;
    }

    // The table-driven tests replace this for each row, so that no item, call or waiting failure
    // carries over from the row before.
    std::shared_ptr<FakeKeychain> keychain_ = std::make_shared<FakeKeychain>();
};

// A name with neither a record nor an older item still has to be marked migrated, or each later
// read would look for the older item again. One save is enough here, as there is nothing to clean
// up.
TEST_F(VaultTest, FirstReadOfUnknownNameCreatesTheVaultItemWithoutRecords) {
    auto vault = makeVault();
    EXPECT_EQ(vault->data(QStringLiteral("device-id-v1")), std::nullopt);

    const auto item = keychain_->item(kVaultService, kVaultAccount);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->label, QStringLiteral("Brimvale secure storage"));
    const auto document = storedDocument();
    EXPECT_EQ(document.at("version"), 1);
    EXPECT_TRUE(document.at("records").empty());
    EXPECT_EQ(names(document.at("migrated")), std::vector<std::string>{"device-id-v1"});
    EXPECT_TRUE(document.at("pendingCleanup").empty());
    EXPECT_EQ(callsOn(QStringLiteral("device-id-v1"), Op::Read), 1u);
    EXPECT_EQ(vaultWrites(), 1u);
}

// Compares the whole text, so a changed member order or added white space fails here although a
// JSON reader would accept both.
TEST_F(VaultTest, WritesMembersInTheirFixedOrder) {
    auto vault = makeVault();
    // The length is given because a zero byte would end a plain C string. The bytes 00 ff become
    // AP8= in Base64.
    vault->setData(QByteArray("\x00\xff", 2), QStringLiteral("a"));
    const auto item = keychain_->item(kVaultService, kVaultAccount);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->data,
              QByteArray(R"({"version":1,"records":{"a":"AP8="},"migrated":["a"],"pendingCleanup":[]})"));
}

TEST_F(VaultTest, TakesOverALegacyItemOnceAndDeletesIt) {
    // 6 letters, the zero byte and 6 more letters make 13. The s after \x00 is not a hex digit, so
    // it ends the escape.
    const QByteArray bytes("legacy\x00secret", 13);
    keychain_->putItem(kVaultService, QStringLiteral("device-id-v1"), QStringLiteral("Brimvale"), bytes);
    auto vault = makeVault();

    EXPECT_EQ(vault->data(QStringLiteral("device-id-v1")), bytes);
    EXPECT_FALSE(keychain_->item(kVaultService, QStringLiteral("device-id-v1")));
    const auto document = storedDocument();
    EXPECT_EQ(document.at("records").at("device-id-v1"), bytes.toBase64().toStdString());
    EXPECT_EQ(names(document.at("migrated")), std::vector<std::string>{"device-id-v1"});
    EXPECT_TRUE(document.at("pendingCleanup").empty());

    keychain_->clearCalls();
    EXPECT_EQ(vault->data(QStringLiteral("device-id-v1")), bytes);
    EXPECT_TRUE(keychain_->calls().empty()) << "a taken-over record is served from the cache";
}

// The new value replaces the old one whatever it was, so the older item is deleted unread. Saving
// the pending name together with the new value first means that an interruption before the
// deletion leaves a note of what is still to be removed.
TEST_F(VaultTest, SetDataSupersedesALegacyItemWithoutReadingIt) {
    keychain_->putItem(kVaultService, QStringLiteral("host-pairing-code"), QStringLiteral("Brimvale"), "old");
    auto vault = makeVault();

    vault->setData("123456", QStringLiteral("host-pairing-code"));

    EXPECT_EQ(callsOn(QStringLiteral("host-pairing-code"), Op::Read), 0u);
    EXPECT_FALSE(keychain_->item(kVaultService, QStringLiteral("host-pairing-code")));
    EXPECT_EQ(vaultWrites(), 2u) << "once with the name pending, once after the old item is gone";
    const auto document = storedDocument();
    // Base64 works on groups of three bytes: 123 gives MTIz and 456 gives NDU2.
    EXPECT_EQ(document.at("records").at("host-pairing-code"), "MTIzNDU2");
    EXPECT_TRUE(document.at("pendingCleanup").empty());
    EXPECT_EQ(vault->data(QStringLiteral("host-pairing-code")), QByteArray("123456"));
}

// The migrated mark matters even without a record: it tells later reads that the name is settled
// and has no older value to take over.
TEST_F(VaultTest, RemovingANeverStoredRecordOnlyMarksItMigrated) {
    auto vault = makeVault();
    EXPECT_NO_THROW(vault->removeData(QStringLiteral("never")));
    const auto document = storedDocument();
    EXPECT_TRUE(document.at("records").empty());
    EXPECT_EQ(names(document.at("migrated")), std::vector<std::string>{"never"});
    EXPECT_EQ(vault->data(QStringLiteral("never")), std::nullopt);
}

TEST_F(VaultTest, WritesNothingWhenNothingChanged) {
    auto vault = makeVault();
    vault->setData("same", QStringLiteral("a"));
    keychain_->clearCalls();
    vault->setData("same", QStringLiteral("a"));
    // The first removal still has a change to save, the migrated mark, so the log is cleared once
    // more after it. The repeated removal leaves the document as it was and must not reach the
    // keychain.
    vault->removeData(QStringLiteral("absent-but-migrated-later"));
    keychain_->clearCalls();
    vault->removeData(QStringLiteral("absent-but-migrated-later"));
    EXPECT_TRUE(keychain_->calls().empty());
}

TEST_F(VaultTest, ASecondInstanceReadsWhatTheFirstWrote) {
    // Includes a zero byte and bytes that are not valid UTF-8, which would not survive being
    // stored as plain JSON text.
    const QByteArray binary = QByteArray::fromHex("00010203fffefd");
    {
        // The inner scope destroys the first vault, so the second can learn its records from the
        // keychain alone.
        auto vault = makeVault();
        vault->setData(binary, QStringLiteral("internet-identity-v2"));
        vault->setData("x", QStringLiteral("last-local-device-production-u1"));
        vault->removeData(QStringLiteral("last-local-device-production-u1"));
    }
    auto vault = makeVault();
    EXPECT_EQ(vault->data(QStringLiteral("internet-identity-v2")), binary);
    EXPECT_EQ(vault->data(QStringLiteral("last-local-device-production-u1")), std::nullopt);
    // The removed name is still listed as migrated in the stored document, so the new vault
    // answers without looking for an older item.
    EXPECT_EQ(callsOn(QStringLiteral("last-local-device-production-u1"), Op::Read), 0u);
}

// Here b is migrated but has no record, which is a valid state and means that the record is
// absent. AQI= decodes to the bytes 01 02.
TEST_F(VaultTest, AcceptsAnyMemberAndArrayOrder) {
    storeDocument(R"({"pendingCleanup":[],"migrated":["b","a"],"records":{"a":"AQI="},"version":1})");
    auto vault = makeVault();
    EXPECT_EQ(vault->data(QStringLiteral("a")), QByteArray::fromHex("0102"));
    EXPECT_EQ(vault->data(QStringLiteral("b")), std::nullopt);
    EXPECT_EQ(callsOn(QStringLiteral("b"), Op::Read), 0u);
}

TEST_F(VaultTest, BrokenInvariantsFailWithDecodeStatusUntilReset) {
    // All three are well-formed but break State::isConsistent(): a version other than 1, a
    // clean-up name that is not migrated, and a record that is not migrated.
    const std::string documents[] = {
        R"({"version":2,"records":{},"migrated":[],"pendingCleanup":[]})",
        R"({"version":1,"records":{},"migrated":["a"],"pendingCleanup":["b"]})",
        R"({"version":1,"records":{"a":"AQI="},"migrated":[],"pendingCleanup":[]})",
    };
    for (const auto& text : documents) {
        keychain_ = std::make_shared<FakeKeychain>();
        storeDocument(text);
        auto vault = makeVault();
        // The first attempt fails on loading the document, the second on the remembered failure;
        // callers must see the same error both times.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                vault->setData("x", QStringLiteral("a"));
                ADD_FAILURE() << text;
            } catch (const SecureStorageError& error) {
                EXPECT_EQ(error.status(), status::kDecode) << text;
                EXPECT_EQ(error.message(), QStringLiteral("Could not access the system keychain (-26275)."));
            }
        }
        EXPECT_EQ(callsOn(kVaultAccount, Op::Read), 1u) << "remembered, not read again: " << text;
        EXPECT_EQ(vaultWrites(), 0u) << "never repaired or overwritten: " << text;

        // The reset clears the remembered failure but does not mend the document, so the next call
        // reads it once more and fails again.
        vault->resetAccessFailure();
        EXPECT_THROW(vault->data(QStringLiteral("a")), SecureStorageError) << text;
        EXPECT_EQ(callsOn(kVaultAccount, Op::Read), 2u) << "read again after the reset: " << text;
    }
}

TEST_F(VaultTest, UnreadableDocumentsFailWithTheReadersErrorAndAreRemembered) {
    // These fail earlier than the inconsistent documents above, while being decoded: no JSON at
    // all, a missing member, a version given as text, invalid Base64, a record that is not text,
    // and an array in place of the object. The caller therefore gets the reader's JsonError and
    // not a SecureStorageError.
    const std::string documents[] = {
        "not json",
        R"({"version":1,"records":{},"migrated":[]})",
        R"({"version":"1","records":{},"migrated":[],"pendingCleanup":[]})",
        R"({"version":1,"records":{"a":"***"},"migrated":["a"],"pendingCleanup":[]})",
        R"({"version":1,"records":{"a":5},"migrated":["a"],"pendingCleanup":[]})",
        R"([1,2,3])",
    };
    for (const auto& text : documents) {
        keychain_ = std::make_shared<FakeKeychain>();
        storeDocument(text);
        auto vault = makeVault();
        EXPECT_THROW(vault->data(QStringLiteral("a")), json::JsonError) << text;
        EXPECT_THROW(vault->data(QStringLiteral("a")), json::JsonError) << text;
        EXPECT_EQ(callsOn(kVaultAccount, Op::Read), 1u) << text;
        EXPECT_EQ(keychain_->item(kVaultService, kVaultAccount)->data, QByteArray::fromStdString(text))
            << "left untouched";
    }
}

TEST_F(VaultTest, AFailedLoadIsRememberedWhateverItsStatus) {
    // This failure is used up by the first read, so the second exception below can only come from
    // the vault's memory. The same status on a write is not remembered, but without a loaded
    // document there is no state to work on.
    keychain_->failNext(Op::Read, status::kInternal, kVaultAccount);
    auto vault = makeVault();
    EXPECT_THROW(vault->data(QStringLiteral("a")), SecureStorageError);
    EXPECT_THROW(vault->setData("x", QStringLiteral("a")), SecureStorageError);
    EXPECT_EQ(callsOn(kVaultAccount, Op::Read), 1u);

    vault->resetAccessFailure();
    vault->setData("x", QStringLiteral("a"));
    EXPECT_EQ(vault->data(QStringLiteral("a")), QByteArray("x"));
}

// Each row: the status a vault write fails with, and whether later calls fail without asking
// the keychain again.
TEST_F(VaultTest, RemembersOnlyAccessRefusalsOfAWrite) {
    // The two fields are the status to inject and whether the vault must keep failing until it is
    // reset.
    struct Case {
        std::int32_t status;
        bool remembered;
    };
    const Case cases[] = {
        {status::kUserCanceled, true}, {status::kAuthFailed, true}, {status::kInteractionNotAllowed, true},
        {status::kNotAvailable, true}, {status::kInternal, false},  {-34018, false},
    };
    for (const auto& c : cases) {
        keychain_ = std::make_shared<FakeKeychain>();
        auto vault = makeVault();
        // Stores a good state first, so the failing call below has a cached value to fall back to
        // and changes an item that already exists.
        vault->setData("before", QStringLiteral("a"));
        keychain_->failNext(Op::Update, c.status, kVaultAccount);
        try {
            vault->setData("after", QStringLiteral("a"));
            ADD_FAILURE() << c.status;
        } catch (const SecureStorageError& error) {
            EXPECT_EQ(error.status(), c.status);
        }
        // From here on the log holds just what happens after the failed write, which both the
        // empty-log check and the write count below rely on.
        keychain_->clearCalls();
        if (c.remembered) {
            try {
                vault->data(QStringLiteral("a"));
                ADD_FAILURE() << c.status;
            } catch (const SecureStorageError& error) {
                EXPECT_EQ(error.status(), c.status);
            }
            EXPECT_TRUE(keychain_->calls().empty()) << "no new prompt while remembered: " << c.status;
            vault->resetAccessFailure();
        }
        // The failed change is lost: the cache keeps the last stored state.
        EXPECT_EQ(vault->data(QStringLiteral("a")), QByteArray("before")) << c.status;
        // Had the cache wrongly kept the failed value, this call would find nothing changed and
        // write nothing. YWZ0ZXI= is Base64 for after.
        vault->setData("after", QStringLiteral("a"));
        EXPECT_GE(vaultWrites(), 1u) << "the next write asks the keychain again: " << c.status;
        EXPECT_EQ(storedDocument().at("records").at("a"), "YWZ0ZXI=");
    }
}

// A failed read of an older item must not mark its name migrated, or the old value would be out of
// reach from then on. A general failure is simply tried again, while a refused access blocks the
// whole vault.
TEST_F(VaultTest, RefusedLegacyReadKeepsTheNameUnmigrated) {
    keychain_->putItem(kVaultService, QStringLiteral("a"), QStringLiteral("Brimvale"), "old");
    keychain_->failNext(Op::Read, status::kInternal, QStringLiteral("a"));
    auto vault = makeVault();
    EXPECT_THROW(vault->data(QStringLiteral("a")), SecureStorageError);
    EXPECT_EQ(vault->data(QStringLiteral("a")), QByteArray("old")) << "tried again, not remembered";

    keychain_->putItem(kVaultService, QStringLiteral("b"), QStringLiteral("Brimvale"), "old");
    keychain_->failNext(Op::Read, status::kUserCanceled, QStringLiteral("b"));
    EXPECT_THROW(vault->data(QStringLiteral("b")), SecureStorageError);
    // This record is already cached and still fails, so the remembered refusal takes precedence
    // over the cached document and applies to all names, not just the refused one.
    EXPECT_THROW(vault->data(QStringLiteral("a")), SecureStorageError) << "an access refusal is remembered";
}

// Follows an older item that can be read but not deleted. The name stays pending, and each later
// operation on it tries the deletion again: the two reads make the two Remove calls counted below.
TEST_F(VaultTest, AResistingLegacyItemDoesNotHideTheTakenOverValue) {
    keychain_->putItem(kVaultService, QStringLiteral("device-id-v1"), QStringLiteral("Brimvale"), "id");
    keychain_->failAlways(Op::Remove, status::kInternal, QStringLiteral("device-id-v1"));
    auto vault = makeVault();

    EXPECT_EQ(vault->data(QStringLiteral("device-id-v1")), QByteArray("id"));
    EXPECT_EQ(vault->data(QStringLiteral("device-id-v1")), QByteArray("id"));
    EXPECT_EQ(names(storedDocument().at("pendingCleanup")), std::vector<std::string>{"device-id-v1"});
    EXPECT_EQ(callsOn(QStringLiteral("device-id-v1"), Op::Remove), 2u)
        << "each operation retries the deletion";

    // A writing call has taken effect but still reports the failure.
    EXPECT_THROW(vault->setData("id2", QStringLiteral("device-id-v1")), SecureStorageError);
    // Base64 for id2, so the new value was saved before the failing clean-up threw.
    EXPECT_EQ(storedDocument().at("records").at("device-id-v1"), "aWQy");

    // Once deletion works again, a plain read is enough to finish the clean-up and empty the
    // pending list.
    keychain_->clearFailures();
    EXPECT_EQ(vault->data(QStringLiteral("device-id-v1")), QByteArray("id2"));
    EXPECT_TRUE(storedDocument().at("pendingCleanup").empty());
    EXPECT_FALSE(keychain_->item(kVaultService, QStringLiteral("device-id-v1")));
}

// The value is already in the vault when the deletion is refused, so the first read returns it.
// The refusal is remembered all the same, and the next read fails without a keychain call.
TEST_F(VaultTest, ALegacyDeleteRefusalReturnsTheValueThenFailsFast) {
    keychain_->putItem(kVaultService, QStringLiteral("a"), QStringLiteral("Brimvale"), "value");
    keychain_->failNext(Op::Remove, status::kInteractionNotAllowed, QStringLiteral("a"));
    auto vault = makeVault();

    EXPECT_EQ(vault->data(QStringLiteral("a")), QByteArray("value"));
    keychain_->clearCalls();
    try {
        vault->data(QStringLiteral("a"));
        ADD_FAILURE();
    } catch (const SecureStorageError& error) {
        EXPECT_EQ(error.status(), status::kInteractionNotAllowed);
    }
    EXPECT_TRUE(keychain_->calls().empty());
    // The name is still pending, so the read after the reset tries the deletion again. The
    // injected failure was used up, and this time it succeeds.
    vault->resetAccessFailure();
    EXPECT_EQ(vault->data(QStringLiteral("a")), QByteArray("value"));
    EXPECT_TRUE(storedDocument().at("pendingCleanup").empty());
}

TEST_F(VaultTest, ResetKeepsTheCachedStateAndNeverFails) {
    auto vault = makeVault();
    // Nothing has been loaded or has failed yet, so this must have no effect.
    vault->resetAccessFailure();
    vault->setData("x", QStringLiteral("a"));
    keychain_->clearCalls();
    vault->resetAccessFailure();
    EXPECT_EQ(vault->data(QStringLiteral("a")), QByteArray("x"));
    EXPECT_TRUE(keychain_->calls().empty());
}

// Every save replaces the whole document, so two overlapping load-and-save runs would drop each
// other's records. 8 threads with 25 distinct names each must leave exactly 200.
TEST_F(VaultTest, ConcurrentWritersAllLand) {
    auto vault = makeVault();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&vault, t] {
            for (int i = 0; i < 25; ++i) {
                // With t = 7 and i = 24 this stores 24 under t7-24, the record read back at the
                // end.
                vault->setData(QByteArray::number(i), QStringLiteral("t%1-%2").arg(t).arg(i));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto records = storedDocument().at("records");
    EXPECT_EQ(records.size(), 200u);
    // A new vault has no cache, so this proves the record reached the keychain item.
    auto fresh = makeVault();
    EXPECT_EQ(fresh->data(QStringLiteral("t7-24")), QByteArray("24"));
}

// Compares addresses and the service text; no record is read or written.
TEST(CredentialVaultShared, IsOneInstanceOnTheCredentialsService) {
    EXPECT_EQ(&CredentialVault::shared(), &CredentialVault::shared());
    EXPECT_EQ(credentialsKeychainService(), QStringLiteral("com.brimvale.brimvale.credentials"));
}

}  // namespace
}  // namespace brimvale
