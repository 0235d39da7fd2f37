/*
 * Runs the model against real files and archives in a temporary directory, with the real service
 * and thread pool. The fixture's helpers call the model and then let the event loop run, because
 * inspections and jobs deliver their results through it. Tests compare the published state, and
 * some also list the directory to see what a cancelled job left behind. The zip command has to be
 * available, since makeZip() builds its archives with it.
 */
#include "archives/archive_workspace_model.h"

#include "archives/testsupport/archive_fixtures.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using Mode = ArchiveWorkspaceModel::Mode;
using testing::namesIn;
using testing::runTool;
using testing::waitUntil;
using testing::writeFile;

QUrl url(const QString& path) {
    return QUrl::fromLocalFile(path);
}

// Lets background inspections and jobs end and their posted results arrive.
void settle() {
    // Waiting for the pool comes first: a worker posts its last result just before it ends, and
    // processing events earlier could miss it.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class ArchiveWorkspaceModelTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // Suits calls that do not overlap an inspection. If add() takes nothing, isInspecting() is
    // already false and the wait ends at once.
    void addAndWait(const QList<QUrl>& urls) {
        model->add(urls);
        ASSERT_TRUE(waitUntil([&] { return !model->isInspecting(); }));
    }
    void runToEnd() {
        model->start();
        // Holds without a race: start() sets the flag itself, and the end of the job needs the
        // event loop, which has not run yet.
        ASSERT_TRUE(model->isRunning());
        ASSERT_TRUE(waitUntil([&] { return !model->isRunning(); }, std::chrono::seconds(60)));
    }
    // Zips from within src, so the entry is plain name.txt, and puts the archive in the directory
    // above. That is why "src" turns up in the directory listings below.
    QString makeZip(const QString& name, const QByteArray& content = "x") {
        writeFile(path("src/" + name + ".txt"), content);
        const auto run = runTool("zip", {"-q", path(name + ".zip"), name + ".txt"}, path("src"));
        EXPECT_EQ(run.exitCode, 0);
        return path(name + ".zip");
    }

    // Declared before the model, so it is destroyed after it: the model cancels its job before the
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<ArchiveWorkspaceModel> model =
        std::make_unique<ArchiveWorkspaceModel>(ArchiveService(ArchiveLimits::standard()));
};

TEST_F(ArchiveWorkspaceModelTest, StartsIdle) {
    EXPECT_TRUE(model->inputs().empty());
    EXPECT_EQ(model->mode(), Mode::compress);
    EXPECT_TRUE(model->outcomes().empty());
    EXPECT_FALSE(model->isInspecting() || model->isRunning() || model->isCancelling());
    EXPECT_FALSE(model->progress());
    EXPECT_EQ(model->format(), ArchiveFormat::zip);
    EXPECT_EQ(model->encoding(), ArchiveZIPEncoding::automatic);
    EXPECT_TRUE(model->name().isEmpty());
    EXPECT_FALSE(model->chosenDestination());
    EXPECT_FALSE(model->canStart());
    EXPECT_EQ(model->service().limits().entries, 250000);
}

TEST_F(ArchiveWorkspaceModelTest, AddsEachFileUrlOnce) {
    writeFile(path("a.txt"), "a");
    writeFile(path("b.txt"), "b");
    // Four URLs leave two inputs: the repeat and the web link are skipped, and the trailing slash
    // of b.txt is dropped.
    addAndWait(
        {url(path("a.txt")), url(path("a.txt")), QUrl("https://example.com/x"), url(path("b.txt") + "/")});
    addAndWait({url(path("a.txt"))});
    ASSERT_EQ(model->inputs().size(), 2u);
    EXPECT_EQ(model->inputs()[0].url, url(path("a.txt")));
    EXPECT_EQ(model->inputs()[1].url, url(path("b.txt")));
    model->add({url(path("c"))});
    EXPECT_TRUE(model->isInspecting());
    // Ignored, as the inspection of c is still pending; hence three inputs at the end, not four.
    // The missing file c is listed all the same.
    model->add({url(path("d"))});
    settle();
    EXPECT_EQ(model->inputs().size(), 3u);
}

TEST_F(ArchiveWorkspaceModelTest, ModeFollowsTheSelection) {
    writeFile(path("f.txt"), "f");
    const QString zip = makeZip("one");
    writeFile(path("broken.zip"), "not a zip at all");

    addAndWait({url(zip)});
    EXPECT_EQ(model->mode(), Mode::extract);
    EXPECT_TRUE(model->canStart());
    EXPECT_TRUE(model->showsZIPEncoding());
    // A text file beside a zip makes the selection mixed, so nothing can start until one of the
    // two ways is picked.
    addAndWait({url(path("f.txt"))});
    EXPECT_EQ(model->mode(), Mode::choose);
    EXPECT_FALSE(model->canStart());
    model->extractArchivesOnly();
    EXPECT_EQ(model->mode(), Mode::extract);
    EXPECT_EQ(model->inputs().size(), 1u);

    model->switchToCompression();
    // Both inputs are archives now, which would mean extract, but the explicit switch to
    // compression holds until clear().
    addAndWait({url(path("broken.zip"))});
    EXPECT_EQ(model->mode(), Mode::compress);
    model->clear();
    addAndWait({url(path("broken.zip"))});
    EXPECT_EQ(model->mode(), Mode::extract);
    EXPECT_FALSE(model->canStart()) << "an archive with an issue is not readable";
    model->clear();
    addAndWait({url(path("f.txt"))});
    EXPECT_EQ(model->mode(), Mode::compress);
}

TEST_F(ArchiveWorkspaceModelTest, SuggestsNamesAndKeepsTypedOnes) {
    QDir().mkpath(path("Photos"));
    writeFile(path("photos.TAR.GZ"), "x");
    writeFile(path("other.txt"), "x");
    addAndWait({url(path("Photos"))});
    EXPECT_EQ(model->name(), "Photos");
    addAndWait({url(path("other.txt"))});
    EXPECT_EQ(model->name(), "Archive");
    // "Archive" was the suggestion for two inputs, so it gives way to the name of the one left.
    model->remove(url(path("Photos")));
    EXPECT_EQ(model->name(), "other");
    model->setName("Mine");
    addAndWait({url(path("Photos"))});
    EXPECT_EQ(model->name(), "Mine");
    model->clear();
    addAndWait({url(path("photos.TAR.GZ"))});
    // The two-part suffix is removed whole and regardless of case.
    EXPECT_EQ(model->suggestedName(), "photos");

    model->setName(" \t ");
    EXPECT_FALSE(model->isCompressionReady());
    // A line break is not trimmed, so it counts as a name where spaces and tabs do not.
    model->setName("\n");
    EXPECT_TRUE(model->isCompressionReady());
}

TEST_F(ArchiveWorkspaceModelTest, InputsFromTwoFoldersNeedAChosenDestination) {
    writeFile(path("a/one.txt"), "1");
    writeFile(path("b/two.txt"), "2");
    addAndWait({url(path("a/one.txt")), url(path("b/two.txt"))});
    EXPECT_FALSE(model->sharedParentFolder());
    EXPECT_FALSE(model->isCompressionReady());
    // The chosen folder stands in for the missing shared one; the name was already suggested as
    // "Archive".
    model->setChosenDestination(url(path("b")));
    EXPECT_TRUE(model->canStart());
}

TEST_F(ArchiveWorkspaceModelTest, CompressionRecordsOneOutcomeAndEmptiesTheSelection) {
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
        writeFile(path(QStringLiteral("in/") + name), name);
    }
    addAndWait({url(path("in/1.txt")), url(path("in/2.txt")), url(path("in/3.txt"))});
    model->setFormat(ArchiveFormat::tarGzip);
    runToEnd();
    ASSERT_EQ(model->outcomes().size(), 1u);
    const auto& outcome = model->outcomes().front();
    EXPECT_TRUE(outcome.succeeded());
    // Nothing was chosen, so the archive lands in the folder the three inputs share, under the
    // name suggested for several inputs.
    EXPECT_EQ(outcome.output, url(path("in/Archive.tar.gz")));
    EXPECT_EQ(outcome.inputs.size(), 3u);
    EXPECT_TRUE(model->inputs().empty());
    // The emptied selection resets the name, while the format is kept for the next job.
    EXPECT_TRUE(model->name().isEmpty());
    EXPECT_EQ(model->format(), ArchiveFormat::tarGzip);
    EXPECT_FALSE(model->progress());
}

TEST_F(ArchiveWorkspaceModelTest, ExtractionKeepsFailedArchivesForRetry) {
    const QString first = makeZip("first");
    const QString second = makeZip("second");
    const QString third = makeZip("third");
    // Without keepBoth an existing folder makes that one extraction fail; the third archive still
    // runs.
    QDir().mkpath(path("second"));  // the second one's folder is taken
    addAndWait({url(first), url(second), url(third)});
    runToEnd();
    ASSERT_EQ(model->outcomes().size(), 3u);
    EXPECT_TRUE(model->outcomes()[0].succeeded());
    EXPECT_EQ(model->outcomes()[1].failure, ArchiveFailure(ArchiveFailure::Case::exists));
    EXPECT_TRUE(model->outcomes()[2].succeeded());
    ASSERT_EQ(model->inputs().size(), 1u);
    EXPECT_EQ(model->inputs()[0].url, url(second));

    const auto failed = model->outcomes()[1];
    EXPECT_TRUE(model->canRetry(failed));
    // With keepBoth the service picks a free name, "second 2", beside the folder that is in the
    // way.
    model->start(failed, true);
    EXPECT_EQ(model->outcomes().size(), 2u) << "the retried outcome goes at once";
    ASSERT_TRUE(waitUntil([&] { return !model->isRunning(); }));
    ASSERT_EQ(model->outcomes().size(), 3u);
    EXPECT_EQ(model->outcomes()[2].output, url(path("second 2")));
    // The copy's id left the list when the retry began, so start() returns without running.
    model->start(failed, false);
    EXPECT_FALSE(model->isRunning()) << "an outcome no longer listed is not retried";
}

TEST_F(ArchiveWorkspaceModelTest, CancellingStopsBeforeTheNextArchive) {
    const QString first = makeZip("first");
    // 48 MiB of zeros compress to a small file but take time to write out, so the job is still
    // busy when the cancellation arrives.
    const QString second = makeZip("second", QByteArray(48 * 1024 * 1024, '\0'));
    const QString third = makeZip("third");
    addAndWait({url(first), url(second), url(third)});
    QObject::connect(model.get(), &ArchiveWorkspaceModel::changed, model.get(), [&] {
        // cancel() emits changed() again from within this slot; the isCancelling() test ends that
        // recursion.
        if (model->outcomes().size() == 1 && !model->isCancelling() && model->isRunning()) {
            model->cancel();
            EXPECT_TRUE(model->isCancelling());
        }
    });
    runToEnd();
    ASSERT_EQ(model->outcomes().size(), 1u);
    EXPECT_TRUE(model->outcomes()[0].succeeded());
    ASSERT_EQ(model->inputs().size(), 2u);
    EXPECT_EQ(model->inputs()[0].url, url(second));
    EXPECT_FALSE(model->isCancelling() || model->progress());
    // No "second" folder: the interrupted extraction leaves nothing behind, and the third was not
    // begun.
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"first", "first.zip", "second.zip", "src", "third.zip"}));
}

TEST_F(ArchiveWorkspaceModelTest, ClearingDropsAPendingInspection) {
    writeFile(path("a.txt"), "a");
    model->add({url(path("a.txt"))});
    // No events are processed between the two calls, so the inspection result cannot have been
    // applied yet.
    model->clear();
    EXPECT_FALSE(model->isInspecting());
    settle();
    EXPECT_TRUE(model->inputs().empty());
}

TEST_F(ArchiveWorkspaceModelTest, PrunesFailedCompressionsWhenTheSelectionChanges) {
    writeFile(path("in/con"), "reserved name on Windows");
    writeFile(path("in/ok.txt"), "ok");
    addAndWait({url(path("in/con"))});
    // A valid archive name makes sure that the failure comes from the entry "con".
    model->setName("Fine");
    runToEnd();
    ASSERT_EQ(model->outcomes().size(), 1u);
    EXPECT_EQ(model->outcomes()[0].failure->failureCase(), ArchiveFailure::Case::invalidName);
    // The failed input is still selected, so the outcome goes because the set has grown, not
    // because a new batch began.
    addAndWait({url(path("in/ok.txt"))});
    EXPECT_TRUE(model->outcomes().empty());
}

TEST_F(ArchiveWorkspaceModelTest, ReleasingTheModelCancelsItsJob) {
    const QString big = makeZip("big", QByteArray(64 * 1024 * 1024, '\0'));
    addAndWait({url(big)});
    model->start();
    ASSERT_TRUE(model->isRunning());
    // Destroys the model in mid-job; settle() then waits for the worker, and the listing shows no
    // partly written folder.
    model.reset();
    settle();
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"big.zip", "src"}));
}

}  // namespace
}  // namespace brimvale
