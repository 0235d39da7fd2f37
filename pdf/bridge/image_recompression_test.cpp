/*
 * Checks image compression from input bytes to output bytes, and the bounded stream reader it
 * relies on. The first fixture compresses one generated document shared by its tests and inspects
 * the saved result through the test helpers. The second builds one-page documents in memory with
 * qpdf, so that accepted and rejected images can sit side by side, and reads the output back to
 * see which became JPEGs. The last test calls the bounded reader directly at and around its limit.
 */
#include "pdf/bridge/image_recompression.h"

#include "pdf/bridge/bounded_stream_data.h"
#include "pdf/bridge/document_io.h"
#include "pdf/bridge/document_rewrite.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The cairo document is made once: it takes a while and no test changes it.
class ImageRecompressionTest : public ::testing::Test {
protected:
    // The folder comes first because the document is created inside it. Both must last until the
    // suite's final test.
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        imagesPath_ = new QString(testing::makeImagePagesPdf(folder_->path()));
    }
    // Deleting the QTemporaryDir also removes the folder with the shared document, so this cannot
    // move into a per-test teardown.
    static void TearDownTestSuite() {
        delete imagesPath_;
        delete folder_;
    }
    static QByteArray images() { return testing::readFile(*imagesPath_); }
    // Each test gets a new fixture object and so its own `own_` folder; equal file names in
    // different tests do not collide.
    QString save(const QByteArray& bytes, const QString& name) {
        const QString path = own_.filePath(name);
        testing::writeFile(path, bytes);
        return path;
    }

    // Static, because the suite set-up runs without a fixture object and each test then gets a new
    // one.
    static QTemporaryDir* folder_;
    static QString* imagesPath_;
    QTemporaryDir own_;
};

QTemporaryDir* ImageRecompressionTest::folder_ = nullptr;
QString* ImageRecompressionTest::imagesPath_ = nullptr;

TEST_F(ImageRecompressionTest, LargeImagesBecomeSmallerJpegsAndGreyStaysGrey) {
    // The sides expected of the colour and the grey image at one quality.
    struct Case {
        qint64 quality;
        int colourWidth, colourHeight, greyWidth, greyHeight;
    };
    // The qualities lie on both sides of the step at 60. At the 1,000 limit the grey 1200 x 800
    // image shrinks too: 800 x 1000 / 1200 is 666.67, rounded to 667.
    const Case cases[] = {
        {78, 1600, 1067, 1200, 800},  // 1066.67 rounds up; the grey image is only re-encoded
        {48, 1000, 667, 1000, 667},
        {60, 1000, 667, 1000, 667},   // 60 is not above 60
    };
    const QByteArray input = images();
    for (const Case& c : cases) {
        const auto output = BVPDFCompress(input, c.quality);
        ASSERT_TRUE(output) << c.quality;
        // Asks for a substantial saving; a file only slightly shorter would pass the function's
        // own test but not this one.
        EXPECT_LT(output->size(), input.size() / 4) << c.quality;
        const QString path = save(*output, QStringLiteral("q%1.pdf").arg(c.quality));
        EXPECT_TRUE(testing::qpdfCheckPasses(path));
        const auto listed = testing::listImages(path);
        // The list has an entry for each use of an image, not for each object: entries 0 and 2 are
        // the same colour image, 1 is the grey one and 3 the small one. An assertion, since the
        // lines below index all four.
        ASSERT_EQ(listed.size(), 4u) << c.quality;
        EXPECT_EQ(listed[0].encoding, QStringLiteral("jpeg"));
        EXPECT_EQ(listed[0].width, c.colourWidth) << c.quality;
        EXPECT_EQ(listed[0].height, c.colourHeight) << c.quality;
        EXPECT_EQ(listed[0].components, 3);
        EXPECT_EQ(listed[1].encoding, QStringLiteral("jpeg"));
        EXPECT_EQ(listed[1].width, c.greyWidth) << c.quality;
        EXPECT_EQ(listed[1].height, c.greyHeight) << c.quality;
        EXPECT_EQ(listed[1].color, QStringLiteral("gray"));
        EXPECT_EQ(listed[1].components, 1) << "a grey image keeps one component";
        // Had the shared image been split into copies, the object numbers would differ.
        EXPECT_EQ(listed[2].object, listed[0].object) << "the shared image is still one object";
        EXPECT_EQ(listed[3].encoding, QStringLiteral("image")) << "10,000 pixels are left alone";
        // The small image keeps its width as well as its encoding.
        EXPECT_EQ(listed[3].width, 100);
    }
}

TEST_F(ImageRecompressionTest, WhatDoesNotShrinkComesBackAsItWasAndWhatCannotOpenGivesNothing) {
    const QString text = testing::makeTextPagesPdf(own_.path(), 2);
    // qpdf's own form of the file: written again it is no shorter.
    const QByteArray plain = *BVPDFRewrite(testing::readFile(text));
    // Exact equality is checked, not just the length: when rewriting gains nothing, the caller
    // must get the input bytes back.
    const auto same = BVPDFCompress(plain, 78);
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, plain);

    const QString locked = own_.filePath(QStringLiteral("locked.pdf"));
    // The encrypted copy is a complete PDF, so its refusal is due to the encryption and not to
    // damage. The two inputs after it are a header with no document behind it and no bytes at all.
    testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                                              QStringLiteral("256"), QStringLiteral("--"), text, locked});
    EXPECT_FALSE(BVPDFCompress(testing::readFile(locked), 78));
    EXPECT_FALSE(BVPDFCompress(QByteArray("%PDF-1.7\nnot really"), 78));
    EXPECT_FALSE(BVPDFCompress(QByteArray(), 78));
}

// Images this does not re-encode, next to ones it does, on one page written by qpdf.
class ImageSelectionTest : public ::testing::Test {
protected:
    // One image to build together with its expected fate. The defaults describe a plain image with
    // exactly fitting data that is left alone.
    struct Image {
        const char* name;
        int width;
        int height;
        // Overrides of the plain 8-bit grey dictionary, as PDF source.
        std::string keys;
        // Stored bytes relative to width x height x components: -1 is one byte short.
        int extraBytes = 0;
        // Replaces the noise with a Flate stream that inflates to 64 MiB; `extraBytes` then has no
        // effect.
        bool bomb = false;
        // Whether the image should come back with /DCTDecode as its filter.
        bool reencoded = false;
    };

    // The fixed seed gives the same bytes on every run. Random bytes hardly deflate, so the stored
    // stream stays about as long as its samples even if the writer compresses it, which leaves the
    // JPEG a length to beat.
    static QByteArray noise(qint64 size) {
        QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
        QRandomGenerator generator(7);
        for (char& byte : bytes) {
            byte = static_cast<char>(generator.bounded(256));
        }
        return bytes;
    }
    // Works on the text of the overrides, with no colour space meaning grey. An /Indexed space
    // based on /DeviceRGB counts as 3 as well; that only sets how much data is stored, as such an
    // image is rejected for its colour space before its data is read.
    static int components(const std::string& keys) {
        if (keys.find("/DeviceRGB") != std::string::npos || keys.find("/N 3") != std::string::npos) {
            return 3;
        }
        return keys.find("/DeviceCMYK") != std::string::npos || keys.find("/N 4") != std::string::npos ? 4 : 1;
    }

    // A one-page document with each image under its own name, stored unfiltered so that any
    // JPEG is shorter; the bomb is a Flate stream that inflates far past its image's size.
    static QByteArray document(const std::vector<Image>& images) {
        QPDF pdf;
        pdf.emptyPDF();
        auto xobjects = QPDFObjectHandle::newDictionary();
        for (const Image& image : images) {
            // Bytes per sample, not bits: 16-bit samples take two.
            const int bits = image.keys.find("/BitsPerComponent 16") != std::string::npos ? 2 : 1;
            // A 200 x 100 RGB image gets 60,000 bytes; a 128 x 128 grey one with -1 gets 16,383
            // instead of 16,384.
            const qint64 size = qint64{image.width} * image.height * components(image.keys) * bits + image.extraBytes;
            std::string data;
            if (image.bomb) {
                // qCompress puts a four-byte length before the zlib data. /FlateDecode expects the
                // zlib data alone, so those bytes are cut off.
                const QByteArray packed = qCompress(QByteArray(64 * 1024 * 1024, '\0'), 9);
                data.assign(packed.constData() + 4, static_cast<size_t>(packed.size() - 4));
            } else {
                const QByteArray bytes = noise(size);
                data.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
            }
            auto stream = QPDFObjectHandle::newStream(&pdf, data);
            // The overrides come last because the later of two equal keys wins in the parsed
            // dictionary.
            std::string dictionary = "<< /Type /XObject /Subtype /Image /BitsPerComponent 8 /ColorSpace /DeviceGray " +
                                     image.keys + " >>";
            auto keys = QPDFObjectHandle::parse(&pdf, dictionary);
            for (const auto& key : keys.getKeys()) {
                stream.getDict().replaceKey(key, keys.getKey(key));
            }
            // Set after the copied keys, so the sides in the table hold whatever the overrides
            // say.
            stream.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(image.width));
            stream.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(image.height));
            if (image.bomb) {
                // The packed bytes were stored raw, so the filter has to be named for a reader to
                // inflate them.
                stream.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
            }
            xobjects.replaceKey(std::string("/") + image.name, stream);
        }
        auto page = QPDFObjectHandle::parse(&pdf, "<< /Type /Page /MediaBox [0 0 200 200] >>");
        page.replaceKey("/Resources", QPDFObjectHandle::parse("<< >>"));
        page.getKey("/Resources").replaceKey("/XObject", xobjects);
        // Only /plain is drawn. The other images are still found, because the images are looked up
        // in the page's resources and not in its content.
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "q 100 0 0 100 0 0 cm /plain Do Q"));
        QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        auto buffer = writer.getBufferSharedPointer();
        // The bytes are copied, since the writer's buffer does not outlive this function.
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), static_cast<qsizetype>(buffer->getSize()));
    }
};

TEST_F(ImageSelectionTest, OnlyPlainEightBitGreyAndRgbImagesOfAUsefulSizeAreReencoded) {
    // The plain image has exactly the minimum of 16,384 pixels, while 127 x 128 gives 16,256 and
    // falls below it. The /None mask and the false mask flag show that the key alone excludes an
    // image. For the bomb the reader may decode at most 16,385 bytes, one more than the image
    // holds.
    const std::vector<Image> images = {
        {"plain", 128, 128, "", 0, false, true},
        {"rgb", 200, 100, "/ColorSpace /DeviceRGB", 0, false, true},
        {"tooFew", 127, 128, "", 0, false, false},
        {"softMask", 128, 128, "/SMask /None", 0, false, false},
        {"maskFlag", 128, 128, "/ImageMask false", 0, false, false},
        {"cmyk", 128, 128, "/ColorSpace /DeviceCMYK", 0, false, false},
        {"indexed", 128, 128, "/ColorSpace [/Indexed /DeviceRGB 1 <000000FFFFFF>]", 0, false, false},
        {"sixteenBit", 128, 128, "/BitsPerComponent 16", 0, false, false},
        {"oneShort", 128, 128, "", -1, false, false},
        {"oneLong", 128, 128, "", 1, false, false},
        {"bomb", 128, 128, "", 0, true, false},
    };
    const QByteArray input = document(images);
    const auto output = BVPDFCompress(input, 78);
    ASSERT_TRUE(output);
    // Without a shorter result the input itself would come back, and every image expected to be a
    // JPEG would fail below for that one reason.
    ASSERT_LT(output->size(), input.size());
    const auto pdf = bv::read(*output);
    auto page = QPDFPageDocumentHelper(*pdf).getAllPages().at(0);
    auto xobjects = page.getAttribute("/Resources", false).getKey("/XObject");
    for (const Image& image : images) {
        auto stream = xobjects.getKey(std::string("/") + image.name);
        ASSERT_TRUE(stream.isStream()) << image.name;
        auto filter = stream.getDict().getKey("/Filter");
        // The filter must be the bare name; a missing filter or an array of filters counts as not
        // re-encoded.
        const bool jpeg = filter.isName() && filter.getName() == "/DCTDecode";
        EXPECT_EQ(jpeg, image.reencoded) << image.name;
        if (!image.reencoded) {
            EXPECT_EQ(stream.getDict().getKey("/Width").getIntValue(), image.width) << image.name;
        }
    }
}

TEST_F(ImageSelectionTest, AnIccImageKeepsItsProfileAndAFourComponentOneIsLeftAlone) {
    // Both rounds differ only in the component count. At 160 x 120 the image has 19,200 pixels,
    // enough to pass the size check, so the count alone decides: 3 is re-encoded, 4 is not.
    for (const int n : {3, 4}) {
        QPDF pdf;
        pdf.emptyPDF();
        const QByteArray samples = noise(qint64{160} * 120 * n);
        auto image = QPDFObjectHandle::newStream(&pdf, std::string(samples.constData(), static_cast<size_t>(samples.size())));
        // Placeholder content will do, because compression reads only the profile's /N and never
        // interprets the profile.
        auto profile = QPDFObjectHandle::newStream(&pdf, "profile bytes");
        profile.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(n));
        auto dictionary = image.getDict();
        dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        dictionary.replaceKey("/Width", QPDFObjectHandle::newInteger(160));
        dictionary.replaceKey("/Height", QPDFObjectHandle::newInteger(120));
        dictionary.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        auto space = QPDFObjectHandle::newArray();
        space.appendItem(QPDFObjectHandle::newName("/ICCBased"));
        space.appendItem(profile);
        dictionary.replaceKey("/ColorSpace", space);
        auto page = QPDFObjectHandle::parse(&pdf, "<< /Type /Page /MediaBox [0 0 200 200] /Resources << >> >>");
        auto xobjects = QPDFObjectHandle::newDictionary();
        xobjects.replaceKey("/Im0", image);
        page.getKey("/Resources").replaceKey("/XObject", xobjects);
        QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        auto buffer = writer.getBufferSharedPointer();
        const QByteArray input(reinterpret_cast<const char*>(buffer->getBuffer()), static_cast<qsizetype>(buffer->getSize()));

        const auto output = BVPDFCompress(input, 78);
        ASSERT_TRUE(output) << n;
        const auto result = bv::read(*output);
        auto written = QPDFPageDocumentHelper(*result).getAllPages().at(0).getImages().at("/Im0");
        auto filter = written.getDict().getKey("/Filter");
        EXPECT_EQ(filter.isName() && filter.getName() == "/DCTDecode", n == 3) << n;
        // Replacing the data must leave the colour space in place; without its profile the JPEG's
        // samples would be read as different colours.
        auto kept = written.getDict().getKey("/ColorSpace");
        ASSERT_TRUE(kept.isArray()) << n;
        EXPECT_EQ(kept.getArrayItem(0).getName(), "/ICCBased") << n;
        if (n == 4) {
            EXPECT_EQ(*output, input) << "nothing changed, so the input comes back";
        }
    }
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// Decoding stops at the caller's limit instead of inflating the whole stream.
TEST(BoundedStreamData, AStreamThatInflatesPastTheLimitGivesNothing) {
    QPDF pdf;
    pdf.emptyPDF();
    // One repeated letter packs to a tiny fraction of its 8 MiB, so a limit applied to the stored
    // bytes would not give the results below.
    const QByteArray packed = qCompress(QByteArray(8 * 1024 * 1024, 'x'), 9);
    auto stream = QPDFObjectHandle::newStream(&pdf, std::string(packed.constData() + 4, static_cast<size_t>(packed.size() - 4)));
    stream.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
    EXPECT_FALSE(bv::boundedStreamData(stream, 16 * 1024));
    // The limit is inclusive: 8,388,608 decoded bytes are refused at 8,388,607 and returned whole
    // at 8,388,608. That is why compression asks for one byte more than it expects: a single
    // surplus byte then shows up as a wrong size.
    EXPECT_FALSE(bv::boundedStreamData(stream, 8 * 1024 * 1024 - 1));
    const auto whole = bv::boundedStreamData(stream, 8 * 1024 * 1024);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), 8 * 1024 * 1024);

    // A filter that cannot be decoded gives nothing either, not the raw bytes.
    auto unknown = QPDFObjectHandle::newStream(&pdf, "raw");
    unknown.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/JBIG2Decode"));
    // Three stored bytes are far below this limit, so it is the filter that causes the refusal.
    EXPECT_FALSE(bv::boundedStreamData(unknown, 1024));
}

}  // namespace
}  // namespace brimvale
