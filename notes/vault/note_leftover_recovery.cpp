/*
 * Gives a visible name back to a file or folder that a save or rename left under a hidden one. The
 * leftover's own name supplies the kind of work, the UUID and, after a space, the recorded name.
 * Tests that only read come first; the rename follows under the lease lock. Failed tests and
 * caught errors give none.
 */
#include "notes/vault/local_note_vault.h"

#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_file_io.h"
#include "notes/vault/note_names.h"
#include "notes/vault/note_publish_steps.h"
#include "notes/vault/note_transient_names.h"

#include <QDateTime>
#include <QUuid>

namespace brimvale {

namespace {

// Must match the prefix written by NoteFileIO::makeSaveUrl(), or its leftovers go unrecognized.
const QString kSavePrefix = QStringLiteral(".brimvale-save-");
const QString kRenamePrefix = QStringLiteral(".brimvale-rename-");
constexpr int kUuidLength = 36;

// The name a rename leftover was being given, when that name is free and valid.
bool recordedNameIsFree(const LocalNoteVault& vault, const QString& folder, const QString& recorded) {
    try {
        // A hidden ".Plan.md.icloud" counts as "Plan.md" being taken. If the lookup fails, the
        // name is treated as taken and the caller uses a conflict name.
        return NoteNames::isValidNew(recorded) && vault.foldedMatches(recorded, folder).isEmpty() &&
               !NoteFileIO::itemExistsLenient(folder + QStringLiteral("/.") + recorded + QStringLiteral(".icloud"));
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

std::optional<QString> LocalNoteVault::recoverLeftover(const QString& path) const {
    const QString leftover = path.section(QLatin1Char('/'), -1);
    const bool isSave = leftover.startsWith(kSavePrefix);
    const bool isRename = leftover.startsWith(kRenamePrefix);
    if (!isSave && !isRename) {
        return std::nullopt;
    }
    const QString afterPrefix = leftover.mid((isSave ? kSavePrefix : kRenamePrefix).size());
    const QString uuidText = afterPrefix.left(kUuidLength);
    if (uuidText.size() != kUuidLength || QUuid::fromString(uuidText).isNull()) {
        return std::nullopt;
    }
    // A registered name belongs to work still under way.
    if (NoteTransientNames::shared().contains(leftover)) {
        return std::nullopt;
    }
    FileStatus status;
    try {
        status = statusOfPath(path);
    } catch (const Error&) {
        return std::nullopt;
    }
    // With a leftoverAge of 60 and the time at 1000, a status change after 940 is too recent to
    // touch.
    if (status.changed.seconds > QDateTime::currentSecsSinceEpoch() - static_cast<qint64>(leftoverAge)) {
        return std::nullopt;
    }
    // Saves are accepted only as regular files, but a rename may also have been moving a folder.
    if (isSave ? !status.isRegular() : !(status.isRegular() || status.isDirectory())) {
        return std::nullopt;
    }
    const QString rest = afterPrefix.mid(kUuidLength);
    // A rest of " Plan.md" records "Plan.md"; without the space no name is recorded.
    const std::optional<QString> recorded =
        rest.startsWith(QLatin1Char(' ')) ? std::optional<QString>(rest.mid(1)) : std::nullopt;
    const QString folder = path.section(QLatin1Char('/'), 0, -2);

    QString newName;
    if (isSave) {
        QString base = recorded && !recorded->isEmpty() ? *recorded : QStringLiteral("Note");
        const QString lower = base.toLower();
        if (!lower.endsWith(QLatin1String(".md")) && !lower.endsWith(QLatin1String(".markdown"))) {
            // conflictCopyUrl() strips one extension, so "v1.2" is passed as "v1.2.md" to keep its
            // ".2".
            base += QStringLiteral(".md");
        }
        newName = NoteFileIO::conflictCopyUrl(folder, base).section(QLatin1Char('/'), -1);
    } else if (recorded && recordedNameIsFree(*this, folder, *recorded)) {
        newName = *recorded;
    } else {
        const QString base = recorded && NoteNames::isValidNew(*recorded) ? *recorded : QStringLiteral("Note");
        const QString extension = NoteNames::pathExtension(base);
        // Reuses the leftover's UUID, so "Plan.md" becomes "Plan (conflict UUID).md", and a folder
        // "Plan" gets no extension.
        newName = NoteNames::deletingPathExtension(base) + QStringLiteral(" (conflict ") + uuidText + QLatin1Char(')') +
                  (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    }
    try {
        const NoteDirectory::Ptr handle = directoryHandle(folder);
        NoteLeaseLock lock(*lease);
        verifyRootLocked();
        handle->verifyChain();
        handle->renameEntry(leftover, newName);
        // Checked again so that no path is returned if the folder was moved during the rename; the
        // rename itself is not undone.
        handle->verifyChain();
    } catch (const Error&) {
        return std::nullopt;
    }
    return folder + QLatin1Char('/') + newName;
}

}  // namespace brimvale
