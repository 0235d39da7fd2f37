/*
 * Runs whole page-list edits on small PDFs and checks what comes out: outline, named destinations,
 * links, form fields and embedded files. Most tests build source bytes with a fixture or by
 * altering a document through qpdf, pass them to BVPDFEditPages as documents plus two parallel
 * lists (which document, which page), then reopen the resulting bytes and look at the objects.
 * Page numbers in those lists count from 0, and the first document is the base that the others are
 * copied into. Results are also put through qpdf's own checker in several tests, so a result that
 * merely looks right but is malformed fails too.
 */
#include "pdf/bridge/page_edit_fixups.h"

#include "pdf/bridge/document_io.h"
#include "pdf/bridge/page_list_edit.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Gives each test a temporary folder of its own, since GoogleTest builds a new fixture object per
// test; files of the same name in different tests never meet.
class PageEditFixupsTest : public ::testing::Test {
protected:
    // An earlier file of the same name in the folder is meant to be replaced, as json() saves
    // under one fixed name each time.
    QString save(const QByteArray& bytes, const QString& name) {
        const QString path = folder_.filePath(name);
        testing::writeFile(path, bytes);
        return path;
    }
    // Checks the file first and then parses what `qpdf --json` prints. The check is an EXPECT, so
    // a malformed result is reported and the test still goes on to compare the JSON. Output that
    // does not parse gives an empty object, which then shows up as a failed comparison in the
    // caller.
    QJsonObject json(const QByteArray& bytes) {
        const QString path = save(bytes, QStringLiteral("result.pdf"));
        EXPECT_TRUE(testing::qpdfCheckPasses(path));
        return QJsonDocument::fromJson(
                   testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), path}))
            .object();
    }
    // Titles of the outline, children in brackets after their parent.
    static QString outlineText(const QJsonArray& items) {
        QStringList parts;
        for (const auto& item : items) {
            const QJsonObject object = item.toObject();
            QString part = object.value(QStringLiteral("title")).toString();
            const QJsonArray kids = object.value(QStringLiteral("kids")).toArray();
            // A childless item gets no brackets, so "A [B], C" means that B lies under A while A
            // and C are siblings. The comparison therefore covers nesting and order as well as
            // titles.
            if (!kids.isEmpty()) {
                part += QStringLiteral(" [") + outlineText(kids) + QStringLiteral("]");
            }
            parts.append(part);
        }
        return parts.join(QStringLiteral(", "));
    }
    // The prefix also names the file, so calls with different prefixes leave separate files in the
    // folder. The tests below rely on three pages and on the outline "Chapter 1 [Section 1.1],
    // Chapter 2".
    QByteArray outlined(const QString& prefix = QStringLiteral("Part")) {
        return testing::readFile(
            testing::makeOutlinedPdf(folder_.path(), prefix + QStringLiteral(".pdf"), prefix));
    }

    // Removed with its contents when the fixture is destroyed, so paths into it must not outlive
    // the test.
    QTemporaryDir folder_;
};

// The set is changed by each call: the first adds "Name (2)", which is why the second has to move
// on to "Name (3)" and does not build "Name (2) (2)". A name not yet taken comes back unchanged.
TEST_F(PageEditFixupsTest, UniqueNamesCountFromTwoWithoutDoubling) {
    std::set<std::string> used{"Name"};
    EXPECT_EQ(bv::uniqueName("Name", used), "Name (2)");
    EXPECT_EQ(bv::uniqueName("Name", used), "Name (3)");
    EXPECT_EQ(bv::uniqueName("Other", used), "Other");
}

// Drops page 1, where "Chapter 1" leads. The item goes, but its child leads to a page that stays,
// so the child moves up into its parent's place, ahead of "Chapter 2".
TEST_F(PageEditFixupsTest, DeletingAPageLiftsTheChildrenOfItsOutlineItem) {
    const auto edited = BVPDFEditPages({outlined()}, {0, 0}, {1, 2}, PageEditMode::edit);
    ASSERT_TRUE(edited);
    const QJsonObject result = json(*edited);
    EXPECT_EQ(outlineText(result.value(QStringLiteral("outlines")).toArray()),
              QStringLiteral("Section 1.1, Chapter 2"));
    // The root's /Count has to follow the change: two items are left, both at the top level and so
    // both visible.
    auto pdf = bv::read(*edited);
    EXPECT_EQ(pdf->getRoot().getKey("/Outlines").getKey("/Count").getIntValue(), 2);
}

// In a PDF outline a negative /Count marks a closed item, its size being the number of descendants
// that opening it would show. Closed items must keep that sign through a rebuild, and their hidden
// children must not be added to the counts above them.
TEST_F(PageEditFixupsTest, AClosedItemCountsNegativeAndAddsNothing) {
    auto pdf = bv::read(outlined());
    // Close "Chapter 1": it has one child.
    auto first = pdf->getRoot().getKey("/Outlines").getKey("/First");
    // Only the sign differs from an open item with one child, so the test depends on the rebuild
    // reading the state and not merely counting children.
    first.replaceKey("/Count", QPDFObjectHandle::newInteger(-1));
    // All three pages are kept, so nothing is pruned; merge mode is what makes the outline be
    // rebuilt here even though the base lost no page.
    const auto edited = BVPDFEditPages({bv::write(*pdf)}, {0, 0, 0}, {0, 1, 2}, PageEditMode::merge);
    ASSERT_TRUE(edited);
    auto result = bv::read(*edited);
    auto outlines = result->getRoot().getKey("/Outlines");
    // Two visible items at the top, "Chapter 1" and "Chapter 2". Counting the hidden "Section 1.1"
    // as well would give 3.
    EXPECT_EQ(outlines.getKey("/Count").getIntValue(), 2);
    EXPECT_EQ(outlines.getKey("/First").getKey("/Count").getIntValue(), -1);
}

// Both documents define the destination "chap1", each for its own first page. After the merge both
// must exist, the second under another name, or one document's destinations would lead into the
// other.
TEST_F(PageEditFixupsTest, MergingTwoDocumentsJoinsOutlinesAndRenamesNamedDestinations) {
    // Adds a /Dests name tree with one entry to the catalog. The destination array holds the page
    // object itself, so it is bound to that page and not to a page number.
    const auto addName = [](const QByteArray& bytes) {
        auto pdf = bv::read(bytes);
        auto tree = QPDFNameTreeObjectHelper::newEmpty(*pdf);
        auto page = pdf->getAllPages().at(0);
        tree.insert("chap1", QPDFObjectHandle::newArray(
                                 std::vector<QPDFObjectHandle>{page, QPDFObjectHandle::newName("/Fit")}));
        auto names = QPDFObjectHandle::newDictionary();
        names.replaceKey("/Dests", tree.getObjectHandle());
        pdf->getRoot().replaceKey("/Names", names);
        return bv::write(*pdf);
    };
    const auto merged =
        BVPDFEditPages({addName(outlined(QStringLiteral("A"))), addName(outlined(QStringLiteral("B")))},
                       {0, 0, 0, 1, 1, 1}, {0, 1, 2, 0, 1, 2}, PageEditMode::merge);
    ASSERT_TRUE(merged);
    const QJsonObject result = json(*merged);
    EXPECT_EQ(outlineText(result.value(QStringLiteral("outlines")).toArray()),
              QStringLiteral("Chapter 1 [Section 1.1], Chapter 2, Chapter 1 [Section 1.1], Chapter 2"));
    // Each item of the second document leads to its own copied page.
    const QJsonArray items = result.value(QStringLiteral("outlines")).toArray();
    // The base fills result pages 1 to 3, so page 1 of the second document is now page 4 and its
    // page 3 is page 6. Items still bound to the base's pages would give 1 and 3.
    EXPECT_EQ(items.at(2).toObject().value(QStringLiteral("destpageposfrom1")).toInt(), 4);
    EXPECT_EQ(items.at(3).toObject().value(QStringLiteral("destpageposfrom1")).toInt(), 6);
    auto pdf = bv::read(*merged);
    // Three open items from each document: "Chapter 1", its visible child and "Chapter 2", twice
    // over.
    EXPECT_EQ(pdf->getRoot().getKey("/Outlines").getKey("/Count").getIntValue(), 6);
    QPDFNameTreeObjectHelper tree(pdf->getRoot().getKey("/Names").getKey("/Dests"), *pdf);
    EXPECT_TRUE(tree.hasName("chap1"));
    EXPECT_TRUE(tree.hasName("chap1 (2)"));
}

// A link whose page is dropped keeps its annotation but loses its destination, while a link
// between two kept pages must go on working.
TEST_F(PageEditFixupsTest, ExtractingKeepsOnlyLinksToKeptPages) {
    // Pages 1 and 3: page 1's link to page 2 leads nowhere now, page 3's link to page 1 stays.
    const auto extracted = BVPDFEditPages({outlined()}, {0, 0}, {0, 2}, PageEditMode::extract);
    ASSERT_TRUE(extracted);
    auto pdf = bv::read(*extracted);
    auto pages = pdf->getAllPages();
    ASSERT_EQ(pages.size(), 2u);
    // The annotation is still there to be fetched; both ways of naming a target, a direct /Dest
    // and an action in /A, must be gone.
    auto first = pages[0].getKey("/Annots").getArrayItem(0);
    EXPECT_FALSE(first.hasKey("/Dest"));
    EXPECT_FALSE(first.hasKey("/A"));
    auto second = pages[1].getKey("/Annots").getArrayItem(0);
    ASSERT_TRUE(second.getKey("/Dest").isArray());
    // Compares object identity, not position: the destination must name the very page object that
    // is now first in the result.
    EXPECT_EQ(second.getKey("/Dest").getArrayItem(0).getObjGen(), pages[0].getObjGen());
    EXPECT_TRUE(testing::qpdfCheckPasses(save(*extracted, QStringLiteral("extracted.pdf"))));
}

// Duplicating passes the same bytes twice, because one source may give each of its pages only
// once. The second copy supplies the extra page.
TEST_F(PageEditFixupsTest, ADuplicatedPageLinksToThePageOfTheBase) {
    const QByteArray bytes = outlined();
    // The whole document, then page 1 again: its link to page 2 leads to the base's page 2.
    const auto duplicated =
        BVPDFEditPages({bytes, bytes}, {0, 0, 0, 1}, {0, 1, 2, 0}, PageEditMode::duplicate);
    ASSERT_TRUE(duplicated);
    auto pdf = bv::read(*duplicated);
    auto pages = pdf->getAllPages();
    ASSERT_EQ(pages.size(), 4u);
    auto link = pages[3].getKey("/Annots").getArrayItem(0);
    ASSERT_TRUE(link.getKey("/Dest").isArray());
    // Page 2 was not duplicated, so the copied link has no page of its own source to lead to. It
    // must reach the base's page 2, at index 1, and not stay empty.
    EXPECT_EQ(link.getKey("/Dest").getArrayItem(0).getObjGen(), pages[1].getObjGen());
}

// Three forms with the same field names show that the numbering goes on across sources: the third
// must get "(3)", which works only if names given to the second are seen as taken.
TEST_F(PageEditFixupsTest, MergingTwoFormsGivesTheSecondFieldsNamesOfTheirOwn) {
    const QByteArray first = testing::readFile(testing::makeFormPdf(folder_.path(), QStringLiteral("a.pdf")));
    const QByteArray second =
        testing::readFile(testing::makeFormPdf(folder_.path(), QStringLiteral("b.pdf")));
    const QByteArray third = testing::readFile(testing::makeFormPdf(folder_.path(), QStringLiteral("c.pdf")));
    const auto merged = BVPDFEditPages({first, second, third}, {0, 1, 2}, {0, 0, 0}, PageEditMode::merge);
    ASSERT_TRUE(merged);
    QStringList names;
    for (const auto& field : json(*merged)
                                 .value(QStringLiteral("acroform"))
                                 .toObject()
                                 .value(QStringLiteral("fields"))
                                 .toArray()) {
        const QString name = field.toObject().value(QStringLiteral("fullname")).toString();
        // A field may be listed more than once, for instance per widget; each name is kept at its
        // first appearance, so the order of fields is still checked.
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    EXPECT_EQ(names, (QStringList{"name", "agree", "size", "colour", "fruits", "name (2)", "agree (2)",
                                  "size (2)", "colour (2)", "fruits (2)", "name (3)", "agree (3)", "size (3)",
                                  "colour (3)", "fruits (3)"}));
}

TEST_F(PageEditFixupsTest, AFieldThatIsThePageTreeIsLeftOutOfAMerge) {
    // A damaged file names its page tree among the form's fields (and as a file to embed): qpdf
    // gives no copy of a page tree node, and an empty handle in the merged form used to crash the
    // documents' teardown. Merged with itself, the real field comes twice, the second time renamed;
    // the first document's own entries stay as they were.
    auto pdf = bv::read(testing::readFile(testing::makeTextPagesPdf(folder_.path(), 1)));
    auto field = pdf->makeIndirectObject(QPDFObjectHandle::parse("<< /FT /Tx /T (name) >>"));
    auto pageTree = pdf->getRoot().getKey("/Pages");
    auto form = QPDFObjectHandle::newDictionary();
    // The page tree stands second, after a real field, so the merge has to skip one entry and
    // still keep its neighbour.
    form.replaceKey("/Fields", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{field, pageTree}));
    form.replaceKey("/CO", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{pageTree}));
    pdf->getRoot().replaceKey("/AcroForm", form);
    auto files = QPDFNameTreeObjectHelper::newEmpty(*pdf);
    files.insert("tree", pageTree);
    auto names = QPDFObjectHandle::newDictionary();
    names.replaceKey("/EmbeddedFiles", files.getObjectHandle());
    pdf->getRoot().replaceKey("/Names", names);
    const QByteArray bytes = bv::write(*pdf);

    // One page from each copy, so the second document goes through the copying path while the
    // first is edited in place.
    const auto merged = BVPDFEditPages({bytes, bytes}, {0, 1}, {0, 0}, PageEditMode::merge);
    ASSERT_TRUE(merged);
    auto result = bv::read(*merged);
    EXPECT_EQ(result->getAllPages().size(), 2U);
    QStringList kept;
    for (auto entry : result->getRoot().getKey("/AcroForm").getKey("/Fields").getArrayAsVector()) {
        ASSERT_TRUE(entry.isDictionary());
        // The base's page tree entry is still in the array as a dictionary, but it has no /T and
        // so adds nothing to the list.
        if (entry.getKey("/T").isString()) {
            kept.append(QString::fromStdString(entry.getKey("/T").getUTF8Value()));
        }
    }
    EXPECT_EQ(kept, (QStringList{"name", "name (2)"}));
    EXPECT_TRUE(testing::qpdfCheckPasses(save(*merged, QStringLiteral("merged.pdf"))));
}

// Both sources carry an attachment under the same name, "data.csv". A merge must keep both and
// rename the later one; in edit mode the second document lends its page but not its files.
TEST_F(PageEditFixupsTest, AMergeJoinsEmbeddedFilesUnderNamesOfTheirOwn) {
    const QString data = folder_.filePath(QStringLiteral("data.csv"));
    testing::writeFile(data, "a,b\n1,2\n");
    // Attaches the file with the qpdf tool and not through the bridge, so the input does not
    // depend on the code under test.
    const auto withAttachment = [&](const QString& name) {
        const QString plain =
            testing::makeTextPagesPdf(folder_.path(), 1, name + QStringLiteral("-plain.pdf"));
        const QString attached = folder_.filePath(name + QStringLiteral(".pdf"));
        testing::runTool(QStringLiteral("qpdf"),
                         {plain, QStringLiteral("--add-attachment"), data, QStringLiteral("--"), attached});
        return testing::readFile(attached);
    };
    const QByteArray first = withAttachment(QStringLiteral("first"));
    const QByteArray second = withAttachment(QStringLiteral("second"));
    // The "attachments" object of qpdf's JSON is keyed by attachment name, so its keys are enough
    // to show both what survived and what it is called.
    const auto attachments = [&](const QByteArray& bytes) {
        QStringList names;
        const QJsonObject all = json(bytes).value(QStringLiteral("attachments")).toObject();
        for (auto it = all.begin(); it != all.end(); ++it) {
            names.append(it.key());
        }
        names.sort();
        return names;
    };
    const auto merged = BVPDFEditPages({first, second}, {0, 1}, {0, 0}, PageEditMode::merge);
    ASSERT_TRUE(merged);
    EXPECT_EQ(attachments(*merged), (QStringList{"data.csv", "data.csv (2)"}));
    const auto edited = BVPDFEditPages({first, second}, {0, 1}, {0, 0}, PageEditMode::edit);
    ASSERT_TRUE(edited);
    EXPECT_EQ(attachments(*edited), QStringList{"data.csv"}) << "only a merge joins embedded files";
}

// A field's /DA string names its font by resource key. When the second form's /F1 is stored under
// another key, each /DA that uses it must be rewritten, or the text would be drawn in the first
// form's font.
TEST_F(PageEditFixupsTest, AMergedFieldsFontFollowsItsRenamedResource) {
    // Two forms whose default resources both call a font /F1, each a different font.
    const auto formWith = [&](const char* font, const char* name, const char* fieldText) {
        auto pdf = bv::read(
            testing::readFile(testing::makeTextPagesPdf(folder_.path(), 1, QString::fromLatin1(name))));
        // The field has to be an indirect object, since its kids point back to it through /Parent
        // and the form and the page both refer to it.
        auto field = pdf->makeIndirectObject(QPDFObjectHandle::parse(pdf.get(), fieldText));
        auto page = pdf->getAllPages().at(0);
        std::vector<QPDFObjectHandle> widgets;
        auto kids = field.getKey("/Kids");
        if (kids.isArray()) {
            for (auto kid : kids.getArrayAsVector()) {
                // The handle refers to the same object that sits in /Kids, so setting /Parent here
                // changes the field's own kid. The link cannot be written in the parsed text,
                // where the field has no object number yet.
                kid.replaceKey("/Parent", field);
                widgets.push_back(kid);
            }
        } else {
            // Without /Kids, field and widget are one dictionary, which then goes into the page's
            // /Annots itself.
            widgets.push_back(field);
        }
        page.replaceKey("/Annots", QPDFObjectHandle::newArray(widgets));
        auto form = QPDFObjectHandle::newDictionary();
        form.replaceKey("/Fields", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{field}));
        form.replaceKey("/DR", QPDFObjectHandle::parse(
                                   std::string("<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /") +
                                   font + " >> >> >>"));
        pdf->getRoot().replaceKey("/AcroForm", form);
        return bv::write(*pdf);
    };
    const QByteArray first =
        formWith("Helvetica", "first.pdf",
                 "<< /Type /Annot /Subtype /Widget /FT /Tx /T (a) /Rect [0 0 50 20] /DA (/F1 9 Tf 0 g) >>");
    // Two harder cases at once: in the field's /DA the font comes after a colour operator, and the
    // widget below has a /DA of its own, with another size and the font first.
    const QByteArray second = formWith(
        "Courier", "second.pdf",
        "<< /FT /Tx /T (b) /DA (0 g /F1 11 Tf) /Kids [ << /Type /Annot /Subtype /Widget /Rect [0 0 50 20]"
        " /DA (/F1 7 Tf 1 0 0 rg) >> ] >>");
    const auto merged = BVPDFEditPages({first, second}, {0, 1}, {0, 0}, PageEditMode::merge);
    ASSERT_TRUE(merged);
    auto pdf = bv::read(*merged);
    auto form = pdf->getRoot().getKey("/AcroForm");
    auto fonts = form.getKey("/DR").getKey("/Font");
    auto added = form.getKey("/Fields").getArrayItem(1);
    const std::string da = added.getKey("/DA").getStringValue();
    const std::string kidDA = added.getKey("/Kids").getArrayItem(0).getKey("/DA").getStringValue();
    // The added field's font is the one stored under its new name: Courier, sizes kept.
    ASSERT_EQ(da.substr(0, 4), "0 g ");
    // Cuts out the font key: it starts at index 4, right after "0 g ", and runs up to the next
    // space. The test does not fix the new key, only that it differs from /F1 and is used
    // throughout.
    const std::string renamed = da.substr(4, da.find(' ', 4) - 4);
    EXPECT_NE(renamed, "/F1");
    EXPECT_EQ(da, "0 g " + renamed + " 11 Tf");
    // The kid's string must name the same new key, with its size 7 and its colour untouched.
    EXPECT_EQ(kidDA, renamed + " 7 Tf 1 0 0 rg");
    EXPECT_EQ(fonts.getKey(renamed).getKey("/BaseFont").getName(), "/Courier");
    EXPECT_EQ(fonts.getKey("/F1").getKey("/BaseFont").getName(), "/Helvetica");
    // The base's field comes first and must not change, as its /F1 still means Helvetica.
    EXPECT_EQ(form.getKey("/Fields").getArrayItem(0).getKey("/DA").getStringValue(), "/F1 9 Tf 0 g");
}

// The button states are numbers that index /Opt. Dropping the first button leaves state 1 with
// option (B) alone, so state, value and option list must all shift together to 0.
TEST_F(PageEditFixupsTest, DeletingAPageRenumbersTheRadioStatesLeft) {
    auto pdf = bv::read(testing::readFile(testing::makeTextPagesPdf(folder_.path(), 2)));
    auto pages = pdf->getAllPages();
    // Starts with no kids and the value /1, so the second button is the chosen one and it is the
    // one that survives.
    auto group = pdf->makeIndirectObject(
        QPDFObjectHandle::parse("<< /FT /Btn /Ff 32768 /T (choice) /Opt [ (A) (B) ] /V /1 /Kids [ ] >>"));
    for (int i = 0; i < 2; ++i) {
        const std::string on = "/" + std::to_string(i);
        auto appearance = QPDFObjectHandle::newStream(pdf.get(), "");
        auto states = QPDFObjectHandle::parse("<< /Off null >>");
        states.replaceKey(on, appearance);
        auto widget = pdf->makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Widget /Rect [0 0 20 20] >>"));
        auto ap = QPDFObjectHandle::newDictionary();
        ap.replaceKey("/N", states);
        // A shallow copy has its own keys but shares the appearance stream, so renaming a state in
        // /N does not rename it in /D; both are checked below.
        ap.replaceKey("/D", states.shallowCopy());
        widget.replaceKey("/AP", ap);
        widget.replaceKey("/AS", QPDFObjectHandle::newName(i == 1 ? on : "/Off"));
        widget.replaceKey("/Parent", group);
        group.getKey("/Kids").appendItem(widget);
        auto page = pages[static_cast<size_t>(i)];
        // One button per page, so dropping a page drops exactly one button of the group.
        page.replaceKey("/Annots", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{widget}));
    }
    auto form = QPDFObjectHandle::newDictionary();
    form.replaceKey("/Fields", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{group}));
    form.replaceKey("/CO", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{group}));
    pdf->getRoot().replaceKey("/AcroForm", form);

    const auto edited = BVPDFEditPages({bv::write(*pdf)}, {0}, {1}, PageEditMode::edit);
    ASSERT_TRUE(edited);
    auto result = bv::read(*edited);
    auto field = result->getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(0);
    EXPECT_EQ(field.getKey("/Kids").getArrayNItems(), 1);
    // (A) belonged to the dropped button. What is left has index 0, which the value, /AS and the
    // appearance keys must now agree on.
    EXPECT_EQ(field.getKey("/Opt").unparse(), "[ (B) ]");
    EXPECT_EQ(field.getKey("/V").getName(), "/0");
    auto widget = field.getKey("/Kids").getArrayItem(0);
    EXPECT_EQ(widget.getKey("/AS").getName(), "/0");
    EXPECT_TRUE(widget.getKey("/AP").getKey("/N").hasKey("/0"));
    EXPECT_TRUE(widget.getKey("/AP").getKey("/D").hasKey("/0"));
    // The old key must be gone too: a leftover /1 would give the widget a state that no option
    // stands for.
    EXPECT_FALSE(widget.getKey("/AP").getKey("/N").hasKey("/1"));
}

// The field tree is walked for pruning when a page is dropped. A loop in it must end the edit with
// no result and not hang, while an edit that keeps every page must not be refused because of it.
TEST_F(PageEditFixupsTest, AFieldTreeThatLoopsFailsOnlyWhenPruned) {
    auto pdf = bv::read(testing::readFile(testing::makeTextPagesPdf(folder_.path(), 2)));
    auto pages = pdf->getAllPages();
    auto parent = pdf->makeIndirectObject(QPDFObjectHandle::parse("<< /FT /Tx /T (loop) /Kids [ ] >>"));
    auto widget = pdf->makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Widget /Rect [0 0 20 20] >>"));
    widget.replaceKey("/Parent", parent);
    parent.getKey("/Kids").appendItem(widget);
    // The field becomes its own child, so a walk down /Kids that does not remember where it has
    // been would never end.
    parent.getKey("/Kids").appendItem(parent);
    auto first = pages[0];
    first.replaceKey("/Annots", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{widget}));
    auto form = QPDFObjectHandle::newDictionary();
    form.replaceKey("/Fields", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{parent}));
    pdf->getRoot().replaceKey("/AcroForm", form);
    const QByteArray bytes = bv::write(*pdf);

    EXPECT_FALSE(BVPDFEditPages({bytes}, {0}, {1}, PageEditMode::edit)) << "the widget's page is dropped";
    // The same two pages in reverse order: a real edit, but with no page lost.
    EXPECT_TRUE(BVPDFEditPages({bytes}, {0, 0}, {1, 0}, PageEditMode::edit))
        << "nothing dropped, nothing pruned";
}

}  // namespace
}  // namespace brimvale
