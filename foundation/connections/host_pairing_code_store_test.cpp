#include "foundation/connections/host_pairing_code_store.h"

#include "foundation/connections/six_digit_code.h"
#include "foundation/secure_storage/secure_storage_error.h"
#include "foundation/secure_storage/system_keychain_data_store.h"
#include "platform/keychain/fake_keychain.h"
#include "platform/keychain/keychain_status.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <set>

namespace brimvale {
namespace {

using Op = FakeKeychain::Operation;

const QString kService = QStringLiteral("com.brimvale.tests");
const QString kItem = HostPairingCodeStore::kItemName;

// floor(2^64 / 1,000,000) + 1: multiplied by n, the high half of the product is n and the low
// half n × 448,384, so n = 1 lands in the rejected region and n ≥ 2 does not.
constexpr std::uint64_t kStep = 18'446'744'073'710;

// Hands out the given 64-bit draws in order and counts them.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::deque<std::uint64_t> draws) : draws_(std::move(draws)) {}
    HostPairingCodeStore::RandomSource source() {
        return [this] {
            EXPECT_FALSE(draws_.empty()) << "more draws than scripted";
            const std::uint64_t next = draws_.empty() ? 0 : draws_.front();
            if (!draws_.empty()) {
                draws_.pop_front();
            }
            ++used_;
            return next;
        };
    }
    int used() const { return used_; }

private:
    std::deque<std::uint64_t> draws_;
    int used_ = 0;
};

TEST(HostPairingCodeSampling, MapsDrawsToCodesAndRedrawsInTheBiasedRegion) {
    struct Case {
        std::deque<std::uint64_t> draws;
        const char* code;
        int used;
    };
    const Case cases[] = {
        {{kStep * 42}, "000042", 1},
        {{std::numeric_limits<std::uint64_t>::max()}, "999999", 1},
        {{kStep * 123456}, "123456", 1},
        {{kStep * 100000}, "100000", 1},
        // Low halves 0, 0 and 448,384, all below 2^64 mod 1,000,000 = 551,616.
        {{0, std::uint64_t{1} << 63, kStep, kStep * 2}, "000002", 4},
        // Products are multiples of 64: low halves 551,552 (the largest rejected) and exactly
        // 551,616 (the smallest accepted), whose high half is 15,624.
        {{211'731'728'478'038'234, 288'211'929'407'638'035}, "015624", 2},
    };
    for (const Case& c : cases) {
        ScriptedRandom random(c.draws);
        EXPECT_EQ(HostPairingCodeStore::generateCode(std::nullopt, random.source()).toStdString(), c.code);
        EXPECT_EQ(random.used(), c.used) << c.code;
    }
}

TEST(HostPairingCodeSampling, NeverReturnsTheExcludedCode) {
    ScriptedRandom random({kStep * 42, kStep * 42, kStep * 7});
    EXPECT_EQ(HostPairingCodeStore::generateCode(QStringLiteral("000042"), random.source()),
              QStringLiteral("000007"));
    EXPECT_EQ(random.used(), 3);
}

TEST(HostPairingCodeSampling, RealCodesAreSixAsciiDigitsAndSpreadAcrossTheRange) {
    std::set<QString> codes;
    bool sawLeadingZero = false;
    for (int i = 0; i < 2000; ++i) {
        const QString code = HostPairingCodeStore::generateCode(QStringLiteral("123456"));
        ASSERT_TRUE(isSixDigitCode(QStringView(code))) << code.toStdString();
        ASSERT_NE(code, QStringLiteral("123456"));
        sawLeadingZero = sawLeadingZero || code.startsWith(QLatin1Char('0'));
        codes.insert(code);
    }
    // Codes below 100000 are one in ten; repeats among 2000 of a million are a handful at most.
    EXPECT_TRUE(sawLeadingZero);
    EXPECT_GT(codes.size(), 1950u);
}

class HostPairingCodeStoreTest : public ::testing::Test {
protected:
    HostPairingCodeStore makeStore() {
        return HostPairingCodeStore(std::make_shared<SystemKeychainDataStore>(
            kService, kItem, QStringLiteral("Brimvale"), keychain_));
    }
    void store(const QByteArray& data) {
        keychain_->putItem(kService, kItem, QStringLiteral("Brimvale"), data);
    }
    std::optional<QByteArray> stored() const {
        const auto item = keychain_->item(kService, kItem);
        return item ? std::optional(item->data) : std::nullopt;
    }

    std::shared_ptr<FakeKeychain> keychain_ = std::make_shared<FakeKeychain>();
};

TEST_F(HostPairingCodeStoreTest, LoadsOnlyExactlySixAsciiDigits) {
    struct Case {
        QByteArray bytes;
        std::optional<QString> code;
    };
    const Case cases[] = {
        {"123456", QStringLiteral("123456")},
        {"000000", QStringLiteral("000000")},
        {"012345", QStringLiteral("012345")},
        {"12345", std::nullopt},
        {"1234567", std::nullopt},
        {"12345a", std::nullopt},
        {"123456\n", std::nullopt},
        {" 123456", std::nullopt},
        {"\"123456\"", std::nullopt},
        {QByteArray("123\0"
                    "56",
                    6),
         std::nullopt},
        {"\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93\xef\xbc\x94\xef\xbc\x95\xef\xbc\x96",
         std::nullopt},  // full-width
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        store(c.bytes);
        EXPECT_EQ(makeStore().load(), c.code) << c.bytes.toHex().toStdString();
    }
}

TEST_F(HostPairingCodeStoreTest, NoItemLoadsAsNothingAndReadErrorsAreThrown) {
    EXPECT_EQ(makeStore().load(), std::nullopt);
    keychain_->failNext(Op::Read, keychain_status::kAuthFailed);
    try {
        makeStore().load();
        FAIL() << "no error";
    } catch (const SecureStorageError& error) {
        EXPECT_EQ(error.status(), keychain_status::kAuthFailed);
    }
}

TEST_F(HostPairingCodeStoreTest, RegenerateStoresTheDigitsItReturns) {
    HostPairingCodeStore codes = makeStore();
    const QString first = codes.regenerate(std::nullopt);
    EXPECT_EQ(stored(), first.toUtf8());
    EXPECT_EQ(codes.load(), first);

    const QString second = codes.regenerate(first);
    EXPECT_NE(second, first);
    EXPECT_EQ(stored(), second.toUtf8());
}

TEST_F(HostPairingCodeStoreTest, AFailedWriteReturnsNoCodeAndKeepsTheStoredOne) {
    store("123456");
    keychain_->failNext(Op::Update, keychain_status::kUserCanceled);
    EXPECT_THROW(makeStore().regenerate(QStringLiteral("123456")), SecureStorageError);
    EXPECT_EQ(stored(), QByteArray("123456"));
}

TEST_F(HostPairingCodeStoreTest, ADamagedStoredCodeIsReplacedByTheNextOne) {
    store("12 456");
    HostPairingCodeStore codes = makeStore();
    EXPECT_EQ(codes.load(), std::nullopt);
    const QString fresh = codes.regenerate(std::nullopt);
    EXPECT_EQ(codes.load(), fresh);
}

}  // namespace
}  // namespace brimvale
