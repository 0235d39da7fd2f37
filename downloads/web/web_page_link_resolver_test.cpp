/*
 * Checks the resolver against resolveLink, which serves as the reference in both tests. Each test
 * pairs bases with references and hands them to one helper, which compares presence, address, text
 * and path and counts the references the quick way answered. The tests then demand a least count,
 * since equality alone would also hold if the quick way declined everything.
 */
#include "downloads/web/web_page_link_resolver.h"
#include "downloads/web/web_page_text.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace WebPageLinkExtractor;

// The quick way must give what resolveLink gives, address and text alike, whenever it answers.
void expectSameAsResolveLink(const WebPageLinkResolver& resolver, const QUrl& base, const QString& reference,
                             int& plainCount) {
    SCOPED_TRACE(base.toString().toStdString() + " + " + reference.toStdString());
    const std::optional<QUrl> expected = resolveLink(reference, base);
    const std::optional<WebPageLinkResolver::Link> link = resolver.resolve(reference);
    // Asserted, as both optionals are read below; a mismatch leaves the helper here.
    ASSERT_EQ(link.has_value(), expected.has_value());
    if (!expected) {
        return;
    }
    EXPECT_EQ(link->url, *expected);
    EXPECT_EQ(link->key, expected->toString(QUrl::FullyEncoded));
    EXPECT_EQ(link->url.toString(QUrl::FullyEncoded), link->key);
    EXPECT_EQ(link->path, expected->path(QUrl::FullyEncoded));
    // Declining is allowed, so a none is neither counted nor an error.
    if (const auto plain = resolver.resolvePlain(reference)) {
        ++plainCount;
        EXPECT_EQ(plain->key, link->key);
    }
}

TEST(WebPageLinkResolver, GivesWhatResolveLinkGivesForHandPickedReferences) {
    const QStringList references = {
        "/f1.zip", "f1.zip", "dir/f.pdf?x=1&y=2", "/i0.png\" alt=\"<b x=\"", " /spaced name.png ", "a b?c d",
        "/a#frag", "/a?#", "a?", "/a?q=1#f g", "./a", "../a", "/a/../b", "/a/./b", "..", ".", "//other.test/x",
        "?only", "#top", "", "  ", "http://x.test/a", "HTTPS://X.TEST/A", "mailto:a@b", "javascript:x",
        "c:d", "a/c:d", "/c:d", "%41.zip", "/%zz", "a\\b", "/\u00e9t\u00e9.pdf", "/a|b", "/a^b", "/a`b",
        "/a{b}", "/a[b]", "/~user/f.zip", "/!$&'()*+,;=:@.x", "/a//b", "/a/", "/", "/a?b?c", "/<x>",
        "/x\"#y", "/a\tb", "\n/a\n"};
    // Among these are paths with ".." and "%20", for which the resolver turns its quick way off,
    // so every reference to them goes through resolveLink.
    const QList<QUrl> bases = {QUrl("https://site.test/"),
                               QUrl("https://site.test/dir/index.html"),
                               QUrl("http://user:pw@Site.TEST:8080/a/b"),
                               QUrl("https://b\u00fccher.example/d/"),
                               QUrl("https://site.test"),
                               QUrl("https://[::1]:8443/x/y?q=1#f"),
                               QUrl("https://site.test/a/../b/"),
                               QUrl("https://site.test/sp%20ace/")};
    int plain = 0;
    for (const QUrl& base : bases) {
        const WebPageLinkResolver resolver(base);
        for (const QString& reference : references) {
            expectSameAsResolveLink(resolver, base, reference, plain);
        }
    }
    EXPECT_GT(plain, 100) << "the quick way is taken for plain paths";
}

TEST(WebPageLinkResolver, GivesWhatResolveLinkGivesForRandomReferences) {
    const QString alphabet = QStringLiteral("aZ09-._~!$&'()*+,;=:@/?#%\" <>\\^`{|}[]\u00e9\t");
    // With a fixed seed a failing reference comes up again on the next run.
    QRandomGenerator random(56);
    const QUrl base("https://site.test/dir/page.html");
    const WebPageLinkResolver resolver(base);
    int plain = 0;
    for (int i = 0; i < 20000; ++i) {
        QString reference;
        // Gives 1 to 11 characters, as the upper bound is excluded. In such short references
        // special characters often come first.
        const int length = random.bounded(1, 12);
        for (int j = 0; j < length; ++j) {
            reference.append(alphabet[random.bounded(int(alphabet.size()))]);
        }
        expectSameAsResolveLink(resolver, base, reference, plain);
        // Looks at EXPECT failures too, so the loop ends at the first reference that differs.
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    EXPECT_GT(plain, 1000);
}

}  // namespace
}  // namespace brimvale
