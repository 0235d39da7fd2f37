#pragma once

#include <QString>

#include <optional>

namespace brimvale {

// Where the preview page's parts are bundled.
inline constexpr char kSharedNotePreviewFolder[] = ":/shared-note-preview";

// The preview page as one HTML text, since it is loaded with no base address: the template with
// the Markdown library, the sanitizer and our renderer inlined, each script allowed by its own
// hash and nothing else. None when a part is missing, or a library holds text that would end
// its script element early.
std::optional<QString> sharedNotePreviewHtml(const QString& folder = QString::fromLatin1(kSharedNotePreviewFolder));

// The call that hands the page a text, wrapped so a failure comes back as its message (a string)
// and success as nothing.
QString sharedNoteUpdateScript(const QString& text, const QString& emptyText);

}  // namespace brimvale
