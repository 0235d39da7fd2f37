/*
 * Sorts file-name extensions into resource kinds and converts kinds to and from their text form.
 * An address goes through pathExtension first, which keeps the letter case; kindForExtension
 * lower-cases its argument itself, while the two set lookups compare exactly and need lower case
 * from the caller. The tables are built on first use and only read afterwards.
 */
#include "downloads/web/web_page_resource.h"

#include <QHash>
#include <QSet>

namespace brimvale {

namespace {

// The lambda runs once, on the first call, and threads that arrive together wait for the finished
// table. Because insert replaces an existing entry, an extension put in two lists would get the
// kind of the later list.
const QHash<QString, WebPageResourceKind>& kindTable() {
    static const QHash<QString, WebPageResourceKind> table = [] {
        QHash<QString, WebPageResourceKind> map;
        const auto add = [&map](WebPageResourceKind kind, std::initializer_list<const char*> extensions) {
            for (const char* extension : extensions) {
                map.insert(QString::fromLatin1(extension), kind);
            }
        };
        add(WebPageResourceKind::image, {"jpg", "jpeg", "png", "gif", "webp", "bmp", "tif", "tiff", "svg", "heic", "heif",
                                         "avif", "ico", "psd", "raw", "cr2", "nef", "dng"});
        add(WebPageResourceKind::video,
            {"mp4", "m4v", "mov", "mkv", "webm", "avi", "wmv", "flv", "mpg", "mpeg", "3gp", "ogv", "ts"});
        add(WebPageResourceKind::audio,
            {"mp3", "m4a", "aac", "wav", "flac", "ogg", "oga", "opus", "wma", "aiff", "aif", "mid", "midi"});
        add(WebPageResourceKind::document, {"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "odt", "ods", "odp", "rtf",
                                            "txt", "csv", "tsv", "epub", "mobi", "md", "pages", "numbers", "key"});
        // Here "img" is a disk image, so kindForExtension("img") gives archive, not image.
        add(WebPageResourceKind::archive, {"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "tbz2", "xz", "txz", "zst", "lz",
                                           "lzma", "cab", "dmg", "iso", "img", "pkg"});
        return map;
    }();
    return table;
}

}  // namespace

QString rawValue(WebPageResourceKind kind) {
    switch (kind) {
    case WebPageResourceKind::image:
        return QStringLiteral("image");
    case WebPageResourceKind::video:
        return QStringLiteral("video");
    case WebPageResourceKind::audio:
        return QStringLiteral("audio");
    case WebPageResourceKind::document:
        return QStringLiteral("document");
    case WebPageResourceKind::archive:
        return QStringLiteral("archive");
    case WebPageResourceKind::other:
        return QStringLiteral("other");
    }
    return {};
}

// Compares against rawValue, so the two directions cannot drift apart; a new kind must also join
// kAllWebPageResourceKinds to be found here.
std::optional<WebPageResourceKind> webPageResourceKindFromRaw(const QString& raw) {
    for (const WebPageResourceKind kind : kAllWebPageResourceKinds) {
        if (rawValue(kind) == raw) {
            return kind;
        }
    }
    return std::nullopt;
}

WebPageResourceKind kindForExtension(const QString& extension) {
    return kindTable().value(extension.toLower(), WebPageResourceKind::other);
}

bool isDownloadableOtherExtension(const QString& lowerCaseExtension) {
    static const QSet<QString> set{"exe", "msi", "apk", "ipa",  "deb",  "rpm", "appimage", "bin", "torrent",
                                   "jar", "whl", "crx", "xpi",  "otf",  "ttf", "woff2",    "json", "xml",
                                   "srt", "vtt", "ass", "stl",  "obj",  "gpx", "kml"};
    return set.contains(lowerCaseExtension);
}

bool isPageExtension(const QString& lowerCaseExtension) {
    static const QSet<QString> set{"html", "htm", "xhtml", "shtml", "php", "asp",
                                   "aspx", "jsp", "cgi",   "cfm",   "do",  "action"};
    return set.contains(lowerCaseExtension);
}

QString pathExtension(const QUrl& url) {
    const QString name = url.fileName(QUrl::FullyDecoded);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot marks a hidden name and a trailing dot leaves nothing after it, so ".profile",
    // "name." and "README" (dot is -1) give an empty result, while "a.tar.gz" gives "gz".
    if (dot <= 0 || dot == name.size() - 1) {
        return {};
    }
    return name.mid(dot + 1);
}

}  // namespace brimvale
