/*
 * Finds the service's marker words in a preview by comparing with the same English strings that
 * serve as translation keys, so changing a wording changes what is matched as well.
 */
#include "git/model/git_preview_words.h"

#include <QtGlobal>

namespace brimvale {

const char* gitBinaryPreview() {
    return QT_TRANSLATE_NOOP("Localizable", "This is a binary file. A text preview is unavailable.");
}

const char* gitTruncatedPreviewLine() {
    return QT_TRANSLATE_NOOP("Localizable", "…Preview truncated");
}

QString gitShownPreview(const QString& preview, const std::function<QString(const QString&)>& translate) {
    const QString binary = QString::fromUtf8(gitBinaryPreview());
    if (preview == binary) {
        return translate(binary);
    }
    const QString cut = QString::fromUtf8(gitTruncatedPreviewLine());
    // The line break belongs to the match, so a longer line that merely ends in these words is
    // left alone. Only the words are cut off; the break stays.
    if (preview.endsWith(u'\n' + cut)) {
        return preview.left(preview.size() - cut.size()) + translate(cut);
    }
    return preview;
}

}  // namespace brimvale
