#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace brimvale::WebPageLinkExtractor {

// The page scanner's reading of markup in one pass over the text, with no regular expression:
// what the scanner's patterns always meant (case-insensitive as Unicode folds letters, so "K"
// may be the Kelvin sign and "s" the long s; word boundaries and blanks as PCRE reads them with
// Unicode properties), at a cost linear in the page for every unclosed tag, quote and comment.
namespace markup {

// The page with every comment, script and style element each replaced by one blank. An
// element whose end never comes stays as it is; a page with nothing hidden comes back shared.
QString withoutHiddenContent(const QString& html);

// The text between the first <title ...> and its </title>, when both are there.
std::optional<QStringView> title(QStringView text);

// The tags the scanner reads, in the order of kTagNames.
inline constexpr std::array<QStringView, 10> kTagNames{u"a",     u"img",    u"source", u"video", u"audio",
                                                       u"embed", u"object", u"link",   u"base",  u"meta"};

// A tag taken as one of kTagNames that the scanner then does not read.
inline constexpr int kUnreadTag = -1;

struct Tag {
    int name = 0;           // an index into kTagNames, or kUnreadTag
    QStringView attributes; // between the name and the ">" (quotes may hold ">")
    qsizetype end = 0;      // just after the ">"
};

// The tags of kTagNames in the order they stand. A "<" whose tag never ends (no ">" outside
// quotes, or a quote that never closes) is passed over, and the search goes on after it.
class TagReader {
public:
    explicit TagReader(QStringView text);
    std::optional<Tag> next();

private:
    QStringView text_;
    qsizetype at_ = 0;
    qsizetype lastClose_;
    qsizetype lastDouble_;
    qsizetype lastSingle_;
    std::vector<bool> failed_;  // places outside quotes that a reading passed before it failed
};

// Every name="value" (or 'value', or value, or a bare name) in a tag's attribute text, as
// written: the name not lower-cased, the value neither decoded nor trimmed.
void forEachAttribute(QStringView text, const std::function<void(QStringView name, QStringView value)>& visit);

// The text of an anchor that ends at `from`: up to its </a> or the next <a, within 2,000
// characters, with the tags in it each made one blank.
QString anchorContent(QStringView text, qsizetype from);

}  // namespace markup

}  // namespace brimvale::WebPageLinkExtractor
