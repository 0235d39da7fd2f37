/*
 * Pins down how bodies are classified, decoded, re-indented, cut and named, and how durations and
 * status codes are worded. Most tests call one function directly with small inputs;
 * FormattingLimits goes through formatBody, because the size limits and fallbacks combine there.
 * Many cases sit right at a limit or depend on the order of checks, so reordering detection or
 * changing a constant shows up here.
 */
#include "apidebugger/engine/http/response_presentation.h"

#include "apidebugger/engine/http/status_text.h"
#include "apidebugger/engine/testing/qt_print.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Used with three declared types below: it is an image without a type or as octet-stream, but
// binary when declared as PDF.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

TEST(ApiResponsePresentation, KindDetection) {
    struct Case {
        std::optional<QString> contentType;
        QByteArray body;
        ApiBodyKind expected;
    };
    // Bodies with a NUL pass an explicit length, since the plain constructor would stop at that
    // byte. The 600 letters put the NUL beyond the 512 bytes that are searched, hence text.
    const Case cases[] = {
        {"application/json", "", ApiBodyKind::empty},
        {"application/problem+json", "x", ApiBodyKind::json},
        {"text/html; charset=utf-8", "x", ApiBodyKind::html},
        {"application/xhtml+xml", "x", ApiBodyKind::html},
        {std::nullopt, "\n\n\n{\"a\":1}", ApiBodyKind::json},
        {std::nullopt, "<!DOCTYPE html><HTML></HTML>", ApiBodyKind::html},
        {std::nullopt, "<?xml version=\"1.0\"?><a/>", ApiBodyKind::xml},
        {"text/plain", "{not json", ApiBodyKind::json},
        {"application/octet-stream", kPng, ApiBodyKind::image},
        {std::nullopt, kPng, ApiBodyKind::image},
        {"application/pdf", kPng, ApiBodyKind::binary},
        {std::nullopt, QByteArray("ab\0c", 4), ApiBodyKind::binary},
        {std::nullopt, QByteArray(600, 'a') + QByteArray("\0", 1), ApiBodyKind::text},
        {std::nullopt, "\xEF\xBB\xBF{\"a\":1}", ApiBodyKind::text},
        {std::nullopt, "\xff\xfe\xfa", ApiBodyKind::binary},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detectBodyKind(c.contentType, c.body), c.expected)
            << c.contentType.value_or("none").toStdString() << " " << c.body.left(20).toHex().toStdString();
    }
}

TEST(ApiResponsePresentation, TextDecoding) {
    EXPECT_EQ(charsetParameter("text/plain; charset=\"ISO-8859-1\""), "ISO-8859-1");
    EXPECT_EQ(charsetParameter("text/plain;foo=bar; Charset = utf-8 "), "utf-8");
    EXPECT_EQ(charsetParameter("text/plain"), std::nullopt);
    EXPECT_EQ(decodeBodyText("caf\xe9", QString("ISO-8859-1")), QString::fromUtf8("caf\u00e9"));
    // An unknown character set is no failure: decoding moves on to UTF-8.
    EXPECT_EQ(decodeBodyText("caf\xc3\xa9", QString("no-such-charset")), QString::fromUtf8("caf\u00e9"));
    EXPECT_EQ(decodeBodyText("ab\xe2\x82", std::nullopt), "ab") << "a character cut at the end is dropped";
    // Five bytes are needed here: dropping up to three still leaves two invalid ones, so no
    // attempt succeeds.
    EXPECT_EQ(decodeBodyText("\xff\xfe\xfd\xfc\xfb", std::nullopt), std::nullopt);
    EXPECT_EQ(decodeBodyText("\x82\xa0", QString("Shift_JIS")), QString::fromUtf8("\u3042"));
}

TEST(ApiResponsePresentation, JsonReindentingKeepsTokensAsWritten) {
    // Covers an empty object with a space inside, a number with a trailing zero, and punctuation
    // and an escaped quote within a string.
    EXPECT_EQ(prettyPrintedJSON(R"({"b":[1,2.50],"e":{ },"s":"a,b:{c}\"}"})"),
              "{\n  \"b\": [\n    1,\n    2.50\n  ],\n  \"e\": {},\n  \"s\": \"a,b:{c}\\\"}\"\n}");
    EXPECT_EQ(prettyPrintedJSON("true"), "true");
    EXPECT_EQ(prettyPrintedJSON("{oops"), std::nullopt);
    // The brackets balance, so it is the depth alone that makes the parser refuse.
    EXPECT_EQ(prettyPrintedJSON(QString(100000, u'[') + QString(100000, u']')), std::nullopt)
        << "nesting too deep to validate is shown raw";
}

TEST(ApiResponsePresentation, XmlIsReindentedAndNeverReachesOutside) {
    // The old uneven whitespace disappears, and the output gains a declaration that names UTF-8.
    EXPECT_EQ(prettyPrintedXML("<a>\n      <b>x</b>\n   <c/></a>"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>x</b>\n  <c/>\n</a>");
    EXPECT_EQ(prettyPrintedXML("<a><b></a>"), std::nullopt);
    const QString external = *prettyPrintedXML(
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>");
    EXPECT_FALSE(external.contains("root:")) << "external entities are not loaded";
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY l0 \"ha\">";
    // Each entity refers eight times to the one before, so expanding the last would give 8^19
    // copies of "ha".
    for (int i = 1; i < 20; ++i) {
        laughs += QString("<!ENTITY l%1 \"&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;\">").arg(i).arg(i - 1).toUtf8();
    }
    laughs += "]><l>&l19;</l>";
    const auto nested = prettyPrintedXML(laughs);
    // A rejected document passes as well, since value_or then supplies an empty string.
    EXPECT_LT(nested.value_or(QString()).size(), 10000) << "nested entities are never expanded";
}

TEST(ApiResponsePresentation, FormattingLimits) {
    const ApiFormattedBody binary = formatBody(QByteArray(70000, '\0'), "application/octet-stream");
    EXPECT_EQ(binary.kind, ApiBodyKind::binary);
    // 65536 bytes at 16 per row are 4096 rows, with one line break fewer than rows.
    EXPECT_EQ(binary.raw.count(u'\n') + 1, 4096);
    EXPECT_TRUE(binary.truncated);
    // Exactly at the limit nothing is lost, so the flag stays false.
    EXPECT_FALSE(formatBody(QByteArray(65536, '\0'), "application/octet-stream").truncated);

    // Slightly over 21 MiB, above the 20 MiB limit for re-indenting, so the pretty form falls back
    // to the raw one and both are cut.
    const QByteArray big = "[\"" + QByteArray(21 * 1024 * 1024, 'a') + "\"]";
    const ApiFormattedBody json = formatBody(big, "application/json");
    EXPECT_EQ(json.kind, ApiBodyKind::json);
    EXPECT_EQ(json.raw.size(), kApiDisplayLimit);
    EXPECT_EQ(json.pretty, json.raw);
    EXPECT_TRUE(json.truncated);

    QString emoji = QString(kApiDisplayLimit - 1, u'a') + QString::fromUtf8("\U0001F600");
    bool cut = false;
    EXPECT_EQ(cutToDisplayLimit(emoji, kApiDisplayLimit, &cut).size(), kApiDisplayLimit - 1);
    EXPECT_TRUE(cut);

    // The opening brace makes this JSON despite its type. The invalid byte is followed by more
    // than three others, so dropping bytes at the end cannot remove it and the lenient decoding
    // has to replace it.
    const ApiFormattedBody invalid = formatBody("{\"\xff\":\"long enough to keep\"}", "text/plain");
    EXPECT_TRUE(invalid.raw.contains(QChar(0xFFFD)));
}

TEST(ApiResponsePresentation, HexDump) {
    // Five bytes take 14 characters, so 33 spaces fill the hex column up to 47.
    EXPECT_EQ(hexDump("Hello", 65536), "00000000  48 65 6c 6c 6f" + QString(47 - 14, u' ') + "  Hello");
    EXPECT_EQ(hexDump(QByteArray(17, '\0'), 65536).split(u'\n').size(), 2);
    EXPECT_EQ(hexDump("", 10), "");
}

TEST(ApiResponsePresentation, SuggestedFileNames) {
    const auto name = [](std::optional<QString> url, ApiHeaderList headers, ApiBodyKind kind,
                         std::optional<QString> type = std::nullopt) {
        return suggestedFileName(url ? std::optional<QUrl>(QUrl(*url)) : std::nullopt, headers, kind, type);
    };
    EXPECT_EQ(name("https://h/v1/items", {}, ApiBodyKind::json), "items.json");
    // An extension in the URL takes precedence over the detected kind.
    EXPECT_EQ(name("https://h/a/report.csv", {}, ApiBodyKind::json), "report.csv");
    EXPECT_EQ(name("https://h", {}, ApiBodyKind::image, "image/jpeg"), "response.jpg");
    EXPECT_EQ(name("https://h/", {}, ApiBodyKind::image, "image/svg+xml; q=1"), "response.svg");
    EXPECT_EQ(name(std::nullopt, {}, ApiBodyKind::empty), "response.txt");
    EXPECT_EQ(name("https://h/x", {{"content-disposition", "attachment; filename=\"../../etc/passwd\""}},
                   ApiBodyKind::binary),
              "passwd");
    // A name that is just ".." is refused, and the last part of the URL is used instead.
    EXPECT_EQ(name("https://h/x", {{"Content-Disposition", "attachment; filename=\"..\""}}, ApiBodyKind::binary),
              "x.bin");
}

TEST(ApiResponsePresentation, DurationsAndReasons) {
    EXPECT_EQ(formatApiDuration(0.0042), "4.2 ms");
    EXPECT_EQ(formatApiDuration(0.0099), "9.9 ms");
    EXPECT_EQ(formatApiDuration(0.01), "10 ms");
    // Still below one second when the unit is chosen; the rounding to 1000 comes later.
    EXPECT_EQ(formatApiDuration(0.9996), "1000 ms");
    EXPECT_EQ(formatApiDuration(1), "1.00 s");
    EXPECT_EQ(formatApiDuration(-1), "-1000.0 ms");
    EXPECT_EQ(statusText(422), "Unprocessable Content");
    // The apostrophe does not start a new word, so the "m" stays small.
    EXPECT_EQ(statusText(418), "I'm A Teapot");
    // In neither table, so the name of the 5xx class is returned.
    EXPECT_EQ(statusText(599), "Server Error");
}

}  // namespace
}  // namespace brimvale
