// The one-pass scanner against the regular expressions it replaced, kept here as the reference:
// for the pages of the tests, the fuzz seeds, the benchmark's hostile markup and random markup,
// both give the same title and the same resources in the same order.
#include "downloads/names/download_file_name.h"
#include "downloads/web/web_page_link_scanner.h"
#include "downloads/web/web_page_text.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

namespace brimvale::WebPageLinkExtractor {
namespace {


namespace patterns {

// Comments, scripts and titles may run over line breaks, hence the dot that matches everything.
// Unicode properties widen what \b and \s see: an accented letter right after the "a" of a tag
// name counts as a word character, so that name is not read as an anchor.
constexpr QRegularExpression::PatternOptions kScanOptions = QRegularExpression::CaseInsensitiveOption |
                                                            QRegularExpression::DotMatchesEverythingOption |
                                                            QRegularExpression::UseUnicodePropertiesOption;

// The leftmost construct wins and ends at its first closer, so a script tag inside a comment goes
// with the comment. A comment, script or style without a closer does not match and stays in the
// text, and the tags after it are still read.
const QRegularExpression& hiddenContentPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("<!--.*?-->|<script\\b[^>]*>.*?</script\\s*>|<style\\b[^>]*>.*?</style\\s*>"), kScanOptions);
    return pattern;
}

// Group 1 is the text up to the first closing tag. A title that is never closed gives no match, so
// the page has no title.
const QRegularExpression& titlePattern() {
    static const QRegularExpression pattern(QStringLiteral("<title\\b[^>]*>(.*?)</title\\s*>"), kScanOptions);
    return pattern;
}

// Group 2 holds the attributes. A quoted value is taken whole, so a ">" inside quotes does not end
// the tag. A quote that finds no partner cannot be passed, so the match fails unless a ">" comes
// before it. The \b keeps "ab" from being read as "a".
const QRegularExpression& tagPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("<(a|img|source|video|audio|embed|object|link|base|meta)\\b((?:[^>\"']|\"[^\"]*\"|'[^']*')*)>"),
        kScanOptions);
    return pattern;
}

// An anchor's text ends at its closing tag or at the next anchor's opening, whichever comes first,
// so an unclosed link does not take in the text of the one after it.
const QRegularExpression& anchorEndPattern() {
    static const QRegularExpression pattern(QStringLiteral("</a\\s*>|<a\\b"), kScanOptions);
    return pattern;
}

const QRegularExpression& tagStripPattern() {
    static const QRegularExpression pattern(QStringLiteral("<[^>]*>"), kScanOptions);
    return pattern;
}

const QSet<QString>& metaMediaProperties() {
    static const QSet<QString> set{"og:image",           "og:image:url", "og:image:secure_url",
                                   "og:video",           "og:video:url", "og:video:secure_url",
                                   "og:audio",           "og:audio:url", "twitter:image"};
    return set;
}

// The first `count` user-perceived characters.
QString firstCharacters(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // No boundary is left: the text has fewer than `count` clusters and is returned whole.
        // With "ab" and 200 the finder gives 1, 2 and then -1.
        if (next < 0) {
            return text;
        }
        end = next;
    }
    return text.left(end);
}

// Collects the resources of one page from tag matches handed over in page order. The order
// matters: a base tag moves base_ for the tags after it and not for those before, and the first
// sighting of an address fixes its place in the list.
class Scan {
public:
    explicit Scan(const QUrl& pageURL) : pageURL_(pageURL), base_(pageURL) {}

    void handle(const QString& cleaned, const QRegularExpressionMatch& match) {
        const QString tag = match.captured(1).toLower();
        const QMap<QString, QString> attributes = parseAttributes(match.captured(2));
        const auto attribute = [&attributes](const char* name) -> std::optional<QString> {
            const auto it = attributes.find(QString::fromLatin1(name));
            return it == attributes.end() ? std::nullopt : std::optional<QString>(*it);
        };
        // Presence decides, not content: an alt that is there but empty still wins over the title.
        const auto first = [](std::optional<QString> a, std::optional<QString> b) { return a ? a : b; };
        using Kind = WebPageResourceKind;
        if (tag == QLatin1String("base")) {
            if (const auto href = attribute("href")) {
                // Resolved against the page's address and not base_, so a second base tag replaces
                // the first instead of building on it. One that does not resolve leaves base_ as
                // it was.
                if (const std::optional<QUrl> resolved = resolveLink(*href, pageURL_)) {
                    base_ = *resolved;
                }
            }
        } else if (tag == QLatin1String("a")) {
            addAnchor(cleaned, match, attribute("href"), attributes.contains(QStringLiteral("download")), attribute("title"));
        } else if (tag == QLatin1String("img")) {
            const std::optional<QString> text = first(attribute("alt"), attribute("title"));
            for (const char* name : {"src", "data-src", "data-original", "data-lazy-src"}) {
                add(attribute(name), Kind::image, text);
            }
            for (const char* name : {"srcset", "data-srcset"}) {
                if (const auto srcset = attribute(name)) {
                    add(bestSrcsetCandidate(*srcset), Kind::image, text);
                }
            }
        } else if (tag == QLatin1String("source")) {
            const QString type = attribute("type").value_or(QString()).toLower();
            const Kind hint = type.startsWith(QLatin1String("audio"))   ? Kind::audio
                              : type.startsWith(QLatin1String("image")) ? Kind::image
                                                                        : Kind::video;
            add(attribute("src"), hint, std::nullopt);
            if (const auto srcset = attribute("srcset")) {
                add(bestSrcsetCandidate(*srcset), Kind::image, std::nullopt);
            }
        } else if (tag == QLatin1String("video")) {
            add(attribute("src"), Kind::video, attribute("title"));
            add(attribute("poster"), Kind::image, std::nullopt);
        } else if (tag == QLatin1String("audio")) {
            add(attribute("src"), Kind::audio, attribute("title"));
        } else if (tag == QLatin1String("embed")) {
            add(attribute("src"), Kind::other, std::nullopt);
        } else if (tag == QLatin1String("object")) {
            add(attribute("data"), Kind::other, std::nullopt);
        } else if (tag == QLatin1String("link")) {
            if (const auto href = attribute("href")) {
                if (const std::optional<QUrl> resolved = resolveLink(*href, base_)) {
                    const Kind kind = kindForExtension(pathExtension(*resolved).toLower());
                    if (kind == Kind::document || kind == Kind::archive || kind == Kind::video || kind == Kind::audio) {
                        addResolved(*resolved, kind, attribute("title"));
                    }
                }
            }
        } else if (tag == QLatin1String("meta")) {
            // A property attribute hides name even when its value is not in the set: with property
            // "x" and name "twitter:image" the key is "x" and nothing is added.
            const QString key = (attributes.contains(QStringLiteral("property")) ? attribute("property") : attribute("name"))
                                    .value_or(QString())
                                    .toLower();
            if (metaMediaProperties().contains(key)) {
                const Kind hint = key.contains(QLatin1String("video"))   ? Kind::video
                                  : key.contains(QLatin1String("audio")) ? Kind::audio
                                                                         : Kind::image;
                add(attribute("content"), hint, std::nullopt);
            }
        }
    }

    // Empties resources_ while index_ keeps its positions, so this is the last call on a scan.
    std::vector<WebPageResource> take() { return std::move(resources_); }

private:
    void add(const std::optional<QString>& candidate, WebPageResourceKind hint, const std::optional<QString>& text) {
        if (!candidate) {
            return;
        }
        const std::optional<QUrl> resolved = resolveLink(*candidate, base_);
        if (!resolved) {
            return;
        }
        const WebPageResourceKind kind = kindForExtension(pathExtension(*resolved).toLower());
        addResolved(*resolved, kind != WebPageResourceKind::other ? kind : hint, text);
    }

    void addAnchor(const QString& cleaned, const QRegularExpressionMatch& match, const std::optional<QString>& href,
                   bool download, const std::optional<QString>& title) {
        if (!href) {
            return;
        }
        const std::optional<QUrl> resolved = resolveLink(*href, base_);
        if (!resolved) {
            return;
        }
        const QString extension = pathExtension(*resolved).toLower();
        const WebPageResourceKind kind = kindForExtension(extension);
        if (kind == WebPageResourceKind::other) {
            // With a download attribute any unknown extension passes unless it is one of a page;
            // without it the extension must be on the list of other downloadable ones.
            const bool offered = download ? !isPageExtension(extension) : isDownloadableOtherExtension(extension);
            if (!offered) {
                return;
            }
        }
        std::optional<QString> text = anchorText(cleaned, match.capturedEnd(0));
        if (!text) {
            text = title;
        }
        addResolved(*resolved, kind, text);
    }

    static std::optional<QString> anchorText(const QString& cleaned, qsizetype from) {
        // At most 2000 code units after the tag are searched, which bounds the work for an anchor
        // that is never closed.
        const QString window = cleaned.mid(from, 2000);
        if (window.isEmpty()) {
            return std::nullopt;
        }
        const QRegularExpressionMatch end = anchorEndPattern().match(window);
        QString content = end.hasMatch() ? window.left(end.capturedStart(0)) : window;
        // Tags go before entities are decoded, so an escaped "&lt;b&gt;" stays as text. Each tag
        // becomes a space, which keeps the words on both sides of it apart.
        content.replace(tagStripPattern(), QStringLiteral(" "));
        return collapseWhitespace(decodeEntities(content));
    }

    void addResolved(const QUrl& url, WebPageResourceKind kind, const std::optional<QString>& text) {
        std::optional<QString> prepared;
        if (text) {
            if (const std::optional<QString> collapsed = collapseWhitespace(*text)) {
                prepared = firstCharacters(*collapsed, 200);
            }
        }
        const QString key = url.toString(QUrl::FullyEncoded);
        const auto known = index_.find(key);
        if (known != index_.end()) {
            // A repeated address adds no entry and keeps the first kind and name; it can only
            // supply a text that was missing. An image without alt or title, followed by an anchor
            // "Get" to the same address, ends up with "Get".
            WebPageResource& existing = resources_[std::size_t(*known)];
            if (!existing.text) {
                existing.text = prepared;
            }
            return;
        }
        QString name = url.fileName(QUrl::FullyEncoded);
        // When the escapes cannot be decoded the name stays in its encoded form.
        if (const std::optional<QByteArray> bytes = DownloadFileName::percentDecodedBytes(name)) {
            name = QString::fromUtf8(*bytes);
        }
        if (name.isEmpty() || name == QLatin1String("/")) {
            name = url.host().isEmpty() ? key : url.host();
        }
        index_.insert(key, qsizetype(resources_.size()));
        resources_.push_back({url, kind, name, prepared});
    }

    QUrl pageURL_;
    QUrl base_;
    std::vector<WebPageResource> resources_;
    QHash<QString, qsizetype> index_;
};

}  // namespace patterns

PageLinks extractLinksByPatterns(const QString& html, const QUrl& pageURL) {
    QString cleaned = html;
    // A space and not nothing: a comment between a tag's name and its first attribute would
    // otherwise join the two, as in "ahref".
    cleaned.replace(patterns::hiddenContentPattern(), QStringLiteral(" "));
    PageLinks links;
    const QRegularExpressionMatch title = patterns::titlePattern().match(cleaned);
    if (title.hasMatch()) {
        links.title = collapseWhitespace(decodeEntities(title.captured(1)));
    }
    patterns::Scan scan(pageURL);
    QRegularExpressionMatchIterator tags = patterns::tagPattern().globalMatch(cleaned);
    while (tags.hasNext()) {
        scan.handle(cleaned, tags.next());
    }
    links.resources = scan.take();
    return links;
}


void expectSameAsPatterns(const QString& page, const QUrl& base) {
    const PageLinks expected = extractLinksByPatterns(page, base);
    const PageLinks found = extractLinks(page, base);
    ASSERT_EQ(found.title, expected.title) << page.left(300).toStdString();
    const auto urls = [](const PageLinks& links) {
        QStringList list;
        for (const auto& resource : links.resources) {
            list << resource.url.toString(QUrl::FullyEncoded);
        }
        return list.join(QStringLiteral(" | ")).toStdString();
    };
    ASSERT_EQ(found.resources.size(), expected.resources.size())
        << urls(found) << " against " << urls(expected) << " in " << page.left(300).toStdString();
    for (std::size_t i = 0; i < found.resources.size(); ++i) {
        ASSERT_EQ(found.resources[i], expected.resources[i])
            << i << " " << expected.resources[i].url.toString().toStdString() << " / "
            << found.resources[i].url.toString().toStdString() << " in " << page.left(300).toStdString();
    }
}

TEST(WebPageLinkScannerPatterns, ReadsTheFuzzSeedsAsThePatternsDid) {
    const QDir seeds(QStringLiteral(BRIMVALE_WEB_PAGE_SEEDS));
    const QStringList names = seeds.entryList(QDir::Files);
    // An empty or missing folder would otherwise pass without comparing anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        expectSameAsPatterns(QString::fromUtf8(file.readAll()), QUrl("https://site.test/a/"));
    }
}

TEST(WebPageLinkScannerPatterns, ReadsHostileMarkupAsThePatternsDid) {
    QString page = QStringLiteral("<html><head><title>unclosed");
    for (int i = 0; i < 400; ++i) {
        // As long as the quotes pair as written, the image's single-quoted value runs over three
        // double quotes and a "<". The quote of the div is left open and pairs with one in the
        // next round.
        page += QStringLiteral("<a href=\"/f%1.zip\">file %1 <img src='/i%1.png\" alt=\"<b x=\"'><div class=\"open <p>text ")
                    .arg(i);
        // Rounds 0, 97, 194, 291 and 388 add a quote with no partner of its own, and rounds 0 and
        // 211 a comment that never closes.
        if (i % 97 == 0) {
            page += QStringLiteral("<a href=\"/never-closed");
        }
        if (i % 211 == 0) {
            page += QStringLiteral("<!-- dangling ");
        }
    }
    expectSameAsPatterns(page, QUrl("https://site.test/"));
}

TEST(WebPageLinkScannerPatterns, ReadsRandomMarkupAsThePatternsDid) {
    // Pieces of tags, attributes, quotes, comments, scripts and letters that fold oddly.
    const QStringList pieces = {
        "<a ", "<A\n", "<a", "</a>", "</A >", "<img ", "<IMG", "<source ", "<video ", "<audio ", "<embed ",
        "<object ", "<lin\u212a ", "<link ", "<base ", "<meta ", "<\u017fource ", "<ab ", "<a\u0301", "<a\u00b2",
        "href=", "HREF=", "src=", "srcset=", "data-src=", "title=", "alt=", "download", "type=audio/x ",
        "property=og:image ", "name=twitter:image ", "content=", "poster=", "data=", "\"", "'", "\"/x.pdf\"",
        "'/y.zip'", "/z.mp4", "f.png 2x, g.png 3x", ">", " > ", "<!--", "-->", "<script>", "</script>",
        "</SCRIPT >", "<style>", "</style>", "<title>", "</title>", "<TITLE >", "&amp;", "&#x41;", "&lt;",
        " ", "\t", "\n", "\u0085", "\u00a0", "text", "#frag", "?q=1", "../up.pdf", "//other.test/o.zip",
        "https://x.test/h.jpg", "javascript:x", "\u00e9.pdf", "%41.zip", "%2E", "%22", "%c3%a9", "%zz", "%4", "<", "=", "/", "`", "<b>", "</b>"};
    // A fixed seed gives the same pages on each run, so a difference can be found again.
    QRandomGenerator random(56);
    for (int round = 0; round < 20000; ++round) {
        QString page;
        const int count = random.bounded(1, 80);
        for (int i = 0; i < count; ++i) {
            page += pieces[random.bounded(int(pieces.size()))];
        }
        // Odd rounds use a page in a directory, even ones a base with no path, a mixed-case host
        // and a port.
        expectSameAsPatterns(page, QUrl(round % 2 ? "https://site.test/dir/page.html" : "http://Site.TEST:81"));
        // An ASSERT in expectSameAsPatterns returns from that function alone; this check stops the
        // rounds at the first difference.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace brimvale::WebPageLinkExtractor
