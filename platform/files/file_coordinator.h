#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace brimvale {

// Orders writers of one file against each other: a coordinated block runs with the item's path
// while no other coordinated writer of the same item runs. Blocks run synchronously on the calling
// thread. Linux has no system-wide coordinator, so the order holds within this process; other
// programs are met by the callers' own checks (exclusive renames, recorded status).
class FileCoordinator {
public:
    virtual ~FileCoordinator() = default;

    // Runs `block` and returns true, or returns false without running it. Exceptions of the
    // block pass through.
    virtual bool coordinate(const QString& path, bool writing, const std::function<void(const QString&)>& block) = 0;

    // The process's coordinator (per-path locks).
    static FileCoordinator& shared();
};

// A coordinator that never runs the block; for tests of what callers do then.
class RefusingFileCoordinator : public FileCoordinator {
public:
    bool coordinate(const QString&, bool, const std::function<void(const QString&)>&) override { return false; }
};

}  // namespace brimvale
