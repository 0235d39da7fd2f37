#pragma once

#include "apidebugger/engine/model/api_header.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <QUrl>

#include <optional>

namespace brimvale {

enum class ApiBodyKind { empty, json, xml, html, text, image, binary };

// What the response panes show of a body: a pretty and a raw form of bounded size.
struct ApiFormattedBody {
    QUuid id = QUuid::createUuid();
    ApiBodyKind kind = ApiBodyKind::empty;
    QString pretty;
    QString raw;
    bool truncated = false;

    bool operator==(const ApiFormattedBody& other) const = default;
};

inline constexpr qsizetype kApiPrettyPrintLimit = 20971520;
inline constexpr qsizetype kApiDisplayLimit = 2000000;
inline constexpr qsizetype kApiHexDumpLimit = 65536;

// Never fails; runs on any thread.
ApiFormattedBody formatBody(const QByteArray& body, const std::optional<QString>& contentType);
ApiBodyKind detectBodyKind(const std::optional<QString>& contentType, const QByteArray& body);
std::optional<QString> charsetParameter(const std::optional<QString>& contentType);
// In the named character set when it is known and fits, else strict UTF-8, else UTF-8 without
// a character cut off at the end; nullopt when nothing fits.
std::optional<QString> decodeBodyText(const QByteArray& body, const std::optional<QString>& charset);
// Re-indents JSON text keeping every token as written; nullopt when the text is not JSON.
std::optional<QString> prettyPrintedJSON(const QString& text);
// Pretty-printed XML; nullopt when the bytes do not parse. Never loads anything from the network
// or the disk and never expands entities.
std::optional<QString> prettyPrintedXML(const QByteArray& body);
QString hexDump(const QByteArray& bytes, qsizetype limit);
QString suggestedFileName(const std::optional<QUrl>& url, const ApiHeaderList& headers, ApiBodyKind kind,
                          const std::optional<QString>& contentType);
QString formatApiDuration(double seconds);
// Cuts text to at most `limit` UTF-16 units without splitting a character.
QString cutToDisplayLimit(const QString& text, qsizetype limit, bool* cut);

}  // namespace brimvale
