/*
 * Builds errors with fixed English sentences, marked by QT_TRANSLATE_NOOP so they enter the string
 * tables while the error itself keeps the untranslated text for a later lookup.
 */
#include "notes/officefiles/office_file_error.h"

namespace brimvale {

OfficeFileError OfficeFileError::changedOnDisk() {
    return OfficeFileError(Code::changedOnDisk,
                           QString::fromUtf8(QT_TRANSLATE_NOOP(
                               "Localizable", "The file changed on disk. Reopen it or export a copy.")));
}

OfficeFileError OfficeFileError::notWritten() {
    return OfficeFileError(Code::writeUnknown, QString::fromUtf8(QT_TRANSLATE_NOOP(
                                                   "Localizable", "The file could not be saved.")));
}

}  // namespace brimvale
