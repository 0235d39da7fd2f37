#pragma once

#include "disk/zizuzozar/zizuz_ozar_volume.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace brimvale {

// Whether another volume (another id) has the same name, ignoring letter case: then a label
// shows the volume's path beside its kind.
bool hasDuplicateName(const ZizuzOzarVolume& volume, const std::vector<ZizuzOzarVolume>& volumes);

// "Used / Total" of a volume, with the tooltip that goes with it (none without a total).
struct CapacityText {
    QString text;
    QString toolTip;
};
CapacityText capacityText(const ZizuzOzarVolume& volume);

// "Startup Disk", "External Volume" or "Other Volume".
QString volumeKindTitle(DiskCleanupVolume::Kind kind);

// A volume's drive icon, name and kind, with its path when the name needs distinguishing.
class DiskVolumeLabel : public QWidget {
    Q_OBJECT

public:
    DiskVolumeLabel(const ZizuzOzarVolume& volume, bool distinguishName, QWidget* parent = nullptr);
};

// A drive drawn in the given colour: internal or external.
class DriveIcon : public QWidget {
    Q_OBJECT

public:
    DriveIcon(bool external, const QColor& color, int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool external_;
    QColor color_;
};

}  // namespace brimvale
