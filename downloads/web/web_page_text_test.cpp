/*
 * Checks the page text functions with small literal inputs and exact expected results. The charset
 * test gets its bytes from the external iconv program through iconvFrom; the other tests call the
 * functions directly and share no state.
 */
#include "downloads/web/web_page_text.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace WebPageLinkExtractor;

// Text in another charset, made by iconv as a server would hold it.
QByteArray iconvFrom(const QString& text, const char* charset) {
    // Needs iconv on the search path. If it cannot start, the output is empty and the comparisons
    // built on it fail.
    QProcess iconv;
    iconv.start("iconv", {"-f", "UTF-8", "-t", charset});
    iconv.waitForStarted();
    iconv.write(text.toUtf8());
    // Ends the input; without this iconv would keep waiting for more and waitForFinished would run
    // into its time limit.
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return iconv.readAllStandardOutput();
}

TEST(WebPageText, DecodesWithTheDeclaredCharsetsInOrder) {
    const QString text = QStringLiteral("<html><head><meta charset=\"windows-1251\"></head><body>Привет</body></html>");
    const QByteArray cyrillic = iconvFrom(text, "WINDOWS-1251");
    EXPECT_EQ(decodePageText(cyrillic, std::nullopt), text);
    EXPECT_EQ(decodePageText(cyrillic, QStringLiteral("text/html; CHARSET=\"windows-1251\"; x=y")), text);
    // An unknown name in the header must not stop the search: the page's own <meta> is used next.
    EXPECT_EQ(decodePageText(cyrillic, QStringLiteral("text/html; charset=no-such-set")), text);

    // This page has no <meta>, so the header alone names the charset.
    const QString japanese = QStringLiteral("<p>日本語のページ</p>");
    EXPECT_EQ(decodePageText(iconvFrom(japanese, "SHIFT_JIS"), QStringLiteral("text/html; charset=Shift_JIS")), japanese);

    // Valid UTF-8 still follows a declared single-byte charset.
    EXPECT_EQ(decodePageText("<meta charset=iso-8859-1>\xC3\xA9", std::nullopt), QStringLiteral("<meta charset=iso-8859-1>Ã©"));
    // Neither declared nor UTF-8: Windows-1252.
    EXPECT_EQ(decodePageText("caf\xE9", std::nullopt), QStringLiteral("café"));
}

TEST(WebPageText, DecodesCharacterReferences) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The edges: 1114112 is 0x110000, one past the last code point; D800 is a surrogate; and the
    // semicolon of "&abcdefghijk;" is the thirteenth character, just outside the window of twelve.
    const Case cases[] = {
        {"a &AMP; b &amp; c", "a & b & c"}, {"x&nbsp;y", "x y"},           {"&copy;", "&copy;"},
        {"&#x41;&#X41;&#65;", "AAA"},       {"&#xD800;", "&#xD800;"},      {"&#1114112;", "&#1114112;"},
        {"&abcdefghijk;", "&abcdefghijk;"}, {"fish & chips", "fish & chips"}, {"&lt;b&gt;", "<b>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeEntities(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
}

// Covers a repeated name in another letter case, where the first value stays, a bare name with an
// empty value, and a closing slash.
TEST(WebPageText, ReadsAttributes) {
    const QMap<QString, QString> attributes =
        parseAttributes(QStringLiteral(" HREF=\"  /a?x=1&amp;y=2 \" href='/b' download data-x=plain /"));
    EXPECT_EQ(attributes.value("href"), "/a?x=1&y=2");
    EXPECT_TRUE(attributes.contains("download"));
    EXPECT_EQ(attributes.value("download"), "");
    EXPECT_EQ(attributes.value("data-x"), "plain");
}

// "big" cannot be read as a size and scores 1, the same as no descriptor, so a.jpg wins the tie
// with b.jpg but loses to "2x".
TEST(WebPageText, PicksTheLargestSrcsetCandidate) {
    EXPECT_EQ(bestSrcsetCandidate("a.jpg 320w, b.jpg 800w, c.jpg 640w"), "b.jpg");
    EXPECT_EQ(bestSrcsetCandidate("a.jpg 800w, b.jpg 800w"), "a.jpg");
    EXPECT_EQ(bestSrcsetCandidate("a.jpg big, b.jpg"), "a.jpg");
    EXPECT_EQ(bestSrcsetCandidate("a.jpg big, b.jpg 2x"), "b.jpg");
    EXPECT_EQ(bestSrcsetCandidate("img,1.jpg 1x, img,2.jpg 2x"), "img,2.jpg");
    EXPECT_FALSE(bestSrcsetCandidate(""));
}

TEST(WebPageText, ResolvesLinksAgainstTheBase) {
    const QUrl base("https://site.test/dir/page.html");
    EXPECT_FALSE(resolveLink("#top", base));
    EXPECT_FALSE(resolveLink("   #top", base));
    EXPECT_FALSE(resolveLink("JavaScript:alert(1)", base));
    EXPECT_FALSE(resolveLink("mailto:a@b.test", base));
    EXPECT_FALSE(resolveLink("ftp://site.test/x", base));
    // A refused link becomes an empty string, so a wrong refusal shows up as a failed comparison
    // instead of a read from an empty optional.
    const auto text = [&](const char* reference) {
        const std::optional<QUrl> url = resolveLink(QString::fromUtf8(reference), base);
        return url ? url->toString(QUrl::FullyEncoded) : QString();
    };
    EXPECT_EQ(text("//cdn.test/x.png"), "https://cdn.test/x.png");
    // The blank forces the percent-encoding path, and ".." climbs from /dir/ to the root.
    EXPECT_EQ(text("../a b.zip"), "https://site.test/a%20b.zip");
    EXPECT_EQ(text("file.pdf#page=2"), "https://site.test/dir/file.pdf");
    EXPECT_EQ(collapseWhitespace("  a \n\t b  "), "a b");
    EXPECT_FALSE(collapseWhitespace(" \n "));
}

}  // namespace
}  // namespace brimvale
