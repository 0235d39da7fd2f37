/*
 * Builds a picture of the desktop window by window from each window's own pixmap, so that chosen
 * windows can be left out and covered ones still be read. Constructing the source opens a
 * connection, redirects the root's children and starts a change watch on that same connection. A
 * capture lists the children bottom first, finds the program's window behind each, asks the
 * caller's filter about it and copies the accepted ones over a black picture. holdWindowPixels()
 * makes the same redirection on a connection of its own, for as long as the returned object lives.
 */
#include "platform/capture/capture_error.h"
#include "platform/capture/screen_source.h"
#include "platform/capture/x11_capture_support.h"

#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace brimvale {

namespace {

struct ComposedReplyFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename Reply>
using ComposedReply = std::unique_ptr<Reply, ComposedReplyFree>;

// Frame, the manager's inner container, the client: three levels, and one to spare.
constexpr int kClientDepth = 4;

const QString kComposedLostText = QStringLiteral("Screen capture stopped: the display server is not available.");

// Every top-level window is redirected (automatically: the server still draws the screen), so
// each keeps a pixmap of its own that is read whether or not other windows cover it.
class X11ComposedSource final : public ScreenSource {
public:
    // An empty `wanted` stands for the whole screen; otherwise it is cut to the screen, so 400
    // pixels from x 1800 on a screen 1920 wide become 120. Each failure disconnects before it
    // throws, since the destructor does not run for an object whose constructor threw.
    X11ComposedSource(const QRect& wanted, std::function<bool(std::uint32_t)> include, const QByteArray& displayName,
                      ScreenSourceOptions options)
        : include_(std::move(include)), options_(options) {
        int screenNumber = 0;
        connection_ = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
        if (xcb_connection_has_error(connection_) != 0) {
            disconnect();
            throw CaptureError(kComposedLostText);
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
            xcb_screen_next(&screens);
        }
        if (screens.rem == 0) {
            disconnect();
            throw CaptureError(kComposedLostText);
        }
        root_ = screens.data->root;
        const QRect screen(0, 0, screens.data->width_in_pixels, screens.data->height_in_pixels);
        area_ = wanted.isEmpty() ? screen : wanted.intersected(screen);
        if (area_.isEmpty()) {
            disconnect();
            throw CaptureError(QStringLiteral("The display was disconnected. Refresh and select it again."));
        }
        const xcb_query_extension_reply_t* composite = xcb_get_extension_data(connection_, &xcb_composite_id);
        const ComposedReply<xcb_composite_query_version_reply_t> version(
            composite != nullptr && composite->present != 0
                ? xcb_composite_query_version_reply(connection_, xcb_composite_query_version(connection_, 0, 4),
                                                    nullptr)
                : nullptr);
        // paint() names window pixmaps, a request that came with Composite 0.2.
        if (!version || (version->major_version == 0 && version->minor_version < 2)) {
            disconnect();
            throw CaptureError(QStringLiteral("Screen capture stopped: the display cannot show single windows."));
        }
        const char wmStateName[] = "WM_STATE";
        // The 1 asks for the atom only if it already exists. If no client has made it, the answer
        // is XCB_ATOM_NONE and clientOf() takes each top-level window for itself.
        const ComposedReply<xcb_intern_atom_reply_t> wmState(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 1, sizeof wmStateName - 1, wmStateName), nullptr));
        wmState_ = wmState ? wmState->atom : xcb_atom_t{XCB_ATOM_NONE};
        xcb_composite_redirect_subwindows(connection_, root_, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        // The watch uses this connection, so disconnect() has to drop it first. A constructor that
        // returns has set it, which is why the calls below use it without a test.
        watch_ = std::make_unique<x11capture::ChangeWatch>(connection_, root_, root_);
        watch_->watchTopLevelWindows();
    }

    ~X11ComposedSource() override { disconnect(); }

    QRect area() const override { return area_; }
    QString mechanism() const override { return QStringLiteral("x11-composite"); }
    bool mayHaveChanged() override { return watch_->mayHaveChanged(); }
    bool changeReported() override { return watch_->changeReported(); }
    int changeDescriptor() override { return watch_->descriptor(); }

    VideoPicture capture() override {
        // The pixels start zeroed, so what no accepted window covers stays black. A window that
        // vanishes on the way is skipped, while a root that cannot be listed throws.
        VideoPicture picture{area_.size(), area_.width() * 4, QByteArray(qsizetype(area_.width()) * 4 * area_.height(), '\0')};
        const ComposedReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        if (!tree) {
            throw CaptureError(kComposedLostText);
        }
        // Bottom first, so each window covers those below it.
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        std::vector<xcb_get_window_attributes_cookie_t> asked(static_cast<std::size_t>(count));
        // All requests go out before the first reply is waited for, so the answers take about one
        // round trip instead of one for each window.
        for (int i = 0; i < count; ++i) {
            asked[i] = xcb_get_window_attributes(connection_, children[i]);
        }
        std::vector<xcb_window_t> shown;
        std::unordered_map<xcb_window_t, xcb_window_t> stillThere;
        for (int i = 0; i < count; ++i) {
            const ComposedReply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(connection_, asked[i], nullptr));
            // Unmapped windows have no picture to show, and input-only ones never have pixels.
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
                attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) {
                continue;
            }
            // The filter is asked about the client, but the frame is what gets painted: title bar
            // and border go in or stay out along with the program's window.
            const xcb_window_t client = clientOf(children[i]);
            stillThere.emplace(children[i], client);
            if (!include_ || include_(client)) {
                shown.push_back(children[i]);
            }
        }
        // Windows refused by the filter are kept too, sparing their search next time. Replacing
        // the map drops those no longer viewable, so a window mapped again later is looked up
        // anew.
        clients_ = std::move(stillThere);
        // Each window's own changes count, also where other windows cover it on screen.
        for (const xcb_window_t window : shown) {
            watch_->addDrawable(window);
        }
        // Marked before painting, so that a change made while the windows are read shows up for
        // the next capture. The returned box is not used, because the picture is built whole each
        // time.
        watch_->markRead();
        for (const xcb_window_t window : shown) {
            paint(window, picture);
        }
        if (options_.showsCursor) {
            x11capture::drawCursor(connection_, picture, area_.topLeft());
        }
        return picture;
    }

private:
    // Under a reparenting window manager the root's children are the manager's frames, while
    // callers name windows as their programs made them: the client is the window carrying
    // WM_STATE, the top-level window itself or one below it (found as xprop finds it). A window
    // with none, such as a menu or the manager's own panel, stands for itself. Frames are often
    // override-redirect themselves, so that says nothing. A manager frames a client before it
    // maps the frame, so what was found for a viewable window holds until it is unmapped.
    xcb_window_t clientOf(xcb_window_t top) {
        if (const auto known = clients_.find(top); known != clients_.end()) {
            return known->second;
        }
        if (wmState_ == XCB_ATOM_NONE) {
            return top;
        }
        std::vector<xcb_window_t> level{top};
        // Searches level by level, so the window nearest the top wins. With four levels that is
        // the top-level window and three generations below it.
        for (int depth = 0; depth < kClientDepth && !level.empty(); ++depth) {
            std::vector<xcb_get_property_cookie_t> states;
            for (const xcb_window_t window : level) {
                // A length of 0 fetches no value: the reply's type alone tells whether the
                // property exists.
                states.push_back(xcb_get_property(connection_, 0, window, wmState_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0));
            }
            std::optional<xcb_window_t> found;
            for (std::size_t i = 0; i < level.size(); ++i) {
                const ComposedReply<xcb_get_property_reply_t> state(
                    xcb_get_property_reply(connection_, states[i], nullptr));
                // The loop runs on after a find so that each reply is collected and freed; the
                // test on `found` keeps the first.
                if (state && state->type != XCB_ATOM_NONE && !found) {
                    found = level[i];
                }
            }
            if (found) {
                return *found;
            }
            std::vector<xcb_query_tree_cookie_t> trees;
            for (const xcb_window_t window : level) {
                trees.push_back(xcb_query_tree(connection_, window));
            }
            std::vector<xcb_window_t> below;
            for (const xcb_query_tree_cookie_t cookie : trees) {
                const ComposedReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, cookie, nullptr));
                if (tree) {
                    const xcb_window_t* children = xcb_query_tree_children(tree.get());
                    below.insert(below.end(), children, children + xcb_query_tree_children_length(tree.get()));
                }
            }
            level = std::move(below);
        }
        return top;
    }

    // A window that went away meanwhile is left out.
    void paint(xcb_window_t window, VideoPicture& picture) {
        const ComposedReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        if (!geometry || !x11capture::has32BitPixels(connection_, geometry->depth)) {
            return;
        }
        // The pixmap holds the border too.
        const QRect outer(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                          geometry->height + 2 * geometry->border_width);
        // A 300 by 200 window with border 1 at (-10, 20) measures 302 by 202 outside. In an area
        // that starts at (0, 0) and is large enough, 292 by 202 of it is shown, read from (10, 0)
        // in the pixmap.
        const QRect shown = outer.intersected(area_);
        if (shown.isEmpty()) {
            return;
        }
        // Named anew at each capture, since a resized window gets a new pixmap and an old name
        // would go on showing the former one. The check catches a window unmapped or destroyed
        // meanwhile.
        const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
        xcb_generic_error_t* error =
            xcb_request_check(connection_, xcb_composite_name_window_pixmap_checked(connection_, window, pixmap));
        if (error != nullptr) {
            std::free(error);
            return;
        }
        const ComposedReply<xcb_get_image_reply_t> image(xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, static_cast<std::int16_t>(shown.x() - outer.x()),
                          static_cast<std::int16_t>(shown.y() - outer.y()), static_cast<std::uint16_t>(shown.width()),
                          static_cast<std::uint16_t>(shown.height()), ~0u),
            nullptr));
        // This gives up only our name for it; the window keeps its pixmap.
        xcb_free_pixmap(connection_, pixmap);
        const int rowBytes = shown.width() * 4;
        // At 32 bits a pixel the rows carry no padding, so width * 4 is the source's row length. A
        // failed or short reply leaves the window out.
        if (!image || xcb_get_image_data_length(image.get()) < rowBytes * shown.height()) {
            return;
        }
        const std::uint8_t* source = xcb_get_image_data(image.get());
        // `shown` lies inside area_, so the rows stay within the picture. They replace what is
        // there without blending, which is why the stacking order matters.
        for (int row = 0; row < shown.height(); ++row) {
            std::memcpy(picture.pixels.data() + qsizetype(shown.y() - area_.y() + row) * picture.stride +
                            qsizetype(shown.x() - area_.x()) * 4,
                        source + qsizetype(row) * rowBytes, static_cast<std::size_t>(rowBytes));
        }
    }

    // The watch goes first because its destructor still sends requests on the connection. Clearing
    // the pointer makes a second call do nothing.
    void disconnect() {
        watch_.reset();
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
        }
    }

    // Called with the client's id; when empty, no window is refused.
    std::function<bool(std::uint32_t)> include_;
    const ScreenSourceOptions options_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t wmState_ = XCB_ATOM_NONE;
    // Each viewable top-level window of the last capture and the client it stands for.
    std::unordered_map<xcb_window_t, xcb_window_t> clients_;
    QRect area_;
    std::unique_ptr<x11capture::ChangeWatch> watch_;
};

// The redirection lasts as long as the connection that asked for it.
class X11WindowPixelsHold final : public WindowPixelsHold {
public:
    explicit X11WindowPixelsHold(xcb_connection_t* connection) : connection_(connection) {}
    ~X11WindowPixelsHold() override { xcb_disconnect(connection_); }

private:
    xcb_connection_t* connection_;
};

}  // namespace

// Reports failure by null where the source above throws, and closes the connection on each such
// path.
std::unique_ptr<WindowPixelsHold> holdWindowPixels(const QByteArray& displayName) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_query_extension_reply_t* composite = xcb_get_extension_data(connection, &xcb_composite_id);
    // Without a screen the version is not even asked, so the null test below covers that case and
    // screens.data is used only when there is a root.
    const ComposedReply<xcb_composite_query_version_reply_t> version(
        screens.rem > 0 && composite != nullptr && composite->present != 0
            ? xcb_composite_query_version_reply(connection, xcb_composite_query_version(connection, 0, 4), nullptr)
            : nullptr);
    if (!version) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // Checked, so the windows are redirected before whatever the caller shows next maps.
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_composite_redirect_subwindows_checked(connection, screens.data->root, XCB_COMPOSITE_REDIRECT_AUTOMATIC));
    if (error != nullptr) {
        std::free(error);
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<X11WindowPixelsHold>(connection);
}

// Does not give null: a source that cannot start throws CaptureError out of here.
std::unique_ptr<ScreenSource> makeComposedSource(const QRect& area, std::function<bool(std::uint32_t window)> include,
                                                 const QByteArray& displayName, ScreenSourceOptions options) {
    return std::make_unique<X11ComposedSource>(area, std::move(include), displayName, options);
}

}  // namespace brimvale
