#include "containers/model/container_line_buffer.h"

namespace brimvale {

void ContainerLineCollector::append(const QString& line) {
    const std::scoped_lock lock(mutex_);
    storage_.push_back(line);
    while (qsizetype(storage_.size()) > kLimit) {
        storage_.pop_front();
    }
}

QStringList ContainerLineCollector::lines() const {
    const std::scoped_lock lock(mutex_);
    return QStringList(storage_.begin(), storage_.end());
}

bool ContainerLineBuffer::append(const QString& line) {
    const std::scoped_lock lock(mutex_);
    const bool wasEmpty = lines_.isEmpty();
    if (lines_.size() >= capacity_) {
        lines_.removeFirst();
    }
    lines_.append(line);
    return wasEmpty;
}

QStringList ContainerLineBuffer::take() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(lines_, {});
}

}  // namespace brimvale
