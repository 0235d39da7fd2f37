#include "containers/model/container_line_buffer.h"

namespace brimvale {

void ContainerLineCollector::append(const QString& line) {
    const std::scoped_lock lock(mutex_);
    storage_.append(line);
    if (storage_.size() > kLimit) {
        storage_.remove(0, storage_.size() - kLimit);
    }
}

QStringList ContainerLineCollector::lines() const {
    const std::scoped_lock lock(mutex_);
    return storage_;
}

bool ContainerLineBuffer::append(const QString& line) {
    const std::scoped_lock lock(mutex_);
    const bool wasEmpty = lines_.isEmpty();
    lines_.append(line);
    return wasEmpty;
}

QStringList ContainerLineBuffer::take() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(lines_, {});
}

}  // namespace brimvale
