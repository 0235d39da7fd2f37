/*
 * Builds small PDFs in memory and checks how edited-text spans are renamed, embedded and pruned.
 * Each test sets up a content stream and, where needed, a resource dictionary, runs one function,
 * and compares the content text or the dictionary keys that come out. The fixture's empty QPDF
 * owns the streams and pages a test makes, so nothing is read from disk.
 */
#include "pdf/text/edited_spans.h"

#include "pdf/bridge/resources.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class PdfEditedSpansTest : public ::testing::Test {
protected:
    void SetUp() override { pdf_.emptyPDF(); }
    QPDFObjectHandle page(const std::string& content, const std::string& resources) {
        auto made =
            pdf_.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 100 100] >>"));
        made.replaceKey("/Resources", QPDFObjectHandle::parse(resources));
        bv::writeContent(pdf_, made, content);
        return made;
    }
    QPDF pdf_;
};

TEST_F(PdfEditedSpansTest, RenamingReplacesOnlyTheNameOperand) {
    auto form = QPDFObjectHandle::newStream(&pdf_, "BT /F0 12 Tf (a) Tj ET /Im0 Do /F0 gs");
    const std::string renamed =
        bv::renameResources(form, {{"/Font", {{"/F0", "/BV3"}}}, {"/XObject", {{"/Im0", "/BV1"}}}});
    // A name changes only in the category its operator reads: Tf takes a /Font name and Do an
    // /XObject name, while gs reads /ExtGState, so its /F0 stays.
    EXPECT_EQ(renamed, "BT /BV3 12 Tf (a) Tj ET /BV1 Do /F0 gs");
}

TEST_F(PdfEditedSpansTest, EmbeddingMergesTheFormsResourcesUnderFreshNames) {
    auto container = page("BT /BV0 9 Tf (x) Tj ET", "<< /Font << /BV0 << /Type /Font /N 1 >> >> >>");
    auto form = QPDFObjectHandle::newStream(&pdf_, "BT /BV0 12 Tf (y) Tj ET");
    form.getDict().replaceKey("/Resources",
                              QPDFObjectHandle::parse("<< /Font << /BV0 << /Type /Font /N 2 >> >> >>"));
    form.getDict().replaceKey("/BVLogical", QPDFObjectHandle::newUnicodeString("y"));
    bv::Target target{container, QPDFObjectHandle::newNull(), {}, {}, {}};
    const std::string span = bv::embedSpan(target, form, BVPDFTextRun{});
    // Names are fresh per category: /BV0 is taken among the container's fonts, so the form's font
    // becomes /BV1, while /Properties can still use /BV0.
    EXPECT_EQ(span, "/BrimvaleText /BV0 BDC q\nBT /BV1 12 Tf (y) Tj ET\nQ EMC");
    auto resources = container.getKey("/Resources");
    EXPECT_EQ(resources.getKey("/Font").getKey("/BV1").getKey("/N").getIntValue(), 2);
    auto properties = resources.getKey("/Properties").getKey("/BV0");
    EXPECT_EQ(properties.getKey("/BVLogical").getUTF8Value(), "y");
    EXPECT_EQ(properties.getKey("/BVResources").getKey("/Font").unparse(), "[ /BV1 ]");
}

TEST_F(PdfEditedSpansTest, AnUnusedSpansResourcesGoUnlessOtherContentUsesThem) {
    // The content never names /Dead, so it goes with /Gone, but /Kept stays because Tf still
    // selects it. /Other is unused yet recorded by no span, and /Foreign carries no edit keys, so
    // both stay.
    auto container =
        page("BT /Kept 9 Tf (x) Tj ET /BrimvaleText /Live BDC BT /Own 9 Tf (z) Tj ET EMC",
             "<< /Font << /Kept 1 /Gone 2 /Own 3 /Other 4 >> "
             "/Properties << /Dead << /BVLogical (old) /BVResources << /Font [/Kept /Gone] >> >> "
             "/Live << /BVLogical (new) /BVResources << /Font [/Own] >> >> "
             "/Foreign << /MCID 1 >> >> >>");
    std::set<QPDFObjGen> visited;
    bv::pruneEditedSpans(container, visited);
    auto resources = container.getKey("/Resources");
    EXPECT_EQ(resources.getKey("/Font").getKeys(), (std::set<std::string>{"/Kept", "/Own", "/Other"}));
    EXPECT_EQ(resources.getKey("/Properties").getKeys(), (std::set<std::string>{"/Live", "/Foreign"}));
}

}  // namespace
}  // namespace brimvale
