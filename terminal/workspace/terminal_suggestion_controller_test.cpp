/*
 * Drives a suggestion controller as a session would, with line reports, key presses and focus
 * changes, and checks the list, the selection and the text it hands to apply. The fixture stands
 * at a prompt with focus and a small history, and show() reports a line and waits until a list is
 * visible. Because refreshes run from a timer, tests either wait on the event loop or call
 * refreshSuggestions directly. Two further tests cover the shared scan of PATH folders and the
 * placement of the popup.
 */
#include "terminal/workspace/terminal_suggestion_controller.h"

#include "terminal/workspace/terminal_command_history_store.h"
#include "terminal/workspace/terminal_command_descriptions.h"
#include "terminal/workspace/terminal_suggestion_popup.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Meets every condition for suggestions unless the buffer is blank: main keymap, a typing widget,
// the "start" context and the cursor at the end. Tests spoil one field at a time.
TerminalLineState typing(const QString& buffer) {
    TerminalLineState state;
    state.buffer = buffer;
    state.cursor = buffer.size();
    state.cursorAtEnd = true;
    state.keymap = QStringLiteral("main");
    state.widget = QStringLiteral("self-insert");
    state.context = QStringLiteral("start");
    return state;
}

QKeyEvent key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {},
              bool repeat = false) {
    return QKeyEvent(QEvent::KeyPress, code, modifiers, text, repeat);
}

// A controller at a zsh prompt with focus, its history holding three git commands.
class TerminalSuggestionControllerTest : public ::testing::Test {
protected:
    TerminalSuggestionControllerTest() {
        history_.useStorage(QDir(home_.path()).filePath(QStringLiteral("history.json")));
        history_.record(QStringLiteral("git stash"));
        history_.record(QStringLiteral("git status"));
        history_.record(QStringLiteral("git commit"));
        // A fixed rectangle stands for the terminal cursor; without one a refresh hides the list.
        controller_.cursorRect = [] { return std::optional<QRect>(QRect(40, 20, 8, 16)); };
        // Records what would be typed instead of sending it to a shell.
        controller_.apply = [this](int count, const QString& text) { applied_.emplace_back(count, text); };
        // Both calls are needed, since a refresh shows nothing unless a line is being edited and
        // the pane has focus.
        controller_.handleLineStarted();
        controller_.setFocused(true);
    }

    // Types a line the way zsh reports it and waits for the list.
    bool show(const QString& line) {
        controller_.handleLineChanged(typing(line));
        return testing::waitUntil([&] { return controller_.isShowingSuggestions(); });
    }

    QStringList shown() const {
        QStringList texts;
        for (const auto& item : controller_.items()) {
            texts << item.text;
        }
        return texts;
    }

    testing::TemporaryHome home_;
    TerminalCommandHistoryStore history_;
    TerminalCommandSpecLibrary library_{std::nullopt};
    // Declared after the history and the library, so it is destroyed before the objects it points
    // to.
    TerminalSuggestionController controller_{&history_, library_};
    std::vector<std::pair<int, QString>> applied_;
};

TEST_F(TerminalSuggestionControllerTest, ShowsTheListWithTheCursorAndInsertsTheChosenRest) {
    ASSERT_TRUE(show(QStringLiteral("git st")));
    // "git status" was recorded after "git stash" and is expected first.
    EXPECT_EQ(shown(), (QStringList{"git status", "git stash"}));
    EXPECT_EQ(controller_.cursor(), QRect(40, 20, 8, 16));
    EXPECT_FALSE(controller_.selection());

    const auto down = key(Qt::Key_Down);
    EXPECT_TRUE(controller_.handleKeyDown(down));
    EXPECT_EQ(controller_.selection(), 0);
    EXPECT_TRUE(controller_.handleKeyDown(down));
    EXPECT_TRUE(controller_.handleKeyDown(down)) << "Down on the last row keeps it";
    EXPECT_EQ(controller_.selection(), 1);
    // Row 1 is "git stash"; with "git st" already typed, only "ash" is left to insert.
    EXPECT_TRUE(controller_.handleKeyDown(key(Qt::Key_Return)));
    EXPECT_EQ(applied_, (std::vector<std::pair<int, QString>>{{0, "ash"}})) << "history items add no space";
    EXPECT_FALSE(controller_.isShowingSuggestions());
}

TEST_F(TerminalSuggestionControllerTest, ReturnTabUpAndEscapeKeepTheirShellMeaningUntilDown) {
    ASSERT_TRUE(show(QStringLiteral("git st")));
    EXPECT_FALSE(controller_.handleKeyDown(key(Qt::Key_Up)));
    EXPECT_FALSE(controller_.handleKeyDown(key(Qt::Key_Tab)));
    EXPECT_TRUE(controller_.isShowingSuggestions()) << "a plain key leaves the popup";

    // The keys passed on above made the list wait for the shell. Reporting the line again makes it
    // navigable.
    ASSERT_TRUE(show(QStringLiteral("git st")));
    EXPECT_TRUE(controller_.handleKeyDown(key(Qt::Key_Down)));
    EXPECT_TRUE(controller_.handleKeyDown(key(Qt::Key_Up)));
    EXPECT_FALSE(controller_.selection()) << "Up on the first row leaves the list";
    EXPECT_FALSE(controller_.handleKeyDown(key(Qt::Key_Return)));
    EXPECT_TRUE(applied_.empty());
}

// Escape is taken from the shell only when a row is selected, but it dismisses the list in both
// cases.
TEST_F(TerminalSuggestionControllerTest, EscapeDismissesUntilTheLineIsEmptied) {
    struct Case {
        bool selectFirst;
        bool consumed;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        ASSERT_TRUE(show(QStringLiteral("git st")));
        if (c.selectFirst) {
            controller_.handleKeyDown(key(Qt::Key_Down));
        }
        EXPECT_EQ(controller_.handleKeyDown(key(Qt::Key_Escape)), c.consumed);
        EXPECT_FALSE(controller_.isShowingSuggestions());
        controller_.handleLineChanged(typing(QStringLiteral("git sta")));
        // Refreshes directly, so the list is absent because of the dismissal and not because the
        // timer is still pending.
        controller_.refreshSuggestions();
        EXPECT_FALSE(controller_.isShowingSuggestions());
        // The empty line lifts the dismissal, so the next round can show its list.
        controller_.handleLineChanged(typing(QString()));
    }
}

TEST_F(TerminalSuggestionControllerTest, TypingKeepsThePopupAndModifiedKeysHideIt) {
    ASSERT_TRUE(show(QStringLiteral("git st")));
    controller_.handleKeyDown(key(Qt::Key_Down));
    // A plain letter goes to the shell and drops the selection, while the list stays up until the
    // next report.
    EXPECT_FALSE(controller_.handleKeyDown(key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"))));
    EXPECT_FALSE(controller_.selection());
    EXPECT_TRUE(controller_.isShowingSuggestions());
    EXPECT_FALSE(controller_.handleKeyDown(key(Qt::Key_Down))) << "the shell has not reported the line yet";

    EXPECT_FALSE(controller_.handleKeyDown(key(Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"))));
    EXPECT_TRUE(controller_.isShowingSuggestions()) << "Shift alone does not hide";
    for (const auto modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        // Each modified key hides the list, so it has to be shown again for the next modifier.
        ASSERT_TRUE(show(QStringLiteral("git st")));
        EXPECT_FALSE(controller_.handleKeyDown(key(Qt::Key_R, modifier)));
        EXPECT_FALSE(controller_.isShowingSuggestions());
    }
}

TEST_F(TerminalSuggestionControllerTest, AnEqualListKeepsTheSelectionAndADifferentOneClearsIt) {
    ASSERT_TRUE(show(QStringLiteral("git st")));
    controller_.handleKeyDown(key(Qt::Key_Down));
    controller_.handleKeyDown(key(Qt::Key_Down));
    // Computes the same two rows for the same line, so row 1 stays selected.
    controller_.refreshSuggestions();
    EXPECT_EQ(controller_.selection(), 1);
    controller_.handleLineChanged(typing(QStringLiteral("git s")));
    // There were two items before this refresh as well, so only the changed line() proves that it
    // ran.
    ASSERT_TRUE(testing::waitUntil([&] { return controller_.items().size() == 2u && controller_.line() == "git s"; }));
    EXPECT_EQ(shown(), (QStringList{"git status", "git stash"}));
    EXPECT_EQ(controller_.selection(), 1) << "the same two commands";
    controller_.handleLineChanged(typing(QStringLiteral("git c")));
    ASSERT_TRUE(testing::waitUntil([&] { return controller_.line() == "git c"; }));
    // Only "git commit" starts with "git c", so the kept index 1 would lie past the end of the new
    // list.
    EXPECT_FALSE(controller_.selection());
}

// Each state breaks one condition: a blank buffer, the vicmd keymap, a cursor that is not at the
// end, or a widget that does not type.
TEST_F(TerminalSuggestionControllerTest, LinesThatDoNotQualifyHideThePopup) {
    const auto vicmd = [] {
        auto s = typing(QStringLiteral("git st"));
        s.keymap = QStringLiteral("vicmd");
        return s;
    }();
    const auto middle = [] {
        auto s = typing(QStringLiteral("git st"));
        s.cursorAtEnd = false;
        return s;
    }();
    const auto widget = [] {
        auto s = typing(QStringLiteral("git st"));
        s.widget = QStringLiteral("history-search-backward");
        return s;
    }();
    for (const TerminalLineState& state : {typing(QStringLiteral("   ")), vicmd, middle, widget}) {
        ASSERT_TRUE(show(QStringLiteral("git st")));
        // No wait is needed, because a line that does not qualify hides the list within the call.
        controller_.handleLineChanged(state);
        EXPECT_FALSE(controller_.isShowingSuggestions()) << state.buffer.toStdString() << state.keymap.toStdString();
    }
}

TEST_F(TerminalSuggestionControllerTest, TheSwitchAndTheFocusDecide) {
    // The switch is a stored setting and not part of the controller, so the test turns it on again
    // before going on.
    TerminalSuggestionController::setSuggestionsEnabled(false);
    controller_.handleLineChanged(typing(QStringLiteral("git st")));
    controller_.refreshSuggestions();
    EXPECT_FALSE(controller_.isShowingSuggestions());
    TerminalSuggestionController::setSuggestionsEnabled(true);
    ASSERT_TRUE(show(QStringLiteral("git st")));
    TerminalSuggestionController::setSuggestionsEnabled(false);
    // Changing the setting does not notify the controller; the list goes at the next refresh.
    controller_.refreshSuggestions();
    EXPECT_FALSE(controller_.isShowingSuggestions());
    TerminalSuggestionController::setSuggestionsEnabled(true);

    ASSERT_TRUE(show(QStringLiteral("git st")));
    QElapsedTimer clock;
    clock.start();
    controller_.setFocused(false);
    ASSERT_TRUE(testing::waitUntil([&] { return !controller_.isShowingSuggestions(); }));
    // The delay is 500 ms. The 50 ms of slack allow for Qt's coarse timers, which may fire up to
    // 5% early.
    EXPECT_GE(clock.elapsed(), 450) << "the popup stays a moment so that a click still lands";
    // The line state was kept while the focus was away, so the list returns without a new report.
    controller_.setFocused(true);
    EXPECT_TRUE(testing::waitUntil([&] { return controller_.isShowingSuggestions(); }));
}

TEST_F(TerminalSuggestionControllerTest, AcceptingAStaleLineDoesNothing) {
    ASSERT_TRUE(show(QStringLiteral("git st")));
    controller_.handleKeyDown(key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    controller_.acceptSuggestion(QStringLiteral("git status"), false);
    EXPECT_TRUE(applied_.empty()) << "a key went to the shell since";
    // Reports the same text the list was computed for, which makes it current again without
    // waiting for a refresh.
    controller_.handleLineChanged(typing(QStringLiteral("git st")));
    controller_.acceptSuggestion(QStringLiteral("git commit"), true);
    EXPECT_TRUE(applied_.empty()) << "it would delete typed text";
    // "git st" needs "atus" to become "git status", and the flag adds the space. The refused call
    // before left the list in place.
    controller_.acceptSuggestion(QStringLiteral("git status"), true);
    EXPECT_EQ(applied_, (std::vector<std::pair<int, QString>>{{0, "atus "}}));
    // A finished line has no state left to complete, so the count of applied texts stays at one.
    controller_.handleLineFinished();
    controller_.acceptSuggestion(QStringLiteral("git status"), true);
    EXPECT_EQ(applied_.size(), 1u);
}

TEST(TerminalSuggestionExecutables, OneScanPerPathAMinuteForTheWholeProcess) {
    testing::TemporaryHome home;
    QTemporaryDir bin;
    const auto touch = [&](const char* name) {
        QFile file(QDir(bin.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch("first-tool");
    // Besides the real folder, PATH holds an empty part, a relative one and a folder that does not
    // exist; none of them may add a name or stop the scan.
    const QString path = bin.path() + QStringLiteral("::relative/dir:/nonexistent-folder");
    TerminalCommandSpecLibrary library(std::nullopt);
    TerminalSuggestionController first(nullptr, library);
    first.handlePathReport(path);
    ASSERT_TRUE(testing::waitUntil([&] { return first.executables().has_value(); }));
    EXPECT_EQ(*first.executables(), std::set<QString>{"first-tool"});

    // Created after the first scan, so its absence below shows that the folder was not read again.
    touch("second-tool");
    TerminalSuggestionController second(nullptr, library);
    second.handlePathReport(path);
    // Checked without waiting: cached names are assigned within handlePathReport itself.
    EXPECT_EQ(second.executables(), std::set<QString>{"first-tool"}) << "the names of the recent scan";
}

TEST(TerminalSuggestionPopup, OpensBelowTheCursorOrAboveItNearTheBottom) {
    struct Case {
        QSize pane;
        QRect cursor;
        int rows;
        QRect expected;
    };
    // The popup is 30 high plus 24 per row and starts 10 left of the cursor and 4 below it: 50 +
    // 16 + 4 = 70. At top 350 two rows would end at 448, beyond 400, so it opens above at 350 - 4
    // - 78 = 268. In the pane 100 high neither side has room and it stays below. The width is 440,
    // or the pane less 6 on each side (300 gives 288), but at least 160. Near the right edge it
    // moves left, to 600 - 6 - 440 = 154.
    const Case cases[] = {
        {{600, 400}, {100, 50, 8, 16}, 2, {90, 70, 440, 78}},
        {{600, 400}, {100, 350, 8, 16}, 2, {90, 268, 440, 78}},
        {{300, 100}, {20, 40, 8, 16}, 3, {6, 60, 288, 102}},
        {{150, 400}, {0, 0, 8, 16}, 1, {6, 20, 160, 54}},
        {{600, 400}, {590, 10, 8, 16}, 1, {154, 30, 440, 54}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalSuggestionPopup::placement(c.pane, c.cursor, c.rows), c.expected)
            << c.pane.width() << "x" << c.pane.height() << " at " << c.cursor.top();
    }
}

}  // namespace
}  // namespace brimvale
