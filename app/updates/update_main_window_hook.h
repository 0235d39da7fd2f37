#pragma once

class QWidget;

namespace brimvale::updates {

// Puts the update checks and the update prompt on the main window: the periodic check starts
// when the window is first shown, a check runs each time the window becomes active (the service
// is asked at most once a successful day), and the offer and failure alerts open over it.
// Call once, for the one main window.
void attachToMainWindow(QWidget& mainWindow);

}  // namespace brimvale::updates
