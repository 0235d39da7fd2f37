/*
 * These tests check link extraction end to end: each hands a page's text and address to
 * extractLinks and compares the title and the resources that come back. The first covers which
 * elements count as sources and how names, texts and addresses are formed; the others cover
 * unclosed markup, a page in a legacy charset, and very long runs of tags that never end.
 * Resources are compared in order, so a change in the order of discovery fails the first test even
 * if the same links are found.
 */
#include "downloads/web/web_page_link_scanner.h"
#include "downloads/web/web_page_text.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace WebPageLinkExtractor;
using Kind = WebPageResourceKind;

// One resource as it should come out. The address is written in its percent-encoded form, and a
// `text` of nullopt means that the resource must carry no text, which differs from an empty one.
struct Expected {
    const char* url;
    Kind kind;
    const char* name;
    std::optional<QString> text;
};

// Compares position by position. The size check is an ASSERT because it leaves this helper at once
// on a mismatch, so the loop cannot index past the shorter list.
void expectResources(const std::vector<WebPageResource>& found, const std::vector<Expected>& expected) {
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        // Adds the expected address to any failure below, which would otherwise show just the
        // differing values.
        SCOPED_TRACE(expected[i].url);
        EXPECT_EQ(found[i].url.toString(QUrl::FullyEncoded), QString::fromUtf8(expected[i].url));
        EXPECT_EQ(found[i].kind, expected[i].kind);
        EXPECT_EQ(found[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(found[i].text, expected[i].text);
    }
}

// The page mixes links to be listed with near misses that must stay out, such as /page.html,
// /noext, the stylesheet, and /run.php in spite of its `download` attribute. /report.pdf appears
// twice, once with a fragment, and must come out once with its first text. /cover.jpg is first met
// in a meta element without text and takes "Cover art" from the later image. Of the two srcset
// candidates the 1200w one is expected. The 250 letters of the last link must be cut to 200.
TEST(WebPageLinkScanner, FindsTheDownloadableLinksOfAPage) {
    const QString page = QString::fromUtf8(R"(<html><head>
<!-- <title>Not this</title> <a href="/commented.pdf">x</a> -->
<TITLE>  The   page &amp; more </TITLE>
<meta property="og:image" content="/cover.jpg">
<meta property="og:video" content="/stream">
<meta name="twitter:image" content="/card">
<meta property="og:title" content="/title.pdf">
<link rel="stylesheet" href="/style.css"><link rel="icon" href="/favicon.ico">
<link rel="alternate" href="/manual.pdf" title="The manual">
<script>var a = '<a href="/scripted.zip">';</script>
<style>.x { background: url("<img src=/styled.png>") }</style>
</head><body>
<a href="/report.pdf#page=2">Annual <b>report</b></a>
<a href="/report.pdf">again</a>
<a href="/page.html">a page</a> <a href="/run.php" download>script</a>
<a href="/blob" download>blob</a> <a href="/noext">nothing</a> <a href="/data.json">data</a>
<a href="/photo.JPG" title="From the title"><img src="/thumb.png"></a>
<img src="/cover.jpg" alt="Cover art" srcset="/small.jpg 320w, /large.jpg 1200w">
<a href="/?q=1&amp;r=2" download>root</a>
<base href="sub/">
<video src="clip" poster="poster.png" title="A clip"></video>
<source src="track" type="audio/ogg">
<a href="/long.zip">)") + QString(250, u'w') + QString::fromUtf8(R"(</a>
</body></html>)");
    // The base "sub/" is itself relative, so it resolves against this address to /dir/sub/, and
    // "clip" then becomes /dir/sub/clip.
    const PageLinks links = extractLinks(page, QUrl("https://site.test/dir/index.html"));
    EXPECT_EQ(links.title, QStringLiteral("The page & more"));
    expectResources(links.resources,
                    {
                        {"https://site.test/cover.jpg", Kind::image, "cover.jpg", QStringLiteral("Cover art")},
                        {"https://site.test/stream", Kind::video, "stream", std::nullopt},
                        {"https://site.test/card", Kind::image, "card", std::nullopt},
                        {"https://site.test/manual.pdf", Kind::document, "manual.pdf", QStringLiteral("The manual")},
                        {"https://site.test/report.pdf", Kind::document, "report.pdf", QStringLiteral("Annual report")},
                        {"https://site.test/blob", Kind::other, "blob", QStringLiteral("blob")},
                        {"https://site.test/data.json", Kind::other, "data.json", QStringLiteral("data")},
                        {"https://site.test/photo.JPG", Kind::image, "photo.JPG", QStringLiteral("From the title")},
                        {"https://site.test/thumb.png", Kind::image, "thumb.png", std::nullopt},
                        {"https://site.test/large.jpg", Kind::image, "large.jpg", QStringLiteral("Cover art")},
                        {"https://site.test/?q=1&r=2", Kind::other, "site.test", QStringLiteral("root")},
                        {"https://site.test/dir/sub/clip", Kind::video, "clip", QStringLiteral("A clip")},
                        {"https://site.test/dir/sub/poster.png", Kind::image, "poster.png", std::nullopt},
                        {"https://site.test/dir/sub/track", Kind::audio, "track", std::nullopt},
                        {"https://site.test/long.zip", Kind::archive, "long.zip", QString(200, u'w')},
                    });
}

// A comment without an end hides nothing, so the anchor after it is still found. A title made of
// blanks alone must be reported as no title, not as an empty string.
TEST(WebPageLinkScanner, AnUnclosedCommentIsScannedAndABlankTitleIsNone) {
    const PageLinks links =
        extractLinks(QStringLiteral("<title> \n </title><!-- <a href=\"a.zip\">a</a>"), QUrl("https://site.test/"));
    EXPECT_FALSE(links.title);
    ASSERT_EQ(links.resources.size(), 1u);
    EXPECT_EQ(links.resources[0].name, QStringLiteral("a.zip"));
}

// The euro sign tells ISO-8859-15 from ISO-8859-1, which has another character at that byte. The
// test needs an `iconv` program that can be found on the path.
TEST(WebPageLinkScanner, AnIconvMadePageScansInItsOwnCharset) {
    const QString page = QStringLiteral("<meta charset=\"ISO-8859-15\"><title>Caf\u00e9 \u20ac</title>"
                                        "<a href=\"men\u00fc.pdf\">Men\u00fc</a>");
    QProcess iconv;
    iconv.start("iconv", {"-f", "UTF-8", "-t", "ISO-8859-15"});
    iconv.waitForStarted();
    iconv.write(page.toUtf8());
    // iconv reads until its input ends, so the channel must be closed before waiting for it to
    // finish.
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    const QByteArray bytes = iconv.readAllStandardOutput();
    // No charset is passed in, so the decoder has to find it from the bytes themselves, where the
    // meta element declares it.
    const PageLinks links = extractLinks(decodePageText(bytes, std::nullopt), QUrl("https://site.test/"));
    EXPECT_EQ(links.title, QStringLiteral("Caf\u00e9 \u20ac"));
    ASSERT_EQ(links.resources.size(), 1u);
    EXPECT_EQ(links.resources[0].name, QStringLiteral("men\u00fc.pdf"));
    // The address is encoded as UTF-8 whatever the page's charset: ü is one byte in the page but
    // %C3%BC here.
    EXPECT_EQ(links.resources[0].url.toString(QUrl::FullyEncoded), QStringLiteral("https://site.test/men%C3%BC.pdf"));
}

TEST(WebPageLinkScanner, TagsThatNeverEndCostOneReadingInAll) {
    // Each "<a" reads on to the quote that never closes, or past a quoted stretch to the end:
    // read again for every tag, these pages would take minutes.
    const QString many = QStringLiteral("<a ").repeated(200000);
    // In the first page the lone double quote never closes, so the `>` behind it ends no tag. In
    // the second the one `>` stands inside single quotes, and the reading passes it and finds no
    // other.
    for (const QString& page : {many + "\" >", many + "' > '" + QStringLiteral("x ").repeated(1000)}) {
        EXPECT_TRUE(extractLinks(page, QUrl("https://site.test/")).resources.empty());
    }
    // The first tag then runs to the one ">", taking every "<a" as an attribute.
    const PageLinks whole = extractLinks(many + "<a href=\"/ok.zip\">", QUrl("https://site.test/"));
    ASSERT_EQ(whole.resources.size(), 1u);
    EXPECT_EQ(whole.resources[0].name, QStringLiteral("ok.zip"));
    // The thousand quotes pair off, so the first tag's reading hops from one quoted stretch to the
    // next and comes out before the final `<a`. It ends at the `>` after late.zip, and href is one
    // of its attributes.
    const PageLinks after = extractLinks(QStringLiteral("<a \" x").repeated(1000) + "<a href=/late.zip>late</a>",
                                         QUrl("https://site.test/"));
    ASSERT_EQ(after.resources.size(), 1u);
    EXPECT_EQ(after.resources[0].name, QStringLiteral("late.zip"));
}

}  // namespace
}  // namespace brimvale
