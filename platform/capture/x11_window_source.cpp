/*
 * Captures one X11 window through the Composite extension as pictures of a fixed size. The
 * constructor connects, checks the extension, the window and its pixel format, and only then
 * redirects the window and sets up the change watch; a check that fails closes the connection and
 * throws CaptureError. Each capture() asks for the geometry again, names the window's pixmap,
 * copies its pixels into a zero-filled picture and, if the options ask for it, adds the cursor.
 * The requests and the watch share one connection, which disconnect() closes after releasing the
 * watch.
 */
#include "platform/capture/capture_error.h"
#include "platform/capture/screen_source.h"
#include "platform/capture/x11_capture_support.h"

#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace brimvale {

namespace {

// xcb allocates replies with malloc, so they are released with free(), not delete; unique_ptr
// skips the call for a null reply.
struct WindowReplyFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename Reply>
using WindowReply = std::unique_ptr<Reply, WindowReplyFree>;

const QString kWindowGoneText = QStringLiteral("Screen capture stopped: the window has closed.");

// The window is redirected (automatically: the server still draws the screen itself) so that it
// keeps a pixmap of its own; each capture names the current pixmap and reads it.
class X11WindowSource final : public ScreenSource {
public:
    // The destructor does not run for an object whose constructor throws, so each check below
    // closes the connection itself before throwing.
    X11WindowSource(std::uint32_t window, const QByteArray& displayName, ScreenSourceOptions options)
        : window_(window), options_(options) {
        // With a null name xcb takes the display from the DISPLAY environment variable.
        connection_ = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
        // xcb_connect reports failure through an error state, not a null pointer, and even a
        // failed connection has to be released with xcb_disconnect.
        if (xcb_connection_has_error(connection_) != 0) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
            throw CaptureError(QStringLiteral("Screen capture stopped: the display server is not available."));
        }
        // This reply belongs to the connection and must not be freed, hence the plain pointer.
        // Presence is tested before the version is asked for, because a request to an absent
        // extension puts the whole connection into an error state.
        const xcb_query_extension_reply_t* composite = xcb_get_extension_data(connection_, &xcb_composite_id);
        const WindowReply<xcb_composite_query_version_reply_t> version(
            composite != nullptr && composite->present != 0
                ? xcb_composite_query_version_reply(connection_, xcb_composite_query_version(connection_, 0, 4),
                                                    nullptr)
                : nullptr);
        // Naming a window's pixmap needs Composite 0.2: 0.1 is refused, 0.2 and 1.0 pass.
        if (!version || (version->major_version == 0 && version->minor_version < 2)) {
            disconnect();
            throw CaptureError(QStringLiteral("Screen capture stopped: the display cannot show single windows."));
        }
        const WindowReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        if (!geometry || geometry->width == 0 || geometry->height == 0) {
            disconnect();
            throw CaptureError(kWindowGoneText, CaptureError::Cause::windowGone);
        }
        root_ = geometry->root;
        // capture() reckons with four bytes per pixel throughout, so other formats have to stop
        // here.
        if (!x11capture::has32BitPixels(connection_, geometry->depth)) {
            disconnect();
            throw CaptureError(QStringLiteral("Screen capture stopped: the display uses an unsupported pixel format."));
        }
        // Fixed from here on: later pictures keep this size even when the window is resized.
        size_ = QSize(geometry->width, geometry->height);
        xcb_composite_redirect_window(connection_, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        watch_ = std::make_unique<x11capture::ChangeWatch>(connection_, root_, window);
    }

    ~X11WindowSource() override { disconnect(); }

    // The position is asked of the server on each call and follows the window; the size stays the
    // one from construction.
    QRect area() const override { return QRect(origin(), size_); }
    QString mechanism() const override { return QStringLiteral("x11-composite"); }
    bool mayHaveChanged() override { return watch_->mayHaveChanged(); }
    bool changeReported() override { return watch_->changeReported(); }
    int changeDescriptor() override { return watch_->descriptor(); }

    VideoPicture capture() override {
        // Marked before the pixels are read: marking afterwards could also cover a change that
        // came too late for this picture.
        watch_->markRead();
        const WindowReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
        if (!geometry) {
            throw CaptureError(kWindowGoneText, CaptureError::Cause::windowGone);
        }
        // Only the part shared by the window and the picture is read. If the source began at
        // 800x600 and the window is now 1000x500, this gives 800x500, and the picture's last 100
        // rows stay zero.
        const QSize now(std::min<int>(geometry->width, size_.width()), std::min<int>(geometry->height, size_.height()));
        // A resized window gets a new pixmap while an old name keeps the old one alive, so the
        // name is made afresh for each capture. The checked request waits for the server's answer,
        // so a failure shows here and not later as an event.
        const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
        xcb_generic_error_t* error =
            xcb_request_check(connection_, xcb_composite_name_window_pixmap_checked(connection_, window_, pixmap));
        if (error != nullptr) {
            // An unmapped window has no pixmap: it is gone from the screen.
            std::free(error);
            throw CaptureError(kWindowGoneText, CaptureError::Cause::windowGone);
        }
        const WindowReply<xcb_get_image_reply_t> image(xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0, static_cast<std::uint16_t>(now.width()),
                          static_cast<std::uint16_t>(now.height()), ~0u),
            nullptr));
        // The image is already in client memory. Freeing the pixmap before the test below keeps
        // the throw from leaving it on the server.
        xcb_free_pixmap(connection_, pixmap);
        const int rowBytes = now.width() * 4;
        if (!image || xcb_get_image_data_length(image.get()) < rowBytes * now.height()) {
            throw CaptureError(kWindowGoneText, CaptureError::Cause::windowGone);
        }
        VideoPicture picture{size_, size_.width() * 4, QByteArray(qsizetype(size_.width()) * 4 * size_.height(), '\0')};
        const std::uint8_t* source = xcb_get_image_data(image.get());
        // Rows are copied one by one because the strides can differ: a window shrunk from 800 to
        // 600 pixels has 2400-byte rows, the picture 3200-byte ones.
        for (int row = 0; row < now.height(); ++row) {
            std::memcpy(picture.pixels.data() + qsizetype(row) * picture.stride, source + qsizetype(row) * rowBytes,
                        static_cast<std::size_t>(rowBytes));
        }
        if (options_.showsCursor) {
            x11capture::drawCursor(connection_, picture, origin());
        }
        return picture;
    }

private:
    QPoint origin() const {
        // Translates the window's own (0, 0) into root coordinates; without a reply the origin
        // falls back to (0, 0).
        const WindowReply<xcb_translate_coordinates_reply_t> where(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window_, root_, 0, 0), nullptr));
        return where ? QPoint(where->dst_x, where->dst_y) : QPoint();
    }

    void disconnect() {
        // The watch was built on this connection, so it goes while the connection is still open.
        watch_.reset();
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
        }
    }

    const std::uint32_t window_;
    const ScreenSourceOptions options_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    QSize size_;
    std::unique_ptr<x11capture::ChangeWatch> watch_;
};

}  // namespace

std::unique_ptr<ScreenSource> makeWindowSource(std::uint32_t window, const QByteArray& displayName,
                                               ScreenSourceOptions options) {
    return std::make_unique<X11WindowSource>(window, displayName, options);
}

}  // namespace brimvale
