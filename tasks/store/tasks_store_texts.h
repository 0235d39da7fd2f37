#pragma once

#include "foundation/localization/localized_text.h"
#include "platform/files/write_failure_cause.h"

#include <QString>

// The store's sentences, shared by its topic files; kept, so that a page says them in the language
// it shows.
namespace brimvale::tasks_texts {

inline LocalizedText saveFailed() {
    return LocalizedText::tr("Could not save tasks on this device. Check available storage and try again.");
}

// A save that failed for `cause` in the tasks folder `folder`; `words` are the failure's own, for a
// cause without a sentence of ours.
inline LocalizedText saveFailed(WriteFailureCause cause, const QString& folder, const LocalizedText& words) {
    switch (cause) {
        case WriteFailureCause::full:
            return saveFailed();
        case WriteFailureCause::readOnly:
            return LocalizedText::tr(
                "Could not save tasks on this device: the folder “%@” is on a read-only file system, so "
                "changes and "
                "refreshes are not kept.",
                folder);
        case WriteFailureCause::notPermitted:
            return LocalizedText::tr(
                "Could not save tasks on this device: Brimvale is not allowed to write in the folder “%@”, "
                "so "
                "changes and refreshes are not kept.",
                folder);
        case WriteFailureCause::other:
            break;
    }
    return LocalizedText::tr("Could not save tasks on this device: %@", words);
}

inline LocalizedText readFailed() {
    return LocalizedText::tr("Could not read saved tasks. Your local file has been preserved.");
}

inline LocalizedText setAside(const QString& copy) {
    return LocalizedText::tr(
        "The tasks saved on this computer could not be read and were set aside as “%@”. The board shows the "
        "service's copy; changes that were not uploaded are only in that file.",
        copy);
}

inline LocalizedText unreadable(const LocalizedText& reason) {
    return LocalizedText::tr(
        "The tasks saved on this computer could not be read: %@ Nothing is written over them; set them aside "
        "to "
        "work with the service's copy.",
        reason);
}

inline LocalizedText uploadFailedPrefix() {
    return LocalizedText::tr("Could not upload. Your changes are saved on this device. ");
}

inline LocalizedText refreshFailedPrefix() {
    return LocalizedText::tr("Could not refresh. Existing tasks have been kept. ");
}

inline LocalizedText changeRefused() {
    return LocalizedText::tr("Could not upload this change.");
}

}  // namespace brimvale::tasks_texts
