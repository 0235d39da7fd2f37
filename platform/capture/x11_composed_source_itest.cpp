// The composed source on a desktop with a reparenting window manager (icewm, from
// testing/desktop/with-desktop): the root's children are the manager's frames, while callers
// name the windows their programs made.
#include "platform/capture/screen_source.h"

#include "testing/support/wait_until.h"

#include <QPainter>
#include <QWidget>
#include <QtGui/qguiapplication.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace brimvale {
namespace {

class PlainWindow : public QWidget {
public:
    PlainWindow(const QRect& geometry, QColor colour) : colour_(colour) {
        setWindowTitle(QStringLiteral("Plain"));
        setGeometry(geometry);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QColor colour_;
};

// Whether the window manager has put the window into a frame of its own.
bool framed(const QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, static_cast<xcb_window_t>(window.winId())), nullptr);
    const bool result = tree != nullptr && tree->parent != tree->root;
    std::free(tree);
    return result;
}

std::uint32_t pixelAt(const VideoPicture& picture, QPoint at) {
    std::uint32_t value = 0;
    std::memcpy(&value, picture.pixels.constData() + qsizetype(at.y()) * picture.stride + qsizetype(at.x()) * 4, 4);
    return value & 0xFFFFFFu;
}

TEST(X11ComposedSourceUnderAWindowManager, NamesWindowsByTheirClientsNotByTheManagersFrames) {
    PlainWindow document(QRect(100, 100, 600, 450), QColor(0xc0, 0, 0));
    PlainWindow palette(QRect(250, 200, 200, 150), QColor(0, 0xc0, 0));
    ASSERT_TRUE(testing::waitUntil([&] { return framed(document) && framed(palette); })) << "icewm framed no window";
    palette.raise();
    const QPoint inPalette = palette.mapToGlobal(QPoint(100, 75));
    const QPoint documentOnly = document.mapToGlobal(QPoint(20, 20));
    ASSERT_FALSE(palette.frameGeometry().contains(documentOnly));
    const auto paletteID = static_cast<std::uint32_t>(palette.winId());

    const auto withoutPalette = makeComposedSource(
        QRect(), [paletteID](std::uint32_t window) { return window != paletteID; }, {}, ScreenSourceOptions{false});
    const auto paletteAlone = makeComposedSource(
        QRect(), [paletteID](std::uint32_t window) { return window == paletteID; }, {}, ScreenSourceOptions{false});
    // The windows paint once they are shown; wait for what a plain screen read sees.
    const auto screen = makeScreenSource(QRect(), {}, ScreenSourceOptions{false});
    ASSERT_TRUE(testing::waitUntil([&] {
        const VideoPicture picture = screen->capture();
        return pixelAt(picture, inPalette) == 0x00c000u && pixelAt(picture, documentOnly) == 0xc00000u;
    })) << "the windows never showed";

    // A window's own pixels exist once a source has redirected it, and are filled when it next
    // paints: on a busy machine the first composed picture may come before that.
    VideoPicture left;
    EXPECT_TRUE(testing::waitUntil([&] {
        left = withoutPalette->capture();
        return pixelAt(left, inPalette) == 0xc00000u;
    })) << "the palette's frame was kept";
    EXPECT_EQ(pixelAt(left, documentOnly), 0xc00000u);

    VideoPicture alone;
    EXPECT_TRUE(testing::waitUntil([&] {
        alone = paletteAlone->capture();
        return pixelAt(alone, inPalette) == 0x00c000u;
    })) << "the palette's frame was left out";
    EXPECT_EQ(pixelAt(alone, documentOnly), 0x000000u) << "another window's frame was kept";
}

}  // namespace
}  // namespace brimvale
