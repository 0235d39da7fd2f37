/*
 * Builds the question and the warning from the stored request at each call, caching no text.
 */
#include "files/window/file_deletion_request.h"

#include "files/window/file_window_texts.h"
#include "foundation/localization/localizer.h"

namespace brimvale {

QString FileDeletionRequest::title() const {
    // One name is quoted; any other count is given as a number, so an empty list reads as 0 items.
    if (names.size() == 1) {
        return Localizer::tr("Delete \"%@\"?", names.front());
    }
    return Localizer::tr("Delete %lld items?", qint64(names.size()));
}

QString FileDeletionRequest::message() const {
    return Localizer::tr(
        "%@\n%@\n\nThe selected files and folders, including folder contents, will be permanently deleted.",
        location.text(), joinedPathText(path, QStringLiteral(" / ")));
}

}  // namespace brimvale
