/*
 * Turns a caught write failure into one whose sentence the user can act on. Both forDocument() and
 * forDraft() first ask systemWords(): without an answer the given pointer goes back untouched, so
 * its type is kept. Otherwise the error number and the folder choose the sentence, and the
 * system's words appear only where no known cause fits. The new failure is returned as an
 * exception_ptr, not thrown.
 */
#include "canvas/office_write_failure.h"

#include "core/file_error.h"
#include "platform/files/posix_error.h"
#include "platform/files/write_failure_cause.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <optional>

namespace brimvale {

namespace {

// The system's words for a failed file call; none for errors that say what happened in our words.
std::optional<QString> systemWords(std::exception_ptr failure) {
    // An exception_ptr shows its type only when thrown again, so it is thrown and caught here. It
    // must not be null: rethrowing a null one is undefined.
    try {
        std::rethrow_exception(failure);
    } catch (const PosixError& error) {
        return error.message();
    } catch (const FileError& error) {
        return error.message();
    } catch (...) {
        return std::nullopt;
    }
}

// For display only: "/home/a//docs/" becomes "/home/a/docs". Lookups use the folder as it was
// given.
QString shown(const QString& folder) {
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

}  // namespace

std::exception_ptr OfficeWriteError::forDocument(std::exception_ptr failure, const QString& name,
                                                 const QString& folder) {
    const std::optional<QString> words = systemWords(failure);
    if (!words) {
        return failure;
    }
    // ENOENT also comes from a missing folder, so the folder and the file are both looked up
    // before the file is called gone; without the folder, control goes on to the switch below. The
    // lookup sees the disk as it is now, not as it was when the write failed.
    const int code = failureErrno(failure);
    // The folder stands but the file is no longer in it: another program moved or deleted it.
    if (code == ENOENT && QDir(folder).exists() && !QFileInfo::exists(QDir(folder).filePath(name))) {
        // The numbers bind each placeholder to its argument, so a translation may name the folder
        // first; `name` must stay the first argument and the folder the second.
        return std::make_exception_ptr(OfficeWriteError(LocalizedText::tr(
            "“%1$@” could not be saved: it is no longer in its folder “%2$@”; another program moved or "
            "deleted it. Use Export a Copy… to keep your edits.",
            name, shown(folder))));
    }
    switch (writeFailureCause(code, folder)) {
        case WriteFailureCause::readOnly:
            return std::make_exception_ptr(
                OfficeWriteError(LocalizedText::tr("“%1$@” could not be saved: its folder “%2$@” is on a "
                                               "read-only file system. Use Export a Copy… "
                                               "to keep your edits in another folder.",
                                               name, shown(folder))));
        case WriteFailureCause::notPermitted:
            return std::make_exception_ptr(
                OfficeWriteError(LocalizedText::tr("“%1$@” could not be saved: Brimvale is not allowed to write "
                                               "in its folder “%2$@”. Use Export a "
                                               "Copy… to keep your edits in another folder.",
                                               name, shown(folder))));
        case WriteFailureCause::full:
            return std::make_exception_ptr(
                OfficeWriteError(LocalizedText::tr("“%1$@” could not be saved: the disk that holds its folder "
                                               "“%2$@” is full. Free some space, or use "
                                               "Export a Copy… to keep your edits on another disk.",
                                               name, shown(folder))));
        // Leaves the switch for the sentence that quotes the system's words, which are present
        // because of the early return above.
        case WriteFailureCause::other:
            break;
    }
    return std::make_exception_ptr(OfficeWriteError(LocalizedText::tr(
        "“%1$@” could not be saved in its folder “%2$@” (%3$@). Use Export a Copy… to keep your "
        "edits in another folder.",
        name, shown(folder), *words)));
}

std::exception_ptr OfficeWriteError::forDraft(std::exception_ptr failure, const QString& folder) {
    const std::optional<QString> words = systemWords(failure);
    if (!words) {
        return failure;
    }
    // A missing file has no case of its own here: ENOENT is sorted by writeFailureCause() like the
    // other codes.
    switch (writeFailureCause(failureErrno(failure), folder)) {
        case WriteFailureCause::readOnly:
            return std::make_exception_ptr(OfficeWriteError(
                LocalizedText::tr("No draft could be kept: the drafts folder “%@” is on a read-only file system.",
                              shown(folder))));
        case WriteFailureCause::notPermitted:
            return std::make_exception_ptr(OfficeWriteError(LocalizedText::tr(
                "No draft could be kept: Brimvale is not allowed to write in the drafts folder “%@”.",
                shown(folder))));
        case WriteFailureCause::full:
            return std::make_exception_ptr(OfficeWriteError(
                LocalizedText::tr("No draft could be kept: the disk that holds the drafts folder “%@” is full.",
                              shown(folder))));
        case WriteFailureCause::other:
            break;
    }
    return std::make_exception_ptr(OfficeWriteError(
        LocalizedText::tr("No draft could be kept in the drafts folder “%1$@” (%2$@).", shown(folder), *words)));
}

}  // namespace brimvale
