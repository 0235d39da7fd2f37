#include "foundation/keyboard/keyboard_rules.h"

#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/window_focus_hand_back.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using Rule = KeyboardRules::Rule;

// What each rule saw of the events sent to `target`, in the order they saw them.
struct Seen {
    QObject target;
    QStringList log;

    // A rule that notes each event to the target by its name, and takes it when `takes` says so.
    void join(
        Rule place, QObject* rule, const QString& name, std::function<bool()> takes = [] { return false; }) {
        KeyboardRules::join(place, rule, [this, name, takes](QObject* watched, QEvent*) {
            if (watched != &target) {
                return false;
            }
            log.append(name);
            return takes();
        });
    }
    void send() {
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&target, &event);
    }
};

// The rules run in the order their places say, whichever was made first; one that takes an event
// ends its way, and a rule joined twice at one place sees each event once.
TEST(KeyboardRules, RunInTheirStatedOrderNotTheOrderTheyWereMade) {
    Seen seen;
    QObject escape;
    QObject keeper;
    QObject tabs;
    bool keeperTakes = false;
    seen.join(Rule::editorFocusEscape, &escape, "escape");
    seen.join(Rule::keeper, &keeper, "keeper", [&] { return keeperTakes; });
    seen.join(Rule::keeper, &keeper, "keeper again");
    seen.join(Rule::currentTabWithKeyboard, &tabs, "tabs");
    seen.send();
    EXPECT_EQ(seen.log, QStringList({"tabs", "keeper", "escape"}));

    seen.log.clear();
    keeperTakes = true;
    seen.send();
    EXPECT_EQ(seen.log, QStringList({"tabs", "keeper"}));
}

// A rule may leave from its own filter (the keys held on the way into a page do once given), and
// one rule's work may delete another that comes after it: the event goes on to the rules that
// stand, and neither is called again.
TEST(KeyboardRules, ARuleLeavingOrDeletedOnTheWayIsNotCalledAgain) {
    Seen seen;
    seen.send();  // rules destroyed before are gone by the first event after
    QObject leaving;
    QObject deleting;
    auto deleted = std::make_unique<QObject>();
    QObject last;
    KeyboardRules::join(Rule::keysOnTheWayIn, &leaving, [&](QObject* watched, QEvent*) {
        if (watched == &seen.target) {
            seen.log.append("leaving");
            KeyboardRules::leave(&leaving);
        }
        return false;
    });
    seen.join(Rule::pageOwn, &deleting, "deleting", [&] {
        deleted.reset();
        return false;
    });
    seen.join(Rule::keeper, deleted.get(), "deleted");
    seen.join(Rule::pasteOfAnEmptyClipboard, &last, "last");
    seen.send();
    EXPECT_EQ(seen.log, QStringList({"leaving", "deleting", "last"}));

    seen.log.clear();
    seen.send();
    EXPECT_EQ(seen.log, QStringList({"deleting", "last"}));
}

// A rule that joins while an event is on its way (a page shown by a key) sees the events after it.
TEST(KeyboardRules, ARuleJoinedOnTheWaySeesTheNextEvent) {
    Seen seen;
    QObject first;
    QObject later;
    seen.join(Rule::keeper, &first, "first", [&] {
        seen.join(Rule::keysOnTheWayIn, &later, "later");
        return false;
    });
    seen.send();
    EXPECT_EQ(seen.log, QStringList({"first"}));
    seen.log.clear();
    seen.send();
    EXPECT_EQ(seen.log, QStringList({"later", "first"}));
}

// Letters typed just as a menu closed still reach the menu; the window system sends the next ones
// to the window. The menu's rule passes what reaches it on at once, before the rule that keeps keys
// sent to a closed window could hold them for later: held, the first letter would land after the
// next one ("af" for "fa").
TEST(KeyboardRules, KeysToAMenuJustClosedKeepTheirPlaceAmongTheNext) {
    WindowFocusHandBack keeper;
    QWidget window;
    auto* field = new QLineEdit;
    (new QVBoxLayout(&window))->addWidget(field);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(testing::waitUntil([&] { return field->hasFocus(); }));
    QMenu menu(&window);
    menu.addAction(QStringLiteral("Find"));
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(testing::waitUntil([&] { return menu.isVisible(); }));
    menu.hide();
    ASSERT_TRUE(testing::waitUntil([&] { return field->hasFocus(); }));

    QTest::keyClick(&menu, Qt::Key_F);  // from the window system, as the test's keys are
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_TRUE(testing::waitUntil([&] { return field->text().size() == 2; }, std::chrono::seconds(2)))
        << field->text().toStdString();
    EXPECT_EQ(field->text().toStdString(), "fa");
}

}  // namespace
}  // namespace brimvale
