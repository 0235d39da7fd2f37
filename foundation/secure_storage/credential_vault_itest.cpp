// The credential vault on the desktop's real secret store (a private gnome-keyring started by
// the "keyring" CTest fixture): what one vault writes, a fresh one reads back, and an item an
// older build kept on its own is taken over and removed from the keyring.
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_data_store.h"
#include "foundation/secure_storage/credential_vault.h"
#include "platform/keychain/keychain.h"
#include "platform/keychain/keychain_status.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(CredentialVaultOnKeyring, RoundTripsRecordsAndTakesOverOlderItems) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "needs the keyring fixture";
    const auto keychain = Keychain::system();
    const QString service = credentialsKeychainService();
    for (const QString& account : {CredentialVault::kItemAccount, QStringLiteral("device-id-v1")}) {
        const std::int32_t status = keychain->remove(service, account);
        ASSERT_TRUE(status == keychain_status::kSuccess || status == keychain_status::kItemNotFound)
            << status;
    }
    const QByteArray olderSecret = QByteArray::fromHex("00ff10203040");
    ASSERT_EQ(keychain->add(service, QStringLiteral("device-id-v1"), QStringLiteral("Brimvale"), olderSecret),
              keychain_status::kSuccess);

    const QByteArray identity =
        QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    {
        auto vault = CredentialVault::over(keychain);
        KeychainDataStore id(service, QStringLiteral("device-id-v1"), *vault, keychain);
        EXPECT_EQ(id.read(), olderSecret);
        KeychainDataStore key(service, QStringLiteral("internet-identity-v2"), *vault, keychain);
        key.write(identity);
        KeychainDataStore code(service, QStringLiteral("host-pairing-code"), *vault, keychain);
        code.write("042917");
        code.remove();
    }

    EXPECT_EQ(keychain->read(service, QStringLiteral("device-id-v1")).status, keychain_status::kItemNotFound)
        << "the older item is gone once taken over";
    EXPECT_EQ(keychain->read(service, QStringLiteral("internet-identity-v2")).status,
              keychain_status::kItemNotFound)
        << "records never become keychain items of their own";

    auto fresh = CredentialVault::over(keychain);
    EXPECT_EQ(fresh->data(QStringLiteral("device-id-v1")), olderSecret);
    EXPECT_EQ(fresh->data(QStringLiteral("internet-identity-v2")), identity);
    EXPECT_EQ(fresh->data(QStringLiteral("host-pairing-code")), std::nullopt);
}

}  // namespace
}  // namespace brimvale
