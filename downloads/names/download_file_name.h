#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace brimvale {

// The names downloaded files get: the name a response suggests, a safe form of any proposed
// name, its length limit and its split into stem and extension. Pure functions, safe on any
// thread; they never fail: a name that cannot be made usable becomes the caller's fallback.
namespace DownloadFileName {

// Never empty: from Content-Disposition, else the requested or final address's file name, else
// the host, else "download"; a name without extension gets the content type's, if it has one.
QString suggestedName(const std::optional<QString>& contentDisposition, const QUrl& url,
                      const std::optional<QUrl>& responseURL, const std::optional<QString>& mimeType);

// The last piece of a path in either separator style, with control, format, bidirectional and
// reserved characters replaced by "_", no leading dots, no trailing dots or spaces, at most
// 230 UTF-8 bytes; `fallback` unchanged when nothing usable remains.
QString sanitize(const QString& name, const QString& fallback);

struct Split {
    QString stem;
    std::optional<QString> extension;
    bool operator==(const Split&) const = default;
};
// "Archive.TAR.GZ" gives "Archive" and "TAR.GZ"; ".profile" and "README" have no extension.
Split splitExtension(const QString& name);

// Shortened to at most 230 UTF-8 bytes, whole characters at a time, keeping an extension of up
// to 20 bytes.
QString limitLength(const QString& name);

std::optional<QString> dispositionFileName(const QString& value);
QMap<QString, QString> dispositionParameters(const QString& value);
std::optional<QString> decodeExtendedValue(const QString& value);
QString decodePlainValue(const QString& value);
std::optional<QByteArray> percentDecodedBytes(const QString& text);
std::optional<QString> fileExtension(const std::optional<QString>& mimeType);
std::optional<QString> urlFileName(const QUrl& url);

}  // namespace DownloadFileName

}  // namespace brimvale
