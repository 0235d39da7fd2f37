/*
 * Starts the service with printed codes turned off, then exports its origin and CA path to the
 * environment; the origin needs the server already listening.
 */
#include "testing/standin/process_stand_in.h"

namespace brimvale::testing {
namespace {

StandInService::Options quietOptions() {
    StandInService::Options options;
    options.printCodes = false;
    return options;
}

}  // namespace

ProcessStandIn::ProcessStandIn() : server_(folder_.path()), service_(server_, quietOptions()) {
    qputenv("BRIMVALE_SERVICE_ORIGIN", server_.origin().toUtf8());
    qputenv("BRIMVALE_SERVICE_CA", server_.caFilePath().toUtf8());
}

}  // namespace brimvale::testing
