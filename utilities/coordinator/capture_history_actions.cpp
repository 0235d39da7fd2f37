// The actions on one saved capture: copy, open, reveal, annotate, save a copy, Trash, and the
// removal of a record whose file is gone.
#include "utilities/coordinator/utilities_coordinator.h"

#include "core/launch.h"
#include "platform/files/safe_placement.h"
#include "platform/pasteboard/pasteboard.h"
#include "utilities/coordinator/capture_failure_text.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/settings/utilities_settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>

#include <sys/stat.h>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcCaptureActions, "brimvale.Utilities")

const char* const kFileUnavailable = "File unavailable";

// Names the folder under the storage root where the save dialog starts; every kind but a
// screenshot gets the recordings' folder.
QString subfolderOf(UtilityMediaKind kind) {
    return kind == UtilityMediaKind::screenshot ? QStringLiteral("Screenshot")
                                                : QStringLiteral("ScreenRecording");
}

// The screenshot re-encoded as PNG, whatever its file's format; empty when it does not decode.
QByteArray pngOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QImage image;
    // No format is named, so Qt finds it from the bytes and a misleading file suffix does no harm.
    if (!image.loadFromData(file.readAll())) {
        return {};
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return {};
    }
    return png;
}

}  // namespace

// Uses lstat, which does not follow links: a symbolic link at the path counts as absent, and so
// does a folder.
bool UtilitiesCoordinator::isCaptureFilePresent(const UtilityCaptureItem& item) {
    if (!item.url.isLocalFile()) {
        return false;
    }
    struct stat status {};
    const QByteArray path = QFile::encodeName(item.url.toLocalFile());
    return ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// When this returns false the message is already set, so callers just return.
bool UtilitiesCoordinator::guardCaptureAction(const UtilityCaptureItem& item) {
    if (!requireSignedInOwner() || !isCaptureFilePresent(item)) {
        // Signed out, the owner rule brought the application forward; the file's own sentence
        // replaces its message.
        setMessage(QString::fromUtf8(kFileUnavailable));
        return false;
    }
    return true;
}

// A screenshot goes to the pasteboard as PNG data. A recording, or a screenshot that cannot be
// decoded, goes as a file instead, so copying still gives something to paste.
void UtilitiesCoordinator::copyCapture(const UtilityCaptureItem& item) {
    if (!guardCaptureAction(item)) {
        return;
    }
    const QString path = item.url.toLocalFile();
    if (item.kind == UtilityMediaKind::screenshot) {
        const QByteArray png = pngOf(path);
        if (!png.isEmpty()) {
            d_.pasteboard->writeData({{QStringLiteral("image/png"), png}});
            return;
        }
    }
    d_.pasteboard->writeFiles({path});
}

void UtilitiesCoordinator::openCapture(const UtilityCaptureItem& item) {
    if (guardCaptureAction(item)) {
        d_.panels->openMediaWindow(item);
    }
}

void UtilitiesCoordinator::revealCapture(const UtilityCaptureItem& item) {
    if (guardCaptureAction(item)) {
        d_.desktop->reveal(item.url.toLocalFile());
    }
}

// Asks neither for an owner nor for the file's presence, unlike revealCapture.
void UtilitiesCoordinator::revealCaptureFile(const UtilityCaptureItem& item) {
    d_.desktop->reveal(item.url.toLocalFile());
}

bool UtilitiesCoordinator::annotateCapture(const UtilityCaptureItem& item) {
    if (!requireSignedInOwner()) {
        setMessage(QString::fromUtf8(kFileUnavailable));
        return false;
    }
    QImage image;
    // A recording, a missing file and a picture that cannot be read all leave the image null and
    // share the one message below.
    if (item.kind == UtilityMediaKind::screenshot && isCaptureFilePresent(item)) {
        QImageReader reader(item.url.toLocalFile());
        // Qt's reader ignores the orientation stored in a picture unless told otherwise, and a
        // rotated one would open on its side.
        reader.setAutoTransform(true);
        image = reader.read();
    }
    if (image.isNull()) {
        setMessage(QString::fromUtf8(kFileUnavailable));
        return false;
    }
    // The editor can outlive the coordinator, so its save handler holds a guarded pointer. With
    // the coordinator gone it throws, which by the handler's contract keeps the editor open with
    // the edits in it.
    const QPointer<UtilitiesCoordinator> self(this);
    return d_.annotation->openEditor(image, [self](const QImage& edited) {
        if (!self) {
            throw CancellationError();
        }
        self->saveEditedScreenshot(edited);
    });
}

void UtilitiesCoordinator::saveCaptureAs(const UtilityCaptureItem& item) {
    if (guardCaptureAction(item)) {
        // Runs on without the caller. Copy failures are caught inside the task and shown to the
        // user, so only what escapes it gets logged here.
        launch(runSaveCaptureAs(item), [](std::exception_ptr failure) {
            qCWarning(lcCaptureActions) << "save as failed:" << describeCaptureFailure(failure);
        });
    }
}

// Takes the item by value because the task is suspended while the dialog is open, when a caller's
// reference may be long gone.
QCoro::Task<> UtilitiesCoordinator::runSaveCaptureAs(UtilityCaptureItem item) {
    const QPointer<UtilitiesCoordinator> self(this);
    const QString source = item.url.toLocalFile();
    const QString folder = QDir(d_.settings->storageRoot()).filePath(subfolderOf(item.kind));
    const std::optional<QString> chosen =
        co_await d_.desktop->chooseSaveLocation(QFileInfo(source).fileName(), folder, item.kind);
    // The user may have signed out, or the coordinator may be gone, while the dialog was open. The
    // pointer is tested first because the other tests read members.
    if (!self || !chosen || !d_.account->isSignedIn() || !d_.account->ownerID()) {
        co_return;
    }
    // Choosing the source itself ends quietly, as there is nothing to copy. Paths are made
    // absolute and cleaned first, so "/a/./b.png" and "/a/b.png" count as the same.
    if (QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(source).absoluteFilePath())) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await copyItemSafely(source, *chosen, true);
    } catch (...) {
        failure = std::current_exception();
    }
    // The coordinator can also go away during the copy, and then there is nobody to show the
    // message.
    if (self && failure) {
        self->setMessage(describeCaptureFailure(failure));
    }
}

QCoro::Task<bool> UtilitiesCoordinator::moveCaptureToTrash(UtilityCaptureItem item) {
    const QPointer<UtilitiesCoordinator> self(this);
    if (!requireSignedInOwner()) {
        co_return false;
    }
    std::exception_ptr failure;
    try {
        co_await d_.history->moveToTrash(item);
    } catch (...) {
        failure = std::current_exception();
    }
    // Must come before any use of members after the wait. False here means only that no success
    // can be reported; the move itself may have been done.
    if (!self) {
        co_return false;
    }
    if (failure) {
        setMessage(describeCaptureFailure(failure));
        co_return false;
    }
    co_return true;
}

void UtilitiesCoordinator::removeMissingRecord(const UtilityCaptureItem& item) {
    // A record is dropped only while its file is absent, so one whose file has come back stays in
    // the history.
    if (!requireSignedInOwner() || isCaptureFilePresent(item) || !d_.history->ownerID()) {
        return;
    }
    try {
        d_.history->removeCapture(item, d_.history->historyPath(d_.history->fileRoot()));
    } catch (...) {
        setMessage(describeCaptureFailure(std::current_exception()));
    }
}

}  // namespace brimvale
