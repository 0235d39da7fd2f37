#pragma once

#include "app/updates/app_release.h"
#include "app/updates/update_package_download.h"
#include "core/cancellation_token.h"
#include "platform/crypto/ed25519.h"

#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The updater: puts a verified package on disk before a release is offered, keeps its folder
// tidy, and installs a package when the user asks. A package is verified twice over: a detached
// Ed25519 signature from the release key, then the SHA-256 the release record names.
class UpdateInstaller {
public:
    struct PrepareOptions {
        // The key release packages are signed with.
        Ed25519::PublicKey releaseKey;
        UpdateDownloadConfiguration download;
        qint64 maximumBytes = 2'147'483'648;
        CancellationToken cancellation;

        // The built-in release key and the system's authorities.
        static PrepareOptions standard();
    };

    // The public half of the release signing key built into the application.
    static Ed25519::PublicKey builtInReleaseKey();

    // The text a package's signature covers: "Brimvale update package v1", a line feed and the
    // package's SHA-256 in lower-case hexadecimal.
    static QByteArray signedMessage(const QString& sha256Hex);
    // The address of a package's signature: its address with ".sig" added to the path.
    static QUrl signatureURL(const QUrl& packageURL);

    // The path of a verified package for the release, downloaded only when no verified copy is
    // there. Throws UpdateError, FileError, transport errors and CancellationError. Resumes on
    // a worker thread.
    static QCoro::Task<QString> prepare(AppRelease release, QString environment,
                                        PrepareOptions options = PrepareOptions::standard());

    // "<cache>/Updates/<environment>/linux-<arch>" (cacheFolder()), created 0700, with
    // abandoned partial downloads removed; downloads an older version kept in
    // "<data>/../com.brimvale.brimvale/Updates" are moved there first. Throws FileError.
    static QString updatesFolder(const QString& environment);
    // Where older versions kept the downloads.
    static QString legacyUpdatesFolder();
    static void moveLegacyUpdates();
    // Deletes every downloaded package of the environment. Throws FileError.
    static QCoro::Task<> removePackages(QString environment);
    // 64 lower-case hexadecimal digits. Throws FileError.
    static QString sha256Hex(const QString& path);
    // The package's file name: a digest of version, address and expected digest, and the
    // address's extension in lower case.
    static QString packageName(const AppRelease& release);

    // How an install is carried out.
    struct Plan {
        // A .deb handed to the desktop's package installer.
        std::optional<QString> package;
        // The relaunch script, for an AppImage replaced in place.
        std::optional<QString> script;
        // The new AppImage, copied beside the running one.
        std::optional<QString> stage;
    };

    // What an install needs to know of this process.
    struct InstallContext {
        // The running AppImage's path (the runtime's APPIMAGE); empty when this copy is not one.
        QString appImage;
        pid_t processId = 0;
        // Where "gio" and the relaunch script's tools are looked up, and what they inherit.
        QProcessEnvironment environment;
        // Asks the application to quit through its usual path.
        std::function<void()> requestTermination;

        static InstallContext current();
    };

    // What InstallContext::current() asks to quit with; by default QCoreApplication::quit(),
    // queued. The application sets its own quit path (with its checks) here.
    static void setTerminationRequest(std::function<void()> request);

    // Checks the package once more and, for an AppImage, stages the copy and writes the script.
    // Throws UpdateError and FileError; leaves nothing staged on failure.
    static QCoro::Task<Plan> makePlan(QString package, AppRelease release, QString appImage);
    // Carries out the plan and asks the application to quit. Main thread.
    static QCoro::Task<> install(QString package, AppRelease release,
                                 InstallContext context = InstallContext::current());

    // The shell script that waits for the process to end, swaps the AppImage and starts it.
    // Arguments: process id, target path, staged path.
    static QString relaunchScript();
};

}  // namespace brimvale
