#include "pdf/editor/pdf_editor_model.h"

#include "pdf/bridge/content.h"
#include "pdf/bridge/document_io.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "pdf/testsupport/pdf_words.h"
#include "testing/support/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brimvale {
namespace {

// One marked-content sequence of a page's content: its tag, its MCID (-1 without one) and the
// tags of the sequences nested in it.
struct MarkedSequence {
    std::string tag;
    long long mcid = -1;
    std::vector<std::string> nested;
};

// The page's marked-content sequences in stream order; fails the test when BDC/BMC and EMC do
// not pair up.
std::vector<MarkedSequence> markedSequences(const QByteArray& document) {
    const auto pdf = bv::read(document);
    const bv::Content content(bv::pageAt(*pdf, 0), false);
    std::vector<MarkedSequence> sequences;
    std::vector<size_t> open;
    for (const auto& instruction : content.instructions) {
        if (instruction.operatorName == "BDC" || instruction.operatorName == "BMC") {
            MarkedSequence sequence{instruction.operands.front().getName()};
            if (instruction.operatorName == "BDC" && instruction.operands.size() == 2 &&
                instruction.operands[1].isDictionary() &&
                instruction.operands[1].getKey("/MCID").isInteger()) {
                sequence.mcid = instruction.operands[1].getKey("/MCID").getIntValue();
            }
            for (const size_t outer : open) {
                sequences[outer].nested.push_back(sequence.tag);
            }
            open.push_back(sequences.size());
            sequences.push_back(sequence);
        } else if (instruction.operatorName == "EMC") {
            EXPECT_FALSE(open.empty()) << "an EMC without its sequence";
            if (!open.empty()) {
                open.pop_back();
            }
        }
    }
    EXPECT_TRUE(open.empty()) << "a sequence left open";
    return sequences;
}

// What the structure tree says of the page's marked content: for each MCID, the structure type
// of the element that owns it, read through the parent tree as an assistive reader does.
std::map<long long, std::string> structureOfPage(const QByteArray& document) {
    const auto pdf = bv::read(document);
    auto page = bv::pageAt(*pdf, 0);
    auto root = pdf->getRoot().getKey("/StructTreeRoot");
    EXPECT_TRUE(root.isDictionary());
    EXPECT_TRUE(page.getKey("/StructParents").isInteger());
    const long long key = page.getKey("/StructParents").getIntValue();
    auto nums = root.getKey("/ParentTree").getKey("/Nums");
    std::map<long long, std::string> owners;
    for (int i = 0; i + 1 < nums.getArrayNItems(); i += 2) {
        if (nums.getArrayItem(i).getIntValue() != key) {
            continue;
        }
        auto elements = nums.getArrayItem(i + 1);
        for (int mcid = 0; mcid < elements.getArrayNItems(); ++mcid) {
            auto element = elements.getArrayItem(mcid);
            EXPECT_TRUE(element.getKey("/Pg").isNull() || element.getKey("/Pg").isSameObjectAs(page))
                << "element of MCID " << mcid << " on this page";
            owners[mcid] = element.getKey("/S").getName();
        }
    }
    return owners;
}

// A replacement in a tagged document written by LibreOffice, through the editor's own pick and
// replace: the text changes, the marked content around it and the structure tree stay as they
// were, and the result is a sound PDF.
class PDFEditorTaggedDocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        tagged_ = new QByteArray(testing::readFile(testing::makeTaggedPdf(folder_->path())));
    }
    static void TearDownTestSuite() {
        delete tagged_;
        delete folder_;
    }
    void SetUp() override { ASSERT_FALSE(tagged_->isEmpty()) << "LibreOffice wrote no PDF"; }

    // Picks the run under the centre of `word` and replaces it with `text` through the model.
    static void replace(PDFEditorModel& model, const QString& word, const QString& text,
                        const QString& expected) {
        const auto box =
            testing::popplerWord(testing::popplerWords(model.snapshot().data, folder_->path()), word).box;
        const BVPDFTextRun run = model.pickTextRun(0, box.center());
        EXPECT_EQ(run.text, expected);
        model.replaceTextRun(run, text, 0, model.snapshot().id);
    }
    static bool passesQpdfCheck(const QByteArray& document) {
        const QString path = folder_->filePath(QStringLiteral("checked.pdf"));
        testing::writeFile(path, document);
        return testing::qpdfCheckPasses(path);
    }

    static inline QTemporaryDir* folder_ = nullptr;
    static inline QByteArray* tagged_ = nullptr;
};

TEST_F(PDFEditorTaggedDocumentTest, TheProducersFileIsTagged) {
    const auto pdf = bv::read(*tagged_);
    EXPECT_TRUE(pdf->getRoot().getKey("/MarkInfo").getKey("/Marked").isBool() &&
                pdf->getRoot().getKey("/MarkInfo").getKey("/Marked").getBoolValue());
    const auto sequences = markedSequences(*tagged_);
    std::vector<long long> mcids;
    for (const auto& sequence : sequences) {
        if (sequence.mcid >= 0) {
            mcids.push_back(sequence.mcid);
        }
    }
    EXPECT_EQ(mcids, (std::vector<long long>{0, 1, 2, 3, 4}));
    EXPECT_EQ(structureOfPage(*tagged_).size(), 5u);
}

TEST_F(PDFEditorTaggedDocumentTest, ReplacementsKeepTheMarkedContentAndTheStructureTree) {
    PDFEditorModel model(*tagged_, std::nullopt);
    const auto sequencesBefore = markedSequences(*tagged_);
    const auto structureBefore = structureOfPage(*tagged_);
    const auto wordsBefore = testing::popplerWords(*tagged_, folder_->path());

    // Letters the paragraph's subset font holds: written in that font.
    replace(model, QStringLiteral("river"), QStringLiteral("The river rose three feet overnight."),
            QStringLiteral("The river rose two feet overnight."));
    ASSERT_EQ(model.undoCount(), 1) << model.error().value_or(QString()).toStdString();
    // Letters it lacks: an edited-text span inside the paragraph's sequence.
    replace(model, QStringLiteral("heron"), QStringLiteral("Nobody saw the heron today — 5 ft?"),
            QStringLiteral("Nobody saw the heron today."));
    ASSERT_EQ(model.undoCount(), 2) << model.error().value_or(QString()).toStdString();
    const QByteArray result = model.snapshot().data;

    EXPECT_TRUE(passesQpdfCheck(result));
    const QString text = testing::popplerText(result, folder_->path());
    EXPECT_TRUE(text.contains(QStringLiteral("The river rose three feet overnight."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nobody saw the heron today — 5 ft?"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("two feet"))) << text.toStdString();

    // Every sequence the producer wrote is still there, in order, with its tag and MCID; the span
    // sits inside the paragraph it replaced text of, and nowhere else.
    const auto sequencesAfter = markedSequences(result);
    std::vector<MarkedSequence> producers;
    for (const auto& sequence : sequencesAfter) {
        if (sequence.tag != "/BrimvaleText") {
            producers.push_back(sequence);
        }
    }
    ASSERT_EQ(producers.size(), sequencesBefore.size());
    for (size_t i = 0; i < producers.size(); ++i) {
        EXPECT_EQ(producers[i].tag, sequencesBefore[i].tag) << i;
        EXPECT_EQ(producers[i].mcid, sequencesBefore[i].mcid) << i;
        const std::vector<std::string> expected =
            producers[i].mcid == 2 ? std::vector<std::string>{"/BrimvaleText"} : std::vector<std::string>{};
        EXPECT_EQ(producers[i].nested, expected) << "MCID " << producers[i].mcid;
    }
    EXPECT_EQ(sequencesAfter.size(), sequencesBefore.size() + 1);
    EXPECT_EQ(structureOfPage(result), structureBefore);

    // The text of the other sequences did not move.
    const auto wordsAfter = testing::popplerWords(result, folder_->path());
    for (const QString& word :
         {QStringLiteral("Field"), QStringLiteral("Equipment"), QStringLiteral("notebook.")}) {
        const QRectF was = testing::popplerWord(wordsBefore, word).box;
        const QRectF is = testing::popplerWord(wordsAfter, word).box;
        EXPECT_NEAR(was.left(), is.left(), 0.01) << word.toStdString();
        EXPECT_NEAR(was.bottom(), is.bottom(), 0.01) << word.toStdString();
    }

    // The span is one run again: its logical text is picked and replaced as a whole.
    replace(model, QStringLiteral("heron"), QStringLiteral("Nobody saw the heron."),
            QStringLiteral("Nobody saw the heron today — 5 ft?"));
    ASSERT_EQ(model.undoCount(), 3);
    EXPECT_TRUE(passesQpdfCheck(model.snapshot().data));
    EXPECT_EQ(markedSequences(model.snapshot().data).size(), sequencesBefore.size() + 1);
    EXPECT_EQ(structureOfPage(model.snapshot().data), structureBefore);
}

}  // namespace
}  // namespace brimvale
