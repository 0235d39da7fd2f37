#pragma once

#include <QtGlobal>

namespace brimvale::testing {

// A port on 127.0.0.1 where every connection is refused, for as long as this lives: a TCP socket
// bound to it that never listens. A port merely listened on and closed again is free for the
// next program that asks for one, and tests running beside this one do ask.
class RefusedPort {
public:
    // Throws std::runtime_error when no port can be had.
    RefusedPort();
    // On ::1 instead of 127.0.0.1, when `ipv6` holds.
    explicit RefusedPort(bool ipv6);
    ~RefusedPort();
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;

    quint16 port() const { return port_; }

private:
    int descriptor_ = -1;
    quint16 port_ = 0;
};

}  // namespace brimvale::testing
