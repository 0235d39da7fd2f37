/*
 * Covers both directions of the form code: reading a choice field with BVPDFFormFields, and
 * clicking or choosing with BVPDFSetFormValues. The input is a reportlab form or a page built out
 * of annotation text; a test addresses a widget by page and position, and set calls are checked by
 * reading the returned bytes again for /V, /AS, /I, /TI or the appearance stream. A set call hands
 * back a whole new document, so a test of two clicks has to feed the first result into the second
 * call. Two tests also let qpdf or Poppler judge the saved file.
 */
#include "pdf/bridge/form_fields.h"

#include "pdf/bridge/content.h"
#include "pdf/bridge/document_io.h"
#include "pdf/bridge/form_write_back.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Annotation positions in the reportlab form: the order its fields were made in.
constexpr qint64 kName = 0;
constexpr qint64 kAgree = 1;
constexpr qint64 kSmall = 2;
constexpr qint64 kLarge = 3;
// The two radio buttons are two annotations of one field, so from here on positions run one ahead
// of /Fields: this is annotation 4 but field 3.
constexpr qint64 kColour = 4;
constexpr qint64 kFruits = 5;

class FormFieldsTest : public ::testing::Test {
protected:
    QByteArray form() { return testing::readFile(testing::makeFormPdf(folder_.path())); }

    // A text page carrying the given annotations (qpdf syntax, one per entry) and a form whose
    // fields are the annotations that have /FT, or `fields` when given.
    QByteArray pageWith(const std::vector<std::string>& annotations) {
        auto pdf = bv::read(testing::readFile(testing::makeTextPagesPdf(folder_.path(), 1)));
        auto annots = QPDFObjectHandle::newArray();
        auto fields = QPDFObjectHandle::newArray();
        for (const auto& text : annotations) {
            // The document is passed to parse because the text may hold references such as 1 0 R,
            // which need an owner.
            auto annotation = pdf->makeIndirectObject(QPDFObjectHandle::parse(pdf.get(), text));
            annots.appendItem(annotation);
            // A widget that takes its /FT from a parent is not listed, so fieldOfWidget has to
            // reach that field through /Parent.
            if (annotation.hasKey("/FT")) {
                fields.appendItem(annotation);
            }
        }
        auto page = pdf->getAllPages().at(0);
        page.replaceKey("/Annots", annots);
        auto form = QPDFObjectHandle::newDictionary();
        form.replaceKey("/Fields", fields);
        pdf->getRoot().replaceKey("/AcroForm", form);
        return bv::write(*pdf);
    }

    // Looks at the entries of /Fields alone and not at their /Kids, which is enough for forms
    // whose named fields are at the top; an unknown name gives null.
    static QPDFObjectHandle fieldNamed(QPDF& pdf, const std::string& name) {
        for (auto field : pdf.getRoot().getKey("/AcroForm").getKey("/Fields").getArrayAsVector()) {
            if (field.getKey("/T").getUTF8Value() == name) {
                return field;
            }
        }
        return QPDFObjectHandle::newNull();
    }

    QTemporaryDir folder_;
};

TEST_F(FormFieldsTest, ReadsAComboBoxOfTheReportlabForm) {
    const auto field = BVPDFFormFields(form(), 0, kColour);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->titles, (QStringList{"Red", "Green", "Blue"}));
    EXPECT_EQ(field->exports, (QStringList{"r", "g", "b"}));
    EXPECT_EQ(field->selected, QStringList{"r"});
    // Equality, not a bit test: the combo bit must be the sole flag set.
    EXPECT_EQ(field->flags, bv::kFieldCombo);
}

TEST_F(FormFieldsTest, RefusesWhatIsNotAnEditableChoiceField) {
    const QByteArray bytes = form();
    struct Case {
        qint64 page;
        qint64 annotation;
        const char* why;
    };
    // The form has annotations 0 to 5, so 6 is the first position past the end; it has one page,
    // so page 1 is too.
    const Case cases[] = {{0, kName, "text field"},
                          {0, kAgree, "check box"},
                          {0, 6, "past the last annotation"},
                          {0, -1, "negative annotation"},
                          {1, 0, "past the last page"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(BVPDFFormFields(bytes, c.page, c.annotation)) << c.why;
    }
    EXPECT_FALSE(BVPDFFormFields("%PDF-1.4 garbage", 0, 0));
}

TEST_F(FormFieldsTest, OptionsSkipUnusableEntriesButCountThem) {
    const QByteArray bytes = pageWith({
        "<< /Type /Annot /Subtype /Link /Border [0 0 0] >>",  // no /Rect: not counted
        "<< /Type /Annot /Subtype /Widget /FT /Ch /T (list) /Rect [0 0 100 60]"
        "   /Opt [ [(a) (Apple)] (b) 5 (d) ] /V [(a) (d)] >>",
    });
    // Position 0 is the widget, second in /Annots, because the link without /Rect does not count.
    const auto field = BVPDFFormFields(bytes, 0, 0);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->titles, (QStringList{"Apple", "b", "d"}));
    EXPECT_EQ(field->exports, (QStringList{"a", "b", "d"}));
    EXPECT_EQ(field->selected, (QStringList{"a", "d"}));

    auto pdf = bv::read(bytes);
    auto options = bv::choiceOptions(bv::fieldOfWidget(*pdf, bv::widgetAt(*pdf, 0, 0)));
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].optIndex, 0);
    EXPECT_EQ(options[1].optIndex, 1);
    // The 5 in third place is dropped but keeps its place, so (d) has index 3 though it is third
    // in the result. An index written to /I has to refer to /Opt itself.
    EXPECT_EQ(options[2].optIndex, 3);
}

TEST_F(FormFieldsTest, ReadsInheritedValuesAndRefusesReadOnlyFields) {
    const QByteArray bytes = pageWith({
        "<< /Type /Annot /Subtype /Widget /Rect [0 0 100 20]"
        "   /Parent << /FT /Ch /Ff 131072 /T (parent) /Opt [(x) (y)] /V (y) /Kids [] >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 1 /T (locked) /Rect [0 40 100 60] /Opt [(x)] >>",
    });
    // The widget has neither /T nor /FT, and its parent's /Kids is empty; fieldOfWidget asks only
    // that it be an array. 131072 is 0x20000, kFieldCombo.
    const auto inherited = BVPDFFormFields(bytes, 0, 0);
    ASSERT_TRUE(inherited);
    EXPECT_EQ(inherited->selected, QStringList{"y"});
    EXPECT_EQ(inherited->flags, bv::kFieldCombo);
    // /Ff 1 is kFieldReadOnly: the field is a proper choice field and is refused for that bit
    // alone.
    EXPECT_FALSE(BVPDFFormFields(bytes, 0, 1));
}

TEST_F(FormFieldsTest, AnObjectNumberThatDisagreesWithThePositionIsRefused) {
    const QByteArray bytes = form();
    auto pdf = bv::read(bytes);
    const int colour = bv::widgetAt(*pdf, 0, kColour).getObjectID();
    EXPECT_TRUE(BVPDFFormFields(bytes, 0, kColour, colour));
    EXPECT_FALSE(BVPDFFormFields(bytes, 0, kColour, colour + 1));
    EXPECT_FALSE(BVPDFSetFormValues(bytes, 0, kColour, {"g"}, colour + 1));
}

TEST_F(FormFieldsTest, ACheckBoxSwitchesOnAndOff) {
    // A click carries no values: the new state follows from the one stored, so the same call gives
    // /Yes from the fresh form and /Off from its own result.
    const auto on = BVPDFSetFormValues(form(), 0, kAgree, {});
    ASSERT_TRUE(on);
    auto pdf = bv::read(*on);
    auto agree = fieldNamed(*pdf, "agree");
    EXPECT_EQ(agree.getKey("/V").getName(), "/Yes");
    EXPECT_EQ(agree.getKey("/AS").getName(), "/Yes");

    const auto off = BVPDFSetFormValues(*on, 0, kAgree, {});
    ASSERT_TRUE(off);
    auto again = bv::read(*off);
    EXPECT_EQ(fieldNamed(*again, "agree").getKey("/V").getName(), "/Off");
    EXPECT_EQ(fieldNamed(*again, "agree").getKey("/AS").getName(), "/Off");
}

TEST_F(FormFieldsTest, RadioButtonsFollowTheirGroupsFlags) {
    const auto small = BVPDFSetFormValues(form(), 0, kSmall, {});
    ASSERT_TRUE(small);
    auto pdf = bv::read(*small);
    // The chosen name is stored in /V of the group's field, while a button shows its own state in
    // /AS, so both places are checked.
    EXPECT_EQ(fieldNamed(*pdf, "size").getKey("/V").getName(), "/small");
    EXPECT_EQ(bv::widgetAt(*pdf, 0, kSmall).getKey("/AS").getName(), "/small");
    EXPECT_EQ(bv::widgetAt(*pdf, 0, kLarge).getKey("/AS").getName(), "/Off");

    // reportlab sets no-toggle-to-off: clicking the chosen button again keeps it on.
    const auto again = BVPDFSetFormValues(*small, 0, kSmall, {});
    ASSERT_TRUE(again);
    auto clickedAgain = bv::read(*again);
    EXPECT_EQ(fieldNamed(*clickedAgain, "size").getKey("/V").getName(), "/small");

    const auto large = BVPDFSetFormValues(*small, 0, kLarge, {});
    ASSERT_TRUE(large);
    auto switched = bv::read(*large);
    EXPECT_EQ(fieldNamed(*switched, "size").getKey("/V").getName(), "/large");
    EXPECT_EQ(bv::widgetAt(*switched, 0, kSmall).getKey("/AS").getName(), "/Off");
    EXPECT_EQ(bv::widgetAt(*switched, 0, kLarge).getKey("/AS").getName(), "/large");
}

TEST_F(FormFieldsTest, ARadioThatMayTurnOffTurnsOffWhenClickedAgain) {
    const QByteArray bytes = pageWith({
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 32768 /T (r) /Rect [0 0 20 20] /V /On"
        "   /AS /On /AP << /N << /On 1 0 R /Off 1 0 R >> >> >>",
    });
    // 32768 is 0x8000, kFieldRadio without kFieldNoToggleToOff (0x4000), so a click on the lit
    // button may clear it. Field and widget are one dictionary here, which holds both /V and /AS.
    const auto clicked = BVPDFSetFormValues(bytes, 0, 0, {});
    ASSERT_TRUE(clicked);
    auto pdf = bv::read(*clicked);
    EXPECT_EQ(bv::widgetAt(*pdf, 0, 0).getKey("/V").getName(), "/Off");
    EXPECT_EQ(bv::widgetAt(*pdf, 0, 0).getKey("/AS").getName(), "/Off");
}

TEST_F(FormFieldsTest, AComboBoxStoresTheExportValueAndItsIndexAndDrawsItsLabel) {
    const auto chosen = BVPDFSetFormValues(form(), 0, kColour, {"g"});
    ASSERT_TRUE(chosen);
    auto pdf = bv::read(*chosen);
    auto colour = fieldNamed(*pdf, "colour");
    EXPECT_EQ(colour.getKey("/V").getUTF8Value(), "g");
    // g is the second of r, g and b, hence index 1 counted from 0.
    EXPECT_EQ(colour.getKey("/I").unparse(), "[ 1 ]");
    auto normal = colour.getKey("/AP").getKey("/N");
    ASSERT_TRUE(normal.isStream());
    const std::string content = bv::decodedContent(normal);
    // The section sets the text state back to defaults before it goes on to a name starting with
    // /BV; the search stops there and leaves the rest of the name open.
    EXPECT_NE(content.find("/Tx BMC q 0 g 0 G BT 0 Tr 0 Tc 0 Tw 100 Tz 0 Ts ET /BV"), std::string::npos)
        << content;
    const QString path = folder_.filePath(QStringLiteral("chosen.pdf"));
    testing::writeFile(path, *chosen);
    EXPECT_TRUE(testing::qpdfCheckPasses(path));
    const QByteArray json = testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), path});
    EXPECT_TRUE(json.contains("\"value\": \"u:g\"")) << json.left(2000).constData();
}

TEST_F(FormFieldsTest, WhatTheProducerDrewAroundTheTextSectionStaysByteForByte) {
    auto pdf = bv::read(pageWith({
        "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (c) /Rect [0 0 100 20] /Opt [(x) (y)]"
        "   /DA (/Helv 0 Tf 0 g) >>",
    }));
    // The newline at the end of `before` and the one at the start of `after` touch /Tx and EMC, so
    // a replaced span one byte too long at either end would show.
    const std::string before = "1 0 0 rg 0 0 100 20 re f\n";
    const std::string after = "\n0 0 1 RG 0.5 0.5 99 19 re S\n";
    auto appearance = QPDFObjectHandle::newStream(pdf.get(), before + "/Tx BMC BT (old) Tj ET EMC" + after);
    appearance.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 100 20]"));
    auto ap = QPDFObjectHandle::newDictionary();
    ap.replaceKey("/N", appearance);
    bv::widgetAt(*pdf, 0, 0).replaceKey("/AP", ap);
    const auto chosen = BVPDFSetFormValues(bv::write(*pdf), 0, 0, {"y"});
    ASSERT_TRUE(chosen);
    auto result = bv::read(*chosen);
    const std::string content = bv::decodedContent(bv::widgetAt(*result, 0, 0).getKey("/AP").getKey("/N"));
    EXPECT_EQ(content.substr(0, before.size()), before);
    EXPECT_EQ(content.substr(content.size() - after.size()), after);
    // Unchanged edges would also pass if nothing were written; the old text must be gone as well.
    EXPECT_EQ(content.find("(old)"), std::string::npos);
    // The shared original is left as it was.
    EXPECT_NE(bv::decodedContent(appearance).find("(old)"), std::string::npos);
}

TEST_F(FormFieldsTest, ARightAlignedComboBoxShowsItsTextAtTheRightEdge) {
    auto pdf = bv::read(form());
    // The combo box "colour" lies from 160 to 320 across, 552 to 574 up (218 to 240 down).
    auto colour = pdf->getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(3);
    colour.replaceKey("/Q", QPDFObjectHandle::newInteger(2));
    const auto chosen = BVPDFSetFormValues(bv::write(*pdf), 0, kColour, {"g"});
    ASSERT_TRUE(chosen);
    const QString path = folder_.filePath(QStringLiteral("right.pdf"));
    testing::writeFile(path, *chosen);
    // Poppler draws the page from the appearance written here.
    testing::runTool(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), path, folder_.filePath(QStringLiteral("right"))});
    const QImage page(folder_.filePath(QStringLiteral("right.png")));
    ASSERT_FALSE(page.isNull());
    // At 72 dpi a pixel is a point, so the box spans columns 160 to 320 and rows 218 to 240. Rows
    // 222 to 236 and a margin of 3 columns keep the border out of the count; 240 is the middle.
    const auto darkIn = [&](int left, int right) {
        int dark = 0;
        for (int y = 222; y < 237; ++y) {
            for (int x = left; x < right; ++x) {
                dark += qGray(page.pixel(x, y)) < 128;
            }
        }
        return dark;
    };
    EXPECT_EQ(darkIn(163, 240), 0) << "nothing on the left half";
    EXPECT_GT(darkIn(240, 317), 20) << "\"Green\" on the right";
}

TEST_F(FormFieldsTest, RegeneratingTwiceLeavesOneGeneratedForm) {
    const auto first = BVPDFSetFormValues(form(), 0, kColour, {"g"});
    ASSERT_TRUE(first);
    // The second call works on the output of the first, where a generated form already exists and
    // has to be replaced, not joined by another.
    const auto second = BVPDFSetFormValues(*first, 0, kColour, {"b"});
    ASSERT_TRUE(second);
    auto pdf = bv::read(*second);
    auto normal = fieldNamed(*pdf, "colour").getKey("/AP").getKey("/N");
    auto xobjects = normal.getDict().getKey("/Resources").getKey("/XObject");
    int generated = 0;
    for (const auto& key : xobjects.getKeys()) {
        auto entry = xobjects.getKey(key);
        generated += entry.isStream() && entry.getDict().getKey("/BVChoiceAppearance").isBool();
    }
    EXPECT_EQ(generated, 1);
}

TEST_F(FormFieldsTest, ChoiceValuesFollowTheFieldsFlags) {
    const QByteArray bytes = pageWith({
        "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 393216 /T (editable) /Rect [0 0 100 20] /Opt [(x) (y)] "
        ">>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 2097152 /T (multi) /Rect [0 40 100 100] /Opt [(x) (y)] "
        "/I [0] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /T (single) /Rect [0 120 100 180] /Opt [(x) (y)] >>",
    });
    // 393216 is 0x60000, kFieldCombo plus kFieldEdit, so text outside /Opt is accepted; it has no
    // place there, hence no /I.
    const auto typed = BVPDFSetFormValues(bytes, 0, 0, {"zebra"});
    ASSERT_TRUE(typed);
    auto pdf = bv::read(*typed);
    EXPECT_EQ(bv::widgetAt(*pdf, 0, 0).getKey("/V").getUTF8Value(), "zebra");
    EXPECT_FALSE(bv::widgetAt(*pdf, 0, 0).hasKey("/I"));

    // 2097152 is 0x200000, kFieldMultiSelect: no value is a legal choice, stored as an empty
    // array, and the old /I [0] must go with it.
    const auto none = BVPDFSetFormValues(bytes, 0, 1, {});
    ASSERT_TRUE(none);
    auto cleared = bv::read(*none);
    EXPECT_EQ(bv::widgetAt(*cleared, 0, 1).getKey("/V").unparse(), "[ ]");
    EXPECT_FALSE(bv::widgetAt(*cleared, 0, 1).hasKey("/I"));

    const auto both = BVPDFSetFormValues(bytes, 0, 1, {"y", "x"});
    ASSERT_TRUE(both);
    auto chosenBoth = bv::read(*both);
    // Given as y, x but stored as x, y: values follow the order of /Opt, not that of the call.
    EXPECT_EQ(bv::widgetAt(*chosenBoth, 0, 1).getKey("/V").unparse(), "[ (x) (y) ]");

    // Without flags the field is a plain list box that takes exactly one value out of /Opt.
    EXPECT_FALSE(BVPDFSetFormValues(bytes, 0, 2, {})) << "single choice, no value";
    EXPECT_FALSE(BVPDFSetFormValues(bytes, 0, 2, {"x", "y"})) << "single choice, two values";
    EXPECT_FALSE(BVPDFSetFormValues(bytes, 0, 2, {"zebra"})) << "not an option";
    EXPECT_FALSE(BVPDFSetFormValues(bytes, 0, 1, {"zebra"})) << "not an option of a multi-select list";
}

TEST_F(FormFieldsTest, TextFieldsAndPushButtonsAreNotSetHere) {
    EXPECT_FALSE(BVPDFSetFormValues(form(), 0, kName, {"Ada"}));
    const QByteArray bytes = pageWith({
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (push) /Rect [0 0 20 20]"
        "   /AP << /N << /On 1 0 R >> >> >>",
    });
    // 65536 is 0x10000, kFieldPushButton: it has an /On state under /N, yet a click is refused.
    EXPECT_FALSE(BVPDFSetFormValues(bytes, 0, 0, {}));
}

TEST_F(FormFieldsTest, AListBoxScrollsToShowTheChosenRow) {
    const auto chosen = BVPDFSetFormValues(form(), 0, kFruits, {"Lemon"});
    ASSERT_TRUE(chosen);
    auto pdf = bv::read(*chosen);
    auto fruits = fieldNamed(*pdf, "fruits");
    // Lemon is the last of ten: the rows end with it, so the top row is past the first.
    ASSERT_TRUE(fruits.getKey("/TI").isInteger());
    // Ten rows have indexes 0 to 9, so /TI must lie between 1 and 9 once the list has scrolled
    // down to Lemon.
    EXPECT_GT(fruits.getKey("/TI").getIntValue(), 0);
    EXPECT_LE(fruits.getKey("/TI").getIntValue(), 9);
    EXPECT_EQ(fruits.getKey("/V").getUTF8Value(), "Lemon");
}

}  // namespace
}  // namespace brimvale
