#pragma once

#include <QByteArray>

#include <optional>

namespace brimvale {

// One secret item held as opaque bytes. Owners keep a store of this interface type so any
// implementation can be handed to them. Operations block and may be called from any thread.
class SecureDataStore {
public:
    virtual ~SecureDataStore() = default;

    // The item's bytes, or nothing when there is no item.
    virtual std::optional<QByteArray> read() = 0;
    // Stores the bytes, replacing any previous value.
    virtual void write(const QByteArray& data) = 0;
    // Removes the item; an absent item is success.
    virtual void remove() = 0;
};

}  // namespace brimvale
