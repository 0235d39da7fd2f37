/*
 * Turns loose text into links the downloader can take, then sorts and names them. Text goes
 * through extractLinks, which cuts it into tokens and passes each to normalize; what comes out is
 * a magnet link, a local path or an encoded http(s) URL. classify, isPlaylist and displayName work
 * on such strings and tell the forms apart by their first characters. The magnet readers share one
 * query splitter, and the host checks look only at the host's text, with no name lookup. The only
 * data kept between calls is the constant host table.
 */
#include "downloads/links/download_link.h"

#include "downloads/names/download_file_name.h"
#include "downloads/web/web_page_resource.h"

#include <QSet>
#include <QStringDecoder>
#include <QUrlQuery>

#include <array>

#include <arpa/inet.h>

namespace brimvale::DownloadLink {

namespace {

const QSet<QString>& videoHosts() {
    static const QSet<QString> hosts{
        "youtube.com",    "youtu.be",      "youtube-nocookie.com", "vimeo.com",     "bilibili.com",
        "b23.tv",         "x.com",         "twitter.com",          "tiktok.com",    "twitch.tv",
        "dailymotion.com", "dai.ly",       "facebook.com",         "fb.watch",      "instagram.com",
        "reddit.com",     "redd.it",       "soundcloud.com",       "nicovideo.jp",  "ted.com",
        "rumble.com",     "streamable.com", "bandcamp.com",        "douyin.com",    "ixigua.com",
        "weibo.com",      "youku.com",     "iqiyi.com",            "kuaishou.com",  "loom.com"};
    return hosts;
}

// A tab is a control character to Unicode, not a space separator, so it needs its own test.
bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isBlankOrLineEnd(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph || (c.unicode() >= 0x0A && c.unicode() <= 0x0D) || c.unicode() == 0x85;
}

// "\r\n" counts as two line ends and leaves an empty line between them, which extractLinks drops
// because normalize refuses empty text.
bool isLineEnd(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

template <typename Test>
QString trimmed(const QString& text, Test test) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && test(text[first])) {
        ++first;
    }
    while (last > first && test(text[last - 1])) {
        --last;
    }
    return text.mid(first, last - first);
}

bool hasLetter(const QString& text) {
    for (const QChar c : text) {
        if (c.isLetter() || c.isMark()) {
            return true;
        }
    }
    return false;
}

// fileName decodes once and this decodes again, for links that were escaped twice: "a%2520b"
// becomes "a%20b", then "a b". If the second pass does not give valid UTF-8, the name decoded once
// is kept.
QString decodedTwice(const QUrl& url) {
    const QString component = url.fileName(QUrl::FullyDecoded);
    if (const std::optional<QByteArray> bytes = DownloadFileName::percentDecodedBytes(component)) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(*bytes);
        if (!decoder.hasError()) {
            return text;
        }
    }
    return component;
}

// The raw query items of a magnet link ("magnet:?a=b&c=d"), still percent-encoded.
QList<std::pair<QString, std::optional<QString>>> magnetItems(const QString& link) {
    QList<std::pair<QString, std::optional<QString>>> items;
    const qsizetype question = link.indexOf(u'?');
    if (question < 0) {
        return items;
    }
    QString query = link.mid(question + 1);
    const qsizetype hash = query.indexOf(u'#');
    if (hash >= 0) {
        query.truncate(hash);
    }
    for (const QString& item : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(u'=');
        // An item without "=" has no value at all, while "dn=" has an empty one. Only the first
        // "=" splits, so later ones stay in the value.
        if (equals < 0) {
            items.append({item, std::nullopt});
        } else {
            items.append({item.left(equals), item.mid(equals + 1)});
        }
    }
    return items;
}

std::optional<QString> percentDecoded(const QString& text) {
    const std::optional<QByteArray> bytes = DownloadFileName::percentDecodedBytes(text);
    if (!bytes) {
        return std::nullopt;
    }
    // Stateless makes a sequence cut off at the end an error instead of input held back for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(*bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return decoded;
}

bool isLocalIPv4(const std::array<unsigned char, 4>& a) {
    return a[0] == 0 || a[0] == 10 || a[0] == 127 || (a[0] == 100 && a[1] >= 64 && a[1] <= 127) ||
           (a[0] == 169 && a[1] == 254) || (a[0] == 172 && a[1] >= 16 && a[1] <= 31) || (a[0] == 192 && a[1] == 168);
}

}  // namespace

std::optional<QString> normalize(const QString& token) {
    const QString text = trimmed(token, isBlankOrLineEnd);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const QString lower = text.toLower();
    if (lower.startsWith(QLatin1String("magnet:?"))) {
        return text;
    }
    if (text.startsWith(u'/') || lower.startsWith(QLatin1String("file://"))) {
        const QUrl url = text.startsWith(u'/') ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::StrictMode);
        if (!url.isValid() || pathExtension(url).toLower() != QLatin1String("torrent")) {
            return std::nullopt;
        }
        return url.toLocalFile();
    }
    QString candidate;
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://"))) {
        candidate = text;
    } else {
        if (text.contains(QLatin1String("://")) || lower.startsWith(QLatin1String("javascript:")) ||
            lower.startsWith(QLatin1String("mailto:"))) {
            return std::nullopt;
        }
        const QStringList pieces = text.split(u'/', Qt::SkipEmptyParts);
        if (pieces.isEmpty()) {
            return std::nullopt;
        }
        const QString& first = pieces.first();
        // Text without a scheme must begin with something like a host name. "example.com/a" passes
        // and gets https, while "readme" (no dot), "1.5" (no letter) and "etc." (ends in a dot)
        // are refused.
        if (!first.contains(u'.') || !hasLetter(first) || first.endsWith(u'.')) {
            return std::nullopt;
        }
        candidate = QStringLiteral("https://") + text;
    }
    QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid()) {
        // What query and fragment parts may hold; everything else ("%" too) is escaped.
        const QByteArray encoded = QUrl::toPercentEncoding(candidate, "!$&'()*+,;=:@/?~-._");
        url = QUrl(QString::fromLatin1(encoded), QUrl::StrictMode);
        if (!url.isValid()) {
            return std::nullopt;
        }
    }
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        return std::nullopt;
    }
    // The encoded form is also what extractLinks compares, so two spellings of one address that
    // encode alike count as one link.
    return url.toString(QUrl::FullyEncoded);
}

QStringList extractLinks(const QString& text) {
    QStringList links;
    QStringList lines;
    QString current;
    for (const QChar c : text) {
        if (isLineEnd(c)) {
            lines.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    lines.append(current);
    for (const QString& rawLine : lines) {
        const QString line = trimmed(rawLine, isBlank);
        QStringList tokens;
        // A line that begins with a slash is taken whole, since a path may hold spaces: "/tmp/my
        // file.torrent" must stay one token.
        if (line.startsWith(u'/')) {
            tokens.append(line);
        } else {
            QString token;
            for (const QChar c : line) {
                if (isBlank(c)) {
                    tokens.append(token);
                    token.clear();
                } else {
                    token.append(c);
                }
            }
            tokens.append(token);
        }
        for (QString token : tokens) {
            token = trimmed(token, [](QChar c) { return QStringLiteral("<>\"'[],;.!").contains(c); });
            if (token.startsWith(u'(')) {
                token.remove(0, 1);
            }
            // Closing brackets go only while they outnumber the opening ones. "a.com/b_(c)" stays
            // as it is, while "(a.com/b)" has lost its first bracket above and now loses the last.
            while (token.endsWith(u')') && token.count(u')') > token.count(u'(')) {
                token.chop(1);
            }
            const std::optional<QString> link = normalize(token);
            if (link && !links.contains(*link)) {
                links.append(*link);
            }
        }
    }
    return links;
}

bool isVideoHost(const std::optional<QString>& host) {
    if (!host) {
        return false;
    }
    QString name = host->toLower();
    if (name.startsWith(QLatin1String("www."))) {
        name.remove(0, 4);
    }
    for (const QString& entry : videoHosts()) {
        // The added dot keeps the match on a label boundary: "m.youtube.com" matches,
        // "notyoutube.com" does not.
        if (name == entry || name.endsWith(u'.' + entry)) {
            return true;
        }
    }
    return false;
}

bool hasResourceExtension(const QUrl& url) {
    const QString extension = pathExtension(url).toLower();
    return !extension.isEmpty() && kindForExtension(extension) != WebPageResourceKind::other;
}

// The order matters: the torrent extension is tested before the host, so a torrent on a video site
// is still a torrent. A link that does not parse counts as a file.
DownloadLinkClass classify(const QString& link) {
    if (link.toLower().startsWith(QLatin1String("magnet:"))) {
        return DownloadLinkClass::torrent;
    }
    if (link.startsWith(u'/')) {
        return pathExtension(QUrl::fromLocalFile(link)).toLower() == QLatin1String("torrent") ? DownloadLinkClass::torrent
                                                                                              : DownloadLinkClass::file;
    }
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid()) {
        return DownloadLinkClass::file;
    }
    if (pathExtension(url).toLower() == QLatin1String("torrent")) {
        return DownloadLinkClass::torrent;
    }
    if (isVideoHost(url.host())) {
        // A direct link to a file of a known kind on a video site is fetched as it is, not treated
        // as a video page.
        return hasResourceExtension(url) ? DownloadLinkClass::file : DownloadLinkClass::video;
    }
    return DownloadLinkClass::file;
}

bool isPlaylist(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid()) {
        return false;
    }
    // A video opened from within a list counts too: "watch?v=a&list=b" is a playlist, but an empty
    // "list=" is not.
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (name == QLatin1String("list") && !value.isEmpty()) {
            return true;
        }
    }
    const QString path = url.path().toLower();
    return path.endsWith(QLatin1String("/playlist")) || path.contains(QLatin1String("/playlist/")) ||
           path.contains(QLatin1String("/sets/")) || path.contains(QLatin1String("/channel/")) ||
           path.startsWith(QLatin1String("/@")) || path.contains(QLatin1String("/favlist"));
}

std::optional<QString> magnetDisplayName(const QString& link) {
    for (const auto& [name, value] : magnetItems(link)) {
        if (name != QLatin1String("dn")) {
            continue;
        }
        // The first "dn" decides. If it has no value or cannot be decoded, later ones are not
        // tried.
        if (!value) {
            return std::nullopt;
        }
        QString spaced = *value;
        // Pluses become spaces before decoding, so an escaped plus survives: "a+b%2Bc" gives "a
        // b+c".
        spaced.replace(u'+', u' ');
        const std::optional<QString> decoded = percentDecoded(spaced);
        if (!decoded) {
            return std::nullopt;
        }
        const QString result = trimmed(*decoded, isBlank);
        return result.isEmpty() ? std::nullopt : std::optional<QString>(result);
    }
    return std::nullopt;
}

// Unlike the name, the search goes on past an "xt" of another kind, so a magnet link with several
// finds its btih one. The hash is returned in lower case, and text that cannot be decoded is tried
// as it stands.
std::optional<QString> magnetInfoHash(const QString& link) {
    for (const auto& [name, value] : magnetItems(link)) {
        if (name != QLatin1String("xt") || !value) {
            continue;
        }
        const QString decoded = percentDecoded(*value).value_or(*value).toLower();
        if (decoded.startsWith(QLatin1String("urn:btih:"))) {
            return decoded.mid(9);
        }
    }
    return std::nullopt;
}

// The macro only marks the text for translation; displayName returns these English words
// unchanged.
const char* const kUnnamedMagnetName = QT_TRANSLATE_NOOP("Localizable", "Magnet link");

QString displayName(const QString& link) {
    if (link.toLower().startsWith(QLatin1String("magnet:"))) {
        return magnetDisplayName(link).value_or(QString::fromUtf8(kUnnamedMagnetName));
    }
    if (link.startsWith(u'/')) {
        return QUrl::fromLocalFile(link).fileName();
    }
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid()) {
        return link;
    }
    const QString name = decodedTwice(url);
    if (!name.isEmpty() && name != QLatin1String("/")) {
        return name;
    }
    if (!url.host().isEmpty()) {
        return url.host();
    }
    return link;
}

bool isLocalNetworkHost(const std::optional<QString>& host) {
    if (!host) {
        return false;
    }
    QString name = host->toLower();
    if (name.isEmpty()) {
        return false;
    }
    // An IPv6 host may come in URL brackets, which inet_pton does not accept.
    if (name.startsWith(u'[') && name.endsWith(u']')) {
        name = name.mid(1, name.size() - 2);
    }
    if (name == QLatin1String("localhost")) {
        return true;
    }
    for (const char* suffix : {".localhost", ".local", ".home.arpa", ".internal"}) {
        if (name.endsWith(QLatin1String(suffix))) {
            return true;
        }
    }
    const QByteArray text = name.toLatin1();
    std::array<unsigned char, 4> v4{};
    if (::inet_pton(AF_INET, text.constData(), v4.data()) == 1) {
        return isLocalIPv4(v4);
    }
    std::array<unsigned char, 16> v6{};
    if (::inet_pton(AF_INET6, text.constData(), v6.data()) == 1) {
        // Unique local addresses (fc00::/7) and link-local ones (fe80::/10, whose second byte runs
        // from 0x80 to 0xBF).
        if (v6[0] == 0xFC || v6[0] == 0xFD || (v6[0] == 0xFE && v6[1] >= 0x80 && v6[1] <= 0xBF)) {
            return true;
        }
        // Covers "::" and "::1", which differ only in the last byte.
        bool leadingZeros = true;
        for (int i = 0; i < 15; ++i) {
            leadingZeros = leadingZeros && v6[std::size_t(i)] == 0;
        }
        if (leadingZeros) {
            return true;
        }
        bool mapped = v6[10] == 0xFF && v6[11] == 0xFF;
        for (int i = 0; i < 10; ++i) {
            mapped = mapped && v6[std::size_t(i)] == 0;
        }
        if (mapped) {
            return isLocalIPv4({v6[12], v6[13], v6[14], v6[15]});
        }
        // Must return here: an IPv6 address usually has no dot, and the last test would take it
        // for a local name.
        return false;
    }
    // A single-label name such as "nas" counts as local.
    return !name.contains(u'.');
}

}  // namespace brimvale::DownloadLink
