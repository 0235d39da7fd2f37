#pragma once

#include <locale.h>

namespace brimvale {

// Installs a UTF-8 character-type locale on the calling thread for its lifetime, so that
// libarchive converts names to and from UTF-8 whatever the process locale is.
class ScopedUtf8Locale {
public:
    ScopedUtf8Locale();
    ~ScopedUtf8Locale();
    ScopedUtf8Locale(const ScopedUtf8Locale&) = delete;
    ScopedUtf8Locale& operator=(const ScopedUtf8Locale&) = delete;

    // False when the locale could not be made; nothing was installed then.
    bool isActive() const { return locale_ != locale_t{}; }

private:
    locale_t locale_{};
    locale_t previous_{};
};

}  // namespace brimvale
