/*
 * Turns a side into its word and back; both functions must keep the same two words, matched
 * exactly and case-sensitively.
 */
#include "files/window/file_side.h"

namespace brimvale {

QString fileSideText(FileSide side) {
    return side == FileSide::local ? QStringLiteral("local") : QStringLiteral("remote");
}

std::optional<FileSide> fileSideFromText(QStringView text) {
    if (text == u"local") {
        return FileSide::local;
    }
    if (text == u"remote") {
        return FileSide::remote;
    }
    return std::nullopt;
}

}  // namespace brimvale
