/*
 * Keeps a map from store address to name and writer, and runs one timer while that map has
 * entries. A successful retry goes through release(), which stops the timer with the last entry.
 */
#include "foundation/stores/unwritten_stores.h"

#include <vector>

namespace brimvale {

UnwrittenStores& UnwrittenStores::shared() {
    static UnwrittenStores* stores = new UnwrittenStores;  // outlives every store that holds itself
    return *stores;
}

UnwrittenStores::UnwrittenStores() {
    retry_.setInterval(kRetryInterval);
    connect(&retry_, &QTimer::timeout, this, [this] { writeAgain(); });
}

void UnwrittenStores::hold(const void* key, LocalizedText name, WriteAgain writeAgain) {
    // Asked before the assignment, because operator[] would insert the key. Replacing an entry
    // emits nothing.
    const bool added = stores_.count(key) == 0;
    stores_[key] = Store{std::move(name), std::move(writeAgain)};
    if (!retry_.isActive()) {
        retry_.start();
    }
    if (added) {
        Q_EMIT changed();
    }
}

void UnwrittenStores::release(const void* key) {
    if (stores_.erase(key) == 0) {
        return;
    }
    if (stores_.empty()) {
        retry_.stop();
    }
    Q_EMIT changed();
}

QStringList UnwrittenStores::writeAgain() {
    // A writer may hold or release stores, its own included: the keys are read first.
    std::vector<const void*> keys;
    for (const auto& [key, store] : stores_) {
        keys.push_back(key);
    }
    QStringList unwritten;
    for (const void* key : keys) {
        const auto held = stores_.find(key);
        if (held == stores_.end()) {
            continue;
        }
        // Copied, since the writer may release or replace its own entry while it runs.
        const WriteAgain write = held->second.writeAgain;
        const LocalizedText name = held->second.name;
        // An empty writer counts as a failed write; calling it would throw.
        if (write && write()) {
            release(key);
        } else if (stores_.count(key) != 0) {
            unwritten.append(name.text());
        }
    }
    return unwritten;
}

}  // namespace brimvale
