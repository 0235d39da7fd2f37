#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace brimvale {

// Failed authorizations per source (a local link's address, or the device the signalling
// service authenticated), kept in memory: a source with 5 failures in the last 600 seconds is
// turned away before anything of its request is redeemed or compared. It is keyed by what the
// network vouches for, so nobody can lock another source or the account out through it.
class SourceAttemptLimiter {
public:
    static constexpr double kWindowSeconds = 600;
    static constexpr int kLimit = 5;

    // Seconds on a monotonic clock.
    explicit SourceAttemptLimiter(std::function<double()> now);

    bool allows(const QString& source);
    void recordFailure(const QString& source);

private:
    void forgetOld(std::vector<double>& times) const;

    std::function<double()> now_;
    std::map<QString, std::vector<double>> failures_;
};

}  // namespace brimvale
