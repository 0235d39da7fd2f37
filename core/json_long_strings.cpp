#include "core/json_long_strings.h"

#include "core/json.h"
#include "core/json_plain_text.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace brimvale::json::detail {
namespace {

// Shorter strings cost nlohmann less than a stand-in and a second pass cost here.
constexpr std::size_t kLiftedLength = 1024;

QString invalidJsonAt(qsizetype byte) {
    return QStringLiteral("The data is not valid JSON (error at byte %1).").arg(byte);
}

bool isWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What one string of the text holds, from the byte after its opening quote.
struct StringScan {
    std::size_t end = 0;  // its closing quote, or the text's size when it has none
    bool liftable = true;
    bool holdsEscapedZero = false;
};

// Finds the closing quote and decides whether the string can bypass nlohmann. Only printable
// ASCII, DEL and complete two-character escapes keep it liftable; anything else is left for
// nlohmann to check or reject.
StringScan scanString(const char* text, std::size_t size, std::size_t from) {
    StringScan scan;
    std::size_t i = from;
    while (i < size) {
        // Runs of plain characters are skipped whole.
        i += plainTextRun(std::string_view(text + i, size - i));
        if (i >= size) {
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"') {
            scan.end = i;
            return scan;
        }
        if (c == '\0') {
            // Positions count from 1, as nlohmann's do: a zero at index 4 is reported as byte 5.
            throw JsonError(invalidJsonAt(static_cast<qsizetype>(i) + 1));
        }
        if (c == '\\') {
            if (i + 1 >= size) {
                break;
            }
            const char escaped = text[i + 1];
            if (escaped == '\0') {
                throw JsonError(invalidJsonAt(static_cast<qsizetype>(i) + 2));
            }
            if (escaped == 'u') {
                // \u escapes are left to nlohmann, which checks their surrogates.
                scan.liftable = false;
                // One such escape anywhere, in a name too, stops all lifting later. The length is
                // clipped because the text may end inside the escape.
                scan.holdsEscapedZero =
                    scan.holdsEscapedZero ||
                    std::string_view(text + i + 2, std::min<std::size_t>(4, size - i - 2)) ==
                        std::string_view("0000");
            } else if (std::string_view("\"\\/bfnrt").find(escaped) == std::string_view::npos) {
                scan.liftable = false;
            }
            i += 2;
            continue;
        }
        if (c < 0x20 || c >= 0x80) {
            // Control characters are an error and other bytes need checking as UTF-8: nlohmann's.
            scan.liftable = false;
        }
        ++i;
    }
    // The text ended before a closing quote. Nothing is lifted from here, and nlohmann reports the
    // error.
    scan.end = size;
    scan.liftable = false;
    return scan;
}

// Undoes the escapes of a liftable string. For a\nb it appends "a", then a newline, and continues
// at index 3 with "b". The result is never longer than the input, so one reservation is enough.
std::string unescaped(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        const std::size_t slash = raw.find('\\', i);
        if (slash == std::string_view::npos) {
            text.append(raw.substr(i));
            break;
        }
        text.append(raw.substr(i, slash - i));
        // A character after the backslash is certain to exist, because scanString() lifts only
        // strings whose escapes are complete.
        switch (raw[slash + 1]) {
            case 'b':
                text += '\b';
                break;
            case 'f':
                text += '\f';
                break;
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 't':
                text += '\t';
                break;
            default:  // '"', '\\' and '/' stand for themselves
                text += raw[slash + 1];
                break;
        }
        i = slash + 2;
    }
    return text;
}

std::optional<std::size_t> standInIndex(const std::string& text) {
    if (text.size() < 2 || text[0] != '\0') {
        return std::nullopt;
    }
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), index);
    // Digits must fill the rest of the string, so zero, '1', 'x' is not an index.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return index;
}

template <typename Json>
void putBackInto(Json& value, const LiftedStrings& lifted, std::vector<bool>& used, bool& exact) {
    switch (value.type()) {
        case nlohmann::json::value_t::object:
        case nlohmann::json::value_t::array:
            for (auto& element : value) {
                putBackInto(element, lifted, used, exact);
            }
            return;
        case nlohmann::json::value_t::string: {
            auto& text = value.template get_ref<std::string&>();
            const std::optional<std::size_t> index = standInIndex(text);
            if (!index) {
                return;
            }
            if (*index >= lifted.raw.size() || used[*index]) {
                exact = false;
                return;
            }
            used[*index] = true;
            // The index selects the string because nlohmann::json visits members in key order,
            // which may differ from their order in the text.
            text = unescaped(lifted.raw[*index]);
            return;
        }
        default:
            return;
    }
}

template <typename Json>
bool putBackAll(Json& value, const LiftedStrings& lifted) {
    std::vector<bool> used(lifted.raw.size(), false);
    bool exact = true;
    putBackInto(value, lifted, used, exact);
    return exact && std::find(used.begin(), used.end(), false) == used.end();
}

}  // namespace

LiftedStrings liftLongStrings(const QByteArray& utf8) {
    const char* const text = utf8.constData();
    const auto size = static_cast<std::size_t>(utf8.size());
    struct Span {
        std::size_t from;
        std::size_t to;
    };
    std::vector<Span> spans;
    bool holdsEscapedZero = false;
    int depth = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        // nlohmann takes a zero byte outside a string for the end of the input, so without this
        // check anything after it would be ignored.
        if (c == '\0') {
            throw JsonError(invalidJsonAt(static_cast<qsizetype>(i) + 1));
        }
        if (c == '"') {
            const StringScan scan = scanString(text, size, i + 1);
            holdsEscapedZero = holdsEscapedZero || scan.holdsEscapedZero;
            // The length counts raw bytes, so an escape such as \n counts as two.
            if (scan.liftable && scan.end - (i + 1) >= kLiftedLength) {
                std::size_t next = scan.end + 1;
                // JSON allows whitespace between a name and its colon, so the next real character
                // decides.
                while (next < size && isWhitespace(text[next])) {
                    ++next;
                }
                // A string before a colon is a member's name, which stays.
                if (next >= size || text[next] != ':') {
                    spans.push_back({i + 1, scan.end});
                }
            }
            // Continues after the closing quote, so brackets inside strings do not count as
            // nesting. Without a closing quote this ends the loop.
            i = scan.end;
        } else if (c == '[' || c == '{') {
            // The 512th open container passes and the 513th throws.
            if (++depth > kMaxDepth) {
                throw JsonError(
                    QStringLiteral("The data is nested more than %1 levels deep.").arg(kMaxDepth));
            }
        } else if (c == ']' || c == '}') {
            // An unmatched bracket takes depth below zero; the parser stops there with an error.
            --depth;
        }
    }
    LiftedStrings lifted;
    if (spans.empty() || holdsEscapedZero) {
        return lifted;
    }
    std::size_t at = 0;
    for (std::size_t n = 0; n < spans.size(); ++n) {
        lifted.text.append(text + at, static_cast<qsizetype>(spans[n].from - at));
        lifted.text.append("\\u0000");
        lifted.text.append(QByteArray::number(static_cast<qulonglong>(n)));
        lifted.raw.emplace_back(text + spans[n].from, spans[n].to - spans[n].from);
        at = spans[n].to;
    }
    lifted.text.append(text + at, static_cast<qsizetype>(size - at));
    return lifted;
}

bool putBack(nlohmann::json& value, const LiftedStrings& lifted) {
    return putBackAll(value, lifted);
}

bool putBack(nlohmann::ordered_json& value, const LiftedStrings& lifted) {
    return putBackAll(value, lifted);
}

}  // namespace brimvale::json::detail
