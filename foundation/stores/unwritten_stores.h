#pragma once

#include "foundation/localization/localized_text.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>

namespace brimvale {

// The stores holding changes that are not yet on disk: a write that failed (a full disk, a folder
// made read-only) or one still waiting for its moment. Each store keeps what is unwritten in
// memory and holds itself here until a write succeeds; the registry tries every held store again
// every few seconds, and the quit tries once more and asks about whatever still cannot be written.
// Process-wide, main thread only.
class UnwrittenStores : public QObject {
    Q_OBJECT

public:
    // Writes what the store holds; true once nothing is left unwritten.
    using WriteAgain = std::function<bool()>;

    static constexpr std::chrono::seconds kRetryInterval{5};

    static UnwrittenStores& shared();

    // `key` names the store (its own address); holding it again replaces its name and writer.
    void hold(const void* key, LocalizedText name, WriteAgain writeAgain);
    void release(const void* key);
    bool holds(const void* key) const { return stores_.count(key) != 0; }
    bool isEmpty() const { return stores_.empty(); }

    // Tries every held store once; the names, in the app language, of those still unwritten.
    QStringList writeAgain();

Q_SIGNALS:
    void changed();

private:
    UnwrittenStores();

    struct Store {
        LocalizedText name;
        WriteAgain writeAgain;
    };
    std::map<const void*, Store> stores_;
    QTimer retry_;
};

}  // namespace brimvale
