/*
 * Finds the parts of an HTML page that matter for links by scanning its characters, without
 * building a tree. withoutHiddenContent makes a copy free of closed comments, scripts and styles;
 * the other functions read whatever text they are given. TagReader yields one known tag after
 * another, each with its raw attribute text, which forEachAttribute can split, and the position
 * after its `>`, from which anchorContent can read. Titles, tags and attribute values are views
 * into the caller's text, so that text must outlive them. Nothing here decodes entities or
 * collapses blanks.
 */
#include "downloads/web/web_page_markup.h"

namespace brimvale::WebPageLinkExtractor::markup {

namespace {

// PCRE's \s with Unicode properties: the horizontal and vertical blanks.
bool isBlank(char16_t c) {
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x180E:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        // The one unbroken run of blanks, en quad to hair space; the zero width space at 0x200B is
        // not among them.
        return c >= 0x2000 && c <= 0x200A;
    }
}

// The code point at `at` and its length in UTF-16 units.
char32_t codePointAt(QStringView text, qsizetype at, qsizetype& length) {
    // `at` must be inside the text. A surrogate without its partner is returned as it is with
    // length 1, so a caller that adds `length` moves on even in broken text.
    const char16_t c = text[at].unicode();
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1].unicode())) {
        length = 2;
        return QChar::surrogateToUcs4(c, text[at + 1].unicode());
    }
    length = 1;
    return c;
}

// PCRE's \w with Unicode properties: letters, numbers and the underscore.
bool isWordAt(QStringView text, qsizetype at) {
    // The end of the text counts as no word character, so a name that stands last in the text is
    // still a whole name.
    if (at >= text.size()) {
        return false;
    }
    qsizetype length = 0;
    const char32_t c = codePointAt(text, at, length);
    return c == U'_' || QChar::isLetterOrNumber(c);
}

// Case-insensitive as Unicode folds an ASCII letter: k also matches the Kelvin sign, s the long s.
bool foldsTo(char16_t c, char16_t lower) {
    if (c == lower) {
        return true;
    }
    if (lower >= u'a' && lower <= u'z') {
        // ASCII capitals lie 32 below their small letters. `lower` must already be lower case; a
        // capital there would match nothing but itself.
        return c == lower - 32 || (lower == u'k' && c == 0x212A) || (lower == u's' && c == 0x017F);
    }
    return false;
}

// Compares in place without making a lower-cased copy. A position too near or past the end gives
// false, so callers can pass `at + 1` or `at + 2` unchecked.
bool foldedAt(QStringView text, qsizetype at, QStringView lower) {
    if (at < 0 || text.size() - at < lower.size()) {
        return false;
    }
    for (qsizetype i = 0; i < lower.size(); ++i) {
        if (!foldsTo(text[at + i].unicode(), lower[i].unicode())) {
            return false;
        }
    }
    return true;
}

// The next place something stands at or after a position, remembered: a later question whose
// answer cannot have changed is answered without searching again, so many openings without an
// end cost one search, not one each.
class NextFinder {
public:
    struct Found {
        qsizetype start = -1;  // -1: nowhere
        qsizetype end = -1;
    };

    explicit NextFinder(std::function<Found(qsizetype from)> search) : search_(std::move(search)) {}

    Found from(qsizetype position) {
        // A remembered answer holds for every position from the one asked to the start of what was
        // found. If 10 was asked and 50 found, 30 is answered from memory, while 51 and 5 search
        // again. If nothing was found, the answer holds for all later positions, which is what
        // makes repeated failures cheap.
        if (!known_ || position < asked_ || (found_.start >= 0 && position > found_.start)) {
            found_ = search_(position);
            asked_ = position;
            known_ = true;
        }
        return found_;
    }

private:
    std::function<Found(qsizetype)> search_;
    bool known_ = false;
    qsizetype asked_ = 0;
    Found found_;
};

// Searching for one character is much quicker in Qt than searching for a string.
NextFinder literalFinder(QStringView text, QStringView literal) {
    // The views are captured, not the characters, so the text must outlive the finder. The literal
    // must not be empty, as its first character is read.
    return NextFinder([text, literal](qsizetype from) -> NextFinder::Found {
        for (qsizetype at = text.indexOf(literal.front(), from); at >= 0; at = text.indexOf(literal.front(), at + 1)) {
            if (text.sliced(at).startsWith(literal)) {
                return {at, at + literal.size()};
            }
        }
        return {};
    });
}

// "</name", any blanks, ">".
NextFinder closingTagFinder(QStringView text, QStringView name) {
    return NextFinder([text, name](qsizetype from) -> NextFinder::Found {
        for (qsizetype at = text.indexOf(u'<', from); at >= 0; at = text.indexOf(u'<', at + 1)) {
            if (at + 1 >= text.size() || text[at + 1] != u'/' || !foldedAt(text, at + 2, name)) {
                continue;
            }
            qsizetype end = at + 2 + name.size();
            // After the name nothing but blanks may come before the `>`: `</script >` closes a
            // script, `</scripts>` does not.
            while (end < text.size() && isBlank(text[end].unicode())) {
                ++end;
            }
            if (end < text.size() && text[end] == u'>') {
                return {at, end + 1};
            }
        }
        return {};
    });
}

// "<name" followed by a character that is no part of a word.
bool opensElement(QStringView text, qsizetype at, QStringView name) {
    return foldedAt(text, at + 1, name) && !isWordAt(text, at + 1 + name.size());
}

}  // namespace

QString withoutHiddenContent(const QString& page) {
    const QStringView html(page);
    NextFinder commentEnd = literalFinder(html, u"-->");
    NextFinder tagEnd = literalFinder(html, u">");
    NextFinder scriptEnd = closingTagFinder(html, u"script");
    NextFinder styleEnd = closingTagFinder(html, u"style");
    // Gives the position after the hidden stretch that opens at `at`, or -1 if none opens there or
    // it has no end. An unclosed comment, script or style therefore stays in the text and is
    // scanned like the rest.
    const auto hiddenEnd = [&](qsizetype at) -> qsizetype {
        if (html.sliced(at + 1).startsWith(u"!--")) {
            // The search starts behind the four characters of `<!--`, so the opening dashes cannot
            // double as the closing ones; `<!---->` is the shortest comment that ends.
            return commentEnd.from(at + 4).end;
        }
        for (auto [name, finder] : {std::pair{QStringView(u"script"), &scriptEnd}, std::pair{QStringView(u"style"), &styleEnd}}) {
            if (opensElement(html, at, name)) {
                // The opening tag ends at the first `>`, quoted or not, and the closing tag is
                // looked for from there.
                const qsizetype open = tagEnd.from(at + 1 + name.size()).end;
                return open < 0 ? -1 : finder->from(open).end;
            }
        }
        return -1;
    };
    QString out;
    qsizetype copied = 0;
    // The loop header does not advance `at`; the body moves it one character on after an ordinary
    // `<`, or past the whole hidden stretch, so markup inside a script is never examined.
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at)) {
        const qsizetype end = hiddenEnd(at);
        if (end < 0) {
            ++at;
            continue;
        }
        if (out.isEmpty()) {
            out.reserve(html.size());
        }
        out.append(html.sliced(copied, at - copied));
        // The space keeps the neighbours apart: `a<!-- x -->b` becomes `a b`, not `ab`. It also
        // makes `out` non-empty after the first cut, so the reserve above happens once.
        out.append(u' ');
        copied = end;
        at = end;
    }
    // The end of a hidden stretch is greater than 0, so 0 means that nothing was cut and the page
    // can be returned without building a new string.
    if (copied == 0) {
        return page;
    }
    out.append(html.sliced(copied));
    return out;
}

// Gives the raw text between the first title element's tags, as a view into `text`. An element
// with nothing inside gives an empty view, while nullopt means that no closed title exists.
std::optional<QStringView> title(QStringView text) {
    NextFinder tagEnd = literalFinder(text, u">");
    NextFinder closing = closingTagFinder(text, u"title");
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1)) {
        if (!opensElement(text, at, u"title")) {
            continue;
        }
        // `<title` is six characters, so the search for the end of the tag starts right behind the
        // name.
        const qsizetype open = tagEnd.from(at + 6).end;
        const qsizetype close = open < 0 ? -1 : closing.from(open).start;
        if (close < 0) {
            return std::nullopt;  // a later <title> has no end either
        }
        return text.sliced(open, close - open);
    }
    return std::nullopt;
}

// The last places of `>` and of both quotes are found once here, so that next() can tell without a
// search that no tag end or closing quote can follow.
TagReader::TagReader(QStringView text)
    : text_(text),
      lastClose_(text.lastIndexOf(u'>')),
      lastDouble_(text.lastIndexOf(u'"')),
      lastSingle_(text.lastIndexOf(u'\'')) {}

// Each call goes on from where the last tag ended. A `<` at or after the last `>` cannot open a
// complete tag, so the search stops there.
std::optional<Tag> TagReader::next() {
    const qsizetype lastClose = lastClose_;
    for (qsizetype at = text_.indexOf(u'<', at_); at >= 0 && at < lastClose; at = text_.indexOf(u'<', at + 1)) {
        qsizetype nameEnd = at + 1;
        while (isWordAt(text_, nameEnd)) {
            qsizetype length = 0;
            codePointAt(text_, nameEnd, length);
            nameEnd += length;
        }
        const QStringView name = text_.sliced(at + 1, nameEnd - at - 1);
        int index = -1;
        for (std::size_t i = 0; i < kTagNames.size(); ++i) {
            // The sizes must match as well, so `abbr` is not taken for `a`. The index is the
            // name's place in kTagNames.
            if (name.size() == kTagNames[i].size() && foldedAt(name, 0, kTagNames[i])) {
                index = int(i);
                break;
            }
        }
        if (index < 0) {
            // A name that is not listed is not read to its end; the search goes on at the next
            // `<`, wherever that stands.
            continue;
        }
        // The tag is taken whole, but its name is lower-cased before it is read, which the long
        // s does not survive (it stays itself; the Kelvin sign becomes k).
        if (name.contains(QChar(0x017F))) {
            index = kUnreadTag;
        }
        // From a place outside quotes the reading goes on the same way whichever tag started
        // it, so the places a failed reading passed outside quotes are marked, and a reading
        // that comes to one fails at once: tags that never end cost one reading in all.
        const auto step = [this](qsizetype j) -> qsizetype {  // -1: a quote that never closes
            const QChar c = text_[j];
            if (c != u'"' && c != u'\'') {
                return j + 1;
            }
            // A quote at or after the last one of its kind has no partner. This comparison spares
            // a search to the end of the text for each such quote.
            if (j >= (c == u'"' ? lastDouble_ : lastSingle_)) {
                return -1;
            }
            return text_.indexOf(c, j + 1) + 1;
        };
        qsizetype j = nameEnd;
        // A quoted `>` does not end the tag, as step() jumps from an opening quote to behind its
        // closing one: `<a title="a>b" href=x>` ends at the second `>`. `failed_` stays empty
        // until a reading fails, so a page whose tags all end never pays for it.
        while (j >= 0 && j <= lastClose && (failed_.empty() || !failed_[std::size_t(j)])) {
            if (text_[j] == u'>') {
                at_ = j + 1;
                return Tag{index, text_.sliced(nameEnd, j - nameEnd), j + 1};
            }
            j = step(j);
        }
        if (failed_.empty()) {
            failed_.assign(std::size_t(text_.size()), false);
        }
        // Walks the failed reading again and marks its places, stopping at one marked before,
        // since the rest of that path is marked too. In `<a <a <a " >` the first tag marks 2 to 9;
        // the second tag's reading starts at 5, finds it marked and fails without a step.
        for (qsizetype k = nameEnd; k >= 0 && k <= lastClose && !failed_[std::size_t(k)]; k = step(k)) {
            failed_[std::size_t(k)] = true;
        }
    }
    // Puts the position at the end, so further calls also return nullopt.
    at_ = text_.size();
    return std::nullopt;
}

// Calls `visit` for each attribute in text order, repeated names included. Names keep their case
// and values their entities; an attribute without a value gets a null view.
void forEachAttribute(QStringView text, const std::function<void(QStringView name, QStringView value)>& visit) {
    const auto endsName = [](QChar c) {
        return isBlank(c.unicode()) || c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u'/' || c == u'=';
    };
    const auto endsBareValue = [](QChar c) {
        return isBlank(c.unicode()) || c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u'`';
    };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (endsName(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && !endsName(text[i])) {
            ++i;
        }
        const QStringView name = text.sliced(start, i - start);
        // `j` looks ahead while `i` stays behind the name, so if no usable value follows, reading
        // resumes right after the name.
        qsizetype j = i;
        while (j < n && isBlank(text[j].unicode())) {
            ++j;
        }
        if (j < n && text[j] == u'=') {
            ++j;
            while (j < n && isBlank(text[j].unicode())) {
                ++j;
            }
            if (j < n && (text[j] == u'"' || text[j] == u'\'')) {
                const qsizetype close = text.indexOf(text[j], j + 1);
                // Without a closing quote the name is reported with no value and the rest is read
                // as names: `title="abc` gives `title` and then `abc`.
                if (close >= 0) {
                    visit(name, text.sliced(j + 1, close - j - 1));
                    i = close + 1;
                    continue;
                }
            } else if (j < n && !endsBareValue(text[j])) {
                // A bare value may contain `/` and `=`, which end a name, so `href=/get?id=5` is
                // taken whole.
                qsizetype end = j;
                while (end < n && !endsBareValue(text[end])) {
                    ++end;
                }
                visit(name, text.sliced(j, end - j));
                i = end;
                continue;
            }
        }
        visit(name, QStringView());
    }
}

// Gives the text of an anchor whose opening tag ends at `from`, each tag inside replaced by a
// space. At most 2000 UTF-16 units are looked at, which bounds the work for an anchor that never
// closes; a `from` past the end gives an empty string.
QString anchorContent(QStringView text, qsizetype from) {
    const QStringView window = text.sliced(std::min(from, text.size())).first(
        std::min<qsizetype>(2000, text.size() - std::min(from, text.size())));
    qsizetype end = window.size();
    for (qsizetype at = window.indexOf(u'<'); at >= 0; at = window.indexOf(u'<', at + 1)) {
        // One letter is compared, then blanks and `>` must follow, so `</abbr>` does not end the
        // anchor.
        if (at + 2 < window.size() && window[at + 1] == u'/' && foldsTo(window[at + 2].unicode(), u'a')) {
            qsizetype close = at + 3;
            while (close < window.size() && isBlank(window[close].unicode())) {
                ++close;
            }
            if (close < window.size() && window[close] == u'>') {
                end = at;
                break;
            }
        }
        // Another `<a` ends the content too, so an unclosed anchor does not take in the text of
        // the next one.
        if (opensElement(window, at, u"a")) {
            end = at;
            break;
        }
    }
    const QStringView content = window.first(end);
    QString out;
    out.reserve(content.size());
    qsizetype copied = 0;
    for (qsizetype open = content.indexOf(u'<'); open >= 0; open = content.indexOf(u'<', open)) {
        const qsizetype close = content.indexOf(u'>', open + 1);
        // A `<` with no `>` behind it is no tag; it and what follows are kept as text by the last
        // append.
        if (close < 0) {
            break;
        }
        out.append(content.sliced(copied, open - copied));
        // The space separates words that only a tag kept apart. `Annual <b>report</b>` becomes
        // "Annual", two spaces, "report" and a space, which are left for the caller to tidy.
        out.append(u' ');
        copied = close + 1;
        open = close + 1;
    }
    out.append(content.sliced(copied));
    return out;
}

}  // namespace brimvale::WebPageLinkExtractor::markup
