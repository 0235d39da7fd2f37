/*
 * Runs installs for real against temporary folders: real files, a real shell and the real relaunch
 * script, with small logging scripts in place of the desktop's tools. A prepared package and its
 * release go into install() with a context whose quit request only sets a flag. The outcome is
 * then read from what is left behind: the log, a marker written by whichever application copy was
 * started, and the remaining files. The last test runs the script by itself to reach a failure in
 * the middle of the swap.
 */
#include "app/updates/update_installer.h"

#include "app/updates/update_error.h"
#include "core/run_sync.h"
#include "platform/crypto/sha256.h"
#include "platform/process/child_process.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brimvale {
namespace {

constexpr auto kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A process id that no longer runs: a child that has exited and been reaped.
pid_t endedProcess() {
    // The relaunch script waits for as long as its process id is alive. With one that has already
    // ended, its first look fails and the swap starts without a delay.
    ChildProcess::Options options;
    options.program = QStringLiteral("true");
    options.environment = QProcessEnvironment::systemEnvironment();
    ChildProcess child(options);
    runSync(child.run());
    return child.processId();
}

// `tools` and `log` are built from `scratch` in their initializers, so `scratch` must stay
// declared above them. Each test gets a new fixture, and so starts with no log and no request to
// quit.
class UpdateInstallerInstallTest : public ::testing::Test {
protected:
    testing::TemporaryHome home;
    QTemporaryDir scratch;
    QString tools = scratch.filePath(QStringLiteral("bin"));
    QString log = scratch.filePath(QStringLiteral("tools.log"));
    bool terminationRequested = false;

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(tools)); }

    // A prepared package in the updates folder and its release.
    std::pair<QString, AppRelease> prepared(const QByteArray& content, const char* extension) {
        // install() takes the path as given, so a plain "package.deb" will do in place of the
        // digest name. The extension matters, as it decides which kind of plan is made.
        const QString path = UpdateInstaller::updatesFolder(QStringLiteral("production")) +
                             QStringLiteral("/package.") + QLatin1String(extension);
        testing::writeFile(path, content);
        return {path,
                AppRelease{updatePlatform(), QStringLiteral("2.5"),
                           QStringLiteral("https://d.example/b.") + QLatin1String(extension), std::nullopt,
                           QString::fromLatin1(Sha256::hash(content).toHex()), QString()}};
    }

    // A stand-in for a desktop tool: logs its arguments, then exits with `status`.
    void fakeTool(const char* name, int status) {
        testing::writeFile(QDir(tools).filePath(QLatin1String(name)),
                  QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\nexit %3\n")
                      .arg(QLatin1String(name), log)
                      .arg(status)
                      .toUtf8(),
                  kExecutable);
    }

    UpdateInstaller::InstallContext context(const QString& appImage) {
        UpdateInstaller::InstallContext result;
        result.appImage = appImage;
        result.processId = endedProcess();
        result.environment = QProcessEnvironment::systemEnvironment();
        // The test's own folder comes first, so its gio and notify-send hide installed ones, while
        // mv, rm and sleep are still found in the system's folders.
        result.environment.insert(QStringLiteral("PATH"), tools + QStringLiteral(":/usr/bin:/bin"));
        // The variable is passed down through the relaunch script to the AppImage it starts, which
        // writes its word into this file.
        result.environment.insert(QStringLiteral("MARKER"), scratch.filePath(QStringLiteral("started")));
        result.requestTermination = [this] { terminationRequested = true; };
        return result;
    }

    QString failureOf(QCoro::Task<> task) {
        try {
            runSync(std::move(task));
        } catch (const UpdateError& error) {
            // Only an UpdateError becomes a message. A FileError or other exception escapes and
            // fails the test, and an install that succeeds gives an empty string.
            return error.message();
        }
        return {};
    }
};

TEST_F(UpdateInstallerInstallTest, HandsADebToTheDesktopsInstallerAndQuits) {
    const auto [package, release] = prepared("a deb", "deb");
    fakeTool("gio", 0);
    runSync(UpdateInstaller::install(package, release, context(QString())));
    // Comparing the whole log also shows that gio ran exactly once and that no other logging tool
    // ran.
    EXPECT_EQ(testing::readFile(log), "gio open " + package.toUtf8() + "\n");
    EXPECT_TRUE(terminationRequested);
}

TEST_F(UpdateInstallerInstallTest, AFailedHandOverKeepsTheApplicationRunning) {
    const auto [package, release] = prepared("a deb", "deb");
    // The tool starts and then reports failure by its exit code; the second half of the test
    // covers a tool that cannot be started.
    fakeTool("gio", 2);
    EXPECT_EQ(failureOf(UpdateInstaller::install(package, release, context(QString()))),
              QStringLiteral("Could not open the package installer."));
    EXPECT_FALSE(terminationRequested);

    QFile::remove(QDir(tools).filePath(QStringLiteral("gio")));
    auto missing = context(QString());
    // Deleting the logging gio is not enough, since the system may have one in /usr/bin. With PATH
    // cut down to the test's folder, none can be found.
    missing.environment.insert(QStringLiteral("PATH"), tools);
    EXPECT_EQ(failureOf(UpdateInstaller::install(package, release, missing)),
              QStringLiteral("Could not open the package installer."));
    EXPECT_FALSE(terminationRequested);
    EXPECT_TRUE(QFile::exists(package)) << "the package is kept for the next attempt";
}

TEST_F(UpdateInstallerInstallTest, APackageChangedSinceItWasVerifiedIsRefused) {
    for (const char* extension : {"deb", "appimage"}) {
        auto [package, release] = prepared("verified", extension);
        // The release still holds the digest of "verified", so the check in makePlan fails before
        // the two extensions part ways. That is why the AppImage named below does not need to
        // exist.
        testing::writeFile(package, "tampered");
        fakeTool("gio", 0);
        EXPECT_EQ(failureOf(UpdateInstaller::install(
                      package, release, context(scratch.filePath(QStringLiteral("Brimvale.AppImage"))))),
                  QStringLiteral("The installer checksum has changed."))
            << extension;
        // gio would have succeeded if called, so a missing log shows that the refusal came before
        // the hand-over.
        EXPECT_FALSE(QFile::exists(log)) << extension;
    }
    EXPECT_FALSE(terminationRequested);
}

TEST_F(UpdateInstallerInstallTest, AnAppImageIsNeededToReplaceItself) {
    // The digest matches here, so the refusal comes from the empty AppImage path alone.
    const auto [package, release] = prepared("new", "appimage");
    EXPECT_EQ(
        failureOf(UpdateInstaller::install(package, release, context(QString()))),
        QStringLiteral("This copy of Brimvale does not run from an AppImage, so it cannot replace itself."));
    EXPECT_FALSE(terminationRequested);
}

TEST_F(UpdateInstallerInstallTest, SwapsTheAppImageOnceTheProcessHasEndedAndStartsTheNewOne) {
    // The AppImage gets a folder of its own so that the files left in it can be counted at the
    // end.
    const QString appFolder = scratch.filePath(QStringLiteral("Applications"));
    ASSERT_TRUE(QDir().mkpath(appFolder));
    const QString appImage = QDir(appFolder).filePath(QStringLiteral("Brimvale.AppImage"));
    // The old and new copies write different words to the marker, so its content tells which of
    // them was started.
    testing::writeFile(appImage, "#!/bin/sh\necho old > \"$MARKER\"\n", kExecutable);
    const QByteArray fresh = "#!/bin/sh\necho new > \"$MARKER\"\n";
    const auto [package, release] = prepared(fresh, "appimage");

    // The plan is made once by itself, because after install() the script soon moves or deletes
    // the files to be examined.
    const auto plan = runSync(UpdateInstaller::makePlan(package, release, appImage));
    ASSERT_TRUE(plan.script && plan.stage);
    EXPECT_FALSE(plan.package);
    EXPECT_EQ(QFileInfo(*plan.stage).absolutePath(), appFolder);
    EXPECT_TRUE(QFileInfo(*plan.stage).fileName().startsWith(QLatin1String(".Brimvale-update-")));
    EXPECT_EQ(testing::readFile(*plan.stage), fresh);
    EXPECT_EQ(QFileInfo(*plan.script).absolutePath(), QFileInfo(package).absolutePath());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(*plan.script).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // install() makes a plan of its own with new names. These two files would stay behind and
    // upset the file count and the check for leftover scripts below.
    QFile::remove(*plan.stage);
    QFile::remove(*plan.script);

    // The script ignores a failing notify-send, so this logging one is needed for a failure notice
    // to leave a trace.
    fakeTool("notify-send", 0);
    runSync(UpdateInstaller::install(package, release, context(appImage)));
    EXPECT_TRUE(terminationRequested);
    const QString marker = scratch.filePath(QStringLiteral("started"));
    // install() returns as soon as the script has been started, so the results have to be waited
    // for. The marker comes from the new copy, which starts only after the swap, so the AppImage
    // can be read straight afterwards.
    ASSERT_TRUE(testing::waitUntil([&] { return testing::readFile(marker) == "new\n"; }));
    EXPECT_EQ(testing::readFile(appImage), fresh);
    EXPECT_TRUE(QFileInfo(appImage).isExecutable());
    ASSERT_TRUE(testing::waitUntil(
        [&] { return QDir(appFolder).entryList(QDir::Files | QDir::Hidden).size() == 1; }));
    EXPECT_TRUE(testing::waitUntil([&] {
        return QDir(QFileInfo(package).absolutePath())
            .entryList({QStringLiteral("install-*.sh")}, QDir::Files)
            .isEmpty();
    })) << "the script deletes itself";
    // The script works on the staged copy, so the downloaded package is still in its folder after
    // a successful swap.
    EXPECT_TRUE(QFile::exists(package));
    EXPECT_FALSE(QFile::exists(log)) << "no failure notice";
}

TEST_F(UpdateInstallerInstallTest, AFailedSwapPutsTheOldAppImageBackAndSaysSo) {
    const QString appImage = scratch.filePath(QStringLiteral("Brimvale.AppImage"));
    testing::writeFile(appImage, "old", kExecutable);
    const QString script = scratch.filePath(QStringLiteral("install-1.sh"));
    // The script is written under a name of the test's choosing and run in the foreground, so its
    // exit code can be checked and no waiting is needed.
    testing::writeFile(script, UpdateInstaller::relaunchScript().toUtf8(), kExecutable);
    fakeTool("notify-send", 0);

    ChildProcess::Options options;
    options.program = QStringLiteral("/bin/sh");
    // The staged copy is missing, so the second move fails after the first has moved the target.
    options.arguments = {script, QString::number(endedProcess()), appImage,
                         scratch.filePath(QStringLiteral(".Brimvale-update-1.AppImage"))};
    // Only the environment is taken from this context; it puts the logging notify-send first in
    // PATH.
    options.environment = context(appImage).environment;
    ChildProcess relaunch(options);
    const ChildProcess::Result result = runSync(relaunch.run());
    // The failed mv ends the script through `set -e`, and the exit trap does the rollback without
    // turning the failure into a success.
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(testing::readFile(appImage), "old");
    // The backup is named after the staged path with ".previous" added. It is gone because the
    // trap moved it back over the target, not because it was deleted.
    EXPECT_FALSE(QFile::exists(scratch.filePath(QStringLiteral(".Brimvale-update-1.AppImage.previous"))));
    EXPECT_FALSE(QFile::exists(script));
    // The title and the text are two arguments, run together here by the `$*` in the logging
    // script.
    EXPECT_EQ(testing::readFile(log),
              "notify-send --urgency=critical --app-name=Brimvale Brimvale update failed Your previous "
              "app and downloaded installer have been kept. Open Brimvale and try again.\n");
}

}  // namespace
}  // namespace brimvale
