#pragma once

class QWidget;

namespace brimvale {

// Makes assistive tools read `widget`, a control drawn on a plain widget that is pressed like a
// button (a large card with a clicked() signal), as a button: its role, its accessible name, and
// a press action that emits its clicked() signal. Qt reads a plain widget as a filler. Called
// as the widget is made, before its name is set (assistive tools ask about it then). Main thread.
void readAsButton(QWidget* widget);

}  // namespace brimvale
