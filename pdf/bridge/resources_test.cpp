/*
 * Checks the resource helpers on small objects built in memory, without files. The fixture's
 * inherited dictionary offers more fonts, images and colour spaces than the content uses, so the
 * key sets compared at the end show what was kept and what was pruned. Other tests build page or
 * resource dictionaries of their own to look at fresh names, sharing and indirect use.
 */
#include "pdf/bridge/resources.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Copies the parsed entries into the dictionary newStream creates. The default makes a form
// without /Resources, the kind whose names have to be found in the inherited dictionary.
QPDFObjectHandle stream(
    QPDF& pdf, const std::string& data,
    const std::string& dictionary = "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] >>") {
    auto made = QPDFObjectHandle::newStream(&pdf, data);
    auto parsed = QPDFObjectHandle::parse(dictionary);
    for (const auto& key : parsed.getKeys()) {
        made.getDict().replaceKey(key, parsed.getKey(key));
    }
    return made;
}

// A missing category comes back as null, which becomes an empty set here and so compares cleanly.
std::set<std::string> keysOf(QPDFObjectHandle dictionary) {
    return dictionary.isDictionary() ? dictionary.getKeys() : std::set<std::string>{};
}

class PdfResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The document has to be set up first, as the streams below are created inside it.
        pdf_.emptyPDF();
        inherited_ = QPDFObjectHandle::parse(
            "<< /Font << /F1 << /Type /Font >> /F2 << /Type /Font >> >> /ProcSet [/PDF /Text] "
            "/ColorSpace << /DefaultRGB /DeviceRGB /CS9 /DeviceGray >> >>");
        // Streams are indirect objects and cannot be written inside the parsed text above, so they
        // are added by hand.
        auto xobjects = QPDFObjectHandle::newDictionary();
        xobjects.replaceKey("/Im0", stream(pdf_, "", "<< /Subtype /Image >>"));
        xobjects.replaceKey("/Im1", stream(pdf_, "", "<< /Subtype /Image >>"));
        inherited_.replaceKey("/XObject", xobjects);
    }
    QPDF pdf_;
    QPDFObjectHandle inherited_;
};

TEST_F(PdfResourcesTest, AFormWithoutResourcesGetsWhatItUsesAndTheNewEntry) {
    // Uses /F1 and /Im0 only, leaving /F2, /Im1 and /CS9 to be pruned.
    auto form = stream(pdf_, "BT /F1 9 Tf (a) Tj ET /Im0 Do");
    const std::string name =
        bv::addResource(form, inherited_, "/Font", QPDFObjectHandle::parse("<< /Type /Font >>"));
    EXPECT_EQ(name, "/BV0");
    auto resources = form.getDict().getKey("/Resources");
    EXPECT_EQ(keysOf(resources.getKey("/Font")), (std::set<std::string>{"/F1", "/BV0"}));
    EXPECT_EQ(keysOf(resources.getKey("/XObject")), (std::set<std::string>{"/Im0"}));
    EXPECT_TRUE(resources.getKey("/ProcSet").isArray());
    // The default colour space survives though nothing names it; an unused one does not.
    EXPECT_EQ(keysOf(resources.getKey("/ColorSpace")), (std::set<std::string>{"/DefaultRGB"}));
}

TEST_F(PdfResourcesTest, FreshNamesFillTheFirstGap) {
    // /BV0 and /BV2 are taken, so the search stops at /BV1. Names are unique per category only:
    // the page has no /Shading yet, so the second call starts again at /BV0.
    auto page = pdf_.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /Resources << /Font << /BV0 1 /BV2 2 >> >> >>"));
    EXPECT_EQ(bv::addResource(page, QPDFObjectHandle::newNull(), "/Font", QPDFObjectHandle::newInteger(3)),
              "/BV1");
    EXPECT_EQ(bv::addResource(page, QPDFObjectHandle::newNull(), "/Shading", QPDFObjectHandle::newInteger(4)),
              "/BV0");
}

TEST_F(PdfResourcesTest, ASharedDictionaryStaysAsItWas) {
    auto shared = pdf_.makeIndirectObject(QPDFObjectHandle::parse("<< /Font << /F1 1 >> >>"));
    auto first = pdf_.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page >>"));
    auto second = pdf_.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page >>"));
    first.replaceKey("/Resources", shared);
    second.replaceKey("/Resources", shared);
    // Both pages point at one indirect dictionary. The first must end up with a copy holding /BV0
    // while the second still sees just /F1.
    bv::addResource(first, QPDFObjectHandle::newNull(), "/Font", QPDFObjectHandle::newInteger(2));
    EXPECT_EQ(keysOf(second.getKey("/Resources").getKey("/Font")), (std::set<std::string>{"/F1"}));
    EXPECT_EQ(keysOf(first.getKey("/Resources").getKey("/Font")), (std::set<std::string>{"/F1", "/BV0"}));
}

TEST_F(PdfResourcesTest, NamesUsedIndirectlyCount) {
    // A form drawing itself is walked once; names of Type 3 glyphs, tiling patterns, soft masks
    // and edited spans' kept lists count as used.
    auto self = stream(pdf_, "/Fself Do /Im1 Do");
    auto glyph = stream(pdf_, "/F2 1 Tf", "<< >>");
    auto type3 = QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type3 >>");
    auto procs = QPDFObjectHandle::newDictionary();
    procs.replaceKey("/a", glyph);
    type3.replaceKey("/CharProcs", procs);
    auto pattern = stream(pdf_, "/P1 gs", "<< /PatternType 1 >>");
    auto group = stream(pdf_, "/Sh1 sh");
    auto softMask = QPDFObjectHandle::newDictionary();
    softMask.replaceKey("/G", group);
    auto state = QPDFObjectHandle::newDictionary();
    state.replaceKey("/SMask", softMask);
    // Both /BVLogical and /BVResources are needed for the kept list to count; /Kept has no font
    // entry behind it and must be reported all the same.
    auto resources = QPDFObjectHandle::parse(
        "<< /Font << >> /Pattern << >> /ExtGState << >> /Properties << /S << /BVLogical (x) /BVResources << "
        "/Font [/Kept] >> >> >> "
        "/XObject << >> >>");
    resources.getKey("/Font").replaceKey("/T3", type3);
    resources.getKey("/Pattern").replaceKey("/Pt", pattern);
    resources.getKey("/ExtGState").replaceKey("/Gs", state);
    resources.getKey("/XObject").replaceKey("/Fself", self);
    // Each name leads on to another: /T3 to /F2 in the glyph, /Pt to /P1, /Gs through the soft
    // mask to /Sh1, /Fself to itself and /Im1, and /S to /Kept.
    auto owner = stream(pdf_, "/T3 1 Tf /Pt scn /Gs gs /Fself Do /BrimvaleText /S BDC EMC");
    bv::UsedNames used;
    bv::VisitedObjects visited;
    bv::collectUsedNames(owner, resources, used, visited);
    EXPECT_EQ(used["/Font"], (std::set<std::string>{"/T3", "/F2", "/Kept"}));
    EXPECT_EQ(used["/XObject"], (std::set<std::string>{"/Fself", "/Im1"}));
    EXPECT_EQ(used["/ExtGState"], (std::set<std::string>{"/Gs", "/P1"}));
    EXPECT_EQ(used["/Shading"], (std::set<std::string>{"/Sh1"}));
}

TEST_F(PdfResourcesTest, AnnotationAppearancesWithoutResourcesCount) {
    auto appearance = stream(pdf_, "/F2 5 Tf");
    // The 1 under /On only holds the place for the stream put in below. The page has no /Contents,
    // so /F2 can come from the appearance alone.
    auto page = pdf_.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /Annots [ << /AP << /N << /On 1 >> >> >> ] >>"));
    page.getKey("/Annots").getArrayItem(0).getKey("/AP").getKey("/N").replaceKey("/On", appearance);
    bv::UsedNames used;
    bv::VisitedObjects visited;
    bv::collectUsedNames(page, inherited_, used, visited);
    EXPECT_EQ(used["/Font"], std::set<std::string>{"/F2"});
}

TEST_F(PdfResourcesTest, DrawnXObjectsFollowFormsWithoutResources) {
    auto inner = stream(pdf_, "/Im1 Do");
    inherited_.getKey("/XObject").replaceKey("/Fm", inner);
    QPDF scratch;
    scratch.emptyPDF();
    // /Fm is drawn twice but opened once, and /Im1 is found only by following it. /Im0 is an
    // image, so its name is recorded and nothing is followed.
    const bv::Content content(scratch, "/Fm Do /Im0 Do /Fm Do", false);
    std::set<std::string> names;
    bv::collectDrawnXObjects(content, inherited_, names);
    EXPECT_EQ(names, (std::set<std::string>{"/Fm", "/Im0", "/Im1"}));
}

}  // namespace
}  // namespace brimvale
