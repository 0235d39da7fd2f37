/*
 * Tests the page through its object names and the model behind it. One fixture runs a shell script
 * that gives fixed answers from a temporary folder, the other real podman on a store of its own
 * that is built once for the suite. The page tests show the page, wait until the model reaches a
 * state, let pending events run and then read the widgets. Some screenshots are also measured for
 * contrast. The port link test needs neither page nor model.
 */
#include "containers/views/container_manager_page.h"

#include "containers/backends/container_tool.h"
#include "containers/model/container_manager_model.h"
#include "containers/tool/container_command_runner.h"
#include "containers/tool/container_process_registry.h"
#include "containers/views/container_details_view.h"
#include "containers/views/container_log_sheet.h"
#include "containers/views/container_log_view.h"
#include "containers/views/container_row.h"
#include "containers/views/container_run_sheet.h"
#include "core/run_sync.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

// The widget as it shows, kept under BRIMVALE_SCREENSHOT_DIR when that is set.
QImage screenshot(QWidget* widget, const char* name) {
    const QImage image = widget->grab().toImage();
    // Saving is optional, but the image is returned either way, so callers can measure it without
    // the variable being set.
    if (const QByteArray dir = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !dir.isEmpty()) {
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromUtf8(name)));
    }
    return image;
}

// How well `part` reads in a screenshot of `root`: the contrast of its text with what it stands on.
double contrastOf(const QImage& image, QWidget* root, const QWidget* part) {
    const QRect inRoot(part->mapTo(root, QPoint()), part->size());
    // Widget geometry is in logical units and the grabbed image in device pixels. At a ratio of 2,
    // a label at (10, 20) of size 50 by 16 is read at (20, 40) with size 100 by 32.
    const qreal ratio = image.devicePixelRatio();
    return testing::areaContrast(image, QRect(inRoot.topLeft() * ratio, inRoot.size() * ratio)).ratio;
}

// The visible label of `root` showing exactly `text`.
QLabel* labelShowing(QWidget* root, const QString& text) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        // isVisibleTo() looks only at the widgets between the label and the root, so text in a
        // hidden branch doesn't count. The first match wins; without one the result is null.
        if (label->isVisibleTo(root) && label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

// The whole text must match; a label that merely contains it is not enough.
bool showsText(QWidget* root, const QString& text) {
    const auto labels = root->findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(),
                       [&](QLabel* label) { return label->isVisibleTo(root) && label->text() == text; });
}

// The page over a stand-in `container` tool that answers from files: the prompts and the
// confirmation texts.
class ContainerPageStandInTest : public ::testing::Test {
protected:
    // Writes the script and the container list it serves. The script chooses its answer by its
    // first two arguments; a command outside its cases prints nothing and succeeds.
    void SetUp() override {
        path_ = dir_.filePath(QStringLiteral("container"));
        QFile script(path_);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script finds its folder from its own path, so a test changes an answer by adding a
        // file beside it: one named down makes the status call fail with a message on standard
        // error.
        script.write("#!/bin/sh\nd=$(dirname \"$0\")\n"
                     "case \"$1 $2\" in\n"
                     "\"system status\") if [ -e \"$d/down\" ]; then echo 'Error: apiserver is not running' >&2; exit 1; fi;"
                     " echo '{\"status\":\"running\",\"server\":{\"version\":\"0.5.0\"}}';;\n"
                     "\"list --all\") cat \"$d/list\";;\n"
                     "\"image list\") echo '[{\"reference\":\"alpine:3\",\"descriptor\":{\"digest\":\"sha256:0123456789abcdef\",\"size\":3500000}}]';;\n"
                     "\"stats --no-stream\") echo '[{\"id\":\"web\",\"cpuUsageUsec\":5,\"memoryUsageBytes\":52428800,\"memoryLimitBytes\":1073741824}]';;\n"
                     "esac\n");
        // Closing writes out the buffered text. It has to come before the first run, as Linux
        // refuses to execute a file that is open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile list(dir_.filePath(QStringLiteral("list")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // The two entries differ on purpose in shape: web has a date, a port, limits, a command
        // and its status as an object, while worker has little more than an id and an image, with
        // its status as a plain string.
        list.write(R"([{"configuration":{"id":"web","image":{"reference":"nginx:latest"},"creationDate":787000000,
            "publishedPorts":[{"hostPort":8080,"containerPort":80}],"resources":{"cpus":2,"memoryInBytes":1073741824},
            "initProcess":{"executable":"nginx","arguments":["-g","daemon off;"]}},
            "status":{"state":"running","networks":[{"ipv4Address":"192.168.64.3/24"}]}},
           {"configuration":{"id":"worker","image":{"reference":"alpine:3"}},"status":"stopped"}])");
    }

    // Called by the tests after they have prepared installed_ or the files, because showing the
    // page tells the model that it is visible. An ASSERT that fails in here ends only this helper,
    // not the test that called it.
    void makePage() {
        page_ = std::make_unique<ContainerManagerPage>(model_);
        page_->resize(1000, 760);
        page_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    }

    // Declared before the model and the page, so the folder with the script is removed after both
    // are gone.
    QTemporaryDir dir_;
    QString path_;
    bool installed_ = true;
    std::shared_ptr<ContainerProcessRegistry> registry_ = std::make_shared<ContainerProcessRegistry>();
    ContainerManagerModel model_{std::make_shared<ContainerProcessRunner>(registry_),
                                 [this]() -> std::shared_ptr<ContainerTool> {
                                     // Read whenever the model asks for a tool, not when the
                                     // fixture is built, so a test can still change installed_ in
                                     // its body.
                                     return installed_ ? makeContainerCommandTool(path_) : nullptr;
                                 },
                                 std::chrono::seconds(60)};
    // Declared after model_ and so destroyed before it, which the page needs: its destructor still
    // calls the model.
    std::unique_ptr<ContainerManagerPage> page_;
};

TEST_F(ContainerPageStandInTest, NotInstalledShowsThePromptWithTheInstallCommand) {
    // The tool factory now returns null, which the model reports as notInstalled.
    installed_ = false;
    makePage();
    ASSERT_TRUE(testing::waitUntil([&] { return model_.system() == ContainerSystemState::notInstalled; }));
    QCoreApplication::processEvents();
    auto* prompt = page_->findChild<QWidget*>(QStringLiteral("containersNotInstalled"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(page_->findChild<QLabel*>(QStringLiteral("containersCommandText"))->text(),
              QStringLiteral("sudo apt install podman"));
    EXPECT_FALSE(page_->findChild<QWidget*>(QStringLiteral("containersStopSystem"))->isVisible());
    screenshot(page_.get(), "containers-not-installed.png");
}

TEST_F(ContainerPageStandInTest, AStoppedSystemShowsWhyAndTheStartButton) {
    // The empty file is enough, since the script only checks that it exists.
    QFile(dir_.filePath(QStringLiteral("down"))).open(QIODevice::WriteOnly);
    makePage();
    ASSERT_TRUE(testing::waitUntil([&] { return model_.system() == ContainerSystemState::stopped; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(page_->findChild<QWidget*>(QStringLiteral("containersStopped"))->isVisible());
    // The script prints “Error: ” in front of these words; the exact match shows that the page
    // leaves the prefix out.
    EXPECT_TRUE(showsText(page_.get(), QStringLiteral("apiserver is not running")));
    screenshot(page_.get(), "containers-stopped.png");
}

TEST_F(ContainerPageStandInTest, ListsRowsDetailsAndConfirmations) {
    makePage();
    ASSERT_TRUE(testing::waitUntil([&] { return model_.listState() == ContainerListState::current; }));
    runSync(model_.refresh());  // a second sample gives a CPU figure
    QCoreApplication::processEvents();
    const auto rows = page_->findChildren<ContainerRow*>();
    // An ASSERT, because the lines below index into the rows.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->container().id, QStringLiteral("web"));
    EXPECT_TRUE(page_->findChild<QWidget*>(QStringLiteral("containersStopSystem"))->isVisible());
    // The list gives this port no host address, only 8080 to 80, and the link then goes to
    // localhost with the host port.
    EXPECT_EQ(ContainerRow::portLinks(rows[0]->container()).front().toString(), QStringLiteral("http://localhost:8080"));
    screenshot(page_.get(), "containers-list.png");

    ContainerDetailsView details(rows[0]->container());
    details.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&details));
    screenshot(&details, "containers-details.png");
    const auto detailRows = ContainerDetailsView::rows(rows[0]->container());
    // The argument with a space in it is shown in quotes, so “-g” and “daemon off;” can still be
    // told apart as two arguments.
    EXPECT_EQ(detailRows[3].second, QStringLiteral("nginx -g \"daemon off;\""));

    // The request only places a question in the model; the page opens the box for it when the
    // model signals its change.
    model_.requestDelete(rows[0]->container());
    ASSERT_TRUE(testing::waitUntil([&] { return page_->confirmationBox() != nullptr; }));
    QMessageBox* box = page_->confirmationBox();
    EXPECT_EQ(box->text(), QStringLiteral("Delete container web?"));
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("The container is running and will be stopped first. This can't be undone."));
    screenshot(box, "containers-delete-confirmation.png");
    ASSERT_NE(box->findChild<QPushButton*>(QStringLiteral("containersConfirm")), nullptr);
    // Refusing must clear the question in the model too, or the page would open the box again at
    // its next update.
    box->reject();
    ASSERT_TRUE(testing::waitUntil([&] { return !model_.confirmation(); }));

    model_.requestStopSystem();
    // Only web is running, so the count is 1. The text is taken from the static method, with no
    // need to wait for a box.
    EXPECT_EQ(ContainerManagerPage::confirmationTexts(*model_.confirmation()).second,
              QStringLiteral("Running containers will be stopped: 1."));
    // Withdraws the question so that no modal box stands in the way of the typing below.
    model_.setConfirmation(std::nullopt);

    model_.setSection(ContainerSection::images);
    ASSERT_TRUE(testing::waitUntil([&] { return model_.imagesLoaded(); }));
    auto* pull = page_->findChild<QLineEdit*>(QStringLiteral("containersPullField"));
    // The part before the colon has a capital letter, which an image name may not have, so the
    // hint appears and the pull button is off.
    QTest::keyClicks(pull, QStringLiteral("Bad:Name"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(page_->findChild<QLabel*>(QStringLiteral("containersPullHint"))->isVisible());
    EXPECT_FALSE(page_->findChild<QAbstractButton*>(QStringLiteral("containersPull"))->isEnabled());
    screenshot(page_.get(), "containers-images.png");
}

// The section switch is one choice: one Tab stop, at the chosen section; the arrows go to the
// other section and choose it, Space on the chosen one keeps it.
TEST_F(ContainerPageStandInTest, TheSectionSwitchIsUsedWithTheKeyboardAlone) {
    makePage();
    ASSERT_TRUE(testing::waitUntil([&] { return model_.listState() == ContainerListState::current; }));
    // Qt gives keyboard focus only within the active window, so the focus checks below would fail
    // without this wait.
    page_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page_.get()));
    auto* picker = page_->findChild<QWidget*>(QStringLiteral("containersSection"));
    ASSERT_NE(picker, nullptr);
    // findChildren() returns siblings in the order they were added, which puts the containers
    // segment first.
    const auto segments = picker->findChildren<QPushButton*>();
    ASSERT_EQ(segments.size(), 2);
    QPushButton* containers = segments[0];
    QPushButton* images = segments[1];
    auto* search = page_->findChild<QWidget*>(QStringLiteral("containersSearch"));
    ASSERT_NE(search, nullptr);

    containers->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(containers->hasFocus());
    EXPECT_TRUE(containers->isChecked());
    QTest::keyClick(containers, Qt::Key_Tab);
    // Focus may sit on the search widget itself or on a field inside it; either counts as having
    // reached the search.
    EXPECT_TRUE(search->isAncestorOf(QApplication::focusWidget()) || search->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), containers) << "Shift+Tab comes back to the chosen section";

    // One key press must do both: move the focus and change the model's section.
    QTest::keyClick(containers, Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), images);
    EXPECT_EQ(model_.section(), ContainerSection::images);
    EXPECT_TRUE(images->isChecked());
    EXPECT_FALSE(containers->isChecked());
    // A plain checkable button would switch itself off here; the chosen section has to stay
    // chosen.
    QTest::keyClick(images, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(model_.section(), ContainerSection::images);
    EXPECT_TRUE(images->isChecked());
    // The Tab stop has moved along with the choice, so the way back from the search now ends at
    // images.
    QTest::keyClick(images, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), images) << "Shift+Tab comes back to the chosen section";

    QTest::keyClick(images, Qt::Key_Left);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), containers);
    EXPECT_EQ(model_.section(), ContainerSection::containers);
    EXPECT_TRUE(containers->isChecked());
}

TEST_F(ContainerPageStandInTest, TheRunSheetShowsTheFirstProblem) {
    makePage();
    ASSERT_TRUE(testing::waitUntil([&] { return model_.listState() == ContainerListState::current; }));
    // Puts a draft into the model, and the page answers by opening the form.
    model_.beginRun(QStringLiteral("alpine:3"));
    ASSERT_TRUE(testing::waitUntil([&] { return page_->runSheet() != nullptr; }));
    ContainerRunSheet* sheet = page_->runSheet();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // The list already has a container with the id web, so the form must refuse the name on submit
    // and stay open with the message.
    sheet->findChild<QLineEdit*>(QStringLiteral("containersRunName"))->setText(QStringLiteral("web"));
    QTest::mouseClick(sheet->findChild<QAbstractButton*>(QStringLiteral("containersRunSubmit")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(showsText(sheet, QStringLiteral("A container with this name already exists.")));
    screenshot(sheet, "containers-run-sheet.png");
    // Dismissing the form has to drop the draft as well; otherwise the page would open a new form
    // at its next update.
    sheet->reject();
    ASSERT_TRUE(testing::waitUntil([&] { return !model_.runDraft(); }));
}

// A port becomes a browser link only for an address literal (an unspecified one reads as this
// computer) and a port in range; names and anything else from the tool's output stay text.
TEST(ContainerRowPortLinks, OnlyAddressLiteralsAndPortsInRangeBecomeLinks) {
    struct Case {
        QString host;
        int port;
        QString transport;
        QString link;  // empty: no link
    };
    const Case cases[] = {
        {QString(), 8080, QStringLiteral("tcp"), QStringLiteral("http://localhost:8080")},
        {QStringLiteral("0.0.0.0"), 80, QStringLiteral("tcp"), QStringLiteral("http://localhost:80")},
        {QStringLiteral("::"), 443, QStringLiteral("tcp"), QStringLiteral("http://localhost:443")},
        {QStringLiteral("127.0.0.1"), 65535, QStringLiteral("tcp"), QStringLiteral("http://127.0.0.1:65535")},
        {QStringLiteral("::1"), 1, QStringLiteral("tcp"), QStringLiteral("http://[::1]:1")},
        {QStringLiteral("example.com"), 8080, QStringLiteral("tcp"), QString()},
        {QStringLiteral("127.0.0.1/evil"), 8080, QStringLiteral("tcp"), QString()},
        {QStringLiteral("user@127.0.0.1"), 8080, QStringLiteral("tcp"), QString()},
        {QStringLiteral("127.0.0.1"), 0, QStringLiteral("tcp"), QString()},
        {QStringLiteral("127.0.0.1"), 65536, QStringLiteral("tcp"), QString()},
        {QStringLiteral("127.0.0.1"), -1, QStringLiteral("tcp"), QString()},
        {QStringLiteral("127.0.0.1"), 53, QStringLiteral("udp"), QString()},
    };
    for (const Case& c : cases) {
        ContainerSummary container;
        container.id = QStringLiteral("web");
        container.state = QStringLiteral("running");
        // The 80 is the port inside the container and must not turn up in a link, which uses the
        // host port.
        container.ports = {ContainerPort{c.host, c.port, 80, c.transport}};
        const auto links = ContainerRow::portLinks(container);
        if (c.link.isEmpty()) {
            EXPECT_TRUE(links.empty()) << c.host.toStdString() << ' ' << c.port;
        } else {
            // An ASSERT, since front() on an empty list is undefined.
            ASSERT_EQ(links.size(), 1U) << c.host.toStdString() << ' ' << c.port;
            EXPECT_EQ(links.front().toString(), c.link);
        }
        // The same ports are tried again with only the state changed, so the rows that gave a link
        // above must now give none.
        container.state = QStringLiteral("stopped");
        EXPECT_TRUE(ContainerRow::portLinks(container).empty()) << "a stopped container serves nothing";
    }
}

// The page over real podman with a private store (see the podman test of the model).
class ContainerPagePodmanTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, and builds the configuration, an image and
    // two containers. The tests share them, so what one test changes in the store is there for the
    // next: the list test deletes idle.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const QDir root(dir_->path());
        root.mkpath(QStringLiteral("image/bin"));
        writeFile(root.filePath(QStringLiteral("containers.conf")),
                  "[containers]\nnetns = \"none\"\ndefault_ulimits = []\ncgroupns = \"host\"\n"
                  "[engine]\ncgroup_manager = \"cgroupfs\"\nevents_logger = \"file\"\nruntime = \"runc\"\n"
              + QStringLiteral("tmp_dir = \"%1\"\n").arg(root.filePath(QStringLiteral("tmp"))).toUtf8());
        // Both storage folders lie in the temporary directory, which keeps the containers and
        // images of whoever runs the tests out of it.
        writeFile(root.filePath(QStringLiteral("storage.conf")),
                  QStringLiteral("[storage]\ndriver = \"vfs\"\nrunroot = \"%1\"\ngraphroot = \"%2\"\n")
                      .arg(root.filePath(QStringLiteral("run")), root.filePath(QStringLiteral("graph")))
                      .toUtf8());
        // Must come before the first podman call. Processes started later inherit these variables,
        // both those from run() and those the model's tool starts.
        qputenv("CONTAINERS_CONF", root.filePath(QStringLiteral("containers.conf")).toUtf8());
        qputenv("CONTAINERS_STORAGE_CONF", root.filePath(QStringLiteral("storage.conf")).toUtf8());
        // The image holds nothing but this binary and links to it, so the binary has to run
        // without shared libraries from the host.
        QFile::copy(QStringLiteral("/bin/busybox"), root.filePath(QStringLiteral("image/bin/busybox")));
        for (const char* name : {"sh", "seq", "sleep"}) {
            // The link target is relative and therefore still holds inside the image. Busybox
            // chooses what to do by the name it is called with.
            QFile::link(QStringLiteral("busybox"), root.filePath(QStringLiteral("image/bin/") + QString::fromUtf8(name)));
        }
        // With -C and “.” the archive's paths start at the image folder, so the import puts bin
        // directly under the root of the image.
        run(QStringLiteral("/bin/tar"), {"-C", root.filePath(QStringLiteral("image")), "-cf",
                                         root.filePath(QStringLiteral("image.tar")), "."});
        run(QStringLiteral("/usr/bin/podman"), {"import", root.filePath(QStringLiteral("image.tar")),
                                                "localhost/brimvale-page:1"});
        // 7,000 log lines, then it stays up.
        run(QStringLiteral("/usr/bin/podman"), {"run", "-d", "--name", "chatty", "--", "localhost/brimvale-page:1", "sh",
                                                "-c", "seq 1 7000; sleep 600"});
        // Created but never started, which gives the list a stopped container beside the running
        // one.
        run(QStringLiteral("/usr/bin/podman"), {"create", "--name", "idle", "--", "localhost/brimvale-page:1", "sleep", "1"});
    }

    static void TearDownTestSuite() {
        // Comes before the folder is deleted, as chatty is still running from it. The variables
        // must still point at the private store: -a removes every container in whichever store
        // podman sees. The zero timeout skips the wait for a container to stop by itself.
        run(QStringLiteral("/usr/bin/podman"), {"rm", "-af", "-t", "0"});
        delete dir_;
    }

    // A machine without podman fails these tests instead of skipping them.
    void SetUp() override { ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/bin/podman"))) << "podman is missing"; }

    static void writeFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }

    // Blocks for up to 120 seconds and returns standard output alone.
    static QByteArray run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(120000);
        return process.readAllStandardOutput();
    }

    static QTemporaryDir* dir_;
    std::shared_ptr<ContainerProcessRegistry> registry_ = std::make_shared<ContainerProcessRegistry>();
    ContainerManagerModel model_{std::make_shared<ContainerProcessRunner>(registry_),
                                 [] { return makePodmanTool(QStringLiteral("/usr/bin/podman")); },
                                 std::chrono::seconds(3)};
};

QTemporaryDir* ContainerPagePodmanTest::dir_ = nullptr;

// A storage.conf that names a driver and no folders makes podman refuse everything ("runroot
// must be set"): the page names the fix instead of podman's words, offers no start (there is no
// service to start) but a check, and finds podman answering once the file is mended.
TEST_F(ContainerPagePodmanTest, AStorageConfWithoutFoldersIsNamedWithItsFixAndACheckFindsItMended) {
    // The variable belongs to the whole process, so the complete path is remembered and put back
    // below, for the check in this test and for the tests that follow.
    const QByteArray complete = qgetenv("CONTAINERS_STORAGE_CONF");
    const QString incomplete = QDir(dir_->path()).filePath(QStringLiteral("driver-only.conf"));
    writeFile(incomplete, "[storage]\ndriver = \"vfs\"\n");
    // Set before the page is shown, so that the model's first look already meets the incomplete
    // file.
    qputenv("CONTAINERS_STORAGE_CONF", incomplete.toUtf8());
    ContainerManagerPage page(model_);
    page.resize(1000, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(testing::waitUntil([&] { return model_.system() == ContainerSystemState::stopped; }, 60s));
    QCoreApplication::processEvents();
    const QString fix = QStringLiteral(
        "Podman's storage.conf names no folders for its containers. Add runroot and graphroot under "
        "[storage] in "
        "storage.conf (scripts/setup-containers writes both), or remove the file to use Podman's defaults.");
    EXPECT_TRUE(showsText(&page, fix)) << "podman's own words instead of the fix";
    // Podman's own message must not appear beside the explanation either.
    EXPECT_FALSE(
        showsText(&page, QStringLiteral("Failed to obtain podman configuration: runroot must be set")));
    // Podman has no service to start, so the button must not exist at all, not merely be hidden.
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("containersStartSystem")), nullptr)
        << "a start that does nothing";
    auto* check = page.findChild<QAbstractButton*>(QStringLiteral("containersCheckAgain"));
    ASSERT_NE(check, nullptr);
    screenshot(&page, "containers-podman-storage-without-folders.png");

    // The file itself isn't edited; podman is pointed back at the complete one and reads it when
    // the click starts it again.
    qputenv("CONTAINERS_STORAGE_CONF", complete);
    check->click();
    EXPECT_TRUE(testing::waitUntil([&] { return model_.system() == ContainerSystemState::running; }, 60s));
}

TEST_F(ContainerPagePodmanTest, ListsAndALogSheetCutFromSevenToFiveThousandLines) {
    ContainerManagerPage page(model_);
    page.resize(1000, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(testing::waitUntil([&] { return model_.listState() == ContainerListState::current; }, 60s));
    QCoreApplication::processEvents();
    const auto rows = page.findChildren<ContainerRow*>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->container().id, QStringLiteral("chatty"));
    EXPECT_EQ(rows[1]->container().id, QStringLiteral("idle"));
    // The system is running, yet the button stays hidden, because this tool manages no service.
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("containersStopSystem"))->isVisible());
    const QImage list = screenshot(&page, "containers-podman-list.png");
    // The ids, the state badges and the status pill's word.
    for (const char* text : {"chatty", "idle", "Running", "Stopped"}) {
        // A word can appear in several places, such as “Running” in a badge and in the status
        // pill. Each visible label with it is measured, and at least one must be found, or a
        // missing word would pass unnoticed.
        int seen = 0;
        for (const QLabel* label : page.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&page) && label->text() == QString::fromUtf8(text)) {
                ++seen;
                EXPECT_GE(contrastOf(list, &page, label), 4.5) << text;
            }
        }
        EXPECT_GE(seen, 1) << text;
    }

    QTest::mouseClick(rows[0]->findChild<QAbstractButton*>(QStringLiteral("containersLogs")), Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([&] { return page.logSheet() != nullptr; }));
    ContainerLogSheet* sheet = page.logSheet();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    ContainerLogSession* session = model_.logs();
    // The tool's own tail gives the last 500 lines first; the sheet's own test of cutting feeds
    // more, as a long-running container would.
    ASSERT_TRUE(testing::waitUntil([&] { return session->text().endsWith(QStringLiteral("7000")); }, 30s));
    // Of the 7,000 lines chatty printed, these are 6501 to 7000.
    EXPECT_EQ(session->lineCount(), 500);
    ContainerLogView* view = sheet->logView();
    QStringList more;
    // Makes 6,500 lines that carry on the count. They are fed in two parts, 5,490 and 1,010, so
    // that the log reaches 5,990 lines without a cut and then 7,000, which forces one.
    for (int i = 7001; i <= 13500; ++i) {
        more << QString::number(i);
    }
    for (const QString& line : more.mid(0, 5490)) {
        session->pendingBuffer()->append(line);
    }
    // The flush alone has to bring the text into the view: here the open sheet listens to the
    // session, and the test never calls display().
    session->flush(session->pendingBuffer());
    QCoreApplication::processEvents();
    EXPECT_EQ(session->lineCount(), 5990);
    view->verticalScrollBar()->setValue(2000);
    QCoreApplication::processEvents();
    const QString reading = view->cursorForPosition(QPoint(4, 4)).block().text();
    for (const QString& line : more.mid(5490, 1010)) {
        session->pendingBuffer()->append(line);
    }
    session->flush(session->pendingBuffer());
    QCoreApplication::processEvents();
    EXPECT_EQ(session->lineCount(), 5000);
    EXPECT_EQ(view->document()->blockCount(), 5000);
    EXPECT_EQ(view->cursorForPosition(QPoint(4, 4)).block().text(), reading);
    // The lines at the top of the view read well and are the ones the reader was at.
    const QImage logShot = screenshot(sheet, "containers-log-sheet.png");
    QWidget* viewport = view->viewport();
    // Only the top left of the view is measured, a quarter of its width, because the lines are
    // short numbers and the rest of the row is background. The rectangle is scaled to device
    // pixels as in contrastOf().
    const QRect firstLines(viewport->mapTo(sheet, QPoint()), QSize(viewport->width() / 4, 40));
    const qreal ratio = logShot.devicePixelRatio();
    EXPECT_GE(
        testing::areaContrast(logShot, QRect(firstLines.topLeft() * ratio, firstLines.size() * ratio)).ratio,
        4.5);
    // Rejecting the sheet runs its done(), which must make the model let go of the session.
    sheet->reject();
    ASSERT_TRUE(testing::waitUntil([&] { return model_.logs() == nullptr; }));

    // The rows may have been built again by a poll since: the container comes from the model.
    const auto idle = std::find_if(model_.containers().begin(), model_.containers().end(),
                                   [](const ContainerSummary& c) { return c.id == QStringLiteral("idle"); });
    ASSERT_NE(idle, model_.containers().end());
    model_.requestDelete(*idle);
    ASSERT_TRUE(testing::waitUntil([&] { return page.confirmationBox() != nullptr; }));
    // idle isn't running, so the sentence about stopping it first is left out.
    EXPECT_EQ(page.confirmationBox()->informativeText(), QStringLiteral("This can't be undone."));
    QMessageBox* box = page.confirmationBox();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    const QImage question = screenshot(box, "containers-podman-delete.png");
    const QLabel* warning = labelShowing(box, QStringLiteral("This can't be undone."));
    ASSERT_NE(warning, nullptr);
    EXPECT_GE(contrastOf(question, box, warning), 4.5);
    // A real click is needed, since the page confirms only when clickedButton() is this button;
    // accepting the box from code would count as a refusal.
    QTest::mouseClick(page.confirmationBox()->findChild<QPushButton*>(QStringLiteral("containersConfirm")),
                      Qt::LeftButton);
    // Waits for both signs, a list that is one shorter and no container still busy, so that the
    // deletion has ended before podman is asked.
    ASSERT_TRUE(testing::waitUntil([&] { return model_.containers().size() == 1 && model_.busy().empty(); }, 60s));
    // Asks podman itself, which proves that idle has left the store and not just the model's list,
    // and that chatty is untouched.
    EXPECT_TRUE(run(QStringLiteral("/usr/bin/podman"), {"ps", "-a", "--format", "{{.Names}}"}).trimmed() == "chatty");
}

}  // namespace
}  // namespace brimvale
