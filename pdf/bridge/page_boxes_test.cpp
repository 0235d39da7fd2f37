#include "pdf/bridge/page_boxes.h"

#include "pdf/bridge/display_copy.h"
#include "pdf/bridge/document_io.h"
#include "pdf/bridge/page_layout.h"
#include "pdf/testsupport/pdf_fixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace brimvale {
namespace {

// One page of text in the boxes `page` gives, below a page tree that gives `tree`.
QByteArray pageIn(const QByteArray& page, const QByteArray& tree = {}) {
    const QByteArray content = "BT /F1 24 Tf 72 700 Td (Page 1) Tj ET";
    return "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 " +
           tree + " >> endobj\n3 0 obj << /Type /Page /Parent 2 0 R " + page +
           " /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >> endobj\n4 0 obj << /Length " +
           QByteArray::number(content.size()) + " >> stream\n" + content +
           "\nendstream endobj\n5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
           "trailer << /Root 1 0 R >>\n%%EOF\n";
}

// The numbers of a box as written (qpdf's own rectangle reader puts the corners in order).
std::vector<double> numbersOf(QPDFObjectHandle box) {
    std::vector<double> numbers;
    for (auto& item : box.getArrayAsVector()) {
        numbers.push_back(item.getNumericValue());
    }
    return numbers;
}

TEST(PDFPageBoxes, CornersInEitherOrderNameTheSameRectangle) {
    const struct {
        const char* box;
        std::optional<QRectF> rectangle;
    } cases[] = {
        {"[0 0 612 792]", QRectF(0, 0, 612, 792)},
        {"[612 792 0 0]", QRectF(0, 0, 612, 792)},
        {"[100 100 -512 -692]", QRectF(-512, -692, 612, 792)},
        {"[-512 100 100 -692]", QRectF(-512, -692, 612, 792)},
        {"[712 50 100 842]", QRectF(100, 50, 612, 792)},
        {"[0 0 612]", std::nullopt},
        {"[0 0 612 (792)]", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bv::orderedBox(QPDFObjectHandle::parse(c.box)), c.rectangle) << c.box;
    }
}

// What the editor's tools and the renderer get of a page whose boxes are written the other way
// round away from the origin: the page's true size, and boxes in order, its own or inherited.
TEST(PDFPageBoxes, BoxesTheWrongWayRoundAwayFromTheOriginReachLayoutAndRendererInOrder) {
    const struct {
        QByteArray page;
        QByteArray tree;
        QRectF media;
        QRectF shown;
        const char* why;
    } cases[] = {
        {"/MediaBox [700 900 -50 -50]",
         {},
         QRectF(-50, -50, 750, 950),
         QRectF(-50, -50, 750, 950),
         "its own"},
        {{},
         "/MediaBox [700 900 -50 -50]",
         QRectF(-50, -50, 750, 950),
         QRectF(-50, -50, 750, 950),
         "inherited"},
        {"/MediaBox [700 900 -50 -50] /CropBox [650 850 0 0]",
         {},
         QRectF(-50, -50, 750, 950),
         QRectF(0, 0, 650, 850),
         "with a crop box the wrong way round"},
        {"/MediaBox [-50 -50 700 900] /CropBox [800 1000 600 800]",
         {},
         QRectF(-50, -50, 750, 950),
         QRectF(600, 800, 100, 100),
         "a crop box reaching out of the media box"},
        {"/MediaBox [-50 -50 700 900] /TrimBox [650 850 0 0] /ArtBox [650 850 0 0]",
         {},
         QRectF(-50, -50, 750, 950),
         QRectF(-50, -50, 750, 950),
         "trim and art boxes"},
    };
    for (const auto& c : cases) {
        const QByteArray document = pageIn(c.page, c.tree);
        const auto layout = BVPDFPageLayout(document, 0);
        ASSERT_TRUE(layout.has_value()) << c.why;
        EXPECT_EQ(layout->cropBox, c.shown) << c.why;
        EXPECT_EQ(layout->displaySize(), c.shown.size()) << c.why;

        const QByteArray shown = BVPDFDisplayCopy(document);
        auto pdf = bv::read(shown);
        auto page = pdf->getAllPages().front();
        const QRectF& m = c.media;
        EXPECT_EQ(numbersOf(page.getKey("/MediaBox")),
                  (std::vector<double>{m.left(), m.top(), m.right(), m.bottom()}))
            << c.why;
        for (const char* name : {"/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}) {
            if (auto box = page.getKey(name); box.isRectangle()) {
                const std::vector<double> n = numbersOf(box);
                EXPECT_TRUE(n[0] <= n[2] && n[1] <= n[3]) << c.why << " " << name << " " << box.unparse();
            }
        }
    }
}

// The crop box poppler shows for the first page of `document`, as `pdfinfo -box` prints it.
QRectF popplersCropBox(const QByteArray& document) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.pdf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(document);
    file.close();
    const QString info =
        QString::fromUtf8(testing::runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), path}));
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("CropBox: +(\\S+) +(\\S+) +(\\S+) +(\\S+)")).match(info);
    EXPECT_TRUE(box.hasMatch()) << info.toStdString();
    return QRectF(QPointF(box.captured(1).toDouble(), box.captured(2).toDouble()),
                  QPointF(box.captured(3).toDouble(), box.captured(4).toDouble()));
}

// A crop box wider than the media box leaves the media box's width, one taller its height, and
// one reaching out of it in a direction where it is not larger is cut there: what the tools and
// the renderer get is the area poppler shows.
TEST(PDFPageBoxes, ACropBoxLargerThanTheMediaBoxLeavesTheMediaBoxsExtentAsPopplerShowsIt) {
    const struct {
        QByteArray page;
        QByteArray tree;
        const char* why;
    } cases[] = {
        {"/MediaBox [612 792 0 0] /CropBox [300 400 1500 1800]", {}, "larger both ways, reaching away"},
        {"/MediaBox [612 792 0 0] /CropBox [1500 1800 300 400]", {}, "the same the wrong way round"},
        {"/MediaBox [612 792 0 0] /CropBox [300 100 1500 750]", {}, "wider only"},
        {"/MediaBox [0 792 612 0] /CropBox [50 -400 450 1800]", {}, "taller only"},
        {"/MediaBox [700 900 -50 -50]", "/CropBox [300 400 1500 1800]", "an inherited crop box"},
        {"/CropBox [-700 -800 100 200]", "/MediaBox [612 792 0 0]", "an inherited media box"},
        {"/MediaBox [612 792 0 0] /CropBox [500 600 900 1000]", {}, "reaching out but no larger"},
        {"/MediaBox [612 792 0 0] /CropBox [100 100 500 700]", {}, "inside"},
    };
    for (const auto& c : cases) {
        const QByteArray document = pageIn(c.page, c.tree);
        const QRectF poppler = popplersCropBox(document);
        const auto layout = BVPDFPageLayout(document, 0);
        ASSERT_TRUE(layout.has_value()) << c.why;
        EXPECT_EQ(layout->cropBox, poppler) << c.why;

        auto pdf = bv::read(BVPDFDisplayCopy(document));
        auto page = pdf->getAllPages().front();
        EXPECT_EQ(numbersOf(QPDFPageObjectHelper(page).getAttribute("/CropBox", false)),
                  (std::vector<double>{poppler.left(), poppler.top(), poppler.right(), poppler.bottom()}))
            << c.why << ": the crop box the renderer gets";
    }
}

TEST(PDFPageBoxes, ADocumentWhoseBoxesAreInOrderIsShownAsItIs) {
    const QByteArray document = pageIn("/MediaBox [-50 -50 700 900] /CropBox [0 0 650 850]");
    EXPECT_EQ(BVPDFDisplayCopy(document), document);
}

}  // namespace
}  // namespace brimvale
