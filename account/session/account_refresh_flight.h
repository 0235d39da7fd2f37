#pragma once

#include "account/models/account_tokens.h"

#include <QObject>

#include <exception>
#include <optional>

namespace brimvale {

// One token renewal in flight, shared by every caller that needs a token meanwhile: each waits
// for finished() (or finds it done) and reads the same outcome. Main thread only.
class AccountRefreshFlight : public QObject {
    Q_OBJECT

public:
    bool isDone() const { return done_; }
    // The new tokens, or the renewal's error rethrown. Only once done.
    const AccountTokens& result() const;

    void succeed(AccountTokens tokens);
    void fail(std::exception_ptr error);

Q_SIGNALS:
    void finished();

private:
    bool done_ = false;
    std::optional<AccountTokens> tokens_;
    std::exception_ptr error_;
};

}  // namespace brimvale
