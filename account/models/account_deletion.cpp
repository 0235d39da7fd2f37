/*
 * Converts the account deletion records between JSON and their structs. The preview is only read,
 * while the receipt and the journal go both ways because the journal is stored with the receipt
 * nested inside it. The journal's phase and request id have readers of their own that accept only
 * known forms and throw JsonError otherwise. Writing uses the same key names as reading, so a
 * change to a key has to be made on both sides.
 */
#include "account/models/account_deletion.h"

#include "core/json_error.h"
#include "core/json_reader.h"

namespace brimvale {
namespace {

template <typename T>
void putOptional(nlohmann::json& object, const char* key, const std::optional<T>& value) {
    // An empty value leaves its key out altogether instead of writing null.
    if (value) {
        object[key] = *value;
    }
}

AccountDeletionJournal::Phase readPhase(const nlohmann::json& object) {
    const QString text = json::required<QString>(object, "phase");
    // Each phase is compared through phaseText, so reading and writing share one spelling. A new
    // phase must be added to this list as well as to phaseText, or a journal written with it could
    // not be read back. The match is exact: "Prepared" with a capital is refused.
    for (const auto phase :
         {AccountDeletionJournal::Phase::Prepared, AccountDeletionJournal::Phase::Submitted,
          AccountDeletionJournal::Phase::Accepted}) {
        if (text == AccountDeletionJournal::phaseText(phase)) {
            return phase;
        }
    }
    throw json::JsonError("phase",
                          QStringLiteral("must be one of \"prepared\", \"submitted\", \"accepted\"."));
}

QUuid readRequestID(const nlohmann::json& object) {
    const QString text = json::required<QString>(object, "requestID");
    // The standard form only: 36 characters, hyphens in place, hex digits of either case.
    const QUuid id = QUuid::fromString(text);
    // QUuid also reads the form in braces, which is 38 characters long, so the length check is
    // what refuses it. Text that does not parse gives a null id, and so does the UUID of all
    // zeros; both are refused.
    if (text.size() != 36 || id.isNull()) {
        throw json::JsonError("requestID", QStringLiteral("must be a UUID."));
    }
    return id;
}

}  // namespace

QString AccountDeletionJournal::requestIDText() const {
    // QUuid writes its hex digits in lower case, hence the conversion. readRequestID takes either
    // case, so the stored text reads back as the same id.
    return requestID.toString(QUuid::WithoutBraces).toUpper();
}

QString AccountDeletionJournal::phaseText(Phase phase) {
    // Without a default branch, compilers can warn when a new phase is not handled here. The empty
    // text after the switch is reached only by a value outside the enum.
    switch (phase) {
        case Phase::Prepared:
            return QStringLiteral("prepared");
        case Phase::Submitted:
            return QStringLiteral("submitted");
        case Phase::Accepted:
            return QStringLiteral("accepted");
    }
    return {};
}

void from_json(const nlohmann::json& value, AccountDeletionPreview::Account& account) {
    json::requireObject(value, "");
    account.id = json::required<QString>(value, "id");
    account.email = json::optional<QString>(value, "email");
}

void from_json(const nlohmann::json& value, AccountDeletionPreview& preview) {
    // Fields are assigned one after another, so if a later one throws, the target keeps the values
    // already read. Use the struct only after a read that completed.
    json::requireObject(value, "");
    preview.requestId = json::required<QString>(value, "requestId");
    preview.summaryHash = json::required<QString>(value, "summaryHash");
    preview.operationProof = json::required<QString>(value, "operationProof");
    preview.proofExpiresAt = json::required<double>(value, "proofExpiresAt");
    preview.receiptExpiresAt = json::required<double>(value, "receiptExpiresAt");
    // The nested account is read by its own from_json above.
    preview.account = json::required<AccountDeletionPreview::Account>(value, "account");
    preview.personalDataDeleteWithinHours =
        json::required<std::int64_t>(value, "personalDataDeleteWithinHours");
}

void from_json(const nlohmann::json& value, AccountDeletionReceipt& receipt) {
    json::requireObject(value, "");
    receipt.requestId = json::required<QString>(value, "requestId");
    receipt.status = json::required<QString>(value, "status");
    receipt.accessRevoked = json::required<bool>(value, "accessRevoked");
    receipt.personalDataDeleteBy = json::required<double>(value, "personalDataDeleteBy");
    receipt.personalDataRemoved = json::required<bool>(value, "personalDataRemoved");
    receipt.providerCleanupStatus = json::optional<QString>(value, "providerCleanupStatus");
    receipt.receiptExpiresAt = json::required<double>(value, "receiptExpiresAt");
}

void to_json(nlohmann::json& value, const AccountDeletionReceipt& receipt) {
    // Starting from a new object drops whatever the value held before, so no old key survives
    // beside the new ones.
    value = nlohmann::json::object();
    value["requestId"] = receipt.requestId;
    value["status"] = receipt.status;
    value["accessRevoked"] = receipt.accessRevoked;
    value["personalDataDeleteBy"] = receipt.personalDataDeleteBy;
    value["personalDataRemoved"] = receipt.personalDataRemoved;
    // A receipt without this status is written without the key, so it stays distinct from one that
    // reports a status.
    putOptional(value, "providerCleanupStatus", receipt.providerCleanupStatus);
    value["receiptExpiresAt"] = receipt.receiptExpiresAt;
}

void from_json(const nlohmann::json& value, AccountDeletionJournal& journal) {
    json::requireObject(value, "");
    // The journal spells this key "requestID", while the preview and the receipt use "requestId".
    // The two are different JSON keys and must not be made alike on one side only.
    journal.requestID = readRequestID(value);
    journal.environment = json::required<QString>(value, "environment");
    journal.origin = json::required<QString>(value, "origin");
    journal.owner = json::optional<QString>(value, "owner");
    journal.loginSession = json::optional<QString>(value, "loginSession");
    journal.summaryHash = json::optional<QString>(value, "summaryHash");
    journal.proof = json::optional<QString>(value, "proof");
    journal.proofExpiresAt = json::optional<double>(value, "proofExpiresAt");
    journal.receiptExpiresAt = json::optional<double>(value, "receiptExpiresAt");
    journal.phase = readPhase(value);
    journal.receipt = json::optional<AccountDeletionReceipt>(value, "receipt");
}

void to_json(nlohmann::json& value, const AccountDeletionJournal& journal) {
    value = nlohmann::json::object();
    value["requestID"] = journal.requestIDText();
    value["environment"] = journal.environment;
    value["origin"] = journal.origin;
    putOptional(value, "owner", journal.owner);
    putOptional(value, "loginSession", journal.loginSession);
    putOptional(value, "summaryHash", journal.summaryHash);
    putOptional(value, "proof", journal.proof);
    putOptional(value, "proofExpiresAt", journal.proofExpiresAt);
    putOptional(value, "receiptExpiresAt", journal.receiptExpiresAt);
    // Stored as text and not as the enum's number, so reordering the phases does not change what a
    // stored journal means.
    value["phase"] = AccountDeletionJournal::phaseText(journal.phase);
    // Goes through the receipt's to_json, which gives a nested object with the receipt's own keys.
    putOptional(value, "receipt", journal.receipt);
}

}  // namespace brimvale
