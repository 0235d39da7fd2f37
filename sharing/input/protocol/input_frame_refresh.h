#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

namespace brimvale {

// Re-runs a refresh step every `interval` for `duration` after each poke, and stops by itself
// once that window has passed. The next step starts only when the previous one has completed, so
// steps never overlap and a slow step delays the next one. The screen streamer pokes it for every
// input message it handles; only poke() and stop() drive it. Lives on the thread of `queue`
// (its context object): poke and stop are called there, every step runs there; the completion
// may be called from any thread, exactly once. Made with make(), held by a shared pointer: a
// pending step holds it weakly and does nothing once it is gone.
class InputFrameRefresh : public std::enable_shared_from_this<InputFrameRefresh> {
public:
    using Completion = std::function<void()>;
    using Step = std::function<void(Completion)>;

    static std::shared_ptr<InputFrameRefresh> make(QObject* queue, std::chrono::milliseconds interval,
                                                   std::chrono::milliseconds duration, Step refresh,
                                                   std::function<double()> uptime = {});

    void poke();
    void stop();

    bool isRunning() const { return isRunning_; }
    bool isStopped() const { return stopped_; }
    double activeUntil() const { return activeUntil_; }

private:
    InputFrameRefresh() = default;
    void tick();

    QPointer<QObject> queue_;
    double interval_ = 0;
    double duration_ = 0;
    Step refresh_;
    std::function<double()> uptime_;
    double activeUntil_ = 0;
    bool stopped_ = false;
    bool isRunning_ = false;
};

}  // namespace brimvale
