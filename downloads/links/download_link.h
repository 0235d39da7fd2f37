#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace brimvale {

enum class DownloadLinkClass { torrent, video, file };

// What the user pasted, as download links: each sorted into torrent, video page or file, with a
// display name, the playlist test, magnet names and hashes, and the local-network test. Pure
// functions, safe on any thread; text that is no usable link gives nothing.
namespace DownloadLink {

// Normalised links, each once, in order of first appearance.
QStringList extractLinks(const QString& text);
// A magnet link as entered, a local ".torrent" path, or an absolute http(s) address.
std::optional<QString> normalize(const QString& token);
DownloadLinkClass classify(const QString& link);
bool isVideoHost(const std::optional<QString>& host);
bool hasResourceExtension(const QUrl& url);
bool isPlaylist(const QString& link);
std::optional<QString> magnetDisplayName(const QString& link);
std::optional<QString> magnetInfoHash(const QString& link);
QString displayName(const QString& link);
// The name a magnet link without one of its own ("dn") is listed under: an English key of the
// string tables, said in the app's language where it is shown (DownloadProgressText::name).
extern const char* const kUnnamedMagnetName;
bool isLocalNetworkHost(const std::optional<QString>& host);

}  // namespace DownloadLink

}  // namespace brimvale
