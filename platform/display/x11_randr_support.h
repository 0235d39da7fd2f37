#pragma once

// What the RandR backends of this folder share: replies freed by their owner, the server's notion
// of a size in millimetres, and the monitor request libxcb cannot send.
#include <QByteArray>
#include <QString>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace brimvale::randr {

struct ReplyFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, ReplyFree>;

// Millimetres of a size at 96 dots per inch, as servers assume without a monitor's own.
inline std::uint32_t millimetres(int pixels) {
    return static_cast<std::uint32_t>(pixels * 254 / 960);
}

// Sends RRSetMonitor for `info` shown by `outputs` (none: a rectangle of the root alone).
// libxcb's own xcb_randr_set_monitor leaves one of its request parts unset and, by chance,
// asserts on the garbage.
xcb_void_cookie_t sendSetMonitor(xcb_connection_t* connection, xcb_window_t root,
                                 xcb_randr_monitor_info_t info,
                                 const std::vector<xcb_randr_output_t>& outputs);

// The atom of `name`; XCB_ATOM_NONE when it does not exist and `onlyIfExists`, or on failure.
xcb_atom_t intern(xcb_connection_t* connection, const QByteArray& name, bool onlyIfExists);

// 0 or the protocol's error code of a checked request.
int errorCode(xcb_connection_t* connection, xcb_void_cookie_t cookie);

}  // namespace brimvale::randr
