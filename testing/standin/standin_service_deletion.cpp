// Account deletion: the submission a preview's proof allows, and the status of an accepted one.
#include "testing/standin/standin_service.h"
#include "testing/standin/standin_state.h"
#include "testing/standin/standin_support.h"

#include <QUuid>

namespace brimvale::testing {

using namespace standin;

namespace {

// Takes an account deletion from preview to receipt. prepareDeletion files a record under its
// operation proof, a submission quoting that proof fills in the receipt, and deletionStatus reads
// it back. deletionSubmit and acceptDeletion both finish in acceptDeletionLocked, so a deletion
// accepted by the test leaves the same state as one a client submitted. A record without a receipt
// is still pending, and a receipt once set is not replaced.
constexpr double kProofLifetime = 900;
constexpr double kReceiptLifetime = 30.0 * 24 * 3600;
constexpr double kPersonalDataWithin = 30.0 * 24 * 3600;

}  // namespace

StandInService::DeletionPreview StandInService::prepareDeletion(const QString& userId) {
    const std::scoped_lock lock(mutex_);
    // Both deadlines count from the service's clock: a preview made at 1000 has a proof that ends
    // at 1900 and a receipt expiry of 2593000.
    DeletionPreview preview{newUuid(), randomHex(32), randomToken(), clock() + kProofLifetime,
                            clock() + kReceiptLifetime};
    state_->deletions[preview.operationProof] = {preview, userId, std::nullopt, {}};
    return preview;
}

HttpResponse StandInService::deletionSubmit(const HttpRequest& request, const nlohmann::json& body) {
    // A missing id becomes an empty string, which the UUID check further down refuses.
    const QString requestId = text(body, "request_id").value_or(QString());
    const auto found = state_->deletions.find(text(body, "operation_proof").value_or(QString()));
    if (found == state_->deletions.end()) {
        return refuse(403, QStringLiteral("deletion_confirmation_expired"));
    }
    StandInDeletion& deletion = found->second;
    // Sending the same submission again is how a client learns an outcome it lost, even after
    // the account (and so its token) is gone.
    if (deletion.receipt) {
        // The stored id is in lower case, so a repeat matches whatever its letter case.
        if (requestId.toLower() == deletion.submittedRequestId) {
            return ok(*deletion.receipt);
        }
        return refuse(409, QStringLiteral("deletion_state_changed"));
    }
    const StandInLoginSession* session = sessionOf(request);
    if (session == nullptr) {
        return refuse(401, QStringLiteral("unauthorized"));
    }
    if (session->userId != deletion.userId) {
        return refuse(403, QStringLiteral("reauthentication_required"));
    }
    // The deadline itself is already too late: a proof that ends at 1900 works at 1899 and is
    // refused at 1900.
    if (deletion.preview.proofExpiresAt <= clock()) {
        return refuse(403, QStringLiteral("deletion_confirmation_expired"));
    }
    // Only the JSON boolean true confirms; 1 or "true" is refused. contains() comes first because
    // reading an absent key of a const object is undefined.
    if (QUuid::fromString(requestId).isNull() || !body.contains("confirm") || body["confirm"] != true) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    // An absent hash compares unequal too, so it gets the same refusal as a stale one.
    if (text(body, "summary_hash") != deletion.preview.summaryHash) {
        return refuse(409, QStringLiteral("deletion_state_changed"));
    }
    acceptDeletionLocked(deletion, requestId);
    return ok(*deletion.receipt);
}

// The caller holds the lock and has checked that there is no receipt yet. The user and sessions
// are flagged and stay in their maps; only the devices are erased.
void StandInService::acceptDeletionLocked(StandInDeletion& deletion, const QString& requestId) {
    state_->users[deletion.userId].deleted = true;
    for (auto& [id, other] : state_->sessions) {
        if (other.userId == deletion.userId) {
            other.revoked = true;
        }
    }
    state_->devices.erase(deletion.userId);
    deletion.submittedRequestId = requestId.toLower();
    // Built once and stored, so repeats report the first deadline instead of one counted from a
    // later clock.
    deletion.receipt = nlohmann::json{{"request_id", toJson(requestId)},
                                      {"status", "accepted"},
                                      {"access_revoked", true},
                                      {"personal_data_delete_by", clock() + kPersonalDataWithin},
                                      {"personal_data_removed", false},
                                      {"provider_cleanup_status", "pending"},
                                      {"receipt_expires_at", deletion.preview.receiptExpiresAt}};
}

bool StandInService::acceptDeletion(const QString& operationProof, const QString& requestId) {
    const std::scoped_lock lock(mutex_);
    const auto found = state_->deletions.find(operationProof);
    if (found == state_->deletions.end() || found->second.receipt) {
        return false;
    }
    acceptDeletionLocked(found->second, requestId);
    return true;
}

HttpResponse StandInService::deletionStatus(const nlohmann::json& body) {
    const auto found = state_->deletions.find(text(body, "operation_proof").value_or(QString()));
    // An unknown proof, a pending deletion and a wrong request id all look alike to the caller.
    if (found == state_->deletions.end() || !found->second.receipt ||
        text(body, "request_id").value_or(QString()).toLower() != found->second.submittedRequestId) {
        return refuse(404, QStringLiteral("deletion_not_found"));
    }
    // A reference, so the changes below also show when deletionSubmit repeats the receipt.
    nlohmann::json& receipt = *found->second.receipt;
    // Personal data is gone once its deadline has passed on the service's clock.
    if (receipt["personal_data_delete_by"].get<double>() <= clock()) {
        receipt["personal_data_removed"] = true;
        receipt["provider_cleanup_status"] = "complete";
    }
    return ok(receipt);
}

}  // namespace brimvale::testing
