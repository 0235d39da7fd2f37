/*
 * Covers the router's two halves: the static classify(), fed with URLs and with real entries in a
 * temporary folder, and the queue with its revision. The queue tests make their own router, so
 * they share no state with one another or with the process-wide instance. Their files need not
 * exist, since a missing file is still judged by its name.
 */
#include "app/routing/external_file_router.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Builds the URL from a plain path, in the form the router gives the URLs it stores, so the two
// can be compared.
QUrl file(const QString& path) {
    return QUrl::fromLocalFile(path);
}

// Covers each extension in the router's table, with some in capitals because case must not matter.
// The refused rows show the limits: "trailing." has a dot but no extension, "folder.zip/" names a
// folder by its slash, and "v1.2/readme" has its dot in a folder's name.
TEST(ExternalFileRouter, ClassifiesByNameIntoTheTools) {
    using T = ExternalFileTarget;
    struct Case {
        const char* url;
        std::optional<ExternalFileTarget> target;
    };
    const Case cases[] = {
        {"file:///home/u/Report.pdf", T::pdf()},
        {"file:///home/u/REPORT.PDF", T::pdf()},
        {"file:///home/u/letter.docx", T::canvas(CanvasToolKind::word)},
        {"file:///home/u/book.xlsx", T::canvas(CanvasToolKind::excel)},
        {"file:///home/u/old.xls", T::canvas(CanvasToolKind::excel)},
        {"file:///home/u/table.csv", T::canvas(CanvasToolKind::excel)},
        {"file:///home/u/table.TSV", T::canvas(CanvasToolKind::excel)},
        {"file:///home/u/sheet.ods", T::canvas(CanvasToolKind::excel)},
        {"file:///home/u/deck.pptx", T::canvas(CanvasToolKind::powerPoint)},
        {"file:///home/u/plan.xmind", T::canvas(CanvasToolKind::mindMap)},
        {"file:///home/u/plan.mm", T::canvas(CanvasToolKind::mindMap)},
        {"file:///home/u/plan.opml", T::canvas(CanvasToolKind::mindMap)},
        {"file:///home/u/sketch.bvboard", T::canvas(CanvasToolKind::whiteboard)},
        {"file:///home/u/notes.md", T::note()},
        {"file:///home/u/notes.Markdown", T::note()},
        {"file:///home/u/a.zip", T::archive()},
        {"file:///home/u/a.7z", T::archive()},
        {"file:///home/u/a.rar", T::archive()},
        {"file:///home/u/a.tgz", T::archive()},
        {"file:///home/u/a.gz", T::archive()},
        {"file:///home/u/a.TAR.GZ", T::archive()},
        {"file:///home/u/my%20file.pdf", T::pdf()},
        {"file://localhost/home/u/x.pdf", T::pdf()},
        // Refused.
        {"file:///home/u/a.tar", std::nullopt},
        {"file:///home/u/old.doc", std::nullopt},
        {"file:///home/u/old.ppt", std::nullopt},
        {"file:///home/u/readme.txt", std::nullopt},
        {"file:///home/u/data.json", std::nullopt},
        {"file:///home/u/Makefile", std::nullopt},
        {"file:///home/u/trailing.", std::nullopt},
        {"file:///home/u/folder.zip/", std::nullopt},
        {"file:///home/u/a.pdf.bak", std::nullopt},
        {"file:///home/u/v1.2/readme", std::nullopt},
        {"https://example.com/a.pdf", std::nullopt},
        {"brimvale:open?file=a.pdf", std::nullopt},
        {"com.brimvale.brimvale.auth:/apple?state=s&ticket=t", std::nullopt},
        {"mailto:someone@example.com", std::nullopt},
        // Another machine's file would be read as the local path of the same name.
        {"file://server/share/x.pdf", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExternalFileRouter::classify(QUrl(QString::fromUtf8(c.url))), c.target) << c.url;
    }
}

TEST(ExternalFileRouter, RefusesFoldersWhateverTheirNameButNotMissingFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("bundle.zip")));
    // A link to a folder must be refused as well; the look-up follows the link and finds the
    // folder behind it.
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("bundle.zip")), dir.filePath(QStringLiteral("link.zip"))));
    QFile real(dir.filePath(QStringLiteral("real.zip")));
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    // An empty file is enough, as the contents are not read.
    real.close();

    EXPECT_EQ(ExternalFileRouter::classify(file(dir.filePath(QStringLiteral("bundle.zip")))),
              std::nullopt);
    EXPECT_EQ(ExternalFileRouter::classify(file(dir.filePath(QStringLiteral("link.zip")))), std::nullopt);
    EXPECT_EQ(ExternalFileRouter::classify(file(dir.filePath(QStringLiteral("real.zip")))),
              ExternalFileTarget::archive());
    // Nothing was created under this name, so the look-up finds no folder and the extension
    // decides.
    EXPECT_EQ(ExternalFileRouter::classify(file(dir.filePath(QStringLiteral("gone.pdf")))),
              ExternalFileTarget::pdf());
}

// Of the five URLs the text file and the web address are refused, which leaves three accepted, a
// single signal and revision 1.
TEST(ExternalFileRouter, QueuesAcceptedFilesInOrderWithOneRevisionPerCall) {
    ExternalFileRouter router;
    std::vector<qint64> revisions;
    QObject::connect(&router, &ExternalFileRouter::pendingRevisionChanged,
                     [&](qint64 revision) { revisions.push_back(revision); });

    const int accepted = router.enqueue(
        {QUrl(QStringLiteral("file:///tmp/a/./x/../one.pdf")), QUrl(QStringLiteral("file:///tmp/readme.txt")),
         QUrl(QStringLiteral("https://example.com/two.pdf")), QUrl(QStringLiteral("file:///tmp/notes.md")),
         QUrl(QStringLiteral("file:///tmp/three.PDF"))});

    EXPECT_EQ(accepted, 3);
    EXPECT_EQ(router.pendingRevision(), 1);
    EXPECT_EQ(revisions, std::vector<qint64>{1});
    // The first path loses "./" and "x/..", giving "/tmp/a/one.pdf". "three.PDF" keeps its
    // capitals, since the name is lowered for the comparison and not in the stored URL.
    const std::vector<ExternalFileRequest> expected = {
        {file(QStringLiteral("/tmp/a/one.pdf")), ExternalFileTarget::pdf()},
        {file(QStringLiteral("/tmp/notes.md")), ExternalFileTarget::note()},
        {file(QStringLiteral("/tmp/three.PDF")), ExternalFileTarget::pdf()},
    };
    EXPECT_EQ(router.pending(), expected);
}

// Both a batch with nothing acceptable and an empty one must leave the revision at 0 and send no
// signal, or observers would look at a queue without news.
TEST(ExternalFileRouter, ARefusedBatchChangesNothing) {
    ExternalFileRouter router;
    std::vector<qint64> revisions;
    QObject::connect(&router, &ExternalFileRouter::pendingRevisionChanged,
                     [&](qint64 revision) { revisions.push_back(revision); });

    EXPECT_EQ(router.enqueue({QUrl(QStringLiteral("file:///tmp/readme.txt")),
                              QUrl(QStringLiteral("mailto:someone@example.com"))}),
              0);
    EXPECT_EQ(router.enqueue({}), 0);

    EXPECT_EQ(router.pendingRevision(), 0);
    EXPECT_TRUE(revisions.empty());
    EXPECT_TRUE(router.pending().empty());
}

// The revision counts calls and not files: two copies in one call and one in the next give three
// entries but revision 2.
TEST(ExternalFileRouter, KeepsTheSameFileTwiceAndCountsEachCall) {
    ExternalFileRouter router;
    const QUrl pdf = file(QStringLiteral("/tmp/same.pdf"));

    EXPECT_EQ(router.enqueue({pdf, pdf}), 2);
    EXPECT_EQ(router.enqueue({pdf}), 1);

    EXPECT_EQ(router.pendingRevision(), 2);
    EXPECT_EQ(router.pending().size(), 3u);
}

TEST(ExternalFileRouter, HandsOverABatchOfOnlyPDFsInQueueOrder) {
    ExternalFileRouter router;
    // An empty queue gives nothing rather than an empty list.
    EXPECT_EQ(router.takePDFRequests(), std::nullopt);

    // Two calls are taken together as one batch. The names are out of alphabetical order, so a
    // sorted result would fail.
    router.enqueue({file(QStringLiteral("/tmp/b.pdf")), file(QStringLiteral("/tmp/a.pdf"))});
    router.enqueue({file(QStringLiteral("/tmp/c.pdf"))});

    const auto taken = router.takePDFRequests();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(*taken, (QList<QUrl>{file(QStringLiteral("/tmp/b.pdf")), file(QStringLiteral("/tmp/a.pdf")),
                                   file(QStringLiteral("/tmp/c.pdf"))}));
    EXPECT_TRUE(router.pending().empty());
    // Still the 2 from the two enqueue() calls; taking the files does not raise it.
    EXPECT_EQ(router.pendingRevision(), 2);
    EXPECT_EQ(router.takePDFRequests(), std::nullopt);
}

// A single Markdown file is enough to keep the PDFs from being taken on their own.
TEST(ExternalFileRouter, LeavesAMixedBatchForTheMainWindow) {
    ExternalFileRouter router;
    router.enqueue({file(QStringLiteral("/tmp/a.pdf")), file(QStringLiteral("/tmp/b.md"))});

    EXPECT_EQ(router.takePDFRequests(), std::nullopt);
    // The refused request must not have removed the PDF. This is an assertion that stops the test,
    // as the size check below is, because the elements are then read by index.
    ASSERT_EQ(router.pending().size(), 2u);

    const auto taken = router.takePending();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].target, ExternalFileTarget::pdf());
    EXPECT_EQ(taken[1].target, ExternalFileTarget::note());
    EXPECT_TRUE(router.pending().empty());
    // A second take finds nothing, so no file is handed out twice.
    EXPECT_TRUE(router.takePending().empty());
}

// Compares addresses, since two equal but separate routers would each have a queue of their own.
TEST(ExternalFileRouter, SharedIsOneInstance) {
    EXPECT_EQ(&ExternalFileRouter::shared(), &ExternalFileRouter::shared());
}

}  // namespace
}  // namespace brimvale
