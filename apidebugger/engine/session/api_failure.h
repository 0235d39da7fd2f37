#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace brimvale {

// The one form in which the engine's errors are shown: a sentence and an optional detail.
struct ApiFailure {
    QString message;
    std::optional<QString> detail;

    bool operator==(const ApiFailure& other) const = default;

    // Turns any error into what the panes show; used for the workspace's own errors too.
    static ApiFailure from(std::exception_ptr error);
};

}  // namespace brimvale
