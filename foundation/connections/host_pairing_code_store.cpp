#include "foundation/connections/host_pairing_code_store.h"

#include "foundation/connections/six_digit_code.h"
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_data_store.h"
#include "platform/crypto/secure_random.h"

#include <cstring>
#include <utility>

namespace brimvale {

namespace {

constexpr std::uint64_t kCodeCount = 1'000'000;
// 2^64 mod kCodeCount: products whose low half falls below it belong to a partial last round of
// the codes and would make the low codes slightly more likely.
constexpr std::uint64_t kRejectBelow = (std::uint64_t{0} - kCodeCount) % kCodeCount;
static_assert(kRejectBelow == 551'616);

struct WideProduct {
    std::uint64_t high;
    std::uint64_t low;
};

// r × m in 128 bits, for m below 2^32, from two 64-bit partial products.
WideProduct multiplyWide(std::uint64_t r, std::uint32_t m) {
    const std::uint64_t lowPart = (r & 0xffff'ffffu) * m;
    const std::uint64_t highPart = (r >> 32) * m;
    const std::uint64_t low = lowPart + (highPart << 32);
    const std::uint64_t carry = low < lowPart ? 1 : 0;
    return {(highPart >> 32) + carry, low};
}

std::uint64_t drawCodeValue(const HostPairingCodeStore::RandomSource& random) {
    for (;;) {
        const WideProduct product = multiplyWide(random(), static_cast<std::uint32_t>(kCodeCount));
        if (product.low >= kRejectBelow) {
            return product.high;
        }
    }
}

std::uint64_t secureRandom64() {
    const QByteArray bytes = SecureRandom::bytes(sizeof(std::uint64_t));
    std::uint64_t value = 0;
    std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

}  // namespace

HostPairingCodeStore::HostPairingCodeStore()
    : HostPairingCodeStore(std::make_shared<KeychainDataStore>(credentialsKeychainService(), kItemName)) {}

HostPairingCodeStore::HostPairingCodeStore(std::shared_ptr<SecureDataStore> storage)
    : storage_(std::move(storage)) {}

QString HostPairingCodeStore::generateCode(const std::optional<QString>& excluding) {
    return generateCode(excluding, secureRandom64);
}

QString HostPairingCodeStore::generateCode(const std::optional<QString>& excluding,
                                           const RandomSource& random) {
    for (;;) {
        QString code = QStringLiteral("%1").arg(drawCodeValue(random), 6, 10, QLatin1Char('0'));
        if (code != excluding) {
            return code;
        }
    }
}

QString HostPairingCodeStore::regenerate(const std::optional<QString>& replacing) {
    QString code = generateCode(replacing);
    storage_->write(code.toUtf8());
    return code;
}

std::optional<QString> HostPairingCodeStore::load() {
    const std::optional<QByteArray> data = storage_->read();
    if (!data || !isSixDigitCode(QByteArrayView(*data))) {
        return std::nullopt;
    }
    return QString::fromLatin1(*data);
}

}  // namespace brimvale
