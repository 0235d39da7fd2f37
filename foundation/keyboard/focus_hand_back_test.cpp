#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/window_focus_hand_back.h"

#include "foundation/keyboard/focus_ring.h"
#include "testing/support/wait_until.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

using testing::waitUntil;

// A window as the main window stands: a sidebar whose first entry comes first in the focus order,
// then a page (the part the keyboard stays in) with a form of a field and a button in a box, and
// a toolbar of two buttons.
struct Window {
    QWidget window;
    QPushButton* entry;
    QWidget* page;
    QWidget* form;
    QLineEdit* field;
    QPushButton* commit;
    QWidget* toolbar;
    QPushButton* picker;
    QPushButton* branch;

    Window() {
        auto* layout = new QVBoxLayout(&window);
        entry = new QPushButton(QStringLiteral("Remote devices"));
        entry->setObjectName(QStringLiteral("controlNavigation"));
        layout->addWidget(entry);
        page = new QWidget;
        page->setProperty(FocusHandBack::kKeyboardStaysWithin, true);
        layout->addWidget(page);
        auto* inPage = new QVBoxLayout(page);
        toolbar = new QWidget;
        auto* bar = new QVBoxLayout(toolbar);
        picker = new QPushButton(QStringLiteral("main"));
        picker->setObjectName(QStringLiteral("picker"));
        branch = new QPushButton(QStringLiteral("New branch"));
        branch->setObjectName(QStringLiteral("newBranch"));
        bar->addWidget(picker);
        bar->addWidget(branch);
        inPage->addWidget(toolbar);
        form = new QWidget;
        auto* fields = new QVBoxLayout(form);
        field = new QLineEdit;
        field->setObjectName(QStringLiteral("message"));
        commit = new QPushButton(QStringLiteral("Commit"));
        commit->setObjectName(QStringLiteral("commit"));
        fields->addWidget(field);
        fields->addWidget(commit);
        inPage->addWidget(form);
    }
};

// A busy bar with no end to show on the window's page, hidden until its work runs.
QProgressBar* addBusyBar(Window& w) {
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->hide();
    w.page->layout()->addWidget(busy);
    return busy;
}

// Gives `widget` the keyboard in its shown, active window, the keyboard in use.
::testing::AssertionResult focus(QWidget* widget) {
    QWidget* window = widget->window();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        return ::testing::AssertionFailure() << "the window did not become active";
    }
    QTest::keyClick(window, Qt::Key_Shift);
    widget->setFocus(Qt::TabFocusReason);
    if (!waitUntil([widget] { return widget->hasFocus(); })) {
        return ::testing::AssertionFailure() << "no focus";
    }
    return ::testing::AssertionSuccess();
}

// The name of every control the keyboard moves to while it lives, in order.
struct FocusStops {
    std::vector<std::string> names;
    QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget* now) {
            if (now != nullptr) {
                names.push_back(now->objectName().toStdString());
            }
        });
    FocusStops() = default;
    FocusStops(const FocusStops&) = delete;
    FocusStops& operator=(const FocusStops&) = delete;
    ~FocusStops() { QObject::disconnect(watch); }
};

std::string focusedName() {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused->objectName().toStdString() : std::string("nothing");
}

// Whether the keyboard reaches `control`, with no stop on another control since `stops` began.
::testing::AssertionResult reachedStraight(QWidget* control, const FocusStops& stops) {
    if (!waitUntil([control] { return control->hasFocus(); })) {
        return ::testing::AssertionFailure() << "it is on " << focusedName();
    }
    const std::string name = control->objectName().toStdString();
    if (!std::all_of(stops.names.begin(), stops.names.end(),
                     [&](const std::string& one) { return one == name; })) {
        return ::testing::AssertionFailure()
               << "the keyboard went to " << ::testing::PrintToString(stops.names);
    }
    return ::testing::AssertionSuccess();
}

// What takes the control that has the keyboard away, in the ways pages do it: the keyboard never
// ends on the sidebar's first entry, and goes back to the control when it comes back.
TEST(WindowFocusHandBack, AControlThatGoesOrTurnsOffHandsTheKeyboardToTheNearestThatStands) {
    FocusRing ring;  // tells the keyboard's use from the mouse's
    WindowFocusHandBack handBack;
    struct Case {
        const char* why;
        std::function<QWidget*(Window&)> focused;
        // Takes the control away; what the page does once its work is over.
        std::function<void(Window&)> takeAway;
        std::function<void(Window&)> workDone;
        const char* lands;
    };
    const Case cases[] = {
        {"the toolbar turned off while its page works, and on again", [](Window& w) { return w.branch; },
         [](Window& w) { w.toolbar->setEnabled(false); }, [](Window& w) { w.toolbar->setEnabled(true); },
         "newBranch"},
        {"the form turned off while it commits; the commit button stays off after",
         [](Window& w) { return w.commit; }, [](Window& w) { w.form->setEnabled(false); },
         [](Window& w) {
             w.form->setEnabled(true);
             w.commit->setEnabled(false);
         },
         "message"},
        {"the focused button deleted", [](Window& w) { return w.commit; }, [](Window& w) { delete w.commit; },
         [](Window&) {}, "message"},
        {"its whole form deleted", [](Window& w) { return w.field; }, [](Window& w) { delete w.form; },
         [](Window&) {}, "picker"},
    };
    for (const Case& c : cases) {
        Window w;
        w.window.resize(300, 300);
        ASSERT_TRUE(focus(c.focused(w))) << c.why;
        c.takeAway(w);
        QTest::qWait(100);  // the page at work
        EXPECT_NE(focusedName(), "controlNavigation") << c.why << ": the sidebar took it meanwhile";
        c.workDone(w);
        EXPECT_TRUE(waitUntil([&] { return focusedName() == c.lands; }))
            << c.why << ": it is on " << focusedName();
    }
}

// A control turned off and hidden for work its part shows running (the sign-in code while it is
// checked, a busy bar beside it) is waited for as long as the work runs, not handed to a neighbour at once:
// the keyboard moves once, where the work's end puts it.
TEST(WindowFocusHandBack, AControlTakenAwayForWorkShownRunningIsWaitedForUntilTheWorkEnds) {
    FocusRing ring;
    WindowFocusHandBack handBack;
    const struct Case {
        const char* why;
        // What the page does as the work ends, the busy bar hidden.
        std::function<void(Window&)> ends;
        const char* lands;
    } cases[] = {
        {"refused: the form shows again",
         [](Window& w) {
             w.form->setEnabled(true);
             w.form->show();
         },
         "message"},
        {"done: the program gives the keyboard on",
         [](Window& w) { w.branch->setFocus(Qt::OtherFocusReason); }, "newBranch"},
        {"done, the form gone for good: the nearest that stands", [](Window&) {}, "picker"},
    };
    for (const Case& c : cases) {
        Window w;
        QProgressBar* busy = addBusyBar(w);
        w.window.resize(300, 300);
        ASSERT_TRUE(focus(w.field)) << c.why;
        const FocusStops stops;
        busy->show();
        w.form->setEnabled(false);
        w.form->hide();
        QTest::qWait(1000);  // the work, slow on a loaded machine
        EXPECT_TRUE(stops.names.empty())
            << c.why << ": the keyboard went to " << stops.names.front() << " meanwhile";
        busy->hide();
        c.ends(w);
        EXPECT_TRUE(waitUntil([&] { return focusedName() == c.lands; }))
            << c.why << ": it is on " << focusedName();
        EXPECT_EQ(stops.names, std::vector<std::string>{c.lands}) << c.why;
    }
}

// A button turned off while its own face shows its work running (a refresh's spinner) keeps its
// place while the page goes on changing around it, and has the keyboard back once it is on: the
// keyboard never goes to a neighbour meanwhile.
TEST(WindowFocusHandBack, AButtonOffWhileItShowsItsWorkRunningGetsTheKeyboardBack) {
    FocusRing ring;
    WindowFocusHandBack handBack;
    Window w;
    w.window.resize(300, 300);
    w.field->setEnabled(false);
    ASSERT_TRUE(focus(w.branch));
    const FocusStops stops;
    // Turned off with its bar, as a page turns its header off while it refreshes.
    w.branch->setProperty(FocusHandBack::kShowsItsWorkRunning, true);
    w.toolbar->setEnabled(false);
    QTest::qWait(100);
    w.field->setEnabled(true);  // the page goes on: something else turns on meanwhile
    QTest::qWait(1000);         // the refresh, slow on a loaded machine
    EXPECT_TRUE(stops.names.empty()) << "the keyboard went to " << stops.names.front() << " meanwhile";
    w.branch->setProperty(FocusHandBack::kShowsItsWorkRunning, false);
    w.toolbar->setEnabled(true);
    EXPECT_TRUE(waitUntil([&] { return focusedName() == "newBranch"; })) << "it is on " << focusedName();
    EXPECT_EQ(stops.names, std::vector<std::string>{"newBranch"});
}

// A stack whose page with the keyboard gives way to one with no control yet (a progress card while
// work is saved), then to one with controls: QStackedLayout hands the keyboard to the card itself
// on the way, which a screen reader announces. The keyboard goes from the button straight to the
// last page's control (the one it last had there, else its first), with no stop between; the
// user's Tab meanwhile still moves from the button's place.
TEST(WindowFocusHandBack, AStacksInterimPageIsNoStopOnTheKeyboardsWay) {
    FocusRing ring;
    WindowFocusHandBack handBack;
    for (const bool remembered : {false, true}) {
        Window w;
        w.window.resize(300, 300);
        auto* stack = new QStackedWidget;
        w.form->layout()->addWidget(stack);
        // The page the keyboard leaves holds its control: hidden, Qt passes the keyboard on from it
        // to the window's next control (the sidebar's entry, past the end of the page).
        auto* controls = new QWidget;
        auto* stop = new QPushButton(QStringLiteral("Stop"), controls);
        stop->setObjectName(QStringLiteral("stop"));
        (new QVBoxLayout(controls))->addWidget(stop);
        auto* card = new QWidget;
        card->setObjectName(QStringLiteral("progress"));
        auto* cards = new QWidget;
        auto* row = new QVBoxLayout(cards);
        auto* area = new QPushButton(QStringLiteral("Record area"));
        area->setObjectName(QStringLiteral("area"));
        auto* display = new QPushButton(QStringLiteral("Record display"));
        display->setObjectName(QStringLiteral("display"));
        row->addWidget(area);
        row->addWidget(display);
        stack->addWidget(cards);
        stack->addWidget(card);
        stack->addWidget(controls);
        ASSERT_TRUE(focus(remembered ? static_cast<QWidget*>(display) : w.field));
        stack->setCurrentWidget(controls);
        ASSERT_TRUE(focus(stop));
        QStringList trail;
        const QMetaObject::Connection watch =
            QObject::connect(qApp, &QApplication::focusChanged, [&trail](QWidget*, QWidget* now) {
                if (now != nullptr) {
                    trail.push_back(now->objectName());
                }
            });
        stack->setCurrentWidget(card);
        QTest::qWait(200);  // saving
        EXPECT_EQ(QApplication::focusWidget(), nullptr) << "the keyboard is on " << focusedName();
        stack->setCurrentWidget(cards);
        const char* lands = remembered ? "display" : "area";
        EXPECT_TRUE(waitUntil([&] { return focusedName() == lands; })) << "it is on " << focusedName();
        QObject::disconnect(watch);
        EXPECT_EQ(trail.join(QStringLiteral(" → ")).toStdString(), lands);
    }
}

// The window comes back (a recording's preparation closed over it) after its keyboard's control
// was hidden with the part that held it, nothing near it yet to take the keyboard: it never lands
// on the sidebar's first entry, and goes to the part's control once it shows.
TEST(WindowFocusHandBack, AWindowActivatedWhileNothingNearItsPlaceStandsKeepsTheKeyboardOffTheSidebar) {
    FocusRing ring;
    WindowFocusHandBack handBack;
    // The recording's page: its settings, then the progress card in their place, whose Stop shows
    // a moment after the recording starts.
    Window w;
    w.window.resize(300, 300);
    w.page->hide();
    auto* recording = new QWidget;
    recording->setProperty(FocusHandBack::kKeyboardStaysWithin, true);
    w.window.layout()->addWidget(recording);
    auto* parts = new QVBoxLayout(recording);
    auto* settings = new QWidget;
    auto* audio = new QPushButton(QStringLiteral("System audio"), settings);
    audio->setObjectName(QStringLiteral("audio"));
    (new QVBoxLayout(settings))->addWidget(audio);
    auto* card = new QWidget;
    auto* stop = new QPushButton(QStringLiteral("Stop"), card);
    stop->setObjectName(QStringLiteral("stop"));
    (new QVBoxLayout(card))->addWidget(stop);
    stop->hide();
    card->hide();
    parts->addWidget(settings);
    parts->addWidget(card);
    ASSERT_TRUE(focus(audio));
    QWidget panel;
    panel.setObjectName(QStringLiteral("panel"));
    panel.resize(100, 100);
    panel.show();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    settings->hide();
    card->show();
    FocusStops stops;
    panel.hide();
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    stop->show();
    EXPECT_TRUE(waitUntil([&] { return stop->hasFocus(); })) << "it is on " << focusedName();
    EXPECT_TRUE(std::all_of(stops.names.begin(), stops.names.end(), [](const std::string& name) {
        return name == "stop";
    })) << "the keyboard went to " << ::testing::PrintToString(stops.names);
}

// The window comes back (a recording's preparation closed over it) while the stack its keyboard's
// control was in shows a page with no control yet (the progress card), a neighbour of the stack
// standing (a recent recording's thumbnail): the keyboard goes to the page the stack shows next
// (its Pause), never to the neighbour on the way.
TEST(WindowFocusHandBack, AWindowActivatedWhileItsStackShowsNoControlWaitsForTheStacksNextPage) {
    FocusRing ring;
    WindowFocusHandBack handBack;
    Window w;
    w.window.resize(300, 400);
    w.page->hide();
    auto* recording = new QWidget;
    recording->setProperty(FocusHandBack::kKeyboardStaysWithin, true);
    w.window.layout()->addWidget(recording);
    auto* column = new QVBoxLayout(recording);
    auto* stack = new QStackedWidget;
    auto* cards = new QWidget;
    auto* display = new QPushButton(QStringLiteral("Record display"), cards);
    display->setObjectName(QStringLiteral("display"));
    (new QVBoxLayout(cards))->addWidget(display);
    auto* progress = new QWidget;
    auto* controls = new QWidget;
    auto* pause = new QPushButton(QStringLiteral("Pause"), controls);
    pause->setObjectName(QStringLiteral("pause"));
    (new QVBoxLayout(controls))->addWidget(pause);
    stack->addWidget(cards);
    stack->addWidget(progress);
    stack->addWidget(controls);
    column->addWidget(stack);
    auto* thumbnail = new QPushButton(QStringLiteral("Open recording"));
    thumbnail->setObjectName(QStringLiteral("thumbnail"));
    column->addWidget(thumbnail);
    ASSERT_TRUE(focus(display));
    stack->setCurrentWidget(progress);
    QWidget panel;
    panel.setObjectName(QStringLiteral("panel"));
    panel.resize(100, 100);
    panel.show();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    FocusStops stops;
    panel.hide();
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    // The recording runs a moment after its window came back.
    QTimer::singleShot(150, stack, [stack, controls] { stack->setCurrentWidget(controls); });
    EXPECT_TRUE(reachedStraight(pause, stops));
}

// A dialog answered with work that turns off the control that opened it (Add folder while the
// folder is added) and the part around it: as the window is activated again the keyboard goes to
// no neighbour that stands (the tab bar below), and back to the control once it is on again; or,
// when the page says it hands the keyboard on itself (the repository it opens), to the control
// the page gives it once the work is over, not back to the control first.
TEST(WindowFocusHandBack, AWindowActivatedWhileItsControlIsOffForWorkWaitsForIt) {
    struct Case {
        const char* why;
        bool pageHandsItOn;
        const char* lands;
    };
    for (const Case& c : {Case{"back to the control", false, "newBranch"},
                          Case{"the page hands it on itself", true, "commit"}}) {
        SCOPED_TRACE(c.why);
        FocusRing ring;
        WindowFocusHandBack handBack;
        Window w;
        w.window.resize(300, 400);
        auto* tabs = new QPushButton(QStringLiteral("Changes"));
        tabs->setObjectName(QStringLiteral("tabs"));
        w.page->layout()->addWidget(tabs);
        ASSERT_TRUE(focus(w.branch));
        QDialog folders(&w.window);
        folders.setObjectName(QStringLiteral("folders"));
        folders.resize(100, 100);
        folders.show();
        folders.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &folders; }));
        FocusStops stops;
        folders.hide();
        // The answer's work starts before the window system activates the window again.
        w.page->setProperty(FocusHandBack::kKeyboardOnItsWay, c.pageHandsItOn);
        w.toolbar->setEnabled(false);
        w.form->setEnabled(false);
        QApplication::setActiveWindow(&w.window);
        w.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        // The controls come back on; the page's work goes on a while after (the repository read).
        QTimer::singleShot(150, w.toolbar, [&w] {
            w.toolbar->setEnabled(true);
            w.form->setEnabled(true);
        });
        QTimer::singleShot(450, w.page, [&w, &c] {
            if (c.pageHandsItOn) {
                w.page->setProperty(FocusHandBack::kKeyboardOnItsWay, false);
                w.commit->setFocus(Qt::OtherFocusReason);
            }
        });
        EXPECT_TRUE(reachedStraight(c.pageHandsItOn ? w.commit : w.branch, stops)) << c.lands;
        // Until the page's work is over.
        EXPECT_TRUE(waitUntil([&] { return !w.page->property(FocusHandBack::kKeyboardOnItsWay).toBool(); }));
        EXPECT_TRUE(reachedStraight(c.pageHandsItOn ? w.commit : w.branch, stops));
    }
}

// A key or a click of the user's while the control is off ends the wait: the keyboard stays where
// the user put it.
TEST(WindowFocusHandBack, TheUsersOwnChoiceEndsTheWait) {
    FocusRing ring;
    WindowFocusHandBack handBack;
    Window w;
    w.window.resize(300, 300);
    ASSERT_TRUE(focus(w.branch));
    w.toolbar->setEnabled(false);
    QTest::qWait(100);
    QTest::mouseClick(w.field, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return w.field->hasFocus(); }));
    w.toolbar->setEnabled(true);
    QTest::qWait(400);
    EXPECT_EQ(focusedName(), "message");
}

// Tab and Shift+Tab pressed while nothing has the keyboard, its control turned off with the part
// around it, move from that control's place, not from the window's first control.
TEST(WindowFocusHandBack, TabWhileNothingHasTheKeyboardMovesFromItsPlace) {
    FocusRing ring;
    WindowFocusHandBack handBack;
    for (const bool backwards : {false, true}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QPushButton(QStringLiteral("First"));
        first->setObjectName(QStringLiteral("first"));
        auto* box = new QWidget;
        auto* inBox = new QVBoxLayout(box);
        auto* fetch = new QPushButton(QStringLiteral("Fetch"));
        inBox->addWidget(new QPushButton(QStringLiteral("Pull")));
        inBox->addWidget(fetch);
        auto* after = new QPushButton(QStringLiteral("After"));
        after->setObjectName(QStringLiteral("after"));
        auto* before = new QPushButton(QStringLiteral("Before"));
        before->setObjectName(QStringLiteral("before"));
        layout->addWidget(first);
        layout->addWidget(before);
        layout->addWidget(box);
        layout->addWidget(after);
        window.resize(200, 200);
        ASSERT_TRUE(focus(fetch));
        box->setEnabled(false);
        ASSERT_EQ(window.focusWidget(), nullptr) << "Qt kept the keyboard somewhere";
        QTest::keyClick(&window, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(focusedName(), backwards ? "before" : "after") << (backwards ? "Shift+Tab" : "Tab");
    }
}

// A control that turns off as it opens a dialog ("Choose…" while its folder dialog shows) gets
// the keyboard back once the dialog is answered and it is on again, not the control Qt passed the
// keyboard to meanwhile. When the sheet's other controls turn off with it (its form while the
// dialog shows), Qt leaves the sheet's keyboard nowhere, and activated again the sheet would give
// it to its first control, the field, before anything could hand it back: screen readers would
// announce the field first.
TEST(WindowFocusHandBack, AControlOffWhileItsDialogShowsGetsTheKeyboardBack) {
    struct Case {
        const char* why;
        bool formOffToo;
    };
    for (const Case& c : {Case{"Qt passes the keyboard on to the field", false},
                          Case{"the form off too: Qt leaves the keyboard nowhere", true}}) {
        SCOPED_TRACE(c.why);
        FocusRing ring;
        WindowFocusHandBack handBack;
        QDialog sheet;
        auto* layout = new QVBoxLayout(&sheet);
        auto* form = new QWidget;
        auto* fields = new QVBoxLayout(form);
        auto* field = new QLineEdit;
        field->setObjectName(QStringLiteral("url"));
        fields->addWidget(field);
        auto* choose = new QPushButton(QStringLiteral("Choose…"));
        choose->setObjectName(QStringLiteral("choose"));
        layout->addWidget(form);
        layout->addWidget(choose);
        sheet.resize(200, 100);
        ASSERT_TRUE(focus(choose));
        form->setEnabled(!c.formOffToo);
        choose->setEnabled(false);
        QDialog folders(&sheet);
        folders.show();
        // Active itself, not only by sharing its sheet's activation, as the window manager makes it.
        folders.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &folders; }));
        const FocusStops stops;
        folders.hide();
        // As the sheet does once the dialog has answered, before the window system activates it.
        form->setEnabled(true);
        choose->setEnabled(true);
        // The window manager activates the sheet again in its own time, which a loaded machine can
        // put off past the wait; the keyboard's place within the sheet is what is judged here. Its
        // activation may come before anything the dialog's end set off has run: here at once.
        QApplication::setActiveWindow(&sheet);
        sheet.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        EXPECT_TRUE(waitUntil([&] { return focusedName() == "choose"; })) << "it is on " << focusedName();
        // Straight there: the field Qt passed the keyboard to is no stop on the way back (the window
        // system activating the sheet once more may give "Choose…" its keyboard twice).
        EXPECT_TRUE(std::all_of(stops.names.begin(), stops.names.end(), [](const std::string& name) {
            return name == "choose";
        })) << ::testing::PrintToString(stops.names);
    }
}

// The window's page as the shell keeps it: a control that turns off while it has the keyboard
// leaves it nowhere (Qt would pass it on to the next control, past the page's end the sidebar),
// for the keeper to give back.
class ShellPage : public QWidget {
protected:
    bool focusNextPrevChild(bool next) override {
        QWidget* focused = window()->focusWidget();
        if (focused != nullptr && isAncestorOf(focused) && focused->isVisible() && !focused->isEnabled()) {
            focused->clearFocus();
            return true;
        }
        return QWidget::focusNextPrevChild(next);
    }
};

// Keys as the window system hands them, through the window: to the control with the keyboard,
// else to the window itself.
void typeIntoWindow(QWidget* window, const QString& text) {
    for (const QChar character : text) {
        QTest::keyClick(window->windowHandle(), character.toLatin1());
    }
}

// What reaches a control as typed text, in order.
class TypedInto : public QObject {
public:
    explicit TypedInto(QWidget* control) { control->installEventFilter(this); }
    QString text;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            text += static_cast<QKeyEvent*>(event)->text();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The input pane of a page: Open, Paste and Clear over the text they work on, and a button past
// it. Clear empties the field and is off while there is nothing to clear, for good: the keyboard
// goes at once to the field, where the user types next, never to the row's first button, and
// what is typed at once lands there, in order. A button off for good that emptied no field (a
// pull with nothing left to pull) gives it to the nearest control, not to a field that was empty
// already.
TEST(WindowFocusHandBack, AButtonOffForGoodGivesTheKeyboardAtOnceToTheFieldItEmptied) {
    FocusRing ring;
    WindowFocusHandBack handBack;
    const struct Case {
        const char* why;
        bool emptiesTheField;
        bool typeAtOnce;
        const char* lands;
    } cases[] = {
        {"the field emptied, keys typed at once", true, true, "field"},
        {"the field emptied, no key", true, false, "field"},
        {"no field emptied", false, false, "open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* entry = new QPushButton(QStringLiteral("JSON"));
        entry->setObjectName(QStringLiteral("entry"));
        layout->addWidget(entry);
        auto* page = new ShellPage;
        page->setProperty(FocusHandBack::kKeyboardStaysWithin, true);
        layout->addWidget(page);
        auto* inPage = new QVBoxLayout(page);
        auto* row = new QWidget;
        auto* buttons = new QHBoxLayout(row);
        for (const char* name : {"open", "paste"}) {
            auto* button = new QPushButton(QString::fromLatin1(name));
            button->setObjectName(QString::fromLatin1(name));
            buttons->addWidget(button);
        }
        auto* clear = new QPushButton(QStringLiteral("Clear"));
        clear->setObjectName(QStringLiteral("clear"));
        buttons->addWidget(clear);
        inPage->addWidget(row);
        auto* field = new QLineEdit(c.emptiesTheField ? QStringLiteral("{\"a\": 1}") : QString());
        field->setObjectName(QStringLiteral("field"));
        inPage->addWidget(field);
        auto* format = new QPushButton(QStringLiteral("Format"));
        format->setObjectName(QStringLiteral("format"));
        inPage->addWidget(format);
        if (c.emptiesTheField) {
            QObject::connect(clear, &QPushButton::clicked, field, &QLineEdit::clear);
            QObject::connect(field, &QLineEdit::textChanged, clear,
                             [clear](const QString& text) { clear->setEnabled(!text.isEmpty()); });
        } else {
            QObject::connect(clear, &QPushButton::clicked, clear, [clear] { clear->setEnabled(false); });
        }
        window.resize(300, 300);
        ASSERT_TRUE(focus(clear));
        const FocusStops stops;
        QTest::keyClick(clear, Qt::Key_Space);
        ASSERT_FALSE(clear->isEnabled());
        if (c.typeAtOnce) {
            typeIntoWindow(&window, QStringLiteral("xyz"));
            EXPECT_EQ(field->text().toStdString(), "xyz");
        }
        EXPECT_TRUE(waitUntil([&] { return focusedName() == c.lands; })) << "it is on " << focusedName();
        EXPECT_EQ(stops.names, std::vector<std::string>{c.lands});
    }
}

// Keys typed while nothing has the keyboard are never lost: where the keyboard can go at once
// they go with it; while work shown running keeps its place (a code being checked, a fetch) they
// wait, and reach where the work's end puts the keyboard, in order.
TEST(WindowFocusHandBack, AKeyTypedWhileNothingHasTheKeyboardIsNeverLost) {
    FocusRing ring;
    WindowFocusHandBack handBack;
    const struct Case {
        const char* why;
        std::function<QWidget*(Window&)> focused;
        // Takes the control away, with the busy bar shown or not; the work's end.
        std::function<void(Window&, QProgressBar&)> takeAway;
        std::function<void(Window&, QProgressBar&)> workDone;
        const char* lands;
    } cases[] = {
        {"the field hidden while its code is checked, then shown again", [](Window& w) { return w.field; },
         [](Window& w, QProgressBar& busy) {
             busy.show();
             w.form->setEnabled(false);
             w.form->hide();
         },
         [](Window& w, QProgressBar& busy) {
             busy.hide();
             w.form->setEnabled(true);
             w.form->show();
         },
         "message"},
        {"the toolbar off while it fetches, then on", [](Window& w) { return w.branch; },
         [](Window& w, QProgressBar& busy) {
             busy.show();
             w.toolbar->setEnabled(false);
         },
         [](Window& w, QProgressBar& busy) {
             busy.hide();
             w.toolbar->setEnabled(true);
         },
         "newBranch"},
        {"the toolbar off with no work shown: the nearest control at once",
         [](Window& w) { return w.branch; }, [](Window& w, QProgressBar&) { w.toolbar->setEnabled(false); },
         [](Window&, QProgressBar&) {}, "message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Window w;
        QProgressBar* busy = addBusyBar(w);
        w.window.resize(300, 300);
        ASSERT_TRUE(focus(c.focused(w)));
        QWidget* lands = w.window.findChild<QWidget*>(QString::fromLatin1(c.lands));
        ASSERT_NE(lands, nullptr);
        const TypedInto typed(lands);
        c.takeAway(w, *busy);
        ASSERT_EQ(w.window.focusWidget(), nullptr) << "Qt kept the keyboard on " << focusedName();
        typeIntoWindow(&w.window, QStringLiteral("12"));
        QTest::qWait(200);  // the work, and more keys meanwhile
        typeIntoWindow(&w.window, QStringLiteral("34"));
        c.workDone(w, *busy);
        EXPECT_TRUE(waitUntil([&] { return focusedName() == c.lands; })) << "it is on " << focusedName();
        EXPECT_EQ(typed.text.toStdString(), "1234");
    }
}

// A menu bar's menu opened with a click closes with one Escape and gives the keyboard back where
// it was: the letters typed next reach that control, and none opens a menu or chooses its item
// (Quit's letter among them). One opened from the keyboard goes back to its title in the bar,
// which holds the keyboard then, and a second Escape leaves the bar.
TEST(WindowFocusHandBack, AMenuOpenedByAClickClosesWithEscapeAndGivesTheKeyboardBack) {
    WindowFocusHandBack handBack;
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "opened by a click" : "opened from the keyboard");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new QMenuBar;
        layout->setMenuBar(bar);
        QMenu* file = bar->addMenu(QStringLiteral("&File"));
        bool quit = false;
        QObject::connect(file->addAction(QStringLiteral("&Quit")), &QAction::triggered, [&] { quit = true; });
        auto* field = new QLineEdit;
        field->setObjectName(QStringLiteral("field"));
        layout->addWidget(field);
        auto* openMenus = new QAction(&window);
        openMenus->setShortcut(QKeySequence(Qt::Key_F10));
        QObject::connect(openMenus, &QAction::triggered, bar, [bar, file] { bar->setActiveAction(file->menuAction()); });
        window.addAction(openMenus);
        window.resize(300, 200);
        ASSERT_TRUE(focus(field));
        if (byClick) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        } else {
            QTest::keyClick(window.windowHandle(), Qt::Key_F10);
        }
        ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == file; }));
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
        if (!byClick) {
            EXPECT_TRUE(waitUntil([&] { return bar->hasFocus(); })) << "it is on " << focusedName();
            EXPECT_EQ(bar->activeAction(), file->menuAction());
            QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        }
        EXPECT_TRUE(waitUntil([&] { return field->hasFocus(); })) << "it is on " << focusedName();
        typeIntoWindow(&window, QStringLiteral("of quiet"));
        EXPECT_TRUE(waitUntil([&] { return field->text() == QStringLiteral("of quiet"); }))
            << field->text().toStdString();
        EXPECT_FALSE(quit);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// Return on a dialog's field while its completer's list shows, and at once, while the program
// still answers it, a click on another field of the window and a word: the window system gives
// both to the list, which holds the pointer and the keyboard until Return closes it. The click is
// given where it was aimed, and the word lands in the field clicked, not in the one the closed
// dialog gave the keyboard back to.
TEST(WindowFocusHandBack, AClickThatReachedAListJustClosedTakesTheWordTypedAfterItWhereItWasAimed) {
    WindowFocusHandBack handBack;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit;
    first->setObjectName(QStringLiteral("first"));
    auto* second = new QLineEdit;
    second->setObjectName(QStringLiteral("second"));
    layout->addWidget(first);
    layout->addWidget(second);
    window.resize(300, 200);
    ASSERT_TRUE(focus(first));

    QDialog dialog(&window);
    auto* path = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(path);
    path->setCompleter(new QCompleter(QStringList{QStringLiteral("chosen.txt")}, path));
    bool answered = false;
    QObject::connect(path, &QLineEdit::returnPressed, &dialog, [&] {
        if (std::exchange(answered, true)) {
            return;
        }
        const QPoint at = second->mapToGlobal(second->rect().center());
        EXPECT_EQ(
            QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                               QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("type"),
                               QStringLiteral("--delay"), QStringLiteral("15"), QStringLiteral("kept")}),
            0);
        dialog.accept();
    });
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(waitUntil([&] { return path->hasFocus(); }));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("cho")}),
              0);
    ASSERT_TRUE(waitUntil([&] { return path->completer()->popup()->isVisible(); }));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}),
              0);

    EXPECT_TRUE(waitUntil([&] { return second->text() == QStringLiteral("kept"); }))
        << "second: " << second->text().toStdString() << ", first: " << first->text().toStdString()
        << ", the keyboard on " << focusedName();
    EXPECT_EQ(first->text().toStdString(), "");
    EXPECT_TRUE(second->hasFocus()) << "it is on " << focusedName();
}

// A part made anew takes the keyboard before the old one goes: straight to its control of the same
// name, else to its first control; nothing else has it meanwhile.
TEST(ReplaceKeepingKeyboard, TheNewPartTakesTheKeyboardBeforeTheOldOneGoes) {
    struct Case {
        const char* why;
        const char* newName;  // the new part's button
        const char* lands;
    };
    const Case cases[] = {
        {"the same button made anew", "commit", "commit"},
        {"another button in its place", "push", "push"},
    };
    for (const Case& c : cases) {
        Window w;
        w.window.resize(300, 300);
        ASSERT_TRUE(focus(w.commit));
        auto* made = new QWidget;
        auto* layout = new QVBoxLayout(made);
        auto* button = new QPushButton(QStringLiteral("Commit"));
        button->setObjectName(QString::fromLatin1(c.newName));
        layout->addWidget(new QLineEdit);  // its first control is a field without a name
        layout->itemAt(0)->widget()->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        QStringList passedBy;
        const QMetaObject::Connection watching =
            QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
                if (now != button) {
                    passedBy << (now != nullptr ? now->objectName() : QStringLiteral("nothing"));
                }
            });
        const QPointer<QWidget> old(w.form);
        replaceKeepingKeyboard(w.form, made);
        QObject::disconnect(watching);
        EXPECT_EQ(focusedName(), c.lands) << c.why;
        EXPECT_TRUE(passedBy.isEmpty()) << c.why << ": passed by " << passedBy.join(u' ').toStdString();
        EXPECT_TRUE(made->isVisible()) << c.why;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(old, nullptr) << c.why << ": the old part stays";
    }
}

}  // namespace
}  // namespace brimvale
