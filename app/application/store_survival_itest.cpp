// Every file the application keeps, treated as a crash, a full disk or a damaged disk would treat
// it: the store's own process killed (SIGKILL) in the middle of its writes (store-writer), the
// store's folder on a small file system filled for real (a tmpfs, testing/support/small_disk.h),
// or the file cut short or filled with garbage before the store starts. Each row checks what the
// user sees (the page, shown on the X server) and that nothing is lost or written over. The rows
// run one per ctest, in a mount namespace of their own (testing/fixtures/in-private-mounts).
#include "apidebugger/workspace/api_debugger_model.h"
#include "apidebugger/workspace/api_debugger_view.h"
#include "app/application/lattenmoor_app_delegate.h"
#include "app/application/store_survival_tool_page.h"
#include "app/shell/main_window_test_fakes.h"
#include "app/shell/tolm_view.h"
#include "canvas/canvas_document_store.h"
#include "canvas/canvas_office_test_support.h"
#include "canvas/canvas_tool_view.h"
#include "canvas/canvas_web_tool_host.h"
#include "core/data_folder.h"
#include "core/json.h"
#include "core/run_sync.h"
#include "core/settings_file_check.h"
#include "core/user_defaults.h"
#include "downloads/queue/downloads_model.h"
#include "downloads/store/download_queue_store.h"
#include "downloads/views/downloads_workspace_view.h"
#include "downloads/views/unwritten_downloads.h"
#include "files/file_transfer_peer_fixture.h"
#include "foundation/controls/store_notice_bar.h"
#include "foundation/localization/localizer.h"
#include "foundation/stores/unwritten_settings.h"
#include "foundation/stores/unwritten_stores.h"
#include "notes/drafts/note_draft_recovery.h"
#include "notes/officefiles/office_local_files.h"
#include "platform/http/http_transfer.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "platform/web/web_message_bridge.h"
#include "tasks/board/tasks_workspace_view.h"
#include "tasks/store/tasks_store.h"
#include "terminal/workspace/terminal_command_history_store.h"
#include "terminal/workspace/terminal_page.h"
#include "terminal/workspace/terminal_workspace_model.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/line_reading_process.h"
#include "testing/support/read_only_bind.h"
#include "testing/support/small_disk.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/recording/recording_error.h"
#include "utilities/recording/recording_writer.h"
#include "utilities/screenshot/screenshot_saver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using testing::LineReadingProcess;
using testing::SmallDisk;
using testing::waitUntil;

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void damage(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    testing::writeFile(path, bytes);
}

// The files of `folder` whose names match `pattern`, as full paths.
QStringList filesLike(const QString& folder, const QString& pattern) {
    QStringList found;
    for (const QString& name :
         QDir(folder).entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        found << QDir(folder).filePath(name);
    }
    return found;
}

// What a row found on screen, kept where screenshots are asked to be kept.
void keepShot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        return;
    }
    QTest::qWait(300);
    widget.grab().save(folder + QStringLiteral("/store-") + name + QStringLiteral(".png"));
}

class StoreSurvival : public ::testing::Test {
public:
    QString home(const QString& relative = {}) const {
        return relative.isEmpty() ? home_.path() : home_.path() + u'/' + relative;
    }

    // The store's own process, writing through the store's code until it is killed.
    std::unique_ptr<LineReadingProcess> writer(const QStringList& arguments) {
        return std::make_unique<LineReadingProcess>(QStringLiteral(BRIMVALE_STORE_WRITER), arguments);
    }
    // Kills the writer with SIGKILL once it has saved `rounds` rounds, at once when `when` holds
    // (checked as often as the event loop turns), or after `rounds` otherwise.
    void killWhen(LineReadingProcess& process, int rounds, const std::function<bool()>& when = {}) {
        // The bounds of a row's waits add up to less than ctest's limit, so a row that stops says where.
        ASSERT_FALSE(process.waitForLine("SAVED " + QByteArray::number(rounds), 60s).isEmpty())
            << "the writer never got that far";
        if (when) {
            ASSERT_TRUE(waitUntil(when, 30s)) << "the moment to kill never came";
        }
        process.stop(SIGKILL);
    }

    // A downloads page over the account "user-1" whose store lives under `accountsRoot`.
    struct DownloadsPage {
        std::unique_ptr<DownloadsModel> model;
        std::unique_ptr<DownloadsWorkspaceView> page;

        QString noticeText() const {
            auto* text = page->findChild<QLabel*>(QStringLiteral("downloadsStorageNoticeText"));
            auto* box = page->findChild<QWidget*>(QStringLiteral("downloadsStorageNotice"));
            return text && box && box->isVisible() ? text->text() : QString();
        }
        ~DownloadsPage() {
            if (model) {
                model->stopForQuit();
                waitUntil([&] {
                    return std::none_of(model->items().begin(), model->items().end(),
                                        [&](const DownloadItem& entry) { return model->hasJob(entry.id); });
                });
            }
        }
    };
    std::unique_ptr<DownloadsPage> downloadsPage(const QString& accountsRoot, const QString& destination) {
        DownloadsModel::Dependencies dependencies;
        dependencies.accountsRoot = accountsRoot;
        dependencies.owner = QStringLiteral("user-1");
        dependencies.locateTools = [] { return DownloadTools{}; };
        dependencies.saveDelay = 30ms;
        dependencies.engine.retryBaseDelay = 0.01;
        dependencies.engine.maxRetryDelay = 0.02;
        auto shown = std::make_unique<DownloadsPage>();
        shown->model = std::make_unique<DownloadsModel>(std::move(dependencies));
        shown->model->setDestination(QUrl::fromLocalFile(destination));
        shown->page = std::make_unique<DownloadsWorkspaceView>(*shown->model);
        shown->page->resize(900, 640);
        shown->page->show();
        return shown;
    }
    QString downloadsStore(const QString& accountsRoot) const {
        return DownloadQueueStore(QStringLiteral("user-1"), accountsRoot).root();
    }

    // A web tool's page on screen over the storage folder `root`.
    using ToolPage = store_survival::ToolPage;
    std::unique_ptr<ToolPage> toolPage(CanvasToolKind kind, const QString& root) {
        auto page = std::make_unique<ToolPage>();
        CanvasServices services;
        services.panels = std::make_shared<FakeCanvasPanels>();
        services.pasteboard = &page->pasteboard;
        services.openLink = [](const QUrl&) {};
        services.moveToTrash = [](const QString&) {};
        services.cacheRoot = home(QStringLiteral("cache"));
        page->host =
            std::make_unique<CanvasWebToolHost>(kind, root, std::nullopt, QStringLiteral(":/web"), services);
        page->view = std::make_unique<CanvasToolView>(*page->host);
        page->view->resize(1100, 720);
        page->view->show();
        if (!waitUntil([&] { return page->host->ready(); }, 60s)) {
            ADD_FAILURE() << "the page did not load; " << page->state();
            return page;
        }
        // Asked again and again, each time with a bound of its own: an answer the web engine
        // never gives back must not hold the wait past its deadline.
        EXPECT_TRUE(waitUntil(
            [&] {
                return page->plainAnswer(QStringLiteral("window.BV?.ready === true"), 5s) == QVariant(true);
            },
            60s))
            << "the page did not get ready; " << page->state();
        return page;
    }

private:
    testing::TemporaryHome home_;
};

// ---- Downloads ----

void downloadsQueueDamaged(StoreSurvival& t) {
    const QString root = t.home(QStringLiteral("Downloads-store"));
    const QString queue = t.downloadsStore(root) + QStringLiteral("/queue.json");
    const QByteArray damaged = R"({"version":1,"items":[{"id":"4C0D6E8A-1B2F-4E55-9A1C-0D6E8A1B2F4E","sour)";
    damage(queue, damaged);
    const auto shown = t.downloadsPage(root, t.home(QStringLiteral("Downloads")));
    const QStringList copies = filesLike(t.downloadsStore(root), QStringLiteral("queue.corrupt-*.json"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(contentOf(copies.front()), damaged);
    EXPECT_TRUE(waitUntil([&] { return shown->noticeText().contains(copies.front()); }))
        << shown->noticeText().toStdString();
    keepShot(*shown->page, QStringLiteral("downloads-queue-damaged"));

    // The next change is saved to a fresh file, and the copy stays as it was.
    shown->model->addLinks(QStringLiteral("http://127.0.0.1:9/after.bin"));
    ASSERT_TRUE(waitUntil(
        [&] { return !DownloadQueueStore(QStringLiteral("user-1"), root).loadQueue().items.empty(); }));
    EXPECT_EQ(contentOf(copies.front()), damaged);
}

void downloadsSettingsDamaged(StoreSurvival& t) {
    const QString root = t.home(QStringLiteral("Downloads-store"));
    const QString settings = t.downloadsStore(root) + QStringLiteral("/settings.json");
    const QByteArray damaged = QByteArray(300, '\0');
    damage(settings, damaged);
    const auto shown = t.downloadsPage(root, t.home(QStringLiteral("Downloads")));
    const QStringList copies = filesLike(t.downloadsStore(root), QStringLiteral("settings.corrupt-*.json"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(contentOf(copies.front()), damaged);
    EXPECT_TRUE(shown->noticeText().contains(copies.front())) << shown->noticeText().toStdString();

    shown->model->setConnections(11);
    DownloadQueueStore store(QStringLiteral("user-1"), root);
    EXPECT_EQ(store.loadSettings().settings.connections, 11);
    EXPECT_EQ(contentOf(copies.front()), damaged);
}

void downloadsQueueKilled(StoreSurvival& t) {
    const QString root = t.home(QStringLiteral("Downloads-store"));
    auto writing = t.writer({QStringLiteral("queue"), root, QStringLiteral("user-1")});
    t.killWhen(*writing, 40);
    // Whatever round the kill cut, the file holds one round whole: round r has r + 1 entries.
    DownloadQueueStore store(QStringLiteral("user-1"), root);
    const DownloadQueueStore::Queue queue = store.loadQueue();
    EXPECT_EQ(queue.load.setAside, std::nullopt);
    ASSERT_GE(queue.items.size(), 41u);
    const QString round = queue.items.front().name.section(u'-', 1, 1);
    for (const DownloadItem& item : queue.items) {
        EXPECT_EQ(item.name.section(u'-', 1, 1), round) << "entries of two rounds in one file";
    }
    const auto shown = t.downloadsPage(root, t.home(QStringLiteral("Downloads")));
    EXPECT_EQ(shown->model->items().size(), queue.items.size());
    EXPECT_TRUE(shown->noticeText().isEmpty()) << shown->noticeText().toStdString();
}

// The downloads' own folder full, the destination with room: the failure names the full folder,
// the page says the queue could not be saved, and once there is room again a retry finishes with
// no empty part file beside the download and the queue saved.
void downloadsStoreFull(StoreSurvival& t) {
    testing::DownloadTestServers servers;
    const QByteArray body = testing::DownloadTestServers::generatedBody(300 * 1024);
    testing::writeFile(servers.htmlFolder() + QStringLiteral("/film.bin"), body);
    SmallDisk disk(1024 * 1024);
    ASSERT_TRUE(disk.mounted()) << "a tmpfs could not be mounted (the test runs as root)";
    const QString root = disk.path(QStringLiteral("Utilities/Downloads"));
    const QString destination = t.home(QStringLiteral("Downloads"));
    QDir().mkpath(destination);
    QDir().mkpath(t.downloadsStore(root));
    ASSERT_TRUE(disk.fill());
    const auto shown = t.downloadsPage(root, destination);
    const std::vector<QUuid> added =
        shown->model->addLinks(servers.url(QStringLiteral("nginx"), QStringLiteral("/film.bin")));
    ASSERT_EQ(added.size(), 1u);
    ASSERT_TRUE(
        waitUntil([&] { return shown->model->item(added[0])->status == DownloadStatus::failed; }, 60s));
    const DownloadFailure failure = *shown->model->item(added[0])->failure;
    EXPECT_NE(failure.message, QStringLiteral("There is not enough free space in the destination folder."));
    EXPECT_TRUE(failure.detail.value_or(QString()).contains(QDir::cleanPath(t.downloadsStore(root))))
        << failure.detail.value_or(QString()).toStdString();
    EXPECT_TRUE(waitUntil([&] { return shown->noticeText().contains(QStringLiteral("could not be saved")); }))
        << shown->noticeText().toStdString();
    // The file error's sentence stands between ours, not in parentheses inside one ("device).).").
    EXPECT_TRUE(waitUntil([&] {
        return shown->noticeText().contains(QStringLiteral("The download list could not be saved. "));
    })) << shown->noticeText().toStdString();
    EXPECT_FALSE(shown->noticeText().contains(QStringLiteral(").)"))) << shown->noticeText().toStdString();
    EXPECT_TRUE(filesLike(destination, QStringLiteral("*.part")).isEmpty()) << "an empty part file stayed";
    keepShot(*shown->page, QStringLiteral("downloads-store-full"));

    disk.makeRoom();
    shown->model->retry(added[0]);
    ASSERT_TRUE(
        waitUntil([&] { return shown->model->item(added[0])->status == DownloadStatus::completed; }, 60s));
    EXPECT_EQ(QDir(destination).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("film.bin")});
    EXPECT_EQ(contentOf(destination + QStringLiteral("/film.bin")), body);
    EXPECT_TRUE(waitUntil([&] { return shown->noticeText().isEmpty(); })) << "a later save works and says so";
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<DownloadItem> saved =
            DownloadQueueStore(QStringLiteral("user-1"), root).loadQueue().items;
        return saved.size() == 1 && saved[0].status == DownloadStatus::completed;
    })) << "the finished download outlives a restart";
}

// ---- Stores that keep a failed write in memory ----

template <typename T>
T* shownChild(QWidget& root, const QString& name) {
    for (T* child : root.findChildren<T*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

// The API debugger's library on a disk that fills while the page is open: a request saved then
// is listed marked "Unsaved" beside the notice, the quit's check names the debugger, and once
// there is room again the library is written by itself, the marks go, and a fresh start finds
// the request.
void apiDebuggerLibraryFull(StoreSurvival& t) {
    SmallDisk disk(1024 * 1024);
    ASSERT_TRUE(disk.mounted()) << "a tmpfs could not be mounted (the test runs as root)";
    const QString root = disk.path(QStringLiteral("Utilities"));
    QDir().mkpath(root);
    const QString owner = QStringLiteral("user-1");
    const auto makeModel = [&] {
        ApiDebuggerModel::Options options;
        options.root = root;
        options.configuration = ApiSessionConfiguration{makeHttpClient()};
        return std::make_unique<ApiDebuggerModel>(nullptr, owner, std::move(options));
    };
    UserDefaults defaults(t.home(QStringLiteral("defaults.ini")));
    testing::TestLanguages language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        language.use(shown);
        const QString name =
            shown == AppLanguage::english ? QStringLiteral("Ping") : QStringLiteral("Ping zh");
        auto model = makeModel();
        ApiDebuggerView page(*model, defaults);
        page.resize(880, 620);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        ASSERT_TRUE(disk.fill());
        ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
        request.url = QStringLiteral("http://127.0.0.1:9/") + name;
        model->openTab(request);
        auto* save = shownChild<QAbstractButton>(page, QStringLiteral("apiSaveButton"));
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        QInputDialog* sheet = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] { return (sheet = page.findChild<QInputDialog*>(QStringLiteral("apiSaveSheet"))); }));
        sheet->setTextValue(name);
        QTest::keyClick(sheet, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return model->hasUnwrittenChanges(); }, 10s)) << "the write never failed";
        ASSERT_TRUE(waitUntil([&] {
            return shownChild<QWidget>(page, QStringLiteral("apiSavedRequestUnsaved"));
        })) << "the listed request is not marked";
        EXPECT_NE(shownChild<QWidget>(page, QStringLiteral("apiUnsavedMark")), nullptr)
            << "the tab is not marked";
        EXPECT_EQ(model->storageNotice(), Localizer::tr("API Debugger data couldn't be saved."));
        // What the quit asks about: written again first, and still unwritten.
        EXPECT_TRUE(UnwrittenStores::shared().writeAgain().contains(Localizer::tr("API Debugger")));
        keepShot(page, QStringLiteral("api-debugger-full-") +
                           (shown == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh")));

        disk.makeRoom();
        EXPECT_TRUE(waitUntil([&] { return !model->hasUnwrittenChanges(); }, 30s)) << "never written again";
        EXPECT_TRUE(
            waitUntil([&] { return !shownChild<QWidget>(page, QStringLiteral("apiSavedRequestUnsaved")); }));
        EXPECT_EQ(shownChild<QWidget>(page, QStringLiteral("apiUnsavedMark")), nullptr);
        EXPECT_FALSE(model->storageNotice()) << "the notice stayed after the write";
        EXPECT_TRUE(UnwrittenStores::shared().writeAgain().isEmpty()) << "the quit would still ask";
        const ApiDebuggerLibrary stored = ApiDebuggerStore(root, owner, nullptr).load().library;
        EXPECT_TRUE(std::any_of(stored.requests.begin(), stored.requests.end(), [&](const ApiRequest& held) {
            return held.name == name;
        })) << "the next start does not find the request";
    }
}

// A screenshot saved into its folder while the data folder's disk is full: the status says where
// the picture is and why it is not listed yet, the list shows it meanwhile, the quit's check names
// Recent captures, and once there is room the index is written and a fresh start lists it.
void captureHistoryFull(StoreSurvival& t) {
    SmallDisk disk(1024 * 1024);
    ASSERT_TRUE(disk.mounted()) << "a tmpfs could not be mounted (the test runs as root)";
    const QString root = disk.path(QStringLiteral("Utilities"));
    const QString storage = t.home(QStringLiteral("Captures"));
    const QString owner = QStringLiteral("user-1");
    CaptureHistoryStore history(root);
    history.configure(storage, owner);
    ASSERT_TRUE(disk.fill());
    FakePasteboard pasteboard;
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const SavedScreenshot saved =
        ScreenshotSaver(history, pasteboard).save(image, UtilityImageFormat::png, storage, false);
    const QString picture = saved.item.url.toLocalFile();
    EXPECT_TRUE(QFileInfo(picture).isFile()) << "the picture was not written";
    EXPECT_TRUE(picture.startsWith(storage)) << picture.toStdString();
    EXPECT_EQ(
        saved.notice.value_or(QString()),
        Localizer::tr("The screenshot is saved as “%@”.", picture) + QLatin1Char(' ') +
            Localizer::tr("Recent captures shows it but cannot keep it yet, because Brimvale’s data folder "
                          "could not be written. Free some space on that disk; it is kept as soon as it "
                          "can be."));
    ASSERT_EQ(history.items().size(), 1u) << "the list lost the screenshot";
    EXPECT_TRUE(UnwrittenStores::shared().writeAgain().contains(Localizer::tr("Recent captures")));

    disk.makeRoom();
    EXPECT_TRUE(waitUntil([&] { return !history.isUnwritten(history.historyPath(history.fileRoot())); }, 30s))
        << "never written again";
    CaptureHistoryStore next(root);
    next.configure(storage, owner);
    ASSERT_EQ(next.items().size(), 1u);
    EXPECT_EQ(next.items()[0].id, saved.item.id) << "the next start knows another record";
    EXPECT_EQ(next.items()[0].pixelWidth, 64);
}

// A recording whose movie's disk is full before it begins: nothing was recorded, so the sentence
// says it could not start, why, and what to do, in the app language.
void recordingDiskFull(StoreSurvival&) {
    SmallDisk disk(1024 * 1024);
    ASSERT_TRUE(disk.mounted()) << "a tmpfs could not be mounted (the test runs as root)";
    ASSERT_TRUE(disk.fill());
    RecordingWriter::Options options;
    options.path = disk.path(QStringLiteral("Capture.mov"));
    options.size = QSize(160, 120);
    options.stillFrameInterval = 0ms;
    testing::TestLanguages language;
    const struct {
        AppLanguage language;
        const char* sentence;
    } cases[] = {
        {AppLanguage::english,
         "Could not start the recording because the disk is full. Free some space on it, then record again."},
        {AppLanguage::simplifiedChinese, "无法开始录制，因为磁盘已满。请释放一些空间，然后再录制。"},
    };
    for (const auto& c : cases) {
        language.use(c.language);
        try {
            RecordingWriter::create(options);
            ADD_FAILURE() << "a movie began on a full disk";
        } catch (const RecordingError& error) {
            EXPECT_EQ(error.kind(), RecordingError::Kind::noSpaceToStart);
            EXPECT_EQ(error.localizedDescription(), QString::fromUtf8(c.sentence));
        }
        EXPECT_FALSE(QFileInfo::exists(options.path)) << "a broken movie was left";
    }
}

// ---- Stores that keep a failed write until there is room ----

// One store of the table: made over a folder of the small disk, changed while the disk is full.
class FullDiskStore {
public:
    virtual ~FullDiskStore() = default;
    // What the quit's question calls it, in the app language of the moment.
    virtual QString name() const = 0;
    // One change the user makes; `round` makes each one a change of its own.
    virtual void change(int round) = 0;
    // Whether the store's page says the change is not saved; none where the store has no place
    // that says whether it is saved.
    virtual std::optional<bool> saysUnsaved() const = 0;
    // Whether the disk holds the change of `round`, read as the next start reads it.
    virtual bool onDisk(int round) const = 0;
};

class DownloadsFullDiskStore : public FullDiskStore {
public:
    DownloadsFullDiskStore(StoreSurvival& t, const QString& root)
        : root_(root), shown_(t.downloadsPage(root, t.home(QStringLiteral("Downloads")))) {
        askAboutUnwrittenDownloads(*shown_->model);
    }
    QString name() const override { return Localizer::tr("Downloads"); }
    void change(int round) override { shown_->model->addLinks(link(round)); }
    std::optional<bool> saysUnsaved() const override {
        const QString lead = Localizer::tr(
                                 "The download list could not be saved. %@ It is kept while Brimvale runs and "
                                 "saved again as soon as it can be.")
                                 .section(QStringLiteral("%@"), 0, 0)
                                 .trimmed();
        return shown_->noticeText().contains(lead);
    }
    bool onDisk(int round) const override {
        const std::vector<DownloadItem> saved = DownloadQueueStore(QStringLiteral("user-1"), root_).loadQueue().items;
        return std::any_of(saved.begin(), saved.end(),
                           [&](const DownloadItem& item) { return item.source == link(round); });
    }

private:
    static QString link(int round) { return QStringLiteral("http://127.0.0.1:9/round-%1.bin").arg(round); }
    QString root_;
    std::unique_ptr<StoreSurvival::DownloadsPage> shown_;
};

class TerminalLayoutFullDiskStore : public FullDiskStore {
public:
    TerminalLayoutFullDiskStore(StoreSurvival& t, const QString& root)
        : dependencies_{[](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
                        root + QStringLiteral("/Terminal"), t.home(QStringLiteral("home")),
                        QStringLiteral("/bin/sh")},
          model_(dependencies_) {
        QDir().mkpath(t.home(QStringLiteral("home")));
        model_.setOwner(QStringLiteral("owner-1"));
        page_ = std::make_unique<TerminalPage>(
            model_, []() -> QCoro::Task<std::vector<TerminalRepository>> { co_return {}; });
        page_->resize(880, 620);
        page_->show();
        waitUntil([&] { return !model_.state().projects.empty(); });
        runSync(model_.finishPendingWork());
    }
    ~TerminalLayoutFullDiskStore() override {
        page_.reset();
        runSync(model_.finishPendingWork());
    }
    QString name() const override { return Localizer::tr("Terminal"); }
    void change(int) override { model_.newTab(0); }
    std::optional<bool> saysUnsaved() const override {
        auto* notice = page_->findChild<StoreNoticeBar*>(QStringLiteral("terminalStorageNotice"));
        return notice != nullptr && notice->isVisible() &&
               notice->title() == Localizer::tr("Terminal Layout Could Not Be Saved");
    }
    bool onDisk(int round) const override {
        TerminalWorkspaceModel next(dependencies_);
        next.setOwner(QStringLiteral("owner-1"));
        // The first tab was there before; each round opened one more.
        return !next.storageError() && next.state().projects.size() == 1 &&
               next.state().projects[0].tabs.size() >= static_cast<std::size_t>(1 + round);
    }

private:
    TerminalWorkspaceModel::Dependencies dependencies_;
    TerminalWorkspaceModel model_;
    std::unique_ptr<TerminalPage> page_;
};

class CommandHistoryFullDiskStore : public FullDiskStore {
public:
    CommandHistoryFullDiskStore(StoreSurvival&, const QString& root)
        : path_(root + QStringLiteral("/Terminal/History/owner.json")) {
        store_.useStorage(path_);
    }
    QString name() const override { return Localizer::tr("Command History"); }
    void change(int round) override {
        store_.record(command(round));
        store_.flushPendingSave();
    }
    std::optional<bool> saysUnsaved() const override { return std::nullopt; }  // the panel has no such place
    bool onDisk(int round) const override {
        TerminalCommandHistoryStore next;
        next.useStorage(path_);
        const auto& entries = next.list().entries;
        return std::any_of(entries.begin(), entries.end(),
                           [&](const TerminalHistoryEntry& entry) { return entry.command == command(round); });
    }

private:
    static QString command(int round) { return QStringLiteral("make round-%1").arg(round); }
    QString path_;
    TerminalCommandHistoryStore store_;
};

class SettingsFullDiskStore : public FullDiskStore {
public:
    SettingsFullDiskStore(StoreSurvival&, const QString& root)
        : path_(root + QStringLiteral("/Brimvale.conf")), defaults_(std::make_unique<UserDefaults>(path_)) {
        askAboutUnwrittenSettings();
        defaults_->setBool(QStringLiteral("keepAwakeEnabled"), true);  // the file is there before
    }
    QString name() const override { return Localizer::tr("Settings"); }
    void change(int round) override {
        defaults_->setString(QStringLiteral("localNote.root.path"), vault(round));
        EXPECT_EQ(defaults_->stringValue(QStringLiteral("localNote.root.path")), vault(round))
            << "the change is not read back meanwhile";
    }
    std::optional<bool> saysUnsaved() const override { return std::nullopt; }  // no page of their own
    bool onDisk(int round) const override {
        // The bytes themselves: another instance on the file could share this one's memory.
        return contentOf(path_).contains("localNote.root.path=" + vault(round).toUtf8() + '\n');
    }

private:
    static QString vault(int round) { return QStringLiteral("/vault/round-%1").arg(round); }
    QString path_;
    std::unique_ptr<UserDefaults> defaults_;
};

// The store's folder on a small disk that is full when the change comes: the write fails, the
// page says the change is not saved, and the quit's question names the store in the app language.
// Then room is made: in English the retry writes the change by itself; in Chinese the quit's own
// try does, asking nothing. Either way the next start finds it.
template <typename Store>
void writtenOnceThereIsRoom(StoreSurvival& t) {
    SmallDisk disk(1024 * 1024);
    ASSERT_TRUE(disk.mounted()) << "a tmpfs could not be mounted (the test runs as root)";
    const QString root = disk.path(QStringLiteral("Utilities"));
    QDir().mkpath(root);
    Store store(t, root);
    testing::TestLanguages language;
    const struct {
        AppLanguage language;
        bool byTheQuit;
    } rounds[] = {{AppLanguage::english, false}, {AppLanguage::simplifiedChinese, true}};
    for (int round = 1; round <= 2; ++round) {
        const auto& r = rounds[round - 1];
        language.use(r.language);
        ASSERT_TRUE(disk.fill());
        store.change(round);
        ASSERT_TRUE(waitUntil([&] { return !UnwrittenStores::shared().isEmpty(); }))
            << "the failed write is not held";
        EXPECT_TRUE(waitUntil([&] { return store.saysUnsaved().value_or(true); })) << "the page does not say it";
        const QStringList asked = UnwrittenStores::shared().writeAgain();
        EXPECT_TRUE(asked.contains(store.name())) << asked.join(u',').toStdString();
        EXPECT_TRUE(LattenmoorAppDelegate::unwrittenStoresText(asked).contains(store.name()));
        EXPECT_FALSE(store.onDisk(round));

        disk.makeRoom();
        if (r.byTheQuit) {
            EXPECT_TRUE(UnwrittenStores::shared().writeAgain().isEmpty()) << "the quit would still ask";
        } else {
            EXPECT_TRUE(waitUntil([&] { return UnwrittenStores::shared().isEmpty(); },
                                  UnwrittenStores::kRetryInterval * 4))
                << "never written again";
        }
        EXPECT_TRUE(store.onDisk(round)) << "the next start does not find round " << round;
        EXPECT_TRUE(waitUntil([&] { return !store.saysUnsaved().value_or(false); }))
            << "the page still says it is not saved";
    }
}

// ---- Settings (Brimvale.conf) ----

void settingsTruncated(StoreSurvival& t) {
    // The file as the application finds it at its next start: damaged before anything opens it.
    const QString path = configFolder() + QStringLiteral("/Brimvale.conf");
    ASSERT_TRUE(path.startsWith(t.home()));
    const QString vault = t.home(QStringLiteral("Notes Vault"));
    {
        UserDefaults writer(path);
        writer.setString(QStringLiteral("localNote.root.path"), vault);
        writer.setData(QStringLiteral("window.geometry"), QByteArray(64, '\x05'));
    }
    const QByteArray whole = contentOf(path);
    const QByteArray cut = whole.left(whole.indexOf("@ByteArray(") + 20);
    damage(path, cut);

    testing::FakeLifetime lifetime;
    TolmView view(lifetime.services(), {}, std::nullopt);
    view.resize(1100, 720);
    view.show();
    const QStringList copies = filesLike(QFileInfo(path).path(), QStringLiteral("Brimvale.corrupt-*.conf"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(contentOf(copies.front()), cut);
    auto* notice = view.findChild<StoreNoticeBar*>(QStringLiteral("settingsNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->sentence().contains(copies.front())) << notice->sentence().toStdString();
    keepShot(view, QStringLiteral("settings-truncated"));

    // The notes folder, on a whole line, is kept; the cut value is gone, not kept as text.
    EXPECT_EQ(UserDefaults::standard().stringValue(QStringLiteral("localNote.root.path")), vault);
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("window.geometry")));
    UserDefaults::standard().setBool(QStringLiteral("keepAwakeEnabled"), true);
    const QByteArray after = contentOf(path);
    EXPECT_FALSE(after.contains("@@ByteArray")) << after.constData();
    EXPECT_FALSE(SettingsFileCheck::of(after).damaged) << after.constData();
    EXPECT_TRUE(after.contains("localNote.root.path="));
    EXPECT_EQ(contentOf(copies.front()), cut);
}

void settingsKilled(StoreSurvival& t) {
    const QString path = t.home(QStringLiteral("killed.conf"));
    auto writing = t.writer({QStringLiteral("settings"), path});
    t.killWhen(*writing, 60);
    const QByteArray left = contentOf(path);
    EXPECT_FALSE(SettingsFileCheck::of(left).damaged) << left.constData();
    UserDefaults defaults(path);
    const qint64 round = defaults.integerValue(QStringLiteral("round"), -1);
    EXPECT_GE(round, 59);
    // The two keys of a round are set one after the other: the path is of that round or the next.
    const QString vault = defaults.stringValue(QStringLiteral("localNote.root.path"));
    EXPECT_TRUE(vault == QStringLiteral("/vault/%1").arg(round) ||
                vault == QStringLiteral("/vault/%1").arg(round + 1))
        << vault.toStdString() << " with round " << round;
}

// ---- Terminal layout ----

void terminalLayoutDamaged(StoreSurvival& t) {
    const QString storage = t.home(QStringLiteral("Terminal"));
    QDir().mkpath(t.home(QStringLiteral("home")));
    const auto noBranch = [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    TerminalWorkspaceModel model(
        {noBranch, storage, t.home(QStringLiteral("home")), QStringLiteral("/bin/sh")});
    model.setOwner(QStringLiteral("owner-1"));
    const QString layout = model.layoutFilePath();
    model.setOwner(std::nullopt);
    const QByteArray damaged = R"({"projects":[{"id":")";
    damage(layout, damaged);
    // The account is bound before the page exists, as at the application's start.
    model.setOwner(QStringLiteral("owner-1"));

    auto page = std::make_unique<TerminalPage>(
        model, []() -> QCoro::Task<std::vector<TerminalRepository>> { co_return {}; });
    page->resize(1000, 640);
    page->show();
    auto* notice = page->findChild<StoreNoticeBar*>(QStringLiteral("terminalStorageNotice"));
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !notice->sentence().isEmpty(); })) << "the page said nothing";
    EXPECT_EQ(notice->title(), QStringLiteral("Terminal Layout Could Not Be Loaded"));
    const QString said = notice->sentence();
    const QStringList copies =
        filesLike(storage, QFileInfo(layout).completeBaseName() + QStringLiteral(".corrupt-*.json"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(said.contains(copies.front())) << said.toStdString();
    EXPECT_EQ(contentOf(copies.front()), damaged);

    // The session's layout changes are saved again.
    model.newTab(0);
    page.reset();
    runSync(model.finishPendingWork());
    TerminalWorkspaceModel next(
        {noBranch, storage, t.home(QStringLiteral("home")), QStringLiteral("/bin/sh")});
    next.setOwner(QStringLiteral("owner-1"));
    EXPECT_FALSE(next.storageError());
    ASSERT_EQ(next.state().projects.size(), 1u);
    EXPECT_EQ(next.state().projects[0].tabs.size(), 2u);
    EXPECT_EQ(contentOf(copies.front()), damaged);
    runSync(next.finishPendingWork());
}

// The terminal's folder read-only, as a volume mounted read-only leaves it: the layout reads, and
// every change after fails to save. The page says so once, in the page, titled by what failed,
// however many tabs are opened, and no modal box comes up at all. In both languages.
void terminalLayoutReadOnly(StoreSurvival& t) {
    const QString storage = t.home(QStringLiteral("Terminal"));
    QDir().mkpath(t.home(QStringLiteral("home")));
    const auto noBranch = [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    const TerminalWorkspaceModel::Dependencies dependencies{noBranch, storage, t.home(QStringLiteral("home")),
                                                            QStringLiteral("/bin/sh")};
    QByteArray saved;
    {
        TerminalWorkspaceModel earlier(dependencies);
        earlier.setOwner(QStringLiteral("owner-1"));
        earlier.setWorkspaceVisible(true);
        earlier.refresh(false);
        ASSERT_FALSE(earlier.storageError());
        runSync(earlier.finishPendingWork());
        saved = contentOf(earlier.layoutFilePath());
        ASSERT_FALSE(saved.isEmpty());
    }
    testing::ReadOnlyBind readOnly(storage);
    ASSERT_TRUE(readOnly.mounted()) << "the bind could not be mounted (the test runs as root)";

    // Any modal box, counted from inside its own event loop and closed, so a test that finds one
    // does not hang on it.
    int boxes = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                ++boxes;
                box->accept();
            }
        }
    });
    closer.start(20);
    testing::TestLanguages language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        language.use(shown);
        TerminalWorkspaceModel model(dependencies);
        model.setOwner(QStringLiteral("owner-1"));
        ASSERT_FALSE(model.storageError()) << "the layout reads";
        TerminalPage page(model, []() -> QCoro::Task<std::vector<TerminalRepository>> { co_return {}; });
        page.resize(880, 620);
        page.show();
        auto* notice = page.findChild<StoreNoticeBar*>(QStringLiteral("terminalStorageNotice"));
        ASSERT_NE(notice, nullptr);
        for (int tab = 0; tab < 4; ++tab) {
            model.newTab(0);
            QTest::qWait(50);
        }
        ASSERT_TRUE(waitUntil([&] { return !notice->sentence().isEmpty(); })) << "the page said nothing";
        EXPECT_EQ(notice->title(), Localizer::tr("Terminal Layout Could Not Be Saved"));
        EXPECT_EQ(
            notice->sentence(),
            Localizer::tr("The folder “%@” is on a read-only file system. Your projects, tabs and panes "
                          "work as usual, but the next start will not find them.",
                          storage));
        keepShot(page, QStringLiteral("terminal-layout-read-only-") +
                           (shown == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh")));
        // Dismissed, it stays away while the folder stays as it is.
        notice->dismiss();
        model.newTab(0);
        QTest::qWait(100);
        EXPECT_TRUE(notice->sentence().isEmpty()) << "said again after it was dismissed";
        EXPECT_EQ(model.state().projects.front().tabs.size(), 6u) << "the tabs work all the same";
        EXPECT_EQ(contentOf(model.layoutFilePath()), saved);
        runSync(model.finishPendingWork());
    }
    EXPECT_EQ(boxes, 0) << "a modal box came up";
}

// ---- Canvas documents ----

void canvasDocumentDamaged(StoreSurvival& t) {
    const QString root = t.home(QStringLiteral("Storage"));
    CanvasDocumentStore store(root, CanvasToolKind::whiteboard, t.home(QStringLiteral("cache")));
    store.write(QStringLiteral("kept"),
                QStringLiteral(R"({"format":"brimvale.whiteboard","elements":[],"title":"Kept"})"),
                CanvasDocumentStore::Metadata::object(), std::nullopt);
    const QString lost = store.directory() + QStringLiteral("/lost.json");
    const QByteArray damaged = R"({"format":"brimvale.whiteboard","elements":[{"type":"re)";
    damage(lost, damaged);

    const auto page = t.toolPage(CanvasToolKind::whiteboard, root);
    ASSERT_TRUE(waitUntil([&] { return !page->view->notice()->sentence().isEmpty(); }))
        << "the page said nothing";
    const QStringList copies = filesLike(store.directory(), QStringLiteral("lost.corrupt-*.json"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(page->view->notice()->sentence().contains(copies.front()));
    EXPECT_EQ(page->view->notice()->copy(), copies.front()) << "the page offers to show the copy";
    EXPECT_EQ(contentOf(copies.front()), damaged);
    EXPECT_EQ(page->evaluate(QStringLiteral("BV.state().documents")), 1) << "the other document is listed";
    keepShot(*page->view, QStringLiteral("canvas-document-damaged"));

    // A change of language makes the page anew, as the shell does: the notice is said again, in
    // the new language, until it is dismissed.
    testing::TestLanguages language;
    language.use(AppLanguage::simplifiedChinese);
    page->view = std::make_unique<CanvasToolView>(*page->host);
    page->view->resize(1100, 720);
    page->view->show();
    const QString title = QStringLiteral("Lost");
    EXPECT_TRUE(waitUntil([&] {
        return page->view->notice()->sentence() ==
                   Localizer::tr(
                       "A document could not be read and was set aside as “%@”. The other documents are "
                       "listed as before.",
                       copies.front()) ||
               page->view->notice()->sentence() ==
                   Localizer::tr(
                       "“%1$@” could not be read and was set aside as “%2$@”. The other documents "
                       "are listed as before.",
                       title, copies.front());
    })) << "the page made anew says "
        << page->view->notice()->sentence().toStdString();
    EXPECT_FALSE(page->view->notice()->sentence().contains(QStringLiteral("could not be read")));
    keepShot(*page->view, QStringLiteral("canvas-document-damaged-zh"));
    page->view->notice()->dismiss();
    page->view = std::make_unique<CanvasToolView>(*page->host);
    EXPECT_TRUE(page->view->notice()->sentence().isEmpty()) << "said again after it was dismissed";
}

void canvasDocumentKilled(StoreSurvival& t) {
    const QString root = t.home(QStringLiteral("Storage"));
    auto writing = t.writer({QStringLiteral("canvas"), root});
    t.killWhen(*writing, 30);
    CanvasDocumentStore store(root, CanvasToolKind::whiteboard, root + QStringLiteral("/.cards"));
    const auto listed = store.list();
    EXPECT_TRUE(store.takeSetAside().empty()) << "the document was found damaged";
    ASSERT_EQ(listed.size(), 1u);
    const auto read = store.read(QStringLiteral("board"), std::nullopt);
    ASSERT_TRUE(read.has_value());
    EXPECT_GE(json::parse(read->at(QStringLiteral("document")).toUtf8())["elements"].size(), 31u);
}

// ---- Tasks snapshot ----

std::unique_ptr<TasksStore> tasksStore(const QString& folder, TasksStore::Transport transport = {}) {
    TasksStore::Dependencies d;
    d.directory = folder;
    d.ownerProvider = [] { return std::optional<QString>(QStringLiteral("owner-1")); };
    d.transport = transport ? std::move(transport)
                            : [](QString, std::optional<nlohmann::json>, QList<AccountQueryItem>,
                                 QString) -> QCoro::Task<nlohmann::json> {
        throw std::runtime_error("no service in this test");
        co_return nlohmann::json();
    };
    d.automaticUpload = false;
    auto store = std::make_unique<TasksStore>(std::move(d));
    store->reload();
    return store;
}

void tasksSnapshotDamaged(StoreSurvival& t) {
    const QString folder = t.home(QStringLiteral("Tasks"));
    const QString snapshot = tasksStore(folder)->snapshotPath();
    const QByteArray damaged = R"({"records":{"task/t1":{"seq":4,"kind":"task","id":"t1","version":2,"da)";
    damage(snapshot, damaged);
    auto store = tasksStore(folder);
    TasksWorkspaceView view(*store);
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(store->setAsideCopy().has_value());
    const QString copy = *store->setAsideCopy();
    EXPECT_EQ(contentOf(copy), damaged);
    EXPECT_TRUE(view.storageNotice()->sentence().contains(copy))
        << view.storageNotice()->sentence().toStdString();
    EXPECT_EQ(view.storageNotice()->copy(), copy) << "the page offers to show the copy";
    keepShot(view, QStringLiteral("tasks-snapshot-damaged"));

    // The board takes new tasks, and they are saved again.
    auto* newTask = view.findChild<QAbstractButton*>(QStringLiteral("newTask"));
    ASSERT_NE(newTask, nullptr);
    EXPECT_TRUE(newTask->isEnabled());
    ASSERT_TRUE(store->createTask(QStringLiteral("After the damage"), {}, {}, {}, {}, false).has_value());
    EXPECT_EQ(tasksStore(folder)->tasks().size(), 1u);
    EXPECT_EQ(contentOf(copy), damaged);
}

void tasksSnapshotUnreadable(StoreSurvival& t) {
    const QString folder = t.home(QStringLiteral("Tasks"));
    const QString snapshot = tasksStore(folder)->snapshotPath();
    ASSERT_TRUE(QDir().mkpath(snapshot));  // not a file: it cannot be read, whoever reads it
    testing::writeFile(snapshot + QStringLiteral("/inside"), "kept");
    auto store = tasksStore(folder);
    TasksWorkspaceView view(*store);
    view.resize(1000, 700);
    view.show();
    EXPECT_FALSE(store->storageReadable());
    EXPECT_TRUE(view.storageNotice()->sentence().contains(snapshot))
        << view.storageNotice()->sentence().toStdString();
    const QList<QLabel*> labels = view.findChildren<QLabel*>();
    EXPECT_TRUE(std::none_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->isVisible() && label->text() == QStringLiteral("Local changes uploaded");
    })) << "the header says nothing of uploads it cannot know";
    keepShot(view, QStringLiteral("tasks-snapshot-unreadable"));

    auto* newTask = view.findChild<QAbstractButton*>(QStringLiteral("newTask"));
    ASSERT_NE(newTask, nullptr);
    EXPECT_FALSE(newTask->isEnabled()) << "a new task could not be kept";

    auto* setAside = view.storageNotice()->findChild<QPushButton*>(QStringLiteral("storeNoticeAction"));
    ASSERT_NE(setAside, nullptr);
    ASSERT_TRUE(setAside->isVisible());
    setAside->click();
    ASSERT_TRUE(store->storageReadable());
    ASSERT_TRUE(store->setAsideCopy().has_value());
    EXPECT_EQ(contentOf(*store->setAsideCopy() + QStringLiteral("/inside")), QByteArray("kept"));
    EXPECT_TRUE(waitUntil([&] { return newTask->isEnabled(); }));
    ASSERT_TRUE(store->createTask(QStringLiteral("After setting aside"), {}, {}, {}, {}, false).has_value());
    EXPECT_EQ(tasksStore(folder)->tasks().size(), 1u);
}

// The tasks folder read-only, as a volume mounted read-only leaves it (a bind remounted read-only),
// over a board refreshed in an earlier run: a new task is refused with a sentence that names the
// folder and the read-only file system, not storage, and the header says the board is not saved
// and why instead of "Local changes uploaded · Last refreshed". In both languages.
void tasksFolderReadOnly(StoreSurvival& t) {
    const QString folder = t.home(QStringLiteral("Tasks"));
    {
        auto earlier = tasksStore(
            folder,
            [](QString, std::optional<nlohmann::json>, QList<AccountQueryItem>,
               QString) -> QCoro::Task<nlohmann::json> {
                co_return json::parse(
                    R"({"changes":[{"seq":1,"kind":"task","id":"t1","version":1,"data":{"id":"t1","title":"Water the )"
                    R"(plants","status_id":"todo","created_at":1}}],"cursor":1,"has_more":false,"reset_required":false})");
            });
        runSync(earlier->refresh());
        ASSERT_EQ(earlier->tasks().size(), 1u);
        ASSERT_TRUE(earlier->state().lastPulled.has_value());
    }
    const QByteArray saved = contentOf(tasksStore(folder)->snapshotPath());
    testing::ReadOnlyBind readOnly(folder);
    ASSERT_TRUE(readOnly.mounted()) << "the bind could not be mounted (the test runs as root)";
    testing::TestLanguages language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        language.use(shown);
        auto store = tasksStore(folder);
        TasksWorkspaceView view(*store);
        view.resize(1024, 700);
        view.show();
        const auto label = [&](const char* name) {
            return view.findChild<QLabel*>(QString::fromLatin1(name));
        };
        EXPECT_FALSE(
            store->createTask(QStringLiteral("Lost to the folder"), {}, {}, {}, {}, false).has_value());
        EXPECT_EQ(store->message(),
                  Localizer::tr("Could not save tasks on this device: the folder “%@” is on a read-only file "
                                "system, so changes and refreshes are not kept.",
                                folder));
        EXPECT_NE(
            store->message(),
            Localizer::tr("Could not save tasks on this device. Check available storage and try again."));
        EXPECT_TRUE(waitUntil([&] {
            const QLabel* banner = view.findChild<QLabel*>(QStringLiteral("messageText"));
            return banner && banner->isVisible() && banner->text() == store->message();
        }));
        EXPECT_TRUE(waitUntil([&] {
            return label("tasksSyncStatus")->text() ==
                   Localizer::tr("Tasks are not being saved on this computer");
        })) << label("tasksSyncStatus")->text().toStdString();
        EXPECT_EQ(label("tasksLastPulled")->text(), Localizer::tr("The tasks folder is read-only"));
        EXPECT_EQ(store->tasks().size(), 1u);
        EXPECT_EQ(contentOf(store->snapshotPath()), saved);
        keepShot(view, QStringLiteral("tasks-folder-read-only-") +
                           (shown == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh")));
        view.resize(880, 620);
        keepShot(view, QStringLiteral("tasks-folder-read-only-narrow-") +
                           (shown == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh")));
    }
}

// ---- Office library saves ----

bool wholeDocument(const QByteArray& bytes, qsizetype size) {
    return bytes.size() == size && bytes.count(bytes.isEmpty() ? '\0' : bytes.front()) == size;
}

void officeSaveKilled(StoreSurvival& t) {
    const QString root = t.home(QStringLiteral("Storage"));
    const QString library = root + QStringLiteral("/Word");
    QDir().mkpath(library);
    constexpr qsizetype kSize = 26 * 1024 * 1024;
    auto writing =
        t.writer({QStringLiteral("office"), library, QStringLiteral("Big.docx"), QStringLiteral("26")});
    t.killWhen(*writing, 1,
               [&] { return !filesLike(library, QStringLiteral(".brimvale-save-*")).isEmpty(); });
    ASSERT_FALSE(filesLike(library, QStringLiteral(".brimvale-save-*")).isEmpty());
    EXPECT_TRUE(wholeDocument(contentOf(library + QStringLiteral("/Big.docx")), kSize))
        << "the document was cut";

    // The page starts: the stopped save's staging folder goes, the document stays.
    const auto page = t.toolPage(CanvasToolKind::word, root);
    EXPECT_TRUE(filesLike(library, QStringLiteral(".brimvale-save-*")).isEmpty());
    EXPECT_TRUE(wholeDocument(contentOf(library + QStringLiteral("/Big.docx")), kSize));
}

void officeFirstSaveKilled(StoreSurvival& t) {
    const QString root = t.home(QStringLiteral("Storage"));
    const QString library = root + QStringLiteral("/Word");
    QDir().mkpath(library);
    constexpr qsizetype kSize = 8 * 1024 * 1024;
    auto writing = t.writer({QStringLiteral("office-new"), library, QStringLiteral("8")});
    t.killWhen(*writing, 1, [&] { return !filesLike(library, QStringLiteral("*.tmp")).isEmpty(); });
    ASSERT_FALSE(filesLike(library, QStringLiteral("*.tmp")).isEmpty());

    const auto page = t.toolPage(CanvasToolKind::word, root);
    EXPECT_TRUE(filesLike(library, QStringLiteral("*.tmp")).isEmpty())
        << "the first save's reservation stayed";
    const QStringList saved = filesLike(library, QStringLiteral("Doc-*.docx"));
    EXPECT_GE(saved.size(), 2);
    for (const QString& document : saved) {
        EXPECT_TRUE(wholeDocument(contentOf(document), kSize)) << document.toStdString();
    }
}

// Watched from outside (strace): every save syncs the bytes it puts in place, the staged copy of
// a replace before it is exchanged with the document and a first save's file before it takes its
// name, so a power cut right after leaves a whole document under the name.
void officeSaveSyncsBeforeItIsPutInPlace(StoreSurvival& t) {
    const QString library = t.home(QStringLiteral("Storage/Word"));
    QDir().mkpath(library);
    const QString trace = t.home(QStringLiteral("save.trace"));
    LineReadingProcess traced(
        QStringLiteral("strace"),
        {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), trace, QStringLiteral("-e"),
         QStringLiteral("trace=openat,fsync,fdatasync,renameat2,rename"),
         QStringLiteral(BRIMVALE_STORE_WRITER), QStringLiteral("office"), library, QStringLiteral("Doc.docx"),
         QStringLiteral("1")});
    t.killWhen(traced, 3);
    QFile log(trace);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n');
    // The descriptor of each file opened for writing, the descriptors synced since, and what each
    // rename into place found.
    std::map<QString, QString> openedFor;  // descriptor -> path
    std::set<QString> synced;              // paths
    int exchanges = 0;
    int firstSaves = 0;
    const QRegularExpression open(
        QStringLiteral(R"re(openat\(AT_FDCWD, "([^"]+)", O_WRONLY[^)]*\) = (\d+))re"));
    const QRegularExpression sync(QStringLiteral(R"re(f(?:data)?sync\((\d+)\) += 0)re"));
    const QRegularExpression rename(
        QStringLiteral(R"re(renameat2\(AT_FDCWD, "([^"]+)", AT_FDCWD, "([^"]+)", (RENAME_\w+)\) = 0)re"));
    for (const QString& line : lines) {
        const QRegularExpressionMatch opened = open.match(line);
        const QRegularExpressionMatch flushed = sync.match(line);
        const QRegularExpressionMatch placed = rename.match(line);
        if (opened.hasMatch()) {
            openedFor[opened.captured(2)] = opened.captured(1);
        } else if (flushed.hasMatch()) {
            if (const auto found = openedFor.find(flushed.captured(1)); found != openedFor.end()) {
                synced.insert(found->second);
            }
        } else if (placed.hasMatch() && placed.captured(2).endsWith(QStringLiteral("/Doc.docx"))) {
            EXPECT_TRUE(synced.count(placed.captured(1)))
                << placed.captured(1).toStdString() << " was put in place unsynced";
            (placed.captured(3) == QStringLiteral("RENAME_EXCHANGE") ? exchanges : firstSaves) += 1;
        }
    }
    EXPECT_EQ(firstSaves, 1) << "the first save takes the name once";
    EXPECT_GE(exchanges, 2) << "the later saves exchange their staged copies";
}

void officeSaveFull(StoreSurvival& t) {
    SmallDisk disk(24 * 1024 * 1024);
    ASSERT_TRUE(disk.mounted()) << "a tmpfs could not be mounted (the test runs as root)";
    const QString root = disk.path(QStringLiteral("Storage"));
    const QString library = root + QStringLiteral("/Word");
    QDir().mkpath(library);
    const QByteArray before(6 * 1024 * 1024, 'a');
    const OfficeLocalFiles files(library, QStringLiteral("docx"));
    const QString version = files.write(before, files.fileURL(QStringLiteral("Big.docx")), std::nullopt)
                                .at(QStringLiteral("version"));
    ASSERT_TRUE(disk.fill(1024 * 1024));

    const auto page = t.toolPage(CanvasToolKind::word, root);
    const QByteArray after(6 * 1024 * 1024, 'b');
    nlohmann::json write = {{"type", "office.write"},
                            {"kind", "word"},
                            {"name", "Big.docx"},
                            {"version", version.toStdString()},
                            {"base64", after.toBase64().toStdString()}};
    QString failure;
    try {
        runSync(page->host->dispatcher().handle(write));
    } catch (const Error& error) {
        failure = error.message();
    }
    EXPECT_FALSE(failure.isEmpty()) << "a save onto a full disk reported success";
    EXPECT_EQ(contentOf(library + QStringLiteral("/Big.docx")), before);
    EXPECT_TRUE(filesLike(library, QStringLiteral(".brimvale-save-*")).isEmpty());
    EXPECT_TRUE(filesLike(library, QStringLiteral("*.tmp")).isEmpty());

    disk.makeRoom();
    runSync(page->host->dispatcher().handle(write));
    EXPECT_EQ(contentOf(library + QStringLiteral("/Big.docx")), after);
}

// The library folder read-only, as a volume mounted read-only leaves it (a bind remounted
// read-only): the save fails, and the footer and the quit question name the document and its
// folder, say to export a copy, and say that no draft could be kept either, since the drafts
// folder is inside the library; the file stays as it was, and the exported copy holds the edits.
// A new document's typing pause says the same of its draft. In both languages.
void officeLibraryReadOnly(StoreSurvival&) {
    testing::TestLanguages language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        const bool english = shown == AppLanguage::english;
        office_test::OfficePage page(CanvasToolKind::word);
        // The page's home has settings of its own, which hold the language.
        language.use(shown);
        if (!english) {
            page.host.setLanguage(QStringLiteral("zh-Hans"));
        }
        page.evaluate(QStringLiteral("BV.newFile().then(() => true)"));
        page.typeAtEndOfFirstParagraph(QStringLiteral("Dear reader"));
        page.evaluate(QStringLiteral("document.getElementById('nameField').value = 'Letter', true"));
        ASSERT_EQ(page.save()["name"], "Letter.docx");
        const QString library = page.root() + QStringLiteral("/Word");
        const QByteArray before = contentOf(library + QStringLiteral("/Letter.docx"));

        testing::ReadOnlyBind readOnly(library);
        ASSERT_TRUE(readOnly.mounted()) << "the bind could not be mounted (the test runs as root)";
        page.typeAtEndOfFirstParagraph(QStringLiteral(", more"));
        const QString failure = QString::fromStdString(
            page.evaluate(QStringLiteral("BV.save().then(() => '', (error) => error.message)"))
                .get<std::string>());
        const QString cause = Localizer::tr(
            "“%1$@” could not be saved: its folder “%2$@” is on a read-only file system. Use Export a Copy… "
            "to keep your edits in another folder.",
            QStringLiteral("Letter.docx"), library);
        const QString noDraft =
            english ? QStringLiteral(
                          "No draft could be kept either, so until you export a copy these edits are "
                          "only in this window.")
                    : QStringLiteral("也无法保留草稿，因此在导出副本之前，这些编辑只存在于此窗口中。");
        const QString gap = english ? QStringLiteral(" ") : QString();
        EXPECT_EQ(failure, cause + gap + noDraft);
        EXPECT_EQ(page.status(), failure) << "the footer says it";
        EXPECT_NE(cause, QStringLiteral("Read-only file system"));
        EXPECT_EQ(english, cause.startsWith(QStringLiteral("“Letter.docx” could not be saved: its folder")))
            << cause.toStdString();
        EXPECT_EQ(contentOf(library + QStringLiteral("/Letter.docx")), before);
        EXPECT_TRUE(
            filesLike(library + QStringLiteral("/.brimvale-drafts"), QStringLiteral("*.json")).isEmpty());
        page.host.webView()->resize(880, 620);
        keepShot(*page.host.webView(), QStringLiteral("office-library-read-only-") + (english ? "en" : "zh"));

        // Quitting asks, with the same words.
        QString reason;
        try {
            runSync(page.host.prepareToLeave(std::chrono::seconds(30)));
        } catch (const Error& error) {
            reason = error.message();
        }
        EXPECT_EQ(reason, failure);
        const QString question =
            LattenmoorAppDelegate::quitWithoutSavingText({{CanvasToolKind::word, reason}});
        EXPECT_TRUE(question.contains(cause)) << question.toStdString();
        EXPECT_TRUE(question.contains(noDraft)) << question.toStdString();

        // What the sentence says to do keeps the edits.
        const QString outside = page.home.path() + QStringLiteral("/Outside/Letter.docx");
        QDir().mkpath(QFileInfo(outside).path());
        page.panels->target = outside;
        page.evaluate(QStringLiteral("document.getElementById('exportFile').click(), true"));
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(outside); }, 30s));
        EXPECT_TRUE(waitUntil([&] {
            return office_test::zipParts(outside)[QStringLiteral("word/document.xml")].contains(
                "Dear reader, more");
        }));

        // A new document: once typing pauses, the page says its draft could not be kept.
        page.evaluate(
            QStringLiteral("document.getElementById('editor').contentWindow.Editor.dirty = false, true"));
        page.evaluate(QStringLiteral("BV.newFile().then(() => true)"));
        page.typeAtEndOfFirstParagraph(QStringLiteral("Second"));
        const QString draftCause =
            Localizer::tr("No draft could be kept: the drafts folder “%@” is on a read-only file system.",
                          library + QStringLiteral("/.brimvale-drafts"));
        const QString onlyHere =
            english ? QStringLiteral("Until you save or export a copy, these edits are only in this window.")
                    : QStringLiteral("在保存或导出副本之前，这些编辑只存在于此窗口中。");
        EXPECT_TRUE(waitUntil([&] { return page.status() == draftCause + gap + onlyHere; }, 30s))
            << page.status().toStdString();
        keepShot(*page.host.webView(), QStringLiteral("office-draft-read-only-") + (english ? "en" : "zh"));
    }
}

// ---- Note drafts ----

void noteDraftsKilled(StoreSurvival& t) {
    const QString folder = t.home(QStringLiteral("Note Recovery"));
    auto writing = t.writer({QStringLiteral("drafts"), folder, QStringLiteral("ann@example.com")});
    t.killWhen(*writing, 25);
    NoteDraftRecovery drafts(folder);
    const std::optional<NoteDraftRecovery::Draft> latest =
        drafts.latestDraftNow(QStringLiteral("ann@example.com"));
    ASSERT_TRUE(latest.has_value()) << "the drafts did not come back";
    EXPECT_GE(latest->at(QStringLiteral("text")).section(u' ', 1).toInt(), 24);
    for (const QString& file : filesLike(folder, QStringLiteral("*.json"))) {
        EXPECT_NO_THROW(json::parse(contentOf(file))) << file.toStdString() << " was cut";
    }
}

// ---- File transfer ----

// The receiver's folder too small for what comes: both sides say which device ran out of space
// for which item, no path of the receiver reaches the sender, the journal claims nothing that is
// not in place, and once there is room a resend finishes with the right bytes.
void fileTransferFull(StoreSurvival&) {
    using namespace file_transfer_test;
    PeerHome alice;
    PeerHome bob;
    constexpr qsizetype kSize = 6 * 1024 * 1024;
    const QByteArray film = patternedBytes(kSize, 3);
    alice.write(QStringLiteral("Documents/Big/film.bin"), film);
    SmallDisk disk(2 * 1024 * 1024, bob.brimvale());
    ASSERT_TRUE(disk.mounted()) << "a tmpfs could not be mounted (the test runs as root)";
    {
        LinkedPair pair = linkPair(bob, {}, alice, {});
        pair.connector->tell("send\tDocuments/Big");
        const QByteArray received =
            pair.listener->waitForLine("ITEM\tBig\tThis computer has no space left", kTransferDeadline);
        ASSERT_FALSE(received.isEmpty()) << pair.listener->output().toStdString();
        EXPECT_TRUE(received.contains("film.bin")) << received.toStdString();
        const QByteArray sent =
            pair.connector->waitForLine("ITEM\tBig\tThe other device has no space left", kTransferDeadline);
        ASSERT_FALSE(sent.isEmpty()) << pair.connector->output().toStdString();
        EXPECT_TRUE(sent.contains("film.bin")) << sent.toStdString();
        EXPECT_FALSE(pair.connector->output().contains(QFile::encodeName(bob.at(QString()))))
            << "a path of the receiver";
        EXPECT_FALSE(pair.connector->output().contains(".incoming-v2"));
        const QString journal = onlyJournal(bob);
        if (!journal.isEmpty()) {
            const ToolRun claims = runTool(
                QStringLiteral(BRIMVALE_JQ_PROGRAM),
                {QStringLiteral("-e"),
                 QStringLiteral("[.records[] | select(.complete and (.directory | not))] | length == 0"),
                 journal});
            EXPECT_EQ(claims.status, 0) << contentOf(journal).toStdString();
        }
        pair.connector->tell("quit");
        pair.listener->tell("quit");
        pair.connector->finish();
        pair.listener->finish();
    }
    ASSERT_TRUE(disk.resize(32 * 1024 * 1024));
    LinkedPair pair = linkPair(bob, {}, alice, {});
    pair.connector->tell("send\tDocuments/Big");
    ASSERT_FALSE(pair.listener->waitForLine("ITEM\tBig\tReceived", kTransferDeadline).isEmpty())
        << pair.listener->output().toStdString();
    EXPECT_EQ(sha256Of(bob.brimvale(QStringLiteral("Big/film.bin"))),
              sha256Of(alice.at(QStringLiteral("Documents/Big/film.bin"))));
}

// ---- The table ----

struct StoreRow {
    const char* name;
    void (*run)(StoreSurvival&);
};

const StoreRow kRows[] = {
    {"DownloadsQueueDamaged", downloadsQueueDamaged},
    {"DownloadsSettingsDamaged", downloadsSettingsDamaged},
    {"DownloadsQueueKilled", downloadsQueueKilled},
    {"DownloadsStoreFull", downloadsStoreFull},
    {"SettingsTruncated", settingsTruncated},
    {"SettingsKilled", settingsKilled},
    {"TerminalLayoutDamaged", terminalLayoutDamaged},
    {"TerminalLayoutReadOnly", terminalLayoutReadOnly},
    {"CanvasDocumentDamaged", canvasDocumentDamaged},
    {"CanvasDocumentKilled", canvasDocumentKilled},
    {"TasksSnapshotDamaged", tasksSnapshotDamaged},
    {"TasksSnapshotUnreadable", tasksSnapshotUnreadable},
    {"TasksFolderReadOnly", tasksFolderReadOnly},
    {"OfficeSaveKilled", officeSaveKilled},
    {"OfficeFirstSaveKilled", officeFirstSaveKilled},
    {"OfficeSaveSyncsBeforeItIsPutInPlace", officeSaveSyncsBeforeItIsPutInPlace},
    {"OfficeSaveFull", officeSaveFull},
    {"OfficeLibraryReadOnly", officeLibraryReadOnly},
    {"NoteDraftsKilled", noteDraftsKilled},
    {"FileTransferFull", fileTransferFull},
    {"ApiDebuggerLibraryFull", apiDebuggerLibraryFull},
    {"CaptureHistoryFull", captureHistoryFull},
    {"DownloadsListWrittenOnceThereIsRoom", writtenOnceThereIsRoom<DownloadsFullDiskStore>},
    {"TerminalLayoutWrittenOnceThereIsRoom", writtenOnceThereIsRoom<TerminalLayoutFullDiskStore>},
    {"CommandHistoryWrittenOnceThereIsRoom", writtenOnceThereIsRoom<CommandHistoryFullDiskStore>},
    {"SettingsWrittenOnceThereIsRoom", writtenOnceThereIsRoom<SettingsFullDiskStore>},
    {"RecordingDiskFull", recordingDiskFull},
};

class StoreRows : public StoreSurvival, public ::testing::WithParamInterface<StoreRow> {};

TEST_P(StoreRows, KeepsWhatTheUserHadAndSaysWhatHappened) {
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreRows, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<StoreRow>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace brimvale
