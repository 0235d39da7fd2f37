#pragma once

#include "core/error.h"

#include <QString>

#include <cstddef>
#include <functional>

namespace brimvale {

// What the canvas and office document stores refuse, with the sentence a user sees.
class CanvasStoreError : public Error {
public:
    enum class Kind { invalidRequest, tooLarge, changed, protectedExport };

    explicit CanvasStoreError(Kind kind);

    Kind kind() const noexcept { return kind_; }
    static QString description(Kind kind);

    friend bool operator==(const CanvasStoreError& a, const CanvasStoreError& b) { return a.kind_ == b.kind_; }

private:
    Kind kind_;
};

}  // namespace brimvale

template <>
struct std::hash<brimvale::CanvasStoreError> {
    std::size_t operator()(const brimvale::CanvasStoreError& error) const noexcept {
        return std::hash<int>()(static_cast<int>(error.kind()));
    }
};
