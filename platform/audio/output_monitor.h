#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

namespace brimvale {

// The input that carries what the sound server's default output plays (its monitor), by name.
// Throws AudioError when there is no sound server or no default output.
QByteArray defaultOutputMonitor();

// Tells when the default output changes (headphones plugged in, the user picks another output),
// with the new output's monitor. The callback runs on the sound server's thread, once per
// change, until the watch is destroyed.
class DefaultOutputWatch {
public:
    virtual ~DefaultOutputWatch() = default;
};

// Throws AudioError when there is no sound server.
std::unique_ptr<DefaultOutputWatch> watchDefaultOutput(
    std::function<void(const QByteArray& monitor)> changed);

}  // namespace brimvale
