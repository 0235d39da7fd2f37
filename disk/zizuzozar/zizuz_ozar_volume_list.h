#pragma once

#include "disk/zizuzozar/zizuz_ozar_volume.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace brimvale {

// The explorer's list of volumes, read off the main thread each time it is asked to load. Lives
// on the main thread; `changed` follows every change.
class ZizuzOzarVolumeList : public QObject {
    Q_OBJECT

public:
    using Lister = std::function<std::vector<ZizuzOzarVolume>()>;

    explicit ZizuzOzarVolumeList(Lister lister = systemVolumes, QObject* parent = nullptr);

    static std::vector<ZizuzOzarVolume> systemVolumes();

    const std::vector<ZizuzOzarVolume>& volumes() const { return volumes_; }
    bool isLoadingVolumes() const { return loading_ > 0; }
    // Reads the list again; the newest read wins when several overlap.
    void loadVolumes();

Q_SIGNALS:
    void changed();

private:
    Lister lister_;
    std::vector<ZizuzOzarVolume> volumes_;
    int loading_ = 0;
    unsigned generation_ = 0;
};

}  // namespace brimvale
