#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace brimvale {

class UserDefaults;

// The main window's size and place over a restart, kept with the app's other settings under
// "mainWindow.frame" as one JSON value (one write, so the file never holds half of it).
struct MainWindowFrame {
    QString screen;   // the name of the screen the window was on
    QRect frame;      // the window manager's frame, in root coordinates
    QMargins border;  // the frame around the contents, as that window manager drew it
    // Maximised: `frame` is then the one it had before, which un-maximising gives back.
    bool maximized = false;

    static const QString kKey;

    // The frame as the X server shows `window` now; none while it is not shown.
    static std::optional<MainWindowFrame> of(const QWidget& window);
    // The kept frame; none when there is none or it does not read as one.
    static std::optional<MainWindowFrame> read(const UserDefaults& defaults);
    void write(UserDefaults& defaults) const;

    // Gives a window not shown yet the kept size and place: on the screen it was on, moved within
    // that screen's free area and no larger than it, or centred on the primary screen when that
    // screen is gone; maximised again when it was. False, and the window left alone, when nothing
    // usable is kept.
    static bool restore(QWidget& window, const UserDefaults& defaults);
    // Follows the window's size and place while it is not maximised, which `of` keeps for a
    // maximised window.
    static void follow(QWidget& window);
};

}  // namespace brimvale
