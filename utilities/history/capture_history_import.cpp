/*
 * Folds older capture indexes into the current one without listing a capture twice. Names not yet
 * in the marker are decoded one by one, and their items join the current list when their
 * normalised path is new. The index and then the marker are written once at the end, and only if
 * some file was decoded.
 */
#include "core/atomic_file.h"
#include "core/json.h"
#include "core/json_reader.h"
#include "utilities/history/capture_file_revision.h"
#include "utilities/history/capture_history_index.h"
#include "utilities/history/capture_history_log.h"
#include "utilities/history/capture_history_store.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <set>

#include <nlohmann/json.hpp>

namespace brimvale {

namespace {

// Legacy indexes and the marker are small; this only guards against a stray huge file.
constexpr qint64 kMaxLegacyBytes = 256 * 1024 * 1024;

}  // namespace

// Merges each older per-account index of the History folder into the current index once; the
// marker remembers which files are done, and a marker of zero bytes ends the import for good.
void CaptureHistoryStore::importLegacyHistories() {
    if (!fileRoot_) {
        return;
    }
    const QString index = historyPath(fileRoot_);
    const QDir historyFolder = QFileInfo(index).dir();
    const QString marker = historyFolder.filePath(QStringLiteral(".shared-captures-imported"));
    if (!historyFolder.exists()) {
        return;
    }
    std::set<QString> imported;
    if (const std::optional<QByteArray> bytes = readFile(marker, kMaxLegacyBytes)) {
        if (bytes->isEmpty()) {
            return;
        }
        for (const QString& name : json::read<std::vector<QString>>(json::parse(*bytes), "")) {
            imported.insert(name);
        }
    }
    static const QRegularExpression legacyName(QStringLiteral("^[0-9a-f]{64}\\.json$"));
    QStringList candidates;
    for (const QString& name :
         historyFolder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        // The pattern is anchored, so the marker and other files in the folder are passed over.
        if (!imported.contains(name) && legacyName.match(name).hasMatch()) {
            candidates.push_back(name);
        }
    }
    if (candidates.isEmpty()) {
        return;
    }
    const std::size_t before = imported.size();
    // Current records go in first, so they win over a legacy record of the same path.
    std::vector<UtilityCaptureItem> merged = readHistory(index);
    std::set<QString> known;
    for (const UtilityCaptureItem& item : merged) {
        known.insert(normalisedCapturePath(item.url));
    }
    for (const QString& name : candidates) {
        std::vector<UtilityCaptureItem> legacy;
        try {
            const std::optional<QByteArray> bytes = readFile(historyFolder.filePath(name), kMaxLegacyBytes);
            legacy = CaptureHistoryIndex::decode(bytes.value_or(QByteArray()));
        } catch (const std::exception& error) {
            qCCritical(lcCaptureMigration, "Could not import a legacy capture history: %s", error.what());
            // The name stays out of the marker, so this file is tried again on the next import
            // while the others go ahead.
            continue;
        }
        for (UtilityCaptureItem& item : legacy) {
            // The insert succeeds once per path, which also drops repeats within and between
            // legacy files; the earlier file name wins.
            if (known.insert(normalisedCapturePath(item.url)).second) {
                merged.push_back(std::move(item));
            }
        }
        imported.insert(name);
    }
    // Each decoded file adds one name, even if all its captures were known; an equal size means
    // every candidate failed.
    if (imported.size() == before) {
        return;
    }
    // The index must be written before the marker. If the marker write fails, the next run merges
    // the same files again and the known paths drop the repeats; in the reverse order, a failed
    // index write would leave captures marked as imported but absent.
    CaptureHistoryIndex::write(merged, index);
    AtomicFile::write(marker, json::dump(nlohmann::json(std::vector<std::string>(
                                  [&] {
                                      std::vector<std::string> names;
                                      for (const QString& name : imported) {
                                          names.push_back(name.toStdString());
                                      }
                                      return names;
                                  }()))));
}

}  // namespace brimvale
