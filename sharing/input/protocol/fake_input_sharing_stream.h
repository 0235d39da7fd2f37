#pragma once

#include "sharing/input/protocol/input_sharing_stream.h"

#include <QPointer>

#include <limits>
#include <memory>
#include <utility>

namespace brimvale {

// An in-memory channel end for tests. Bytes written go to the linked peer end (delivered from
// the event loop, as a socket would) and are kept in `written`; `room` limits what a write takes,
// as a full send buffer would. Main thread.
class FakeInputSharingStream : public InputSharingStream {
    Q_OBJECT

public:
    using InputSharingStream::InputSharingStream;

    // Two linked ends.
    static std::pair<std::unique_ptr<FakeInputSharingStream>, std::unique_ptr<FakeInputSharingStream>> pair();

    void open() override { opened = true; }
    void close() override;
    bool hasBytesAvailable() const override { return !inbound_.isEmpty() || endPending_; }
    QByteArray read(qsizetype maximum) override;
    bool hasSpaceAvailable() const override { return !closed && room > 0; }
    qsizetype write(QByteArrayView bytes) override;

    // Bytes arriving from the other side.
    void feed(const QByteArray& bytes);
    // The other side closed: the next read returns nothing.
    void end();
    void grantRoom(qsizetype bytes);

    QByteArray written;
    qsizetype room = std::numeric_limits<qsizetype>::max();
    bool opened = false;
    bool closed = false;
    bool failWrites = false;

private:
    QByteArray inbound_;
    bool endPending_ = false;
    QPointer<FakeInputSharingStream> peer_;
};

}  // namespace brimvale
