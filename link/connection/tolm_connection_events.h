/*
 * Records what a link reports so that a test can poll it from its own thread. attach puts three
 * callbacks on the link that write, under one mutex, to a state they co-own with the recorder; the
 * getters take the same mutex and return copies. Attach before the link starts, or an early ready
 * or close can go unrecorded.
 */
#pragma once

#include "link/connection/tolm_connection.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace brimvale::testing {

// What a link reported, gathered from the network thread. The callbacks share the record, so
// they stay safe whichever of the link and the record goes first.
class Events {
public:
    struct State {
        std::mutex mutex;
        bool ready = false;
        std::vector<TolmPacket> packets;
        int closes = 0;
        std::optional<QString> reason;
    };

    void attach(TolmConnection& link) {
        link.onReady = [state = state_] {
            std::scoped_lock lock(state->mutex);
            state->ready = true;
        };
        link.onPacket = [state = state_](const TolmPacket& packet) {
            std::scoped_lock lock(state->mutex);
            state->packets.push_back(packet);
        };
        link.onClose = [state = state_](const std::optional<QString>& why) {
            std::scoped_lock lock(state->mutex);
            ++state->closes;
            // A close without a reason leaves this empty, just as before the first close, so
            // closeCount has to tell the two apart.
            state->reason = why;
        };
    }
    bool isReady() {
        std::scoped_lock lock(state_->mutex);
        return state_->ready;
    }
    int closeCount() {
        std::scoped_lock lock(state_->mutex);
        return state_->closes;
    }
    std::optional<QString> closeReason() {
        std::scoped_lock lock(state_->mutex);
        return state_->reason;
    }
    std::vector<TolmPacket> received() {
        std::scoped_lock lock(state_->mutex);
        return state_->packets;
    }
    std::size_t packetCount() { return received().size(); }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace brimvale::testing
