/*
 * Turns the references of a page into absolute addresses, joining plain ones to the base as text
 * and leaving the rest to resolveLink. The constructor decides once whether the base is plain
 * enough and splits it into origin and directory. resolvePlain builds on these and gives none at
 * the first doubt, upon which resolve takes the slow way; a none from resolve itself means that
 * the reference gives no address. Nothing changes after construction, so one resolver serves many
 * references.
 */
#include "downloads/web/web_page_link_resolver.h"

#include "downloads/web/web_page_text.h"

namespace brimvale::WebPageLinkExtractor {

namespace {

// Characters an address keeps as written.
bool isKept(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
        return true;
    }
    switch (c) {
    case u'-':
    case u'.':
    case u'_':
    case u'~':
    case u'!':
    case u'$':
    case u'&':
    case u'\'':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u',':
    case u';':
    case u'=':
    case u':':
    case u'@':
    case u'/':
    case u'?':
        return true;
    default:
        return false;
    }
}

// Characters that make QUrl refuse the reference, after which resolveLink escapes it whole.
bool isEscaped(char16_t c) {
    return c == u' ' || c == u'"' || c == u'<' || c == u'>';
}

// Looks at whole segments: "/a/../b" has one, "/a..b" has none.
bool hasDotSegment(QStringView path) {
    qsizetype start = 0;
    while (start <= path.size()) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0) {
            end = path.size();
        }
        const QStringView segment = path.sliced(start, end - start);
        if (segment == u"." || segment == u"..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

void appendEscaped(QString& out, QStringView text) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    out.reserve(out.size() + text.size() + 16);
    for (const QChar c : text) {
        if (isEscaped(c.unicode())) {
            out.append(u'%');
            // The escaped characters are ASCII, so two digits are enough: a double quote, 0x22,
            // becomes %22.
            out.append(QChar(kHex[c.unicode() >> 4]));
            out.append(QChar(kHex[c.unicode() & 0xF]));
        } else {
            out.append(c);
        }
    }
}

}  // namespace

WebPageLinkResolver::WebPageLinkResolver(const QUrl& base) : base_(base) {
    const QString scheme = base.scheme();
    const QString path = base.path(QUrl::FullyEncoded);
    // An escape or a dot segment in the base's path turns the quick way off for all its
    // references; resolve then takes resolveLink for each.
    plainBase_ = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !base.host().isEmpty() &&
                 std::all_of(path.begin(), path.end(), [](QChar c) { return isKept(c.unicode()) && c != u'?'; }) &&
                 !hasDotSegment(path);
    if (!plainBase_) {
        return;
    }
    origin_ = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    originText_ = origin_.toString(QUrl::FullyEncoded);
    // "/dir/index.html" gives "/dir/"; an empty path has no slash, and left(0) leaves it empty for
    // the check that follows.
    directory_ = path.left(path.lastIndexOf(u'/') + 1);
    if (directory_.isEmpty()) {
        directory_ = QStringLiteral("/");
    }
}

std::optional<WebPageLinkResolver::Link> WebPageLinkResolver::resolvePlain(QStringView reference) const {
    if (!plainBase_) {
        return std::nullopt;
    }
    QStringView text = reference.trimmed();
    // None of these is origin plus path: a double slash names another host, "?" keeps the base's
    // file name and "#" its query as well.
    if (text.isEmpty() || text.startsWith(u"//") || text.front() == u'?' || text.front() == u'#') {
        return std::nullopt;
    }
    bool escaped = false;
    qsizetype fragment = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A second "#" is not a kept character and ends the quick way.
        if (c == u'#' && fragment < 0) {
            fragment = i;
        } else if (isEscaped(c)) {
            escaped = true;
        } else if (!isKept(c)) {
            return std::nullopt;
        }
    }
    if (fragment >= 0) {
        if (escaped) {
            return std::nullopt;  // resolveLink escapes the "#" too
        }
        text.truncate(fragment);
    }
    const qsizetype question = text.indexOf(u'?');
    const QStringView pathPart = question < 0 ? text : text.first(question);
    if (text.front() != u'/') {
        const qsizetype slash = pathPart.indexOf(u'/');
        // A colon counts before the first slash alone: "c:d" is declined, "a/c:d" goes on.
        if (pathPart.first(slash < 0 ? pathPart.size() : slash).contains(u':')) {
            return std::nullopt;  // a scheme, or what QUrl would read as one
        }
    }
    if (pathPart.isEmpty() || hasDotSegment(pathPart)) {
        return std::nullopt;
    }
    Link link;
    link.path.reserve(directory_.size() + pathPart.size() + 16);
    if (text.front() != u'/') {
        link.path = directory_;
    }
    appendEscaped(link.path, pathPart);
    // The key is built as text beside the address and must equal its encoded form, so both get
    // path and query from the same escaped pieces.
    link.key.reserve(originText_.size() + text.size() + 32);
    link.key.append(originText_);
    link.key.append(link.path);
    link.url = origin_;
    link.url.setPath(link.path, QUrl::TolerantMode);
    if (question >= 0) {
        QString query;
        appendEscaped(query, text.sliced(question + 1));
        link.key.append(u'?');
        link.key.append(query);
        // QUrl takes a null query as no query and would drop the "?" that the key has; an empty
        // one keeps it, as for "a?".
        link.url.setQuery(query.isNull() ? QStringLiteral("") : query, QUrl::TolerantMode);
    }
    return link;
}

std::optional<WebPageLinkResolver::Link> WebPageLinkResolver::resolve(QStringView reference) const {
    if (std::optional<Link> plain = resolvePlain(reference)) {
        return plain;
    }
    std::optional<QUrl> url = resolveLink(reference.toString(), base_);
    if (!url) {
        return std::nullopt;
    }
    Link link;
    link.key = url->toString(QUrl::FullyEncoded);
    link.path = url->path(QUrl::FullyEncoded);
    link.url = std::move(*url);
    return link;
}

}  // namespace brimvale::WebPageLinkExtractor
