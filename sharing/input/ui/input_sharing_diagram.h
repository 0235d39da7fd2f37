#pragma once

#include "sharing/input/capture/input_sharing_capture.h"
#include "sharing/input/capture/sharing_displays.h"
#include "sharing/input/session/input_sharing_session.h"
#include "sharing/input/ui/input_sharing_diagram_layout.h"

#include <QWidget>

namespace brimvale {

class RelaySchematicBackground;

// Both computers' displays as pictures placed like their arrangements: this computer's group and
// the other's at the chosen edge, joined by a dotted connector, with the pointer's display
// highlighted and marked "Pointer here". Paints only what it is given; its height follows its
// width. Main thread.
class InputSharingDiagram : public QWidget {
    Q_OBJECT

public:
    explicit InputSharingDiagram(QWidget* parent = nullptr);

    void show(const InputSharingSession::DiagramDisplays& displays, SharingEdge edge, const QString& peerName,
              bool connected, const std::optional<InputSharingPointerDisplay>& pointer);

    // The glyph between the two computers: the Bluetooth rune, or the local network's.
    void setMedium(InputSharingRadio::Medium medium);
    InputSharingRadio::Medium medium() const { return medium_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {320, heightForWidth(320)}; }

    // Where a display's tile is drawn, in the diagram's coordinates; nothing when it has none.
    std::optional<QRectF> tileRect(bool local, int slot) const;
    InputSharingDiagramLayout::Pieces pieces() const;
    // The name under each group as shown.
    QString groupName(bool local) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    InputSharingRadio::Medium medium_ = InputSharingRadio::Medium::bluetooth;
    struct Group {
        QRectF tileArea;
        QPointF offset;
        InputSharingDiagramArrangement arrangement;
    };
    Group group(bool local, const QRectF& frame) const;
    void paintGroup(QPainter& painter, bool local, const QRectF& frame) const;
    void paintTile(QPainter& painter, const QRectF& rect, std::optional<int> slot, InputSharingDisplayArt art,
                   bool active, bool muted) const;
    void paintConnector(QPainter& painter, const InputSharingDiagramLayout::Pieces& pieces) const;

    RelaySchematicBackground* background_ = nullptr;
    QWidget* canvas_ = nullptr;
    InputSharingSession::DiagramDisplays displays_;
    SharingEdge edge_ = SharingEdge::right;
    QString peerName_;
    bool connected_ = false;
    std::optional<InputSharingPointerDisplay> pointer_;
};

}  // namespace brimvale
