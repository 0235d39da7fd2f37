#include "account/views/signin/turnstile_result_scheme.h"

#include "account/views/signin/turnstile_navigation_policy.h"

#include <QByteArray>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace brimvale {

namespace {

const QByteArray kScheme(TurnstileNavigationPolicy::kResultScheme);

// The navigation check cancels every result navigation first; what still arrives here (an image
// or a fetch aimed at the address) is refused and believed nowhere.
class RefusingHandler final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

}  // namespace

void TurnstileResultScheme::registerScheme() {
    if (isRegistered()) {
        return;
    }
    QWebEngineUrlScheme scheme(kScheme);
    // "brimvale-turnstile://result?…" names its host like any web address.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    QWebEngineUrlScheme::registerScheme(scheme);
}

bool TurnstileResultScheme::isRegistered() {
    return QWebEngineUrlScheme::schemeByName(kScheme).name() == kScheme;
}

void TurnstileResultScheme::installHandler(QWebEngineProfile& profile) {
    if (profile.urlSchemeHandler(kScheme) != nullptr) {
        return;
    }
    profile.installUrlSchemeHandler(kScheme, new RefusingHandler(&profile));
}

}  // namespace brimvale
