#include "remote/host_controller/source_attempt_limiter.h"

#include <algorithm>
#include <utility>

namespace brimvale {

SourceAttemptLimiter::SourceAttemptLimiter(std::function<double()> now) : now_(std::move(now)) {}

void SourceAttemptLimiter::forgetOld(std::vector<double>& times) const {
    const double cutoff = now_() - kWindowSeconds;
    std::erase_if(times, [cutoff](double time) { return time <= cutoff; });
}

bool SourceAttemptLimiter::allows(const QString& source) {
    const auto found = failures_.find(source);
    if (found == failures_.end()) {
        return true;
    }
    forgetOld(found->second);
    if (found->second.empty()) {
        failures_.erase(found);
        return true;
    }
    return static_cast<int>(found->second.size()) < kLimit;
}

void SourceAttemptLimiter::recordFailure(const QString& source) {
    std::vector<double>& times = failures_[source];
    forgetOld(times);
    times.push_back(now_());
}

}  // namespace brimvale
