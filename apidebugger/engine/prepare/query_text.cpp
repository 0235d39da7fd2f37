#include "apidebugger/engine/prepare/query_text.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>

namespace brimvale {

namespace {

bool isAsciiHexDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "+" is a space; a "%" must start two hex digits; the bytes must be UTF-8.
std::optional<QString> decodeFormComponent(const QString& text) {
    const QByteArray utf8 = QString(text).replace(u'+', u' ').toUtf8();
    QByteArray bytes;
    bytes.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '%') {
            bytes.append(utf8[i]);
            continue;
        }
        if (i + 2 >= utf8.size()) {
            return std::nullopt;
        }
        const int high = hexValue(utf8[i + 1]);
        const int low = hexValue(utf8[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return decoded;
}

const QString& formBodyAllowedCharacters() {
    static const QString allowed = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789*-._~+!$'(),;:@/?[]%=&");
    return allowed;
}

}  // namespace

QString escapeQueryPart(const QString& text, bool isKey) {
    const QList<uint> scalars = text.toUcs4();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < scalars.size(); ++i) {
        const char32_t c = scalars[i];
        switch (c) {
        case U' ':
            out += QStringLiteral("%20");
            continue;
        case U'#':
            out += QStringLiteral("%23");
            continue;
        case U'&':
            out += QStringLiteral("%26");
            continue;
        case U'+':
            out += QStringLiteral("%2B");
            continue;
        case U'=':
            out += isKey ? QStringLiteral("%3D") : QStringLiteral("=");
            continue;
        case U'%':
            if (i + 2 < scalars.size() && isAsciiHexDigit(scalars[i + 1]) &&
                isAsciiHexDigit(scalars[i + 2])) {
                out += u'%';
            } else {
                out += QStringLiteral("%25");
            }
            continue;
        default:
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

ApiSplitURL splitURLText(const QString& text) {
    ApiSplitURL split;
    QString rest = text;
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0) {
        split.fragment = rest.mid(hash + 1);
        rest = rest.left(hash);
    }
    const qsizetype mark = rest.indexOf(u'?');
    if (mark >= 0) {
        split.base = rest.left(mark);
        split.query = rest.mid(mark + 1);
    } else {
        split.base = rest;
    }
    return split;
}

ApiQueryItem splitQueryItem(const QString& text) {
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0) {
        return {text, QString(), text};
    }
    return {text.left(equals), text.mid(equals + 1), text};
}

std::vector<ApiQueryItem> parseQueryItems(const std::optional<QString>& query) {
    std::vector<ApiQueryItem> items;
    if (!query || query->isEmpty()) {
        return items;
    }
    for (const QString& piece : query->split(u'&', Qt::SkipEmptyParts)) {
        items.push_back(splitQueryItem(piece));
    }
    return items;
}

ApiTextPairs queryPairs(const QString& urlText) {
    ApiTextPairs pairs;
    for (const ApiQueryItem& item : parseQueryItems(splitURLText(urlText).query)) {
        pairs.emplace_back(item.key, item.value);
    }
    return pairs;
}

std::vector<ApiKeyValue> paramsFromURL(const std::vector<ApiKeyValue>& params, const QString& urlText) {
    std::vector<ApiKeyValue> enabled;
    std::vector<ApiKeyValue> disabled;
    for (const ApiKeyValue& row : params) {
        (row.enabled ? enabled : disabled).push_back(row);
    }
    std::vector<ApiKeyValue> rows;
    const ApiTextPairs pairs = queryPairs(urlText);
    for (std::size_t n = 0; n < pairs.size(); ++n) {
        ApiKeyValue row = n < enabled.size() ? enabled[n] : ApiKeyValue{};
        row.key = pairs[n].first;
        row.value = pairs[n].second;
        row.isFile = false;
        rows.push_back(row);
    }
    rows.insert(rows.end(), disabled.begin(), disabled.end());
    return rows;
}

QString urlTextWithParams(const QString& urlText, const std::vector<ApiKeyValue>& params) {
    const ApiSplitURL split = splitURLText(urlText);
    std::vector<ApiQueryItem> existing = parseQueryItems(split.query);
    QStringList items;
    for (const ApiKeyValue& row : params) {
        if (!row.enabled || (row.key.isEmpty() && row.value.isEmpty())) {
            continue;
        }
        auto match = std::find_if(existing.begin(), existing.end(), [&](const ApiQueryItem& item) {
            return item.key == row.key && item.value == row.value;
        });
        if (match != existing.end()) {
            items.push_back(match->raw);
            existing.erase(match);
            continue;
        }
        QString item = escapeQueryPart(row.key, true);
        if (!row.value.isEmpty()) {
            item += u'=' + escapeQueryPart(row.value, false);
        }
        items.push_back(item);
    }
    QString result = split.base;
    if (!items.isEmpty()) {
        result += u'?' + items.join(u'&');
    }
    if (split.fragment) {
        result += u'#' + *split.fragment;
    }
    return result;
}

std::optional<ApiTextPairs> parseFormURLEncodedPairs(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (!formBodyAllowedCharacters().contains(c)) {
            return std::nullopt;
        }
    }
    ApiTextPairs pairs;
    for (const QString& piece : text.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = piece.indexOf(u'=');
        if (equals < 1) {
            return std::nullopt;
        }
        auto key = decodeFormComponent(piece.left(equals));
        auto value = decodeFormComponent(piece.mid(equals + 1));
        if (!key || !value) {
            return std::nullopt;
        }
        pairs.emplace_back(*key, *value);
    }
    if (pairs.empty()) {
        return std::nullopt;
    }
    return pairs;
}

}  // namespace brimvale
