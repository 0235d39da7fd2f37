/*
 * Gives archive failures their user-facing sentences and sorts system error numbers into cases.
 * The constructor hands the sentence for its case to the base class and keeps the case and payload
 * beside it, so the payload never enters the message. fromErrno() goes through the same
 * constructor without a payload.
 */
#include "archives/archive_failure.h"

#include <QtGlobal>

#include <cerrno>

namespace brimvale {

// The base is built before the members, which works because sentence() is static and needs only
// the argument. Two failures of one case with different payloads share a message but compare
// unequal.
ArchiveFailure::ArchiveFailure(Case failureCase, QString payload)
    : Error(sentence(failureCase)), case_(failureCase), payload_(std::move(payload)) {}

ArchiveFailure ArchiveFailure::fromErrno(int error) {
    switch (error) {
        case EPERM:
        case EACCES:
        case EROFS:
            return ArchiveFailure(Case::permission);
        // Both numbers are grouped because POSIX lets a rename onto a folder that is not empty
        // fail with either.
        case EEXIST:
        case ENOTEMPTY:
            return ArchiveFailure(Case::exists);
        case ENOSPC:
        // A used-up quota counts as a full disk, even if the disk itself has room.
        case EDQUOT:
            return ArchiveFailure(Case::diskSpace);
        // Goes to limit and not to nameTooLong, whose sentence asks the user to shorten a name.
        case ENAMETOOLONG:
            return ArchiveFailure(Case::limit);
        // ENOENT, ENOTDIR and ELOOP end here too, so a symbolic link refused by O_NOFOLLOW is
        // reported as a plain read or save failure.
        default:
            return ArchiveFailure(Case::io);
    }
}

// Answers from the case alone: it is true for these cases even when the payload is empty, and the
// constructor does not check a payload against it.
bool ArchiveFailure::carriesText(Case failureCase) {
    switch (failureCase) {
        case Case::invalidName:
        case Case::nameTooLong:
        case Case::unsafePath:
        case Case::unsafeEntry:
        case Case::duplicatePath:
        case Case::changed:
            return true;
        // A newly added case counts as having no text until it is listed above.
        default:
            return false;
    }
}

// QT_TRANSLATE_NOOP only marks the text for Qt's extraction tool and yields it unchanged, so the
// result is the source sentence and not a translation. Rewording one here means its existing
// translations no longer match.
QString ArchiveFailure::sentence(Case failureCase) {
    switch (failureCase) {
        case Case::invalidName:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Rename these items for compatibility with Windows."));
        // The limit counts bytes, not characters: 100 characters of three UTF-8 bytes each take
        // 300.
        case Case::nameTooLong:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable",
                                                    "This name is longer than this computer allows for a "
                                                    "file name (255 bytes). Shorten it, then try again."));
        case Case::unsafePath:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The archive contains an unsafe path."));
        case Case::unsafeEntry:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Only regular files and folders can be processed."));
        case Case::duplicatePath:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "File names conflict after ignoring case or normalizing Unicode."));
        case Case::changed:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "An input file changed during processing. Try again."));
        case Case::notArchive:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The file contents do not match the archive format."));
        case Case::corrupted:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The archive is incomplete or damaged."));
        case Case::encrypted:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "This archive is password protected."));
        case Case::split:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Split archives are not supported."));
        case Case::selfExtracting:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Self-extracting archives are not supported."));
        case Case::zipx:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "ZIPX compression methods are not supported."));
        case Case::standaloneGzip:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a TAR.GZ archive instead of a standalone GZ file."));
        case Case::unsupported:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "This archive variant is not supported."));
        case Case::encoding:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a ZIP filename encoding and try again."));
        case Case::permission:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Brimvale could not access the selected file or folder."));
        case Case::unsupportedDestination:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose another location. This drive cannot save the result safely."));
        case Case::diskSpace:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "There is not enough free space to complete the operation."));
        case Case::limit:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "This archive exceeds the extraction size or item limit."));
        case Case::exists:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "An item already exists at the destination."));
        case Case::io:
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The file could not be read or saved."));
    }
    // Every enumerator returns above. The switch has no default so that the compiler can warn when
    // a new case lacks a sentence; running into this point would be undefined behaviour in a
    // release build.
    Q_UNREACHABLE();
}

}  // namespace brimvale
