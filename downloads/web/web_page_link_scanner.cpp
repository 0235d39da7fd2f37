/*
 * Reads a page's tags in one pass and lists the resources they point to, each address once, in the
 * order first seen. Hidden content is cut out first; then the tags go one by one to a scan, which
 * picks the attributes, resolves the address against the base in force, finds the kind from the
 * extension and either adds a resource or merges it into a known one. Tags must come in page
 * order, as a base tag changes the resolver for those after it. The key index and the list of
 * resources grow together, position for position.
 */
#include "downloads/web/web_page_link_scanner.h"

#include "downloads/names/download_file_name.h"
#include "downloads/web/web_page_link_resolver.h"
#include "downloads/web/web_page_markup.h"
#include "downloads/web/web_page_text.h"

#include <QHash>
#include <QSet>
#include <QTextBoundaryFinder>

#include <array>

namespace brimvale::WebPageLinkExtractor {

namespace {

const QSet<QString>& metaMediaProperties() {
    static const QSet<QString> set{"og:image",           "og:image:url", "og:image:secure_url",
                                   "og:video",           "og:video:url", "og:video:secure_url",
                                   "og:audio",           "og:audio:url", "twitter:image"};
    return set;
}

// The first `count` user-perceived characters.
QString firstCharacters(const QString& text, int count) {
    if (text.size() <= count) {
        return text;  // no more clusters than code units
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            return text;
        }
        end = next;
    }
    return text.left(end);
}

// The attributes the scanner reads. A tag's first attribute of a name counts; names compare
// as their lower-case forms do (none of these holds a letter whose case is not ASCII's).
enum Attribute {
    // Each value is an index into kAttributeNames and Attributes::values, so a new attribute goes
    // into this list and the names at the same place, before attributeCount.
    href, download, title, alt, src, dataSrc, dataOriginal, dataLazySrc, srcset, dataSrcset, type, poster,
    data, property, name, content, attributeCount
};
constexpr std::array<QStringView, attributeCount> kAttributeNames{
    u"href", u"download", u"title",  u"alt",  u"src",      u"data-src", u"data-original", u"data-lazy-src", u"srcset",
    u"data-srcset", u"type", u"poster", u"data", u"property", u"name",     u"content"};

// `lower` must be in lower case already, as just `text` is folded: "HREF" equals "href" since 'H'
// + 32 is 'h'. Letters outside ASCII must match exactly, so a Kelvin sign is not a "k".
bool equalsIgnoringAsciiCase(QStringView text, QStringView lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != lower[i].unicode() && !(c >= u'A' && c <= u'Z' && c + 32 == lower[i].unicode())) {
            return false;
        }
    }
    return true;
}

struct Attributes {
    std::array<std::optional<QString>, attributeCount> values;

    explicit Attributes(QStringView text) {
        markup::forEachAttribute(text, [this](QStringView attributeName, QStringView raw) {
            for (int i = 0; i < attributeCount; ++i) {
                // A filled slot is passed over, so of two href attributes the first stays and the
                // second finds no place.
                if (!values[std::size_t(i)] && equalsIgnoringAsciiCase(attributeName, kAttributeNames[std::size_t(i)])) {
                    // Trimmed after decoding, so white space written as character references goes
                    // too.
                    values[std::size_t(i)] = decodeEntities(raw.toString()).trimmed();
                    return;
                }
            }
        });
    }
    const std::optional<QString>& operator[](Attribute attribute) const { return values[std::size_t(attribute)]; }
    bool contains(Attribute attribute) const { return values[std::size_t(attribute)].has_value(); }
};

// Calls `use` with the lower-cased extension of an address's last path segment, decoded, as
// pathExtension(...).toLower() gives it. A short ASCII extension is lower-cased into a buffer
// on the stack, and the tables read it there, with nothing allocated.
int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// Appends `text` with its escapes of ASCII characters decoded; false, with `out` in any state,
// when an escape is malformed or stands for a byte of a longer UTF-8 sequence.
bool appendAsciiDecoded(QString& out, QStringView text) {
    out.reserve(out.size() + text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            out.append(text[i]);
            continue;
        }
        // Both digits must be there: "%4" has size 2, and 0 + 2 is not below it.
        if (i + 2 >= text.size()) {
            return false;
        }
        const int high = hexValue(text[i + 1].unicode());
        const int low = hexValue(text[i + 2].unicode());
        // A first digit of 8 or more stands for a byte from 0x80 up, which in UTF-8 is part of a
        // longer sequence.
        if (high < 0 || low < 0 || high >= 8) {
            return false;
        }
        out.append(QChar(char16_t(high * 16 + low)));
        i += 2;
    }
    return true;
}

template <typename Use>
auto withLowerExtension(const WebPageLinkResolver::Link& link, Use use) {
    const QStringView encoded = QStringView(link.path).sliced(link.path.lastIndexOf(u'/') + 1);
    QString decoded;
    QStringView last = encoded;
    // Decoded before the dot is looked for, so "f%2Ezip" has the extension "zip".
    if (encoded.contains(u'%')) {
        if (!appendAsciiDecoded(decoded, encoded)) {
            return use(pathExtension(link.url).toLower());
        }
        last = decoded;
    }
    const qsizetype dot = last.lastIndexOf(u'.');
    // No dot, a dot in front as in ".name" and a dot at the end as in "name." all mean no
    // extension.
    if (dot <= 0 || dot == last.size() - 1) {
        return use(QString());
    }
    const QStringView extension = last.sliced(dot + 1);
    std::array<char16_t, 16> buffer{};
    if (extension.size() > qsizetype(buffer.size())) {
        return use(extension.toString().toLower());
    }
    for (qsizetype i = 0; i < extension.size(); ++i) {
        char16_t c = extension[i].unicode();
        if (c >= 0x80) {
            return use(extension.toString().toLower());
        }
        buffer[std::size_t(i)] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    // The string borrows the buffer and owns nothing, so it is valid until this call ends: a
    // lambda passed as `use` may look it up but must not keep it.
    return use(QString::fromRawData(reinterpret_cast<const QChar*>(buffer.data()), extension.size()));
}

// The anchor's text as collapseWhitespace(decodeEntities(markup::anchorContent(...))) gives it,
// in one pass when there is no character reference to decode.
std::optional<QString> anchorText(const QString& cleaned, qsizetype from) {
    const QString content = markup::anchorContent(cleaned, from);
    if (content.contains(u'&')) {
        return collapseWhitespace(decodeEntities(content));
    }
    return collapseWhitespace(content);
}

// The addresses seen, each with its place in the list: open addressing over positions and a
// part of each key's hash side by side (one memory read a probe), the keys kept in order, so
// growing moves integers and never a node.
class KeyIndex {
public:
    // `hash` must be the value insert() got for the key. The slot count is a power of two, so the
    // mask wraps the probe round the table, and at least half of the slots are empty, so the walk
    // ends.
    qsizetype find(const QString& key, std::size_t hash) const {
        if (slots_.empty()) {
            return -1;
        }
        // The lowest bit is set so that no tag is 0, the mark of an empty slot.
        const auto tag = quint32(hash >> 32) | 1;
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot slot = slots_[at];
            if (slot.tag == 0) {
                return -1;
            }
            if (slot.tag == tag && keys_[slot.index] == key) {
                return qsizetype(slot.index);
            }
        }
    }

    // Adds a key find() did not find; its position is the number of keys before it.
    void insert(const QString& key, std::size_t hash) {
        // Grown before the key is stored, as grow() places all stored keys and this one would
        // otherwise get two slots. The first insert makes 64 slots; the 32nd key still fits, since
        // 32 * 2 = 64, and the 33rd doubles them to 128.
        if ((keys_.size() + 1) * 2 > slots_.size()) {
            grow();
        }
        keys_.push_back(key);
        hashes_.push_back(hash);
        place(quint32(keys_.size() - 1), hash);
    }

private:
    struct Slot {
        quint32 tag = 0;  // 0: empty
        quint32 index = 0;
    };

    // Takes the first empty slot from the hash's own on and compares no keys, so the key must be
    // new to the table.
    void place(quint32 index, std::size_t hash) {
        std::size_t at = hash & (slots_.size() - 1);
        while (slots_[at].tag != 0) {
            at = (at + 1) & (slots_.size() - 1);
        }
        slots_[at] = {quint32(hash >> 32) | 1, index};
    }

    void grow() {
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), Slot{});
        // The slots were wiped, as each place depends on the table's size; the stored hashes spare
        // reading the keys again.
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            place(quint32(i), hashes_[i]);
        }
    }

    std::vector<Slot> slots_;
    std::vector<QString> keys_;
    std::vector<std::size_t> hashes_;
};

// Carries the state from tag to tag: the resolver of the base in force, the resources found so far
// and the index of their addresses.
class Scan {
public:
    explicit Scan(const QUrl& pageURL) : pageURL_(pageURL), resolver_(std::make_unique<WebPageLinkResolver>(pageURL)) {}

    void handle(const QString& cleaned, const markup::Tag& tag) {
        // Left before the attributes are parsed, so an unread tag costs no decoding.
        if (tag.name == markup::kUnreadTag) {
            return;
        }
        const Attributes attributes(tag.attributes);
        const auto first = [](const std::optional<QString>& a, const std::optional<QString>& b) { return a ? a : b; };
        using Kind = WebPageResourceKind;
        // The numbers are those the tag reader gives as name, so they must stay in step with it.
        switch (tag.name) {
        case 8:  // base
            if (const auto& base = attributes[href]) {
                // Resolved against the page's address, not the base in force, so base tags do not
                // build on each other. The resolver works out its parts when it is made, so a new
                // base needs a new one.
                if (const std::optional<QUrl> resolved = resolveLink(*base, pageURL_)) {
                    resolver_ = std::make_unique<WebPageLinkResolver>(*resolved);
                }
            }
            break;
        case 0:  // a
            addAnchor(cleaned, tag.end, attributes[href], attributes.contains(download), attributes[title]);
            break;
        case 1: {  // img
            const std::optional<QString> text = first(attributes[alt], attributes[title]);
            for (const Attribute source : {src, dataSrc, dataOriginal, dataLazySrc}) {
                add(attributes[source], Kind::image, text);
            }
            for (const Attribute set : {srcset, dataSrcset}) {
                if (const auto& candidates = attributes[set]) {
                    add(bestSrcsetCandidate(*candidates), Kind::image, text);
                }
            }
            break;
        }
        case 2: {  // source
            const QString typeText = attributes[type].value_or(QString()).toLower();
            const Kind hint = typeText.startsWith(QLatin1String("audio"))   ? Kind::audio
                              : typeText.startsWith(QLatin1String("image")) ? Kind::image
                                                                            : Kind::video;
            add(attributes[src], hint, std::nullopt);
            if (const auto& candidates = attributes[srcset]) {
                add(bestSrcsetCandidate(*candidates), Kind::image, std::nullopt);
            }
            break;
        }
        case 3:  // video
            add(attributes[src], Kind::video, attributes[title]);
            add(attributes[poster], Kind::image, std::nullopt);
            break;
        case 4:  // audio
            add(attributes[src], Kind::audio, attributes[title]);
            break;
        case 5:  // embed
            add(attributes[src], Kind::other, std::nullopt);
            break;
        case 6:  // object
            add(attributes[data], Kind::other, std::nullopt);
            break;
        case 7:  // link
            if (const auto& reference = attributes[href]) {
                if (const auto link = resolver_->resolve(*reference)) {
                    const Kind kind = withLowerExtension(*link, [](const QString& lower) { return kindForExtension(lower); });
                    if (kind == Kind::document || kind == Kind::archive || kind == Kind::video || kind == Kind::audio) {
                        addResolved(*link, kind, attributes[title]);
                    }
                }
            }
            break;
        case 9: {  // meta
            // `name` is read when there is no property at all; a property that is not in the set
            // still hides it.
            const QString key = (attributes.contains(property) ? attributes[property] : attributes[name])
                                    .value_or(QString())
                                    .toLower();
            if (metaMediaProperties().contains(key)) {
                const Kind hint = key.contains(QLatin1String("video"))   ? Kind::video
                                  : key.contains(QLatin1String("audio")) ? Kind::audio
                                                                         : Kind::image;
                add(attributes[content], hint, std::nullopt);
            }
            break;
        }
        default:
            break;
        }
    }

    std::vector<WebPageResource> take() { return std::move(resources_); }

private:
    void add(const std::optional<QString>& candidate, WebPageResourceKind hint, const std::optional<QString>& text) {
        if (!candidate) {
            return;
        }
        const std::optional<WebPageLinkResolver::Link> link = resolver_->resolve(*candidate);
        if (!link) {
            return;
        }
        const WebPageResourceKind kind =
            withLowerExtension(*link, [](const QString& lower) { return kindForExtension(lower); });
        // The extension wins when it names a kind; the tag's hint fills in when it does not.
        addResolved(*link, kind != WebPageResourceKind::other ? kind : hint, text);
    }

    void addAnchor(const QString& cleaned, qsizetype end, const std::optional<QString>& reference, bool isDownload,
                   const std::optional<QString>& titleText) {
        if (!reference) {
            return;
        }
        const std::optional<WebPageLinkResolver::Link> link = resolver_->resolve(*reference);
        if (!link) {
            return;
        }
        WebPageResourceKind kind = WebPageResourceKind::other;
        // The lambda sets `kind` besides giving the answer, so both come from one reading of the
        // extension. A known kind is offered at once; otherwise a download attribute lets through
        // what is not a page, and without it the extension must be on the list of other downloads.
        const bool offered = withLowerExtension(*link, [&kind, isDownload](const QString& extension) {
            kind = kindForExtension(extension);
            return kind != WebPageResourceKind::other ||
                   (isDownload ? !isPageExtension(extension) : isDownloadableOtherExtension(extension));
        });
        if (!offered) {
            return;
        }
        std::optional<QString> text;
        if (end < cleaned.size()) {
            text = anchorText(cleaned, end);
        }
        // An anchor at the very end of the page, or one whose content gives no text, falls back on
        // its title.
        if (!text) {
            text = titleText;
        }
        addResolved(*link, kind, text);
    }

    void addResolved(const WebPageLinkResolver::Link& link, WebPageResourceKind kind,
                     const std::optional<QString>& text) {
        std::optional<QString> prepared;
        if (text) {
            if (const std::optional<QString> collapsed = collapseWhitespace(*text)) {
                prepared = firstCharacters(*collapsed, 200);
            }
        }
        // Computed once for both find() and insert(), which must get the same value.
        const std::size_t hash = qHash(QStringView(link.key));
        if (const qsizetype known = index_.find(link.key, hash); known >= 0) {
            WebPageResource& existing = resources_[std::size_t(known)];
            // The first sighting keeps its kind and name; a later one can just fill in a missing
            // text.
            if (!existing.text) {
                existing.text = prepared;
            }
            return;
        }
        QString fileName = link.path.mid(link.path.lastIndexOf(u'/') + 1);
        if (fileName.contains(u'%')) {
            QString ascii;
            // Three outcomes in turn: ASCII escapes are decoded here, longer sequences such as
            // "%c3%a9" go through bytes and UTF-8, and a name whose escapes cannot be decoded
            // stays encoded.
            if (appendAsciiDecoded(ascii, fileName)) {
                fileName = ascii;
            } else if (const std::optional<QByteArray> bytes = DownloadFileName::percentDecodedBytes(fileName)) {
                fileName = QString::fromUtf8(*bytes);
            }
        }
        // A path ending in "/" leaves no name, and "%2F" decodes to "/"; both take the host, or
        // the key if there is none.
        if (fileName.isEmpty() || fileName == QLatin1String("/")) {
            fileName = link.url.host().isEmpty() ? link.key : link.url.host();
        }
        // These two go together: the index numbers its keys by insertion, and that number must be
        // the resource's position.
        index_.insert(link.key, hash);
        resources_.push_back({link.url, kind, fileName, prepared});
    }

    QUrl pageURL_;
    std::unique_ptr<WebPageLinkResolver> resolver_;
    std::vector<WebPageResource> resources_;
    KeyIndex index_;
};

}  // namespace

PageLinks extractLinks(const QString& html, const QUrl& pageURL) {
    // The tags' end positions count in this string and the anchors' text is read from it, so it
    // has to stay unchanged until the loop is done.
    const QString cleaned = markup::withoutHiddenContent(html);
    PageLinks links;
    if (const std::optional<QStringView> title = markup::title(cleaned)) {
        links.title = collapseWhitespace(decodeEntities(title->toString()));
    }
    Scan scan(pageURL);
    markup::TagReader tags(cleaned);
    while (const std::optional<markup::Tag> tag = tags.next()) {
        scan.handle(cleaned, *tag);
    }
    links.resources = scan.take();
    return links;
}

}  // namespace brimvale::WebPageLinkExtractor
