/*
 * Checks the parsing and writing of contents on small documents built in memory. Several cases go
 * through parse, which reduces each instruction to its name, its own bytes and its operand count,
 * and through names, which allows whole sequences to be compared. The others build contents, pages
 * and streams directly to cover an unclosed span, joining, the size limit and storing.
 */
#include "pdf/bridge/content.h"

#include "pdf/bridge/document_io.h"
#include "pdf/testsupport/pdf_fixtures.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Holds copies and a count instead of operand handles, so it stays usable after parse has
// destroyed its QPDF.
struct Seen {
    std::string name;
    std::string text;
    size_t operands;
};

// The range checks run for every instruction, so each case that uses this helper also tests that
// begin..end lies within text.
std::vector<Seen> parse(const std::string& data, bool collapse) {
    QPDF pdf;
    pdf.emptyPDF();
    const bv::Content content(pdf, data, collapse);
    std::vector<Seen> seen;
    for (const auto& instruction : content.instructions) {
        EXPECT_LE(instruction.begin, instruction.end);
        EXPECT_LE(instruction.end, content.text.size());
        seen.push_back({instruction.operatorName,
                        content.text.substr(instruction.begin, instruction.end - instruction.begin),
                        instruction.operands.size()});
    }
    return seen;
}

std::vector<std::string> names(const std::vector<Seen>& seen) {
    std::vector<std::string> result;
    for (const auto& one : seen) {
        result.push_back(one.name);
    }
    return result;
}

// The blanks between instructions are in no range: q covers byte 0 and cm begins at byte 2.
TEST(PdfContentTest, InstructionsKeepTheirBytesAndNothingBetweenThem) {
    const auto seen = parse("q 1 0 0 1 10 20 cm BT /F1 12 Tf (Hi) Tj ET Q", false);
    ASSERT_EQ(names(seen), (std::vector<std::string>{"q", "cm", "BT", "Tf", "Tj", "ET", "Q"}));
    EXPECT_EQ(seen[1].text, "1 0 0 1 10 20 cm");
    EXPECT_EQ(seen[1].operands, 6u);
    EXPECT_EQ(seen[3].text, "/F1 12 Tf");
    EXPECT_EQ(seen[4].text, "(Hi) Tj");
}

TEST(PdfContentTest, EditedSpansCollapseIntoOneInstructionOnlyWhenAsked) {
    // The inner BMC has its own EMC, so the first EMC only takes the depth from 2 to 1 and the
    // span runs on through Q to the second.
    const std::string data = "BT (a) Tj ET /BrimvaleText /BV0 BDC q /Tag BMC BT (b) Tj ET EMC Q EMC (c) Tj";
    const auto collapsed = parse(data, true);
    ASSERT_EQ(names(collapsed), (std::vector<std::string>{"BT", "Tj", "ET", "BrimvaleText", "Tj"}));
    EXPECT_EQ(collapsed[3].text, "/BrimvaleText /BV0 BDC q /Tag BMC BT (b) Tj ET EMC Q EMC");
    EXPECT_EQ(collapsed[3].operands, 1u);
    EXPECT_EQ(names(parse(data, false)), (std::vector<std::string>{"BT", "Tj", "ET", "BDC", "q", "BMC", "BT",
                                                                   "Tj", "ET", "EMC", "Q", "EMC", "Tj"}));
}

TEST(PdfContentTest, OnlyANamedPropertyListWithTwoOperandsOpensASpan) {
    // Each input misses the span condition in its own way: a dictionary in place of the name,
    // three operands instead of two, and an EMC with no span open.
    for (const std::string data : {"/BrimvaleText << /BVLogical (x) >> BDC (a) Tj EMC",
                                   "/BrimvaleText /A /B BDC (a) Tj EMC", "EMC (a) Tj"}) {
        const auto seen = parse(data, true);
        EXPECT_NE(names(seen).front(), "BrimvaleText") << data;
        // The first two inputs end in EMC. In the third rfind gives 0, and 0 + 3 is not its length
        // of 10, so Tj is expected.
        EXPECT_EQ(names(seen).back(), data.rfind("EMC") + 3 == data.size() ? "EMC" : "Tj") << data;
    }
}

TEST(PdfContentTest, AnUnclosedSpanFails) {
    QPDF pdf;
    pdf.emptyPDF();
    try {
        bv::Content content(pdf, "/BrimvaleText /BV0 BDC (a) Tj", true);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "unclosed edited text span");
    }
}

TEST(PdfContentTest, InlineImagesAndTrailingOperandsBelongToNoInstruction) {
    const auto seen = parse("BI /W 2 /H 1 /CS /G /BPC 8 ID \x01\x02 EI 5 6", false);
    ASSERT_EQ(names(seen), (std::vector<std::string>{"BI", "ID", "EI"}));
    // Four pairs of key and value come before ID. The image bytes are dropped before EI, and the
    // final 5 6 meet no operator.
    EXPECT_EQ(seen[1].operands, 8u);
    EXPECT_EQ(seen[2].text, "EI");
}

TEST(PdfContentTest, APageWithoutContentIsEmptyAndSeveralStreamsAreJoined) {
    QPDF pdf;
    pdf.emptyPDF();
    auto empty = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 10 10] >>"));
    const bv::Content none(empty, false);
    EXPECT_TRUE(none.text.empty());
    EXPECT_TRUE(none.instructions.empty());

    auto page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 10 10] >>"));
    page.replaceKey("/Contents", QPDFObjectHandle::newArray(
                                     std::vector<QPDFObjectHandle>{QPDFObjectHandle::newStream(&pdf, "q 1 w"),
                                                                   QPDFObjectHandle::newStream(&pdf, " Q")}));
    const bv::Content joined(page, false);
    EXPECT_TRUE(page.getKey("/Contents").isStream());
    // The 1 is an operand of w, so the joined streams give q, w and Q.
    ASSERT_EQ(joined.instructions.size(), 3u);
    EXPECT_EQ(joined.text.substr(joined.instructions[2].begin, 1), "Q");
}

TEST(PdfContentTest, AContentBombIsRefusedBeforeItIsHeld) {
    // 80 MiB of blanks deflate to a few kilobytes (qCompress writes zlib after a length).
    QPDF pdf;
    pdf.emptyPDF();
    const QByteArray deflated = qCompress(QByteArray(80 * 1024 * 1024, ' '), 9).mid(4);
    // Keeps the stored form small, so that the refusal has to come from the decoded 80 MiB, which
    // pass the limit of 64.
    ASSERT_LT(deflated.size(), 200 * 1024);
    auto stream = QPDFObjectHandle::newStream(&pdf, deflated.toStdString());
    stream.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
    auto page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 10 10] >>"));
    page.replaceKey("/Contents", stream);
    EXPECT_THROW(bv::Content(page, false), std::runtime_error);
}

TEST(PdfContentTest, WriteContentStoresUnfilteredDataOnStreamsAndPages) {
    QPDF pdf;
    pdf.emptyPDF();
    auto page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 10 10] >>"));
    bv::writeContent(pdf, page, "0 g");
    EXPECT_EQ(bv::Content(page, false).text, "0 g");
    auto form = QPDFObjectHandle::newStream(&pdf, "x");
    // The stream's bytes are not deflated; the entry is there to be removed. If it stayed, reading
    // would try to inflate the plain "1 g".
    form.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
    bv::writeContent(pdf, form, "1 g");
    EXPECT_FALSE(form.getDict().hasKey("/Filter"));
    EXPECT_EQ(bv::Content(form, false).text, "1 g");
}

}  // namespace
}  // namespace brimvale
