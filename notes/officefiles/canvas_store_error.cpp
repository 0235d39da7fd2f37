#include "notes/officefiles/canvas_store_error.h"

namespace brimvale {

CanvasStoreError::CanvasStoreError(Kind kind) : Error(description(kind)), kind_(kind) {}

QString CanvasStoreError::description(Kind kind) {
    switch (kind) {
        case Kind::invalidRequest:
            return QStringLiteral("The request is not valid.");
        case Kind::tooLarge:
            return QStringLiteral("The file is too large.");
        case Kind::changed:
            return QStringLiteral("The file changed on disk. Reopen it or export a copy.");
        case Kind::protectedExport:
            return QStringLiteral("Choose a different name for the exported copy.");
    }
    return {};
}

}  // namespace brimvale
