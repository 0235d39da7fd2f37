/*
 * Keeps raw bytes between calls and decodes them only when a line end, the size limit or the end
 * of the stream closes them, so a UTF-8 character cut between two chunks is normally whole again
 * before it is decoded.
 */
#include "downloads/tools/helper_line_splitter.h"

namespace brimvale {

void HelperLineSplitter::split(QStringList& lines) {
    qsizetype from = 0;
    for (qsizetype i = 0; i < buffer_.size(); ++i) {
        const char c = buffer_[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        // For "\r\n" the line goes out at the "\r"; at the "\n" i equals from, so no empty line
        // follows.
        if (i > from) {
            lines.append(QString::fromUtf8(buffer_.constData() + from, i - from));
        }
        from = i + 1;
    }
    // Keeps the unfinished tail: "ab\ncd" delivers "ab", from is 3, and "cd" waits for the next
    // chunk.
    buffer_.remove(0, from);
}

QStringList HelperLineSplitter::feed(const QByteArray& chunk) {
    buffer_.append(chunk);
    QStringList lines;
    split(lines);
    if (buffer_.size() > kMaxPendingBytes) {
        lines.append(QString::fromUtf8(buffer_));
        buffer_.clear();
    }
    return lines;
}

QStringList HelperLineSplitter::finish() {
    QStringList lines;
    split(lines);
    if (!buffer_.isEmpty()) {
        lines.append(QString::fromUtf8(buffer_));
        buffer_.clear();
    }
    return lines;
}

}  // namespace brimvale
