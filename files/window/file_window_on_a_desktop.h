#pragma once

// The file window as a desktop's user meets it, on a desktop of its own (Xvfb with icewm): the
// window over two connected peers, reached with the X server's pointer. Included by tests only.

#include "files/window/file_browser_pane.h"
#include "files/window/file_transfer_view.h"
#include "files/window/file_window_test_peers.h"
#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"

#include <QListView>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace brimvale::testing {

// Runs xdotool with `arguments`; whether it did all it was asked.
inline bool xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(30'000) && tool.exitCode() == 0;
}

// The X server's pointer: moved in from elsewhere, as a hand does, then `clicks` presses of the
// left button as fast as a user double-clicks.
inline bool clickThroughX(QPoint global, int clicks) {
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x() + 30),
                    QString::number(global.y() + 30), QStringLiteral("mousemove"), QStringLiteral("--sync"),
                    QString::number(global.x()), QString::number(global.y()), QStringLiteral("click"),
                    QStringLiteral("--repeat"), QString::number(clicks), QStringLiteral("--delay"),
                    QStringLiteral("90"), QStringLiteral("1")});
}

// Where `at` of `widget` is on the screen, from where the X server has the widget's window: Qt
// learns of the window manager's placing only later. A hand aims at a window that stands still,
// so the place is read until two readings a moment apart agree: on a loaded machine the window
// manager may still be placing a window that was just shown, and a click aimed at the first
// place would land beside it.
inline std::optional<QPoint> onScreen(const QWidget& widget, QPoint at) {
    std::optional<WindowOnScreen> window;
    waitUntil(
        [&] {
            const std::optional<WindowOnScreen> before = windowOnScreen(*widget.window());
            QTest::qWait(150);
            window = windowOnScreen(*widget.window());
            return before && window && before->frame == window->frame;
        },
        std::chrono::seconds(10));
    if (!window) {
        return std::nullopt;
    }
    return window->contents.topLeft() + widget.mapTo(widget.window(), at);
}

inline bool clickThroughX(const QWidget& widget, QPoint at, int clicks) {
    const std::optional<QPoint> global = onScreen(widget, at);
    return global && clickThroughX(*global, clicks);
}

class FileWindowOnADesktop : public ::testing::Test {
protected:
    void open(FileWindowPeers& peers, QSize size = {1024, 700}) {
        ASSERT_TRUE(peers.connect());
        view_ = std::make_unique<FileTransferView>(peers.here(), true);
        view_->resize(size);
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        view_->activateWindow();
        local_ = view_->findChild<FileBrowserPane*>(QStringLiteral("fileLocalPane"));
        remote_ = view_->findChild<FileBrowserPane*>(QStringLiteral("fileRemotePane"));
    }

    bool settled(FileWindowPeers& peers) {
        return waitUntil([&] {
            return !peers.here().snapshot().listing && !peers.here().local().loading() &&
                   view_->transferReady();
        });
    }

    // Where the row of `name` is on the screen, in `pane`'s list: `down` pixels below its top.
    static std::optional<QPoint> rowOnScreen(FileBrowserPane& pane, const QString& name, int down) {
        auto* list = pane.findChild<QListView*>(QStringLiteral("filePaneList"));
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString() == name) {
                const QRect rect = list->visualRect(index);
                return onScreen(*list->viewport(), QPoint(rect.center().x(), rect.top() + down));
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<FileTransferView> view_;
    FileBrowserPane* local_ = nullptr;
    FileBrowserPane* remote_ = nullptr;
};

}  // namespace brimvale::testing
