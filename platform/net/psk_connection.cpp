#include "platform/net/psk_connection.h"

#include "platform/dispatch/network_thread.h"

namespace brimvale {

void NetworkThreadDeleter::operator()(PskConnection* connection) const {
    if (connection != nullptr) {
        NetworkThread::instance().run([connection] { delete connection; });
    }
}

}  // namespace brimvale
