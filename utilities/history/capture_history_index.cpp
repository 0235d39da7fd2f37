#include "utilities/history/capture_history_index.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/file_error.h"
#include "core/json.h"
#include "core/json_error.h"
#include "core/json_reader.h"

#include <QDir>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace brimvale {

namespace {

// Indexes are small: even ten thousand records stay far below this.
constexpr qint64 kMaxIndexBytes = 256 * 1024 * 1024;

}  // namespace

std::vector<UtilityCaptureItem> CaptureHistoryIndex::decode(const QByteArray& bytes) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const nlohmann::json::exception&) {
        throw json::JsonError(QStringLiteral("The capture history is not valid JSON."));
    }
    return json::read<std::vector<UtilityCaptureItem>>(json::requireArray(document, ""), "");
}

QByteArray CaptureHistoryIndex::encode(const std::vector<UtilityCaptureItem>& items) {
    QByteArray bytes = json::dump(nlohmann::json(items));
    // Compact JSON holds "/" only inside strings; the escaped form is what other readers of these
    // files have always been given.
    bytes.replace("/", "\\/");
    return bytes;
}

std::vector<UtilityCaptureItem> CaptureHistoryIndex::read(const QString& path, std::optional<QString>& setAside) {
    const std::optional<QByteArray> bytes = readFile(path, kMaxIndexBytes);
    if (!bytes) {
        return {};
    }
    try {
        return decode(*bytes);
    } catch (const json::JsonError&) {
        setAside = setAsideDamaged(path);  // "<index name>.corrupt-<UUID>.json"; throws when it cannot move
        return {};
    }
}

void CaptureHistoryIndex::write(const std::vector<UtilityCaptureItem>& items, const QString& path) {
    ensureFolder(QFileInfo(path).path());
    AtomicFile::write(path, encode(items));
}

}  // namespace brimvale
