/*
 * Maps canvas tool kinds to two strings through plain switches: a fixed identifier and an
 * untranslated title key.
 */
#include "app/lifetime/canvas_tools.h"

#include "app/routing/external_file_router.h"

#include <QtGlobal>

namespace brimvale {

QString canvasToolKindName(CanvasToolKind kind) {
    switch (kind) {
        case CanvasToolKind::mindMap:
            return QStringLiteral("mindMap");
        case CanvasToolKind::whiteboard:
            return QStringLiteral("whiteboard");
        case CanvasToolKind::word:
            return QStringLiteral("word");
        case CanvasToolKind::excel:
            return QStringLiteral("excel");
        case CanvasToolKind::powerPoint:
            return QStringLiteral("powerPoint");
    }
    // Reached only by a value that no case covers; with no default label, the compiler can warn
    // when a new kind is not handled.
    return {};
}

// QT_TRANSLATE_NOOP marks the text for extraction and returns it unchanged, so the caller has to
// translate the key.
const char* canvasToolKindTitleKey(CanvasToolKind kind) {
    switch (kind) {
        case CanvasToolKind::mindMap:
            return QT_TRANSLATE_NOOP("Localizable", "Mind Map");
        case CanvasToolKind::whiteboard:
            return QT_TRANSLATE_NOOP("Localizable", "Whiteboard");
        case CanvasToolKind::word:
            return QT_TRANSLATE_NOOP("Localizable", "Word");
        case CanvasToolKind::excel:
            return QT_TRANSLATE_NOOP("Localizable", "Excel");
        case CanvasToolKind::powerPoint:
            return QT_TRANSLATE_NOOP("Localizable", "PowerPoint");
    }
    return "";
}

}  // namespace brimvale
