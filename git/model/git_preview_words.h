#pragma once

#include <QString>

#include <functional>

namespace brimvale {

// The words the Git service sets into a preview's text, in English, their keys in the string
// tables: the whole preview of a file that is not text, and the line that ends a preview cut at
// its limit. A page says them in its language; the file's own lines pass as they are.
const char* gitBinaryPreview();
const char* gitTruncatedPreviewLine();

// `preview` with the service's words said through `translate`.
QString gitShownPreview(const QString& preview, const std::function<QString(const QString&)>& translate);

}  // namespace brimvale
