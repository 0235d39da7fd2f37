#include "platform/files/file_coordinator.h"

#include <QDir>

#include <condition_variable>
#include <map>
#include <mutex>

namespace brimvale {

namespace {

// One lock per item path: a writer waits while any block of the same path runs; readers of one
// path may run together.
class PathLockCoordinator : public FileCoordinator {
public:
    bool coordinate(const QString& path, bool writing, const std::function<void(const QString&)>& block) override {
        const QString key = QDir::cleanPath(path);
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] {
                const auto it = holders_.find(key);
                return it == holders_.end() || (!writing && it->second > 0);
            });
            holders_[key] += writing ? -1 : 1;
        }
        struct Release {
            PathLockCoordinator& self;
            const QString& key;
            ~Release() {
                {
                    std::scoped_lock lock(self.mutex_);
                    auto it = self.holders_.find(key);
                    it->second += it->second < 0 ? 1 : -1;
                    if (it->second == 0) {
                        self.holders_.erase(it);
                    }
                }
                self.changed_.notify_all();
            }
        } release{*this, key};
        block(path);
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<QString, int> holders_;  // > 0: that many readers; -1: one writer
};

}  // namespace

FileCoordinator& FileCoordinator::shared() {
    static PathLockCoordinator coordinator;
    return coordinator;
}

}  // namespace brimvale
