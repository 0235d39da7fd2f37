#pragma once

#include <QRect>
#include <QString>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <vector>

namespace brimvale {

// The outputs and CRTCs of an X screen as a virtual monitor uses them: the server keeps the pointer
// inside what its CRTCs show, so a monitor the pointer must reach needs a CRTC and an output of
// its own, in a mode of its size made for it. Uses the connection it is given; main thread.
class X11VirtualOutputs {
public:
    X11VirtualOutputs(xcb_connection_t* connection, xcb_window_t root)
        : connection_(connection), root_(root) {}

    // See DisplayConfiguration.
    std::vector<QString> freeOutputs();
    void showMonitorOn(const QString& name, const QString& output, const QRect& geometry);
    void releaseMonitorOutput(const QString& name, const QString& output);
    QString primaryOutput();
    QString mainOutput();
    bool setPrimaryOutput(const QString& output);

    // The mode a monitor of `size` is shown in: 60 pictures a second with short blanking, named
    // "<monitor>-<width>x<height>".
    static xcb_randr_mode_info_t modeFor(QSize size, const QByteArray& name);

private:
    struct Output {
        xcb_randr_output_t id = 0;
        QString name;
        bool connected = false;
        xcb_randr_crtc_t crtc = 0;
        std::vector<xcb_randr_crtc_t> possibleCrtcs;
        std::vector<xcb_randr_mode_t> modes;
    };
    struct Screen {
        xcb_timestamp_t configTimestamp = 0;
        std::vector<Output> outputs;
        std::vector<xcb_randr_crtc_t> busyCrtcs;  // showing a mode or holding an output
        std::vector<std::pair<xcb_randr_mode_t, QString>> modes;
    };

    Screen read();
    bool hasEdid(xcb_randr_output_t output);
    xcb_randr_mode_t crtcMode(xcb_randr_crtc_t crtc, xcb_timestamp_t timestamp);
    // Shows `mode` at `at` on `crtc` through `output`; mode 0 switches the CRTC off.
    bool setCrtc(xcb_randr_crtc_t crtc, xcb_timestamp_t timestamp, QPoint at, xcb_randr_mode_t mode,
                 xcb_randr_output_t output);
    // Removes `mode` from `output` and from the server; errors are left (a mode still in use stays).
    void dropMode(xcb_randr_output_t output, xcb_randr_mode_t mode);

    xcb_connection_t* connection_;
    xcb_window_t root_;
};

}  // namespace brimvale
