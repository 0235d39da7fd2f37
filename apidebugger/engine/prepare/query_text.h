#pragma once

#include "apidebugger/engine/model/api_request.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace brimvale {

// The query of an address and the params rows, kept in step. Keys and values stay in their raw,
// percent-encoded form throughout: the rows show what the address holds.
struct ApiSplitURL {
    QString base;
    std::optional<QString> query;
    std::optional<QString> fragment;
};

struct ApiQueryItem {
    QString key;
    QString value;
    QString raw;
};

using ApiTextPairs = std::vector<std::pair<QString, QString>>;

ApiSplitURL splitURLText(const QString& text);
ApiQueryItem splitQueryItem(const QString& text);
std::vector<ApiQueryItem> parseQueryItems(const std::optional<QString>& query);
ApiTextPairs queryPairs(const QString& urlText);
std::vector<ApiKeyValue> paramsFromURL(const std::vector<ApiKeyValue>& params, const QString& urlText);
QString urlTextWithParams(const QString& urlText, const std::vector<ApiKeyValue>& params);
// Decoded pairs of strictly form-encoded text; nullopt for anything else.
std::optional<ApiTextPairs> parseFormURLEncodedPairs(const QString& text);

// Escapes what would end or split a query item: space, "#", "&", "+", "=" (keys only), and "%"
// unless it starts a valid escape.
QString escapeQueryPart(const QString& text, bool isKey);

}  // namespace brimvale
