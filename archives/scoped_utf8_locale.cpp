/*
 * Swaps one thread's locale and later restores it, so destruction belongs on the constructing
 * thread.
 */
#include "archives/scoped_utf8_locale.h"

namespace brimvale {

ScopedUtf8Locale::ScopedUtf8Locale() : locale_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {
    if (locale_ != locale_t{}) {
        previous_ = ::uselocale(locale_);
    }
}

ScopedUtf8Locale::~ScopedUtf8Locale() {
    // Restoring comes first: a locale still in use must not be freed.
    if (locale_ != locale_t{}) {
        ::uselocale(previous_);
        ::freelocale(locale_);
    }
}

}  // namespace brimvale
