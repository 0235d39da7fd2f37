#include "foundation/controls/hidden_windows.h"

#include "foundation/controls/work_area_fit.h"
#include "foundation/controls/x11_frame_extents.h"

#include <QWindow>

#include <algorithm>
#include <optional>

namespace brimvale {

void HiddenWindows::hide(QWidget* window) {
    // The contents' place, as the X server has it (Qt's idea of a sheet's place was off): the
    // frame around them comes back the same.
    const std::optional<QRect> shown = x11ContentsRect(window);
    kept_.push_back({window, shown ? shown->topLeft() : window->geometry().topLeft()});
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
        WorkAreaFit::showInPlace(window);
    }
    kept_.clear();
}

}  // namespace brimvale
