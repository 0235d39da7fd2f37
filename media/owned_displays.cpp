#include "media/owned_displays.h"

#include "core/atomic_file.h"
#include "media/media_logging.h"

#include <QFile>

namespace brimvale {

OwnedDisplays& OwnedDisplays::shared() {
    static OwnedDisplays displays;
    return displays;
}

VirtualDisplayRecord OwnedDisplays::record() const {
    VirtualDisplayRecord record;
    record.display = displayName;
    for (const auto& [serial, lit] : outputs) {
        record.lit.push_back(VirtualDisplayRecord::Lit{lit.monitor, lit.output});
    }
    record.primaryBefore = primaryBefore;
    record.primarySetTo = primarySetTo;
    record.rootBefore = rootBeforeGrowth;
    record.rootGrownTo = rootGrownTo;
    return record;
}

void OwnedDisplays::save() {
    if (recordPath.isEmpty()) {
        return;
    }
    const VirtualDisplayRecord written = record();
    try {
        if (written.empty()) {
            QFile::remove(recordPath);
        } else {
            AtomicFile::write(recordPath, written.encoded(), AtomicFile::kOwnerOnly);
        }
    } catch (const Error& error) {
        qCWarning(lcVirtualDisplay).noquote()
            << "the record of the display changes was not written:" << error.message();
    }
}

}  // namespace brimvale
