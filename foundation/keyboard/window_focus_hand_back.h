#pragma once

#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/held_keys.h"
#include "foundation/keyboard/menu_opened_by_pointer.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class QFocusEvent;
class QKeyEvent;
class QWidget;

namespace brimvale {

class KeysToAClosedWindow;

// One of the window's keyboard rules: when a dialog closes (a sheet, a question, a file dialog), the
// keyboard goes back where it was in the window the dialog was opened over if it was lost there
// meanwhile (the control that opened it made anew, gone or turned off), and that window's page
// keeps its scroll positions; Qt alone gives it to the window's first control then, the sidebar's
// first entry. A window the application hid and shows again (for a capture or a recording) gets
// it back the same way once it is active again, and so does a window whose focused control was
// deleted or turned off with the part around it (Qt leaves its keyboard nowhere then). A control
// turned off for a while (its page busy) is waited for; once the page has settled with it still
// off, the nearest control that stands takes the keyboard. A key or a click of the user's ends
// the wait; so does the program giving the keyboard to a control in the same part. A control that
// turned itself off with no work shown running in its page (Add links once it took the links) is
// off for good: the keyboard goes at once to the field near it that its work emptied, where the
// user types next, else to the nearest control. A key typed while nothing has the keyboard is never lost: it
// goes where the keyboard goes at once, or, while work shown running keeps the keyboard's place, waits and
// goes where the work's end puts the keyboard. After the mouse a keyboard left nowhere stays so. Main thread.
class WindowFocusHandBack : public QObject {
    Q_OBJECT

public:
    explicit WindowFocusHandBack(QObject* parent = nullptr);
    ~WindowFocusHandBack() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control the window's last click was on, when it takes the keyboard and no key came
    // since, and the keyboard is not on it: the dialog now opening over `over` came from it.
    QWidget* openedByAClickOn(QWidget* over) const;
    // The control of `over` that `dialog` says the keyboard goes back to (kKeyboardBackTo), when
    // it takes the keyboard.
    static QWidget* keyboardBackTo(const QWidget* dialog, const QWidget* over);
    // When a wait gives the keyboard back: after a dialog, when it was lost (FocusHandBack::lost);
    // to a window shown again, wherever it is meanwhile; when it was left nowhere, while it is
    // still nowhere.
    // afterTurnedOff: after a dialog opened by a control that turned off as it opened it (a
    // "Choose…" off while its folder dialog shows): only that control counts as given back.
    enum class Kind { afterDialog, afterTurnedOff, shownAgain, leftNowhere };
    struct Waiting {
        FocusHandBack place;
        quint64 turn = 0;
        Kind kind = Kind::afterDialog;
        int ticks = 0;
        // How many controls had been turned on when the wait began, and at the last look.
        quint64 enabledAtStart = 0;
        quint64 enabledLastSeen = 0;
        int quietTicks = 0;
        // Typed meanwhile, in order, for the control that takes the keyboard.
        HeldKeys keys;
    };

    void forget(QObject* window);
    // As `window` is activated, before Qt gives it its focus: a keyboard whose control went or
    // was hidden goes straight to the nearest control around `place`.
    void handOnActivation(QWidget* window, const FocusHandBack& place);
    // As `window` is activated again while the user's mouse left its keyboard nowhere: it stays
    // nowhere.
    void keepNowhereOnActivation(QWidget* window);
    // As a window a dialog was closed over is activated again, before Qt gives it its focus (the
    // control Qt passed the keyboard to, else its first): the place the dialog's end gives back,
    // when it is due and can be given now, so that nothing else is focused on the way.
    void handBackOnReturn(QWidget* window);
    // Tab or Shift+Tab pressed while nothing in `window` has the keyboard (its control turned
    // off or hidden, the page at work) moves from the place the keyboard had, never from the
    // window's first control. True when it was moved.
    bool tabFromNowhere(QWidget* window, QKeyEvent* key);
    // Any other key pressed while nothing in `window` has the keyboard and its place is waited
    // for: given where the keyboard goes now, or held until the work shown running ends. True
    // when the key was taken.
    bool keyWhileNowhere(QWidget* window, const QKeyEvent* key);
    // Where the keyboard goes from `place` as the wait ends: for a control off for good, the
    // field near it that its work emptied; else the nearest control that stands. Null when
    // nothing stands yet.
    QWidget* destination(const FocusHandBack& place) const;
    // A stack's page switch that hands the keyboard to a widget no Tab reaches (the incoming page
    // itself when it has no control yet, a progress card): the keyboard is nowhere instead, and
    // goes to the page the stack shows once that has a control. True when it was taken away.
    bool passOverInterimPage(QWidget* widget, const QFocusEvent* focusIn);
    // A stack's page with the keyboard hidden as the stack shows another: what the program gives
    // the keyboard to meanwhile outside the incoming page (Qt passes it on from the hidden control
    // to the next one) is passed over too, until the switch is over.
    void noteStackSwitch(QWidget* page);
    void endStackSwitch() { switchingStack_ = nullptr; }
    // The keyboard given to a document's view (kShowsADocument) other than by the user's Tab or a
    // click goes into the document where it was: Qt's Tab reason, which the view's page answers
    // with its first control, is given as a plain one instead. True when `focusIn` was replaced.
    bool intoDocument(QObject* watched, QWidget* focused, const QFocusEvent* focusIn);
    // Gives `place` back in its window once it can be, as the cases above say.
    void restore(const FocusHandBack& place, Kind kind);
    void look(QObject* window, quint64 turn);

    // Under each open dialog; the last place in each window; the windows the program hid, until
    // they are active again; what each window waits to be given back.
    std::map<QObject*, std::pair<FocusHandBack, Kind>> open_;
    // What a closed dialog gives back in the window it was over, until that is given.
    std::map<QObject*, std::pair<FocusHandBack, Kind>> returning_;
    std::map<QObject*, FocusHandBack> last_;
    std::set<QObject*> hidden_;
    std::map<QObject*, Waiting> waiting_;
    // The stack in each window whose interim page was passed over, while the keyboard waits for it.
    std::map<QObject*, QPointer<QWidget>> interimStacks_;
    // Windows being activated while nothing near their keyboard's place can take it yet: what Qt
    // then gives the keyboard to goes nowhere, to wait for a control there.
    std::set<QObject*> activatedOverNothing_;
    // Windows whose keyboard the user's mouse left nowhere (a click on a sidebar entry), until
    // something in them has it again.
    std::set<QObject*> nowhereAfterTheMouse_;
    // The control that takes the keyboard which each window's last click was on, while no key
    // came after it: a dialog that click opened gives the keyboard back there.
    std::map<QObject*, QPointer<QWidget>> clicked_;
    // Windows whose keyboard was just left nowhere, until the wait that follows begins.
    std::set<QObject*> leftNowhere_;
    // Windows being activated again while the user's mouse left their keyboard nowhere, while the
    // activation is answered.
    std::set<QObject*> keptNowhere_;
    // The control that last got the keyboard in each window, and the fields of its page that held
    // text then: those its work empties.
    std::map<QObject*, std::pair<QPointer<QWidget>, std::vector<QPointer<QWidget>>>> filledFields_;
    // The stack switching its page now, while it does.
    QPointer<QWidget> switchingStack_;
    quint64 turns_ = 0;
    // While a Tab or Shift+Tab key of the user's is being answered.
    bool tabKeyPressed_ = false;
    // Controls turned on so far, in any window.
    quint64 enabled_ = 0;
    MenuOpenedByPointer menus_;
    std::unique_ptr<KeysToAClosedWindow> strayKeys_;
};

}  // namespace brimvale
