#pragma once

// What the App Windows tests read of the host's desktop from outside, through the X tools a user
// would run there: the windows' places (wmctrl), the screen's size (xdpyinfo), the monitors
// (xrandr), the window manager's panel (xwininfo), and a picture of the whole root (ffmpeg).
#include "testing/support/line_reading_process.h"
#include "testing/support/pixel_contrast.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brimvale::host_desktop_probes {

// The host's desktop of its own (with-desktop, with `options` such as "--xorg"), on which
// `script` runs in bash to start the host's programs; the desktop and its programs last while
// the holder lives. What the programs print is read from `programs()`.
class HeldDesktop {
public:
    HeldDesktop(const QStringList& options, const QString& script, const QProcessEnvironment& environment,
                std::chrono::milliseconds patience)
        : programs_(QStringLiteral(BRIMVALE_WITH_DESKTOP),
                    options + QStringList{QStringLiteral("bash"), QStringLiteral("-c"),
                                          QStringLiteral("set -e\n") + script +
                                              // Programs that read the input end with it too, and
                                              // may be gone before the kill: the trap's status
                                              // would be the desktop's.
                                              QStringLiteral("trap 'jobs -p | xargs -r kill 2>/dev/null || true' EXIT\n"
                                                             "echo \"DISPLAY $DISPLAY\"\n"
                                                             "cat\n")},
                    environment) {
        display_ = QString::fromUtf8(programs_.waitForLine("DISPLAY ", patience).mid(8).trimmed());
    }
    ~HeldDesktop() {
        // The end of its input ends the desktop, which then stops its X server and icewm.
        programs_.process().closeWriteChannel();
        programs_.process().waitForFinished(30'000);
    }
    HeldDesktop(const HeldDesktop&) = delete;
    HeldDesktop& operator=(const HeldDesktop&) = delete;

    // Empty when the desktop did not start.
    const QString& display() const { return display_; }
    ::brimvale::testing::LineReadingProcess& programs() { return programs_; }

private:
    ::brimvale::testing::LineReadingProcess programs_;
    QString display_;
};

// A tool's standard output on `display`; empty when it failed.
inline QByteArray runOn(const QString& display, const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30'000) || process.exitCode() != 0) {
        return {};
    }
    return process.readAllStandardOutput();
}

// Every managed window's geometry as wmctrl lists it, by the window's title.
inline std::map<QString, QRect> windowPlaces(const QString& display) {
    std::map<QString, QRect> places;
    static const QRegularExpression line(
        QStringLiteral(R"(^(0x[0-9a-f]+)\s+(-?\d+)\s+(-?\d+)\s+(-?\d+)\s+(\d+)\s+(\d+)\s+\S+\s+(.*)$)"));
    for (const QByteArray& text :
         runOn(display, QStringLiteral("wmctrl"), {QStringLiteral("-lG")}).split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(text));
        if (match.hasMatch()) {
            places[match.captured(7)] = QRect(match.captured(3).toInt(), match.captured(4).toInt(),
                                              match.captured(5).toInt(), match.captured(6).toInt());
        }
    }
    return places;
}

inline QSize rootSize(const QString& display) {
    static const QRegularExpression dimensions(QStringLiteral(R"(dimensions:\s+(\d+)x(\d+) pixels)"));
    const QRegularExpressionMatch match =
        dimensions.match(QString::fromUtf8(runOn(display, QStringLiteral("xdpyinfo"), {})));
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

inline std::string describePlaces(const std::map<QString, QRect>& places) {
    std::string text;
    for (const auto& [title, rect] : places) {
        text += QStringLiteral("%1 at %2,%3 %4x%5; ")
                    .arg(title)
                    .arg(rect.x())
                    .arg(rect.y())
                    .arg(rect.width())
                    .arg(rect.height())
                    .toStdString();
    }
    return text;
}

// One monitor as `xrandr --listmonitors` lists it, in the server's order.
struct ListedMonitor {
    QString name;
    QRect geometry;
    bool primary = false;
};

inline std::vector<ListedMonitor> listedMonitors(const QString& display) {
    // " 0: +*DUMMY0 1280/339x800/212+0+0  DUMMY0"
    static const QRegularExpression line(
        QStringLiteral(R"(^\s*\d+:\s+([+]?)([*]?)(\S+)\s+(\d+)/\d+x(\d+)/\d+\+(-?\d+)\+(-?\d+))"));
    std::vector<ListedMonitor> monitors;
    for (const QByteArray& text :
         runOn(display, QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")}).split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(text));
        if (match.hasMatch()) {
            monitors.push_back(ListedMonitor{match.captured(3),
                                             QRect(match.captured(6).toInt(), match.captured(7).toInt(),
                                                   match.captured(4).toInt(), match.captured(5).toInt()),
                                             !match.captured(2).isEmpty()});
        }
    }
    return monitors;
}

// Where icewm's panel is on the screen: its "TaskBar" window (class "icewm").
inline std::optional<QRect> icewmPanel(const QString& display) {
    // 0x200061 "TaskBar": ("icewm" "TaskBar")  1280x26+0+0  +0+774
    static const QRegularExpression line(QStringLiteral(
        R"xx("TaskBar": \("icewm" "TaskBar"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))xx"));
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(
        runOn(display, QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return QRect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                 match.captured(2).toInt());
}

// The host's desktop, root window whole (the virtual monitors beside the screen too), kept among
// the test's screenshots when they are asked for.
inline void keepHostScreenshot(const QString& display, const QString& name) {
    if (qEnvironmentVariableIsEmpty("BRIMVALE_TEST_SCREENSHOTS")) {
        return;
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("host.png"));
    const QSize root = rootSize(display);
    QProcess grab;
    grab.start(QStringLiteral("ffmpeg"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                QStringLiteral("x11grab"), QStringLiteral("-video_size"),
                QStringLiteral("%1x%2").arg(root.width()).arg(root.height()), QStringLiteral("-i"), display,
                QStringLiteral("-frames:v"), QStringLiteral("1"), file});
    if (grab.waitForFinished(60'000) && grab.exitCode() == 0) {
        ::brimvale::testing::keepScreenshot(QImage(file), name);
    }
}

}  // namespace brimvale::host_desktop_probes
