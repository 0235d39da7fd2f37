/*
 * Blocks each intercepted request whose scheme is missing from a fixed list.
 */
#include "platform/web/local_request_interceptor.h"

#include <QUrl>

namespace brimvale {

LocalRequestInterceptor::LocalRequestInterceptor(QStringList allowedSchemes, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), allowed_(std::move(allowedSchemes)) {}

// The scheme is lowered before the lookup, so entries of allowed_ match only in lower case.
bool LocalRequestInterceptor::allows(const QUrl& url) const {
    return allowed_.contains(url.scheme().toLower());
}

void LocalRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!allows(info.requestUrl())) {
        info.block(true);
    }
}

}  // namespace brimvale
