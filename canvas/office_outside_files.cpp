/*
 * Maps the path of an opened file to a digest token and back, through a JSON record that is read
 * on first use and then mirrored in memory. Both remember() and path() start with load(). A
 * changed list is written to disk before it replaces the one in memory, so a failed write leaves
 * the latter as it was.
 */
#include "canvas/office_outside_files.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/error.h"
#include "core/store_file.h"
#include "platform/crypto/sha256.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace brimvale {

namespace {

using nlohmann::json;

// {"files": [{"token": …, "path": …}, …]}, oldest first; anything else is no record.
std::vector<std::pair<QString, QString>> parseRecord(const QByteArray& bytes) {
    const json record = json::parse(bytes.toStdString());
    std::vector<std::pair<QString, QString>> files;
    for (const json& file : record.at("files")) {
        const QString token = QString::fromStdString(file.at("token").get<std::string>());
        const QString path = QString::fromStdString(file.at("path").get<std::string>());
        // The digest is worked out again from the path, so an entry altered on only one side makes
        // the whole record invalid.
        if (token != OfficeOutsideFiles::token(path)) {
            throw Error(QStringLiteral("a token that is not its path's"));
        }
        files.emplace_back(token, path);
    }
    return files;
}

}  // namespace

QString OfficeOutsideFiles::token(const QString& path) {
    return QStringLiteral("sha256:") + Sha256::hexDigest(QDir::cleanPath(path).toUtf8());
}

void OfficeOutsideFiles::load() {
    if (loaded_) {
        return;
    }
    LoadedStore<std::vector<std::pair<QString, QString>>> loaded =
        loadStoreFile<std::vector<std::pair<QString, QString>>>(record_, kMaxRecordBytes, parseRecord);
    files_ = std::move(loaded.value);
    if (loaded.setAside) {
        setAside_ = loaded.setAside;
    }
    // Set last: when loading throws, the next call tries again.
    loaded_ = true;
}

QString OfficeOutsideFiles::remember(const QString& path) {
    load();
    const QString cleaned = QDir::cleanPath(path);
    const QString given = token(cleaned);
    // A file opened again while it is the newest costs no write.
    if (!files_.empty() && files_.back().first == given) {
        return given;
    }
    std::vector<std::pair<QString, QString>> files = files_;
    // An older entry for the same path goes, so the append below leaves this token once, at the
    // end.
    std::erase_if(files, [&](const auto& file) { return file.first == given; });
    files.emplace_back(given, cleaned);
    // With 65 entries this drops the first one, the oldest.
    if (files.size() > static_cast<std::size_t>(kMaxFiles)) {
        files.erase(files.begin(), files.end() - kMaxFiles);
    }
    json record = {{"files", json::array()}};
    for (const auto& [fileToken, filePath] : files) {
        record["files"].push_back({{"token", fileToken.toStdString()}, {"path", filePath.toStdString()}});
    }
    ensureFolder(QFileInfo(record_).path());
    AtomicFile::write(record_, QByteArray::fromStdString(record.dump()), AtomicFile::kOwnerOnly);
    files_ = std::move(files);
    return given;
}

std::optional<QString> OfficeOutsideFiles::path(const QString& given) {
    load();
    const auto found =
        std::find_if(files_.begin(), files_.end(), [&](const auto& file) { return file.first == given; });
    if (found == files_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace brimvale
