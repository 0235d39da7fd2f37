#pragma once

#include <QPointer>

#include <vector>

class QWidget;

namespace brimvale {

// The fields of the page around `control` that hold text now.
std::vector<QPointer<QWidget>> filledFieldsAround(const QWidget* control);

// The field nearest around `control` that held text as the control got the keyboard (`filled`)
// and is empty now, first in the focus order of the innermost part that has one, up to its page:
// where a control off for good took the text from, and where the user types next. Null when
// there is none.
QWidget* emptiedFieldNear(const QWidget* control, const std::vector<QPointer<QWidget>>& filled);

}  // namespace brimvale
