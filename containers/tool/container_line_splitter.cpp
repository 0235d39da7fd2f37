#include "containers/tool/container_line_splitter.h"

#include <cstdint>
#include <cstring>

namespace brimvale {

namespace {

constexpr char16_t kByteOrderMark = 0xfeff;

// Eight bytes at a time: a line of output is often shorter than a call to memchr is worth.
// Each byte lane counts its line feeds for up to 255 words before the lanes are added up.
qsizetype countLineFeeds(const char* data, qsizetype size) {
    constexpr std::uint64_t kLow = 0x7f7f7f7f7f7f7f7fULL;
    constexpr std::uint64_t kFeeds = 0x0a0a0a0a0a0a0a0aULL;
    constexpr std::uint64_t kEvenLanes = 0x00ff00ff00ff00ffULL;
    const auto addLanes = [](std::uint64_t lanes) {
        const std::uint64_t pairs = (lanes & kEvenLanes) + ((lanes >> 8) & kEvenLanes);
        return qsizetype((pairs * 0x0001000100010001ULL) >> 48);
    };
    qsizetype count = 0;
    std::uint64_t lanes = 0;
    int words = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        const std::uint64_t x = word ^ kFeeds;
        // High bit set in every byte that is not zero, exactly (no carry between bytes).
        const std::uint64_t nonZero = ((x & kLow) + kLow) | x;
        lanes += (~nonZero & ~kLow) >> 7;
        if (++words == 255) {
            count += addLanes(lanes);
            lanes = 0;
            words = 0;
        }
    }
    count += addLanes(lanes);
    for (; i < size; ++i) {
        count += data[i] == '\n';
    }
    return count;
}

QString decodeLine(QByteArrayView bytes) {
    if (!bytes.isEmpty() && bytes.back() == '\r') {
        bytes.chop(1);
    }
    return QString::fromUtf8(bytes);
}

// Line feeds and carriage returns are ASCII and never part of a multi-byte sequence, so one
// decoding of many lines equals decoding each on its own, but for the byte order mark that
// decoding drops at the start of its input: one that starts a later line is dropped here.
void dropLineStartMarks(QString& text) {
    qsizetype at = text.indexOf(QChar(kByteOrderMark), 1);
    if (at < 0) {
        return;
    }
    QString kept;
    kept.reserve(text.size());
    qsizetype start = 0;
    for (; at >= 0; at = text.indexOf(QChar(kByteOrderMark), at + 1)) {
        if (text[at - 1] == u'\n') {
            kept += QStringView(text).sliced(start, at - start);
            start = at + 1;
        }
    }
    kept += QStringView(text).sliced(start);
    text = std::move(kept);
}

}  // namespace

ContainerLines ContainerLineSplitter::feed(QByteArrayView chunk) {
    ContainerLines lines;
    const auto* lastFeed = static_cast<const char*>(::memrchr(chunk.data(), '\n', std::size_t(chunk.size())));
    if (lastFeed == nullptr) {
        pending_.append(chunk);
    } else {
        const qsizetype complete = lastFeed - chunk.data();
        QByteArrayView region = chunk.first(complete);
        if (!pending_.isEmpty()) {
            pending_.append(region);
            region = pending_;
        }
        if (std::memchr(region.data(), '\r', std::size_t(region.size())) != nullptr) {
            scratch_.resize(region.size());
            char* out = scratch_.data();
            for (qsizetype i = 0; i < region.size(); ++i) {
                const char c = region[i];
                if (c != '\r' || (i + 1 < region.size() && region[i + 1] != '\n')) {
                    *out++ = c;
                }
            }
            scratch_.truncate(out - scratch_.data());
            region = scratch_;
        }
        lines.count = countLineFeeds(region.data(), region.size()) + 1;
        lines.text = QString::fromUtf8(region);
        dropLineStartMarks(lines.text);
        // Kept, not freed: the next read's partial line goes into the same allocation.
        pending_.truncate(0);
        pending_.append(lastFeed + 1, chunk.size() - complete - 1);
    }
    if (pending_.size() > kMaxPendingBytes) {
        lines.append(decodeLine(pending_));
        pending_.clear();
    }
    return lines;
}

ContainerLines ContainerLineSplitter::finish() {
    ContainerLines last;
    if (!pending_.isEmpty()) {
        last.append(decodeLine(pending_));
        pending_.clear();
    }
    return last;
}

}  // namespace brimvale
