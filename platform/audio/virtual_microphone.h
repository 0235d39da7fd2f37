#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace brimvale {

// The host's virtual input "brimvale_mic": a PulseAudio pipe source (signed 16-bit mono, 48 kHz)
// fed through a FIFO in a private folder, and the server's default input. Main thread.
class VirtualMicrophone {
public:
    static constexpr const char* kSourceName = "brimvale_mic";

    enum class Loading {
        loaded,
        refused,            // the server does not take the pipe source
        usedByAnotherHost,  // a running process of ours on this server holds the name
    };

    virtual ~VirtualMicrophone() = default;
    // Loads a pipe source of this object's own when it has none. One of that name that a process
    // which has ended left with the server (a host killed while it fed it) is unloaded first, its
    // folder removed: it would take the name, and nothing feeds it.
    virtual Loading ensureLoaded() = 0;
    // Removes the pipe source if this object loaded it.
    virtual void unload() = 0;
    // Unloads the pipe sources of our name that no running process of ours holds (left by a host
    // that was killed), with their folders; false, with those of running ones left, when one is
    // held.
    virtual bool unloadLeftOvers() = 0;
    // The default input's name; empty when it cannot be read.
    virtual QString defaultSource() = 0;
    virtual bool setDefaultSource(const QString& name) = 0;
    virtual bool sourceExists(const QString& name) = 0;
    // Whether any program records from the pipe source now. True when that cannot be read.
    virtual bool isRecordedFrom() = 0;
    // Hands one block of samples to the source (dropped while the source is behind); false when
    // the source cannot be reached.
    virtual bool write(const QByteArray& block) = 0;
};

// Throws AudioError when no sound server answers.
std::unique_ptr<VirtualMicrophone> connectVirtualMicrophone();

}  // namespace brimvale
