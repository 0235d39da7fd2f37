/*
 * Checks the icon lookup against desktop entries written into a temporary folder, and the drawing
 * on its own with images made in memory. The fixture saves one real picture, and most entries that
 * carry an Icon key point to it. The table then asks for ids that should or should not lead to a
 * PNG, and decodes each PNG it gets to check its size.
 */
#include "remote/host_controller/desktop_application_icon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class DesktopApplicationIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        applications_ = folder_.filePath(QStringLiteral("applications"));
        ASSERT_TRUE(QDir().mkpath(applications_));
        // The picture is twice as wide as it is high, so a square result shows that it was fitted
        // into the 64 by 64 canvas and not just copied.
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(QColor(0x30, 0x60, 0xc0));
        iconPath_ = folder_.filePath(QStringLiteral("icon.png"));
        ASSERT_TRUE(image.save(iconPath_));
    }

    // The file is closed, and so flushed, when the helper returns; the lookup can then read the
    // whole entry. A failed ASSERT leaves only this helper, not the test that called it.
    void writeEntry(const QString& name, const QByteArray& body) {
        QFile file(applications_ + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    }

    QTemporaryDir folder_;
    QString applications_;
    QString iconPath_;
};

TEST_F(DesktopApplicationIconTest, AnAppsIconIsFoundThroughItsEntryOrNotAtAll) {
    const QByteArray icon = iconPath_.toUtf8();
    writeEntry(QStringLiteral("quillpad.desktop"), "[Desktop Entry]\nName=Quillpad\nIcon=" + icon + "\n");
    writeEntry(QStringLiteral("org.example.Writer.desktop"),
               "[Desktop Entry]\nName=Writer\nStartupWMClass=scribe\nIcon=" + icon + "\n");
    writeEntry(QStringLiteral("blank.desktop"), "[Desktop Entry]\nName=Blank\nExec=blank\n");
    writeEntry(QStringLiteral("gone.desktop"), "[Desktop Entry]\nName=Gone\nIcon=/nonexistent/gone.png\n");
    // The action group comes before the main group, so a reader that ignored group headers would
    // find this Icon line and wrongly report an icon.
    writeEntry(QStringLiteral("elsewhere.desktop"), "[Desktop Action New]\nIcon=" + icon + "\n[Desktop Entry]\nName=E\n");
    // Only the temporary folder is searched, so applications installed on the machine cannot
    // change the result.
    const DesktopApplicationIcon icons({applications_});

    const struct {
        const char* bundleID;
        bool hasIcon;
    } cases[] = {
        {"Quillpad", true},   // the entry's name in another case
        {"Scribe", true},     // the entry names the window class
        {"Blank", false},     // no Icon key
        {"Gone", false},      // an icon file that is not there
        {"Elsewhere", false}, // an Icon key only in another group
        {"Unknown", false},   // no entry at all
        {"../quillpad", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const std::optional<QByteArray> png = icons.pngFor(QString::fromUtf8(c.bundleID));
        // The id is printed with a failure because all rows share this one line.
        EXPECT_EQ(png.has_value(), c.hasIcon) << c.bundleID;
        if (png) {
            const QImage decoded = QImage::fromData(*png, "PNG");
            EXPECT_EQ(decoded.size(), QSize(DesktopApplicationIcon::kSide, DesktopApplicationIcon::kSide)) << c.bundleID;
            EXPECT_LE(png->size(), DesktopApplicationIcon::kMaxPngBytes);
        }
    }
}

TEST(DesktopApplicationIconRendering, ScalesToFitCentredAndRefusesAnEmptyImage) {
    QImage wide(128, 32, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    const std::optional<QByteArray> png = DesktopApplicationIcon::renderPNG(wide);
    ASSERT_TRUE(png.has_value());
    const QImage drawn = QImage::fromData(*png, "PNG");
    ASSERT_EQ(drawn.size(), QSize(64, 64));
    // The 128 by 32 picture is halved to 64 by 16 and centred, so it fills rows 24 to 39. Row 2
    // lies above it and must be transparent, while row 32 lies inside it and must be red.
    EXPECT_EQ(qAlpha(drawn.pixel(32, 2)), 0) << "above the scaled picture stays clear";
    EXPECT_EQ(QColor(drawn.pixel(32, 32)), QColor(Qt::red));

    EXPECT_FALSE(DesktopApplicationIcon::renderPNG(QImage()).has_value());
}

}  // namespace
}  // namespace brimvale
