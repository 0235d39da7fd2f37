/*
 * Builds the file names and makes the comparisons the vault needs to replace a note without losing
 * another version. makeSaveUrl() registers a hidden name in the shared NoteTransientNames, and
 * keepLeftoversAsConflicts() later renames what remains and drops the registrations.
 * statusIfUnchanged() joins the status, digest and metadata helpers into one test. Apart from that
 * registry, no state is kept between calls.
 */
#include "notes/vault/note_file_io.h"

#include "notes/vault/note_access_lease.h"
#include "notes/vault/note_names.h"
#include "notes/vault/note_transient_names.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/sha256.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QTextBoundaryFinder>
#include <QUuid>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace brimvale {

namespace {

constexpr qsizetype kDigestPiece = 1 << 20;
// Counted in UTF-8 bytes. The longest save name is then 15 + 36 + 1 + 190 + 9 = 251 bytes and the
// longest conflict name 190 + 11 + 36 + 1 + 9 = 247, both below the usual Linux limit of 255.
constexpr int kBaseNameLimit = 190;

QString newUuidText() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool existsTreating(const QString& path, bool tooLongIsAbsent) {
    try {
        statusOfPath(path);
        return true;
    } catch (const PosixError& error) {
        // ENOTDIR means a parent in the path is not a folder, so nothing can exist there. Other
        // failures, such as a refused access, say nothing about existence and are passed on.
        if (error.code() == ENOENT || error.code() == ENOTDIR || (tooLongIsAbsent && error.code() == ENAMETOOLONG)) {
            return false;
        }
        throw;
    }
}

// Cuts at a grapheme boundary so that a surrogate pair or a letter with its combining marks is
// never split. A single grapheme, or empty text, gives an empty string.
QString withoutLastGrapheme(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype previous = finder.toPreviousBoundary();
    return previous <= 0 ? QString() : text.left(previous);
}

}  // namespace

NoteMetadata NoteMetadata::read(const QString& path) {
    return {NotePermissions::read(path), attributeDigests(path)};
}

bool NoteFileIO::itemExists(const QString& path) {
    return existsTreating(path, false);
}

bool NoteFileIO::itemExistsLenient(const QString& path) {
    return existsTreating(path, true);
}

bool NoteFileIO::statusUnchanged(const FileStatus& recorded, const QString& path) {
    try {
        return statusOfPath(path).sameAs(recorded);
    } catch (const PosixError&) {
        // A status that can't be read counts as changed.
        return false;
    }
}

bool NoteFileIO::sameFileVersion(const FileStatus& status, const std::optional<FileStatus>& other) {
    return other && other->sameVersionAs(status);
}

bool NoteFileIO::volumeSupportsSafeReplace(const QString& path) {
    struct statfs info {};
    if (::statfs(path.toUtf8().constData(), &info) != 0) {
        return true;
    }
    // FAT, exFAT, NTFS (both drivers), FUSE, NFS, SMB/CIFS: no exclusive rename or no stable inodes.
    static constexpr unsigned long kRefused[] = {0x4d44,     0x2011BAB0, 0x5346544e, 0x7366746e, 0x65735546,
                                                 0x6969,     0xFF534D42, 0xFE534D42, 0x517B};
    for (const unsigned long type : kRefused) {
        if (static_cast<unsigned long>(info.f_type) == type) {
            return false;
        }
    }
    return true;
}

QString NoteFileIO::noteBaseName(const QString& name) {
    const QString base = NoteNames::deletingPathExtension(name);
    // "Plan.md" gives "Plan", while "a:b.md" gives "Note" because of the colon. Callers add the
    // extension themselves.
    if (NoteNames::isValidNew(base) && base.toUtf8().size() <= kBaseNameLimit) {
        return base;
    }
    return QStringLiteral("Note");
}

QString NoteFileIO::fittedFileName(const QString& name, int limit) {
    if (name.toUtf8().size() <= limit) {
        return name;
    }
    const QString extension = NoteNames::pathExtension(name);
    // The ellipsis takes three UTF-8 bytes, so with ".md" the suffix takes six. At a limit of 20,
    // a 30-byte ASCII name ending in ".md" has its 27-byte base cut to 14.
    const QString suffix = QString(QChar(0x2026)) + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    QString base = NoteNames::deletingPathExtension(name);
    const qsizetype suffixBytes = suffix.toUtf8().size();
    for (;;) {
        // Each round shortens the base, so the loop ends here at the latest; the extension is then
        // dropped too.
        if (base.isEmpty()) {
            return QStringLiteral("Note");
        }
        if (base.toUtf8().size() + suffixBytes <= limit) {
            return base + suffix;
        }
        base = withoutLastGrapheme(base);
    }
}

QString NoteFileIO::saveExtension(const QString& name) {
    return NoteNames::pathExtension(name).toLower() == QLatin1String("markdown") ? QStringLiteral(".markdown")
                                                                                 : QStringLiteral(".md");
}

QString NoteFileIO::conflictCopyUrl(const QString& folder, const QString& name) {
    // "Plan.md" becomes "Plan (conflict UUID).md"; the fresh UUID keeps repeated conflicts apart.
    return folder + QLatin1Char('/') + noteBaseName(name) + QStringLiteral(" (conflict ") + newUuidText() +
           QLatin1Char(')') + saveExtension(name);
}

QString NoteFileIO::makeSaveUrl(const QString& name, const QString& folder, QStringList& registered) {
    const QString fileName =
        QStringLiteral(".brimvale-save-") + newUuidText() + QLatin1Char(' ') + noteBaseName(name) + saveExtension(name);
    // Registered before the caller learns the name, and so before a file can bear it:
    // recoverLeftover() skips registered names and would otherwise be free to take a save in
    // progress. It also relies on the layout of prefix, UUID, space and note name.
    NoteTransientNames::shared().add(fileName);
    registered.append(fileName);
    return folder + QLatin1Char('/') + fileName;
}

void NoteFileIO::keepLeftoversAsConflicts(const QStringList& created, const NoteDirectory& handle,
                                          const QString& folder, const QString& name, const QStringList& registered) {
    for (const QString& url : created) {
        try {
            statusAt(handle.fd(), url.section(QLatin1Char('/'), -1));
        } catch (const PosixError&) {
            // A copy that is gone, or can't be examined, is skipped.
            continue;
        }
        handle.tryRenameExclusive(url, conflictCopyUrl(folder, name));
    }
    // Done after the renames, so recovery leaves the copies alone until then. A copy whose rename
    // failed keeps its hidden name.
    NoteTransientNames::shared().remove(registered);
}

QString NoteFileIO::contentDigest(int fd, NoteAccessLease& lease) {
    Sha256 hasher;
    std::vector<char> buffer(kDigestPiece);
    for (;;) {
        // Reading starts at the descriptor's current offset, so a file must be at its start for a
        // digest of the whole content.
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            PosixError::throwErrno();
        }
        if (got == 0) {
            break;
        }
        // check() takes the lease's lock, so this function must not be called with that lock held.
        lease.check();
        hasher.update(QByteArrayView(buffer.data(), got));
    }
    return Base64::encode(hasher.finalize());
}

QString NoteFileIO::versionOf(const QByteArray& content) {
    // Same hash and encoding as contentDigest(), so equal bytes give equal text from either.
    return Base64::encode(Sha256::hash(content));
}

std::optional<FileStatus> NoteFileIO::statusIfUnchanged(const QString& path, const FileStatus& recorded,
                                                        const QString& digest, const NoteMetadata& metadata,
                                                        NoteAccessLease& lease) {
    lease.check();
    std::optional<FileStatus> before;
    try {
        before = statusOfPath(path);
    } catch (const PosixError&) {
        return std::nullopt;
    }
    if (!before->sameVersionAs(recorded) || !before->isRegular()) {
        return std::nullopt;
    }
    const int fd = ::open(path.toUtf8().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    const UniqueFd file(fd);
    // The path may have been replaced between the status and the open, so the opened file is
    // compared as well.
    if (!statusOfDescriptor(file.get()).sameVersionAs(recorded)) {
        return std::nullopt;
    }
    // A failed read or an ended lease is thrown from here, not turned into none.
    if (contentDigest(file.get(), lease) != digest) {
        return std::nullopt;
    }
    std::optional<NoteMetadata> current;
    try {
        current = NoteMetadata::read(path);
    } catch (const Error&) {
        return std::nullopt;
    }
    // The path is examined once more because hashing and reading the settings take time; a change
    // meanwhile would make the earlier results stale.
    if (*current != metadata || !statusUnchanged(*before, path)) {
        return std::nullopt;
    }
    return before;
}

}  // namespace brimvale
