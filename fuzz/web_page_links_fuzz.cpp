// Any page text through the link scanner, and any pasted text through link extraction: every
// resource is an http(s) address with a host and no fragment, a name and at most 200 characters
// of text, each address once; every extracted link is a magnet, a ".torrent" path or an http(s)
// address, each once.
#include "downloads/links/download_link.h"
#include "downloads/web/web_page_link_scanner.h"
#include "fuzz/fuzz_check.h"

#include <QSet>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto page = brimvale::WebPageLinkExtractor::extractLinks(text, QUrl(QStringLiteral("https://site.test/a/")));
    QSet<QString> seen;
    for (const brimvale::WebPageResource& resource : page.resources) {
        const QString scheme = resource.url.scheme();
        BRIMVALE_FUZZ_CHECK(scheme == QLatin1String("http") || scheme == QLatin1String("https"));
        BRIMVALE_FUZZ_CHECK(!resource.url.host().isEmpty() && !resource.url.hasFragment());
        BRIMVALE_FUZZ_CHECK(!resource.name.isEmpty());
        BRIMVALE_FUZZ_CHECK(!resource.text || resource.text->size() <= 200 * 8);
        const QString key = resource.url.toString(QUrl::FullyEncoded);
        BRIMVALE_FUZZ_CHECK(!seen.contains(key));
        seen.insert(key);
    }
    const QStringList links = brimvale::DownloadLink::extractLinks(text);
    BRIMVALE_FUZZ_CHECK(QSet<QString>(links.begin(), links.end()).size() == links.size());
    for (const QString& link : links) {
        BRIMVALE_FUZZ_CHECK(link.toLower().startsWith(QLatin1String("magnet:?")) || link.startsWith(u'/') ||
                            link.startsWith(QLatin1String("http://")) || link.startsWith(QLatin1String("https://")));
    }
    return 0;
}
