#include "media/virtual_display_record.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/json.h"
#include "core/json_reader.h"
#include "core/store_file.h"
#include "media/media_logging.h"
#include "media/owned_displays.h"
#include "platform/display/display_configuration.h"

#include <QFile>

namespace brimvale {

namespace {

constexpr qint64 kMaxRecordBytes = 64 * 1024;

nlohmann::json sizeValue(QSize size) {
    return nlohmann::json::array({size.width(), size.height()});
}

std::optional<QSize> sizeOf(const nlohmann::json& object, std::string_view key) {
    const auto pair = json::optional<std::vector<int>>(object, key);
    if (!pair) {
        return std::nullopt;
    }
    if (pair->size() != 2 || (*pair)[0] <= 0 || (*pair)[1] <= 0) {
        throw json::JsonError(std::string(key), QStringLiteral("is not a size."));
    }
    return QSize((*pair)[0], (*pair)[1]);
}

}  // namespace

VirtualDisplayRecord VirtualDisplayRecord::of(const OwnedDisplays& owned) {
    VirtualDisplayRecord record;
    record.display = owned.displayName;
    for (const auto& [serial, lit] : owned.outputs) {
        record.lit.push_back(Lit{lit.monitor, lit.output});
    }
    record.primaryBefore = owned.primaryBefore;
    record.primarySetTo = owned.primarySetTo;
    record.rootBefore = owned.rootBeforeGrowth;
    record.rootGrownTo = owned.rootGrownTo;
    return record;
}

QByteArray VirtualDisplayRecord::encoded() const {
    nlohmann::json value = nlohmann::json::object();
    value["display"] = QString::fromUtf8(display);
    nlohmann::json monitors = nlohmann::json::array();
    for (const Lit& entry : lit) {
        monitors.push_back({{"monitor", entry.monitor}, {"output", entry.output}});
    }
    value["monitors"] = std::move(monitors);
    if (primaryBefore) {
        value["primaryBefore"] = *primaryBefore;
        value["primarySetTo"] = primarySetTo;
    }
    if (rootBefore && rootGrownTo) {
        value["rootBefore"] = sizeValue(*rootBefore);
        value["rootGrownTo"] = sizeValue(*rootGrownTo);
    }
    return json::dump(value);
}

VirtualDisplayRecord VirtualDisplayRecord::decoded(const QByteArray& bytes) {
    const nlohmann::json value = json::parse(bytes);
    json::requireObject(value, "");
    VirtualDisplayRecord record;
    record.display = json::required<QString>(value, "display").toUtf8();
    for (const nlohmann::json& entry : json::required<std::vector<nlohmann::json>>(value, "monitors")) {
        record.lit.push_back(
            Lit{json::required<QString>(entry, "monitor"), json::required<QString>(entry, "output")});
    }
    record.primaryBefore = json::optional<QString>(value, "primaryBefore");
    if (record.primaryBefore) {
        record.primarySetTo = json::required<QString>(value, "primarySetTo");
    }
    record.rootBefore = sizeOf(value, "rootBefore");
    record.rootGrownTo = sizeOf(value, "rootGrownTo");
    if (record.rootBefore.has_value() != record.rootGrownTo.has_value()) {
        throw json::JsonError(QStringLiteral("The screen's size before and after growing come together."));
    }
    return record;
}

void OwnedDisplays::save() {
    if (recordPath.isEmpty()) {
        return;
    }
    const VirtualDisplayRecord record = VirtualDisplayRecord::of(*this);
    try {
        if (record.empty()) {
            QFile::remove(recordPath);
        } else {
            AtomicFile::write(recordPath, record.encoded(), AtomicFile::kOwnerOnly);
        }
    } catch (const Error& error) {
        qCWarning(lcVirtualDisplay).noquote()
            << "the record of the display changes was not written:" << error.message();
    }
}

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
        return std::nullopt;
    }
    if (setAside) {
        qCWarning(lcVirtualDisplay).noquote()
            << "a damaged record of the display changes was set aside as" << *setAside;
    }
    if (record && !record->empty()) {
        std::unique_ptr<DisplayConfiguration> displays;
        try {
            displays = connect(record->display);
        } catch (const DisplayError&) {
            // That server has gone, and what it showed with it.
        }
        try {
            if (displays) {
                for (const VirtualDisplayRecord::Lit& entry : record->lit) {
                    displays->releaseMonitorOutput(entry.monitor, entry.output);
                }
                if (record->primaryBefore && displays->primaryOutput() == record->primarySetTo) {
                    displays->setPrimaryOutput(*record->primaryBefore);
                }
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
    QFile::remove(path);
    owned.recordPath = path;
    return setAside;
}

void adoptVirtualDisplayRecord() {
    try {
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
