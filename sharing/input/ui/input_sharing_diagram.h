#pragma once

#include "sharing/input/capture/input_sharing_capture.h"
#include "sharing/input/capture/sharing_displays.h"
#include "sharing/input/session/input_sharing_session.h"

#include <QWidget>

namespace brimvale {

// Both computers' displays side by side as tiles: this computer's group, the other computer's
// group at the chosen edge, a connector between them, and the pointer's display highlighted.
// Paints only what it is given. Main thread.
class InputSharingDiagram : public QWidget {
    Q_OBJECT

public:
    explicit InputSharingDiagram(QWidget* parent = nullptr);

    void show(const InputSharingSession::DiagramDisplays& displays, SharingEdge edge, const QString& peerName,
              bool connected, const std::optional<InputSharingPointerDisplay>& pointer);

    QSize sizeHint() const override { return {560, 190}; }
    QSize minimumSizeHint() const override { return {320, 150}; }

    // Where a group of tiles goes inside `area`, scaled to fit, keeping the arrangement.
    static std::map<int, QRectF> placeTiles(const std::map<int, SharingDisplay>& displays, const QRectF& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InputSharingSession::DiagramDisplays displays_;
    SharingEdge edge_ = SharingEdge::right;
    QString peerName_;
    bool connected_ = false;
    std::optional<InputSharingPointerDisplay> pointer_;
};

}  // namespace brimvale
