/*
 * Tests ConnectionMemory over a fake keychain that can be told to fail its next operation. The
 * tests put bytes straight into the item or go through setPending() and confirm(), then compare
 * pending(), saved() and the stored bytes. The failure tests check that memory and store still
 * agree after an error.
 */
#include "foundation/connections/connection_memory.h"

#include "foundation/secure_storage/secure_storage_error.h"
#include "foundation/secure_storage/system_keychain_data_store.h"
#include "platform/keychain/fake_keychain.h"
#include "platform/keychain/keychain_status.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

using Op = FakeKeychain::Operation;

const QString kConnectionsService = QStringLiteral("com.brimvale.tests");
const QString kConnectionsItem = ConnectionMemory::kItemName;

// An attempt before the peer has answered: "Connecting" stands in for the name, and there is no
// device identifier yet.
SavedMacConnection attempt(const QString& code = QStringLiteral("004711")) {
    return {SavedMacEndpoint::address(QStringLiteral("192.168.1.20")), code, QStringLiteral("Connecting"),
            std::nullopt};
}

// What attempt() becomes once it is confirmed as "Studio" with "dev-1"; endpoint and code have to
// stay equal in both helpers.
SavedMacConnection confirmedStudio() {
    return {SavedMacEndpoint::address(QStringLiteral("192.168.1.20")), QStringLiteral("004711"),
            QStringLiteral("Studio"), QStringLiteral("dev-1")};
}

class ConnectionMemoryTest : public ::testing::Test {
protected:
    // Every memory made here opens the same item of the shared keychain, so a second one sees what
    // the first one stored, as after a restart.
    ConnectionMemory makeMemory() {
        return ConnectionMemory(std::make_unique<SystemKeychainDataStore>(
            kConnectionsService, kConnectionsItem, QStringLiteral("Brimvale"), keychain_));
    }
    void store(const QByteArray& data) {
        keychain_->putItem(kConnectionsService, kConnectionsItem, QStringLiteral("Brimvale"), data);
    }
    std::optional<QByteArray> stored() const {
        const auto item = keychain_->item(kConnectionsService, kConnectionsItem);
        return item ? std::optional(item->data) : std::nullopt;
    }
    // Every write starts with an update (an add follows only for a new item).
    long writes() const {
        const auto calls = keychain_->calls();
        return std::count_if(calls.begin(), calls.end(),
                             [](const FakeKeychain::Call& call) { return call.operation == Op::Update; });
    }

    std::shared_ptr<FakeKeychain> keychain_ = std::make_shared<FakeKeychain>();
};

// The code is text: read as a number, "004711" would come back as 4711.
TEST_F(ConnectionMemoryTest, LoadsAUsableConnectionKeepingLeadingZeros) {
    store(R"({"endpoint":{"address":{"_0":"192.168.1.20"}},"code":"004711","computerName":"Studio"})");
    ConnectionMemory memory = makeMemory();
    memory.load();
    // The lines below dereference saved(), so the test has to stop here when it is empty.
    ASSERT_TRUE(memory.saved());
    EXPECT_EQ(memory.saved()->endpoint.asAddress()->host, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(memory.saved()->code, QStringLiteral("004711"));
    EXPECT_EQ(memory.saved()->computerName, QStringLiteral("Studio"));
    EXPECT_EQ(memory.saved()->accountDeviceID, std::nullopt);
}

TEST_F(ConnectionMemoryTest, DamagedOrUnusableContentLoadsAsNothingAndStaysInPlace) {
    // Each text has one fault: a code of five digits, a letter in the code, a space before the
    // address, another service type, two endpoint kinds at once, no computer name, no JSON, and
    // bytes that are not UTF-8.
    const char* texts[] = {
        R"({"endpoint":{"address":{"_0":"192.168.1.20"}},"code":"04711","computerName":"Studio"})",
        R"({"endpoint":{"address":{"_0":"192.168.1.20"}},"code":"0047a1","computerName":"Studio"})",
        R"({"endpoint":{"address":{"_0":" 192.168.1.20"}},"code":"004711","computerName":"Studio"})",
        R"({"endpoint":{"service":{"name":"S","type":"_http._tcp","domain":"local."}},"code":"004711","computerName":"S"})",
        R"({"endpoint":{"address":{"_0":"a"},"service":{"name":"S","type":"_lattenmoor._tcp","domain":"local."}},"code":"004711","computerName":"S"})",
        R"({"endpoint":{"address":{"_0":"192.168.1.20"}},"code":"004711"})",
        "not json",
        "\xff\xfe",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ConnectionMemory memory = makeMemory();
        // A good connection is loaded first, so the empty result below shows that load() cleared
        // it and not merely that it was never set.
        store(confirmedStudio().encode());
        memory.load();
        ASSERT_TRUE(memory.saved());
        store(text);
        EXPECT_NO_THROW(memory.load());
        EXPECT_EQ(memory.saved(), std::nullopt);
        EXPECT_EQ(stored(), QByteArray(text)) << "damaged content is left for the next confirmed connection";
    }
}

TEST_F(ConnectionMemoryTest, AReadErrorIsThrownAndKeepsWhatWasLoaded) {
    store(confirmedStudio().encode());
    ConnectionMemory memory = makeMemory();
    memory.load();
    // Only the next read fails; the load before it has already filled saved().
    keychain_->failNext(Op::Read, keychain_status::kInteractionNotAllowed);
    try {
        memory.load();
        FAIL() << "no error";
    } catch (const SecureStorageError& error) {
        EXPECT_EQ(error.status(), keychain_status::kInteractionNotAllowed);
    }
    EXPECT_EQ(memory.saved(), confirmedStudio());
}

TEST_F(ConnectionMemoryTest, NoItemLoadsAsNothing) {
    ConnectionMemory memory = makeMemory();
    memory.load();
    EXPECT_EQ(memory.saved(), std::nullopt);
}

TEST_F(ConnectionMemoryTest, ConfirmStoresThePendingAttemptUnderThePeersName) {
    ConnectionMemory memory = makeMemory();
    memory.setPending(attempt());
    memory.confirm(QStringLiteral("Studio"), QStringLiteral("dev-1"));
    EXPECT_EQ(memory.pending(), std::nullopt);
    EXPECT_EQ(memory.saved(), confirmedStudio());
    EXPECT_EQ(stored(), confirmedStudio().encode());

    // A second memory has nothing but the stored item to go by, so this checks that the written
    // bytes decode to the same connection.
    ConnectionMemory reloaded = makeMemory();
    reloaded.load();
    EXPECT_EQ(reloaded.saved(), confirmedStudio());
}

TEST_F(ConnectionMemoryTest, ConfirmWritesOnlyWhatChanged) {
    ConnectionMemory memory = makeMemory();
    // Without a pending attempt a confirmation does nothing, whatever name it brings.
    memory.confirm(QStringLiteral("Studio"), std::nullopt);
    EXPECT_EQ(writes(), 0) << "nothing pending";
    EXPECT_EQ(memory.saved(), std::nullopt);

    memory.setPending(attempt());
    memory.confirm(QStringLiteral("Studio"), QStringLiteral("dev-1"));
    EXPECT_EQ(writes(), 1);

    // confirm() has used up the attempt, so it must be set again before the next one. The values
    // equal the saved ones, and the count stays at 1.
    memory.setPending(attempt());
    memory.confirm(QStringLiteral("Studio"), QStringLiteral("dev-1"));
    EXPECT_EQ(writes(), 1) << "same values as saved";

    memory.setPending(attempt());
    // Endpoint and code are unchanged; the new name alone is enough for a write.
    memory.confirm(QStringLiteral("Studio 2"), QStringLiteral("dev-1"));
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(memory.saved()->computerName, QStringLiteral("Studio 2"));
    EXPECT_EQ(stored(), memory.saved()->encode());
}

TEST_F(ConnectionMemoryTest, AnUnusableAttemptIsDroppedWithoutStoring) {
    ConnectionMemory memory = makeMemory();
    // Five digits make the attempt unusable.
    memory.setPending(attempt(QStringLiteral("12345")));
    memory.confirm(QStringLiteral("Studio"), std::nullopt);
    EXPECT_EQ(memory.pending(), std::nullopt);
    EXPECT_EQ(memory.saved(), std::nullopt);
    EXPECT_EQ(writes(), 0);
}

TEST_F(ConnectionMemoryTest, AFailedWriteIsThrownKeepsTheOldConnectionAndClearsThePending) {
    store(confirmedStudio().encode());
    ConnectionMemory memory = makeMemory();
    memory.load();
    // The attempt must differ from the saved connection: with equal values confirm() would not
    // write, and the prepared failure would never occur.
    memory.setPending(attempt(QStringLiteral("999999")));
    keychain_->failNext(Op::Update, keychain_status::kUserCanceled);
    EXPECT_THROW(memory.confirm(QStringLiteral("Other"), std::nullopt), SecureStorageError);
    // The attempt is gone even though nothing was stored, so trying again takes a new
    // setPending().
    EXPECT_EQ(memory.pending(), std::nullopt);
    EXPECT_EQ(memory.saved(), confirmedStudio());
    EXPECT_EQ(stored(), confirmedStudio().encode());
}

TEST_F(ConnectionMemoryTest, ForgetClearsBothOnlyWhenTheItemIsGone) {
    store(confirmedStudio().encode());
    ConnectionMemory memory = makeMemory();
    memory.load();
    memory.setPending(attempt());

    // With the removal failing, both values and the item must remain, so memory never claims that
    // a stored connection is gone.
    keychain_->failNext(Op::Remove, keychain_status::kInternal);
    EXPECT_THROW(memory.forget(), SecureStorageError);
    EXPECT_TRUE(memory.saved());
    EXPECT_TRUE(memory.pending());
    EXPECT_TRUE(stored());

    // The failure applied to one call only, so the same call now succeeds.
    memory.forget();
    EXPECT_EQ(memory.saved(), std::nullopt);
    EXPECT_EQ(memory.pending(), std::nullopt);
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_NO_THROW(memory.forget()) << "an absent item counts as deleted";
}

// The scope already joins environment and user, here "production" and "u1", and is appended
// unchanged.
TEST(ConnectionMemoryNames, AnAccountsItemIsNamedByItsScope) {
    EXPECT_EQ(ConnectionMemory::accountItemName(QStringLiteral("production-u1")),
              QStringLiteral("last-local-device-production-u1"));
}

}  // namespace
}  // namespace brimvale
