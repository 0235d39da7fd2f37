#pragma once

class QStackedLayout;
class QWidget;

namespace brimvale {

// The stack of pages `stack` lays out, when it is one (a QStackedWidget's or a QStackedLayout's).
QStackedLayout* pagesOf(const QWidget* stack);

// Whether a part of `window` hands the keyboard on itself now (FocusHandBack::kKeyboardOnItsWay).
bool keyboardOnItsWay(const QWidget* window);

// Whether `control` was in a stack of pages that shows one with no control yet (a recording's
// progress card while the recording starts or is saved): the keyboard's place is the page the
// stack shows next, not a neighbour of the stack's.
bool inStackShowingNoControl(const QWidget* control);

// Whether the keyboard's place waits for its own part as its window is activated, rather than go
// to a neighbour: its control still shows but is off while its page works (Git's Add folder while
// the folder chosen in its dialog is added), or it was in a stack that shows no control yet.
bool waitsForItsPart(const QWidget* control);

}  // namespace brimvale
