/*
 * Keeps stop actions by key behind one mutex and runs them all at shutdown.
 */
#include "containers/tool/container_process_registry.h"

#include <vector>

namespace brimvale {

ContainerProcessRegistry& ContainerProcessRegistry::shared() {
    // Never deleted, so it stays usable while static objects are destroyed at exit.
    static auto* const instance = new ContainerProcessRegistry;
    return *instance;
}

void ContainerProcessRegistry::add(const QString& key, std::function<void()> stop) {
    const std::scoped_lock lock(mutex_);
    stops_[key] = std::move(stop);
}

void ContainerProcessRegistry::remove(const QString& key) {
    const std::scoped_lock lock(mutex_);
    stops_.erase(key);
}

bool ContainerProcessRegistry::isEmpty() const {
    const std::scoped_lock lock(mutex_);
    return stops_.empty();
}

void ContainerProcessRegistry::shutdown() {
    // Once taken, an action runs even if remove() is called for its key meanwhile, so it has to
    // cope with a process that has already ended.
    std::vector<std::function<void()>> actions;
    {
        const std::scoped_lock lock(mutex_);
        for (auto& [key, stop] : stops_) {
            actions.push_back(std::move(stop));
        }
        stops_.clear();
    }
    for (const auto& action : actions) {
        if (action) {
            action();
        }
    }
}

}  // namespace brimvale
