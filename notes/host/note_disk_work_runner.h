#pragma once

#include "notes/vault/local_note_vault.h"
#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/serial_queue.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// Runs the note host's disk work off the main thread: reads each on a queue of their own (so
// they overlap and never wait behind a save), changes one at a time on the serial disk queue.
// Each run gets a fresh vault over the root under the lease current at the call, and checks
// before and after the work that the root is still the folder it was started for. Called and
// resumed on the main thread; owned by the note host.
class NoteDiskWorkRunner {
public:
    NoteDiskWorkRunner();

    const std::shared_ptr<NoteAccessLease>& diskLease() const { return lease_; }
    // Ends the current lease (runs not yet started fail with "signin") and starts a new one.
    void renewLease();
    void close() { lease_->end(); }

    template <typename T>
    QCoro::Task<T> work(QString root, std::optional<QString> identity, bool readOnly,
                        std::function<T(const LocalNoteVault&)> operation) {
        const std::shared_ptr<NoteAccessLease> lease = lease_;
        SerialQueue reader(QStringLiteral("com.brimvale.notes.user-reads"));
        SerialQueue& queue = readOnly ? reader : disk_;
        std::optional<T> result;
        std::exception_ptr failure;
        co_await queue.schedule();
        try {
            result.emplace(runOnce<T>(root, identity, lease, operation));
        } catch (...) {
            failure = std::current_exception();
        }
        co_await onMain();
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return std::move(*result);
    }

private:
    template <typename T>
    static T runOnce(const QString& root, const std::optional<QString>& identity,
                     const std::shared_ptr<NoteAccessLease>& lease,
                     const std::function<T(const LocalNoteVault&)>& operation) {
        lease->check();
        const LocalNoteVault vault = LocalNoteVault::make(root, lease, identity);
        vault.verifyAccess();
        T value = operation(vault);
        vault.verifyAccess();
        return value;
    }

    std::shared_ptr<NoteAccessLease> lease_;
    SerialQueue disk_{QStringLiteral("com.brimvale.notes.disk")};
};

}  // namespace brimvale
