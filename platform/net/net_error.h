#pragma once

#include "core/error.h"

namespace brimvale {

// A listener or connection that could not be set up (the port is taken, the address is not
// local). The message names the cause for logs and for the owner to show.
class NetError : public Error {
public:
    explicit NetError(QString message, bool addressInUse = false)
        : Error(std::move(message)), addressInUse_(addressInUse) {}

    // The port is held by another socket (EADDRINUSE): worth a retry a little later.
    bool addressInUse() const { return addressInUse_; }

private:
    bool addressInUse_ = false;
};

}  // namespace brimvale
