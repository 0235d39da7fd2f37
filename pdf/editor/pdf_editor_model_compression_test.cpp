#include "pdf/editor/pdf_editor_model.h"

#include "pdf/bridge/document_facts.h"
#include "pdf/bridge/document_rewrite.h"
#include "pdf/editor/pdf_tool_error.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class PDFEditorCompressionTest : public ::testing::Test {
protected:
    static std::string failure(const QByteArray& data) {
        try {
            PDFEditorModel::compressedData(data, PDFCompressionQuality::balanced);
        } catch (const PDFToolError& error) {
            return error.key().toStdString();
        }
        return "no error";
    }

    QTemporaryDir folder_;
};

TEST_F(PDFEditorCompressionTest, QualitiesAreNamedByTheirLabelsAndGiveTheirJpegQuality) {
    EXPECT_EQ(rawValue(PDFCompressionQuality::balanced), QStringLiteral("Balanced"));
    EXPECT_EQ(rawValue(PDFCompressionQuality::smaller), QStringLiteral("Smaller File"));
    EXPECT_EQ(compressionQualityFromRawValue(QStringLiteral("Smaller File")), PDFCompressionQuality::smaller);
    EXPECT_EQ(compressionQualityFromRawValue(QStringLiteral("smaller")), std::nullopt);
    EXPECT_EQ(jpegQuality(PDFCompressionQuality::balanced), 78);
    EXPECT_EQ(jpegQuality(PDFCompressionQuality::smaller), 48);
}

TEST_F(PDFEditorCompressionTest, AnImageRichFileShrinksAndKeepsItsPagesAtBothQualities) {
    const QByteArray input = testing::readFile(testing::makeImagePagesPdf(folder_.path()));
    const QByteArray balanced = PDFEditorModel::compressedData(input, PDFCompressionQuality::balanced);
    const QByteArray smaller = PDFEditorModel::compressedData(input, PDFCompressionQuality::smaller);
    EXPECT_LT(balanced.size(), input.size());
    EXPECT_LT(smaller.size(), balanced.size());
    for (const QByteArray& result : {balanced, smaller}) {
        EXPECT_EQ(readDocumentFacts(result).pageCount, 4);
    }
}

TEST_F(PDFEditorCompressionTest, AFileWithoutImagesComesBackAsItWas) {
    // qpdf's own form of a text document: nothing in it gets shorter.
    const QByteArray input = *BVPDFRewrite(testing::readFile(testing::makeTextPagesPdf(folder_.path(), 3)));
    EXPECT_EQ(PDFEditorModel::compressedData(input, PDFCompressionQuality::smaller), input);
}

TEST_F(PDFEditorCompressionTest, EncryptedAndUnreadableInputIsRefusedAsReadOnly) {
    const QString text = testing::makeTextPagesPdf(folder_.path(), 1);
    const QString locked = folder_.filePath(QStringLiteral("locked.pdf"));
    // No user password: it opens, but carries a security handler.
    testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                                              QStringLiteral("256"), QStringLiteral("--"), text, locked});
    EXPECT_EQ(failure(testing::readFile(locked)), "This PDF is read-only.");
    EXPECT_EQ(failure(QByteArray("no PDF at all")), "This PDF is read-only.");
}

}  // namespace
}  // namespace brimvale
