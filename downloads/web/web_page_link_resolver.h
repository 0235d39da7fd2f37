#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace brimvale::WebPageLinkExtractor {

// resolveLink (web_page_text.h) for the many links of one page against one base, with the text
// form of the result (`key`, what QUrl::toString(QUrl::FullyEncoded) gives). A page holds
// thousands of links and most are plain paths on the page's own site: those are joined to the
// base as text and the address made from the base by replacing its path and query, which skips
// QUrl's parsing of the host and of the whole reference. Anything less plain (a scheme, an
// authority, dot segments, escapes, characters QUrl would encode otherwise) goes through
// resolveLink itself, so both ways give the same address.
class WebPageLinkResolver {
public:
    struct Link {
        QUrl url;
        QString key;
        QString path;  // url's path, fully encoded
    };

    explicit WebPageLinkResolver(const QUrl& base);

    std::optional<Link> resolve(QStringView reference) const;

    // The plain-path way only: none when the reference needs resolveLink. For tests.
    std::optional<Link> resolvePlain(QStringView reference) const;

private:
    QUrl base_;
    QUrl origin_;        // the base without path, query and fragment
    QString originText_;  // its text, "https://host:port"
    QString directory_;  // the base's path up to its last "/"
    bool plainBase_ = false;
};

}  // namespace brimvale::WebPageLinkExtractor
