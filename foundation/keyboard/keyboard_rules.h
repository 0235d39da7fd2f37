#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace brimvale {

// The window's keyboard rules, run in one stated order. Each rule is an object of its own (its
// class and file say what it does); instead of installing itself on the application, where Qt
// would run the rules in the reverse of the order they happened to be installed, it joins the one
// application-wide filter here at its place below. Every event then meets the rules in that order,
// and the first rule that takes an event ends its way through them. A rule leaves when it is
// destroyed, or earlier by leave(). The filter is made and installed on the application at the
// first join, once. Main thread.
class KeyboardRules : public QObject {
    Q_OBJECT

public:
    // The order the rules run in, first to last. Where two of them would act on one event, the
    // earlier one decides.
    enum class Rule {
        // ModalKeepsTheKeyboard: takes no event; first, so that a window a dialog blocks hands
        // its activation on before any rule acts on it.
        modalKeepsTheKeyboard,
        // KeysWhileADialogOpens's second place: the screen reader bridge's copy of a key typed
        // before a dialog showed, which the dialog blocks now, is taken for the dialog before any
        // rule would hold it for the window under it.
        keysBehindAnOpeningDialog,
        // KeysTypedAheadOfAQuestion: keys typed before a question could be read are kept out of
        // it, before any rule would press one of its buttons with them.
        keysTypedAheadOfAQuestion,
        // KeysWhileAPopoverOpens: keys typed as a popover opens wait for its field, and those
        // typed meanwhile behind them, before any rule acts on one of them in the popover.
        keysWhileAPopoverOpens,
        keysOnTheWayIn,           // KeysHeldOnTheWayIn, while it gives keys held on the way into a page
        pageOwn,                  // a shown page's own filter: Git's clicks that refresh
        currentTabWithKeyboard,   // CurrentTabWithKeyboard
        // TableTabThroughCells as the keyboard comes into a table: before the list's current
        // item is given back, so that Tab lands on the first cell and Shift+Tab on the last.
        tableTabEnters,
        currentItemWithKeyboard,  // CurrentItemWithKeyboard
        scrollAreaTabStops,       // ScrollAreaTabStops
        // The keeper's MenuOpenedByPointer, before its KeysToAClosedWindow: a key that reaches a
        // menu just closed goes on at once, in its place among the next, instead of being held.
        menuOpenedByPointer,
        keysToAClosedWindow,      // the keeper's KeysToAClosedWindow
        keeper,                   // WindowFocusHandBack: its hand-backs and held keys
        focusRing,                // FocusRing
        // The controls' own ways with keys that the window's model decides instead, after the
        // ring has seen the key press: TableTabThroughCells, TextBoxTabMovesOn and
        // ClosedChoiceKeepsItsValue.
        tableTabThroughCells,
        textBoxTabMovesOn,
        closedChoiceKeepsItsValue,
        // KeysWhileADialogOpens, before ReturnPressesButtons: it sees the key that presses a
        // button at the button, and takes no event (what it takes, it takes from the window
        // system before any rule).
        keysWhileADialogOpens,
        returnPressesButtons,     // ReturnPressesButtons
        editorFocusEscape,        // EditorFocusEscape
        pasteOfAnEmptyClipboard,  // PasteOfAnEmptyClipboard
    };

    using Filter = std::function<bool(QObject* watched, QEvent* event)>;

    // `rule` takes its place in the order; `filter` (by default the rule's own eventFilter) is
    // called with each event while `rule` stands. True from `filter` takes the event. A rule may
    // join at several places with a filter for each. Joined again at the same place, it stands
    // there once.
    static void join(Rule place, QObject* rule, Filter filter = {});
    // `rule` no longer sees events, at any of its places.
    static void leave(QObject* rule);

    // The widget that has the keyboard, when `watched` is that widget, else null. Told by address
    // before anything is called on `watched`: keys and focus also reach the web views' scene
    // items, whose classes carry no type information for a cast or the sanitizer's checks. Every
    // rule that casts what a key or a focus change reaches asks here first.
    static QWidget* focusedWidgetReached(QObject* watched);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Joined {
        Rule place;
        QPointer<QObject> rule;
        Filter filter;
    };

    explicit KeyboardRules(QObject* parent);
    static KeyboardRules* installed();
    void add(Joined joined);
    void settle();

    // In the order they run; of two rules at one place, the one joined last runs first, as Qt ran
    // the filter installed last first.
    std::vector<Joined> rules_;
    // Joined while an event is on its way through the rules: they see the next event.
    std::vector<Joined> joining_;
    // How many events are on their way through the rules now (a rule may send one of its own).
    int depth_ = 0;
    bool left_ = false;
};

}  // namespace brimvale
