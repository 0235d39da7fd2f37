#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace brimvale {

// A note's Markdown as HTML for the preview, in the GitHub dialect notes are written in (tables,
// task lists, strikethrough, autolinks), by cmark-gfm in its safe mode: raw HTML is dropped and
// links to javascript:, vbscript:, file: and data: other than images lose their target. Block
// elements carry data-sourcepos, so the preview can follow the editor's scrolling.
class NoteMarkdown {
public:
    struct Image {
        QByteArray bytes;
        QString mimeType;  // "image/png", "image/jpeg", "image/gif" or "image/webp"
    };
    // Finds an image a note names by a vault path relative to the note; none when there is no such
    // image (the preview then shows its alternative text).
    using ImageLookup = std::function<std::optional<Image>(const QString& url)>;

    static constexpr qsizetype kMaxInlineImage = 4 * 1024 * 1024;

    static QString toHtml(const QString& markdown, const ImageLookup& images = {});
    // The image type of a file by its extension, or empty when the preview does not show it.
    static QString imageTypeForName(const QString& name);
};

}  // namespace brimvale
