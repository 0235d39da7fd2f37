/*
 * Exercises save and exportCopy on real files in a temporary folder. Each test builds a model from
 * bytes already read, may make it dirty by committing a turned page, then changes, removes or
 * links the file behind the model's back. What counts afterwards is the bytes on disk set against
 * the model's snapshot, together with the model's path and its unsaved state. Refusals are
 * compared by message key, so the wording in the model and in these tests must change together.
 */
#include "pdf/editor/pdf_editor_model.h"

#include "pdf/bridge/document_rewrite.h"
#include "pdf/editor/pdf_tool_error.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Catches PDFToolError alone; another exception escapes and fails the test. A call that succeeds
// gives "no error", which no expected message equals.
std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const PDFToolError& error) {
        return error.key().toStdString();
    }
    return "no error";
}

struct timespec modifiedAt(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.toUtf8().constData(), &status), 0);
    return status.st_mtim;
}

class PDFEditorSavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = testing::makeTextPagesPdf(folder_.path(), 2, QStringLiteral("doc.pdf"));
        original_ = testing::readFile(path_);
    }
    // Turns page 0 and commits the result as an edit, leaving that page selected. The bridge's
    // optional is dereferenced unchecked, so the snapshot must be a document it can rewrite.
    void change(PDFEditorModel& model) {
        model.commit(*BVPDFTransformPages(model.snapshot().data, {0}), {0});
    }

    QTemporaryDir folder_;
    QString path_;
    QByteArray original_;
};

TEST_F(PDFEditorSavingTest, SavingAnUnchangedDocumentToItsFileWritesNothing) {
    PDFEditorModel model(original_, path_);
    // Access time and modification time, both set to 1000 seconds after the epoch. A write would
    // bring a current time, so reading 1000 again shows that the file was left alone.
    const struct timespec past[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path_.toUtf8().constData(), past, 0), 0);
    model.save(path_);
    EXPECT_EQ(modifiedAt(path_).tv_sec, 1000);
    EXPECT_FALSE(model.hasUnsavedChanges());

    change(model);
    model.save(path_);
    EXPECT_EQ(testing::readFile(path_), model.snapshot().data);
    EXPECT_GT(modifiedAt(path_).tv_sec, 1000);
    EXPECT_FALSE(model.hasUnsavedChanges());
}

TEST_F(PDFEditorSavingTest, AFileAnotherProgramRewroteIsNotOverwrittenAndSaveAsStillWorks) {
    PDFEditorModel model(original_, path_);
    change(model);
    // Still a valid PDF, but its trailing comment line makes the bytes differ from those the model
    // was loaded with, which is what the check before writing compares.
    const QByteArray theirs = *BVPDFRewrite(original_) + "% theirs\n";
    testing::writeFile(path_, theirs);

    EXPECT_EQ(failureOf([&] { model.save(path_); }),
              "The file changed on disk. Use Save As to keep your edits in a separate file.");
    EXPECT_EQ(testing::readFile(path_), theirs);
    EXPECT_TRUE(model.hasUnsavedChanges());

    const QString other = folder_.filePath(QStringLiteral("mine.pdf"));
    // The target is not the model's own file, so the check lets the write through without reading
    // anything, and the model moves to the new path.
    model.save(other);
    EXPECT_EQ(model.path(), other);
    EXPECT_EQ(testing::readFile(other), model.snapshot().data);
    EXPECT_FALSE(model.hasUnsavedChanges());
    EXPECT_EQ(testing::readFile(path_), theirs);

    // Export Copy never looks at what the file held.
    PDFEditorModel::exportCopy(model.snapshot().data, path_, model.path());
    EXPECT_EQ(testing::readFile(path_), model.snapshot().data);
}

TEST_F(PDFEditorSavingTest, AVanishedFileIsWrittenAgainChangedOrNot) {
    // The two rounds reach the write by different conditions: unsaved changes in the first, the
    // absent file alone in the second. The second model starts from original_ again, and what the
    // first round wrote is removed before it saves.
    for (const bool changed : {true, false}) {
        PDFEditorModel model(original_, path_);
        if (changed) {
            change(model);
        }
        ASSERT_TRUE(QFile::remove(path_));
        model.save(path_);
        EXPECT_EQ(testing::readFile(path_), model.snapshot().data) << "changed " << changed;
        EXPECT_FALSE(model.hasUnsavedChanges());
    }
}

TEST_F(PDFEditorSavingTest, ALinkToTheOwnFileIsTheSameFile) {
    const QString link = folder_.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(path_, link));
    PDFEditorModel model(original_, link);
    change(model);
    // Not even a PDF: the check compares bytes and parses nothing.
    testing::writeFile(path_, "% rewritten by someone else\n");
    // No folder "sub" exists. The path is cleaned as text first, which folds "sub/.." away, and
    // then resolves to the same file as the link.
    EXPECT_EQ(failureOf([&] { model.save(folder_.filePath(QStringLiteral("sub/../doc.pdf"))); }),
              "The file changed on disk. Use Save As to keep your edits in a separate file.");
    EXPECT_EQ(failureOf([&] { PDFEditorModel::exportCopy(original_, path_, link); }),
              "Choose a different name for the exported copy.");

    // With the loaded bytes back in place the comparison matches and the save goes through,
    // although the file was written in between: contents decide, not times.
    testing::writeFile(path_, original_);
    model.save(link);
    // The model keeps the resolved target, so after the save its path names the file and no longer
    // the link.
    EXPECT_EQ(model.path(), QFileInfo(path_).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
    EXPECT_EQ(testing::readFile(path_), model.snapshot().data);
}

TEST_F(PDFEditorSavingTest, AMergedDocumentIsDirtyFromTheStartAndItsFirstSaveWrites) {
    PDFEditorModel model(original_, std::nullopt);
    EXPECT_TRUE(model.hasUnsavedChanges());
    EXPECT_EQ(model.displayName(), QStringLiteral("Merged PDF"));
    const QString target = folder_.filePath(QStringLiteral("merged.pdf"));
    model.save(target);
    EXPECT_EQ(testing::readFile(target), original_);
    EXPECT_EQ(model.displayName(), QStringLiteral("merged.pdf"));
    EXPECT_FALSE(model.hasUnsavedChanges());

    const QString copy = folder_.filePath(QStringLiteral("copy.pdf"));
    // exportCopy is static and writes the bytes it is given without parsing them. Without a
    // current path there is no name to refuse, and the model's own path stays as it was.
    PDFEditorModel::exportCopy("exported", copy, std::nullopt);
    EXPECT_EQ(testing::readFile(copy), "exported");
    EXPECT_EQ(model.path(), target);
}

}  // namespace
}  // namespace brimvale
