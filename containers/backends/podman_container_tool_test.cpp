/*
 * Drives the container manager's model against the installed podman and checks the outcome against
 * podman's own listing. The suite first builds a private store and a small image, and points
 * podman at them through two environment variables that child processes inherit. Tests then act
 * through the model, wait for it to come to rest and look at its state. Containers are removed
 * after each test while the image stays for the next one. Two tests switch the configuration
 * variable for their own runs and put it back at the end.
 */
#include "containers/backends/container_tool.h"
#include "containers/model/container_manager_model.h"
#include "containers/records/podman_records.h"
#include "containers/tool/container_command_runner.h"
#include "containers/tool/container_process_registry.h"
#include "core/run_sync.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

const QString kPodman = QStringLiteral("/usr/bin/podman");
// The localhost/ prefix makes the name complete, so podman need not search registries for it.
const QString kImage = QStringLiteral("localhost/brimvale-busybox:1");

// Real podman on a private store: vfs storage, cgroupfs, file events, runc, no network and no
// limits of its own (on these machines crun fails and a container may not set its limits). The
// image is a static busybox imported from a tar the suite makes: no registry is reached.
class PodmanFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const QDir root(dir_->path());
        root.mkpath(QStringLiteral("image/bin"));
        // tmp_dir lies in the suite's folder as well, so podman's runtime files stay apart from
        // those of the user's own podman.
        write(root.filePath(QStringLiteral("containers.conf")),
              "[containers]\nnetns = \"none\"\ndefault_ulimits = []\ncgroupns = \"host\"\n"
              "[engine]\ncgroup_manager = \"cgroupfs\"\nevents_logger = \"file\"\nruntime = \"runc\"\n"
              + QStringLiteral("tmp_dir = \"%1\"\n").arg(root.filePath(QStringLiteral("tmp"))).toUtf8());
        write(root.filePath(QStringLiteral("storage.conf")),
              QStringLiteral("[storage]\ndriver = \"vfs\"\nrunroot = \"%1\"\ngraphroot = \"%2\"\n")
                  .arg(root.filePath(QStringLiteral("run")), root.filePath(QStringLiteral("graph")))
                  .toUtf8());
        // Set before the first podman command, the import below: one started earlier would use the
        // user's own store.
        qputenv("CONTAINERS_CONF", root.filePath(QStringLiteral("containers.conf")).toUtf8());
        qputenv("CONTAINERS_STORAGE_CONF", root.filePath(QStringLiteral("storage.conf")).toUtf8());
        QFile::copy(QStringLiteral("/bin/busybox"), root.filePath(QStringLiteral("image/bin/busybox")));
        // Busybox chooses its command by the name it is called under. The links are relative, so
        // they still resolve inside the image, where the suite's folder does not exist.
        for (const char* name : {"sh", "echo", "sleep", "true", "cat"}) {
            QFile::link(QStringLiteral("busybox"), root.filePath(QStringLiteral("image/bin/") + QString::fromUtf8(name)));
        }
        // -C makes the paths in the tar start at the image folder, so that bin becomes /bin in the
        // container.
        run(QStringLiteral("/bin/tar"), {"-C", root.filePath(QStringLiteral("image")), "-cf",
                                         root.filePath(QStringLiteral("image.tar")), "."});
        run(kPodman, {"import", root.filePath(QStringLiteral("image.tar")), kImage});
    }

    static void TearDownTestSuite() {
        // Runs while the folder still exists, since podman needs the configuration and store in
        // it. Deleting dir_ afterwards removes the folder with all it holds.
        run(kPodman, {"rm", "-af", "-t", "0"});
        delete dir_;
        dir_ = nullptr;
    }

    // A fatal failure here keeps the test's body from running, so a missing program is reported by
    // name instead of through later failures.
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(kPodman)) << "podman is missing: scripts/setup installs it";
        ASSERT_TRUE(QFile::exists(QStringLiteral("/bin/busybox"))) << "busybox-static is missing: scripts/setup installs it";
    }

    // Frees the container names and empties the listing for the next test, also when a test
    // stopped halfway. With -t 0 podman kills at once instead of waiting.
    void TearDown() override { run(kPodman, {"rm", "-af", "-t", "0"}); }

    // Returns nothing because ASSERT needs a void function. A failure ends this helper, not its
    // caller.
    static void write(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Blocks for up to two minutes and returns standard output alone. The exit code is not looked
    // at, so a command that fails shows only in what is missing from the result.
    static QByteArray run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(120000);
        return process.readAllStandardOutput();
    }

    // What podman itself lists, by name and state.
    static std::map<QString, QString> podmanListing() {
        std::map<QString, QString> listing;
        // Uses the parser the podman backend uses, so comparing with modelListing() tests whether
        // the model is up to date, not whether the parsing is right. Output that cannot be parsed
        // gives an empty map.
        const auto listed = parsePodmanContainerList(QString::fromUtf8(run(kPodman, {"ps", "-a", "--format", "json"})));
        for (const auto& c : listed.value_or(std::vector<ContainerSummary>{})) {
            listing[c.id] = c.state;
        }
        return listing;
    }

    std::map<QString, QString> modelListing() const {
        std::map<QString, QString> listing;
        for (const auto& c : model_.containers()) {
            listing[c.id] = c.state;
        }
        return listing;
    }

    // Waits until no operation and no run is under way, then refreshes, so that find() sees the
    // state after the operation. A timeout fails the test but returns only from here; the lines
    // after the call still run.
    void settle() {
        ASSERT_TRUE(testing::waitUntil([&] { return model_.busy().empty() && !model_.isRunning(); }, 60s));
        runSync(model_.refresh());
    }

    // Returns a copy, which stays valid when a refresh changes the model's list. Tests dereference
    // it where the container has to exist.
    std::optional<ContainerSummary> find(const QString& id) const {
        for (const auto& c : model_.containers()) {
            if (c.id == id) {
                return c;
            }
        }
        return std::nullopt;
    }

    // Static because the suite's set-up runs before a fixture object exists.
    static QTemporaryDir* dir_;
    // Declared before model_, whose initializer uses it; members are built in the order of
    // declaration.
    std::shared_ptr<ContainerProcessRegistry> registry_ = std::make_shared<ContainerProcessRegistry>();
    // The factory names podman directly, so a `container` tool on the same machine, which
    // locateContainerTool would prefer, is not picked up.
    ContainerManagerModel model_{std::make_shared<ContainerProcessRunner>(registry_),
                                 [] { return makePodmanTool(kPodman); }, 3s};
};

QTemporaryDir* PodmanFixture::dir_ = nullptr;

// One container goes through its whole life, and each step builds on the state the one before it
// left.
TEST_F(PodmanFixture, RunFollowStopStartRestartDeleteAndPrune) {
    runSync(model_.refresh());
    ASSERT_EQ(model_.system(), ContainerSystemState::running) << model_.systemDetail().value_or(QString()).toStdString();
    EXPECT_TRUE(model_.version()->startsWith(QStringLiteral("4.")));
    ASSERT_TRUE(model_.imagesLoaded());
    EXPECT_TRUE(std::any_of(model_.images().begin(), model_.images().end(),
                            [](const ContainerImageSummary& i) { return i.reference == kImage; }));

    ContainerRunDraft draft;
    draft.image = kImage;
    draft.name = QStringLiteral("bv-web");
    // The value holds a space on purpose: the whole line after the = has to arrive as one value,
    // which the log's first line shows further down.
    draft.environment = QStringLiteral("GREETING=hello there");
    // It ends on SIGTERM, so a stop does not wait out podman's ten seconds.
    draft.command = QStringLiteral(
        "sh -c 'trap \"exit 0\" TERM; echo \"$GREETING\"; i=0; while true; do echo tick $i; i=$((i+1)); sleep 0.2; done'");
    model_.submitRun(draft);
    settle();
    ASSERT_TRUE(model_.notice());
    // The message keeps its placeholder; the name that belongs in it stands in detail.
    EXPECT_EQ(model_.notice()->message, QStringLiteral("Started %@.")) << model_.runFailure().value_or(QString()).toStdString();
    EXPECT_EQ(model_.notice()->detail, QStringLiteral("bv-web"));
    EXPECT_EQ(modelListing(), podmanListing());
    EXPECT_EQ(find(QStringLiteral("bv-web"))->state, QStringLiteral("running"));
    // The draft does not ask for removal, so the flag has to be false, not merely absent.
    EXPECT_EQ(find(QStringLiteral("bv-web"))->removesOnStop, false);
    // The environment went through a file; nothing of it is left on the command line.
    EXPECT_FALSE(QString::fromUtf8(run(kPodman, {"inspect", "--format", "{{.Config.CreateCommand}}", "bv-web"}))
                     .contains(QStringLiteral("hello")));

    // Usage needs two samples: the second pass gives a CPU figure.
    runSync(model_.refresh());
    // Asserted because at() on the next line throws when the key is missing.
    ASSERT_TRUE(model_.usage().contains(QStringLiteral("bv-web")));
    EXPECT_GT(model_.usage().at(QStringLiteral("bv-web")).memoryBytes, 0);

    model_.openLogs(QStringLiteral("bv-web"));
    // Kept across the stop, so that the same session can be watched until it ends. It is not used
    // after closeLogs().
    ContainerLogSession* logs = model_.logs();
    // The fourth tick comes some 0.6 seconds after the first, so lines keep arriving while the
    // container runs.
    ASSERT_TRUE(testing::waitUntil([&] { return logs->text().contains(QStringLiteral("tick 3")); }, 30s));
    // The greeting is printed once, before the ticks. It is still in the log because far fewer
    // than the 500 lines asked for have been printed: at five ticks a second that takes over a
    // minute and a half.
    EXPECT_TRUE(logs->text().startsWith(QStringLiteral("hello there\n")));
    EXPECT_TRUE(logs->running());

    model_.stop(*find(QStringLiteral("bv-web")));
    settle();
    EXPECT_EQ(find(QStringLiteral("bv-web"))->state, QStringLiteral("stopped"));
    // Nobody closes the session here: following ends by itself once the container has stopped.
    EXPECT_TRUE(testing::waitUntil([&] { return !logs->running(); }, 15s));
    model_.closeLogs();

    model_.startContainer(*find(QStringLiteral("bv-web")));
    settle();
    EXPECT_EQ(find(QStringLiteral("bv-web"))->state, QStringLiteral("running"));
    model_.requestRestart(*find(QStringLiteral("bv-web")));
    EXPECT_FALSE(model_.confirmation());  // podman tells whether it deletes itself: no question
    settle();
    EXPECT_EQ(find(QStringLiteral("bv-web"))->state, QStringLiteral("running"));
    EXPECT_FALSE(model_.notice() && model_.notice()->isError) << model_.notice()->detail.value_or(QString()).toStdString();

    // A delete takes two steps: the request only puts up a question, and the container goes when
    // that is confirmed.
    model_.requestDelete(*find(QStringLiteral("bv-web")));
    ASSERT_TRUE(model_.confirmation());
    EXPECT_EQ(model_.confirmation()->id(), QStringLiteral("container-bv-web"));
    model_.confirm(*model_.confirmation());
    settle();
    EXPECT_FALSE(find(QStringLiteral("bv-web")));
    EXPECT_FALSE(model_.notice() && model_.notice()->message == QStringLiteral("Started %@."))
        << "the notice outlived its container";

    // This container ends by itself, which gives the prune something stopped to remove.
    ContainerRunDraft once;
    once.image = kImage;
    once.name = QStringLiteral("bv-once");
    once.command = QStringLiteral("true");
    model_.submitRun(once);
    settle();
    // Settling is not enough, since the container's end is no operation of the model. Each round
    // refreshes until the listing shows it stopped.
    ASSERT_TRUE(testing::waitUntil([&] {
        runSync(model_.refresh());
        return find(QStringLiteral("bv-once")) && find(QStringLiteral("bv-once"))->state == QStringLiteral("stopped");
    }, 30s));
    EXPECT_EQ(modelListing(), podmanListing());
    model_.requestPrune();
    ASSERT_TRUE(model_.confirmation());
    // bv-web was deleted above, so bv-once is the one container left to count.
    EXPECT_EQ(model_.confirmation()->count, 1);
    model_.confirm(*model_.confirmation());
    settle();
    EXPECT_TRUE(model_.containers().empty());
    // Asked of podman as well, so the model cannot pass by merely emptying its own list.
    EXPECT_TRUE(podmanListing().empty());
}

// The limits of Podman's defaults are more than a machine like this lets the runtime set; a
// limit above the kernel's ceiling is refused on every machine, in the same words.
TEST_F(PodmanFixture, ARunTheRuntimeRefusesSaysWhatToChangeAndLeavesNoContainerBehind) {
    const QDir root(dir_->path());
    const QString refusing = root.filePath(QStringLiteral("refusing.conf"));
    // Starts from the suite's own configuration, so the refused limit is the one difference from a
    // run that works.
    QFile normal(qEnvironmentVariable("CONTAINERS_CONF"));
    ASSERT_TRUE(normal.open(QIODevice::ReadOnly));
    // The replacement depends on the exact text that SetUpTestSuite wrote. If that line is worded
    // differently, nothing is replaced and the run is not refused.
    write(refusing, normal.readAll().replace("default_ulimits = []",
                                             "default_ulimits = [\"nofile=2000000000:2000000000\"]"));
    const QByteArray saved = qgetenv("CONTAINERS_CONF");
    qputenv("CONTAINERS_CONF", refusing.toUtf8());
    runSync(model_.refresh());
    ContainerRunDraft draft;
    draft.image = kImage;
    draft.name = QStringLiteral("bv-limits");
    draft.command = QStringLiteral("true");
    const QString sentence = QStringLiteral(
        "This system does not let the container runtime set the container's resource limits. Add default_ulimits = [] "
        "under [containers] in containers.conf.");
    // Had the first run left its container, the second would fail because the name is taken, with
    // another sentence than the expected one.
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second under the same name
        model_.submitRun(draft);
        // Waits for the run alone, as the failure text is what matters here; podman's listing is
        // asked directly below.
        ASSERT_TRUE(testing::waitUntil([&] { return !model_.isRunning(); }, 60s));
        ASSERT_TRUE(model_.runFailure()) << "attempt " << attempt;
        EXPECT_EQ(*model_.runFailure(), sentence) << "attempt " << attempt;
        EXPECT_FALSE(podmanListing().contains(QStringLiteral("bv-limits"))) << "the failed run left its container";
    }
    // The variable belongs to the whole process, so later tests would inherit the refusing
    // configuration.
    qputenv("CONTAINERS_CONF", saved);
}

// What scripts/setup-containers writes on a machine with Podman's defaults is enough to run,
// follow, stop and delete a container, and a second run of the script touches nothing.
TEST_F(PodmanFixture, TheSetUpScriptWritesWhatARunNeedsOnceAndOnlyWhereNothingIs) {
    const QDir root(dir_->path());
    const QString config = root.filePath(QStringLiteral("setup"));
    const QString store = root.filePath(QStringLiteral("setup-store"));
    // Runs the script with a configuration folder and a store folder, both inside the suite's
    // folder, so the user's own files are not touched. A non-zero exit code fails the test with
    // what the script wrote to standard error.
    const auto setUp = [&](const QString& folder) {
        QProcess script;
        script.start(QStringLiteral(BRIMVALE_SETUP_CONTAINERS), {folder, store});
        EXPECT_TRUE(script.waitForFinished(60000));
        EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    };
    setUp(config);
    QFile written(QDir(config).filePath(QStringLiteral("containers.conf")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray containersConf = written.readAll();
    written.close();
    EXPECT_TRUE(containersConf.contains("default_ulimits = []"));
    EXPECT_FALSE(containersConf.contains("netns")) << "a user's containers need their network";
    ASSERT_TRUE(QFile::exists(QDir(config).filePath(QStringLiteral("storage.conf"))));
    // Puts other content in place of the script's, so that the next run would show if it wrote the
    // file again.
    write(QDir(config).filePath(QStringLiteral("storage.conf")), "# the user's own\n");
    setUp(config);
    QFile kept(QDir(config).filePath(QStringLiteral("storage.conf")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("# the user's own\n")) << "the script wrote over an existing file";
    // A store made already, with whatever driver: another driver named now would not read it.
    QDir().mkpath(QDir(store).filePath(QStringLiteral("overlay")));
    // A fresh configuration folder with the used store: containers.conf is written and
    // storage.conf is not, so the script decides on the two files separately.
    const QString later = root.filePath(QStringLiteral("setup-later"));
    setUp(later);
    EXPECT_TRUE(QFile::exists(QDir(later).filePath(QStringLiteral("containers.conf"))));
    EXPECT_FALSE(QFile::exists(QDir(later).filePath(QStringLiteral("storage.conf"))));

    // The store stays the suite's own; the rest is what the script wrote.
    const QByteArray saved = qgetenv("CONTAINERS_CONF");
    // Only this variable changes. CONTAINERS_STORAGE_CONF still names the suite's store, where the
    // imported image lies; the store given to the script does not have it.
    qputenv("CONTAINERS_CONF", written.fileName().toUtf8());
    runSync(model_.refresh());
    ContainerRunDraft draft;
    draft.image = kImage;
    draft.name = QStringLiteral("ticker");
    // The trap lets the stop below end quickly: the first process in a container does not die of
    // SIGTERM unless it handles the signal.
    draft.command = QStringLiteral("sh -c 'trap \"exit 0\" TERM; while true; do echo tick; sleep 0.2; done'");
    model_.submitRun(draft);
    settle();
    EXPECT_FALSE(model_.runFailure()) << model_.runFailure().value_or(QString()).toStdString();
    // Asserted because the lines below dereference find() for this name.
    ASSERT_TRUE(find(QStringLiteral("ticker")));
    EXPECT_EQ(find(QStringLiteral("ticker"))->state, QStringLiteral("running"));
    model_.openLogs(QStringLiteral("ticker"));
    EXPECT_TRUE(testing::waitUntil([&] { return model_.logs()->text().contains(QStringLiteral("tick")); }, 30s));
    model_.closeLogs();
    model_.stop(*find(QStringLiteral("ticker")));
    settle();
    EXPECT_EQ(find(QStringLiteral("ticker"))->state, QStringLiteral("stopped"));
    model_.requestDelete(*find(QStringLiteral("ticker")));
    ASSERT_TRUE(model_.confirmation());
    model_.confirm(*model_.confirmation());
    settle();
    EXPECT_FALSE(find(QStringLiteral("ticker")));
    // The notice of the start has to go along with the container it speaks of.
    EXPECT_FALSE(model_.notice() && model_.notice()->message == QStringLiteral("Started %@."));
    qputenv("CONTAINERS_CONF", saved);
}

TEST_F(PodmanFixture, AFailedRunKeepsTheFormWithThePodmanSentence) {
    runSync(model_.refresh());
    ContainerRunDraft draft;
    // The image was not imported into the private store, so podman cannot create a container from
    // it.
    draft.image = QStringLiteral("localhost/not-there:1");
    model_.submitRun(draft);
    ASSERT_TRUE(testing::waitUntil([&] { return !model_.isRunning(); }, 60s));
    ASSERT_TRUE(model_.runFailure());
    // The wording is podman's own, so the test asks only that there is some.
    EXPECT_FALSE(model_.runFailure()->isEmpty());
    // The draft survives the failure, so the form can be shown again with what was typed.
    EXPECT_TRUE(model_.runDraft());
}

}  // namespace
}  // namespace brimvale
