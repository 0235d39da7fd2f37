/*
 * Runs the two entry points on small PDFs and judges the results from outside: they are saved to a
 * per-test folder where qpdf and pdftotext can open them, or read again through readDocumentFacts
 * and bv::read. Inputs are either text pages from the shared fixtures or bytes assembled by hand,
 * where a table entry, an object's place or a trailer key is the point of the test. Several tests
 * first check that their input has the intended defect or rotation, so that a later pass means
 * something. The last test needs no files and exercises bv::import between two in-memory
 * documents.
 */
#include "pdf/bridge/document_rewrite.h"

#include "pdf/bridge/document_facts.h"
#include "pdf/bridge/document_io.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QTemporaryDir>

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class DocumentRewriteTest : public ::testing::Test {
protected:
    QByteArray textPages(int pages) {
        return testing::readFile(testing::makeTextPagesPdf(folder_.path(), pages));
    }
    QString save(const QByteArray& bytes, const QString& name) {
        const QString path = folder_.filePath(name);
        testing::writeFile(path, bytes);
        return path;
    }

    // gtest builds a new fixture for each test, so file names such as out.pdf cannot clash between
    // tests; the folder is deleted with the fixture.
    QTemporaryDir folder_;
};

TEST_F(DocumentRewriteTest, RewriteGivesAWellFormedFileWithTheSamePages) {
    const auto rewritten = BVPDFRewrite(textPages(3));
    ASSERT_TRUE(rewritten);
    const QString path = save(*rewritten, QStringLiteral("out.pdf"));
    EXPECT_TRUE(testing::qpdfCheckPasses(path));
    const QByteArray text = testing::runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains("Page 3"));
    EXPECT_TRUE(text.contains("Sphinx of black quartz"));
}

TEST_F(DocumentRewriteTest, RewriteRepairsABrokenCrossReferenceTableSilently) {
    QByteArray damaged = textPages(2);
    // The cross-reference table's keyword is gone, so no reader finds the table where the
    // trailer says it is.
    const qsizetype table = damaged.lastIndexOf("\nxref");
    // lastIndexOf gives -1 when the keyword is absent; stopping here keeps the replace below from
    // hitting the wrong bytes.
    ASSERT_GT(table, 0);
    // The + 1 steps over the newline, and four letters replace four, so the byte offsets in the
    // file stay as they were.
    damaged.replace(table + 1, 4, "xrex");
    ASSERT_FALSE(testing::qpdfCheckPasses(save(damaged, QStringLiteral("damaged.pdf"))));

    const auto rewritten = BVPDFRewrite(damaged);
    ASSERT_TRUE(rewritten);
    EXPECT_TRUE(testing::qpdfCheckPasses(save(*rewritten, QStringLiteral("repaired.pdf"))));
}

TEST_F(DocumentRewriteTest, ADamagedTableGivesTheSamePagesBeforeAndAfterTheRewrite) {
    // The table lists the page tree under the wrong generation and offset: the catalog's
    // reference to it finds nothing until qpdf rebuilds the table, which reading that entry
    // makes it do. The facts the editor shows and the file it saves must agree on the pages.
    QByteArray bytes = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (const char* object : {"1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n",
                               "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n",
                               "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >> endobj\n"}) {
        // The offset is taken just before its object is appended, so the entries for objects 1 and
        // 3 below are exact.
        offsets.append(bytes.size());
        bytes += object;
    }
    const qsizetype table = bytes.size();
    bytes += "xref\n0 4\n0000000000 65535 f \n";
    bytes += QByteArray::number(offsets[0]).rightJustified(10, '0') + " 00000 n \n";
    // Object 2 is said to lie at byte 800, past the end of this short file, and under generation
    // 50000, while the catalog asks for 2 0 R, generation 0.
    bytes += "0000000800 50000 n \n";
    bytes += QByteArray::number(offsets[2]).rightJustified(10, '0') + " 00000 n \n";
    bytes += "trailer << /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";

    const PdfDocumentFacts facts = readDocumentFacts(bytes);
    ASSERT_EQ(facts.opening, PdfDocumentFacts::Opening::opened);
    EXPECT_EQ(facts.pageCount, 1);
    EXPECT_TRUE(facts.repaired);
    const auto rewritten = BVPDFRewrite(bytes);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(readDocumentFacts(*rewritten).pageCount, 1);
    // Reading the damaged bytes directly must find the same single page that the facts and the
    // rewrite report.
    EXPECT_EQ(bv::read(bytes)->getAllPages().size(), 1U);
}

TEST_F(DocumentRewriteTest, AFileWhoseTrailerLostItsSizeKeepsItsPagesThroughTheRewrite) {
    // The page's contents come first and hold, as raw bytes of a filter that cannot be decoded,
    // the text of another catalog with no pages. The trailer has no /Size, so the file is rebuilt
    // from its objects' text, where the later, real objects win. The rewrite puts the contents
    // last: read as damaged again, the text in them would win there.
    QByteArray bytes = "%PDF-1.4\n";
    const QByteArray fake = "1 0 obj << /Type /Catalog /Pages 9 0 R >> endobj\n"
                            "9 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n";
    // /Length is the exact size of the fake text, which ends in a newline, so endstream follows
    // directly. The text is no Flate data and so cannot be decoded.
    bytes += "4 0 obj << /Filter /FlateDecode /Length " + QByteArray::number(fake.size()) + " >>\nstream\n" + fake +
             "endstream\nendobj\n";
    bytes += "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
             "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
             "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >> endobj\n";
    bytes += "trailer << /Root 1 0 R >>\n%%EOF\n";
    const PdfDocumentFacts facts = readDocumentFacts(bytes);
    ASSERT_EQ(facts.opening, PdfDocumentFacts::Opening::opened);
    ASSERT_EQ(facts.pageCount, 1);

    const auto rewritten = BVPDFRewrite(bytes);
    ASSERT_TRUE(rewritten);
    const PdfDocumentFacts again = readDocumentFacts(*rewritten);
    EXPECT_EQ(again.pageCount, 1);
    EXPECT_FALSE(again.repaired);
}

TEST_F(DocumentRewriteTest, RefusesWhatIsNotAnOpenableUnencryptedPdf) {
    const QString plain = testing::makeTextPagesPdf(folder_.path(), 1);
    const QString encrypted = folder_.filePath(QStringLiteral("encrypted.pdf"));
    // An empty user password: the file opens without asking, and is still refused.
    testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                                              QStringLiteral("256"), QStringLiteral("--"), plain, encrypted});
    const QString locked = folder_.filePath(QStringLiteral("locked.pdf"));
    testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("user"), QStringLiteral("owner"),
                                              QStringLiteral("256"), QStringLiteral("--"), plain, locked});
    struct Case {
        QByteArray bytes;
        const char* why;
    };
    const QByteArray whole = testing::readFile(plain);
    const Case cases[] = {
        {QByteArray("hello, this is not a PDF at all"), "garbage"},
        {QByteArray(), "empty"},
        {whole.left(whole.size() / 3), "truncated"},
        {testing::readFile(encrypted), "encrypted, empty user password"},
        {testing::readFile(locked), "password locked"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(BVPDFRewrite(c.bytes)) << c.why;
        // Index 0 exists in the one-page source, so for the two encrypted files a refusal cannot
        // come from the range check.
        EXPECT_FALSE(BVPDFTransformPages(c.bytes, {0})) << c.why;
    }
}

TEST_F(DocumentRewriteTest, TurnsPagesFromTheirShownRotationIncludingAnInheritedOne) {
    // Page 2 moves under a page-tree node of its own that carries /Rotate 270.
    const QByteArray source = textPages(3);
    const auto pdf = bv::read(source);
    auto root = pdf->getRoot().getKey("/Pages");
    auto kids = root.getKey("/Kids");
    auto third = kids.getArrayItem(2);
    // The root's /Kids still has three entries and the new node counts one page, so the root's
    // /Count needs no change.
    auto node = pdf->makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Pages /Count 1 /Rotate 270 >>"));
    node.replaceKey("/Kids", QPDFObjectHandle::newArray({third}));
    node.replaceKey("/Parent", root);
    third.replaceKey("/Parent", node);
    // A /Rotate on the page itself would win over the node's 270, so it has to go for the value to
    // be inherited.
    third.removeKey("/Rotate");
    kids.setArrayItem(2, node);
    const QString treePath = save(bv::write(*pdf), QStringLiteral("tree.pdf"));
    ASSERT_EQ(testing::pageRotation(treePath, 2), 270);

    const auto turned = BVPDFTransformPages(testing::readFile(treePath), {0, 2});
    ASSERT_TRUE(turned);
    const QString path = save(*turned, QStringLiteral("turned.pdf"));
    // Page 0 goes from 0 to 90 and page 2 from 270 + 90 = 360 to 0; page 1 is not in the set and
    // stays at 0.
    EXPECT_EQ(testing::pageRotation(path, 0), 90);
    EXPECT_EQ(testing::pageRotation(path, 1), 0);
    EXPECT_EQ(testing::pageRotation(path, 2), 0);
    EXPECT_TRUE(testing::qpdfCheckPasses(path));
}

TEST_F(DocumentRewriteTest, AnIndexPastTheLastPageFailsTheWholeCallAndNoneTurnsNothing) {
    const QByteArray source = textPages(3);
    // The set is walked in ascending order, so page 0 is already turned when 3 throws; the turned
    // copy is dropped with the rest.
    EXPECT_FALSE(BVPDFTransformPages(source, {0, 3}));
    EXPECT_FALSE(BVPDFTransformPages(source, {-1}));

    // An empty set skips the loop but the document is still read and written, so a result comes
    // back.
    const auto unchanged = BVPDFTransformPages(source, {});
    ASSERT_TRUE(unchanged);
    const QString path = save(*unchanged, QStringLiteral("same.pdf"));
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(testing::pageRotation(path, page), 0);
    }
}

TEST(BridgeImport, CopiesNullDirectAndSharedObjectsIntoTheTarget) {
    QPDF source;
    source.emptyPDF();
    QPDF target;
    target.emptyPDF();
    EXPECT_TRUE(bv::import(target, source, QPDFObjectHandle::newNull()).isNull());

    auto direct = QPDFObjectHandle::parse("<< /Answer 42 >>");
    auto copied = bv::import(target, source, direct);
    // A direct dictionary has no number of its own; the import has to give it one in the target,
    // which then owns it.
    EXPECT_TRUE(copied.isIndirect());
    EXPECT_EQ(copied.getOwningQPDF(), &target);
    EXPECT_EQ(copied.getKey("/Answer").getIntValue(), 42);

    auto shared = source.makeIndirectObject(QPDFObjectHandle::parse("<< /Shared true >>"));
    const auto first = bv::import(target, source, shared);
    const auto second = bv::import(target, source, shared);
    // Two imports of one source object must end in the same target object, so that a shared
    // resource is not duplicated.
    EXPECT_EQ(first.getObjGen(), second.getObjGen());
}

}  // namespace
}  // namespace brimvale
