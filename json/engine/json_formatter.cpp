/*
 * Prints a document, or the subtree below one node, as JSON text while recording where each token
 * lies. The formatter walks the node table with its own stack of open containers and sends all
 * output through a Writer, which builds UTF-8 bytes but counts positions in UTF-16 units. That
 * lets the token offsets fit the QString made from the bytes at the end. Strings that need quoting
 * share one escaping routine, with the formatter and the free quoting functions alike.
 */
#include "json/engine/json_formatter.h"

#include <algorithm>

namespace brimvale {
namespace {

constexpr std::uint64_t kFormatCancellationInterval = 4096;

// Counts without decoding: continuation bytes (0x80 to 0xBF) add nothing, a lead byte adds one,
// and a lead byte of 0xF0 or above adds two for a surrogate pair. So C3 A9 counts 1 and F0 9F 98
// 80 counts 2. The input must be well-formed UTF-8 for the count to match the QString.
qint64 utf16UnitsOf(std::string_view utf8) {
    qint64 units = 0;
    for (const char each : utf8) {
        const auto byte = static_cast<unsigned char>(each);
        if (byte < 0x80 || byte >= 0xC0) {
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

bool needsEscapes(std::string_view utf8) {
    return std::any_of(utf8.begin(), utf8.end(), [](char each) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed and would
        // pass for control characters.
        const auto byte = static_cast<unsigned char>(each);
        return byte < 0x20 || byte == '"' || byte == '\\';
    });
}

// Appends the literal of `utf8` to `out`; returns its length in UTF-16 units.
qint64 appendQuoted(std::string& out, std::string_view utf8) {
    out += '"';
    if (!needsEscapes(utf8)) {
        out.append(utf8);
        out += '"';
        return utf16UnitsOf(utf8) + 2;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    // Taken after the opening quote, so the slice measured at the end holds the body and the
    // closing quote, and the 1 added there is the opening one. For a, line feed, b the slice is
    // a\nb" with 5 units, giving 6.
    const std::size_t before = out.size();
    for (const char each : utf8) {
        const auto byte = static_cast<unsigned char>(each);
        switch (byte) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    out += each;
                }
        }
    }
    out += '"';
    return utf16UnitsOf(std::string_view(out).substr(before)) + 1;
}

// One call's output: the bytes, the running UTF-16 location and the tokens.
class Writer {
public:
    // The token table belongs to the caller and must outlive the writer; a null table turns
    // recording off.
    Writer(bool recordTokens, std::vector<JSONSyntaxToken>* tokens) : record_(recordTokens && tokens), tokens_(tokens) {}

    std::string out;

    // Adds one unit per byte, so text beyond ASCII must go through token() or quoted(), or later
    // token offsets would drift.
    void ascii(std::string_view text) {
        out.append(text);
        location_ += static_cast<qint64>(text.size());
    }
    void asciiChar(char c) {
        out += c;
        ++location_;
    }
    void token(JSONSyntaxToken::Kind kind, std::string_view text) {
        const qint64 start = location_;
        out.append(text);
        location_ += utf16UnitsOf(text);
        mark(kind, start);
    }
    void quoted(JSONSyntaxToken::Kind kind, std::string_view utf8) {
        const qint64 start = location_;
        location_ += appendQuoted(out, utf8);
        mark(kind, start);
    }

private:
    // Must run after `location_` has moved past the text, as the length is the difference from
    // `start`.
    void mark(JSONSyntaxToken::Kind kind, qint64 start) {
        if (record_) {
            tokens_->push_back(JSONSyntaxToken{kind, start, location_ - start});
        }
    }

    bool record_;
    std::vector<JSONSyntaxToken>* tokens_;
    qint64 location_ = 0;
};

// An open container. Unsorted children are walked through the table (`next` is the next child's
// node index); sorted ones from their list (`next` is the position in it).
struct Frame {
    int node;
    int end;
    bool isObject;
    std::vector<int> sorted;
    int next;
    bool started = false;
};

JSONSyntaxToken::Kind tokenKindOf(JSONNode::Kind kind) {
    switch (kind) {
        case JSONNode::Kind::number:
            return JSONSyntaxToken::Kind::number;
        case JSONNode::Kind::boolean:
            return JSONSyntaxToken::Kind::boolean;
        case JSONNode::Kind::null:
            return JSONSyntaxToken::Kind::null;
        default:
            return JSONSyntaxToken::Kind::string;
    }
}

}  // namespace

// twoSpaces doubles as the fallback for a value outside the enumerators.
QString jsonIndentStyleName(JSONIndentStyle style) {
    switch (style) {
        case JSONIndentStyle::fourSpaces:
            return QStringLiteral("fourSpaces");
        case JSONIndentStyle::tab:
            return QStringLiteral("tab");
        case JSONIndentStyle::twoSpaces:
            break;
    }
    return QStringLiteral("twoSpaces");
}

// Compares against jsonIndentStyleName, so both directions agree; the match is exact, including
// case. A new style has to join this list too, or its name won't be found.
std::optional<JSONIndentStyle> jsonIndentStyleNamed(const QString& name) {
    for (const auto style : {JSONIndentStyle::twoSpaces, JSONIndentStyle::fourSpaces, JSONIndentStyle::tab}) {
        if (jsonIndentStyleName(style) == name) {
            return style;
        }
    }
    return std::nullopt;
}

// Keeps open containers on a heap-allocated stack instead of recursing, so deep nesting doesn't
// use up the call stack. `root` may be any node; its own key isn't written.
std::string JSONFormatter::formatUtf8(const JSONDocument& document, const JSONFormatOptions& options, int root,
                                      bool recordTokens, std::vector<JSONSyntaxToken>* tokens,
                                      const CancellationToken* cancel) {
    Writer writer(recordTokens, tokens);
    const std::string unit = options.indent == JSONIndentStyle::tab          ? std::string("\t")
                             : options.indent == JSONIndentStyle::fourSpaces ? std::string(4, ' ')
                                                                            : std::string(2, ' ');
    // Indentation strings are built once per level and reused; level 0 is the empty string.
    std::vector<std::string> indentation{std::string()};
    const auto newLine = [&](std::size_t level) {
        while (indentation.size() <= level) {
            indentation.push_back(indentation.back() + unit);
        }
        writer.asciiChar('\n');
        writer.ascii(indentation[level]);
    };
    const auto frameOf = [&](int node) {
        const JSONNode& each = document.node(node);
        Frame frame{node, each.end, each.kind == JSONNode::Kind::object, {}, node + 1};
        if (options.sortKeys && frame.isObject) {
            frame.sorted = document.childIndices(node);
            // Keys compare by UTF-8 bytes, so "B" comes before "a" and "10" before "2". The stable
            // sort keeps duplicate keys in document order.
            std::stable_sort(frame.sorted.begin(), frame.sorted.end(),
                             [&document](int a, int b) { return document.key(a) < document.key(b); });
            frame.next = 0;
        }
        return frame;
    };
    std::vector<Frame> stack;
    const auto writeValue = [&](int index) {
        const JSONNode& node = document.node(index);
        switch (node.kind) {
            case JSONNode::Kind::object:
            case JSONNode::Kind::array: {
                const bool isObject = node.kind == JSONNode::Kind::object;
                // Empty containers are written whole and get no frame, so they stay on one line as
                // {} or [].
                if (node.childCount == 0) {
                    writer.ascii(isObject ? "{}" : "[]");
                    return;
                }
                writer.asciiChar(isObject ? '{' : '[');
                stack.push_back(frameOf(index));
                return;
            }
            case JSONNode::Kind::string: {
                // Strings whose decoding lost an unpaired surrogate are written from their
                // original token, quotes included, so the escape survives formatting.
                const auto literal = document.literals().find(index);
                if (literal != document.literals().end()) {
                    writer.token(JSONSyntaxToken::Kind::string, literal->second);
                } else {
                    writer.quoted(JSONSyntaxToken::Kind::string, document.value(index));
                }
                return;
            }
            default:
                writer.token(tokenKindOf(node.kind), document.value(index));
        }
    };
    writer.out.reserve(static_cast<std::size_t>(document.size()) * 32);
    if (recordTokens && tokens != nullptr) {
        tokens->reserve(static_cast<std::size_t>(document.size()));
    }
    // A scalar root or an empty container leaves the stack empty, and the loop below doesn't run.
    writeValue(root);
    std::uint64_t steps = 0;
    while (!stack.empty()) {
        ++steps;
        if (cancel != nullptr && steps % kFormatCancellationInterval == 0) {
            cancel->throwIfCancelled();
        }
        Frame& frame = stack.back();
        const bool sorted = options.sortKeys && frame.isObject;
        const bool hasChild = sorted ? frame.next < static_cast<int>(frame.sorted.size()) : frame.next < frame.end;
        if (hasChild) {
            const int child = sorted ? frame.sorted[static_cast<std::size_t>(frame.next)] : frame.next;
            // Advances before the child is written, because writeValue may push a frame and
            // reallocate the stack, which would leave `frame` dangling. Nothing may use `frame`
            // after that call.
            frame.next = sorted ? frame.next + 1 : document.node(child).end;
            if (frame.started) {
                writer.asciiChar(',');
            }
            frame.started = true;
            if (!options.minify) {
                // The open containers, this one included, give the depth: a child of the root
                // container gets level 1. The closing bracket's line break comes after the pop and
                // so lines up with the line that opened it.
                newLine(stack.size());
            }
            if (frame.isObject) {
                const auto literal = document.keyLiterals().find(child);
                if (literal != document.keyLiterals().end()) {
                    writer.token(JSONSyntaxToken::Kind::key, literal->second);
                } else {
                    writer.quoted(JSONSyntaxToken::Kind::key, document.key(child));
                }
                writer.ascii(options.minify ? ":" : ": ");
            }
            writeValue(child);
            continue;
        }
        // Copied out first, since pop_back destroys the frame.
        const bool isObject = frame.isObject;
        stack.pop_back();
        if (!options.minify) {
            newLine(stack.size());
        }
        writer.asciiChar(isObject ? '}' : ']');
    }
    // `out` is a member of a local, so without the move it would be copied.
    return std::move(writer.out);
}

JSONFormattedText JSONFormatter::format(const JSONDocument& document, const JSONFormatOptions& options, int root,
                                        bool recordTokens, const CancellationToken* cancel) {
    JSONFormattedText result;
    // Tokens go straight into the result; their UTF-16 offsets match the text converted on the
    // next line.
    const std::string utf8 = formatUtf8(document, options, root, recordTokens, &result.tokens, cancel);
    result.text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return result;
}

std::string quotedJSONString(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    appendQuoted(out, utf8);
    return out;
}

QString quotedJSONString(const QString& text) {
    // Held in a named variable because the view passed on points into its bytes.
    const QByteArray utf8 = text.toUtf8();
    const std::string quoted = quotedJSONString(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return QString::fromUtf8(quoted.data(), static_cast<qsizetype>(quoted.size()));
}

}  // namespace brimvale
