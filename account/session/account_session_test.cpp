// The session's own rules, with its secret items in memory and no service behind it.
#include "account/session/account_session.h"

#include "account/api/account_api_error.h"
#include "account/session/email_address_syntax.h"
#include "account/session/memory_data_store.h"
#include "core/dates.h"
#include "core/json.h"
#include "core/run_sync.h"
#include "foundation/secure_storage/secure_storage_error.h"
#include "testing/support/temporary_home.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const AccountEnvironment kEnvironment{QStringLiteral("local"), QUrl(QStringLiteral("https://127.0.0.1:9"))};

struct Stores {
    std::shared_ptr<MemoryDataStore> record = std::make_shared<MemoryDataStore>();
    std::shared_ptr<MemoryDataStore> key = std::make_shared<MemoryDataStore>();
    std::shared_ptr<MemoryDataStore> journal = std::make_shared<MemoryDataStore>();
    std::shared_ptr<MemoryDataStore> receipts = std::make_shared<MemoryDataStore>();
};

struct CleanupCall {
    QString user;
    QString environment;
    bool includingHostPairingCode = false;
};

class SessionFixture : public ::testing::Test {
protected:
    std::unique_ptr<AccountSession> makeSession() {
        AccountSession::Dependencies d{AccountAPI(kEnvironment),
                                       stores.record,
                                       stores.key,
                                       stores.journal,
                                       stores.receipts,
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {}};
        d.retrySecureStorageAccess = [this] { ++retries; };
        d.now = [this] { return now; };
        d.deletionCleanup = [this](const QString& user, const QString& environment, bool pairing) {
            if (cleanupFails) {
                throw Error(QStringLiteral("The tasks folder cannot be written."));
            }
            cleanups.push_back({user, environment, pairing});
        };
        return std::make_unique<AccountSession>(std::move(d));
    }

    static AccountSession::Record record(const QString& user = QStringLiteral("u1"),
                                         const QString& session = QStringLiteral("s1")) {
        AccountSession::Record r;
        r.tokens.accessToken = QStringLiteral("access");
        r.tokens.refreshToken = QStringLiteral("refresh");
        r.tokens.expiresIn = 3600;
        r.tokens.refreshExpiresAt = 1.9e9;
        r.tokens.sessionId = session;
        r.tokens.user = {user, QStringLiteral("user@example.com")};
        r.accessExpiresAt = dates::fromReferenceSeconds(800000000);
        r.email = QStringLiteral("user@example.com");
        return r;
    }

    AccountDeletionJournal journal(AccountDeletionJournal::Phase phase, std::optional<QString> owner) const {
        AccountDeletionJournal j;
        j.requestID = QUuid::createUuid();
        j.environment = kEnvironment.name;
        j.origin = kEnvironment.originText();
        j.owner = owner;
        if (owner) {
            j.loginSession = QStringLiteral("s1");
            j.summaryHash = QStringLiteral("hash");
        }
        j.proof = QStringLiteral("proof");
        j.phase = phase;
        return j;
    }

    AccountDeletionReceipt receiptFor(const AccountDeletionJournal& j) const {
        AccountDeletionReceipt r;
        r.requestId = j.requestIDText().toLower();
        r.status = QStringLiteral("accepted");
        r.accessRevoked = true;
        r.personalDataDeleteBy = dates::toUnixSeconds(now) + 86400;
        r.receiptExpiresAt = dates::toUnixSeconds(now) + 3600;
        return r;
    }

    void store(const std::shared_ptr<MemoryDataStore>& item, const nlohmann::json& value) {
        item->data = json::dump(value);
    }

    testing::TemporaryHome home;
    Stores stores;
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    int retries = 0;
    bool cleanupFails = false;
    std::vector<CleanupCall> cleanups;
};

TEST_F(SessionFixture, RecordIsWrittenWithItsOwnKeysAndReferenceDates) {
    const nlohmann::json written = record();
    EXPECT_EQ(written["accessExpiresAt"], 800000000.0);
    EXPECT_EQ(written["tokens"]["sessionId"], "s1");
    EXPECT_EQ(written["logoutPending"], false);
    EXPECT_FALSE(written.contains("loginMethod"));
    EXPECT_FALSE(written.contains("refreshRequestID"));
    EXPECT_EQ(written.get<AccountSession::Record>(), record());

    AccountSession::Record withOptionals = record();
    withOptionals.loginMethod = QStringLiteral("apple");
    withOptionals.refreshRequestID = QStringLiteral("r1");
    EXPECT_EQ(nlohmann::json(withOptionals).get<AccountSession::Record>(), withOptionals);
}

TEST_F(SessionFixture, RestoreWithAnUnreadableRecordShowsTheStorageSentenceAndKeepsTheItem) {
    nlohmann::json stored = record();
    stored.erase("logoutPending");
    store(stores.record, stored);
    const QByteArray before = *stores.record->data;

    auto session = makeSession();
    runSync(session->restore());

    EXPECT_EQ(session->message(),
              QStringLiteral("Could not save your session securely. Check Keychain access and try again."));
    EXPECT_TRUE(session->needsRecovery());
    EXPECT_FALSE(session->record().has_value());
    EXPECT_EQ(stores.record->data, before);
}

TEST_F(SessionFixture, RestoreRunsOnceWithOneTimer) {
    auto session = makeSession();
    runSync(session->restore());
    runSync(session->restore());
    EXPECT_TRUE(session->restored());
    const QList<QTimer*> timers = session->findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers.front()->interval(), 20'000);
    EXPECT_TRUE(timers.front()->isActive());
    EXPECT_FALSE(timers.front()->isSingleShot());
    EXPECT_FALSE(session->needsRecovery());
}

TEST_F(SessionFixture, PersistingWithoutARecordWritesNothing) {
    auto session = makeSession();
    session->persistRecord();
    EXPECT_FALSE(session->recordNeedsPersistence());
    EXPECT_EQ(stores.record->writes, 0);
}

TEST_F(SessionFixture, RecoveryWithNothingStoredSettlesWithoutAsking) {
    auto session = makeSession();
    runSync(session->recoverSession(true));
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(session->needsRecovery());
    EXPECT_FALSE(session->message().has_value());
    EXPECT_FALSE(session->busy());
}

TEST_F(SessionFixture, RecoveryThatCannotReadTheRecordKeepsNeedingRecovery) {
    stores.record->failReads = -25308;
    auto session = makeSession();
    runSync(session->restore());
    EXPECT_TRUE(session->needsRecovery());
    runSync(session->recoverSession(false));
    EXPECT_TRUE(session->needsRecovery());
    EXPECT_FALSE(session->busy());
    EXPECT_EQ(session->message(),
              QStringLiteral("Could not save your session securely. Check Keychain access and try again."));
}

// A secret store that cannot be used (locked, no default collection, no service on the bus)
// fails every item, the deletion items first: the user reads that the store failed, never that
// the service could not be reached, and nothing stored is touched.
TEST_F(SessionFixture, AnUnusableSecretStoreIsReportedAsSuchAndNotAsAnOutage) {
    const QString storage =
        QStringLiteral("Could not save your session securely. Check Keychain access and try again.");
    for (const std::int32_t status : {-25308, -25291, -26276}) {
        store(stores.record, record());
        const QByteArray before = *stores.record->data;
        for (const auto& item : {stores.record, stores.journal, stores.receipts, stores.key}) {
            item->failReads = status;
            item->failWrites = status;
        }
        auto session = makeSession();
        runSync(session->restore());
        EXPECT_EQ(session->message(), storage) << status;
        EXPECT_TRUE(session->needsRecovery());
        runSync(session->recoverSession(true));
        EXPECT_EQ(session->message(), storage) << status << ": the tick's recovery tells the same";
        session->markServiceReachable();
        EXPECT_EQ(session->message(), storage) << status << ": reaching the service does not hide it";
        EXPECT_EQ(stores.record->data, before);
        for (const auto& item : {stores.record, stores.journal, stores.receipts, stores.key}) {
            item->failReads.reset();
            item->failWrites.reset();
        }
    }
}

TEST_F(SessionFixture, DisplayNameFollowsTheEmailThenTheLoginMethod) {
    struct Case {
        std::optional<QString> method;
        const char* expected;
    };
    const Case cases[] = {{std::nullopt, "Your account"},
                          {QStringLiteral("google"), "Google account"},
                          {QStringLiteral("apple"), "Apple account"}};
    for (const Case& c : cases) {
        AccountSession::Record r = record();
        r.email.clear();
        r.loginMethod = c.method;
        store(stores.record, r);
        auto session = makeSession();
        runSync(session->restore());
        EXPECT_EQ(session->accountDisplayName(), QString::fromUtf8(c.expected));
    }
}

TEST_F(SessionFixture, ErrorsDecideWhetherTheyCountAsAnOutage) {
    struct Case {
        AccountAPIError error;
        bool outage;
    };
    const Case cases[] = {
        {AccountAPIError(QStringLiteral("device_not_found"), 404), false},
        {AccountAPIError(QStringLiteral("device_not_found"), 503), true},
        {AccountAPIError(QStringLiteral("service_unavailable"), 400), true},
        {AccountAPIError(QStringLiteral("service_unavailable")), true},
        {AccountAPIError(QStringLiteral("invalid_response")), false},
    };
    for (const Case& c : cases) {
        auto session = makeSession();
        session->handleError(c.error);
        EXPECT_EQ(session->message(), c.error.message());
        EXPECT_EQ(session->connectionFailureMessage().has_value(), c.outage) << c.error.code().toStdString();
    }
    auto session = makeSession();
    session->handleError(CancellationError());
    EXPECT_FALSE(session->message().has_value());
}

TEST_F(SessionFixture, ReachingTheServiceTakesBackOnlyTheOutageSentence) {
    auto session = makeSession();
    session->handleError(AccountAPIError(QStringLiteral("service_unavailable"), 503));
    session->markServiceReachable();
    EXPECT_FALSE(session->message().has_value());
    EXPECT_TRUE(session->serviceAvailable());

    session->handleError(AccountAPIError(QStringLiteral("service_unavailable"), 503));
    session->handleError(AccountAPIError(QStringLiteral("invalid_code"), 400));
    session->handleError(AccountAPIError(QStringLiteral("service_unavailable"), 503));
    session->handleError(AccountAPIError(QStringLiteral("invalid_code")));
    session->markServiceReachable();
    EXPECT_EQ(session->message(), QStringLiteral("The code is incorrect or expired. Please try again."));
}

TEST_F(SessionFixture, HostServiceFillsInTheStatus) {
    struct Case {
        std::optional<QString> name;
        std::optional<QString> status;
        const char* expectedName;
        const char* expectedStatus;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "", "off"},
        {QStringLiteral("Studio"), std::nullopt, "Studio", "ready"},
        {std::nullopt, QStringLiteral("permissions_required"), "", "permissions_required"},
    };
    auto session = makeSession();
    for (const Case& c : cases) {
        session->updateHostService(c.name, c.status);
        EXPECT_EQ(session->hostServiceName(), QString::fromUtf8(c.expectedName));
        EXPECT_EQ(session->hostStatus(), QString::fromUtf8(c.expectedStatus));
    }
}

TEST(AccountDeviceOrder, ReachableComputersFirstThisDeviceLastNamesNumerically) {
    const auto device = [](QString name, QString platform, bool online, bool current) {
        AccountDevice d;
        d.id = name;
        d.name = std::move(name);
        d.platform = std::move(platform);
        d.online = online;
        d.isCurrent = current;
        return d;
    };
    EXPECT_TRUE(deviceSortsBefore(device(QStringLiteral("Zed"), QStringLiteral("macos"), true, false),
                                  device(QStringLiteral("Abe"), QStringLiteral("macos"), false, false)));
    EXPECT_TRUE(deviceSortsBefore(device(QStringLiteral("Zed"), QStringLiteral("ios"), false, false),
                                  device(QStringLiteral("Abe"), QStringLiteral("macos"), true, true)));
    EXPECT_TRUE(deviceSortsBefore(device(QStringLiteral("item 2"), QStringLiteral("ios"), false, false),
                                  device(QStringLiteral("item 10"), QStringLiteral("ios"), false, false)));
    EXPECT_FALSE(deviceSortsBefore(device(QStringLiteral("item 10"), QStringLiteral("ios"), false, false),
                                   device(QStringLiteral("item 2"), QStringLiteral("ios"), false, false)));
}

TEST(EmailAddressSyntax, AcceptsAddressesWorthSending) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {" Person@Example.COM\n", true}, {"a.b+c@mail.example.org", true}, {"user@example", false},
        {"@example.com", false},         {"a@@example.com", false},        {".a@example.com", false},
        {"a..b@example.com", false},     {"a@-example.com", false},        {"a@example..com", false},
        {"ü@example.com", false},        {"a b@example.com", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidEmail(QString::fromUtf8(c.text)), c.valid) << c.text;
    }
    EXPECT_TRUE(isValidEmail(QString(64, QLatin1Char('a')) + QStringLiteral("@example.com")));
    EXPECT_FALSE(isValidEmail(QString(65, QLatin1Char('a')) + QStringLiteral("@example.com")));
}

TEST_F(SessionFixture, EmailCodeChecksTheAddressBeforeTheToken) {
    auto session = makeSession();
    runSync(session->requestEmailCode(QStringLiteral("not an address"), QString()));
    EXPECT_EQ(session->message(), QStringLiteral("Enter a valid email address."));
    runSync(session->requestEmailCode(QStringLiteral("person@example.com"), QString()));
    EXPECT_EQ(session->message(), QStringLiteral("Please complete the human verification and try again."));
    EXPECT_FALSE(session->busy());
}

// ---- Deletion state ----

TEST_F(SessionFixture, ReceiptsThatStillNameAnAccountAreUnreadableStorage) {
    AccountDeletionJournal entry = journal(AccountDeletionJournal::Phase::Accepted, QStringLiteral("u1"));
    entry.receiptExpiresAt = dates::toUnixSeconds(now) + 60;
    store(stores.receipts, nlohmann::json::array({entry}));
    auto session = makeSession();
    try {
        session->loadDeletionState();
        FAIL() << "loaded";
    } catch (const AccountAPIError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("storage_unavailable"));
    }
    EXPECT_FALSE(session->deletionLoaded());
}

TEST_F(SessionFixture, ExpiredReceiptsAreDroppedAndTheirItemRemoved) {
    AccountDeletionJournal entry = journal(AccountDeletionJournal::Phase::Accepted, std::nullopt);
    entry.receiptExpiresAt = dates::toUnixSeconds(now);  // equal to now: expired
    entry.receipt = receiptFor(entry);
    store(stores.receipts, nlohmann::json::array({entry}));
    auto session = makeSession();
    session->loadDeletionState();
    EXPECT_FALSE(stores.receipts->data.has_value());
    EXPECT_FALSE(session->deletionReceipt().has_value());
    EXPECT_TRUE(session->deletionLoaded());
}

TEST_F(SessionFixture, JournalsAreAdoptedOrSetAsideByPhaseAndOwner) {
    struct Case {
        AccountDeletionJournal::Phase phase;
        std::optional<QString> owner;
        std::optional<double> keptFor;
        bool adopted;
        bool needsRecovery;
    };
    using Phase = AccountDeletionJournal::Phase;
    const Case cases[] = {
        {Phase::Accepted, std::nullopt, std::nullopt, false, false},
        {Phase::Accepted, std::nullopt, 60.0, true, false},
        {Phase::Submitted, QStringLiteral("u1"), std::nullopt, true, true},
        {Phase::Prepared, QStringLiteral("u1"), std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        AccountDeletionJournal j = journal(c.phase, c.owner);
        if (c.keptFor) {
            j.receiptExpiresAt = dates::toUnixSeconds(now) + *c.keptFor;
        }
        store(stores.journal, j);
        auto session = makeSession();
        session->loadDeletionState();
        EXPECT_EQ(session->deletionJournal().has_value(), c.adopted);
        EXPECT_EQ(stores.journal->data.has_value(), c.adopted);
        EXPECT_EQ(session->needsRecovery(), c.needsRecovery);
        EXPECT_EQ(session->deletionAwaitingConfirmation(), c.phase == Phase::Submitted && c.adopted);
    }
}

TEST_F(SessionFixture, AJournalOfAnotherEnvironmentIsRefusedAndKept) {
    AccountDeletionJournal j = journal(AccountDeletionJournal::Phase::Submitted, QStringLiteral("u1"));
    j.origin = QStringLiteral("https://elsewhere.example");
    store(stores.journal, j);
    auto session = makeSession();
    EXPECT_THROW(session->loadDeletionState(), AccountAPIError);
    EXPECT_TRUE(stores.journal->data.has_value());
}

TEST_F(SessionFixture, ReceiptsAreCheckedBeforeTheJournalMoves) {
    AccountDeletionJournal j = journal(AccountDeletionJournal::Phase::Submitted, std::nullopt);
    j.receiptExpiresAt = dates::toUnixSeconds(now) + 600;
    store(stores.journal, j);
    struct Case {
        std::function<void(AccountDeletionReceipt&)> change;
        bool accepted;
        const char* why;
    };
    const Case cases[] = {
        {[](AccountDeletionReceipt&) {}, true, "valid, lower-case request id, no clean-up status"},
        {[](AccountDeletionReceipt& r) { r.providerCleanupStatus = QStringLiteral("complete"); }, true,
         "complete"},
        {[](AccountDeletionReceipt& r) { r.providerCleanupStatus = QStringLiteral("failed"); }, false,
         "failed"},
        {[](AccountDeletionReceipt& r) { r.status = QStringLiteral("pending"); }, false, "pending"},
        {[](AccountDeletionReceipt& r) { r.accessRevoked = false; }, false, "access kept"},
        {[](AccountDeletionReceipt& r) { r.receiptExpiresAt = 0; }, false, "no expiry"},
        {[](AccountDeletionReceipt& r) { r.requestId = QUuid::createUuid().toString(QUuid::WithoutBraces); },
         false, "another request"},
    };
    for (const Case& c : cases) {
        auto session = makeSession();
        session->loadDeletionState();
        AccountDeletionReceipt receipt = receiptFor(j);
        c.change(receipt);
        if (c.accepted) {
            EXPECT_NO_THROW(session->acceptDeletionReceipt(receipt, j.requestID)) << c.why;
            EXPECT_EQ(session->deletionJournal()->phase, AccountDeletionJournal::Phase::Accepted) << c.why;
            EXPECT_EQ(session->deletionReceipts().size(), 1u) << c.why;
        } else {
            EXPECT_THROW(session->acceptDeletionReceipt(receipt, j.requestID), AccountAPIError) << c.why;
            EXPECT_EQ(session->deletionJournal()->phase, AccountDeletionJournal::Phase::Submitted) << c.why;
        }
        store(stores.journal, j);
        stores.receipts->data.reset();
    }
}

TEST_F(SessionFixture, CleanupOfTheDeletedAccountRemovesThisDevicesCredentials) {
    store(stores.journal, journal(AccountDeletionJournal::Phase::Submitted, QStringLiteral("u1")));
    stores.key->data = QByteArray(32, '\x07');
    auto session = makeSession();
    session->loadDeletionState();
    const AccountDeletionJournal j = *session->deletionJournal();

    session->acceptDeletionReceipt(receiptFor(j), j.requestID);

    ASSERT_EQ(cleanups.size(), 1u);
    EXPECT_EQ(cleanups[0].user, QStringLiteral("u1"));
    EXPECT_EQ(cleanups[0].environment, QStringLiteral("local"));
    EXPECT_TRUE(cleanups[0].includingHostPairingCode);
    EXPECT_FALSE(stores.key->data.has_value());
    EXPECT_EQ(session->deletedHostCredentialVersion(), 1);
    EXPECT_FALSE(session->needsRecovery());
    ASSERT_EQ(session->deletionReceipts().size(), 1u);
    const AccountDeletionJournal& kept = session->deletionReceipts().front();
    EXPECT_FALSE(kept.owner || kept.loginSession || kept.summaryHash || kept.proofExpiresAt);
    EXPECT_EQ(kept.proof, QStringLiteral("proof"));
    EXPECT_TRUE(kept.receipt.has_value());
    const auto storedJournal = json::parse(*stores.journal->data).get<AccountDeletionJournal>();
    EXPECT_EQ(storedJournal, kept);
}

TEST_F(SessionFixture, AFailedCleanupIsRetriedByTheNextResumption) {
    store(stores.journal, journal(AccountDeletionJournal::Phase::Submitted, QStringLiteral("u1")));
    auto session = makeSession();
    session->loadDeletionState();
    const AccountDeletionJournal j = *session->deletionJournal();
    cleanupFails = true;
    EXPECT_THROW(session->acceptDeletionReceipt(receiptFor(j), j.requestID), Error);
    EXPECT_EQ(session->deletionMessage(),
              QStringLiteral("Deletion was accepted. Could not clear this device's "
                             "credentials. Retry to finish local cleanup."));
    EXPECT_TRUE(session->needsRecovery());
    EXPECT_TRUE(session->deletionAccepted());

    // The accepted journal needs no request: its proof is not even sent again.
    cleanupFails = false;
    runSync(session->resumeDeletion(false));
    EXPECT_EQ(cleanups.size(), 1u);
    EXPECT_FALSE(session->deletionAccepted());
    EXPECT_FALSE(session->deletionMessage().has_value());
}

// The service accepted the deletion but the journal kept no proof: the clean-up needs none, so it
// runs, and signing in works again afterwards.
TEST_F(SessionFixture, AnAcceptedJournalWithoutAProofStillCleansUpAndLetsSignInStart) {
    AccountDeletionJournal accepted = journal(AccountDeletionJournal::Phase::Accepted, QStringLiteral("u1"));
    accepted.proof.reset();
    store(stores.journal, accepted);
    stores.key->data = QByteArray(32, '\x07');
    auto session = makeSession();
    runSync(session->restore());
    ASSERT_EQ(cleanups.size(), 1u);
    EXPECT_EQ(cleanups[0].user, QStringLiteral("u1"));
    EXPECT_FALSE(stores.key->data.has_value());
    EXPECT_FALSE(session->deletionAccepted());
    EXPECT_FALSE(session->deletionMessage().has_value());
    EXPECT_TRUE(session->prepareSignIn()) << "nothing is left in the way of a new sign-in";
}

TEST_F(SessionFixture, ASubmittedDeletionSentBackForSignInReturnsToPrepared) {
    store(stores.journal, journal(AccountDeletionJournal::Phase::Submitted, QStringLiteral("u1")));
    auto session = makeSession();
    session->loadDeletionState();
    EXPECT_FALSE(session->handleDeletionSubmitFailure(
        std::make_exception_ptr(AccountAPIError(QStringLiteral("reauthentication_required")))));
    EXPECT_TRUE(session->handleDeletionSubmitFailure(
        std::make_exception_ptr(AccountAPIError(QStringLiteral("reauthentication_required"), 403))));
    EXPECT_EQ(session->deletionJournal()->phase, AccountDeletionJournal::Phase::Prepared);
    EXPECT_TRUE(session->deletionNeedsReauthentication());
    EXPECT_EQ(session->deletionMessage(),
              QStringLiteral("Sign in again and review your account before deleting it."));
    EXPECT_FALSE(session->handleDeletionSubmitFailure(
        std::make_exception_ptr(AccountAPIError(QStringLiteral("reauthentication_required"), 403))));
}

TEST(AccountDeletionSubmission, BodyCarriesEmptyTextsForMissingValues) {
    AccountDeletionJournal j;
    j.requestID = QUuid(QStringLiteral("{6f1c9a4e-0000-4000-8000-000000000001}"));
    const nlohmann::json body = AccountSession::deletionSubmitBody(j);
    EXPECT_EQ(body, (nlohmann::json{{"request_id", "6F1C9A4E-0000-4000-8000-000000000001"},
                                    {"summary_hash", ""},
                                    {"operation_proof", ""},
                                    {"confirm", true}}));
}

TEST(AccountDigestText, KeepsLeadingZeros) {
    const std::vector<QString> pairs = sha256DigestHexPairs(QByteArray::fromHex("0aff00"));
    EXPECT_EQ(pairs,
              (std::vector<QString>{QStringLiteral("0a"), QStringLiteral("ff"), QStringLiteral("00")}));
}

TEST_F(SessionFixture, OnlyApplesTwoRelayDomainsCountAsPrivateAddresses) {
    struct Case {
        const char* email;
        bool relay;
    };
    const Case cases[] = {
        {"", false},
        {"x7k2@privaterelay.appleid.com", true},
        {"X7K2@PRIVATERELAY.APPLEID.COM", true},
        {"someone@icloud.com", true},
        {"someone@mail.icloud.com", false},
        {"someone@notprivaterelay.appleid.com", false},
        {"someone@example.com", false},
    };
    for (const Case& c : cases) {
        AccountSession::Record stored = record();
        stored.email = QString::fromUtf8(c.email);
        store(stores.record, stored);
        auto session = makeSession();
        runSync(session->restore());
        ASSERT_EQ(session->email(), QString::fromUtf8(c.email));
        EXPECT_EQ(session->isPrivateRelayEmail(), c.relay) << c.email;
    }
}

TEST_F(SessionFixture, AnUnsettledDeletionKeepsEverySignInFromStarting) {
    store(stores.journal, journal(AccountDeletionJournal::Phase::Submitted, QStringLiteral("u1")));
    auto session = makeSession();
    EXPECT_FALSE(session->prepareSignIn());
    EXPECT_TRUE(session->needsRecovery());
    EXPECT_FALSE(session->message().has_value());

    runSync(session->requestEmailCode(QStringLiteral("user@example.com"), QStringLiteral("token")));
    EXPECT_FALSE(session->challenge().has_value());
    EXPECT_FALSE(session->busy());

    // A deletion state that cannot be read refuses too, and says why.
    stores.journal->failReads = -25308;
    auto unreadable = makeSession();
    EXPECT_FALSE(unreadable->prepareSignIn());
    EXPECT_TRUE(unreadable->needsRecovery());
    EXPECT_EQ(unreadable->message(),
              QStringLiteral("Could not save your session securely. Check Keychain access and try again."));
}

}  // namespace
}  // namespace brimvale
