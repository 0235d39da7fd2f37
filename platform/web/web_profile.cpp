#include "platform/web/web_profile.h"

#include "platform/web/canvas_scheme_handler.h"
#include "platform/web/local_request_interceptor.h"

#include <QWebEngineProfile>

namespace brimvale {

QWebEngineProfile* makeLocalPageProfile(const QByteArray& scheme, std::optional<QString> directory, QObject* parent,
                                        const QStringList& otherSchemes) {
    CanvasSchemeHandler::registerScheme(scheme);
    auto* profile = new QWebEngineProfile(parent);  // no storage name: off the record
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->installUrlSchemeHandler(scheme, new CanvasSchemeHandler(std::move(directory), profile));
    profile->setUrlRequestInterceptor(
        new LocalRequestInterceptor(QStringList{QString::fromLatin1(scheme)} + otherSchemes, profile));
    return profile;
}

}  // namespace brimvale
