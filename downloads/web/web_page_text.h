#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

namespace brimvale {

// The leaf text operations of the web page link scanner: page bytes to text with the declared
// charset (through platform/text's ICU decoder, shared with the API debugger), character
// references, a tag's attributes, the best srcset candidate, link resolution and whitespace.
// Pure functions, safe on any thread.
namespace WebPageLinkExtractor {

// The header's charset, then the page's <meta> charset, then strict UTF-8, then Windows-1252,
// then UTF-8 with replacement characters; never fails.
QString decodePageText(const QByteArray& body, const std::optional<QString>& contentType);
QString decodeEntities(const QString& text);
// By lower-case name; the first occurrence wins; values entity-decoded and trimmed.
QMap<QString, QString> parseAttributes(const QString& attributeText);
std::optional<QString> bestSrcsetCandidate(const QString& srcset);
// An absolute http(s) address without fragment, or nothing (fragments only, javascript:,
// mailto:, data:, other schemes).
std::optional<QUrl> resolveLink(const QString& reference, const QUrl& base);
std::optional<QString> collapseWhitespace(const QString& text);

}  // namespace WebPageLinkExtractor

}  // namespace brimvale
