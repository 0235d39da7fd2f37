#pragma once

class QWebEngineProfile;

namespace brimvale {

// Makes the verification page's result address ("brimvale-turnstile://result?…") a scheme the web
// engine knows. Chromium hands a navigation to a scheme it does not know to the desktop as an
// outside program's link, refused for a script without a user gesture, before the page's
// navigation check ever sees it; and a known scheme without a handler is blocked the same way. So
// the scheme is registered and a handler that refuses every request is installed on the profile:
// the navigation then reaches the check, which cancels it and reads the result. Nothing is ever
// loaded from the scheme.
class TurnstileResultScheme {
public:
    // Before the application object exists (the web engine reads the registered schemes when it
    // starts). Later calls do nothing.
    static void registerScheme();

    // The refusing handler on `profile`, once per profile.
    static void installHandler(QWebEngineProfile& profile);

    static bool isRegistered();
};

}  // namespace brimvale
