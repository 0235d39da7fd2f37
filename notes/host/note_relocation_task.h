#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace brimvale {

// A folder relocation the note host started, seen from outside: whether it still runs, and a way
// to wait for its end whatever the outcome. Shared by the host and the coordinator, which waits
// for relocations of closed hosts before a quit. Main thread.
class NoteRelocationTask : public QObject {
    Q_OBJECT

public:
    bool isRunning() const { return running_; }
    void finish();
    // Returns once the relocation has ended; at once when it already has.
    static QCoro::Task<> waitFor(std::shared_ptr<NoteRelocationTask> task);

Q_SIGNALS:
    void ended();

private:
    bool running_ = true;
};

}  // namespace brimvale
