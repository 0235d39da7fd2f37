/*
 * Refuses to start with a text for the user, while the return shortcut can still be shown from the
 * stored settings.
 */
#include "sharing/input/capture/unavailable_input_sharing_capture.h"

#include "foundation/localization/localizer.h"

namespace brimvale {

// A returned text means failure, so the result is never empty; switchTo() ends here too, whatever
// its target.
std::optional<QString> UnavailableInputSharingCapture::start(bool) {
    return Localizer::tr("This computer can receive control, but sending its keyboard and mouse to the other "
                         "computer is not available in this version.");
}

QString UnavailableInputSharingCapture::returnShortcutText() const {
    return shortcuts_.controller.displayText();
}

}  // namespace brimvale
