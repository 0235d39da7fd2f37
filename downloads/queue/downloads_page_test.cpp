/*
 * Runs the model against local test servers and follows a page from link to scan, prompt, chosen
 * files and saved copy. The servers and their site folder are shared by the whole suite, while
 * each test has its own temporary folder and builds its own model through makeModel. Work in the
 * model is asynchronous, so the tests wait for a status, a stored scan or a signal before they
 * check results. The last two tests cover size measuring, once where it is allowed and once where
 * it must not happen.
 */
#include "downloads/queue/downloads_model.h"

#include "testing/support/download_test_servers.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Web-page entries: a link served as HTML is scanned for the files it links to and waits for the
// user's choice; chosen files replace it in the queue, and the page itself can be saved.
class DownloadsWebPageTest : public ::testing::Test {
protected:
    // The three files have different lengths, 3000, 1200 and 800 bytes, so a size given to the
    // wrong file shows up. The title holds a colon and a slash on purpose, to exercise the
    // cleaning of file names.
    static void SetUpTestSuite() {
        servers_ = std::make_unique<testing::DownloadTestServers>();
        const QDir html(servers_->htmlFolder());
        html.mkpath("site");
        testing::writeFile(html.filePath("site/report.pdf"), QByteArray(3000, 'p'));
        testing::writeFile(html.filePath("site/photo.png"), QByteArray(1200, 'i'));
        testing::writeFile(html.filePath("site/bundle.zip"), QByteArray(800, 'z'));
        testing::writeFile(html.filePath("site/index.html"),
                           "<html><head><title>Annual: report/2024</title></head><body>"
                           "<a href=\"report.pdf\">The annual report</a>"
                           "<img src=\"photo.png\"><a href=\"bundle.zip\">everything</a></body></html>");
        testing::writeFile(html.filePath("site/untitled.html"), "<html><body><a href=\"report.pdf\">r</a></body></html>");
    }
    static void TearDownTestSuite() { servers_.reset(); }

    // Jobs are stopped and waited for before the model is destroyed, so none is still running when
    // the next test begins. A test that never built a model skips this.
    void TearDown() override {
        if (model_) {
            model_->stopForQuit();
            const DownloadsModel* raw = model_.get();
            EXPECT_TRUE(testing::waitUntil([&] {
                return std::none_of(raw->items().begin(), raw->items().end(),
                                    [&](const DownloadItem& entry) { return raw->hasJob(entry.id); });
            }));
        }
        model_.reset();
    }

    // Builds a model that keeps its store and its downloads inside the temporary folder. Each
    // resolve entry has the form name:port:address and sends that name to the given address
    // without a DNS lookup. The reference is valid until makeModel is called again or the test
    // ends.
    DownloadsModel& makeModel(QStringList resolve = {}) {
        DownloadsModel::Dependencies dependencies;
        dependencies.engine.transport.resolve = std::move(resolve);
        dependencies.accountsRoot = QDir(home_.path()).filePath("Downloads-store");
        dependencies.owner = QStringLiteral("user-1");
        dependencies.locateTools = [] { return DownloadTools{}; };
        dependencies.saveDelay = std::chrono::milliseconds(30);
        model_ = std::make_unique<DownloadsModel>(std::move(dependencies));
        model_->setDestination(QUrl::fromLocalFile(destination()));
        return *model_;
    }

    // Adds a link and waits until its scan asks for the user's choice. EXPECT is used because
    // ASSERT cannot return from a function with a result. The chain of value_or calls prints the
    // failure text even when the entry or its failure is not there.
    QUuid scanned(DownloadsModel& model, const QString& path) {
        const QUuid id = model.addLinks(servers_->url("nginx", path))[0];
        EXPECT_TRUE(testing::waitUntil([&] {
            return model.item(id) && model.item(id)->status == DownloadStatus::needsInput;
        })) << model.item(id).value_or(DownloadItem{}).failure.value_or(DownloadFailure{}).message.toStdString();
        return id;
    }

    QString destination() const { return QDir(home_.path()).filePath("Downloads"); }

    static std::unique_ptr<testing::DownloadTestServers> servers_;
    QTemporaryDir home_;
    std::unique_ptr<DownloadsModel> model_;
};

std::unique_ptr<testing::DownloadTestServers> DownloadsWebPageTest::servers_;

TEST_F(DownloadsWebPageTest, AnHtmlLinkIsScannedAndItsChosenFilesReplaceItInOrder) {
    DownloadsModel& model = makeModel();
    // An unrelated entry shares the list, so the test also covers a queue that holds more than the
    // page. Later checks leave it out by its id.
    const QUuid before = model.addLinks(servers_->url("nginx", "/site/photo.png?first"))[0];
    const QUuid id = scanned(model, "/site/index.html");
    const DownloadItem pageEntry = *model.item(id);
    EXPECT_EQ(pageEntry.kind, DownloadKind::webpage);
    // The entry shows the raw title; only file names are cleaned.
    EXPECT_EQ(pageEntry.name, QStringLiteral("Annual: report/2024"));
    ASSERT_TRUE(model.prompt());
    EXPECT_EQ(model.prompt()->kind, DownloadPrompt::Kind::page);
    EXPECT_EQ(model.prompt()->id(), QStringLiteral("page-") + uuidText(id));
    const WebPageScan* scan = model.page(id);
    ASSERT_NE(scan, nullptr);
    // The scan lists links and images in document order: the PDF at 0, the photo at 1, the zip at
    // 2.
    ASSERT_EQ(scan->resources.size(), 3u);

    // Nothing chosen changes nothing.
    model.downloadResources({}, id);
    EXPECT_TRUE(model.item(id));

    // The zip, then the PDF: both queued where the page was, in that order.
    const QUrl reportURL = scan->resources[0].url;
    // The call removes the stored scan, so scan must not be used after it. That is why reportURL
    // was copied beforehand; the braces copy the two resources into a list of their own.
    model.downloadResources({scan->resources[2], scan->resources[0]}, id);
    EXPECT_FALSE(model.item(id));
    EXPECT_EQ(model.page(id), nullptr);
    EXPECT_FALSE(model.prompt());
    std::vector<QString> names;
    for (const DownloadItem& entry : model.items()) {
        if (entry.id != before) {
            names.push_back(entry.name);
            EXPECT_EQ(entry.kind, DownloadKind::file);
            EXPECT_TRUE(entry.inspected);
        }
    }
    // The names were gathered in list order, so this checks the chosen order and not just which
    // files are there.
    EXPECT_EQ(names, (std::vector<QString>{"bundle.zip", "report.pdf"}));
    for (const DownloadItem& entry : model.items()) {
        if (entry.id != before) {
            ASSERT_TRUE(testing::waitUntil([&] {
                return model.item(entry.id) && model.item(entry.id)->status == DownloadStatus::completed;
            }));
        }
    }
    EXPECT_EQ(testing::readFile(QDir(destination()).filePath("report.pdf")), QByteArray(3000, 'p'));
    // Each file says where it came from and which page it was found on.
    const QString report = QDir(destination()).filePath("report.pdf");
    EXPECT_EQ(testing::extendedAttribute(report, "user.xdg.origin.url"), reportURL.toEncoded());
    // The referrer is the page's link as it was added, which is why pageEntry was copied before
    // the page left the queue.
    EXPECT_EQ(testing::extendedAttribute(report, "user.xdg.referrer.url"), pageEntry.source.toUtf8());
}

TEST_F(DownloadsWebPageTest, SavingThePageWritesFreeNamesAndKeepsThePrompt) {
    DownloadsModel& model = makeModel();
    const QUuid id = scanned(model, "/site/index.html");
    const std::optional<QUrl> first = model.savePage(id);
    ASSERT_TRUE(first);
    // The title's slash and colon never reach the file system as such.
    const QString firstName = QFileInfo(first->toLocalFile()).fileName();
    EXPECT_TRUE(firstName.endsWith(QStringLiteral(".html")));
    EXPECT_FALSE(firstName.contains(u'/'));
    EXPECT_EQ(QFileInfo(first->toLocalFile()).absolutePath(), destination());
    // The saved file equals the served one byte for byte: the stored body is written, not the
    // decoded text.
    EXPECT_EQ(testing::readFile(first->toLocalFile()), testing::readFile(QDir(servers_->htmlFolder()).filePath("site/index.html")));
    EXPECT_EQ(testing::extendedAttribute(first->toLocalFile(), "user.xdg.origin.url"),
              model.page(id)->pageURL.toEncoded());
    const std::optional<QUrl> second = model.savePage(id);
    ASSERT_TRUE(second);
    // Cuts off the 5 characters of ".html" to get the stem that the second save numbers.
    const QString stem = firstName.chopped(5);
    EXPECT_EQ(QFileInfo(second->toLocalFile()).fileName(), stem + QStringLiteral(" (1).html"));
    // Only the latest save is remembered.
    EXPECT_EQ(model.savedPage(id), second);
    // Saving does not answer the prompt, so it stays open and the entry still waits for a choice.
    ASSERT_TRUE(model.prompt());
    EXPECT_EQ(model.item(id)->status, DownloadStatus::needsInput);
    // Each save added a completed entry right after the page.
    const auto position = std::find_if(model.items().begin(), model.items().end(),
                                       [&](const DownloadItem& entry) { return entry.id == id; });
    ASSERT_NE(position + 1, model.items().end());
    EXPECT_EQ((position + 1)->status, DownloadStatus::completed);
    // The entry right below the page is the second save, because each save is inserted there and
    // pushes the earlier one down.
    EXPECT_EQ((position + 1)->outputURL, second);

    // A page without a title is named after its host.
    const QUuid untitled = scanned(model, "/site/untitled.html");
    EXPECT_EQ(model.item(untitled)->name, QStringLiteral("127.0.0.1"));
    // Two prompts are due: the first page's is showing and the untitled page's waits behind it.
    // The first call closes one and brings up the other, and the second closes that. savePage
    // still works afterwards, since it needs the scan and not the prompt.
    model.dismissPrompt();
    model.dismissPrompt();
    const std::optional<QUrl> hostNamed = model.savePage(untitled);
    ASSERT_TRUE(hostNamed);
    EXPECT_EQ(QFileInfo(hostNamed->toLocalFile()).fileName(), QStringLiteral("127.0.0.1.html"));
}

TEST_F(DownloadsWebPageTest, ASaveIntoAFolderThatCannotBeMadeShowsTheNoticeAndAddsNothing) {
    DownloadsModel& model = makeModel();
    // A plain file where the destination's parent folder should be.
    const QString blocked = QDir(home_.path()).filePath("blocked");
    testing::writeFile(blocked, "x");
    // savePage takes the folder from the entry, so the destination is set before the link is
    // added. The folder "inner" cannot be created because its parent is a plain file.
    model.setDestination(QUrl::fromLocalFile(QDir(blocked).filePath("inner")));
    const QUuid id = scanned(model, "/site/index.html");
    const std::size_t count = model.items().size();
    EXPECT_FALSE(model.savePage(id));
    ASSERT_TRUE(model.notice());
    EXPECT_EQ(*model.notice(), QStringLiteral("The page could not be saved."));
    // Neither the list nor the saved address may change when the write never happened.
    EXPECT_EQ(model.items().size(), count);
    EXPECT_FALSE(model.savedPage(id));
}

TEST_F(DownloadsWebPageTest, DownloadAsFileFetchesThePageItself) {
    DownloadsModel& model = makeModel();
    const QUuid id = scanned(model, "/site/index.html");
    // Changing the kind drops the scan and closes the prompt, and the same entry is then
    // downloaded as an ordinary file.
    model.changeKind(id, DownloadKind::file);
    EXPECT_EQ(model.page(id), nullptr);
    EXPECT_FALSE(model.prompt());
    ASSERT_TRUE(testing::waitUntil([&] { return model.item(id)->status == DownloadStatus::completed; }));
    EXPECT_EQ(model.item(id)->kind, DownloadKind::file);
    ASSERT_TRUE(model.item(id)->outputURL);
    EXPECT_EQ(testing::readFile(model.item(id)->outputURL->toLocalFile()),
              testing::readFile(QDir(servers_->htmlFolder()).filePath("site/index.html")));
}

// Sizes of a page's files are measured after the scan, one HEAD each; a page on this computer
// may have its files on this computer measured.
TEST_F(DownloadsWebPageTest, TheFilesOfALocalPageGetTheirSizes) {
    DownloadsModel& model = makeModel();
    const QUuid id = scanned(model, "/site/index.html?sizes");
    const WebPageScan* scan = model.page(id);
    ASSERT_NE(scan, nullptr);
    ASSERT_TRUE(testing::waitUntil([&] { return model.resourceSizes().size() == 3; }));
    QList<std::int64_t> sizes;
    for (const WebPageResource& resource : scan->resources) {
        // A file without a size would give -1, which matches none of the expected numbers.
        sizes << model.resourceSizes().value(resource.url, -1);
    }
    EXPECT_EQ(sizes, (QList<std::int64_t>{3000, 1200, 800}));
    // Chosen files take the measured size along.
    model.downloadResources({scan->resources[1]}, id);
    const auto photo = std::find_if(model.items().begin(), model.items().end(),
                                    [](const DownloadItem& entry) { return entry.name == u"photo.png"; });
    ASSERT_NE(photo, model.items().end());
    // The total is copied from the measured sizes when the entry is created, so it is there at
    // once, without waiting for the download.
    EXPECT_EQ(photo->totalBytes, 1200);
}

// A page under a public name whose address is really this computer: its files are never asked
// for their size, neither those named by a loopback address (left out by name) nor those under
// the public name (stopped once the connection shows where it goes, before anything is sent).
TEST_F(DownloadsWebPageTest, APublicPageNeverHasFilesOnThisComputerMeasured) {
    const int port = QUrl(servers_->url("nginx", "/")).port();
    // One link is relative and so falls under the public name; the other spells out the loopback
    // address. Each takes a different route to being left unmeasured.
    testing::writeFile(QDir(servers_->htmlFolder()).filePath("site/public.html"),
                       QStringLiteral("<html><body><a href=\"report.pdf\">r</a>"
                                      "<a href=\"http://127.0.0.1:%1/site/bundle.zip\">z</a></body></html>")
                           .arg(port)
                           .toUtf8());
    // The public name leads to the local server, so the page itself loads although its host does
    // not look local.
    DownloadsModel& model = makeModel({QStringLiteral("shop.example.test:%1:127.0.0.1").arg(port)});
    int finished = 0;
    // Connected before the link is added, so the end of the run cannot be missed.
    QObject::connect(&model, &DownloadsModel::sizeProbesFinished, &model, [&] { ++finished; });
    const QUuid id =
        model.addLinks(QStringLiteral("http://shop.example.test:%1/site/public.html").arg(port))[0];
    ASSERT_TRUE(testing::waitUntil([&] { return model.page(id) != nullptr; }))
        << model.item(id).value_or(DownloadItem{}).failure.value_or(DownloadFailure{}).message.toStdString();
    ASSERT_EQ(model.page(id)->resources.size(), 2u);
    // The sizes are also empty before a probe has run, so the check below means something only
    // once the run has ended. The relative link makes sure there is a run: with both links left
    // out by name, no signal would come.
    ASSERT_TRUE(testing::waitUntil([&] { return finished == 1; }));
    EXPECT_TRUE(model.resourceSizes().isEmpty());
    EXPECT_FALSE(model.isMeasuringSizes());
}

}  // namespace
}  // namespace brimvale
