#pragma once

namespace brimvale {

// Holds every settings file (UserDefaults) whose write failed in the unwritten stores, as
// "Settings", until its changes are written: tried again every few seconds and asked about at
// the quit. Called at the start, before other threads use the settings; calling it again changes
// nothing.
void askAboutUnwrittenSettings();

}  // namespace brimvale
