#include "link/authorization/host_code_attempt_limiter.h"

#include "core/error.h"
#include "core/json.h"
#include "core/json_error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class StorageFailure : public Error {
public:
    StorageFailure() : Error(QStringLiteral("The keychain refused.")) {}
};

// One secret item in memory; a test can make the next read or write fail.
class MemoryStore : public SecureDataStore {
public:
    std::optional<QByteArray> item;
    bool failReads = false;
    bool failWrites = false;
    int writes = 0;

    std::optional<QByteArray> read() override {
        if (failReads) {
            throw StorageFailure();
        }
        return item;
    }
    void write(const QByteArray& data) override {
        if (failWrites) {
            throw StorageFailure();
        }
        ++writes;
        item = data;
    }
    void remove() override { item.reset(); }
};

class HostCodeAttemptLimiterTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    HostCodeAttemptLimiter limiter{store, [this] { return now; }};

    void failTimes(const QString& peer, int count, const QString& scope = QStringLiteral("user-1")) {
        for (int i = 0; i < count; ++i) {
            limiter.recordFailure(scope, peer);
        }
    }

    nlohmann::json stored() const { return json::parse(*store->item); }
};

TEST_F(HostCodeAttemptLimiterTest, AFifthFailureBlocksThatControllerOnly) {
    failTimes(QStringLiteral("ctrl-a"), 4);
    EXPECT_TRUE(limiter.allowsAttempt(QStringLiteral("user-1"), QStringLiteral("ctrl-a")));
    failTimes(QStringLiteral("ctrl-a"), 1);
    EXPECT_FALSE(limiter.allowsAttempt(QStringLiteral("user-1"), QStringLiteral("ctrl-a")));
    EXPECT_TRUE(limiter.allowsAttempt(QStringLiteral("user-1"), QStringLiteral("ctrl-b")));
    // Another account on this host starts from zero.
    EXPECT_TRUE(limiter.allowsAttempt(QStringLiteral("user-2"), QStringLiteral("ctrl-a")));
}

TEST_F(HostCodeAttemptLimiterTest, TwentyFailuresAcrossControllersBlockEveryControllerOfTheAccount) {
    for (int i = 0; i < 5; ++i) {
        failTimes(QStringLiteral("ctrl-%1").arg(i), 4);
    }
    EXPECT_FALSE(limiter.allowsAttempt(QStringLiteral("user-1"), QStringLiteral("never-failed")));
    EXPECT_TRUE(limiter.allowsAttempt(QStringLiteral("user-2"), QStringLiteral("never-failed")));
}

TEST_F(HostCodeAttemptLimiterTest, FailuresCountForExactlyTheWindow) {
    struct Case {
        qint64 ageMilliseconds;
        bool blocked;
    };
    const Case cases[] = {{600'000, false}, {599'999, true}, {599'000, true}, {0, true}};
    for (const auto& c : cases) {
        store->item.reset();
        const QDateTime start = now;
        failTimes(QStringLiteral("ctrl-a"), 5);
        now = start.addMSecs(c.ageMilliseconds);
        EXPECT_EQ(limiter.allowsAttempt(QStringLiteral("user-1"), QStringLiteral("ctrl-a")), !c.blocked)
            << c.ageMilliseconds << " ms";
        now = start;
    }
}

TEST_F(HostCodeAttemptLimiterTest, TheStoredRecordKeepsOnlyRecentFailuresAndDropsEmptyLists) {
    failTimes(QStringLiteral("ctrl-a"), 2);
    now = now.addSecs(300);
    failTimes(QStringLiteral("ctrl-b"), 1);
    now = now.addSecs(301);
    failTimes(QStringLiteral("ctrl-c"), 1);

    const double t1 = 1'800'000'300;
    const double t2 = 1'800'000'601;
    const nlohmann::json expected = {
        {"user-1/ctrl-b", nlohmann::json::array({t1})},
        {"user-1/ctrl-c", nlohmann::json::array({t2})},
        {"user-1/all", nlohmann::json::array({t1, t2})},
    };
    EXPECT_EQ(stored(), expected);
}

TEST_F(HostCodeAttemptLimiterTest, FractionalTimesAreKeptAndReadBack) {
    now = now.addMSecs(250);
    failTimes(QStringLiteral("ctrl-a"), 1);
    EXPECT_DOUBLE_EQ(stored()["user-1/all"][0].get<double>(), 1'800'000'000.25);
}

TEST_F(HostCodeAttemptLimiterTest, AnAbsentOrEmptyRecordAllowsAttempts) {
    EXPECT_TRUE(limiter.allowsAttempt(QStringLiteral("user-1"), QStringLiteral("ctrl-a")));
    store->item = QByteArray("{}");
    EXPECT_TRUE(limiter.allowsAttempt(QStringLiteral("user-1"), QStringLiteral("ctrl-a")));
    EXPECT_EQ(store->writes, 0);
}

TEST_F(HostCodeAttemptLimiterTest, ADamagedRecordFailsBothOperationsAndStaysAsItWas) {
    const QByteArray damaged[] = {
        QByteArray(),
        QByteArray("[]"),
        QByteArray("{\"user-1/all\": 5}"),
        QByteArray("{\"user-1/all\": [\"1800000000\"]}"),
        QByteArray("{\"user-1/all\": [1800000000,"),
    };
    for (const auto& bytes : damaged) {
        store->item = bytes;
        EXPECT_THROW(limiter.allowsAttempt(QStringLiteral("user-1"), QStringLiteral("ctrl-a")),
                     json::JsonError)
            << bytes.toStdString();
        EXPECT_THROW(limiter.recordFailure(QStringLiteral("user-1"), QStringLiteral("ctrl-a")),
                     json::JsonError)
            << bytes.toStdString();
        EXPECT_EQ(store->item, bytes);
    }
}

TEST_F(HostCodeAttemptLimiterTest, WithASetAsideItemADamagedRecordIsMovedThereAndCountingStartsAfresh) {
    auto aside = std::make_shared<MemoryStore>();
    HostCodeAttemptLimiter setting{store, [this] { return now; }, aside};
    store->item = QByteArray("{\"user-1/all\": 5}");
    EXPECT_TRUE(setting.allowsAttempt(QStringLiteral("user-1"), QStringLiteral("ctrl-a")));
    EXPECT_EQ(aside->item, QByteArray("{\"user-1/all\": 5}")) << "kept, not deleted";
    EXPECT_FALSE(store->item.has_value());
    for (int i = 0; i < 5; ++i) {
        setting.recordFailure(QStringLiteral("user-1"), QStringLiteral("ctrl-a"));
    }
    EXPECT_FALSE(setting.allowsAttempt(QStringLiteral("user-1"), QStringLiteral("ctrl-a")));

    // When the damaged record cannot be set aside, it stays and the caller learns of it.
    store->item = QByteArray("[]");
    aside->failWrites = true;
    EXPECT_ANY_THROW(setting.allowsAttempt(QStringLiteral("user-1"), QStringLiteral("ctrl-a")));
    EXPECT_EQ(store->item, QByteArray("[]"));
}

TEST_F(HostCodeAttemptLimiterTest, StorageErrorsReachTheCaller) {
    failTimes(QStringLiteral("ctrl-a"), 1);
    const QByteArray before = *store->item;

    store->failWrites = true;
    EXPECT_THROW(limiter.recordFailure(QStringLiteral("user-1"), QStringLiteral("ctrl-a")), StorageFailure);
    EXPECT_EQ(store->item, before);

    store->failReads = true;
    EXPECT_THROW(limiter.allowsAttempt(QStringLiteral("user-1"), QStringLiteral("ctrl-a")), StorageFailure);
}

TEST(HostCodeAttemptLimiterStorage, IsOneVaultRecordPerEnvironment) {
    EXPECT_EQ(HostCodeAttemptLimiter::storageAccount(QStringLiteral("production")),
              QStringLiteral("host-code-attempts-v1-production"));
}

}  // namespace
}  // namespace brimvale
