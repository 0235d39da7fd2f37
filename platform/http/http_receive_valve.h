#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace brimvale {

// Lets a consumer slower than the network hold back the transfers that feed it: while the valve
// is shut, a transfer carrying it reads nothing more from its server (libcurl's pause; the
// kernel's socket buffer and then TCP hold the rest), and a body being decoded stops at the
// piece it is on. Opening it lets every held transfer go on. One valve may serve several
// transfers (the connections of one download). Thread-safe: shut and open from any thread.
class HttpReceiveValve {
public:
    HttpReceiveValve() = default;
    HttpReceiveValve(const HttpReceiveValve&) = delete;
    HttpReceiveValve& operator=(const HttpReceiveValve&) = delete;

    void shut();
    // Calls every listener (on this thread, outside the valve's lock) when the valve was shut.
    void open();
    bool isShut() const;

    // For platform/http: `onOpen` is called at each opening until the token is let go. It must
    // only nudge (post to the transfer's thread).
    using Token = std::uint64_t;
    Token listen(std::function<void()> onOpen);
    void forget(Token token);

private:
    mutable std::mutex lock_;
    bool shut_ = false;
    Token next_ = 0;
    std::map<Token, std::function<void()>> listeners_;
};

}  // namespace brimvale
