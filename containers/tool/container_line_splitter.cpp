#include "containers/tool/container_line_splitter.h"

namespace brimvale {

namespace {

QString decodeLine(QByteArray bytes) {
    if (bytes.endsWith('\r')) {
        bytes.chop(1);
    }
    return QString::fromUtf8(bytes);
}

}  // namespace

QStringList ContainerLineSplitter::feed(const QByteArray& chunk) {
    pending_.append(chunk);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n', start)) {
        lines.append(decodeLine(pending_.mid(start, end - start)));
        start = end + 1;
    }
    pending_.remove(0, start);
    if (pending_.size() > kMaxPendingBytes) {
        lines.append(decodeLine(pending_));
        pending_.clear();
    }
    return lines;
}

QStringList ContainerLineSplitter::finish() {
    if (pending_.isEmpty()) {
        return {};
    }
    const QString last = decodeLine(pending_);
    pending_.clear();
    return {last};
}

}  // namespace brimvale
