#include "pdf/editor/pdf_tool_error.h"

#include "foundation/localization/localized_string.h"

namespace brimvale {

PDFToolError::PDFToolError(const char* key)
    : Error(localizedStringForAppLanguage(QString::fromUtf8(key))), key_(QString::fromUtf8(key)) {}

}  // namespace brimvale
