#pragma once

#include <QObject>

namespace brimvale {

// The shared Markdown text with the connected device, one per side of a connection. The shell
// only passes the host's and the client's sessions to the main window and watches their state.
class SharedNoteSession : public QObject {
    Q_OBJECT

public:
    enum class State { disconnected, unsupported, local, syncing, conflict, synced, failed };
    Q_ENUM(State)

    using QObject::QObject;

    virtual State state() const = 0;

Q_SIGNALS:
    void stateChanged(brimvale::SharedNoteSession::State state);
};

// A session that is never connected, until the shared-text subsystem replaces it.
class NullSharedNoteSession : public SharedNoteSession {
    Q_OBJECT

public:
    using SharedNoteSession::SharedNoteSession;
    State state() const override { return State::disconnected; }
};

}  // namespace brimvale
