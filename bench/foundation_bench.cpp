// Reading a secret that is already in the vault's cache must cost no keychain access and stay
// cheap enough to sit on any code path; writing rewrites the whole small document.
#include "foundation/secure_storage/credential_vault.h"
#include "foundation/secure_storage/system_keychain_data_store.h"
#include "platform/keychain/fake_keychain.h"

#include <benchmark/benchmark.h>

namespace {

using brimvale::FakeKeychain;
using brimvale::CredentialVault;
using brimvale::SecureDataStore;
using brimvale::SystemKeychainDataStore;

// The vault gets one store for its own item and a factory that builds a further store per name
// under the legacy label. Both use the same service and the same fake keychain. The factory
// captures the two by value, since it can be called after this function has returned.
std::unique_ptr<CredentialVault> makeVault(const std::shared_ptr<FakeKeychain>& keychain) {
    const QString service = QStringLiteral("com.brimvale.brimvale.credentials");
    return std::make_unique<CredentialVault>(
        std::make_unique<SystemKeychainDataStore>(service, CredentialVault::kItemAccount,
                                                  CredentialVault::kItemLabel, keychain),
        [keychain, service](const QString& name) -> std::unique_ptr<SecureDataStore> {
            return std::make_unique<SystemKeychainDataStore>(service, name, CredentialVault::kLegacyLabel,
                                                             keychain);
        });
}

void BM_VaultCachedRead(benchmark::State& state) {
    auto keychain = std::make_shared<FakeKeychain>();
    auto vault = makeVault(keychain);
    for (int i = 0; i < 16; ++i) {
        // Fills record-0 to record-15 before the loop, so record-7 is present and the sixteen
        // writes stay out of the measured time.
        vault->setData(QByteArray(64, 'x'), QStringLiteral("record-%1").arg(i));
    }
    const QString name = QStringLiteral("record-7");
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a read whose result is otherwise unused.
        benchmark::DoNotOptimize(vault->data(name));
    }
}
BENCHMARK(BM_VaultCachedRead);

void BM_VaultWrite(benchmark::State& state) {
    auto keychain = std::make_shared<FakeKeychain>();
    auto vault = makeVault(keychain);
    for (int i = 0; i < 16; ++i) {
        vault->setData(QByteArray(64, 'x'), QStringLiteral("record-%1").arg(i));
    }
    int counter = 0;
    for (auto _ : state) {
        // The growing counter gives each write a value unlike the last, while the fixed name keeps
        // the document at sixteen records.
        vault->setData(QByteArray::number(++counter), QStringLiteral("record-3"));
    }
}
BENCHMARK(BM_VaultWrite);

}  // namespace
