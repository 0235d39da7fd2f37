#pragma once

#include <QObject>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace brimvale {

// The privacy screen's covers: one black, undecorated window above everything on each monitor,
// which the window manager leaves alone (override-redirect) and which takes no pointer input
// (an empty input shape), so what a remote user injects reaches the windows beneath while the
// local displays show nothing. Main thread.
class PrivacyCovers : public QObject {
    Q_OBJECT

public:
    // The monitors to cover, in root coordinates; the standard one reads RandR's monitors.
    using MonitorSource = std::function<std::vector<QRect>()>;

    explicit PrivacyCovers(MonitorSource monitors = standardMonitors(), QObject* parent = nullptr);
    ~PrivacyCovers() override;

    static MonitorSource standardMonitors();

    // Covers every monitor now, replacing earlier covers; false when a cover could not be made
    // input-transparent (it is then taken down again, as it would swallow the remote user's
    // clicks).
    bool show();
    void hide();
    bool isShowing() const { return !covers_.empty(); }
    // Each cover's window and the rectangle it covers.
    std::vector<std::pair<const QWidget*, QRect>> covers() const;

private:
    MonitorSource monitors_;
    std::vector<std::unique_ptr<QWidget>> covers_;
};

}  // namespace brimvale
