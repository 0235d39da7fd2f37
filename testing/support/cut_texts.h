#pragma once

#include <QStringList>

class QWidget;

namespace brimvale::testing {

// The texts under `root` that the screen cannot show whole: a label on one line wider than the
// room it has, a wrapping label lower than its lines need, a button narrower than its text and
// icon. Only widgets shown within `root` count. Each comes as "<object name>: <text>".
QStringList cutTexts(const QWidget& root);

}  // namespace brimvale::testing
