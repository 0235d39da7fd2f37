#pragma once

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// The service's preview of an account deletion. Read only.
struct AccountDeletionPreview {
    struct Account {
        QString id;
        std::optional<QString> email;

        friend bool operator==(const Account&, const Account&) = default;
    };

    QString requestId;
    QString summaryHash;
    QString operationProof;
    double proofExpiresAt = 0;
    double receiptExpiresAt = 0;
    Account account;
    std::int64_t personalDataDeleteWithinHours = 0;

    friend bool operator==(const AccountDeletionPreview&, const AccountDeletionPreview&) = default;
};

// The service's receipt of a deletion; read from the service and kept in the journal.
struct AccountDeletionReceipt {
    QString requestId;
    QString status;
    bool accessRevoked = false;
    double personalDataDeleteBy = 0;
    bool personalDataRemoved = false;
    // "pending", "complete" or "needs_attention" from services that report it; receipts kept
    // before it existed have none.
    std::optional<QString> providerCleanupStatus;
    double receiptExpiresAt = 0;

    friend bool operator==(const AccountDeletionReceipt&, const AccountDeletionReceipt&) = default;
};

// The client's own record of one deletion request, from preparation to acceptance.
struct AccountDeletionJournal {
    enum class Phase { Prepared, Submitted, Accepted };

    QUuid requestID;
    QString environment;
    QString origin;
    std::optional<QString> owner;
    std::optional<QString> loginSession;
    std::optional<QString> summaryHash;
    std::optional<QString> proof;
    std::optional<double> proofExpiresAt;
    std::optional<double> receiptExpiresAt;
    Phase phase = Phase::Prepared;
    std::optional<AccountDeletionReceipt> receipt;

    // The request id as stored and sent: upper-case, without braces.
    QString requestIDText() const;

    static QString phaseText(Phase phase);

    friend bool operator==(const AccountDeletionJournal&, const AccountDeletionJournal&) = default;
};

void from_json(const nlohmann::json& value, AccountDeletionPreview::Account& account);
void from_json(const nlohmann::json& value, AccountDeletionPreview& preview);
void from_json(const nlohmann::json& value, AccountDeletionReceipt& receipt);
void to_json(nlohmann::json& value, const AccountDeletionReceipt& receipt);
void from_json(const nlohmann::json& value, AccountDeletionJournal& journal);
void to_json(nlohmann::json& value, const AccountDeletionJournal& journal);

}  // namespace brimvale
