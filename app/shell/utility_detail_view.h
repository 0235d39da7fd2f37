#pragma once

#include "utilities/model/utility_tool.h"

class QWidget;

namespace brimvale {

struct TolmServices;

// The main window's page for one tool of the hubs: the tool's own page, handed the shared
// objects it works with (the utilities coordinator, its input-sharing session and display
// relay, the process-wide downloads model, the office tools). It draws nothing of its own, so
// the page it returns is the tool's. A tool the main window shows through a page of its own
// gets an empty page; a tool whose page is not built here keeps its placeholder. Main thread.
class UtilityDetailView {
public:
    static QWidget* make(UtilityTool tool, const TolmServices& services, QWidget* parent);
};

}  // namespace brimvale
