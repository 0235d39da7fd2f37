#pragma once

namespace brimvale {

class DesktopClipboard;
class FileTransferModel;

// Hands the desktop clipboard every published state of this side's file transfers, so the files
// of an accepted offer reach the clipboard once they have landed. Lasts while both live.
void handFetchedFilesTo(DesktopClipboard& clipboard, FileTransferModel& files);

}  // namespace brimvale
