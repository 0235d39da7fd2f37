/*
 * Builds the two keep-awake errors, pairing the failing call's code with a translated sentence.
 */
#include "app/keepawake/keep_awake_error.h"

#include "foundation/localization/localizer.h"

namespace brimvale {

KeepAwakeError KeepAwakeError::couldNotEnable(std::int32_t code) {
    // The cast keeps negative codes free of a minus sign: -1 becomes 0xffffffff, and 5 is padded
    // to 0x00000005.
    const QString hex = QStringLiteral("0x%1").arg(static_cast<std::uint32_t>(code), 8, 16, QLatin1Char('0'));
    return KeepAwakeError(code, Localizer::tr("macOS could not enable Keep awake (%@). Try again.", hex));
}

KeepAwakeError KeepAwakeError::couldNotRelease(std::int32_t code) {
    return KeepAwakeError(code, Localizer::tr("macOS could not release a Keep awake request. Try again."));
}

}  // namespace brimvale
