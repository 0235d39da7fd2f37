#include "media/owned_displays.h"

namespace brimvale {

OwnedDisplays& OwnedDisplays::shared() {
    static OwnedDisplays displays;
    return displays;
}

}  // namespace brimvale
