#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace brimvale {

// The one form in which the engine's errors are shown: a sentence and an optional detail. Our own
// sentences are kept as their English keys, looked up when shown, so that a failure shown before a
// language switch reads in the new language after it.
struct ApiFailure {
    QString message;
    std::optional<QString> detail;

    bool operator==(const ApiFailure& other) const = default;

    // Turns any error into what the panes show; used for the workspace's own errors too.
    static ApiFailure from(std::exception_ptr error);
};

}  // namespace brimvale
