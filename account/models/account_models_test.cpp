/*
 * Checks how the account models read service replies and stored records, what they write back and
 * which values they refuse. Service replies go through fromService, which converts the keys before
 * the typed read; stored records use the nlohmann conversions directly, so they are written with
 * the keys the models themselves use. Several tests walk a table of cases, and a reply or record
 * that must be refused is expected to throw json::JsonError.
 */
#include "account/api/account_api.h"
#include "account/models/account_deletion.h"
#include "account/models/account_device.h"
#include "account/models/account_tokens.h"
#include "core/json.h"
#include "core/json_reader.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A reply as the service writes it, read the way the client reads replies.
template <typename T>
T fromService(const char* text) {
    // The keys are converted before the typed read because the models look up camelCase names:
    // "access_token" has to become "accessToken" first, or a required key would count as missing.
    return json::read<T>(AccountAPI::convertingKeysFromSnakeCase(json::parse(QByteArray(text))), "data");
}

TEST(AccountTokens, ReadFromTheServiceAndStoredInCamelCase) {
    const AccountTokens tokens = fromService<AccountTokens>(R"({"access_token":"a","refresh_token":"r",
        "expires_in":3600,"refresh_expires_at":1893456000.5,"session_id":"s","user":{"id":"u1"}})");
    EXPECT_EQ(tokens.accessToken, QStringLiteral("a"));
    // The reply writes 3600 as an integer, and the double field takes it all the same.
    EXPECT_EQ(tokens.expiresIn, 3600.0);
    EXPECT_EQ(tokens.refreshExpiresAt, 1893456000.5);
    EXPECT_EQ(tokens.user.id, QStringLiteral("u1"));
    EXPECT_FALSE(tokens.user.email.has_value());

    const nlohmann::json stored = tokens;
    // Objects compare by keys and values, not by order. The expected text has no "email" at all,
    // so writing it as null would fail here.
    EXPECT_EQ(stored, nlohmann::json::parse(R"({"accessToken":"a","refreshToken":"r","expiresIn":3600.0,
        "refreshExpiresAt":1893456000.5,"sessionId":"s","user":{"id":"u1"}})"));
    EXPECT_EQ(stored.get<AccountTokens>(), tokens);
}

TEST(AccountTokens, AMissingOrMistypedRequiredKeyFailsTheWhole) {
    // One flaw for each text, in order: a user without an id, a lifetime given as a string, no
    // refresh token, and an email that is a number. The last shows that an optional key may be
    // absent but not of the wrong type.
    const char* broken[] = {
        R"({"access_token":"a","refresh_token":"r","expires_in":1,"refresh_expires_at":1,"session_id":"s","user":{}})",
        R"({"access_token":"a","refresh_token":"r","expires_in":"1","refresh_expires_at":1,"session_id":"s","user":{"id":"u"}})",
        R"({"access_token":"a","expires_in":1,"refresh_expires_at":1,"session_id":"s","user":{"id":"u"}})",
        R"({"access_token":"a","refresh_token":"r","expires_in":1,"refresh_expires_at":1,"session_id":"s","user":{"id":"u","email":3}})",
    };
    for (const char* text : broken) {
        // The text is added to the message because the loop would otherwise not tell which case
        // failed.
        EXPECT_THROW(fromService<AccountTokens>(text), json::JsonError) << text;
    }
}

// A device that passes isConnectableHost as it stands, so a case that changes one field shows the
// effect of that field alone. No host status is set, which counts as acceptable.
AccountDevice host() {
    AccountDevice device;
    device.id = QStringLiteral("d");
    device.platform = QStringLiteral("windows");
    device.online = true;
    device.hostServiceName = QStringLiteral("Studio");
    return device;
}

TEST(AccountDevice, ConnectableHosts) {
    struct Case {
        std::function<void(AccountDevice&)> change;
        bool connectable;
        const char* why;
    };
    const Case cases[] = {
        {[](AccountDevice&) {}, true, "windows host without a status"},
        {[](AccountDevice& d) {
             // The platform and the status change together, so this case shows that a Mac with the
             // status "ready" qualifies, not what a Mac without one does.
             d.platform = QStringLiteral("macos");
             d.hostStatus = QStringLiteral("ready");
         },
         true, "ready Mac"},
        {[](AccountDevice& d) { d.hostStatus = QStringLiteral("busy"); }, false, "not ready"},
        {[](AccountDevice& d) { d.platform = QStringLiteral("ios"); }, false, "a phone"},
        {[](AccountDevice& d) { d.platform = QStringLiteral("macOS"); }, false, "platform in another case"},
        {[](AccountDevice& d) { d.hostServiceName.reset(); }, false, "no host service"},
        {[](AccountDevice& d) { d.online = false; }, false, "offline"},
        {[](AccountDevice& d) { d.isCurrent = true; }, false, "this device"},
    };
    for (const Case& c : cases) {
        // Made afresh for each case, so that no change carries over into the next.
        AccountDevice device = host();
        c.change(device);
        EXPECT_EQ(device.isConnectableHost(), c.connectable) << c.why;
    }
}

TEST(AccountDevice, ReadsTheServicesDeviceList) {
    // The second device already has "lastSeenAt" and "isCurrent" in camelCase: the key conversion
    // has to leave such keys as they are. It also lacks the host keys, which must read as absent
    // and not fail the list.
    const auto devices =
        fromService<std::vector<AccountDevice>>(R"([{"id":"d1","name":"Studio","platform":"macos",
        "last_seen_at":1700000000,"is_current":false,"online":true,"host_service_name":"Studio","host_status":"ready",
        "public_key":"k","auth_version":2},{"id":"d2","name":"Phone","platform":"ios","lastSeenAt":1.5,
        "isCurrent":true,"online":false}])");
    // An assertion that ends the test, because the lines below index both elements.
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_TRUE(devices[0].isConnectableHost());
    EXPECT_EQ(devices[0].authVersion, 2);
    EXPECT_EQ(devices[1].lastSeenAt, 1.5);
    EXPECT_FALSE(devices[1].hostServiceName.has_value());
}

TEST(AccountDevice, NormalizedNames) {
    // 80 characters are accepted unchanged; the case that adds one "e" makes 81 and is refused.
    // Each of these takes two bytes in UTF-8, so the limit is not 80 bytes.
    const QString accented = QString(80, QChar(0x00E9));
    QString astral;
    // Each emoji is a surrogate pair, so 41 of them are 82 UTF-16 units although just 41 code
    // points. The name is expected to be refused, so counting code points against 80 would be
    // wrong.
    for (int i = 0; i < 41; ++i) {
        astral += QString::fromUcs4(U"\U0001F600", 1);
    }
    struct Case {
        QString text;
        std::optional<QString> name;
    };
    // Spaces at the ends are trimmed, U+00A0 and U+2028 included. A tab, a newline or U+0085
    // refuses the whole name, even at the end, so the check for these has to see the text before
    // trimming. A name with nothing left after trimming gives none.
    const Case cases[] = {
        {QStringLiteral("  Studio "), QStringLiteral("Studio")},
        {QStringLiteral("Studio\tMac"), std::nullopt},
        {QStringLiteral("Studio\n"), std::nullopt},
        {QStringLiteral("Studio\u0085"), std::nullopt},
        {QStringLiteral("\u00A0Studio\u2028"), QStringLiteral("Studio")},
        {accented, accented},
        {accented + QStringLiteral("e"), std::nullopt},
        {astral, std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccountDevice::normalizedName(c.text), c.name) << c.text.toStdString();
    }
}

TEST(AccountDeletionReceipt, ProviderCleanupStatusIsOptionalAndKept) {
    const auto old = fromService<AccountDeletionReceipt>(R"({"request_id":"R","status":"accepted",
        "access_revoked":true,"personal_data_delete_by":1.5,"personal_data_removed":false,"receipt_expires_at":2})");
    EXPECT_FALSE(old.providerCleanupStatus.has_value());
    // The absent status must stay absent when written, not turn into null or an empty string.
    EXPECT_FALSE(nlohmann::json(old).contains("providerCleanupStatus"));

    const auto current = fromService<AccountDeletionReceipt>(R"({"request_id":"R","status":"accepted",
        "access_revoked":true,"personal_data_delete_by":1.5,"personal_data_removed":false,
        "provider_cleanup_status":"pending","receipt_expires_at":2})");
    EXPECT_EQ(current.providerCleanupStatus, QStringLiteral("pending"));
    const nlohmann::json stored = current;
    EXPECT_EQ(stored["providerCleanupStatus"], "pending");
    EXPECT_EQ(stored.get<AccountDeletionReceipt>(), current);
}

TEST(AccountDeletionJournal, RoundTripsWithoutAbsentKeys) {
    AccountDeletionJournal journal;
    // Given in lower case here, while the stored text below expects upper case: writing normalises
    // the identifier.
    journal.requestID = QUuid::fromString(QStringLiteral("6f1c1f0e-9a3b-4f55-8a1e-2d1f1c9b7a10"));
    journal.environment = QStringLiteral("production");
    journal.origin = QStringLiteral("https://api.brimvale.app");
    journal.owner = QStringLiteral("u1");
    journal.proofExpiresAt = 1700000000.25;
    journal.phase = AccountDeletionJournal::Phase::Submitted;

    const nlohmann::json stored = journal;
    EXPECT_EQ(stored, nlohmann::json::parse(R"({"requestID":"6F1C1F0E-9A3B-4F55-8A1E-2D1F1C9B7A10",
        "environment":"production","origin":"https://api.brimvale.app","owner":"u1","proofExpiresAt":1700000000.25,
        "phase":"submitted"})"));
    // Goes through text as well, so the number formatting is covered. The fraction .25 is exact in
    // binary, which lets the records be compared for equality.
    EXPECT_EQ(json::parse(json::dump(stored)).get<AccountDeletionJournal>(), journal);
}

TEST(AccountDeletionJournal, RefusesUnknownPhasesAndMissingKeys) {
    // One flaw for each record: an unknown phase, no phase, a malformed identifier, no identifier.
    // The missing owner and proof expiry are not what fails them, as the accepted record below
    // lacks both too.
    const char* broken[] = {
        R"({"requestID":"6F1C1F0E-9A3B-4F55-8A1E-2D1F1C9B7A10","environment":"e","origin":"o","phase":"done"})",
        R"({"requestID":"6F1C1F0E-9A3B-4F55-8A1E-2D1F1C9B7A10","environment":"e","origin":"o"})",
        R"({"requestID":"not-a-uuid","environment":"e","origin":"o","phase":"prepared"})",
        R"({"environment":"e","origin":"o","phase":"prepared"})",
    };
    for (const char* text : broken) {
        EXPECT_THROW(json::parse(QByteArray(text)).get<AccountDeletionJournal>(), json::JsonError) << text;
    }
    // The counterpart to the refused records: a lower-case identifier is read, and the owner and
    // the proof expiry may be absent.
    const auto lower = json::parse(QByteArray(
        R"({"requestID":"6f1c1f0e-9a3b-4f55-8a1e-2d1f1c9b7a10","environment":"e","origin":"o","phase":"accepted"})"));
    EXPECT_EQ(lower.get<AccountDeletionJournal>().phase, AccountDeletionJournal::Phase::Accepted);
}

TEST(AccountDeletionPreview, ReadsEveryRequiredKey) {
    const auto preview = fromService<AccountDeletionPreview>(R"({"request_id":"r","summary_hash":"h",
        "operation_proof":"p","proof_expires_at":1,"receipt_expires_at":2,"account":{"id":"u1","email":"a@b.c"},
        "personal_data_delete_within_hours":72})");
    EXPECT_EQ(preview.personalDataDeleteWithinHours, 72);
    EXPECT_EQ(preview.account.email, QStringLiteral("a@b.c"));
    // With one key present and the others missing, the read has to throw and not fill the rest
    // with defaults.
    EXPECT_THROW(fromService<AccountDeletionPreview>(R"({"request_id":"r"})"), json::JsonError);
}

}  // namespace
}  // namespace brimvale
