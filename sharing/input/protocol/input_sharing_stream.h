#pragma once

#include <QByteArray>
#include <QObject>

namespace brimvale {

// The two directions of one input-sharing channel as the connection sees them: bytes that can be
// read now, room to write now, and the end. Lives on the main thread with its connection; a
// backend whose socket lives elsewhere relays to it.
class InputSharingStream : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void open() = 0;
    // Closes both directions and stops every signal.
    virtual void close() = 0;

    virtual bool hasBytesAvailable() const = 0;
    // Up to `maximum` bytes; an empty result means the stream ended or failed.
    virtual QByteArray read(qsizetype maximum) = 0;

    virtual bool hasSpaceAvailable() const = 0;
    // How many bytes were taken (0: no room now), or -1 when the stream failed.
    virtual qsizetype write(QByteArrayView bytes) = 0;
    // A last word for a channel turned away: writes `bytes` and closes once they are on their
    // way. A stream that cannot wait for them writes what it can and closes.
    virtual void closeAfterWriting(QByteArrayView bytes) {
        if (hasSpaceAvailable()) {
            write(bytes);
        }
        close();
    }

Q_SIGNALS:
    void bytesAvailable();
    void spaceAvailable();
    // The peer closed the channel or it failed.
    void ended();
};

}  // namespace brimvale
