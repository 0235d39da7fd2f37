#pragma once

class QWidget;

namespace brimvale {

// Does at once what the event loop still has to do to place `widget` where it shows: the styles
// of parts just made, the layouts asked for, and the scroll bars those call for around it. A part
// just shown or hidden is otherwise placed only as the loop turns, and a control given the
// keyboard before that is read out by assistive tools where it no longer is. Main thread.
void layOutNow(QWidget* widget);

}  // namespace brimvale
