#pragma once

#include <QByteArray>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Where the remote microphone host puts the controller's voice: the host's virtual input
// (RemoteMicrophoneDevice), or a stand-in in tests. Main thread.
class RemoteMicrophoneOutput {
public:
    virtual ~RemoteMicrophoneOutput() = default;
    // Makes the virtual input the default one (again). Throws TolmError with a sentence for the
    // controller.
    virtual QCoro::Task<> prepare() = 0;
    // Gives the input up and restores the previous default input.
    virtual void release() = 0;
    // This host holds the input and it is the default input now.
    virtual bool isActive() = 0;
    // Some program records from the virtual input now.
    virtual bool isCapturing() = 0;
    // One audio block. Throws TolmError when the input does not take it.
    virtual void write(const QByteArray& block) = 0;
    // No longer fed by this host; the default input stays as it is.
    virtual void endLease() = 0;
};

}  // namespace brimvale
