/*
 * Runs BVPDFEditPages end to end. PDFs are generated in a temporary folder, altered through qpdf
 * where a test needs special entries, and passed in as bytes; the returned bytes are then reopened
 * with bv::read or written out for pdftotext, pdfinfo and qpdf to judge. The page and file lists
 * are parallel and zero-based, while the generated titles and the labels count from 1, so index 2
 * is "Page 3".
 */
#include "pdf/bridge/page_list_edit.h"

#include "pdf/bridge/document_io.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <qpdf/QPDFPageLabelDocumentHelper.hh>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class PageListEditTest : public ::testing::Test {
protected:
    // Returns the bytes, not the path, so a later call that reuses the default name leaves earlier
    // results alone.
    QByteArray textPages(int pages, const QString& name = QStringLiteral("text.pdf")) {
        return testing::readFile(testing::makeTextPagesPdf(folder_.path(), pages, name));
    }
    QString save(const QByteArray& bytes, const QString& name) {
        const QString path = folder_.filePath(name);
        testing::writeFile(path, bytes);
        return path;
    }
    // The "Page N" title of every page, as pdftotext reads the file.
    QStringList titles(const QByteArray& bytes) {
        // Each call overwrites the same titles.pdf, which is fine because callers get strings back
        // and never the path. The check is an EXPECT, so a damaged file is reported and its text
        // is still read.
        const QString path = save(bytes, QStringLiteral("titles.pdf"));
        EXPECT_TRUE(testing::qpdfCheckPasses(path));
        QStringList found;
        const QString text = QString::fromUtf8(testing::runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            // pdftotext separates pages with a form feed, so a title can arrive as "\fPage 2";
            // that character has to go before the prefix is tested.
            const QString plain = QString(line).remove(QLatin1Char('\f')).trimmed();
            if (plain.startsWith(QStringLiteral("Page "))) {
                found.append(plain);
            }
        }
        return found;
    }
    // Parses, changes in place and serialises again. The QPDF lives only during the call, so a
    // callback must not keep handles it obtained from it.
    static QByteArray edited(const QByteArray& source, const std::function<void(QPDF&)>& change) {
        auto pdf = bv::read(source);
        change(*pdf);
        return bv::write(*pdf);
    }

    QTemporaryDir folder_;
};

TEST_F(PageListEditTest, DeletingAPageLeavesAFlatTreeWithoutIt) {
    const QByteArray five = textPages(5);
    // Index 2 is the one left out, so "Page 3" is the title that must be missing.
    const auto result = BVPDFEditPages({five}, {0, 0, 0, 0}, {0, 1, 3, 4}, PageEditMode::edit);
    ASSERT_TRUE(result);
    EXPECT_EQ(titles(*result), (QStringList{"Page 1", "Page 2", "Page 4", "Page 5"}));
    auto pdf = bv::read(*result);
    // /Count alone would also be 4 in a nested tree. Four direct entries in /Kids together with
    // that count show that no intermediate nodes remain.
    auto kids = pdf->getRoot().getKey("/Pages").getKey("/Kids");
    EXPECT_EQ(kids.getArrayNItems(), 4);
    EXPECT_EQ(pdf->getRoot().getKey("/Pages").getKey("/Count").getIntValue(), 4);
}

TEST_F(PageListEditTest, RefusesABadPageList) {
    const QByteArray three = textPages(3);
    struct Case {
        QList<QByteArray> documents;
        QList<qint64> files;
        QList<qint64> pages;
        const char* why;
    };
    // With three pages the valid indexes are 0 to 2, so 3 and -1 sit just outside either end; with
    // one document, file 1 is likewise the first bad index.
    const Case cases[] = {
        {{three}, {0, 0}, {1, 1}, "one page twice"},
        {{three}, {0}, {3}, "page past the end"},
        {{three}, {0}, {-1}, "negative page"},
        {{three}, {1}, {0}, "file past the end"},
        {{three}, {0, 0}, {0}, "lists of different lengths"},
        {{}, {}, {}, "nothing"},
        {{QByteArray("no pdf")}, {0}, {0}, "not a PDF"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the text in
    // `why` tells which one failed.
    for (const auto& c : cases) {
        EXPECT_FALSE(BVPDFEditPages(c.documents, c.files, c.pages, PageEditMode::edit)) << c.why;
    }
}

TEST_F(PageListEditTest, DuplicatingTakesTheCopyFromASecondInstanceWithItsAnnotations) {
    const QByteArray three = edited(textPages(3), [](QPDF& pdf) {
        auto page = pdf.getAllPages().at(1);
        // The annotation is made indirect to give it an object number. Direct objects all report 0
        // 0, and the comparison at the end of the test would then mean nothing.
        auto note = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Text /Rect [1 1 9 9] /Contents (note) >>"));
        page.replaceKey("/Annots", QPDFObjectHandle::newArray({note}));
    });
    // Read as (file, page) pairs this is (0,0), (0,1), (1,1), (0,2). Both files hold the same
    // bytes but count as two documents, so index 1 may appear once for each.
    const auto result = BVPDFEditPages({three, three}, {0, 0, 1, 0}, {0, 1, 1, 2}, PageEditMode::duplicate);
    ASSERT_TRUE(result);
    EXPECT_EQ(titles(*result), (QStringList{"Page 1", "Page 2", "Page 2", "Page 3"}));
    auto pdf = bv::read(*result);
    auto pages = pdf->getAllPages();
    ASSERT_EQ(pages.size(), 4u);
    auto original = pages[1].getKey("/Annots");
    auto copy = pages[2].getKey("/Annots");
    ASSERT_TRUE(copy.isArray());
    EXPECT_EQ(copy.getArrayItem(0).getKey("/Contents").getUTF8Value(), "note");
    // Different object numbers within one result show that the copied page has an annotation of
    // its own, not a second reference to the first page's.
    EXPECT_NE(copy.getArrayItem(0).getObjGen(), original.getArrayItem(0).getObjGen());
}

TEST_F(PageListEditTest, PagesKeepTheirLabelsAndUnlabelledOnesAreNumberedByPosition) {
    const QByteArray labelled = edited(textPages(5, QStringLiteral("five.pdf")), [](QPDF& pdf) {
        // Lower-case roman from index 0 and decimal restarting at index 2, so the five pages are
        // labelled i, ii, 1, 2, 3.
        pdf.getRoot().replaceKey("/PageLabels",
                                 QPDFObjectHandle::parse("<< /Nums [0 << /S /r >> 2 << /S /D >>] >>"));
    });
    // Moving index 2 to the front must give 1, i, ii, 2, 3: labels travel with their pages.
    const auto reordered = BVPDFEditPages({labelled}, {0, 0, 0, 0, 0}, {2, 0, 1, 3, 4}, PageEditMode::edit);
    ASSERT_TRUE(reordered);
    const QString path = save(*reordered, QStringLiteral("reordered.pdf"));
    const auto json = QJsonDocument::fromJson(testing::runTool(
        QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=pagelabels"), path}));
    const auto labels = json.object().value(QStringLiteral("pagelabels")).toArray();
    // Five entries for five pages: one is written per page, even where i, ii or 2, 3 run on and
    // could share a range.
    ASSERT_EQ(labels.size(), 5);
    auto pdf = bv::read(*reordered);
    QPDFPageLabelDocumentHelper helper(*pdf);
    const char* expected[][2] = {{"/D", "1"}, {"/r", "1"}, {"/r", "2"}, {"/D", "2"}, {"/D", "3"}};
    for (int page = 0; page < 5; ++page) {
        auto label = helper.getLabelForPage(page);
        EXPECT_EQ(label.getKey("/S").getName(), expected[page][0]) << page;
        // /St is optional in a label dictionary and means 1 when absent.
        const long long start = label.getKey("/St").isInteger() ? label.getKey("/St").getIntValue() : 1;
        EXPECT_EQ(std::to_string(start), expected[page][1]) << page;
    }

    const QByteArray plain = textPages(3, QStringLiteral("plain.pdf"));
    const auto merged = BVPDFEditPages({labelled, plain}, {0, 0, 0, 0, 0, 1, 1, 1}, {0, 1, 2, 3, 4, 0, 1, 2},
                                       PageEditMode::merge);
    ASSERT_TRUE(merged);
    auto mergedPdf = bv::read(*merged);
    // Index 7 is the eighth page, the last of the three unlabelled ones that follow the five
    // labelled ones, so its number is its position, 8.
    auto seventh = QPDFPageLabelDocumentHelper(*mergedPdf).getLabelForPage(7);
    EXPECT_EQ(seventh.getKey("/S").getName(), "/D");
    EXPECT_EQ(seventh.getKey("/St").getIntValue(), 8);

    const auto unlabelled = BVPDFEditPages({plain, plain}, {0, 1}, {0, 0}, PageEditMode::merge);
    ASSERT_TRUE(unlabelled);
    EXPECT_FALSE(bv::read(*unlabelled)->getRoot().hasKey("/PageLabels"));
}

TEST_F(PageListEditTest, AnExtractShedsWhatBelongsToTheWholeDocumentUnlessItKeepsEveryPage) {
    const QByteArray source = edited(textPages(3), [](QPDF& pdf) {
        auto root = pdf.getRoot();
        root.replaceKey("/Metadata", pdf.makeIndirectObject(QPDFObjectHandle::newStream(&pdf, "<x:xmpmeta/>")));
        root.replaceKey("/StructTreeRoot", pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /StructTreeRoot >>")));
        root.replaceKey("/OpenAction", QPDFObjectHandle::parse("<< /S /JavaScript /JS (app.alert(1)) >>"));
        root.replaceKey("/Lang", QPDFObjectHandle::newString("en"));
        root.replaceKey("/OutputIntents", QPDFObjectHandle::parse("[<< /Type /OutputIntent /S /GTS_PDFA1 >>]"));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Title (Secret) >>")));
    });
    const auto extracted = BVPDFEditPages({source}, {0, 0}, {0, 2}, PageEditMode::extract);
    ASSERT_TRUE(extracted);
    EXPECT_EQ(titles(*extracted), (QStringList{"Page 1", "Page 3"}));
    auto pdf = bv::read(*extracted);
    auto root = pdf->getRoot();
    for (const char* gone : {"/Metadata", "/StructTreeRoot", "/OpenAction"}) {
        EXPECT_FALSE(root.hasKey(gone)) << gone;
    }
    EXPECT_TRUE(root.hasKey("/Lang"));
    EXPECT_TRUE(root.hasKey("/OutputIntents"));
    EXPECT_FALSE(pdf->getTrailer().hasKey("/Info"));

    // The mode is still extract, but all three pages are listed, so nothing is dropped and the
    // document-wide entries stay.
    const auto whole = BVPDFEditPages({source}, {0, 0, 0}, {0, 1, 2}, PageEditMode::extract);
    ASSERT_TRUE(whole);
    auto kept = bv::read(*whole);
    EXPECT_TRUE(kept->getRoot().hasKey("/Metadata"));
    EXPECT_TRUE(kept->getTrailer().hasKey("/Info"));
}

TEST_F(PageListEditTest, InheritedBoxAndRotationStillApplyAfterTheEdit) {
    // Puts the rotation and box on the root of the page tree and removes them from the pages,
    // which then have them by inheritance. An edit that rebuilt the tree without carrying them
    // over would lose both.
    const QByteArray source = edited(textPages(2), [](QPDF& pdf) {
        auto root = pdf.getRoot().getKey("/Pages");
        root.replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));
        root.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 300 400]"));
        for (auto page : pdf.getAllPages()) {
            page.removeKey("/Rotate");
            page.removeKey("/MediaBox");
        }
    });
    const auto result = BVPDFEditPages({source}, {0}, {1}, PageEditMode::edit);
    ASSERT_TRUE(result);
    const QString path = save(*result, QStringLiteral("inherited.pdf"));
    EXPECT_EQ(testing::pageRotation(path, 0), 90);
    // pdfinfo reports the box size and the rotation separately, so the 90 degrees do not turn this
    // into 400 x 300.
    const QByteArray info = testing::runTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains("300 x 400 pts")) << info.toStdString();
}

}  // namespace
}  // namespace brimvale
