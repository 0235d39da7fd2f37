#pragma once

#include "foundation/keyboard/tab_stops.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <Qt>

#include <vector>

class QAbstractScrollArea;
class QWidget;

namespace brimvale {

// Where the keyboard was in a part of a window, and how far the scrolling areas around it were
// scrolled, when something took it or made that part anew (a dialog, a page built again in
// another language, a control turned off or hidden by what it did); handBack() gives both back.
// The keyboard goes to the same control if it still stands and takes the keyboard, else to the
// control of the same name made anew in its place, else to the first control of the nearest part
// around it that still has one; never to the window's first widget by accident, and never out of
// a part marked with kKeyboardStaysWithin (the main window's page). In a window that is not
// active this sets the control its window focuses when it is active again.
class FocusHandBack {
public:
    // A widget with this property set to true bounds the search for the nearest control: the
    // keyboard is not handed out of it.
    static constexpr const char* kKeyboardStaysWithin = "brimvaleKeyboardStaysWithin";
    // A shown widget with this property set to true hands its window's keyboard on itself (to a
    // page it is showing): nothing has the keyboard meanwhile, and it is not given back elsewhere.
    static constexpr const char* kKeyboardOnItsWay = "brimvaleKeyboardOnItsWay";
    // A control with this property set to true shows on its own face that its work runs (a
    // refresh button's spinner): turned off meanwhile, it gets the keyboard back once it is on.
    static constexpr const char* kShowsItsWorkRunning = "brimvaleShowsItsWorkRunning";
    // A widget with this property set to true shows a document the user types into (an office
    // page, the whiteboard, a note, the shell of a terminal): its page's typing surface. The
    // keyboard given to it in any way but the user's Tab or a click goes into the document where
    // the user left it, through its invokable enterDocument() when it has one; Tab (the property kEnteredByTab set while the widget enters itself again
    // for a Tab) and a click go where they go in the page, its toolbar's buttons among them.
    static constexpr const char* kShowsADocument = "brimvaleShowsADocument";
    // A dialog with this property (a QObject* to a control of the window it opens over) gives the
    // keyboard back to that control as it closes, whatever had it as it opened: Git's question
    // before leaving an edited file, asked from a click in the file tree, gives it back to the
    // editor at its caret, where Keep Editing says the user goes on.
    static constexpr const char* kKeyboardBackTo = "brimvaleKeyboardBackTo";
    static constexpr const char* kEnteredByTab = "brimvaleEnteredByTab";

    // Reads the keyboard's place within `area` now: the focused control, or while another window
    // has the keyboard, the control `area`'s window will focus. Nothing when it is elsewhere.
    explicit FocusHandBack(QWidget* area);

    // Whether the keyboard was in the area.
    bool holds() const { return !ancestors_.empty(); }
    // The control that had the keyboard while it still stands.
    QWidget* focused() const { return focused_.data(); }
    // The window of that control.
    QWidget* window() const { return window_.data(); }
    // Whether the keyboard has been lost from its place since: the window's focus is nowhere or
    // on nothing usable; or its control no longer takes the keyboard and the focus is not inside
    // the part around it; or its control takes it again but the focus left the part marked with
    // kKeyboardStaysWithin around it while that shows (Qt gave it to the window's first control).
    bool lost() const;
    // Gives the keyboard and the scroll positions back; what it gave the keyboard to, or null.
    // `replacement` stands in for the area when that was made anew (and nothing around the
    // control stands): the control of the same name, or its first control, is looked for there.
    QWidget* handBack(QWidget* replacement = nullptr) const;
    // Gives the keyboard to the control of the same name in `replacement`, else to its first
    // control, while the part it was in still stands (about to be replaced by `replacement`), and
    // the scroll positions back; what it gave the keyboard to, or null. In a window that is not
    // active, a control of the same name that is off for now keeps the place: the window's
    // keyboard waits nowhere, and that control is returned.
    QWidget* handOver(QWidget* replacement) const;

    // The nearest control that takes the keyboard now around where it was (the control itself
    // when it still does), without giving it; null when none does.
    QWidget* nearest(QWidget* replacement = nullptr) const;

    // The control of the same name made anew in the nearest part that still stands when it is
    // off for now (the control itself is gone or off); null otherwise.
    QWidget* madeAnewOff() const;

private:
    QWidget* inPart(QWidget* part) const;
    // A control of the same name in `part`, other than the control itself, that is off for now.
    QWidget* offInPart(QWidget* part) const;
    QWidget* giveTo(QWidget* target) const;

    struct Scrolled {
        QPointer<QAbstractScrollArea> area;
        int value = 0;
    };

    QWidget* holder(QWidget* replacement) const;

    QPointer<QWidget> window_;
    QPointer<QWidget> focused_;
    QString name_;
    // Around the control, innermost first, up to the area.
    std::vector<QPointer<QWidget>> ancestors_;
    // The vertical positions of the scrolling areas around the control, innermost first.
    std::vector<Scrolled> scrolled_;
};

// Puts `replacement` in the place of `old` in the layout that holds `old`, shows it, and deletes
// `old`. When the keyboard was in `old` it goes straight to the control of the same name in
// `replacement`, else to its first control, before `old` goes: Qt would pass it on from the hidden
// part to whatever comes next in the window (the sidebar's first entry), and a key pressed
// meanwhile would land there. Main thread.
void replaceKeepingKeyboard(QWidget* old, QWidget* replacement);

}  // namespace brimvale
