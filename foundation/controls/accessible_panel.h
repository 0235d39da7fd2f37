#pragma once

namespace brimvale {

// Makes assistive tools read a plain widget that takes the keyboard itself (one whose keys act
// for the whole of it: a recording's preparation, where Return starts and Escape cancels) as a
// panel named by its heading, where Qt reads an unnamed filler a screen reader stops on. The
// heading is the widget's accessible name when it has one, else the first shown label inside
// it, read anew each time (so it follows a change of language). Widgets of any control class,
// and those that take no keyboard, keep Qt's reading. Installed once for the application; main
// thread.
void readKeyboardPanelsByTheirHeading();

}  // namespace brimvale
