#include "foundation/localization/localized_data_size.h"

#include "foundation/localization/app_language.h"

#include "core/data_size_text.h"

namespace brimvale {

QString localizedDataSize(qint64 bytes) {
    // The locale's own data names the unit ("bytes", "字节"): Qt translates nothing here, so the
    // locale must be the app language's, not the desktop's.
    return dataSizeText(AppLanguage::current().locale(), bytes);
}

}  // namespace brimvale
