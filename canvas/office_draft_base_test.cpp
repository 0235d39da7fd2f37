/*
 * Checks how an Office package is split into its XML parts and how a draft's edits are put over a
 * base holding such parts. A real archive built by Python feeds the splitting test, while the edit
 * tests share a one-part base of 19 bytes. Edits go in as JSON with their bytes in base64 and come
 * back decoded, so the cases compare plain text. An edit that does not fit must throw the request
 * error instead of yielding a part.
 */
#include "canvas/office_draft_base.h"

#include "notes/officefiles/canvas_store_error.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using nlohmann::json;

// A package as Python's zipfile writes one (deflated): a text part, its relationships and a
// picture.
QByteArray package() {
    QProcess python;
    // The script writes to sys.stdout.buffer because the archive is binary and Python's text
    // stream would not take it.
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import io, sys, zipfile
out = io.BytesIO()
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("word/document.xml", "<w:document>" + "<w:p>text</w:p>" * 5000 + "</w:document>")
    z.writestr("_rels/.rels", "<Relationships/>")
    z.writestr("word/media/image1.png", bytes(range(256)) * 400)
sys.stdout.buffer.write(out.getvalue())
)")});
    // A failure is only recorded here, since gtest's ASSERT needs a function returning void; the
    // caller's ASSERT_EQ on the part count is what stops the test.
    EXPECT_TRUE(python.waitForFinished(30000));
    return python.readAllStandardOutput();
}

TEST(OfficeDraftBase, KeepsThePackagesXmlPartsWholeAndNothingElse) {
    const std::map<std::string, QByteArray> parts = officeTextParts(package());
    ASSERT_EQ(parts.size(), 2U);
    EXPECT_EQ(parts.at("_rels/.rels"), "<Relationships/>");
    // 12 bytes of opening tag, 5000 paragraphs of 15 bytes and 13 bytes of closing tag: 75025.
    EXPECT_EQ(parts.at("word/document.xml").size(), 12 + 15 * 5000 + 13);
    EXPECT_TRUE(parts.at("word/document.xml").endsWith("<w:p>text</w:p></w:document>"));
    EXPECT_TRUE(officeTextParts(QByteArray("PK\x03\x04 not an archive")).empty());
    // A zip's directory stands at its end, so the first 200 bytes hold none.
    EXPECT_TRUE(officeTextParts(package().left(200)).empty());
}

// `base` is the length the sender takes the base part to have, not a position.
json edit(qint64 at, qint64 remove, qint64 base, const QByteArray& bytes) {
    return {{"at", at}, {"remove", remove}, {"base", base}, {"base64", bytes.toBase64().toStdString()}};
}

// The parts a draft's edits make over the base, each decoded; throws as draftPartsOver does.
std::map<std::string, QByteArray> over(const json& edits) {
    const OfficeDraftBase base{QStringLiteral("/library/Letter.docx"), QStringLiteral("sha256:1"),
                               {{"word/document.xml", "<p>Dear reader,</p>"}}};
    std::map<std::string, QByteArray> decoded;
    // items() only refers to its object, so the result needs a name that outlives the loop.
    const json parts = draftPartsOver(base, edits);
    for (const auto& [name, text] : parts.items()) {
        decoded[name] = QByteArray::fromBase64(QByteArray::fromStdString(text.get<std::string>()));
    }
    return decoded;
}

// Offsets count bytes of "<p>Dear reader,</p>": the text starts at 3, "reader" covers 8 to 13, and
// 15 is just after the comma, where " hello" goes in.
TEST(OfficeDraftBase, PutsTheBytesAKeyChangedIntoThePartAsTheFileHoldsIt) {
    const struct {
        const char* what;
        json edits;
        QByteArray part;
    } cases[] = {
        {"a word typed inside", {{"word/document.xml", edit(15, 0, 19, " hello")}}, "<p>Dear reader, hello</p>"},
        {"a word replaced", {{"word/document.xml", edit(8, 6, 19, "friend")}}, "<p>Dear friend,</p>"},
        {"typed at the start", {{"word/document.xml", edit(0, 0, 19, "<p>Hi</p>")}}, "<p>Hi</p><p>Dear reader,</p>"},
        {"all of it deleted", {{"word/document.xml", edit(0, 19, 19, "")}}, ""},
        {"given whole", {{"word/document.xml", {{"base64", QByteArray("<p/>").toBase64().toStdString()}}}}, "<p/>"},
    };
    for (const auto& [what, edits, part] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(over(edits).at("word/document.xml"), part);
    }
    // A part the base does not hold comes whole, beside the edited one.
    const auto both = over({{"word/document.xml", edit(3, 0, 19, "Oh ")},
                            {"word/comments.xml", {{"base64", QByteArray("<c/>").toBase64().toStdString()}}}});
    EXPECT_EQ(both.at("word/document.xml"), "<p>Oh Dear reader,</p>");
    EXPECT_EQ(both.at("word/comments.xml"), "<c/>");
}

// The base part has 19 bytes, so place 20 is past its end, and removing 10 from place 10 would
// reach 20. The missing part is tried with a length of 0, so that an absent part is not taken for
// an empty one.
TEST(OfficeDraftBase, RefusesAnEditThatDoesNotFitItsBase) {
    const struct {
        const char* what;
        json edits;
    } cases[] = {
        {"a base of another length", {{"word/document.xml", edit(3, 0, 18, "x")}}},
        {"past the end", {{"word/document.xml", edit(20, 0, 19, "x")}}},
        {"removing past the end", {{"word/document.xml", edit(10, 10, 19, "x")}}},
        {"a negative place", {{"word/document.xml", edit(-1, 0, 19, "x")}}},
        {"over a part the base lacks", {{"word/styles.xml", edit(0, 0, 0, "x")}}},
        {"a place that is no number", {{"word/document.xml", {{"at", "3"}, {"remove", 0}, {"base", 19}, {"base64", "eA=="}}}}},
        {"bytes that are not base64", {{"word/document.xml", {{"base64", "not base64!"}}}}},
        {"no bytes", {{"word/document.xml", json::object()}}},
        {"no object", json::array()},
    };
    for (const auto& [what, edits] : cases) {
        SCOPED_TRACE(what);
        try {
            over(edits);
            ADD_FAILURE() << "accepted";
        } catch (const CanvasStoreError& error) {
            // The kind matters as well as the type; an exception of another type leaves the catch
            // and fails the test.
            EXPECT_EQ(error.kind(), CanvasStoreError::Kind::invalidRequest);
        }
    }
}

}  // namespace
}  // namespace brimvale
