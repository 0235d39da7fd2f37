// scripts/setup-containers as a newcomer runs it: as root, and as a user with an empty home, on a
// machine where Podman was installed and nothing configured. What it writes must be a whole
// configuration that real podman runs a container with, never a storage.conf that makes podman
// refuse every command ("runroot must be set").
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

const QString kRealPodman = QStringLiteral("/usr/bin/podman");
const QString kScript = QStringLiteral(BRIMVALE_SETUP_CONTAINERS);
// The unprivileged user every Debian system has.
constexpr uid_t kNobody = 65534;
constexpr int kPatience = 180'000;

struct CommandOutcome {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// `program` with exactly `environment`, as `user` (none: as this process's user, in its folder).
CommandOutcome runCommand(const QString& program, const QStringList& arguments,
                          const QStringList& environment, std::optional<uid_t> user = std::nullopt) {
    QStringList command;
    if (user) {
        command << QStringLiteral("--reuid=%1").arg(*user) << QStringLiteral("--regid=%1").arg(*user)
                << QStringLiteral("--clear-groups");
    }
    command << QStringLiteral("/usr/bin/env") << QStringLiteral("-i") << environment << program << arguments;
    const QString first = user ? QStringLiteral("/usr/bin/setpriv") : command.takeFirst();
    QProcess process;
    // Another user starts where it may enter: the test's own folder may be in a checkout only its
    // owner can read, and podman gives up when it cannot change into its starting folder.
    if (user) {
        process.setWorkingDirectory(QStringLiteral("/"));
    }
    process.start(first, command);
    process.waitForFinished(kPatience);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeText(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A static busybox as an image tar in `folder`, which podman imports without a registry.
QString busyboxImage(const QDir& folder) {
    folder.mkpath(QStringLiteral("image/bin"));
    QFile::copy(QStringLiteral("/bin/busybox"), folder.filePath(QStringLiteral("image/bin/busybox")));
    QFile::link(QStringLiteral("busybox"), folder.filePath(QStringLiteral("image/bin/echo")));
    const QString tar = folder.filePath(QStringLiteral("image.tar"));
    QProcess::execute(QStringLiteral("/bin/tar"),
                      {"-C", folder.filePath(QStringLiteral("image")), "-cf", tar, "."});
    return tar;
}

// Everything below `path` handed to `user`, as a home of theirs would be.
void giveTo(const QString& path, uid_t user) {
    QProcess::execute(QStringLiteral("/bin/chown"), {"-R", QStringLiteral("%1:%1").arg(user), path});
}

class SetUpContainersScript : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(kRealPodman)) << "podman is missing: scripts/setup installs it";
        ASSERT_TRUE(QFile::exists(QStringLiteral("/bin/busybox")))
            << "busybox-static is missing: scripts/setup installs it";
        ASSERT_EQ(geteuid(), 0u) << "the script is run as root and as another user";
    }
};

TEST_F(SetUpContainersScript, AsAUserFromAnEmptyHomeItWritesWhatRootlessPodmanRunsAContainerWith) {
    QTemporaryDir home;
    const QString image = busyboxImage(QDir(home.path()));
    // The user runs a copy of their own: a checkout only its owner can read (a clone in root's
    // home, mode 700) is closed to them.
    const QString script = home.filePath(QStringLiteral("setup-containers"));
    ASSERT_TRUE(QFile::copy(kScript, script));
    giveTo(home.path(), kNobody);
    // No session bus: rootless podman would start one of its own, which outlives the test.
    const QStringList environment{QStringLiteral("HOME=") + home.path(),
                                  QStringLiteral("PATH=/usr/sbin:/usr/bin:/sbin:/bin"),
                                  QStringLiteral("DBUS_SESSION_BUS_ADDRESS=disabled:")};

    const CommandOutcome setUp = runCommand(script, {}, environment, kNobody);
    ASSERT_EQ(setUp.exitCode, 0) << setUp.errors.toStdString();
    const QString config = home.filePath(QStringLiteral(".config/containers"));
    const QByteArray storage = readText(QDir(config).filePath(QStringLiteral("storage.conf")));
    const QString store = home.filePath(QStringLiteral(".local/share/containers/storage"));
    EXPECT_TRUE(storage.contains(QStringLiteral("graphroot = \"%1\"").arg(store).toUtf8()))
        << storage.toStdString();
    EXPECT_TRUE(storage.contains("runroot = \"")) << storage.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(config).filePath(QStringLiteral("containers.conf"))));

    const CommandOutcome info =
        runCommand(kRealPodman, {"info", "--format", "{{.Store.GraphRoot}}"}, environment, kNobody);
    ASSERT_EQ(info.exitCode, 0) << info.errors.toStdString();
    EXPECT_EQ(info.output.trimmed(), store.toUtf8());
    ASSERT_EQ(
        runCommand(kRealPodman, {"import", image, "localhost/bv-rootless:1"}, environment, kNobody).exitCode,
        0);
    const CommandOutcome container = runCommand(
        kRealPodman, {"run", "--rm", "--", "localhost/bv-rootless:1", "echo", "ready"}, environment, kNobody);
    EXPECT_EQ(container.exitCode, 0) << container.errors.toStdString();
    EXPECT_EQ(container.output.trimmed(), QByteArray("ready"));

    // Rootless podman keeps a process holding its user namespace; it goes with the test.
    const QByteArray runRoot = storage.mid(storage.indexOf("runroot = \"") + 11).split('"').value(0);
    const QString pauseFile =
        QFileInfo(QString::fromUtf8(runRoot)).dir().filePath(QStringLiteral("libpod/tmp/pause.pid"));
    if (const pid_t pause = readText(pauseFile).trimmed().toInt(); pause > 0) {
        ::kill(pause, SIGKILL);
    }
}

TEST_F(SetUpContainersScript, AsRootItWritesACompleteConfigurationThatPodmanRunsAContainerWith) {
    QTemporaryDir home;
    QTemporaryDir work;
    const QDir root(work.path());
    const QString config = root.filePath(QStringLiteral("etc"));
    const QString store = root.filePath(QStringLiteral("store"));
    const QString runStore = root.filePath(QStringLiteral("run"));
    const QStringList script{QStringLiteral("HOME=") + home.path(),
                             QStringLiteral("PATH=/usr/sbin:/usr/bin:/sbin:/bin"),
                             QStringLiteral("DBUS_SESSION_BUS_ADDRESS=disabled:")};
    const CommandOutcome setUp = runCommand(kScript, {config, store, runStore}, script);
    ASSERT_EQ(setUp.exitCode, 0) << setUp.errors.toStdString();
    const QByteArray storage = readText(QDir(config).filePath(QStringLiteral("storage.conf")));
    EXPECT_TRUE(storage.contains(QStringLiteral("graphroot = \"%1\"").arg(store).toUtf8()))
        << storage.toStdString();
    EXPECT_TRUE(storage.contains(QStringLiteral("runroot = \"%1\"").arg(runStore).toUtf8()))
        << storage.toStdString();

    const QStringList podman =
        script + QStringList{QStringLiteral("CONTAINERS_CONF=") +
                                 QDir(config).filePath(QStringLiteral("containers.conf")),
                             QStringLiteral("CONTAINERS_STORAGE_CONF=") +
                                 QDir(config).filePath(QStringLiteral("storage.conf"))};
    const CommandOutcome info =
        runCommand(kRealPodman, {"info", "--format", "{{.Store.RunRoot}} {{.Store.GraphRoot}}"}, podman);
    ASSERT_EQ(info.exitCode, 0) << info.errors.toStdString();
    EXPECT_EQ(info.output.trimmed(), (runStore + QLatin1Char(' ') + store).toUtf8());
    ASSERT_EQ(runCommand(kRealPodman, {"import", busyboxImage(root), "localhost/bv-root:1"}, podman).exitCode,
              0);
    const CommandOutcome container =
        runCommand(kRealPodman, {"run", "--rm", "--", "localhost/bv-root:1", "echo", "ready"}, podman);
    EXPECT_EQ(container.exitCode, 0) << container.errors.toStdString();
    EXPECT_EQ(container.output.trimmed(), QByteArray("ready"));
}

// The driver alone, as an earlier version of the script wrote it, is what podman refuses; the
// script completes its own file and leaves one it did not write alone.
TEST_F(SetUpContainersScript, CompletesTheDriverOnlyFileItOnceWroteAndNoOtherFile) {
    QTemporaryDir home;
    QTemporaryDir work;
    const QDir root(work.path());
    const QStringList environment{QStringLiteral("HOME=") + home.path(),
                                  QStringLiteral("PATH=/usr/sbin:/usr/bin:/sbin:/bin"),
                                  QStringLiteral("DBUS_SESSION_BUS_ADDRESS=disabled:")};
    const QByteArray old =
        "# Written by Brimvale's scripts/setup-containers. Changing the driver later needs\n"
        "# `podman system reset`, which removes all images and containers.\n[storage]\ndriver = \"vfs\"\n";
    const QString ours = root.filePath(QStringLiteral("ours"));
    QDir().mkpath(ours);
    writeText(QDir(ours).filePath(QStringLiteral("storage.conf")), old);
    ASSERT_EQ(runCommand(kScript,
                         {ours, root.filePath(QStringLiteral("store")), root.filePath(QStringLiteral("run"))},
                         environment)
                  .exitCode,
              0);
    const QByteArray completed = readText(QDir(ours).filePath(QStringLiteral("storage.conf")));
    EXPECT_TRUE(completed.startsWith(old)) << completed.toStdString();
    EXPECT_TRUE(completed.contains("runroot = ")) << completed.toStdString();
    EXPECT_TRUE(completed.contains("graphroot = ")) << completed.toStdString();
    const CommandOutcome info =
        runCommand(kRealPodman, {"info", "--format", "{{.Store.GraphDriverName}}"},
                   environment + QStringList{QStringLiteral("CONTAINERS_STORAGE_CONF=") +
                                             QDir(ours).filePath(QStringLiteral("storage.conf"))});
    EXPECT_EQ(info.exitCode, 0) << info.errors.toStdString();
    EXPECT_EQ(info.output.trimmed(), QByteArray("vfs"));

    const QString theirs = root.filePath(QStringLiteral("theirs"));
    QDir().mkpath(theirs);
    const QByteArray administrators = "[storage]\ndriver = \"vfs\"\n";
    writeText(QDir(theirs).filePath(QStringLiteral("storage.conf")), administrators);
    ASSERT_EQ(runCommand(kScript, {theirs}, environment).exitCode, 0);
    EXPECT_EQ(readText(QDir(theirs).filePath(QStringLiteral("storage.conf"))), administrators);
}

}  // namespace
}  // namespace brimvale
