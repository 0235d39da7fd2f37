#include "link/wire/base64_url_text.h"

#include "platform/crypto/base64.h"

namespace brimvale {

QString Base64UrlText::encode(QByteArrayView bytes) {
    return Base64::encodeUrl(bytes);
}

std::optional<QByteArray> Base64UrlText::decode(QStringView text) {
    // Mapped onto the standard alphabet and padded, so one strict decoder reads every form.
    QString standard;
    standard.reserve(text.size() + 3);
    for (const QChar c : text) {
        if (c == QLatin1Char('-')) {
            standard += QLatin1Char('+');
        } else if (c == QLatin1Char('_')) {
            standard += QLatin1Char('/');
        } else {
            standard += c;
        }
    }
    while (standard.size() % 4 != 0) {
        standard += QLatin1Char('=');
    }
    return Base64::decode(QStringView(standard));
}

}  // namespace brimvale
