/*
 * Checks the formatter and parser in two ways: against expected texts written out by hand, and
 * against two outside programs, jq for the printed form and Python's json module for what counts
 * as valid. The hand-written cases go through parsed() and formatted(), so a text the parser
 * refuses shows up as a failure there. The comparisons draw random texts from DocumentGenerator,
 * whose fixed seeds make a failing run repeatable with the same standard library. They start
 * /usr/bin/jq and /usr/bin/python3, and fail where these cannot be run.
 */
#include "json/engine/json_formatter.h"

#include "json/engine/json_formatted_output.h"

#include "core/text_measures.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <random>

namespace brimvale {
namespace {

// ADD_FAILURE rather than an ASSERT, since gtest's ASSERT macros return nothing and cannot stand
// in a function that returns a value. The test is marked failed but goes on with a default
// document.
JSONDocument parsed(std::string_view text) {
    auto result = JSONDocument::parse(text);
    if (!std::holds_alternative<JSONDocument>(result)) {
        ADD_FAILURE() << "failed: " << text;
        return {};
    }
    // The document is moved out of the variant, not copied; the larger tests pass arrays of
    // 400,000 elements through here.
    return std::get<JSONDocument>(std::move(result));
}

std::string formatted(std::string_view text, JSONFormatOptions options) {
    return JSONFormatter::format(parsed(text), options).text.toStdString();
}

// The last member is an empty object, which must stay {} without a line break even when indented.
// A bare scalar gets no indentation at all.
TEST(JSONFormatter, PrintsEachIndentMinifiedAndSorted) {
    const char* text = R"({"b":1,"a":[true,null],"c":{}})";
    EXPECT_EQ(formatted(text, {}),
              "{\n  \"b\": 1,\n  \"a\": [\n    true,\n    null\n  ],\n  \"c\": {}\n}");
    EXPECT_EQ(formatted(text, {.indent = JSONIndentStyle::fourSpaces}),
              "{\n    \"b\": 1,\n    \"a\": [\n        true,\n        null\n    ],\n    \"c\": {}\n}");
    EXPECT_EQ(formatted(text, {.indent = JSONIndentStyle::tab}),
              "{\n\t\"b\": 1,\n\t\"a\": [\n\t\ttrue,\n\t\tnull\n\t],\n\t\"c\": {}\n}");
    EXPECT_EQ(formatted(text, {.minify = true}), R"({"b":1,"a":[true,null],"c":{}})");
    EXPECT_EQ(formatted(text, {.minify = true, .sortKeys = true}), R"({"a":[true,null],"b":1,"c":{}})");
    EXPECT_EQ(formatted("42", {}), "42");
}

// "a" sorts before "aa" as its prefix, and the two "a" members stay in the order 2, 4. In the
// second text the order is U+005B, U+0065, U+0066, U+00E9, so "f" lands between the two spellings
// of é. The array [3,1,2] is left alone, as only members are sorted.
TEST(JSONFormatter, SortsByScalarValuesKeepingEqualKeysInDocumentOrder) {
    EXPECT_EQ(formatted(R"({"aa":1,"a":2,"B":3,"a":4})", {.minify = true, .sortKeys = true}),
              R"({"B":3,"a":2,"a":4,"aa":1})");
    // "e" + U+0301, "f" and "é": a total order by scalars, whatever canonical equivalence says.
    EXPECT_EQ(formatted("{\"\xC3\xA9\":1,\"f\":2,\"e\xCC\x81\":3,\"[\":[3,1,2]}", {.minify = true, .sortKeys = true}),
              "{\"[\":[3,1,2],\"e\xCC\x81\":3,\"f\":2,\"\xC3\xA9\":1}");
}

TEST(JSONFormatter, KeepsTokensEscapesAndLiteralsAsTheyStand) {
    EXPECT_EQ(formatted(R"([1.50,-0,1E+3,123456789012345678901234567890.0])", {.minify = true}),
              "[1.50,-0,1E+3,123456789012345678901234567890.0]");
    EXPECT_EQ(formatted(R"(["a\nb\tc\u0001\/d\u007f\u2028é😀"])", {.minify = true}),
              "[\"a\\nb\\tc\\u0001/d\x7F\xE2\x80\xA8\xC3\xA9\xF0\x9F\x98\x80\"]");
    EXPECT_EQ(formatted(R"({"\udc00x":"\ud800\u0041"})", {.minify = true}), R"({"\udc00x":"\ud800\u0041"})");
}

TEST(JSONFormatter, FormatsASubtreeFromItsOwnBracket) {
    // Node 1 is the object under "a". Its key is left out and its indentation starts at zero, as
    // if it were a document of its own.
    const JSONDocument document = parsed(R"({"a":{"b":[1]}})");
    EXPECT_EQ(JSONFormatter::format(document, {}, 1, false).text, QStringLiteral("{\n  \"b\": [\n    1\n  ]\n}"));
}

TEST(JSONSyntaxTokens, CoverKeysAndScalarsInUtf16Units) {
    using K = JSONSyntaxToken::Kind;
    // The minified text is {"é":"😀"}. The key starts after the brace at 1 and takes 3 units with
    // its quotes; the string starts at 5 and takes 4, two quotes and a surrogate pair. Counting
    // bytes would give 4 and 6 instead.
    const JSONFormattedText emoji =
        JSONFormatter::format(parsed("{\"\xC3\xA9\":\"\xF0\x9F\x98\x80\"}"), {.minify = true});
    EXPECT_EQ(emoji.tokens, (std::vector<JSONSyntaxToken>{{K::key, 1, 3}, {K::string, 5, 4}}));
    EXPECT_TRUE(JSONFormatter::format(parsed("[]"), {}).tokens.empty());
    EXPECT_TRUE(JSONFormatter::format(parsed("{}"), {}).tokens.empty());
    EXPECT_EQ(JSONFormatter::format(parsed("42"), {}).tokens, (std::vector<JSONSyntaxToken>{{K::number, 0, 2}}));
    // Line breaks and indentation count towards positions: the bracket, a line feed and two blanks
    // put true at 4, and the comma, a line feed and two blanks after it put null at 12.
    EXPECT_EQ(JSONFormatter::format(parsed("[true,null]"), {}).tokens,
              (std::vector<JSONSyntaxToken>{{K::boolean, 4, 4}, {K::null, 12, 4}}));
    const JSONDocument document = parsed(R"({"k":["x",1,false]})");
    // Leaving tokens out must change nothing but the token list; the text has to be the same as
    // with recording on.
    const JSONFormattedText without = JSONFormatter::format(document, {}, 0, false);
    EXPECT_TRUE(without.tokens.empty());
    EXPECT_EQ(without.text, JSONFormatter::format(document, {}).text);
}

TEST(JSONFormattedOutput, ColoursTokensUpToTheLimitOnly) {
    // Each element gives one number token and the brackets give none, so the element count is the
    // token count and the two calls below sit exactly on either side of the limit.
    const auto arrayOf = [](std::size_t count) {
        std::string text = "[";
        for (std::size_t i = 0; i < count; ++i) {
            text += i == 0 ? "0" : ",0";
        }
        return text + "]";
    };
    EXPECT_TRUE(JSONFormattedOutput::make(parsed(arrayOf(400'000)), {.minify = true})->isColored());
    EXPECT_FALSE(JSONFormattedOutput::make(parsed(arrayOf(400'001)), {.minify = true})->isColored());
    const auto summary = JSONDocumentSummary::of(parsed(" 42 "), 4);
    EXPECT_EQ(summary, (JSONDocumentSummary{JSONNode::Kind::number, 0, 1, 0, 4}));
}

// ---- Against jq --------------------------------------------------------------------------------

// Documents jq prints as we do: no duplicate keys, integers within ±2^53, no U+007F.
class DocumentGenerator {
public:
    explicit DocumentGenerator(unsigned seed) : random_(seed) {}

    std::string document() {
        std::string out;
        value(out, 0);
        return out;
    }

private:
    // Uniform over 0 to n - 1, both included; n must be at least 1, or the distribution's range is
    // invalid.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // The pieces are JSON source, not decoded text: "\\n" is a backslash and an n. The surrogate
    // pair is a single piece, so a lone half never arises, which jq would not print back
    // unchanged. Zero to five pieces are joined, so the empty string occurs too.
    std::string string() {
        static const char* const pieces[] = {"a", "Z", "key", " ", "\\n", "\\t", "\\\"", "\\\\", "\\/",
                                             "\\u0001", "\\u001f", "é", "😀", "\\u00e9", "\\ud83d\\ude00",
                                             "\xE2\x80\xA8", "中", "$", "0", "\\b", "\\f", "\\r"};
        std::string out = "\"";
        const int count = below(6);
        for (int i = 0; i < count; ++i) {
            out += pieces[below(static_cast<int>(std::size(pieces)))];
        }
        return out + "\"";
    }

    std::string number() {
        switch (below(4)) {
            case 0:
                return std::to_string(below(2000) - 1000);
            case 1:
                // Widened before multiplying, as the product does not fit an int. The largest
                // value, (2^30 - 1) * 4096, is below 2^42 and so exact as a double, which the
                // comparison with jq relies on.
                return std::to_string(static_cast<long long>(below(1 << 30)) * 4096);
            case 2:
                return "-" + std::to_string(below(100000));
            default:
                return std::to_string(below(100));
        }
    }

    void value(std::string& out, int depth) {
        // Below depth 4 the choice runs from 2 to 5, scalars only, so the recursion ends:
        // containers occur at depths 0 to 4 and nothing lies deeper than 5.
        const int choice = depth > 4 ? 2 + below(4) : below(6);
        // One time in four a blank, line feed or tab goes in, so the parser also meets whitespace
        // between tokens. A document may therefore span several lines.
        const auto blank = [&] {
            if (below(4) == 0) {
                out += " \n\t"[below(3)];
            }
        };
        switch (choice) {
            case 0: {
                out += '{';
                // At most four members, so the index in the key prefix stays a single digit. With
                // more, "k1" followed by the piece "0" could equal the key of member 10.
                const int count = below(5);
                for (int i = 0; i < count; ++i) {
                    if (i > 0) {
                        out += ',';
                    }
                    blank();
                    // Unique keys: a prefix that differs per member.
                    out += "\"k" + std::to_string(i) + string().substr(1);
                    out += ':';
                    blank();
                    value(out, depth + 1);
                }
                out += '}';
                return;
            }
            case 1: {
                out += '[';
                const int count = below(5);
                for (int i = 0; i < count; ++i) {
                    if (i > 0) {
                        out += ',';
                    }
                    value(out, depth + 1);
                    blank();
                }
                out += ']';
                return;
            }
            case 2:
                out += string();
                return;
            case 3:
                out += number();
                return;
            case 4:
                out += below(2) == 0 ? "true" : "false";
                return;
            default:
                out += "null";
        }
    }

    std::mt19937 random_;
};

// Runs jq without a shell, so the arguments reach it as given. With `mayFail` the exit code is not
// checked and whatever was printed is returned.
QByteArray jq(const QStringList& arguments, const QByteArray& input, bool mayFail = false) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/jq"), arguments);
    process.write(input);
    // jq reads until its input ends; without closing the channel it would wait for more and the
    // call below would time out.
    process.closeWriteChannel();
    // Also drives the buffered write and the reading of output, as no event loop runs here.
    EXPECT_TRUE(process.waitForFinished(60000));
    if (!mayFail) {
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    return process.readAllStandardOutput();
}

TEST(JSONFormatter, PrintsWhatJqPrints) {
    DocumentGenerator generator(43);
    // One jq run per style over many documents: jq prints each document of a stream in turn.
    std::vector<std::string> documents;
    QByteArray stream;
    for (int i = 0; i < 300; ++i) {
        documents.push_back(generator.document());
        // The line feed keeps neighbouring documents apart: the numbers 1 and 2 would otherwise
        // reach jq as 12.
        stream += QByteArray::fromStdString(documents.back()) + '\n';
    }
    struct Style {
        QStringList arguments;
        JSONFormatOptions options;
    };
    const Style styles[] = {
        {{"--indent", "2", "."}, {}},
        {{"--indent", "4", "."}, {.indent = JSONIndentStyle::fourSpaces}},
        {{"--tab", "."}, {.indent = JSONIndentStyle::tab}},
        {{"-c", "."}, {.minify = true}},
        {{"-S", "."}, {.sortKeys = true}},
    };
    for (const auto& style : styles) {
        SCOPED_TRACE(style.arguments.join(u' ').toStdString());
        QByteArray ours;
        for (const auto& each : documents) {
            // jq ends each document with a line feed and the formatter does not, so one is added
            // here.
            ours += JSONFormatter::format(parsed(each), style.options).text.toUtf8() + '\n';
        }
        const QByteArray theirs = jq(style.arguments, stream);
        if (ours != theirs) {
            // Name the first document that differs.
            const auto ourLines = ours.split('\n');
            const auto theirLines = theirs.split('\n');
            // Stops at the first differing line, as ASSERT_EQ leaves the test. Where one output is
            // merely a shorter beginning of the other, no line differs and the comparison after
            // the loop reports it.
            for (qsizetype line = 0; line < std::min(ourLines.size(), theirLines.size()); ++line) {
                ASSERT_EQ(ourLines[line].toStdString(), theirLines[line].toStdString()) << "line " << line;
            }
        }
        EXPECT_EQ(ours, theirs);
    }
}

TEST(JSONFormatter, KeepsWhatJqChangesByDesign) {
    // jq turns numbers into doubles and keeps the last of equal keys; we keep the text.
    const struct {
        const char* input;
        const char* ours;
    } cases[] = {
        {"[1.50,-0,1E+3]", "[1.50,-0,1E+3]"},
        {"[123456789012345678901234567890]", "[123456789012345678901234567890]"},
        {"[9007199254740993]", "[9007199254740993]"},
        {R"({"a":1,"a":2})", R"({"a":1,"a":2})"},
        {R"(["\ud800"])", R"(["\ud800"])"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.input);
        EXPECT_EQ(formatted(each.input, {.minify = true}), each.ours);
        // Confirms that jq really does differ on each input. Without trimmed() its closing line
        // feed alone would make the texts unequal and the check would prove nothing.
        EXPECT_NE(jq({"-c", "."}, each.input, true).trimmed().toStdString(), each.ours);
    }
}

// ---- Against Python's json ---------------------------------------------------------------------

TEST(JSONParser, AcceptsAndRejectsWhatPythonDoes) {
    DocumentGenerator generator(7);
    std::mt19937 random(11);
    std::vector<std::string> texts = {"", " ", "[", "]", "{}", "[1,]", "{\"a\":1,}", "01", "-0", "1e5",
                                      "\"\\ud800\"", "NaN", "Infinity", "[-Infinity]", "\xEF\xBB\xBF[]",
                                      "\"\x7F\"", "[1] [2]", "tru", "\"\\u00G0\""};
    // Mostly characters with a meaning in the grammar, plus a raw control character, a tab and a
    // line feed, so that edits tend to land near the border between valid and invalid.
    const std::string mutations = "[]{},:\"\\ 0-.eE+tnfa/\x01\t\n";
    for (int i = 0; i < 1500; ++i) {
        std::string text = generator.document();
        // Every third document stays as generated, which keeps a good share of valid texts; the
        // others get one to three edits.
        if (i % 3 != 0 && !text.empty()) {
            const int edits = 1 + static_cast<int>(random() % 3);
            for (int edit = 0; edit < edits; ++edit) {
                // The position may equal the size, so an insertion can go at the very end. Erasing
                // and replacing skip that position, where there is no byte.
                const std::size_t at = random() % (text.size() + 1);
                switch (random() % 3) {
                    case 0:
                        text.insert(at, 1, mutations[random() % mutations.size()]);
                        break;
                    case 1:
                        if (at < text.size()) {
                            text.erase(at, 1);
                        }
                        break;
                    default:
                        if (at < text.size()) {
                            text[at] = mutations[random() % mutations.size()];
                        }
                }
            }
        }
        // The parser reads the UTF-8 form of a text, never bytes a mutation cut apart.
        if (text::isValidUtf8(text)) {
            texts.push_back(text);
        }
    }
    QByteArray input;
    for (const auto& each : texts) {
        // Hex keeps each text on one line whatever line feeds or control characters it holds; the
        // empty text becomes an empty line and still gets its verdict.
        input += QByteArray::fromStdString(each).toHex() + '\n';
    }
    // Python's strict reading: no NaN or Infinity, no control characters in strings, no BOM
    // (which we take and skip, as the only difference).
    const char* script = R"(
import json, sys
def refuse(word):
    raise ValueError(word)
for line in sys.stdin:
    data = bytes.fromhex(line.strip())
    if data.startswith(b'\xef\xbb\xbf'):
        data = data[3:]
    try:
        json.loads(data.decode('utf-8'), parse_constant=refuse)
        print('1')
    except Exception:
        print('0')
)";
    // The script answers each input line with one line, 1 for accepted and 0 for refused, so
    // verdict i belongs to text i.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    python.write(input);
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(60000));
    const QList<QByteArray> verdicts = python.readAllStandardOutput().split('\n');
    // Splitting after the final line feed leaves an extra empty piece, hence at least as many
    // rather than equal. It has to be an ASSERT, as the loop below indexes the verdicts by text.
    ASSERT_GE(verdicts.size(), static_cast<qsizetype>(texts.size()));
    int accepted = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const bool ours = std::holds_alternative<JSONDocument>(JSONDocument::parse(texts[i]));
        // Percent encoding keeps control characters and blanks readable in a failure message.
        EXPECT_EQ(ours, verdicts[static_cast<qsizetype>(i)] == "1")
            << QByteArray::fromStdString(texts[i]).toPercentEncoding().toStdString();
        accepted += ours ? 1 : 0;
    }
    // Both sides of the boundary were tried.
    EXPECT_GT(accepted, 200);
    // Together with the check before it, this asks for more than 200 accepted and more than 200
    // refused texts.
    EXPECT_LT(accepted, static_cast<int>(texts.size()) - 200);
}

}  // namespace
}  // namespace brimvale
