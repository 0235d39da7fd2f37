#pragma once

#include "foundation/secure_storage/secure_data_store.h"
#include "foundation/secure_storage/secure_storage_error.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace brimvale {

// A secure item held in memory, for tests: it can be told to refuse reads, writes or removals
// with a keychain status, as a locked or refusing keychain would.
class MemoryDataStore : public SecureDataStore {
public:
    std::optional<QByteArray> read() override {
        if (failReads) {
            throw SecureStorageError(*failReads);
        }
        return data;
    }
    void write(const QByteArray& bytes) override {
        if (failWrites) {
            throw SecureStorageError(*failWrites);
        }
        data = bytes;
        ++writes;
    }
    void remove() override {
        if (failRemovals) {
            throw SecureStorageError(*failRemovals);
        }
        data.reset();
    }

    std::optional<QByteArray> data;
    std::optional<std::int32_t> failReads;
    std::optional<std::int32_t> failWrites;
    std::optional<std::int32_t> failRemovals;
    int writes = 0;
};

}  // namespace brimvale
