#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

namespace brimvale {

// Tells when one input of the sound server goes away (unplugged, or its module unloaded). The
// callback runs on the sound server's thread, once per removal, until the watch is destroyed.
class SourceWatch {
public:
    virtual ~SourceWatch() = default;
    // The input watched: the name given, or the default input's when none was given.
    virtual QByteArray sourceName() const = 0;
};

// Throws AudioError when there is no sound server or no such input.
std::unique_ptr<SourceWatch> watchSource(const QByteArray& sourceName, std::function<void()> removed);

}  // namespace brimvale
