#pragma once

#include "utilities/model/recording_types.h"
#include "utilities/model/utility_capture_item.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace brimvale {

class CaptureHistoryStore;
class Pasteboard;

// What a saved screenshot left behind: its history entry, and the notice for the coordinator's
// status line when it had to go to the recovery folder or its history entry is in memory only.
struct SavedScreenshot {
    UtilityCaptureItem item;
    std::optional<QString> notice;
};

// Saves one screenshot: encodes it, names it in the storage folder's "Screenshot" folder (or,
// when that cannot be written, in the recovery folder), writes it atomically, files it in the
// history and puts it on the clipboard as PNG, whatever the file's format. Main thread.
class ScreenshotSaver {
public:
    ScreenshotSaver(CaptureHistoryStore& history, Pasteboard& pasteboard);

    // Throws UtilityCaptureError "Could not encode the screenshot.", the recovery folder's
    // failure, or the history's other than a write it keeps for later; a file written before the
    // history failed stays.
    SavedScreenshot save(const QImage& image, UtilityImageFormat format, const QString& storageRoot, bool edited);

    // PNG, or JPEG at quality 90; throws UtilityCaptureError when no data results.
    static QByteArray encode(const QImage& image, UtilityImageFormat format);

private:
    QString writeInto(const QString& folder, const QByteArray& data, UtilityImageFormat format, bool edited);

    CaptureHistoryStore& history_;
    Pasteboard& pasteboard_;
};

}  // namespace brimvale
