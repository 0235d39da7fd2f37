#include "pdf/editor/pdf_editor_model.h"

#include "pdf/bridge/document_io.h"
#include "pdf/bridge/document_rewrite.h"
#include "pdf/editor/pdf_tool_error.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class PDFEditorHostileInputTest : public ::testing::Test {
protected:
    QByteArray textPages(int pages) {
        return testing::readFile(testing::makeTextPagesPdf(folder_.path(), pages, QStringLiteral("source.pdf")));
    }
    static QByteArray edited(const QByteArray& source, const std::function<void(QPDF&)>& change) {
        auto pdf = bv::read(source);
        change(*pdf);
        return bv::write(*pdf);
    }
    static std::string openingFailure(const QByteArray& bytes) {
        try {
            PDFEditorModel model(bytes, std::nullopt);
        } catch (const PDFToolError& error) {
            return error.key().toStdString();
        }
        return "opened";
    }

    QTemporaryDir folder_;
};

TEST_F(PDFEditorHostileInputTest, DamagedStructuresEndInTheOpeningSentence) {
    const QByteArray source = textPages(2);
    const QByteArray cyclicKids = edited(source, [](QPDF& pdf) {
        auto root = pdf.getRoot().getKey("/Pages");
        auto kids = root.getKey("/Kids");
        kids.appendItem(root);
        root.replaceKey("/Count", QPDFObjectHandle::newInteger(3));
    });
    const QByteArray cyclicParent = edited(source, [](QPDF& pdf) {
        auto root = pdf.getRoot().getKey("/Pages");
        auto node = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Pages /Count 1 >>"));
        node.replaceKey("/Kids", QPDFObjectHandle::newArray({node}));
        node.replaceKey("/Parent", node);
        root.replaceKey("/Kids", QPDFObjectHandle::newArray({node}));
        root.replaceKey("/Count", QPDFObjectHandle::newInteger(1));
    });
    struct Case {
        QByteArray bytes;
        const char* why;
    };
    const Case cases[] = {
        {source.left(source.size() / 2), "truncated"},
        {QByteArray(4096, '\xff'), "garbage"},
        {cyclicKids, "a page tree that contains itself"},
        {cyclicParent, "a page-tree node that is its own child and parent"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openingFailure(c.bytes), "This file could not be opened as a PDF.") << c.why;
    }
}

TEST_F(PDFEditorHostileInputTest, ScriptsInTheDocumentAreCarriedNeverRun) {
    const QString marker = folder_.filePath(QStringLiteral("ran"));
    const QByteArray scripted = edited(textPages(1), [&](QPDF& pdf) {
        const std::string launch = "<< /S /Launch /F (/usr/bin/touch) /Win << /F (touch) /P (" +
                                   marker.toStdString() + ") >> >>";
        pdf.getRoot().replaceKey("/OpenAction", QPDFObjectHandle::parse("<< /S /JavaScript /JS (app.alert(1)) >>"));
        pdf.getRoot().replaceKey("/AA", QPDFObjectHandle::parse("<< /WC " + launch + " >>"));
    });
    PDFEditorModel model(scripted, std::nullopt);
    model.rotateSelectedPages();
    model.undo();
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_EQ(model.document().pageCount, 1);
}

}  // namespace
}  // namespace brimvale
