/*
 * Checks icon drawing, the tests on received icons, and the choice of app ids. The helpers build
 * plain red images and encode them in memory, so each case differs from an acceptable icon in a
 * known way. The received cases go through decodeIconPNG as Base64 text, the same form it takes
 * elsewhere.
 */
#include "sharing/assistant/app_icon_images.h"

#include "sharing/assistant/png_images.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The format can be changed so that a valid image of another kind can be offered where a PNG is
// expected.
QByteArray encode(const QImage& image, const char* format = "png") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

// The same PNG announcing two frames, as an animated PNG does.
QByteArray animated(QByteArray file) {
    QByteArray chunk("acTL");
    chunk.append(QByteArray::fromHex("0000000200000000"));
    QByteArray length(4, '\0');
    // A PNG chunk's length counts its data only, 8 bytes here, and leaves out the four type
    // letters.
    qToBigEndian<quint32>(8, length.data());
    // The 8 signature bytes and the 25 bytes of the header chunk (4 + 4 + 13 + 4) put the
    // insertion point at 33.
    file.insert(33, length + chunk + QByteArray(4, '\0'));  // after the header chunk; the CRC is not checked here
    return file;
}

TEST(AppIconImages, ATallIconIsScaledToFitAndCentred) {
    // The scale is min(64 / 32, 64 / 128) = 0.5, so the icon covers columns 24 to 39 and the full
    // height.
    const auto png = AppIconImages::renderIconPNG(filled(32, 128));
    ASSERT_TRUE(png.has_value());
    const QImage image = QImage::fromData(*png, "png");
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(image.pixel(7, 32)), 0) << "transparent margin";
    EXPECT_EQ(qAlpha(image.pixel(32, 32)), 255);
    EXPECT_EQ(qAlpha(image.pixel(24, 0)), 255) << "16 wide, from x 24";
    EXPECT_EQ(qAlpha(image.pixel(39, 63)), 255);
    EXPECT_EQ(qAlpha(image.pixel(41, 32)), 0);
    EXPECT_FALSE(AppIconImages::renderIconPNG(QImage()).has_value());
}

TEST(AppIconImages, ReceivedIconsAreCheckedBeforeDecoding) {
    struct Case {
        QString text;
        bool accepted;
        const char* why;
    };
    const QByteArray largest = encode(filled(128, 128));
    const Case cases[] = {
        {QString::fromLatin1(largest.toBase64()), true, "128 pixels"},
        {QString::fromLatin1(encode(filled(129, 10)).toBase64()), false, "129 pixels"},
        {QString::fromLatin1(encode(filled(16, 16), "jpeg").toBase64()), false, "no PNG signature"},
        {QString::fromLatin1(animated(encode(filled(16, 16))).toBase64()), false, "two images"},
        {QString(43'693, QLatin1Char('A')), false, "43,693 characters"},
        {QStringLiteral("not base64!"), false, "not Base64"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppIconImages::decodeIconPNG(c.text).has_value(), c.accepted) << c.why;
    }
    // Shows that the counter really sees two images in this file, which the rejection above does
    // not prove by itself.
    EXPECT_EQ(pngImageCount(animated(encode(filled(16, 16)))), 2);
}

TEST(AppIconImages, AtMost256AppIdsInCharacterOrder) {
    std::vector<RemoteWindow> windows;
    for (int i = 0; i < 300; ++i) {
        RemoteWindow window;
        // Three padded digits make character order follow number order; without padding "x.10"
        // would sort before "x.2".
        window.bundleID = QStringLiteral("x.%1").arg(i, 3, 10, QLatin1Char('0'));
        windows.push_back(window);
    }
    windows.push_back(RemoteWindow{});
    RemoteWindow capital;
    capital.bundleID = QStringLiteral("X.zed");
    windows.push_back(capital);
    const QSet<QString> ids = AppIconImages::iconBundleIDs(windows);
    // "X.zed" takes the first of the 256 places, which leaves 255 for "x.000" to "x.254". The
    // window without an id takes none.
    EXPECT_EQ(ids.size(), 256);
    EXPECT_TRUE(ids.contains(QStringLiteral("X.zed"))) << "a capital sorts before any lower-case letter";
    EXPECT_TRUE(ids.contains(QStringLiteral("x.254")));
    EXPECT_FALSE(ids.contains(QStringLiteral("x.255")));
    EXPECT_FALSE(ids.contains(QString()));
}

}  // namespace
}  // namespace brimvale
