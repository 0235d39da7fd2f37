#include "files/file_batch_journal.h"

#include "core/atomic_file.h"
#include "core/file_error.h"
#include "core/json.h"
#include "core/json_error.h"
#include "core/json_reader.h"
#include "files/file_batch_files.h"
#include "files/file_names.h"
#include "files/shared_folders.h"
#include "link/wire/tolm_error.h"

#include <QDir>
#include <QFile>

namespace brimvale {
namespace {

[[noreturn]] void refuseJournal(const char* sentence) {
    throw TolmError(QString::fromUtf8(sentence));
}

}  // namespace

FileBatchJournal readJournal(const QString& path) {
    checkRegularFile(path);
    const batchfs::ItemStatus found = batchfs::status(path);
    if (found.size > kMaxJournalBytes) {
        refuseJournal("The saved transfer record is too large.");
    }
    const std::optional<QByteArray> bytes = readFile(path, kMaxJournalBytes);
    if (!bytes) {
        throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be read"), ENOENT);
    }
    FileBatchJournal journal = decodeJournal(*bytes);
    validateJournal(journal);
    return journal;
}

void checkRegularFile(const QString& path) {
    const batchfs::ItemStatus found = batchfs::status(path);
    if (!found.regular || found.link) {
        refuseJournal("Links and special files are not supported.");
    }
}

void checkSafeFolder(const QString& path) {
    const batchfs::ItemStatus found = batchfs::status(path);
    if (!found.directory || found.link) {
        refuseJournal("The receiving path is not a safe folder.");
    }
}

void checkInsideFolder(const QString& path, const QString& base) {
    const QString basePath = QDir::cleanPath(base);
    const QString itemPath = QDir::cleanPath(path);
    if (!itemPath.startsWith(basePath + QLatin1Char('/'))) {
        refuseJournal("The receiving path is outside the allowed folder.");
    }
    QString current = QFileInfo(itemPath).path();
    while (current.size() >= basePath.size()) {
        checkSafeFolder(current);
        if (current == basePath) {
            return;
        }
        current = QFileInfo(current).path();
    }
}

QString FileBatchJournalStore::stagingFolder(const QString& batchID) const {
    return destination_ + QLatin1Char('/') + kBatchStagingFolderName + QLatin1Char('/') + scope_ +
           QLatin1Char('/') + batchID;
}

std::optional<FileBatchJournal> FileBatchJournalStore::load(const QString& batchID) const {
    const QString path = stagingFolder(batchID) + QLatin1Char('/') + kJournalFileName;
    if (!batchfs::exists(path)) {
        return std::nullopt;
    }
    checkInsideFolder(path, destination_);
    return readJournal(path);
}

void FileBatchJournalStore::save(const FileBatchJournal& journal, const QString& batchID) const {
    QString folder = destination_;
    for (const QString& name : {kBatchStagingFolderName, scope_, batchID}) {
        folder += QLatin1Char('/') + name;
        if (!batchfs::exists(folder)) {
            batchfs::makeFolder(folder);
        }
        checkSafeFolder(folder);
    }
    AtomicFile::write(folder + QLatin1Char('/') + kJournalFileName, encodeJournal(journal));
}

void FileBatchJournalStore::remove(const QString& batchID) const {
    try {
        batchfs::removeTree(stagingFolder(batchID));
    } catch (const Error&) {
        // a staging folder that cannot be removed stays; nothing depends on its absence
    }
}

}  // namespace brimvale
