#pragma once

#include "displays/display_relay_choices.h"

#include <QWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace brimvale {

// Asks for `wanted` on the base of `base`, the layout it was computed from.
using DisplayLayoutApply = std::function<void(const DisplayMirrorLayout& wanted, const DisplayMirrorLayout& base)>;

// The card shown instead of the mode controls when there are exactly two displays: separate
// desktops, or both showing one display's desktop, applied as soon as a row is picked. The row
// in force sits on a tinted band.
class DualDisplayChoices : public QWidget {
    Q_OBJECT

public:
    explicit DualDisplayChoices(DisplayLayoutApply apply, QWidget* parent = nullptr);

    void setState(const std::vector<DisplayInfo>& displays, const DisplayMirrorLayout& current);

    // The row of `value` (0: separate desktops); null when there is none.
    QRadioButton* row(std::uint32_t value) const;
    // The band's place in the choices area; empty when no row is in force.
    QRect bandRect() const;
    void pick(std::uint32_t value);

private:
    class Choices;

    DisplayLayoutApply apply_;
    std::vector<DisplayInfo> displays_;
    DisplayMirrorLayout current_;
    Choices* choices_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QButtonGroup* group_ = nullptr;
};

}  // namespace brimvale
