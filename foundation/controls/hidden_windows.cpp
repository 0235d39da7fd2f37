#include "foundation/controls/hidden_windows.h"

#include "foundation/controls/work_area_fit.h"
#include "foundation/controls/x11_frame_extents.h"
#include "foundation/controls/x11_stacking.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace brimvale {

void HiddenWindows::hide(QWidget* window) {
    if (kept_.empty()) {
        // Read before the first window goes: the manager lists only the windows it shows.
        stacking_ = x11StackingOrder();
        const std::optional<WId> active = x11ActiveWindow();
        active_ = nullptr;
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (active && each->testAttribute(Qt::WA_WState_Created) && each->winId() == *active) {
                active_ = each;
            }
        }
    }
    // The contents' place, as the X server has it (Qt's idea of a sheet's place was off): the
    // frame around them comes back the same.
    const std::optional<QRect> shown = x11ContentsRect(window);
    const auto listed = std::find(stacking_.begin(), stacking_.end(), window->winId());
    kept_.push_back({window, shown ? shown->topLeft() : window->geometry().topLeft(),
                     listed == stacking_.end() ? -1 : static_cast<int>(listed - stacking_.begin())});
    window->hide();
}

bool HiddenWindows::empty() const {
    return kept_.empty();
}

bool HiddenWindows::anyHidden() const {
    return std::any_of(kept_.begin(), kept_.end(),
                       [](const Kept& kept) { return kept.window && !kept.window->isVisible(); });
}

void HiddenWindows::showAgain() {
    // Bottom first: each window the manager maps goes on top of the ones mapped before it.
    std::stable_sort(kept_.begin(), kept_.end(),
                     [](const Kept& a, const Kept& b) { return a.stacked < b.stacked; });
    std::vector<QWidget*> shownAgain;
    for (const Kept& kept : kept_) {
        QWidget* window = kept.window;
        if (window == nullptr || window->isVisible()) {
            continue;
        }
        // Qt maps a window with a place of its own only once its QWindow was given one; the
        // widget's move alone changes nothing Qt sends when the place is the one it had.
        if (QWindow* handle = window->windowHandle()) {
            handle->setPosition(kept.contentsAt);
        }
        window->move(window->pos() + (kept.contentsAt - window->geometry().topLeft()));
        // The manager hands the keyboard to a window it maps unless told the user has not asked
        // for it (a user time of 0): only the window that had the keyboard takes it again.
        const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        WorkAreaFit::showInPlace(window);
        window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
        shownAgain.push_back(window);
    }
    // A manager that places a window it maps beside the active one rather than on top is told
    // the order again.
    for (QWidget* window : shownAgain) {
        window->raise();
    }
    if (active_ != nullptr &&
        std::find(shownAgain.begin(), shownAgain.end(), active_.data()) != shownAgain.end()) {
        active_->activateWindow();
    }
    kept_.clear();
    stacking_.clear();
    active_ = nullptr;
}

}  // namespace brimvale
