#pragma once

#include "sharing/input/protocol/input_sharing_stream.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

namespace brimvale {

// Finds the other computer and opens the channel that carries input sharing. On the receiving
// side it accepts one channel and hands it over; on the controlling side it lists the computers
// it finds and connects to the one picked. It reports through its actions and never decides
// what to do next. Main thread; the actions are called there.
class InputSharingRadio {
public:
    enum class Authorization { notDetermined, restricted, denied, allowedAlways };
    // What carries the channel, for what the screens call it.
    enum class Medium { bluetooth, localNetwork };

    struct Peer {
        QUuid id;
        QString name;

        friend bool operator==(const Peer&, const Peer&) = default;
    };

    virtual ~InputSharingRadio() = default;

    virtual Authorization authorization() const = 0;
    virtual Medium medium() const { return Medium::bluetooth; }
    virtual void startHosting() = 0;
    virtual void startBrowsing() = 0;
    virtual void accept() = 0;
    virtual void connect(const QUuid& peer) = 0;
    // Ends advertising and accepting; a channel already handed over stays open.
    virtual void stopAccepting() = 0;
    virtual void stop() = 0;

    std::function<void()> onAuthorizationChange;
    std::function<void(const std::vector<Peer>&)> onPeers;
    std::function<void()> onAdvertising;
    std::function<void(std::unique_ptr<InputSharingStream>)> onChannel;
    std::function<void(const QString&)> onFailure;

    // Sorted by name, then by identifier text.
    static void sortPeers(std::vector<Peer>& peers);
};

}  // namespace brimvale
