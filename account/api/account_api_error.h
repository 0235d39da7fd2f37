#pragma once

#include "core/error.h"
#include "foundation/diagnostics/diagnosable_error.h"

#include <QString>

#include <exception>
#include <optional>

namespace brimvale {

// A failure the account service reported, or a refusal the client raised on its own behalf.
// message() is the sentence of the code; it never depends on the status. The connection
// diagnostics record its code and status (serviceFailure); its domain is none they keep.
class AccountAPIError : public Error, public DiagnosableError {
public:
    // status: the HTTP status of the reply that carried the code; none when raised locally.
    explicit AccountAPIError(QString code, std::optional<int> status = std::nullopt);

    const QString& code() const noexcept { return code_; }
    const std::optional<int>& status() const noexcept { return status_; }

    // The user-facing sentence of a code: exact, case-sensitive match, else the fallback
    // "Could not reach the account service. Please try again.".
    static QString sentence(const QString& code);

    bool is(const QString& code, std::optional<int> status) const {
        return code_ == code && status_ == status;
    }

    QString errorDomain() const override { return QStringLiteral("brimvale.AccountAPIError"); }
    std::int64_t errorCode() const override { return 0; }
    std::optional<ServiceFailure> serviceFailure() const override { return ServiceFailure{code_, status_}; }

private:
    QString code_;
    std::optional<int> status_;
};

}  // namespace brimvale
