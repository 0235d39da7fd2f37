/*
 * Wraps the standard stop source and stop token: a source hands out tokens on its stop state, and
 * work polls a token or registers a callback for the request.
 */
#include "core/cancellation_token.h"

#include "core/error.h"

#include <utility>

namespace brimvale {

CancellationRegistration::CancellationRegistration(std::unique_ptr<Callback> callback)
    : callback_(std::move(callback)) {}

CancellationRegistration::~CancellationRegistration() = default;

CancellationToken::CancellationToken(std::stop_token token) : token_(std::move(token)) {}

bool CancellationToken::isCancelled() const noexcept {
    return token_.stop_requested();
}

void CancellationToken::throwIfCancelled() const {
    if (isCancelled()) {
        throw CancellationError();
    }
}

CancellationRegistration CancellationToken::onCancel(std::function<void()> callback) const {
    // Without a stop state no request can ever come, so the registration stays empty.
    if (!token_.stop_possible()) {
        return {};
    }
    // A stop_callback cannot be moved, so it lives on the heap and the registration moves the
    // pointer.
    return CancellationRegistration(
        std::make_unique<CancellationRegistration::Callback>(token_, std::move(callback)));
}

CancellationToken CancellationSource::token() const {
    return CancellationToken(source_.get_token());
}

void CancellationSource::cancel() {
    source_.request_stop();
}

bool CancellationSource::isCancelled() const noexcept {
    return source_.stop_requested();
}

}  // namespace brimvale
