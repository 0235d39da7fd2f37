/*
 * Pins down the link and web page resource functions with literal inputs and the exact results
 * expected of them. The link tests follow pasted text from extraction through sorting into classes
 * to the name it is listed under, and finish with the local-network check. Many cases come in near
 * pairs, one on each side of a rule, so a change that widens or narrows a rule shows up as a
 * single failing line.
 */
#include "downloads/links/download_link.h"
#include "downloads/web/web_page_resource.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace DownloadLink;

TEST(WebPageResourceKind, ExtensionsSortIntoKinds) {
    // Extensions match in any letter case, whereas the raw kind names below must match exactly, so
    // "Image" is refused.
    EXPECT_EQ(kindForExtension("JPG"), WebPageResourceKind::image);
    EXPECT_EQ(kindForExtension("Pdf"), WebPageResourceKind::document);
    EXPECT_EQ(kindForExtension(""), WebPageResourceKind::other);
    EXPECT_EQ(kindForExtension("html"), WebPageResourceKind::other);
    EXPECT_EQ(kindForExtension(pathExtension(QUrl("https://h.test/archive.tar.gz"))), WebPageResourceKind::archive);
    EXPECT_EQ(kindForExtension("ts"), WebPageResourceKind::video);
    EXPECT_FALSE(webPageResourceKindFromRaw("Image"));
    EXPECT_EQ(webPageResourceKindFromRaw("other"), WebPageResourceKind::other);
    EXPECT_TRUE(isDownloadableOtherExtension("torrent"));
    EXPECT_TRUE(isPageExtension("php"));
}

TEST(DownloadLink, ExtractsEachLinkOnceFromPastedText) {
    // Brackets, the comma and the final full stop are stripped first, which makes the two lines
    // equal and leaves one link.
    EXPECT_EQ(extractLinks("<https://example.test/a.zip>,\nhttps://example.test/a.zip."),
              QStringList{"https://example.test/a.zip"});
    // The outer brackets go, but the closing one that pairs with "(bar" belongs to the address and
    // stays.
    EXPECT_EQ(extractLinks("(https://en.wikipedia.test/wiki/Foo_(bar))"),
              QStringList{"https://en.wikipedia.test/wiki/Foo_(bar)"});
    EXPECT_EQ(extractLinks("see example.test/file.zip and 192.168.1.20/file.zip or localhost:8080/x, site./x"),
              QStringList{"https://example.test/file.zip"});
    // Scheme and host are lowercased, while the path keeps its capital "A".
    EXPECT_EQ(extractLinks("javascript:alert(1) mailto:a@b.test ftp://h.test/x HTTP://Example.test/A"),
              QStringList{"http://example.test/A"});
    const QString magnet = "magnet:?xt=urn:btih:ABC&dn=a|b<c>d";
    // Characters that would end or trim a web address stay in a magnet link; just the surrounding
    // spaces go.
    EXPECT_EQ(extractLinks("  " + magnet + "  "), QStringList{magnet});
    // The path contains a space, so it has to be taken as a whole line and not split into words.
    EXPECT_EQ(extractLinks("/home/ann/My Files/show.torrent\n/home/ann/notes.txt"),
              QStringList{"/home/ann/My Files/show.torrent"});
}

TEST(DownloadLink, ClassifiesTorrentsVideosAndFiles) {
    struct Case {
        const char* link;
        DownloadLinkClass expected;
    };
    const Case cases[] = {
        {"magnet:?xt=urn:btih:abc", DownloadLinkClass::torrent},
        {"/home/ann/show.torrent", DownloadLinkClass::torrent},
        {"https://files.test/show.torrent", DownloadLinkClass::torrent},
        {"https://www.youtube.com/watch?v=1", DownloadLinkClass::video},
        {"https://m.youtube.com/watch?v=1", DownloadLinkClass::video},
        {"https://notyoutube.com/watch?v=1", DownloadLinkClass::file},
        {"https://www.youtube.com/thumb.jpg", DownloadLinkClass::file},
        {"https://example.test/a.zip", DownloadLinkClass::file},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classify(c.link), c.expected) << c.link;
    }
}

TEST(DownloadLink, PlaylistsAndMagnetDetails) {
    EXPECT_TRUE(isPlaylist("https://www.youtube.com/watch?v=1&list=PL1"));
    // A "list" parameter without a value does not make a playlist.
    EXPECT_FALSE(isPlaylist("https://www.youtube.com/watch?v=1&list="));
    EXPECT_TRUE(isPlaylist("https://www.youtube.com/@channel"));
    EXPECT_TRUE(isPlaylist("https://soundcloud.com/a/sets/b"));
    EXPECT_EQ(displayName("magnet:?xt=urn:btih:abc&dn=Big+Buck%20Bunny"), "Big Buck Bunny");
    EXPECT_EQ(displayName("magnet:?xt=urn:btih:abc"), "Magnet link");
    // The hash is found although "xt" comes second, and is returned in lower case.
    EXPECT_EQ(magnetInfoHash("magnet:?dn=x&xt=urn:btih:C9E15763F722F23E98A29DECDFAE341B98D53056"),
              "c9e15763f722f23e98a29decdfae341b98d53056");
    // Decoding takes two passes: "%2520" becomes "%20", which becomes a space.
    EXPECT_EQ(displayName("https://h.test/dir/a%2520b.pdf"), "a b.pdf");
    EXPECT_EQ(displayName("https://h.test/"), "h.test");
    EXPECT_EQ(displayName("/home/ann/show.torrent"), "show.torrent");
}

TEST(DownloadLink, TellsLocalNetworkHosts) {
    for (const char* host : {"localhost", "printer", "nas.local", "10.1.2.3", "100.100.1.1", "172.31.0.1", "169.254.3.4",
                             "[::1]", "[fd00::1]", "[fe80::1]", "::ffff:192.168.0.1", "box.home.arpa"}) {
        EXPECT_TRUE(isLocalNetworkHost(QString::fromLatin1(host))) << host;
    }
    for (const char* host : {"100.128.0.1", "172.32.0.1", "203.0.113.5", "[2001:db8::1]", "example.test", ""}) {
        EXPECT_FALSE(isLocalNetworkHost(QString::fromLatin1(host))) << host;
    }
    EXPECT_FALSE(isLocalNetworkHost(std::nullopt));
}

}  // namespace
}  // namespace brimvale
