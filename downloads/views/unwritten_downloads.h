#pragma once

namespace brimvale {

class DownloadsModel;

// Holds `model` in the unwritten stores while a write of its queue or settings has failed, so
// that they are written again every few seconds and the quit asks about them while they cannot
// be. Main thread; lasts as long as the model.
void askAboutUnwrittenDownloads(DownloadsModel& model);

}  // namespace brimvale
