/*
 * Translates the key while the error is constructed; the form with a file name wraps the
 * translated message and keeps the refusal's key unchanged.
 */
#include "pdf/editor/pdf_tool_error.h"

#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"

namespace brimvale {

PDFToolError::PDFToolError(const char* key)
    : Error(localizedStringForAppLanguage(QString::fromUtf8(key))), key_(QString::fromUtf8(key)) {}

PDFToolError::PDFToolError(const PDFToolError& refusal, const QString& fileName)
    : Error(Localizer::tr("%1$@: %2$@", fileName, refusal.message())), key_(refusal.key_) {}

}  // namespace brimvale
