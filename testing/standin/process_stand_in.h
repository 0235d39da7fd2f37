#pragma once

#include "testing/standin/standin_server.h"
#include "testing/standin/standin_service.h"

#include <QTemporaryDir>

namespace brimvale::testing {

// A stand-in on loopback made this process's service the way scripts/run does it. Make it before
// anything reads the environment: the process decides its service once.
class ProcessStandIn {
public:
    ProcessStandIn();
    ProcessStandIn(const ProcessStandIn&) = delete;
    ProcessStandIn& operator=(const ProcessStandIn&) = delete;

    StandInServer& server() { return server_; }
    StandInService& service() { return service_; }

private:
    QTemporaryDir folder_;
    StandInServer server_;
    StandInService service_;
};

}  // namespace brimvale::testing
