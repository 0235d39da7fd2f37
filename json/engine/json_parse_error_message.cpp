#include "json/engine/json_parse_error.h"

#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"

namespace brimvale {

QString JSONParseError::message() const {
    const QString sentence = localizedStringForAppLanguage(messageTemplate());
    const QStringList arguments = messageArguments();
    if (arguments.isEmpty()) {
        return sentence;
    }
    std::vector<LocalizedArgument> filled;
    filled.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QString& each : arguments) {
        filled.emplace_back(each);
    }
    return formatLocalized(sentence, filled);
}

}  // namespace brimvale
