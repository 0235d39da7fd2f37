#pragma once

#include <QAccessible>

class QWidget;

namespace brimvale {

// Makes assistive tools read `widget`, a view of the application's own that Qt reads as a filler
// (a plain widget or a scrolling area that takes the keyboard to move through what it holds), in
// `role`: a terminal's surface as a terminal, a list of rows as a list, a read-only diff as a
// document. Its name, states and children stay Qt's. Called as the widget is made, before its
// name is set (assistive tools ask about it then). Main thread.
void readInRole(QWidget* widget, QAccessible::Role role);

}  // namespace brimvale
