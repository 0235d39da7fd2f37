/*
 * Gives requests and replies one shared header lookup, and requests their encoded path.
 */
#include "account/api/account_http.h"

namespace brimvale {
namespace {

// The first match wins and case is ignored, so "content-type" finds "Content-Type". A missing
// header and an empty one both return empty bytes.
QByteArray findHeader(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

}  // namespace

QByteArray AccountHttpRequest::header(const QByteArray& name) const {
    return findHeader(headers, name);
}

QString AccountHttpRequest::path() const {
    return url.isEmpty() ? QString() : url.path(QUrl::FullyEncoded);
}

QByteArray AccountHttpReply::header(const QByteArray& name) const {
    return findHeader(headers, name);
}

}  // namespace brimvale
