#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <limits>
#include <mutex>

namespace brimvale {

// The newest output lines of a command (at most 200), for its failure sentence. Thread-safe.
class ContainerLineCollector {
public:
    static constexpr qsizetype kLimit = 200;

    void append(const QString& line);
    QStringList lines() const;

private:
    mutable std::mutex mutex_;
    // A deque: dropping the oldest line costs nothing, however many lines pass.
    std::deque<QString> storage_;
};

// Lines received and not yet published. Thread-safe. It keeps at most `capacity` lines, the
// newest: a reader that can show only so many lines loses nothing it could show, and a chatty
// tool cannot grow the buffer between two publications.
class ContainerLineBuffer {
public:
    explicit ContainerLineBuffer(qsizetype capacity = std::numeric_limits<qsizetype>::max()) : capacity_(capacity) {}

    // True when the buffer was empty before this line: the caller schedules a publication.
    bool append(const QString& line);
    QStringList take();

private:
    std::mutex mutex_;
    qsizetype capacity_;
    QStringList lines_;
};

}  // namespace brimvale
