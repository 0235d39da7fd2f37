#pragma once

#include <chrono>
#include <functional>

namespace brimvale::testing {

// Runs the calling thread's event loop until `condition` holds; false when `timeout` passed
// first. Tests wait on events this way instead of sleeping for a guessed time.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace brimvale::testing
