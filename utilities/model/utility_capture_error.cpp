#include "utilities/model/utility_capture_error.h"

#include "foundation/localization/localized_string.h"

namespace brimvale {

QString UtilityCaptureError::localizedMessage() const {
    return localizedStringForAppLanguage(QString::fromUtf8(sentence_));
}

}  // namespace brimvale
