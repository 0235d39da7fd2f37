#pragma once

#include <QString>

#include <optional>

namespace brimvale {

// A command the container tool or its runtime refused for a reason of this machine's set-up rather
// than of the container (resource limits it may not set, control groups it cannot use, storage
// that does not work on this file system or is configured without its folders): the sentence that
// says what to change, a key of the string tables. None for any other failure. `output` is what
// the command wrote.
std::optional<const char*> containerRuntimeRefusal(const QString& output);

}  // namespace brimvale
