#pragma once

#include <QString>

#include <functional>
#include <map>
#include <mutex>

namespace brimvale {

// The running container-tool processes, each with the action that stops it, so quitting stops
// them all. Safe from any thread.
class ContainerProcessRegistry {
public:
    static ContainerProcessRegistry& shared();

    // A later action under the same key replaces the earlier one.
    void add(const QString& key, std::function<void()> stop);
    void remove(const QString& key);
    bool isEmpty() const;

    // Takes every action and empties the registry under the lock, then runs them outside it, so
    // an action may call back into the registry.
    void shutdown();

private:
    mutable std::mutex mutex_;
    std::map<QString, std::function<void()>> stops_;
};

}  // namespace brimvale
