#pragma once

#include <QtGlobal>

namespace brimvale::testing {

// A loopback TCP port for a program that must be told its port before it binds it: a daemon
// that takes no port 0, or an application whose setting names the port both of its sides use.
// A port the kernel handed out for a probe is free to be handed out again, to another test's
// probe or as the local end of any connection, before the program binds it. These ports come
// from below the kernel's range for such ports, and each is held by a lock on a file of its own
// for the life of the test process: every test process reserves through here, so none takes a
// port another holds, and the kernel never gives one out by itself. A port something already
// listens on is passed over. 0 when none is left.
quint16 reservedLoopbackPort();

}  // namespace brimvale::testing
