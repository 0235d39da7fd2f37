#pragma once

// Included by platform/audio/*.cpp only: no PulseAudio type leaves this layer.

#include <pulse/pulseaudio.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brimvale {

// One connection to the PulseAudio server ($PULSE_SERVER, else the user's), with the server's
// callbacks on a thread of its own (PulseAudio's threaded main loop). Anything that touches the
// context or a stream holds `Lock`; waits release it while they wait.
// The value of `key` in a module's arguments ("key=value", the value maybe in ' or " quotes, as
// the server reads them); none when the key is not there.
std::optional<std::string> moduleArgument(std::string_view arguments, std::string_view key);

class PulseConnection {
public:
    // Throws AudioError with `failureText` when no server answers.
    static std::shared_ptr<PulseConnection> open(const QByteArray& applicationName,
                                                 const QString& failureText);
    ~PulseConnection();

    pa_threaded_mainloop* loop() const { return loop_; }
    pa_context* context() const { return context_; }
    bool isAlive() const;

    class Lock {
    public:
        explicit Lock(const PulseConnection& connection) : loop_(connection.loop_) {
            pa_threaded_mainloop_lock(loop_);
        }
        ~Lock() { pa_threaded_mainloop_unlock(loop_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* loop_;
    };

    // With the lock held: waits until the operation is done, then releases it.
    void finish(pa_operation* operation) const;
    // With the lock held: the process ids the server's clients gave, as the server lists them
    // (a process that died is no client any more), and its loaded modules.
    std::set<std::string, std::less<>> clientProcessIDs() const;
    struct Module {
        std::uint32_t index = PA_INVALID_INDEX;
        std::string name;
        std::string argument;
    };
    std::vector<Module> modules() const;
    // With the lock held: unloads a module; false when the server refused.
    bool unloadModule(std::uint32_t index) const;

    // A callback that only wakes the waiting thread.
    static void signal(pa_context*, int, void* connection);
    static void signalSuccess(pa_context*, int, void* connection);

private:
    PulseConnection() = default;

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

}  // namespace brimvale
