/*
 * Builds the error for a request that got no HTTP reply, choosing the user's sentence from the
 * first link of the cause chain. The constructors keep that chain non-empty, which domain(),
 * numericCode() and code() rely on.
 */
#include "account/api/account_transport_error.h"

#include <utility>

namespace brimvale {
namespace {

const char kSecureSentence[] =
    "Could not establish a secure connection to the account service. Please try again.";
const char kTimedOutSentence[] = "The account service did not respond in time. Please try again.";
const char kFallbackSentence[] = "Could not reach the account service. Please try again.";

QString sentenceFor(const AccountTransportError::Link& link) {
    using Code = AccountTransportError::Code;
    // Codes have meaning only within their domain, so a foreign -1001 must not be read as a
    // time-out.
    if (link.domain != AccountTransportError::urlErrorDomain()) {
        return QString::fromLatin1(kFallbackSentence);
    }
    switch (static_cast<Code>(link.code)) {
        case Code::SecureConnectionFailed:
        case Code::ServerCertificateUntrusted:
        case Code::ServerCertificateHasBadDate:
        case Code::ServerCertificateHasUnknownRoot:
        case Code::ServerCertificateNotYetValid:
            return QString::fromLatin1(kSecureSentence);
        case Code::TimedOut:
            return QString::fromLatin1(kTimedOutSentence);
        default:
            return QString::fromLatin1(kFallbackSentence);
    }
}

// Turns an empty chain into a single Unknown link, because front() on an empty vector is undefined
// behaviour.
std::vector<AccountTransportError::Link> checkedChain(std::vector<AccountTransportError::Link> chain) {
    if (chain.empty()) {
        chain.push_back({AccountTransportError::urlErrorDomain(),
                         static_cast<long>(AccountTransportError::Code::Unknown), std::nullopt});
    }
    return chain;
}

}  // namespace

AccountTransportError::AccountTransportError(Code code, QString detail,
                                             std::optional<StreamError> streamError)
    : AccountTransportError(std::vector<Link>{{urlErrorDomain(), static_cast<long>(code), streamError}},
                            std::move(detail)) {}

// The base class is initialised before the members, so the sentence is taken from a copy and the
// chain is moved only afterwards.
AccountTransportError::AccountTransportError(std::vector<Link> chain, QString detail)
    : Error(sentenceFor(checkedChain(chain).front())),
      chain_(checkedChain(std::move(chain))),
      detail_(std::move(detail)) {}

AccountTransportError::Code AccountTransportError::code() const {
    if (domain() != urlErrorDomain()) {
        return Code::Unknown;
    }
    // A number without an enumerator passes through as it is, so a switch over the result needs a
    // default.
    return static_cast<Code>(numericCode());
}

}  // namespace brimvale
