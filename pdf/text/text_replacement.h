#pragma once

#include "pdf/text/text_run.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace brimvale {

// The document with the run's text replaced by `text` (empty deletes it), or nothing. The run
// must have been picked from these bytes on this page. Text after the run keeps its place. The
// run's own font is used when it can encode the new text; otherwise the text is drawn as an
// edited span that keeps what it can of the old glyphs and typesets the rest. A refusal because
// the run belongs to a clip sets run.replacementRequiresOriginalFont.
std::optional<QByteArray> BVPDFReplaceText(const QByteArray& document, long pageIndex, BVPDFTextRun& run,
                                           const QString& text);

}  // namespace brimvale
