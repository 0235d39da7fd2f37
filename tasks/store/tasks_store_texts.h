#pragma once

#include "foundation/localization/localizer.h"
#include "platform/files/write_failure_cause.h"

#include <QString>

// The store's sentences, shared by its topic files.
namespace brimvale::tasks_texts {

inline QString saveFailed() {
    return Localizer::tr("Could not save tasks on this device. Check available storage and try again.");
}

// A save that failed for `cause` in the tasks folder `folder`; `words` are the failure's own, for a
// cause without a sentence of ours.
inline QString saveFailed(WriteFailureCause cause, const QString& folder, const QString& words) {
    switch (cause) {
        case WriteFailureCause::full:
            return saveFailed();
        case WriteFailureCause::readOnly:
            return Localizer::tr(
                "Could not save tasks on this device: the folder “%@” is on a read-only file system, so "
                "changes and "
                "refreshes are not kept.",
                folder);
        case WriteFailureCause::notPermitted:
            return Localizer::tr(
                "Could not save tasks on this device: Brimvale is not allowed to write in the folder “%@”, "
                "so "
                "changes and refreshes are not kept.",
                folder);
        case WriteFailureCause::other:
            break;
    }
    return Localizer::tr("Could not save tasks on this device: %@", words);
}

inline QString readFailed() {
    return Localizer::tr("Could not read saved tasks. Your local file has been preserved.");
}

inline QString setAside(const QString& copy) {
    return Localizer::tr(
        "The tasks saved on this computer could not be read and were set aside as “%@”. The board shows the "
        "service's copy; changes that were not uploaded are only in that file.",
        copy);
}

inline QString unreadable(const QString& reason) {
    return Localizer::tr(
        "The tasks saved on this computer could not be read: %@ Nothing is written over them; set them aside "
        "to "
        "work with the service's copy.",
        reason);
}

inline QString uploadFailedPrefix() {
    return Localizer::tr("Could not upload. Your changes are saved on this device. ");
}

inline QString refreshFailedPrefix() {
    return Localizer::tr("Could not refresh. Existing tasks have been kept. ");
}

inline QString changeRefused() {
    return Localizer::tr("Could not upload this change.");
}

}  // namespace brimvale::tasks_texts
