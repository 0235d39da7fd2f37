#include "platform/display/x11_randr_support.h"

#include <xcb/xcbext.h>

#include <sys/uio.h>

namespace brimvale::randr {

xcb_void_cookie_t sendSetMonitor(xcb_connection_t* connection, xcb_window_t root,
                                 xcb_randr_monitor_info_t info,
                                 const std::vector<xcb_randr_output_t>& outputs) {
    info.nOutput = static_cast<std::uint16_t>(outputs.size());
    xcb_randr_set_monitor_request_t header{};
    header.major_opcode = 0;  // filled in by xcb from the extension
    header.minor_opcode = XCB_RANDR_SET_MONITOR;
    header.window = root;
    iovec parts[5] = {};
    parts[2].iov_base = &header;
    parts[2].iov_len = sizeof header;
    parts[3].iov_base = &info;
    parts[3].iov_len = sizeof info;
    parts[4].iov_base = const_cast<xcb_randr_output_t*>(outputs.data());
    parts[4].iov_len = outputs.size() * sizeof(xcb_randr_output_t);
    xcb_protocol_request_t request{3, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
    return xcb_void_cookie_t{xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &request)};
}

xcb_atom_t intern(xcb_connection_t* connection, const QByteArray& name, bool onlyIfExists) {
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, onlyIfExists ? 1 : 0,
                                              static_cast<std::uint16_t>(name.size()), name.constData()),
                              nullptr));
    return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

int errorCode(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    const int code = error != nullptr ? error->error_code : 0;
    std::free(error);
    return code;
}

}  // namespace brimvale::randr
