/*
 * Forwards the item list of each file transfer snapshot to the desktop clipboard through one
 * signal connection.
 */
#include "sharing/clipboard/clipboard_file_handoff.h"

#include "files/window/file_transfer_model.h"
#include "sharing/clipboard/desktop_clipboard.h"

#include <QObject>

namespace brimvale {

void handFetchedFilesTo(DesktopClipboard& clipboard, FileTransferModel& files) {
    // The clipboard is the context object, so the connection ends when either object is destroyed
    // and the captured references are not used afterwards.
    QObject::connect(&files, &FileTransferModel::snapshotChanged, &clipboard,
                     [&clipboard, &files] { clipboard.transfersChanged(files.snapshot().items); });
}

}  // namespace brimvale
