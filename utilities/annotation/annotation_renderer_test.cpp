#include "utilities/annotation/annotation_renderer.h"

#include "testing/support/pixel_contrast.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brimvale {
namespace {

QImage whiteImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

UtilityAnnotationMark markOf(UtilityAnnotationTool tool, QRectF rect, double width = 4,
                             UtilityAnnotationColor color = {0, 0, 0}) {
    UtilityAnnotationMark mark;
    mark.tool = tool;
    mark.rect = rect;
    mark.width = width;
    mark.color = color;
    return mark;
}

// Where the dark runs of one image row begin and how long they are.
std::vector<std::pair<int, int>> darkRuns(const QImage& image, int row, int from, int to) {
    std::vector<std::pair<int, int>> runs;
    for (int x = from; x < to; ++x) {
        const bool dark = qGray(image.pixel(x, row)) < 128;
        if (dark && (runs.empty() || runs.back().first + runs.back().second != x)) {
            runs.emplace_back(x, 1);
        } else if (dark) {
            ++runs.back().second;
        }
    }
    return runs;
}

TEST(AnnotationRenderer, DashesAndDotsFollowTheLineWidth) {
    struct Case {
        UtilityAnnotationStroke stroke;
        double period;  // from one dash's start to the next
    };
    const Case cases[] = {{UtilityAnnotationStroke::dashed, 24}, {UtilityAnnotationStroke::dotted, 8.4}};
    for (const Case& c : cases) {
        UtilityAnnotationMark mark = markOf(UtilityAnnotationTool::rectangle, QRectF(20, 20, 300, 60));
        mark.stroke = c.stroke;
        const QImage image = renderAnnotatedImage(whiteImage(400, 100), {{mark}, std::nullopt}, false);
        // The lower edge (y 20 from the bottom) is row 80.
        const auto runs = darkRuns(image, 80, 30, 300);
        ASSERT_GE(runs.size(), 6u);
        // The first and the last run may be cut by the ends of the scan.
        const double spacing = double(runs[runs.size() - 2].first - runs[1].first) / double(runs.size() - 3);
        EXPECT_NEAR(spacing, c.period, 0.3) << rawValueOf(c.stroke).toStdString();
    }
}

TEST(AnnotationRenderer, AHighlighterIsWideAndSeeThrough) {
    struct Case {
        double width;
        int drawn;
    };
    for (const Case c : {Case{2, 12}, Case{5, 20}}) {
        UtilityAnnotationMark mark = markOf(UtilityAnnotationTool::highlighter, QRectF(), c.width);
        mark.points = {QPointF(20, 50), QPointF(180, 50)};
        const QImage image = renderAnnotatedImage(whiteImage(200, 100), {{mark}, std::nullopt}, false);
        int covered = 0;
        for (int row = 0; row < 100; ++row) {
            covered += qGray(image.pixel(100, row)) < 230 ? 1 : 0;
        }
        EXPECT_NEAR(covered, c.drawn, 1) << c.width;
        EXPECT_NEAR(qGray(image.pixel(100, 50)), 255 * (1 - 0.35), 3);
    }
}

// A picture whose every column has its own colour, so cells show as runs of one colour.
QImage stripes(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            image.setPixel(x, y, qRgb(x % 256, (x * 7) % 256, y % 256));
        }
    }
    return image;
}

TEST(AnnotationRenderer, MosaicCellsGrowWithTheWidthFromTwelvePixels) {
    struct Case {
        double width;
        int cell;
    };
    for (const Case c : {Case{4, 20}, Case{2, 12}, Case{1, 12}}) {
        const UtilityAnnotationMark mark =
            markOf(UtilityAnnotationTool::mosaic, QRectF(0, 0, 240, 120), c.width);
        const QImage image = renderAnnotatedImage(stripes(240, 120), {{mark}, std::nullopt}, false);
        // Cells are laid from (150, 150) counted from the lower left: their edges fall on multiples
        // of the cell size along x for both sizes here.
        std::vector<int> edges;
        for (int x = 1; x < 240; ++x) {
            if (image.pixel(x, 60) != image.pixel(x - 1, 60)) {
                edges.push_back(x);
            }
        }
        ASSERT_FALSE(edges.empty());
        for (const int edge : edges) {
            EXPECT_EQ(edge % c.cell, 0) << "width " << c.width << " edge " << edge;
        }
        EXPECT_EQ(edges.size(), std::size_t(240 / c.cell - 1));
    }
}

TEST(AnnotationRenderer, MarksWorkOnWhatIsBeneathThemInDrawingOrder) {
    const UtilityAnnotationColor red{1, 0, 0};
    const UtilityAnnotationMark cover = markOf(UtilityAnnotationTool::cover, QRectF(50, 0, 100, 100), 4, red);
    const UtilityAnnotationMark mosaic = markOf(UtilityAnnotationTool::mosaic, QRectF(0, 0, 200, 100), 4);
    const QRgb redPixel = qRgb(255, 0, 0);
    // Mosaic above the cover: the cover is pixellated with the picture, so its edge moves to the
    // cells' edges (cell 40..60 shows the colour at its centre, x 50, which is red).
    const QImage above = renderAnnotatedImage(whiteImage(200, 100), {{cover, mosaic}, std::nullopt}, false);
    EXPECT_EQ(above.pixel(45, 50), redPixel);
    // Cover above the mosaic hides it and keeps its own edges.
    const QImage below = renderAnnotatedImage(whiteImage(200, 100), {{mosaic, cover}, std::nullopt}, false);
    EXPECT_EQ(below.pixel(45, 50), qRgb(255, 255, 255));
    EXPECT_EQ(below.pixel(50, 50), redPixel);
}

TEST(AnnotationRenderer, ABlurSpreadsAnEdgeByItsRadiusOnlyInsideTheMark) {
    QImage image = whiteImage(200, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    // Width 4: standard deviation 8. One deviation into the white the level is Φ(1) ≈ 0.841.
    const UtilityAnnotationMark blur = markOf(UtilityAnnotationTool::blur, QRectF(50, 0, 100, 60), 4);
    const QImage blurred = renderAnnotatedImage(image, {{blur}, std::nullopt}, false);
    EXPECT_NEAR(qGray(blurred.pixel(108, 70)), 0.841 * 255, 8);
    EXPECT_NEAR(qGray(blurred.pixel(91, 70)), 0.159 * 255, 8);
    // Above the mark (y over 60 from the bottom: rows before 40) nothing changes.
    EXPECT_EQ(blurred.pixel(108, 20), qRgb(255, 255, 255));
    EXPECT_EQ(blurred.pixel(91, 20), qRgb(0, 0, 0));
}

TEST(AnnotationRenderer, ACropIsRoundedOutwardsAndATinyOneIsIgnored) {
    QImage image = whiteImage(200, 100);
    // The pixel at x 10, y 20 counted from the bottom: the crop's lower left pixel.
    image.setPixel(10, 100 - 1 - 20, qRgb(0, 0, 255));
    const QImage cut = renderAnnotatedImage(image, {{}, QRectF(10.3, 20.6, 100.2, 50.1)}, true);
    EXPECT_EQ(cut.size(), QSize(101, 51));
    EXPECT_EQ(cut.pixel(0, 50), qRgb(0, 0, 255));
    EXPECT_EQ(renderAnnotatedImage(image, {{}, QRectF(5, 5, 0.4, 0.4)}, true).size(), QSize(200, 100));
    EXPECT_EQ(renderAnnotatedImage(image, {{}, QRectF(10, 20, 50, 50)}, false).size(), QSize(200, 100));
}

TEST(AnnotationRenderer, FlattenedTextReadsBackAsTheTypedWords) {
    UtilityAnnotationMark text =
        markOf(UtilityAnnotationTool::text, QRectF(20, 20, 700, 100), 4, {0.1, 0.1, 0.6});
    text.text = QStringLiteral("Quarterly numbers look fine");
    text.fontSize = 44;
    UtilityAnnotationMark counter =
        markOf(UtilityAnnotationTool::counter, QRectF(740, 40, 40, 40), 4, {0.8, 0, 0});
    counter.text = QStringLiteral("7");
    const QImage image = renderAnnotatedImage(whiteImage(800, 140), {{text, counter}, std::nullopt}, false);
    testing::keepScreenshot(image, QStringLiteral("annotation-text"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("text.png"));
    ASSERT_TRUE(image.save(path));
    QProcess tesseract;
    // Its worker threads only slow one small picture down on a busy machine.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    tesseract.setProcessEnvironment(environment);
    tesseract.start(QStringLiteral("tesseract"),
                    {path, QStringLiteral("stdout"), QStringLiteral("--psm"), QStringLiteral("6")});
    ASSERT_TRUE(tesseract.waitForFinished(60000)) << "tesseract (tesseract-ocr-eng) did not run";
    const QString read = QString::fromUtf8(tesseract.readAllStandardOutput()).simplified();
    EXPECT_TRUE(read.contains(QStringLiteral("Quarterly numbers look fine"))) << read.toStdString();
    // The counter's number is white on its disc.
    EXPECT_GT(qGray(image.pixel(760, 140 - 60)), 200);
}

}  // namespace
}  // namespace brimvale
