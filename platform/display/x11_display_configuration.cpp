/*
 * Reads and changes the monitors of an X screen over one xcb connection held for the object's
 * life. The constructor connects, finds the root window of the chosen screen and checks the RandR
 * version before it builds the outputs_ helper on that connection. Root size requests are made
 * here and confirmed by reading the size back, while everything about outputs, modes and the
 * primary output is passed on to outputs_. Requests wait for the server's reply, so a call blocks
 * until its result is known.
 */
#include "platform/display/display_configuration.h"

#include "platform/display/x11_randr_support.h"
#include "platform/display/x11_virtual_outputs.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

namespace brimvale {
namespace {

class X11DisplayConfiguration final : public DisplayConfiguration {
public:
    explicit X11DisplayConfiguration(const QByteArray& displayName) : displayName_(displayName) {
        int screenNumber = 0;
        connection_ = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
        // xcb_connect returns an object even when it fails, so the error has to be asked for, and
        // the failed connection still has to be released.
        if (xcb_connection_has_error(connection_) != 0) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
            throw DisplayError(QStringLiteral("no display server"));
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        // The screen number comes from the display name: ":0.1" gives 1 and one step. A number
        // past the last screen leaves rem at 0.
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
            xcb_screen_next(&screens);
        }
        if (screens.rem == 0) {
            throw DisplayError(QStringLiteral("no screen"));
        }
        root_ = screens.data->root;
        const randr::Reply<xcb_randr_query_version_reply_t> version(
            xcb_randr_query_version_reply(connection_, xcb_randr_query_version(connection_, 1, 5), nullptr));
        // A server answering 1.4 is refused; 1.5, 1.6 and any 2.x pass.
        if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5)) {
            throw DisplayError(QStringLiteral("RandR 1.5 is missing"));
        }
        // The helper needs the connection and the root window, which exist only now; hence the
        // optional.
        outputs_.emplace(connection_, root_);
    }

    ~X11DisplayConfiguration() override {
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
    }

    std::vector<Monitor> monitors() override {
        // readMonitors gives an empty list both for a failure and for no monitors. This request,
        // for active monitors only, tells the two apart, and its contents are not used.
        const randr::Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
            connection_, xcb_randr_get_monitors(connection_, root_, 1), nullptr));
        if (!reply) {
            throw DisplayError(QStringLiteral("the monitors cannot be read"));
        }
        return readMonitors(displayName_);
    }

    QSize rootSize() override {
        const randr::Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
        // QSize() is -1 by -1, so an unreadable root equals no real size and the comparisons after
        // a resize fail.
        return geometry ? QSize(geometry->width, geometry->height) : QSize();
    }

    bool ensureRootCovers(QSize size) override {
        const QSize current = rootSize();
        // Each side is the larger of the two: a 1920x1080 root asked for 2560x1024 becomes
        // 2560x1080. A root that already covers the size needs no request.
        const QSize wanted = current.expandedTo(size);
        if (wanted == current) {
            return true;
        }
        const randr::Reply<xcb_randr_get_screen_size_range_reply_t> range(
            xcb_randr_get_screen_size_range_reply(
                connection_, xcb_randr_get_screen_size_range(connection_, root_), nullptr));
        // The server's limits are 16-bit values, so a size that passes this test also fits the
        // 16-bit casts below.
        if (!range || wanted.width() > range->max_width || wanted.height() > range->max_height) {
            return false;
        }
        // The checked form lets xcb_request_check wait for this request's own error, which would
        // otherwise arrive later among the events.
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_randr_set_screen_size_checked(
                             connection_, root_, static_cast<std::uint16_t>(wanted.width()),
                             static_cast<std::uint16_t>(wanted.height()), randr::millimetres(wanted.width()),
                             randr::millimetres(wanted.height())));
        std::free(error);
        // No error alone is not enough: the root is read again, and a size larger than asked for
        // also counts as covering.
        return error == nullptr && rootSize().expandedTo(size) == rootSize();
    }

    bool setRootSize(QSize size) override {
        if (size.isEmpty()) {
            return false;
        }
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_randr_set_screen_size_checked(
                             connection_, root_, static_cast<std::uint16_t>(size.width()),
                             static_cast<std::uint16_t>(size.height()), randr::millimetres(size.width()),
                             randr::millimetres(size.height())));
        std::free(error);
        // Unlike a growth, this must match exactly; a root left larger counts as a failure.
        return error == nullptr && rootSize() == size;
    }

    std::vector<QString> freeOutputs() override { return outputs_->freeOutputs(); }
    void showMonitorOn(const QString& name, const QString& output, const QRect& geometry) override {
        outputs_->showMonitorOn(name, output, geometry);
    }
    void releaseMonitorOutput(const QString& name, const QString& output) override {
        outputs_->releaseMonitorOutput(name, output);
    }
    QString primaryOutput() override { return outputs_->primaryOutput(); }
    QString mainOutput() override { return outputs_->mainOutput(); }
    bool setPrimaryOutput(const QString& output) override { return outputs_->setPrimaryOutput(output); }

private:
    // Kept beside the connection because readMonitors takes a display name.
    QByteArray displayName_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::optional<X11VirtualOutputs> outputs_;
};

}  // namespace

std::unique_ptr<DisplayConfiguration> makeDisplayConfiguration(const QByteArray& displayName) {
    return std::make_unique<X11DisplayConfiguration>(displayName);
}

}  // namespace brimvale
