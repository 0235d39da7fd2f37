/*
 * Encodes the image first, so an encoding failure leaves neither a file nor a history entry. The
 * bytes then go to the storage folder or, if that throws, to the recovery folder, and the path
 * that worked is filed in the history. The clipboard comes last, so an exception at an earlier
 * step leaves its content as it was.
 */
#include "utilities/screenshot/screenshot_saver.h"

#include "core/atomic_file.h"
#include "foundation/localization/localizer.h"
#include "foundation/localization/sentences_in_a_row.h"
#include "platform/pasteboard/pasteboard.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/model/utility_capture_error.h"

#include <QBuffer>
#include <QDir>

namespace brimvale {

namespace {

const char* const kCouldNotEncode = QT_TRANSLATE_NOOP("Localizable", "Could not encode the screenshot.");

QString localizedDescription(const std::exception& error) {
    if (const auto* capture = dynamic_cast<const UtilityCaptureError*>(&error)) {
        return capture->localizedMessage();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace

ScreenshotSaver::ScreenshotSaver(CaptureHistoryStore& history, Pasteboard& pasteboard)
    : history_(history), pasteboard_(pasteboard) {}

QByteArray ScreenshotSaver::encode(const QImage& image, UtilityImageFormat format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The 90 is for JPEG alone; PNG is lossless and keeps Qt's default setting.
    const bool written = format == UtilityImageFormat::png ? image.save(&buffer, "PNG")
                                                           : image.save(&buffer, "JPEG", 90);
    if (!written || data.isEmpty()) {
        throw UtilityCaptureError(kCouldNotEncode);
    }
    return data;
}

QString ScreenshotSaver::writeInto(const QString& folder, const QByteArray& data, UtilityImageFormat format,
                                   bool edited) {
    // The name is chosen per folder and per attempt, so a retry in the recovery folder does not
    // reuse the path that failed.
    const QString path = history_.uniqueCapturePath(folder,
                                                    edited ? QStringLiteral("Screenshot Edited") : QStringLiteral("Screenshot"),
                                                    format == UtilityImageFormat::png ? QStringLiteral("png")
                                                                                      : QStringLiteral("jpg"));
    AtomicFile::write(path, data);
    return path;
}

SavedScreenshot ScreenshotSaver::save(const QImage& image, UtilityImageFormat format, const QString& storageRoot,
                                      bool edited) {
    const QByteArray data = encode(image, format);
    SavedScreenshot saved;
    QString path;
    // Encoding stays outside the try, because bytes that cannot be made would fail in the recovery
    // folder too. The second writeInto() is not guarded: its exception leaves save().
    try {
        path = writeInto(QDir(storageRoot).filePath(QStringLiteral("Screenshot")), data, format, edited);
    } catch (const std::exception& first) {
        path = writeInto(history_.makeRecoveryFolder(), data, format, edited);
        saved.notice = Localizer::tr("The screenshot is kept in recovery storage. Use Save As to choose another folder.") +
                       QLatin1Char(' ') + localizedDescription(first);
    }
    saved.item = history_.addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(path), image.width(),
                                     image.height(), std::nullopt);
    // addCapture() can return normally with the entry still unwritten, hence this question
    // afterwards. The notice set here replaces a recovery notice from above, but its path still
    // tells where the file went.
    if (history_.isUnwritten(history_.historyPath(history_.fileRoot()))) {
        // The picture is safe; only its line in the history waits for room in the data folder.
        saved.notice = sentencesInARow(
            Localizer::tr("The screenshot is saved as “%@”.", QDir::toNativeSeparators(path)),
            Localizer::tr(
                "Recent captures shows it but cannot keep it yet, because Brimvale’s data folder could not "
                "be written. Free some space on that disk; it is kept as soon as it can be."));
    }
    // PNG bytes are used again as they are. For a JPEG file the PNG is encoded from the image in
    // memory, so the clipboard carries no JPEG losses.
    pasteboard_.writeData({{QStringLiteral("image/png"),
                            format == UtilityImageFormat::png ? data : encode(image, UtilityImageFormat::png)}});
    return saved;
}

}  // namespace brimvale
