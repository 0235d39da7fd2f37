/*
 * Undoes at start what an earlier run left changed on its display server, working from the record
 * file that run wrote. The record is loaded, its server is connected, and outputs, primary output
 * and screen size are put back in that order. The file is then removed and its path handed to the
 * OwnedDisplays, so the old record must be dealt with before the new run writes one. Failures are
 * logged and not thrown on, as the host can start without this.
 */
#include "media/virtual_display_adoption.h"

#include "core/data_folder.h"
#include "core/store_file.h"
#include "media/media_logging.h"
#include "media/owned_displays.h"
#include "media/virtual_display_record.h"
#include "platform/display/display_configuration.h"

#include <QFile>

namespace brimvale {

namespace {

constexpr qint64 kMaxRecordBytes = 64 * 1024;

}  // namespace

std::optional<QString> adoptVirtualDisplayRecord(const QString& path, OwnedDisplays& owned,
                                                 const DisplayConfigurationMaker& connect) {
    std::optional<QString> setAside;
    std::optional<VirtualDisplayRecord> record;
    try {
        LoadedStore<std::optional<VirtualDisplayRecord>> loaded =
            loadStoreFile<std::optional<VirtualDisplayRecord>>(
                path, kMaxRecordBytes,
                [](const QByteArray& bytes) { return VirtualDisplayRecord::decoded(bytes); });
        record = std::move(loaded.value);
        setAside = std::move(loaded.setAside);
    } catch (const Error& error) {
        // Unreadable as a file: left where it is, and this run does not write over it.
        qCWarning(lcVirtualDisplay).noquote()
            << "the record of the display changes cannot be read:" << error.message();
        // Leaves owned.recordPath untouched. The caller gets the same empty result as when nothing
        // was set aside.
        return std::nullopt;
    }
    if (setAside) {
        qCWarning(lcVirtualDisplay).noquote()
            << "a damaged record of the display changes was set aside as" << *setAside;
    }
    // No record, or one with nothing to give back, needs no connection to a server.
    if (record && !record->empty()) {
        std::unique_ptr<DisplayConfiguration> displays;
        try {
            displays = connect(record->display);
        } catch (const DisplayError&) {
            // That server has gone, and what it showed with it.
        }
        // One try covers all the steps, so the first refusal skips those after it.
        try {
            if (displays) {
                for (const VirtualDisplayRecord::Lit& entry : record->lit) {
                    displays->releaseMonitorOutput(entry.monitor, entry.output);
                }
                // If something else has become primary since, that later choice stands.
                if (record->primaryBefore && displays->primaryOutput() == record->primarySetTo) {
                    displays->setPrimaryOutput(*record->primaryBefore);
                }
                // rootGrownTo can be dereferenced because decoded() rejects a record with just one
                // of the two sizes. The size comes last since X does not let a screen shrink below
                // what its active outputs cover.
                if (record->rootBefore && displays->rootSize() == *record->rootGrownTo) {
                    displays->setRootSize(*record->rootBefore);
                }
                qCInfo(lcVirtualDisplay)
                    << "put back the display changes of an earlier run on" << record->display;
            }
        } catch (const DisplayError& error) {
            // Tried once: a server that refuses now would refuse at every start.
            qCWarning(lcVirtualDisplay).noquote()
                << "the display changes of an earlier run were not all put back:" << error.message();
        }
    }
    // Reached whether the changes were put back, refused or had no server left. The old file goes
    // before owned learns the path, so this cannot delete a record that owned has written.
    QFile::remove(path);
    owned.recordPath = path;
    return setAside;
}

void adoptVirtualDisplayRecord() {
    try {
        // Without the folder no path is handed over, and the shared OwnedDisplays is left as it
        // was.
        ensureFolder(dataFolder());
    } catch (const Error& error) {
        qCWarning(lcVirtualDisplay).noquote()
            << "no record of the display changes can be kept:" << error.message();
        return;
    }
    adoptVirtualDisplayRecord(dataPath(u"virtual-displays.json"), OwnedDisplays::shared(),
                              [](const QByteArray& display) { return makeDisplayConfiguration(display); });
}

}  // namespace brimvale
