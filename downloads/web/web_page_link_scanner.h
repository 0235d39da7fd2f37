#pragma once

#include "downloads/web/web_page_resource.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace brimvale {

namespace WebPageLinkExtractor {

struct PageLinks {
    std::optional<QString> title;
    std::vector<WebPageResource> resources;  // first occurrence order, each address once
};

// Every downloadable link and media source of a page's text: anchors to files, images with
// their srcset, audio and video sources, embeds, document links and Open Graph media, resolved
// against the page (or its <base>). Comments, scripts and styles are skipped; no script runs.
// Never fails. Safe on any thread.
PageLinks extractLinks(const QString& html, const QUrl& pageURL);

}  // namespace WebPageLinkExtractor

}  // namespace brimvale
