#include "containers/tool/container_line_splitter.h"

#include <cstring>

namespace brimvale {

namespace {

QString decodeLine(const char* data, qsizetype size) {
    if (size > 0 && data[size - 1] == '\r') {
        --size;
    }
    return QString::fromUtf8(data, size);
}

}  // namespace

QStringList ContainerLineSplitter::feed(const QByteArray& chunk) {
    pending_.append(chunk);
    QStringList lines;
    const char* const data = pending_.constData();
    const qsizetype size = pending_.size();
    qsizetype start = 0;
    // memchr finds line ends far faster than a byte loop; each line is decoded in place.
    while (start < size) {
        const auto* end = static_cast<const char*>(std::memchr(data + start, '\n', std::size_t(size - start)));
        if (end == nullptr) {
            break;
        }
        lines.append(decodeLine(data + start, end - (data + start)));
        start = (end - data) + 1;
    }
    pending_.remove(0, start);
    if (pending_.size() > kMaxPendingBytes) {
        lines.append(decodeLine(pending_.constData(), pending_.size()));
        pending_.clear();
    }
    return lines;
}

QStringList ContainerLineSplitter::finish() {
    if (pending_.isEmpty()) {
        return {};
    }
    const QString last = decodeLine(pending_.constData(), pending_.size());
    pending_.clear();
    return {last};
}

}  // namespace brimvale
