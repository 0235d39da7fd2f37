#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>
#include <vector>

namespace brimvale {

enum class WebPageResourceKind { image, video, audio, document, archive, other };
inline constexpr std::array kAllWebPageResourceKinds{WebPageResourceKind::image,    WebPageResourceKind::video,
                                                     WebPageResourceKind::audio,    WebPageResourceKind::document,
                                                     WebPageResourceKind::archive, WebPageResourceKind::other};

QString rawValue(WebPageResourceKind kind);
// Exact raw values only ("Image" gives nothing).
std::optional<WebPageResourceKind> webPageResourceKindFromRaw(const QString& raw);

// One downloadable resource found on a page. Identity (for lists and selections) is `url`.
struct WebPageResource {
    QUrl url;  // http or https, with a host, without a fragment
    WebPageResourceKind kind = WebPageResourceKind::other;
    QString name;                 // never empty
    std::optional<QString> text;  // at most 200 characters
    bool operator==(const WebPageResource&) const = default;
};

// The outcome of scanning one page.
struct WebPageScan {
    QUrl pageURL;
    std::optional<QString> title;
    QByteArray html;  // as fetched, before decoding
    std::vector<WebPageResource> resources;
};

// The kind a file-name extension names, in any letter case; `other` for none.
WebPageResourceKind kindForExtension(const QString& extension);
// Files worth offering from a plain link though they have no kind (lower-case extension).
bool isDownloadableOtherExtension(const QString& lowerCaseExtension);
// Web pages and server scripts, never offered as files from a plain link.
bool isPageExtension(const QString& lowerCaseExtension);
// The part after the last dot of the address's last path component, as written; empty for none.
QString pathExtension(const QUrl& url);

}  // namespace brimvale
