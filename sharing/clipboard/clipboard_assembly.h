#pragma once

#include "link/wire/clipboard_wire.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace brimvale {

// Limits of one clipboard text transfer.
inline constexpr std::int64_t kClipboardTextLimit = 1'048'576;
inline constexpr qsizetype kClipboardChunkBytes = 24'576;
inline constexpr qsizetype kClipboardChunkDataLimit = 32'768;
inline constexpr std::chrono::seconds kClipboardTransferWindow{30};
inline constexpr qsizetype kClipboardIdLimit = 80;

// The incoming text transfer being put together from "begin", "chunk" and "commit". A value; the
// owner keeps one per connection side on the main thread.
struct ClipboardAssembly {
    using Clock = std::chrono::steady_clock;

    std::optional<QString> id;
    std::int64_t size = 0;
    QByteArray bytes;
    Clock::time_point started = Clock::time_point::min();

    // Applies one wire. Returns the text when a commit completes a valid transfer. Throws TolmError
    // with the user's sentence; a failed chunk or commit empties the assembly first.
    std::optional<QString> accept(const ClipboardWire& wire, Clock::time_point now);
    void reset() { *this = ClipboardAssembly{}; }
};

// The wires of one transfer: "begin" with the size, chunks of 24,576 bytes in Base64, and
// "commit" with the SHA-256. Throws TolmError "Clipboard text cannot exceed 1 MB.".
std::vector<ClipboardWire> clipboardTextWires(const QString& text, const QString& id);

}  // namespace brimvale
