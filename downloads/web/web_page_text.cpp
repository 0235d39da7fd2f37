/*
 * Turns fetched page bytes into text and reads links, attributes and references out of it. Each
 * public function stands alone and can be called in any order; parseAttributes is the one that
 * builds on another, passing each value through decodeEntities, which in turn uses the entity
 * table and scalarFrom. The patterns and the table are static, built on first use and not changed
 * afterwards.
 */
#include "downloads/web/web_page_text.h"

#include "platform/text/charset_decoder.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace brimvale::WebPageLinkExtractor {

namespace {

// Unicode properties let \s match blanks beyond ASCII, such as the no-break space, so one beside
// an "=" is skipped like a plain space.
constexpr QRegularExpression::PatternOptions kPageOptions = QRegularExpression::CaseInsensitiveOption |
                                                            QRegularExpression::DotMatchesEverythingOption |
                                                            QRegularExpression::UseUnicodePropertiesOption;

// Matches both <meta charset="utf-8"> and the longer form with content="text/html; charset=utf-8";
// group 1 is "utf-8" in each. Excluding ">" keeps the search inside one tag.
const QRegularExpression& metaCharsetPattern() {
    static const QRegularExpression pattern(QStringLiteral("<meta[^>]+charset\\s*=\\s*[\"']?([a-z0-9_\\-]+)"),
                                            kPageOptions);
    return pattern;
}

// Group 1 is the name and at most one of groups 2 (double quotes), 3 (single quotes) and 4 (no
// quotes) holds the value. A bare name sets none of them. Names exclude "/", so the slash that
// closes a tag is not read as an attribute.
const QRegularExpression& attributePattern() {
    static const QRegularExpression pattern(
        QStringLiteral("([^\\s\"'<>/=]+)(?:\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'<>`]+)))?"), kPageOptions);
    return pattern;
}

// Keys must be lower case, because decodeEntities lower-cases a name before looking it up.
const QHash<QString, QString>& namedEntities() {
    static const QHash<QString, QString> table{{"amp", "&"},   {"lt", "<"},    {"gt", ">"},
                                               {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    return table;
}

QString lenientUtf8(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

// A line feed is not included: its Unicode category is control, not space separator.
bool isHorizontalSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Gives nothing for digits that do not parse, for surrogates and for values above 0x10FFFF, so
// that the caller leaves the reference as written. "41" with radix 16 gives 65; "D800" gives
// nothing.
std::optional<char32_t> scalarFrom(const QString& digits, int radix) {
    QString text = digits;
    // After a minus sign only zero is accepted: "-0" gives 0 and "-5" gives nothing.
    if (text.startsWith(u'-')) {
        text.remove(0, 1);
        bool ok = false;
        const uint value = text.toUInt(&ok, radix);
        return ok && value == 0 && !text.startsWith(u'+') ? std::optional<char32_t>(0) : std::nullopt;
    }
    if (text.isEmpty() || (text.startsWith(u'+') && text.size() == 1)) {
        return std::nullopt;
    }
    bool ok = false;
    const uint value = text.toUInt(&ok, radix);
    if (!ok || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return char32_t(value);
}

}  // namespace

// Collects the declared names first and then tries them in order; a name for which decodeCharset
// gives nothing simply yields to the next step.
QString decodePageText(const QByteArray& body, const std::optional<QString>& contentType) {
    QStringList candidates;
    if (contentType) {
        const qsizetype at = contentType->indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
        if (at >= 0) {
            // Skips the eight characters of "charset=". From text/html; charset="utf-8"; x=y this
            // leaves "utf-8"; x=y, which is then cut at the semicolon and stripped of quotes and
            // blanks to utf-8.
            QString name = contentType->mid(at + 8);
            const qsizetype semicolon = name.indexOf(u';');
            if (semicolon >= 0) {
                name.truncate(semicolon);
            }
            while (!name.isEmpty() && QStringLiteral("\"' ").contains(name.front())) {
                name.remove(0, 1);
            }
            while (!name.isEmpty() && QStringLiteral("\"' ").contains(name.back())) {
                name.chop(1);
            }
            candidates.append(name);
        }
    }
    // The charset is not known yet, so the first 4096 bytes are read leniently: bytes that are not
    // UTF-8 become replacement characters and the ASCII letters of a <meta> tag still match. A
    // declaration that starts later is not seen.
    const QRegularExpressionMatch declared = metaCharsetPattern().match(lenientUtf8(body.left(4096)));
    if (declared.hasMatch()) {
        candidates.append(declared.captured(1));
    }
    for (const QString& name : candidates) {
        if (name.isEmpty()) {
            continue;
        }
        if (std::optional<QString> text = decodeCharset(body, name)) {
            return *text;
        }
    }
    if (std::optional<QString> text = decodeCharset(body, QStringLiteral("UTF-8"))) {
        return *text;
    }
    if (std::optional<QString> text = decodeCharset(body, QStringLiteral("windows-1252"))) {
        return *text;
    }
    return lenientUtf8(body);
}

// One pass from left to right whose output is not read again, so "&amp;lt;" becomes "&lt;" and not
// "<".
QString decodeEntities(const QString& text) {
    if (!text.contains(u'&')) {
        return text;
    }
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'&') {
            result.append(text[i]);
            ++i;
            continue;
        }
        // The window counts the "&" itself, so a name can have at most ten characters before its
        // semicolon. This bounds the work for each "&" in a text without semicolons.
        const QString window = text.mid(i, 12);
        const qsizetype semicolon = window.indexOf(u';');
        if (semicolon < 0) {
            result.append(u'&');
            ++i;
            continue;
        }
        const QString name = window.mid(1, semicolon - 1);
        const auto named = namedEntities().find(name.toLower());
        if (named != namedEntities().end()) {
            result.append(*named);
            i += semicolon + 1;
            continue;
        }
        if (name.startsWith(u'#')) {
            const QString number = name.mid(1);
            const bool hex = number.toLower().startsWith(u'x');
            const std::optional<char32_t> scalar = scalarFrom(hex ? number.mid(1) : number, hex ? 16 : 10);
            if (scalar) {
                result.append(QString::fromUcs4(&*scalar, 1));
                i += semicolon + 1;
                continue;
            }
        }
        // Only the "&" is written and the scan moves on by one character, so a real reference
        // inside the same window is still found: in "a & b &lt;" the first "&" stays and "&lt;"
        // becomes "<".
        result.append(u'&');
        ++i;
    }
    return result;
}

QMap<QString, QString> parseAttributes(const QString& attributeText) {
    QMap<QString, QString> attributes;
    QRegularExpressionMatchIterator matches = attributePattern().globalMatch(attributeText);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString name = match.captured(1).toLower();
        if (attributes.contains(name)) {
            continue;
        }
        QString raw;
        for (int group = 2; group <= 4; ++group) {
            // A group that took no part in the match starts at -1, which tells a missing group
            // from an empty quoted value such as alt="".
            if (match.capturedStart(group) >= 0) {
                raw = match.captured(group);
                break;
            }
        }
        // Decoding comes before trimming, so a blank written as "&#32;" at either end is removed
        // too.
        attributes.insert(name, decodeEntities(raw).trimmed());
    }
    return attributes;
}

std::optional<QString> bestSrcsetCandidate(const QString& srcset) {
    if (srcset.isEmpty()) {
        return std::nullopt;
    }
    std::optional<QString> best;
    double bestScore = 0;
    qsizetype i = 0;
    const qsizetype n = srcset.size();
    while (i < n) {
        while (i < n && (srcset[i].isSpace() || srcset[i] == u',')) {
            ++i;
        }
        if (i >= n) {
            break;
        }
        const qsizetype start = i;
        // The address runs to the next blank, not to the next comma, so commas inside an address
        // such as "img,1.jpg 1x" survive.
        while (i < n && !srcset[i].isSpace()) {
            ++i;
        }
        QString address = srcset.mid(start, i - start);
        QString descriptor;
        // A comma right after the address ends the candidate without a descriptor: "a.jpg, b.jpg
        // 2x" gives a.jpg the default score 1 and b.jpg the score 2.
        if (address.endsWith(u',')) {
            while (address.endsWith(u',')) {
                address.chop(1);
            }
        } else {
            const qsizetype from = i;
            while (i < n && srcset[i] != u',') {
                ++i;
            }
            descriptor = srcset.mid(from, i - from);
            while (!descriptor.isEmpty() && isHorizontalSpace(descriptor.front())) {
                descriptor.remove(0, 1);
            }
            while (!descriptor.isEmpty() && isHorizontalSpace(descriptor.back())) {
                descriptor.chop(1);
            }
            descriptor = descriptor.toLower();
        }
        if (address.isEmpty()) {
            continue;
        }
        // Widths and densities share one scale: "800w" scores 800 and "2x" scores 2. A missing or
        // unreadable descriptor scores 1.
        double score = 1;
        const QStringList pieces = descriptor.split(u' ', Qt::SkipEmptyParts);
        if (!pieces.isEmpty()) {
            const QString last = pieces.last();
            if (last.endsWith(u'w') || last.endsWith(u'x')) {
                bool ok = false;
                const double value = last.chopped(1).toDouble(&ok);
                score = ok ? value : 1;
            }
        }
        // The first candidate is taken whatever its score, even 0; after that only a strictly
        // larger one replaces it, so the earliest wins a tie.
        if (!best || score > bestScore) {
            best = address;
            bestScore = score;
        }
    }
    return best;
}

std::optional<QUrl> resolveLink(const QString& reference, const QUrl& base) {
    const QString text = reference.trimmed();
    if (text.isEmpty() || text.startsWith(u'#')) {
        return std::nullopt;
    }
    const QString lower = text.toLower();
    for (const char* prefix : {"javascript:", "mailto:", "data:", "tel:", "blob:", "about:", "sms:"}) {
        if (lower.startsWith(QLatin1String(prefix))) {
            return std::nullopt;
        }
    }
    // Strict parsing refuses a raw blank, as in "a b.zip". The second try percent-encodes the text
    // but keeps the characters that give an address its structure, which makes it "a%20b.zip".
    QUrl relative(text, QUrl::StrictMode);
    if (!relative.isValid()) {
        relative = QUrl(QString::fromLatin1(QUrl::toPercentEncoding(text, "-._~!$&'()*+,;=:/?@")), QUrl::StrictMode);
        if (!relative.isValid()) {
            return std::nullopt;
        }
    }
    QUrl absolute = base.resolved(relative);
    const QString scheme = absolute.scheme().toLower();
    // Checked after resolving, since a relative reference takes its scheme and host from the base.
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || absolute.host().isEmpty()) {
        return std::nullopt;
    }
    absolute.setFragment(QString());
    absolute = absolute.adjusted(QUrl::RemoveFragment);
    if (!absolute.isValid()) {
        return std::nullopt;
    }
    return absolute;
}

std::optional<QString> collapseWhitespace(const QString& text) {
    // Most texts are collapsed already: they come back shared, with nothing copied.
    bool collapsed = !text.isEmpty() && !text.front().isSpace() && !text.back().isSpace();
    // Reading text[i + 1] stays in range: the last character is known not to be a space, so a
    // space always has a neighbour after it.
    for (qsizetype i = 0; collapsed && i < text.size(); ++i) {
        const QChar c = text[i];
        collapsed = !c.isSpace() || (c == u' ' && !text[i + 1].isSpace());
    }
    if (collapsed) {
        return text;
    }
    QString result;
    result.reserve(text.size());
    bool pendingBlank = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            // A run of blanks is only remembered here and written as one space before the next
            // visible character. Blanks at the start and end are therefore dropped, and a text of
            // blanks alone leaves the result empty.
            pendingBlank = !result.isEmpty();
            continue;
        }
        if (pendingBlank) {
            result.append(u' ');
            pendingBlank = false;
        }
        result.append(c);
    }
    if (result.isEmpty()) {
        return std::nullopt;
    }
    return result;
}

}  // namespace brimvale::WebPageLinkExtractor
