#pragma once

#include <QString>

#include <exception>

namespace brimvale {

// The sentence a failure shows in the utilities' status line, in the app language.
QString describeCaptureFailure(const std::exception_ptr& failure);

// Whether the failure is a cancellation, which ends an operation without a message.
bool isCancellation(const std::exception_ptr& failure);

}  // namespace brimvale
