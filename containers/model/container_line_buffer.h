#pragma once

#include "containers/tool/container_lines.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <limits>
#include <mutex>

namespace brimvale {

// Lines of a command's output, kept as the batches they came in and bounded to the newest
// `limit` lines. Batches are dropped whole while the newer ones still hold `limit` lines; the
// rest of the cut waits for the reader, so a batch costs one short locked step however many
// lines it holds. Not locked itself.
class ContainerLineWindow {
public:
    explicit ContainerLineWindow(qsizetype limit) : limit_(limit) {}

    void append(const ContainerLines& lines);
    qsizetype limit() const { return limit_; }
    qsizetype count() const { return count_; }
    // The newest `limit` lines, joined.
    ContainerLines joined() const;

private:
    qsizetype limit_;
    qsizetype count_ = 0;
    std::deque<ContainerLines> batches_;
};

// The newest output lines of a command (at most 200), for its failure sentence. Thread-safe.
class ContainerLineCollector {
public:
    static constexpr qsizetype kLimit = 200;

    void append(const QString& line);
    void append(const ContainerLines& lines);
    QStringList lines() const;

private:
    mutable std::mutex mutex_;
    ContainerLineWindow storage_{kLimit};
};

// Lines received and not yet published. Thread-safe. It keeps at most `capacity` lines, the
// newest: a reader that can show only so many lines loses nothing it could show, and a chatty
// tool cannot grow the buffer between two publications.
class ContainerLineBuffer {
public:
    explicit ContainerLineBuffer(qsizetype capacity = std::numeric_limits<qsizetype>::max()) : lines_(capacity) {}

    // True when the buffer was empty before these lines: the caller schedules a publication.
    bool append(const QString& line);
    bool append(const ContainerLines& lines);
    ContainerLines take();

private:
    std::mutex mutex_;
    ContainerLineWindow lines_;
};

}  // namespace brimvale
