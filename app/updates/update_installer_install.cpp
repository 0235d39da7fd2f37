/*
 * Installs a package that was prepared earlier and then asks the application to quit. The package
 * is checked again on a worker queue and turned into a plan: a .deb is passed to the desktop
 * through gio, while an AppImage is copied beside the running one together with a shell script.
 * Control then moves to the main thread, which carries out the plan. For an AppImage the swap
 * happens after this process has ended, so from the moment the script starts, the script alone
 * owns the staged copy and the cleaning up.
 */
#include "app/updates/update_installer.h"

#include "app/updates/app_update_service.h"
#include "app/updates/update_error.h"
#include "core/atomic_file.h"
#include "core/file_error.h"
#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/process/child_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QUuid>

#include <exception>
#include <mutex>

#include <unistd.h>

namespace brimvale {
namespace {

// This queue is separate from the one that prepares packages, so planning an install does not wait
// behind a download being hashed.
SerialQueue& planQueue() {
    static SerialQueue* queue = new SerialQueue(QStringLiteral("brimvale.updates.install"));
    return *queue;
}

// The request can be set on one thread and read on another, so `request` is touched only with the
// mutex held.
struct TerminationRequest {
    std::mutex mutex;
    std::function<void()> request;
};

TerminationRequest& terminationRequest() {
    static TerminationRequest* made = new TerminationRequest;
    return *made;
}

QString newIdentifier() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The script's own lines; its arguments are the process to wait for, the AppImage to replace
// and the staged copy. Success is marked before the new copy starts, so a failed start never
// rolls back a finished swap.
constexpr char kRelaunchScript[] = R"SH(set -eu
parent="$1"
target="$2"
staged="$3"
backup="$staged.previous"
script="$0"
swapped=0
notice() {
    notify-send --urgency=critical --app-name=Brimvale 'Brimvale update failed' 'Your previous app and downloaded installer have been kept. Open Brimvale and try again.' >/dev/null 2>&1 || true
}
finish() {
    if [ "$swapped" -eq 0 ]; then
        if [ -e "$backup" ]; then
            rm -f "$target" || true
            mv -f "$backup" "$target" || true
        fi
        rm -f "$staged" || true
        notice
    fi
    rm -f "$script" || true
}
trap finish EXIT
trap 'exit 1' HUP INT TERM
polls=0
while kill -0 "$parent" 2>/dev/null; do
    polls=$((polls + 1))
    if [ "$polls" -ge 120 ]; then
        exit 1
    fi
    sleep 1
done
mv -f "$target" "$backup"
mv -f "$staged" "$target"
swapped=1
unset APPDIR APPIMAGE ARGV0 OWD
nohup "$target" >/dev/null 2>&1 </dev/null &
rm -f "$backup" || true
)SH";

void removeQuietly(const QString& path) {
    // The path is empty when a plan fails before the script has been given a name.
    if (!path.isEmpty()) {
        QFile::remove(path);
    }
}

}  // namespace

// The script's exit trap cleans up on success and failure alike, and `swapped` tells it which it
// was. If the second mv fails, `set -e` ends the script with `swapped` still 0, and the trap moves
// "$staged.previous" back to the target. If the wait runs out, no backup exists yet, so the target
// is left alone and only the staged copy and the script are removed. The AppImage variables are
// unset so that the new copy does not inherit the old one's.
QString UpdateInstaller::relaunchScript() {
    return QString::fromUtf8(kRelaunchScript);
}

void UpdateInstaller::setTerminationRequest(std::function<void()> request) {
    auto& holder = terminationRequest();
    const std::scoped_lock lock(holder.mutex);
    holder.request = std::move(request);
}

UpdateInstaller::InstallContext UpdateInstaller::InstallContext::current() {
    InstallContext context;
    context.appImage = qEnvironmentVariable("APPIMAGE");
    context.processId = ::getpid();
    context.environment = QProcessEnvironment::systemEnvironment();
    // The request is looked up when quitting, not when the context is made, so one set in between
    // still takes effect.
    context.requestTermination = [] {
        std::function<void()> request;
        {
            auto& holder = terminationRequest();
            const std::scoped_lock lock(holder.mutex);
            // The function is copied under the lock and called after its release, so a request
            // that itself calls setTerminationRequest does not deadlock.
            request = holder.request;
        }
        if (request) {
            request();
        } else {
            // A queued call lets the current code return to the event loop before the application
            // quits.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        }
    };
    return context;
}

QCoro::Task<UpdateInstaller::Plan> UpdateInstaller::makePlan(QString package, AppRelease release,
                                                                   QString appImage) {
    co_await planQueue().schedule();
    // Time may pass between preparing and installing, so the file is hashed again instead of
    // relying on the earlier check.
    if (!release.sha256 || sha256Hex(package) != release.sha256->toLower()) {
        throw UpdateError(QStringLiteral("The installer checksum has changed."));
    }
    if (QFileInfo(package).suffix() == QLatin1String("deb")) {
        co_return Plan{package, std::nullopt, std::nullopt};
    }
    if (appImage.isEmpty()) {
        throw UpdateError(QStringLiteral(
            "This copy of Brimvale does not run from an AppImage, so it cannot replace itself."));
    }
    const QString targetFolder = QFileInfo(appImage).absolutePath();
    // Renaming changes the folder's entries, so it is the folder, not the AppImage file, that has
    // to be writable.
    if (::access(QFile::encodeName(targetFolder).constData(), W_OK) != 0) {
        throw UpdateError(QStringLiteral(
            "The folder of this AppImage cannot be written, so it cannot be updated in place."));
    }
    // Beside the running copy, so that the swap is a rename within one file system.
    const QString stage =
        QDir(targetFolder)
            .filePath(QStringLiteral(".Brimvale-update-") + newIdentifier() + QStringLiteral(".AppImage"));
    // Declared outside the try block so that the handler can remove the script as well.
    QString script;
    try {
        // QFile::copy refuses to overwrite; the fresh identifier in the name keeps an earlier
        // leftover from blocking the copy.
        if (!QFile::copy(package, stage)) {
            throw FileError(QStringLiteral("The file \"%1\" could not be written.").arg(stage), stage);
        }
        // These flags add up to 0755. The script starts the new file directly, so it has to be
        // executable.
        QFile::setPermissions(stage, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::ExeOther);
        // The copy is hashed too, because it is this file, not the package, that becomes the
        // application.
        if (sha256Hex(stage) != release.sha256->toLower()) {
            throw UpdateError(QStringLiteral("The installer checksum has changed."));
        }
        script = QDir(QFileInfo(package).absolutePath())
                     .filePath(QStringLiteral("install-") + newIdentifier() + QStringLiteral(".sh"));
        AtomicFile::write(script, relaunchScript().toUtf8(), 0700);
    } catch (...) {
        removeQuietly(stage);
        removeQuietly(script);
        throw;
    }
    co_return Plan{std::nullopt, script, stage};
}

QCoro::Task<> UpdateInstaller::install(QString package, AppRelease release, InstallContext context) {
    const Plan plan = co_await makePlan(package, release, context.appImage);
    // makePlan resumes on its worker queue, and the steps from here on belong to the main thread.
    co_await onMain();
    if (plan.package) {
        ChildProcess::Options options;
        options.program = QStringLiteral("gio");
        options.arguments = {QStringLiteral("open"), *plan.package};
        options.environment = context.environment;
        ChildProcess opener(options);
        bool opened = false;
        try {
            const ChildProcess::Result result = co_await opener.run();
            opened = !result.crashed && result.exitCode == 0;
        } catch (const CancellationError&) {
            // Cancellation is passed on unchanged, so it is not reported as a package installer
            // that could not be opened.
            throw;
        } catch (const std::exception& error) {
            qCWarning(lcUpdates).noquote() << "The package installer could not be started:" << error.what();
        }
        // Quitting comes after this check, so a failed hand-over leaves the application running
        // and the package in its folder.
        if (!opened) {
            throw UpdateError(QStringLiteral("Could not open the package installer."));
        }
        context.requestTermination();
        co_return;
    }

    QProcess relaunch;
    relaunch.setProgram(QStringLiteral("/bin/sh"));
    // sh takes the first argument as $0, which is how the script knows the file to delete; the
    // other three become $1, $2 and $3. Their order must match the script.
    relaunch.setArguments({*plan.script, QString::number(context.processId), context.appImage, *plan.stage});
    relaunch.setProcessEnvironment(context.environment);
    relaunch.setStandardInputFile(QProcess::nullDevice());
    relaunch.setStandardOutputFile(QProcess::nullDevice());
    relaunch.setStandardErrorFile(QProcess::nullDevice());
    // Until the script runs, nothing else would remove its two files, so a failed start cleans
    // them up here.
    if (!relaunch.startDetached()) {
        removeQuietly(*plan.stage);
        removeQuietly(*plan.script);
        throw UpdateError(QStringLiteral("The relaunch script could not be started."));
    }
    // The script looks for the process about once a second and gives up at the 120th look, so
    // quitting has roughly two minutes before the update is abandoned.
    context.requestTermination();
}

}  // namespace brimvale
