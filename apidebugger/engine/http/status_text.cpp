/*
 * Maps an HTTP status code to a short English phrase. statusText looks in two tables that share no
 * code: the first holds phrases ready for display, the second lower-case ones that are capitalised
 * on the way out. A code in neither gets the name of its class from statusClassName, so there is
 * always an answer. isStatusClassName tells such class names apart from specific phrases.
 */
#include "apidebugger/engine/http/status_text.h"

#include <QHash>
#include <QStringList>

namespace brimvale {

namespace {

const QHash<int, QString>& commonReasons() {
    // Built on the first call and then shared, so callers get a reference and no copy.
    static const QHash<int, QString> table{
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "No Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {409, "Conflict"},
        {422, "Unprocessable Content"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    };
    return table;
}

// The IANA registry's phrases for the codes the table above leaves out.
const QHash<int, QString>& registeredReasons() {
    // Entries can stay in lower case because statusText passes them through capitalizedWords. A
    // phrase that needs other capitals, such as "OK", belongs in the table above.
    static const QHash<int, QString> table{
        {100, "continue"},
        {101, "switching protocols"},
        {102, "processing"},
        {103, "early hints"},
        {203, "non-authoritative information"},
        {205, "reset content"},
        {206, "partial content"},
        {207, "multi-status"},
        {208, "already reported"},
        {226, "im used"},
        {300, "multiple choices"},
        {305, "use proxy"},
        {402, "payment required"},
        {406, "not acceptable"},
        {407, "proxy authentication required"},
        {408, "request timeout"},
        {410, "gone"},
        {411, "length required"},
        {412, "precondition failed"},
        {413, "content too large"},
        {414, "uri too long"},
        {415, "unsupported media type"},
        {416, "range not satisfiable"},
        {417, "expectation failed"},
        {418, "i'm a teapot"},
        {421, "misdirected request"},
        {423, "locked"},
        {424, "failed dependency"},
        {425, "too early"},
        {426, "upgrade required"},
        {428, "precondition required"},
        {431, "request header fields too large"},
        {451, "unavailable for legal reasons"},
        {501, "not implemented"},
        {505, "http version not supported"},
        {506, "variant also negotiates"},
        {507, "insufficient storage"},
        {508, "loop detected"},
        {510, "not extended"},
        {511, "network authentication required"},
    };
    return table;
}

QString capitalizedWords(const QString& text) {
    QString out = text.toLower();
    bool startOfWord = true;
    for (QChar& c : out) {
        // Whitespace alone starts a new word: "non-authoritative information" becomes
        // "Non-authoritative Information", and "http version not supported" starts with "Http".
        if (c.isSpace()) {
            startOfWord = true;
        } else if (startOfWord) {
            c = c.toUpper();
            startOfWord = false;
        }
    }
    return out;
}

}  // namespace

QString statusText(int code) {
    // Both calls return the same static table, which is what makes comparing the two iterators
    // valid.
    if (const auto found = commonReasons().constFind(code); found != commonReasons().constEnd()) {
        return *found;
    }
    if (const auto found = registeredReasons().constFind(code); found != registeredReasons().constEnd()) {
        return capitalizedWords(*found);
    }
    return QString::fromUtf8(statusClassName(code));
}

const char* statusClassName(int code) {
    // Integer division groups the codes: 599 gives 5, while 0 and 99 give 0 and end up as
    // "Unknown".
    switch (code / 100) {
    case 1:
        return QT_TRANSLATE_NOOP("Localizable", "Informational");
    case 2:
        return QT_TRANSLATE_NOOP("Localizable", "Success");
    case 3:
        return QT_TRANSLATE_NOOP("Localizable", "Redirection");
    case 4:
        return QT_TRANSLATE_NOOP("Localizable", "Client Error");
    case 5:
        return QT_TRANSLATE_NOOP("Localizable", "Server Error");
    default:
        return QT_TRANSLATE_NOOP("Localizable", "Unknown");
    }
}

bool isStatusClassName(const QString& text) {
    // One sample code per class, with 0 standing for "Unknown". A class added to statusClassName
    // needs a sample here too, or its name is not recognised.
    for (const int code : {100, 200, 300, 400, 500, 0}) {
        // Compares with the English names exactly, including case, so a translated name does not
        // match.
        if (text == QLatin1String(statusClassName(code))) {
            return true;
        }
    }
    return false;
}

}  // namespace brimvale
