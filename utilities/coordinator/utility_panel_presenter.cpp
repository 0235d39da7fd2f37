/*
 * Answers each recording confirmation with true at once, showing no panel.
 */
#include "utilities/coordinator/utility_panel_presenter.h"

namespace brimvale {

QCoro::Task<bool> NullUtilityPanelPresenter::confirmRecording(CaptureTarget) {
    co_return true;
}

}  // namespace brimvale
