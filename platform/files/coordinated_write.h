#pragma once

#include "platform/files/file_coordinator.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace brimvale {

// What the writer of a coordinated write is going to do with the item.
enum class CoordinatedWriteOption : unsigned { forDeleting = 1, forMoving = 2, forMerging = 4, forReplacing = 8 };

namespace detail {

// Runs `accessor` with the item's path while no other coordinated writer of it runs: the
// process's per-path order, and an open-file-description write lock on the item itself so that
// other programs taking the same lock wait too. Returns false when the accessor never ran.
// Throws the coordination's own failure (the lock could not be taken) without running it.
bool runCoordinatedWrite(FileCoordinator& coordinator, const QString& path,
                         const std::function<void(const QString&)>& accessor);
// `The file "<path>" could not be written.`: the coordination ended without running the writer.
[[noreturn]] void throwUnknownWriteFailure(const QString& path);

}  // namespace detail

// The one way the application changes a file another writer may be changing: runs `writer` on
// the item under coordination, synchronously on the calling thread, and returns its value.
// Failures reach the caller in this order: the coordination's own error (the writer's outcome is
// then dropped), the writer's exception unchanged, and the unknown-write FileError when the writer
// never ran. Call it off the main thread: it waits for other writers of the item.
template <typename Writer>
auto coordinatedWrite(const QString& path, CoordinatedWriteOption option, Writer&& writer,
                      FileCoordinator& coordinator = FileCoordinator::shared())
    -> std::invoke_result_t<Writer&, const QString&> {
    using Result = std::invoke_result_t<Writer&, const QString&>;
    using Slot = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;
    static_cast<void>(option);  // Linux knows no kinds of write; every one takes the same lock.
    std::optional<Slot> value;
    std::exception_ptr failure;
    const bool ran = detail::runCoordinatedWrite(coordinator, path, [&](const QString& handed) {
        // Run more than once, the last outcome stands.
        value.reset();
        failure = nullptr;
        try {
            if constexpr (std::is_void_v<Result>) {
                writer(handed);
                value.emplace();
            } else {
                value.emplace(writer(handed));
            }
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (!ran || !value) {
        detail::throwUnknownWriteFailure(path);
    }
    if constexpr (!std::is_void_v<Result>) {
        return std::move(*value);
    }
}

}  // namespace brimvale
