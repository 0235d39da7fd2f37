/*
 * Writes small image files into a temporary folder, runs them through FeedbackImage and checks
 * what is refused and what comes out. Where the content matters, the base64url text is decoded
 * again, so the comparison is on the bytes that would be sent. Inputs are Qt encodings with
 * metadata blocks spliced in by hand; the expected results are built the same way without those
 * blocks, so equality shows that nothing else changed.
 */
#include "account/views/pages/feedback_image.h"

#include "account/views/pages/account_feedback_view.h"
#include "account/views/pages/feedback_test_images.h"
#include "core/file_error.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "foundation/localization/localized_string.h"
#include "testing/support/temporary_home.h"
#include "platform/crypto/base64.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace feedback_test;

class FeedbackImageFiles : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because the fatal macros need a function returning void. The
        // destructor closes and flushes the file before the caller gets the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Text that does not decode becomes an empty array. A check that something is absent would
    // pass on that, so the tests also compare the whole result with the expected bytes.
    static QByteArray sent(const FeedbackImage& image) {
        return Base64::decodeUrl(image.encoded).value_or(QByteArray());
    }

    QTemporaryDir folder_;
};

TEST_F(FeedbackImageFiles, AcceptsPngJpegAndWebpByContentUpToThreeMegabytesAndRefusesHeic) {
    QByteArray gif = encoded("GIF");
    struct Case {
        const char* name;
        QByteArray bytes;
        bool accepted;
    };
    // Only the content counts: photo.png holds a JPEG and must pass. The limit is inclusive:
    // 3,145,728 bytes pass, 3,145,729 do not. The first 40 bytes of a JPEG still start like one,
    // so that case is about the broken structure, not the type.
    const Case cases[] = {
        {"exact.png", pngOfSize(FeedbackImage::kMaxBytes), true},
        {"over.png", pngOfSize(FeedbackImage::kMaxBytes + 1), false},
        {"photo.png", encoded("JPEG"), true},
        {"animation.jpg", gif, false},
        {"empty.png", QByteArray(), false},
        {"notes.jpg", QByteArray("just some text, not an image"), false},
        {"photo.heic", QByteArray::fromHex("0000001866747970686569630000000068656963") + QByteArray(64, '\0'),
         false},
        {"truncated.jpg", encoded("JPEG").left(40), false},
    };
    for (const auto& c : cases) {
        const QString path = write(QString::fromUtf8(c.name), c.bytes);
        if (c.accepted) {
            EXPECT_NO_THROW(FeedbackImage::read(path)) << c.name;
        } else {
            EXPECT_THROW(FeedbackImage::read(path), FeedbackImage::Invalid) << c.name;
        }
    }
}

// What the page offers is what it takes: the hint in every language and the picker name the same
// types, and a HEIC file, which neither offers, is refused with the page's sentence.
TEST_F(FeedbackImageFiles, TheHintThePickerAndTheChecksAgreeOnTheTypes) {
    testing::TemporaryHome home;
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        UserDefaults::standard().setString("app.language", QString::fromUtf8(language));
        const QString hint =
            localizedStringForAppLanguage(QStringLiteral("Up to 3 images, 3 MB each. PNG, JPEG, WebP or HEIC."));
        EXPECT_FALSE(hint.contains(QStringLiteral("HEIC"))) << language << ": " << hint.toStdString();
        for (const char* type : {"PNG", "JPEG", "WebP"}) {
            EXPECT_TRUE(hint.contains(QLatin1String(type))) << language << ": " << type;
        }
    }
    const QString filter = AccountFeedbackView::imageFilter();
    EXPECT_FALSE(filter.contains(QStringLiteral("heic"), Qt::CaseInsensitive)) << filter.toStdString();
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.webp"}) {
        EXPECT_TRUE(filter.contains(QLatin1String(pattern))) << pattern;
    }
    const QString heic = write(QStringLiteral("photo.heic"),
                               QByteArray::fromHex("0000001866747970686569630000000068656963") + QByteArray(64, '\0'));
    try {
        FeedbackImage::read(heic);
        ADD_FAILURE() << "a HEIC file was taken";
    } catch (const FeedbackImage::Invalid& refused) {
        EXPECT_EQ(refused.message(), QStringLiteral("Choose a supported image no larger than 3 MB."));
    }
}

TEST_F(FeedbackImageFiles, AHugeFileIsRefusedAfterABoundedRead) {
    const QString path = write(QStringLiteral("huge.png"), encoded("PNG"));
    QFile file(path);
    // The cast comes before the shift because 4 << 30 is 4,294,967,296, too large for a 32-bit
    // int. The PNG bytes stay at the front, so the file still starts like an accepted type.
    ASSERT_TRUE(file.resize(qint64(4) << 30));  // sparse: 4 GiB the read must never take in
    EXPECT_THROW(FeedbackImage::read(path), FeedbackImage::Invalid);
    EXPECT_THROW(FeedbackImage::read(folder_.filePath(QStringLiteral("missing.png"))), FileError);
}

TEST_F(FeedbackImageFiles, AJpegLeavesWithoutItsExifLocationAndStillDecodes) {
    const QByteArray original = jpegWithGps();
    // Proves that the input carries the coordinates; otherwise the absence checks below could pass
    // without anything having been removed.
    ASSERT_TRUE(original.contains(gpsLatitudeBytes()));
    const FeedbackImage image = runSync(FeedbackImage::load(write(QStringLiteral("trip.jpg"), original)));

    EXPECT_FALSE(image.encoded.contains(QLatin1Char('+')) || image.encoded.contains(QLatin1Char('/')) ||
                 image.encoded.contains(QLatin1Char('=')));
    const QByteArray bytes = sent(image);
    EXPECT_FALSE(bytes.contains(QByteArray("Exif\0\0", 6)));
    EXPECT_FALSE(bytes.contains(gpsLatitudeBytes()));
    EXPECT_EQ(bytes, encoded("JPEG"));  // everything else byte for byte
    EXPECT_EQ(QImage::fromData(bytes).size(), QSize(8, 6));
}

TEST_F(FeedbackImageFiles, PngAndWebpLoseTheirMetadataChunks) {
    // The length is spelled out because the text holds a NUL: 6 + 1 + 7 = 14 bytes. Without it the
    // array would end after "Author".
    const QByteArray text = pngChunk("tEXt", QByteArray("Author\0Someone", 14));
    // An eXIf chunk starts directly with the TIFF header, so the six-byte prefix used in a JPEG is
    // cut off. The WebP block below needs the same cut.
    const QByteArray exif = pngChunk("eXIf", exifWithGps().mid(6));
    // A chunk that is not known metadata has to survive, in its place and byte for byte.
    const QByteArray kept = pngChunk("prVt", "kept");
    const QByteArray png =
        sent(FeedbackImage::read(write(QStringLiteral("a.png"), pngWith(text + exif + kept))));
    EXPECT_EQ(png, pngWith(kept));
    EXPECT_EQ(QImage::fromData(png).size(), QSize(8, 6));

    // RIFF "WEBP" with an extended header flagging Exif and XMP, the two blocks and an image chunk.
    const auto chunk = [](const QByteArray& fourcc, const QByteArray& data) {
        // Little-endian size of the payload alone. An odd payload is followed by a zero byte the
        // size leaves out: 5 bytes of data store 5 and take up 6.
        QByteArray size(4, '\0');
        for (int i = 0; i < 4; ++i) {
            size[i] = static_cast<char>((data.size() >> (8 * i)) & 0xFF);
        }
        return fourcc + size + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
    };
    const auto riff = [](const QByteArray& body) {
        QByteArray size(4, '\0');
        for (int i = 0; i < 4; ++i) {
            // The RIFF size covers the WEBP tag and the body, but not the first eight bytes: a
            // 16-byte body gives 20.
            size[i] = static_cast<char>(((body.size() + 4) >> (8 * i)) & 0xFF);
        }
        return QByteArray("RIFF") + size + QByteArray("WEBP") + body;
    };
    const QByteArray image = chunk("VP8L", QByteArray::fromHex("2f0000000007d0ff"));
    const QByteArray webp = riff(chunk("VP8X", QByteArray::fromHex("0c0000000000000000")) +
                                 chunk("EXIF", exifWithGps().mid(6)) + chunk("XMP ", "<x:xmpmeta/>") + image);
    const QByteArray cleaned = sent(FeedbackImage::read(write(QStringLiteral("b.webp"), webp)));
    // Dropping the two blocks is not enough: the flags byte must go from 0c (08 Exif, 04 XMP) to
    // 00, and the RIFF size must match the shorter body.
    EXPECT_EQ(cleaned, riff(chunk("VP8X", QByteArray::fromHex("000000000000000000")) + image));
}

}  // namespace
}  // namespace brimvale
