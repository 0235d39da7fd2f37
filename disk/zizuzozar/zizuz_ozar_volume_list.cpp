/*
 * Runs the lister on a pool thread and posts its result to the main thread, where a generation
 * number decides whether it replaces the stored list.
 */
#include "disk/zizuzozar/zizuz_ozar_volume_list.h"

#include "platform/dispatch/main_thread.h"

#include <QPointer>
#include <QThreadPool>

namespace brimvale {

ZizuzOzarVolumeList::ZizuzOzarVolumeList(Lister lister, QObject* parent)
    : QObject(parent), lister_(std::move(lister)) {}

std::vector<ZizuzOzarVolume> ZizuzOzarVolumeList::systemVolumes() {
    const auto source = VolumeSource::system();
    return mountedVolumes(*source);
}

void ZizuzOzarVolumeList::loadVolumes() {
    ++loading_;
    const unsigned generation = ++generation_;
    // Overlapping loads after the first leave isLoadingVolumes() true, so they signal nothing
    // here.
    if (loading_ == 1) {
        Q_EMIT changed();
    }
    QThreadPool::globalInstance()->start([list = QPointer(this), lister = lister_, generation] {
        auto volumes = lister();
        runOnMain([list, generation, volumes = std::move(volumes)]() mutable {
            if (!list) {
                return;
            }
            // A superseded read must count down too, or loading would never end.
            --list->loading_;
            if (generation == list->generation_) {
                list->volumes_ = std::move(volumes);
            }
            Q_EMIT list->changed();
        });
    });
}

}  // namespace brimvale
