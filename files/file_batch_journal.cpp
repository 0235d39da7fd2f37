/*
 * Reads, replaces and removes the journal of a batch through folders held open, so that a path is
 * not resolved anew between a check and its use. The store builds the batch's relative folder path
 * from its scope and the batch id; staging() walks that path one level at a time, and load() and
 * save() work on the folder it returns. Reading checks kind and size first, then decodes, then
 * validates, so callers get either a journal within bounds, nothing, or an exception.
 */
#include "files/file_batch_journal.h"

#include "core/atomic_file.h"
#include "core/file_error.h"
#include "core/json.h"
#include "core/json_error.h"
#include "core/json_reader.h"
#include "files/beneath_root.h"
#include "files/file_batch_files.h"
#include "files/file_names.h"
#include "files/shared_folders.h"
#include "link/wire/tolm_error.h"

#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

// Marked as not returning, so the checks below need no branch after it. Callers wrap the sentence
// in QT_TRANSLATE_NOOP, which lets the translation tools find the literal while the thrown text
// stays untranslated.
[[noreturn]] void refuseJournal(const char* sentence) {
    throw TolmError(QString::fromUtf8(sentence));
}

}  // namespace

std::optional<FileBatchJournal> readJournalIn(const BeneathRoot& folder, const QString& name) {
    std::optional<struct stat> found;
    try {
        found = folder.statusIfExists(name);
    } catch (const TolmError&) {
        refuseJournal(QT_TRANSLATE_NOOP(
            "Localizable", "The receiving path is not a safe folder."));  // a link on the way there
    }
    // Absence is the one outcome reported as an empty result; whatever else goes wrong throws, so
    // a caller can take an empty result to mean a fresh start.
    if (!found) {
        return std::nullopt;
    }
    if (!S_ISREG(found->st_mode)) {
        refuseJournal(QT_TRANSLATE_NOOP("Localizable", "Links and special files are not supported."));
    }
    // The limit itself is allowed: 8,388,608 bytes pass, 8,388,609 are refused before anything is
    // opened.
    if (found->st_size > kMaxJournalBytes) {
        refuseJournal(QT_TRANSLATE_NOOP("Localizable", "The saved transfer record is too large."));
    }
    UniqueFd file;
    try {
        // O_NONBLOCK: a pipe put in the journal's place meanwhile must not hold the queue.
        file = folder.open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    } catch (const TolmError&) {
        refuseJournal(QT_TRANSLATE_NOOP("Localizable", "Links and special files are not supported."));
    }
    // The name may have been given to something else since the status was taken, so the kind is
    // checked again on the descriptor that will be read. A pipe opens without waiting under
    // O_NONBLOCK and is turned away here.
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        refuseJournal(QT_TRANSLATE_NOOP("Localizable", "Links and special files are not supported."));
    }
    QByteArray bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw FileError::forErrno(QStringLiteral("The file"), folder.pathOf(name),
                                      QStringLiteral("could not be read"), errno);
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, got);
        // The file can grow after its size was taken, so the limit is applied again to what was
        // really read. At most one buffer of 64 KiB is held beyond it.
        if (bytes.size() > kMaxJournalBytes) {
            refuseJournal(QT_TRANSLATE_NOOP("Localizable", "The saved transfer record is too large."));
        }
    }
    FileBatchJournal journal = decodeJournal(bytes);
    validateJournal(journal);
    return journal;
}

// Splits the path into folder and name, and turns the empty result for a missing file into an
// ENOENT error. The opened folder is a temporary that lives to the end of the full expression, so
// it stays open during the whole read.
FileBatchJournal readJournal(const QString& path) {
    const QFileInfo info(path);
    const std::optional<FileBatchJournal> journal =
        readJournalIn(*BeneathRoot::open(info.path()), info.fileName());
    if (!journal) {
        throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be read"),
                                  ENOENT);
    }
    return *journal;
}

QString FileBatchJournalStore::stagingFolder(const QString& batchID) const {
    return destination_ + QLatin1Char('/') + stagingBelow(batchID);
}

QString FileBatchJournalStore::stagingBelow(const QString& batchID) const {
    return kBatchStagingFolderName + QLatin1Char('/') + scope_ + QLatin1Char('/') + batchID;
}

std::shared_ptr<const BeneathRoot> FileBatchJournalStore::staging(const QString& batchID, bool create) const {
    // Each level is looked at and made from the folder above it, held open; a link or anything
    // but a real folder anywhere on the way is refused, never followed.
    std::shared_ptr<const BeneathRoot> destination;
    try {
        destination = BeneathRoot::open(destination_);
    } catch (const FileError& error) {
        // Only the levels below the destination are ever made here: with `create`, a missing
        // destination is still an error.
        if (error.code() == ENOENT && !create) {
            return nullptr;  // nothing was ever received here
        }
        throw;
    }
    QString below;
    try {
        // For scope "s" and batch "b" the levels checked are ".incoming-v2", ".incoming-v2/s" and
        // ".incoming-v2/s/b", parents before children because each is made inside the one before.
        for (const QString& name : {kBatchStagingFolderName, scope_, batchID}) {
            below = below.isEmpty() ? name : below + QLatin1Char('/') + name;
            std::optional<struct stat> found = destination->statusIfExists(below);
            if (!found && !create) {
                return nullptr;
            }
            if (!found) {
                try {
                    destination->makeFolder(below);
                } catch (const FileError& error) {
                    // Something else may have made the level after it was found missing. That is
                    // no failure in itself; the status taken next decides whether it is a real
                    // folder.
                    if (error.code() != EEXIST) {
                        throw;
                    }
                }
                found = destination->statusIfExists(below);
            }
            if (!found || !S_ISDIR(found->st_mode)) {
                refuseJournal(QT_TRANSLATE_NOOP("Localizable", "The receiving path is not a safe folder."));
            }
        }
        return destination->subfolder(below);
    } catch (const TolmError& error) {
        // The error is told apart by its exact text, so this literal must change together with the
        // sentence thrown below the destination.
        if (error.message() == QLatin1String("Links and app packages are not supported.")) {
            refuseJournal(QT_TRANSLATE_NOOP("Localizable", "The receiving path is not a safe folder."));
        }
        throw;
    }
}

// A missing folder and a missing journal in an existing folder give the same empty result. Loading
// never makes folders.
std::optional<FileBatchJournal> FileBatchJournalStore::load(const QString& batchID) const {
    const std::shared_ptr<const BeneathRoot> folder = staging(batchID, false);
    if (!folder) {
        return std::nullopt;
    }
    return readJournalIn(*folder, kJournalFileName);
}

// Bounds are not checked on writing, so the caller must keep those of validateJournal(), or the
// next load() refuses the record.
void FileBatchJournalStore::save(const FileBatchJournal& journal, const QString& batchID) const {
    staging(batchID, true)->replaceFile(kJournalFileName, encodeJournal(journal));
}

void FileBatchJournalStore::remove(const QString& batchID, bool strict) const {
    try {
        // Takes away the batch's own level only; the scope folder above it stays for other
        // batches.
        BeneathRoot::open(destination_)->removeTree(stagingBelow(batchID));
    } catch (const Error&) {
        if (strict) {
            throw;
        }
        // a staging folder that cannot be removed stays; nothing depends on its absence
    }
}

}  // namespace brimvale
