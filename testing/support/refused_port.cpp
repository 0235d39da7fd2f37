/*
 * Holds a loopback TCP socket that is bound but never listens, and keeps the port number the
 * kernel chose for it. The constructor either ends with both or throws, and the destructor frees
 * the port by closing the socket.
 */
#include "testing/support/refused_port.h"

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brimvale::testing {

RefusedPort::RefusedPort() : RefusedPort(false) {}

RefusedPort::RefusedPort(bool ipv6)
    : descriptor_(::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // Bound and never listening: a connection to it is refused, and no other test takes it.
    sockaddr_storage address{};
    socklen_t length = 0;
    if (ipv6) {
        auto& six = reinterpret_cast<sockaddr_in6&>(address);
        six.sin6_family = AF_INET6;
        six.sin6_addr = in6addr_loopback;
        length = sizeof six;
    } else {
        auto& four = reinterpret_cast<sockaddr_in&>(address);
        four.sin_family = AF_INET;
        four.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof four;
    }
    // The port in the zeroed address is 0, so bind lets the kernel choose one, and getsockname
    // writes that choice back into `address`.
    if (descriptor_ < 0 || ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run when the constructor throws, so the descriptor is closed
        // here.
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        throw std::runtime_error(ipv6 ? "no port on ::1 could be bound"
                                      : "no port on 127.0.0.1 could be bound");
    }
    port_ = ntohs(ipv6 ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                       : reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

RefusedPort::~RefusedPort() {
    ::close(descriptor_);
}

}  // namespace brimvale::testing
