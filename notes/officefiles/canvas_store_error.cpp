#include "notes/officefiles/canvas_store_error.h"

namespace brimvale {

CanvasStoreError::CanvasStoreError(Kind kind) : Error(description(kind)), kind_(kind) {}

// Marked for the string tables: the tool host says them to its page in the app's language.
QString CanvasStoreError::description(Kind kind) {
    switch (kind) {
        case Kind::invalidRequest:
            return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "The request is not valid."));
        case Kind::tooLarge:
            return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "The file is too large."));
        case Kind::changed:
            return QString::fromUtf8(
                QT_TRANSLATE_NOOP("Localizable", "The file changed on disk. Reopen it or export a copy."));
        case Kind::protectedExport:
            return QString::fromUtf8(
                QT_TRANSLATE_NOOP("Localizable", "Choose a different name for the exported copy."));
    }
    return {};
}

}  // namespace brimvale
