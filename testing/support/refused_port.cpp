#include "testing/support/refused_port.h"

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brimvale::testing {

RefusedPort::RefusedPort() : descriptor_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (descriptor_ < 0 ||
        ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        throw std::runtime_error("no port on 127.0.0.1 could be bound");
    }
    port_ = ntohs(address.sin_port);
}

RefusedPort::~RefusedPort() {
    ::close(descriptor_);
}

}  // namespace brimvale::testing
