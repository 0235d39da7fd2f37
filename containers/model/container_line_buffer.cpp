/*
 * Keeps a command's output as a queue of batches and drops old ones whole; the exact cut to the
 * limit waits until the batches are joined. The collector joins under its lock and keeps its
 * lines, while the buffer hands its lines over and starts again empty.
 */
#include "containers/model/container_line_buffer.h"

#include <utility>

namespace brimvale {

namespace {

ContainerLines oneLine(const QString& line) {
    return ContainerLines{line, 1};
}

}  // namespace

void ContainerLineWindow::append(const ContainerLines& lines) {
    if (lines.isEmpty()) {
        return;
    }
    batches_.push_back(lines);
    count_ += lines.count;
    // The count without the oldest batch must still reach the limit. With limit 200 and batches of
    // 150, 1 and 100, dropping the first would leave 101, so all 251 lines stay. The newest batch
    // is kept even when it alone exceeds the limit.
    while (batches_.size() > 1 && count_ - batches_.front().count >= limit_) {
        count_ -= batches_.front().count;
        batches_.pop_front();
    }
}

ContainerLines ContainerLineWindow::joined() const {
    if (batches_.size() == 1) {
        ContainerLines only = batches_.front();
        only.keepNewest(limit_);
        return only;
    }
    ContainerLines all;
    qsizetype size = 0;
    for (const ContainerLines& batch : batches_) {
        size += batch.text.size() + 1;
    }
    all.text.reserve(size);
    for (const ContainerLines& batch : batches_) {
        all.append(batch);
    }
    all.keepNewest(limit_);
    return all;
}

void ContainerLineCollector::append(const QString& line) {
    append(oneLine(line));
}

void ContainerLineCollector::append(const ContainerLines& lines) {
    const std::scoped_lock lock(mutex_);
    storage_.append(lines);
}

QStringList ContainerLineCollector::lines() const {
    const std::scoped_lock lock(mutex_);
    return storage_.joined().lines();
}

bool ContainerLineBuffer::append(const QString& line) {
    return append(oneLine(line));
}

bool ContainerLineBuffer::append(const ContainerLines& lines) {
    const std::scoped_lock lock(mutex_);
    const bool wasEmpty = lines_.count() == 0;
    lines_.append(lines);
    // An empty batch leaves the count at zero and so asks for no publication.
    return wasEmpty && lines_.count() > 0;
}

ContainerLines ContainerLineBuffer::take() {
    std::unique_lock lock(mutex_);
    const ContainerLineWindow taken = std::exchange(lines_, ContainerLineWindow(lines_.limit()));
    lock.unlock();
    // Joined outside the lock: the reader is not held up by the publication.
    return taken.joined();
}

}  // namespace brimvale
