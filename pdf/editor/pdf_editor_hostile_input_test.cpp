/*
 * Feeds damaged, encrypted, oversized and script-carrying PDFs to PDFEditorModel and checks that
 * each ends in a given message or a named harmless result. The inputs are mostly generated PDFs
 * changed through qpdf or by editing bytes, with files kept in a temporary folder. The first two
 * tests work on bytes in memory; the last writes each case to disk, opens it, applies one action
 * and compares outcome, file contents and peak memory. Messages are compared by their untranslated
 * keys, so rewording one in the model means changing it here too.
 */
#include "pdf/editor/pdf_editor_model.h"

#include "pdf/bridge/document_io.h"
#include "pdf/bridge/document_rewrite.h"
#include "pdf/editor/pdf_tool_error.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <sys/resource.h>

#include <functional>
#include <string>

namespace brimvale {
namespace {

class PDFEditorHostileInputTest : public ::testing::Test {
protected:
    QByteArray textPages(int pages) {
        return testing::readFile(testing::makeTextPagesPdf(folder_.path(), pages, QStringLiteral("source.pdf")));
    }
    // Parses `source`, lets `change` alter the objects in place and serialises the result, so the
    // damage sits in an otherwise regularly written file.
    static QByteArray edited(const QByteArray& source, const std::function<void(QPDF&)>& change) {
        auto pdf = bv::read(source);
        change(*pdf);
        return bv::write(*pdf);
    }
    // Turns only a PDFToolError into a string; any other exception leaves the helper and fails the
    // test.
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
    // The root of the page tree is appended to its own /Kids, and /Count goes to 3 to match the
    // two real pages plus that entry.
    const QByteArray cyclicKids = edited(source, [](QPDF& pdf) {
        auto root = pdf.getRoot().getKey("/Pages");
        auto kids = root.getKey("/Kids");
        kids.appendItem(root);
        root.replaceKey("/Count", QPDFObjectHandle::newInteger(3));
    });
    const QByteArray cyclicParent = edited(source, [](QPDF& pdf) {
        auto root = pdf.getRoot().getKey("/Pages");
        // The node must be indirect first, because only a reference can lead an object back to
        // itself. It then replaces the root's children, so no real page can be reached through the
        // tree.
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
    // The launch action names this path for touch, so the file's existence would show that an
    // action ran.
    const QString marker = folder_.filePath(QStringLiteral("ran"));
    const QByteArray scripted = edited(textPages(1), [&](QPDF& pdf) {
        const std::string launch = "<< /S /Launch /F (/usr/bin/touch) /Win << /F (touch) /P (" +
                                   marker.toStdString() + ") >> >>";
        pdf.getRoot().replaceKey("/OpenAction", QPDFObjectHandle::parse("<< /S /JavaScript /JS (app.alert(1)) >>"));
        pdf.getRoot().replaceKey("/AA", QPDFObjectHandle::parse("<< /WC " + launch + " >>"));
    });
    PDFEditorModel model(scripted, std::nullopt);
    model.rotateSelectedPages();
    // Undo opens the stored bytes again, so the actions are present at a further opening after the
    // constructor's.
    model.undo();
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_EQ(model.document().pageCount, 1);
}

// The reportlab form's combo box, among the first page's annotations.
constexpr int kComboBox = 4;

// `size` zero bytes deflated, made a piece at a time so that this process never holds them.
std::string deflatedZeros(qint64 size) {
    // The compressor hands its output straight to `buffer`, so only the small deflated result
    // accumulates.
    Pl_Buffer buffer("deflated");
    Pl_Flate flate("deflate", &buffer, Pl_Flate::a_deflate);
    const std::string piece(1 << 20, '\0');
    // Writes whole pieces of 1 MiB, so a size in between is rounded up; 768 MiB takes 768 rounds.
    for (qint64 written = 0; written < size; written += static_cast<qint64>(piece.size())) {
        flate.write(reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
    }
    // Flushes the end of the deflate stream; the buffer may be taken only after this.
    flate.finish();
    auto data = buffer.getBufferSharedPointer();
    // Built from pointer and length, since compressed bytes may contain zeros that would end a C
    // string.
    return {reinterpret_cast<const char*>(data->getBuffer()), data->getSize()};
}

// The most memory this process has held so far, in KiB.
long peakKiB() {
    // ru_maxrss is a high-water mark, counted in KiB on Linux. It never falls, so only the
    // difference between two readings says anything about the work between them.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Each hostile file on disk, opened as the editor opens a file and used as far as it lets itself
// be used, ends in the sentence the user is shown (or in the harmless outcome named), leaves the
// file as it was, and never holds the gigabyte a bomb would inflate to.
TEST_F(PDFEditorHostileInputTest, EveryHostileFileEndsInItsSentenceAndStaysAsItWas) {
    // Three times the 256 MiB of growth allowed below, so holding one inflated bomb in memory
    // would break the limit.
    constexpr qint64 kBomb = 768ll * 1024 * 1024;
    const QString plainPath = testing::makeTextPagesPdf(folder_.path(), 2, QStringLiteral("plain.pdf"));
    const QByteArray plain = testing::readFile(plainPath);
    // Opening asks for the user password, so an empty one gives a file that opens without a prompt
    // and is still encrypted. The two file names keep one result from overwriting the other.
    const auto encrypt = [&](const QString& user) {
        const QString out =
            folder_.filePath(QStringLiteral("encrypted-%1.pdf").arg(user.isEmpty() ? "open" : "locked"));
        testing::runTool(QStringLiteral("qpdf"),
                         {QStringLiteral("--encrypt"), user, QStringLiteral("owner"), QStringLiteral("256"),
                          QStringLiteral("--"), plainPath, out});
        return testing::readFile(out);
    };
    const QByteArray cyclicKids = edited(plain, [](QPDF& pdf) {
        auto root = pdf.getRoot().getKey("/Pages");
        root.getKey("/Kids").appendItem(root);
        root.replaceKey("/Count", QPDFObjectHandle::newInteger(3));
    });
    const QByteArray cyclicParent = edited(plain, [](QPDF& pdf) {
        auto root = pdf.getRoot().getKey("/Pages");
        auto node = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Pages /Count 1 >>"));
        node.replaceKey("/Kids", QPDFObjectHandle::newArray({node}));
        node.replaceKey("/Parent", node);
        root.replaceKey("/Kids", QPDFObjectHandle::newArray({node}));
        root.replaceKey("/Count", QPDFObjectHandle::newInteger(1));
    });
    // A 200 x 200 RGB image whose Flate data inflates to far more than its 120,000 bytes.
    const QByteArray imageBomb = edited(plain, [&](QPDF& pdf) {
        auto image = QPDFObjectHandle::newStream(&pdf, deflatedZeros(kBomb));
        image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(200));
        image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(200));
        image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
        image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        image.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
        auto page = pdf.getAllPages().at(0);
        // Resources and contents are both replaced, which leaves a page that draws just the image,
        // 200 by 200 units with its corner at (100, 100).
        page.replaceKey("/Resources", QPDFObjectHandle::parse("<< /XObject << >> >>"));
        page.getKey("/Resources").getKey("/XObject").replaceKey("/Im0", image);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "q 200 0 0 200 100 100 cm /Im0 Do Q"));
    });
    // A page whose content inflates to far more than the content reader takes.
    const QByteArray contentBomb = edited(plain, [&](QPDF& pdf) {
        auto content = QPDFObjectHandle::newStream(&pdf, deflatedZeros(kBomb));
        // deflatedZeros returns bare Flate data, so the filter has to be declared by hand; without
        // it the bytes would be taken literally and nothing would inflate.
        content.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
        auto page = pdf.getAllPages().at(0);
        page.replaceKey("/Contents", content);
    });
    // A combo box whose appearance inflates to far more than the content reader takes: choosing
    // a value draws the appearance anew, which reads the old one first.
    const QByteArray appearanceBomb =
        edited(testing::readFile(testing::makeFormPdf(folder_.path())), [&](QPDF& pdf) {
            auto appearance = QPDFObjectHandle::newStream(&pdf, deflatedZeros(kBomb));
            appearance.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
            appearance.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
            appearance.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 100 20]"));
            auto combo = QPDFPageObjectHelper(pdf.getAllPages().at(0))
                             .getAnnotations()
                             .at(kComboBox)
                             .getObjectHandle();
            // A fresh /AP drops the appearances the widget had, so the bomb is the only one left
            // to read.
            combo.replaceKey("/AP", QPDFObjectHandle::newDictionary());
            combo.getKey("/AP").replaceKey("/N", appearance);
        });
    // Text drawn by a form 40 forms deep.
    QList<std::pair<QByteArray, QByteArray>> forms;
    // X0 calls X1, X1 calls X2 and so on until X39 calls X40, which shows the text at (100, 500).
    // The point that `pick` tries, (103, 503), lies within its first letter.
    for (int level = 0; level < 40; ++level) {
        forms.append(std::pair<QByteArray, QByteArray>("X" + QByteArray::number(level),
                                                       "/X" + QByteArray::number(level + 1) + " Do"));
    }
    forms.append(std::pair<QByteArray, QByteArray>("X40", "BT /F1 12 Tf 100 500 Td (deep) Tj ET"));
    const QByteArray deepForms = testing::makeContentPdf(
        {"/X0 Do"}, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>", forms);
    QByteArray brokenTable = plain;
    // Searching with the newline finds the table's own keyword and not the end of "startxref"; + 1
    // then steps over the newline. The replacement is as long as the keyword, so all byte offsets
    // stay right and only the word is damaged. The fixture has to be written with a classic table
    // for this to work.
    brokenTable.replace(brokenTable.lastIndexOf("\nxref") + 1, 4, "xrex");
    const QString marker = folder_.filePath(QStringLiteral("ran"));
    const QByteArray scripted = edited(plain, [&](QPDF& pdf) {
        pdf.getRoot().replaceKey("/OpenAction",
                                 QPDFObjectHandle::parse("<< /S /JavaScript /JS (app.alert(1)) >>"));
        pdf.getRoot().replaceKey(
            "/AA", QPDFObjectHandle::parse("<< /WC << /S /Launch /F (/usr/bin/touch) /Win << /F "
                                           "(touch) /P (" +
                                           marker.toStdString() + ") >> >> >>"));
    });

    const std::string opening = "This file could not be opened as a PDF.";
    const std::string noRun =
        "Click an editable text run. Scanned images and outlined letters contain no editable text.";
    using Use = std::function<std::string(PDFEditorModel&)>;
    // Like the other actions below, this reports what happened as a string, so messages and
    // harmless results can be compared in the same way.
    const Use pick = [](PDFEditorModel& model) {
        try {
            model.pickTextRun(0, QPointF(103, 503));
        } catch (const PDFToolError& error) {
            return error.key().toStdString();
        }
        return std::string("picked");
    };
    const Use change = [](PDFEditorModel& model) {
        try {
            model.rotateSelectedPages();
        } catch (const PDFToolError& error) {
            return error.key().toStdString();
        }
        return std::string("changed");
    };
    const Use choose = [](PDFEditorModel& model) {
        try {
            model.setFormValues(kComboBox, 0, {QStringLiteral("g")});
        } catch (const PDFToolError& error) {
            return error.key().toStdString();
        }
        return std::string("chosen");
    };
    const Use compress = [](PDFEditorModel& model) {
        // Equal bytes mean that compression gave back the document's own data.
        const QByteArray result =
            PDFEditorModel::compressedData(model.snapshot().data, PDFCompressionQuality::smaller);
        return std::string(result == model.snapshot().data ? "left as it was" : "compressed");
    };
    const Use repaired = [](PDFEditorModel& model) {
        return std::string(model.document().repaired ? "repaired" : "not repaired");
    };
    // `use` is null for files that must already fail on opening. If one did open, its outcome
    // would be "opened", which matches no expected message.
    struct Case {
        const char* name;
        QByteArray bytes;
        Use use;
        std::string outcome;
    };
    const Case cases[] = {
        {"truncated", plain.left(plain.size() / 2), nullptr, opening},
        {"garbage", QByteArray(4096, '\xff'), nullptr, opening},
        {"encrypted with a password", encrypt(QStringLiteral("user")), nullptr,
         "This PDF is password locked."},
        {"encrypted, opens without one", encrypt(QString()), change, "This PDF is read-only."},
        {"cyclic /Kids", cyclicKids, nullptr, opening},
        {"cyclic /Parent", cyclicParent, nullptr, opening},
        {"Flate image bomb", imageBomb, compress, "left as it was"},
        {"content-stream bomb", contentBomb, pick, noRun},
        {"widget appearance bomb", appearanceBomb, choose, "This PDF is read-only."},
        {"forms nested past 32", deepForms, pick, noRun},
        {"broken cross-reference table", brokenTable, repaired, "repaired"},
        {"JavaScript and launch actions", scripted, change, "changed"},
    };
    for (const auto& c : cases) {
        // All cases share one path, overwritten each round. The first peak is read after the
        // write, so preparing the file is not counted.
        const QString path = folder_.filePath(QStringLiteral("hostile.pdf"));
        testing::writeFile(path, c.bytes);
        const long before = peakKiB();
        std::string outcome;
        try {
            PDFEditorModel model(testing::readFile(path), path);
            outcome = c.use ? c.use(model) : "opened";
        } catch (const PDFToolError& error) {
            outcome = error.key().toStdString();
        }
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(testing::readFile(path), c.bytes) << c.name << ": the file on disk is as it was";
        // The limit is 256 MiB, given in KiB. The peak belongs to the whole process, which is why
        // deflatedZeros must not hold the zeros itself: a mark already raised while building the
        // cases would hide growth in the model.
        EXPECT_LT(peakKiB() - before, 256 * 1024) << c.name << ": memory stays bounded";
    }
    EXPECT_FALSE(QFile::exists(marker)) << "no action of the document ran";

    // The same forms nested less deep are read: the refusal above is the depth's.
    forms.erase(forms.begin() + 4, forms.end() - 1);
    forms.back().first = "X4";
    PDFEditorModel shallow(testing::makeContentPdf({"/X0 Do"},
                                                   "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont "
                                                   "/Helvetica >> >> >>",
                                                   forms),
                           std::nullopt);
    EXPECT_EQ(pick(shallow), "picked");
}

}  // namespace
}  // namespace brimvale
