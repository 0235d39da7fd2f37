/*
 * Swaps the model's fixed English fallback title for its translation and passes other names
 * through unchanged.
 */
#include "apidebugger/workspace/api_request_title.h"

#include "foundation/localization/localizer.h"

namespace brimvale {

QString apiRequestTitle(const ApiRequest& request) {
    const QString name = request.displayName();
    return name == QStringLiteral("Untitled Request") ? Localizer::tr("Untitled Request") : name;
}

}  // namespace brimvale
