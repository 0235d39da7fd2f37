#pragma once

#include "foundation/localization/localizer.h"

#include <QString>

// The store's sentences, shared by its topic files.
namespace brimvale::tasks_texts {

inline QString saveFailed() {
    return Localizer::tr("Could not save tasks on this device. Check available storage and try again.");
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
