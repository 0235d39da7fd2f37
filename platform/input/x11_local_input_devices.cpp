#include "platform/input/local_input_devices.h"

#include <QByteArrayView>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

#include <poll.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace brimvale {
namespace {

struct LocalInputFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using LocalInputReply = std::unique_ptr<T, LocalInputFree>;

xcb_connection_t* connectForInput(const QByteArray& displayName) {
    xcb_connection_t* c = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return nullptr;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (extension == nullptr || extension->present == 0) {
        xcb_disconnect(c);
        return nullptr;
    }
    LocalInputReply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    if (!version || version->major_version < 2) {
        xcb_disconnect(c);
        return nullptr;
    }
    return c;
}

// The wire form of one hierarchy change that names a slave and, for attaching, its master.
struct SlaveChange {
    std::uint16_t type = 0;
    std::uint16_t length = 2;  // in 4-byte units, header included
    std::uint16_t device = 0;
    std::uint16_t master = 0;
};

class X11LocalInputDevices : public LocalInputDevices {
public:
    explicit X11LocalInputDevices(xcb_connection_t* c) : c_(c) {}
    ~X11LocalInputDevices() override { xcb_disconnect(c_); }

    std::vector<LocalInputDevice> physicalDevices() override {
        std::vector<LocalInputDevice> result;
        LocalInputReply<xcb_input_xi_query_device_reply_t> reply(
            xcb_input_xi_query_device_reply(c_, xcb_input_xi_query_device(c_, XCB_INPUT_DEVICE_ALL), nullptr));
        if (!reply) {
            return result;
        }
        for (auto it = xcb_input_xi_query_device_infos_iterator(reply.get()); it.rem > 0;
             xcb_input_xi_device_info_next(&it)) {
            const xcb_input_xi_device_info_t* info = it.data;
            const std::string_view name(xcb_input_xi_device_info_name(info),
                                        static_cast<std::size_t>(xcb_input_xi_device_info_name_length(info)));
            const bool slave = info->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER ||
                               info->type == XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD ||
                               info->type == XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE;
            // Injected input comes through the XTEST devices: they stay as they are.
            if (!slave || name.find("XTEST") != std::string_view::npos) {
                continue;
            }
            LocalInputDevice device;
            device.id = info->deviceid;
            device.name = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
            device.keyboard = info->type == XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD ||
                              (info->type == XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE && hasKeys(info));
            if (info->type != XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE) {
                device.master = info->attachment;
            }
            result.push_back(device);
        }
        return result;
    }

    bool detach(std::uint16_t device) override {
        return change({XCB_INPUT_HIERARCHY_CHANGE_TYPE_DETACH_SLAVE, 2, device, 0});
    }

    bool attach(std::uint16_t device, std::uint16_t master) override {
        return change({XCB_INPUT_HIERARCHY_CHANGE_TYPE_ATTACH_SLAVE, 2, device, master});
    }

private:
    static bool hasKeys(const xcb_input_xi_device_info_t* info) {
        for (auto it = xcb_input_xi_device_info_classes_iterator(info); it.rem > 0;
             xcb_input_device_class_next(&it)) {
            if (it.data->type == XCB_INPUT_DEVICE_CLASS_TYPE_KEY) {
                return true;
            }
        }
        return false;
    }

    bool change(const SlaveChange& change) {
        const xcb_void_cookie_t cookie = xcb_input_xi_change_hierarchy_checked(
            c_, 1, reinterpret_cast<const xcb_input_hierarchy_change_t*>(&change));
        LocalInputReply<xcb_generic_error_t> error(xcb_request_check(c_, cookie));
        return !error;
    }

    xcb_connection_t* c_;
};

class X11RawInputListener : public RawInputListener {
public:
    explicit X11RawInputListener(QByteArray displayName) : displayName_(std::move(displayName)) {}
    ~X11RawInputListener() override { stop(); }

    bool start(std::function<void(const RawInputEvent&)> handler) override {
        stop();
        xcb_connection_t* c = connectForInput(displayName_);
        if (c == nullptr) {
            return false;
        }
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t bits;
        } mask{{XCB_INPUT_DEVICE_ALL, 1},
               XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
                   XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE |
                   XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        LocalInputReply<xcb_generic_error_t> error(
            xcb_request_check(c, xcb_input_xi_select_events_checked(c, root, 1, &mask.head)));
        int wake[2] = {-1, -1};
        if (error || pipe(wake) != 0) {
            xcb_disconnect(c);
            return false;
        }
        const std::uint8_t opcode = xcb_get_extension_data(c, &xcb_input_id)->major_opcode;
        wakeRead_ = wake[0];
        wakeWrite_ = wake[1];
        running_ = true;
        thread_ = std::thread([this, c, opcode, handler = std::move(handler), readEnd = wake[0]] {
            run(c, opcode, handler, readEnd);
            xcb_disconnect(c);
        });
        return true;
    }

    void stop() override {
        if (!thread_.joinable()) {
            return;
        }
        const char byte = 0;
        [[maybe_unused]] const auto written = write(wakeWrite_, &byte, 1);
        thread_.join();
        close(wakeRead_);
        close(wakeWrite_);
        running_ = false;
    }

    bool isRunning() const override { return running_; }

private:
    void run(xcb_connection_t* c, std::uint8_t opcode, const std::function<void(const RawInputEvent&)>& handler,
             int wakeRead) {
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {wakeRead, POLLIN, 0}};
        while (true) {
            while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
                LocalInputReply<xcb_generic_event_t> event(raw);
                if ((event->response_type & 0x7f) != XCB_GE_GENERIC) {
                    continue;
                }
                const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
                if (generic->extension != opcode) {
                    continue;
                }
                // The raw key and button events share one layout.
                const auto* key = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event.get());
                RawInputEvent out;
                switch (generic->event_type) {
                    case XCB_INPUT_RAW_KEY_PRESS: out.kind = RawInputEvent::Kind::keyPress; break;
                    case XCB_INPUT_RAW_KEY_RELEASE: out.kind = RawInputEvent::Kind::keyRelease; break;
                    case XCB_INPUT_RAW_BUTTON_PRESS: out.kind = RawInputEvent::Kind::buttonPress; break;
                    case XCB_INPUT_RAW_BUTTON_RELEASE: out.kind = RawInputEvent::Kind::buttonRelease; break;
                    case XCB_INPUT_RAW_MOTION: out.kind = RawInputEvent::Kind::motion; break;
                    default: continue;
                }
                out.device = key->deviceid;
                out.source = key->sourceid;
                out.detail = key->detail;
                out.repeat = (key->flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) != 0;
                handler(out);
            }
            if (xcb_connection_has_error(c) != 0) {
                return;
            }
            if (poll(fds, 2, -1) < 0) {
                continue;
            }
            if ((fds[1].revents & POLLIN) != 0) {
                return;
            }
        }
    }

    QByteArray displayName_;
    std::thread thread_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> running_{false};
};

}  // namespace

std::unique_ptr<LocalInputDevices> makeLocalInputDevices(const QByteArray& displayName) {
    xcb_connection_t* c = connectForInput(displayName);
    if (c == nullptr) {
        return nullptr;
    }
    return std::make_unique<X11LocalInputDevices>(c);
}

std::unique_ptr<RawInputListener> makeRawInputListener(const QByteArray& displayName) {
    return std::make_unique<X11RawInputListener>(displayName);
}

}  // namespace brimvale
