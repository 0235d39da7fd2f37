#pragma once

#include "core/atomic_file.h"
#include "core/error.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <new>
#include <optional>
#include <utility>

namespace brimvale {

// What a store read from its file: the value, and where a damaged file was set aside when the
// value is the store's defaults because of it.
template <typename T>
struct LoadedStore {
    T value{};
    std::optional<QString> setAside;
};

// Reads a store file the one way every store does. No file gives `defaults`. A file `parse` refuses
// (it throws anything but std::bad_alloc) is set aside with setAsideDamaged and gives
// `defaults` too, so the store starts fresh and its later writes never touch the damaged copy,
// which the page names to the user. A file that cannot be read at all (FileError: permissions,
// an I/O error, larger than `maxBytes`) is thrown: it may be whole, and the caller must not write
// over it. A failure to set the file aside is thrown as well, for the same reason.
template <typename T, typename Parse>
LoadedStore<T> loadStoreFile(const QString& path, qint64 maxBytes, Parse&& parse, T defaults = T{}) {
    LoadedStore<T> loaded{std::move(defaults), std::nullopt};
    const std::optional<QByteArray> bytes = readFile(path, maxBytes);
    if (!bytes) {
        return loaded;
    }
    try {
        loaded.value = std::forward<Parse>(parse)(*bytes);
    } catch (const std::bad_alloc&) {
        throw;  // no verdict on the file
    } catch (const std::exception&) {
        // Error, the JSON library's exceptions, a range check of a reader: the bytes are no store.
        loaded.setAside = setAsideDamaged(path);
    }
    return loaded;
}

}  // namespace brimvale
