#pragma once

// WebRTC stacks nobody here wrote, each in a process of its own, for the interop tests. They
// trade JSON records with the test: "offer", "answer" and "candidate" both ways, then "sent"
// and "closed" from the peer (and "error" when the peer failed a step).

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimvale::webrtc_interop {

class OutsidePeer {
public:
    virtual ~OutsidePeer() = default;

    virtual void send(const nlohmann::json& record) = 0;
    // The next record of `type`, waiting up to 30 s while running `meanwhile`; other records are
    // kept for later. None when the peer ended first, or reported an error (a test failure).
    std::optional<nlohmann::json> next(const std::string& type, const std::function<void()>& meanwhile = {});
    // Every record of `type` that has arrived, taken out in order.
    std::vector<nlohmann::json> take(const std::string& type);
    // Lets the peer go; whether it ended well.
    virtual bool finish() = 0;
    // What the peer's process printed, for failure messages.
    virtual QString output() = 0;

protected:
    // Moves the records that arrived since the last call to the end of `records`.
    virtual void collect(std::vector<nlohmann::json>& records) = 0;
    virtual bool running() const = 0;

private:
    std::vector<nlohmann::json> records_;
};

// aiortc under Debian's system Python (python3-aiortc).
std::unique_ptr<OutsidePeer> startAiortcPeer(const QString& mode, int count);
// Debian's Chromium, headless, on a page that speaks to the test over a WebSocket on 127.0.0.1.
std::unique_ptr<OutsidePeer> startChromiumPeer(const QString& mode, int count);

}  // namespace brimvale::webrtc_interop
