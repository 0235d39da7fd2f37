// The keyboard's one model, walked over every page of the running application as a user walks it
// with the keyboard alone: the application as main makes it, signed in to the stand-in service, on
// a desktop with the icewm window manager, keys from the X server. On each page, at the window's
// smallest size and at 1024 x 700, in English and in Chinese: Tab from the section's entry all the
// way round the page and back to the entry, Shift+Tab all the way back (the two walks mirror each
// other), F6 out to the entry and in again to where the keyboard was, and Return on each button
// with a Tab at once, the windows they open walked and their sheets' buttons pressed the same
// way, also those that sign out (the walk signs in again), capture or record the display (Stop &
// Save by Return), and Return as each question that would delete, discard or clear opens. Each page
// is entered with a click on its entry from inside the page walked before, followed by Tab at one
// size and Shift+Tab at the other. On every step the keyboard
// is on one shown, turned-on control of the page or on the section's entry, got there in one move
// (no stop on another control on the way), and the sidebar's list did not scroll. The pages are
// walked in shards, one process each, so the walk runs side by side (KEYBOARD_WALK_SHARD).
#include "app/application/lattenmoor_app.h"
#include "app/application/lattenmoor_app_delegate.h"
#include "app/application/scene_windows.h"
#include "app/instance/single_instance.h"
#include "app/lifetime/shell_utilities.h"
#include "app/shell/main_window.h"
#include "app/shell/tolm_model.h"
#include "app/shell/tolm_sidebar.h"
#include "app/shell/tolm_sidebar_column.h"
#include "app/shell/tolm_view.h"
#include "app/testsupport/page_inspection.h"
#include "app/testsupport/running_app_steps.h"
#include "app/testsupport/signed_in_application.h"
#include "git/views/git_file_editor_surface.h"
#include "git/views/git_files_view.h"
#include "git/views/git_workspace_view.h"

#include "account/session/account_session.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "canvas/canvas_tools.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "notes/host/local_notes.h"
#include "platform/web/web_view.h"
#include "tasks/board/tasks_create_view.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_completion_button.h"
#include "tasks/tasks_text_field.h"
#include "terminal/plinket/surface_container_view.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/file_dialogs.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/run_git.h"
#include "testing/support/screen_reader_log.h"
#include "testing/support/shown_window.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"
#include "utilities/coordinator/utilities_coordinator.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/recording/recording_service.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

using testing::waitUntil;

constexpr std::chrono::seconds kPatience{60};
// How many stops a walk round a page may take before it counts as lost.
constexpr int kMostStops = 120;
// How many processes walk the pages between them.
constexpr int kShards = 4;
// How many times a window a page's button opens is opened again to press each of its buttons.
constexpr int kMostSheetVisits = 6;

// Whether the keyboard may be on `control`: shown, turned on and of some size.
bool usable(const QWidget* control) {
    return control != nullptr && control->isVisible() && control->isEnabled() && !control->size().isEmpty();
}

// Another window of the desktop, for Alt+Tab through the window manager to go to and come back
// from; it goes with the test.
class AnotherWindow {
public:
    AnotherWindow() {
        process_.start(QStringLiteral("xmessage"),
                       {QStringLiteral("-geometry"), QStringLiteral("200x60+0+0"), QStringLiteral("Elsewhere")});
    }
    ~AnotherWindow() {
        process_.kill();
        process_.waitForFinished();
    }
    AnotherWindow(const AnotherWindow&) = delete;
    AnotherWindow& operator=(const AnotherWindow&) = delete;
    bool started() { return process_.waitForStarted(); }

private:
    QProcess process_;
};

// The middle of `widget` on the screen where a person sees it: where it stayed through a few
// turns of the event loop. A part just shown is placed only as the loop turns (its layouts, then
// the scroll bars they called for, then the layouts again), and a click at the place it had
// before that missed it (the login screen's "Sign in with email" after a sign-out).
QPoint middleWhereItShows(const QWidget* widget) {
    // A part made anew meanwhile (a list's rows) is clicked where it was last seen, as a person
    // aiming at it would: never at the screen's corner.
    const QPointer<const QWidget> shown(widget);
    const auto middle = [&] { return shown->mapToGlobal(shown->rect().center()); };
    if (shown == nullptr) {
        return {};
    }
    QPoint seen = middle();
    int turnsStill = 0;
    waitUntil(
        [&] {
            if (shown == nullptr) {
                return true;
            }
            const QPoint now = middle();
            turnsStill = now == seen ? turnsStill + 1 : 0;
            seen = now;
            return turnsStill >= 3;
        },
        kPatience);
    return seen;
}

// What a step met, as the messages name it; "nothing" where there was none (or it went).
QString nameOf(const QWidget* widget) {
    return widget != nullptr ? testing::describeWidget(widget) : QStringLiteral("nothing");
}

// Keys as the X server delivers them, one after the other ("Return Tab").
bool pressKeys(const QString& keys) {
    return QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"),
                                                                   QStringLiteral("--clearmodifiers")} +
                                                            keys.split(u' ', Qt::SkipEmptyParts)) == 0;
}

// Whether the keyboard is in a terminal, whose program has every key but Ctrl+Tab and
// Ctrl+Shift+Tab, the way out (F6 too).
bool inTerminal(const QWidget* widget) {
    for (const QWidget* up = widget; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const SurfaceContainerView*>(up) != nullptr) {
            return true;
        }
    }
    return false;
}

// Whether a git this process started still runs: what a press set off on Git's page (New branch
// reads the repository before it asks for the name) is not over until it has ended.
bool gitRunning() {
    const QDir threads(QStringLiteral("/proc/self/task"));
    for (const QString& thread : threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(threads.filePath(thread + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const QByteArray& child : children.readAll().split(' ')) {
            QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child.trimmed())));
            if (!child.trimmed().isEmpty() && name.open(QIODevice::ReadOnly) &&
                name.readAll().trimmed() == "git") {
                return true;
            }
        }
    }
    return false;
}

bool git(const QString& folder, const QStringList& arguments) {
    return testing::runGit(folder, arguments);
}

// A repository of the user's with a commit, cloned from an origin on this disk, so that Fetch,
// Pull and Push have somewhere to go.
QString makeRepositoryWithAnOrigin(const QString& home) {
    const QString origin = home + QStringLiteral("/origin.git");
    const QString folder = home + QStringLiteral("/Projects/walk-notes");
    QDir().mkpath(origin);
    QDir().mkpath(folder);
    EXPECT_TRUE(git(origin, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("--bare"),
                             QStringLiteral("-b"), QStringLiteral("main")}));
    EXPECT_TRUE(git(folder, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main")}));
    EXPECT_TRUE(git(folder, {QStringLiteral("config"), QStringLiteral("user.name"), QStringLiteral("Ada")}));
    EXPECT_TRUE(git(folder, {QStringLiteral("config"), QStringLiteral("user.email"), QStringLiteral("ada@example.com")}));
    QFile notes(folder + QStringLiteral("/notes.txt"));
    notes.open(QIODevice::WriteOnly);
    notes.write("first line\n");
    notes.close();
    EXPECT_TRUE(git(folder, {QStringLiteral("add"), QStringLiteral("notes.txt")}));
    EXPECT_TRUE(git(folder, {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("First")}));
    EXPECT_TRUE(git(folder, {QStringLiteral("remote"), QStringLiteral("add"), QStringLiteral("origin"), origin}));
    EXPECT_TRUE(git(folder, {QStringLiteral("push"), QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("origin"),
                             QStringLiteral("main")}));
    return folder;
}

// Buttons the walk leaves unpressed: Quit, which ends the program (it has a test of its own); a
// shortcut's recorder, which takes the keys after it as the shortcut (the walk's Tab with them)
// and has tests of its own; and a capture's or recording's row, which opens the media player, a
// window that comes up seconds after the press, once the walk has gone on.
bool leftUnpressed(const QAbstractButton* button) {
    static const QRegularExpression names(
        QStringLiteral("quit|\\.shortcut\\.|^captureRecent\\.|^captureHistory\\."),
        QRegularExpression::CaseInsensitiveOption);
    return names.match(button->objectName()).hasMatch() || names.match(button->text()).hasMatch();
}

// A check box, a switch, a radio button or a segment of a choice.
bool isToggle(const QAbstractButton* button) {
    return qobject_cast<const QCheckBox*>(button) != nullptr ||
           qobject_cast<const QRadioButton*>(button) != nullptr || button->isCheckable();
}

// One of a choice of which one is on at a time (Delay's Now, 3 s, 5 s).
bool isOneOfAChoice(const QAbstractButton* button) {
    return button->autoExclusive() || (button->group() != nullptr && button->group()->exclusive());
}

// Buttons after which the page is not what it was (the session ended, a thing of the fixture's
// deleted or removed): pressed after the page's others.
bool endsWhatThePageShows(const QAbstractButton* button) {
    static const QRegularExpression names(QStringLiteral("logout|signout|sign-out|delete|remove"),
                                          QRegularExpression::CaseInsensitiveOption);
    return names.match(button->objectName()).hasMatch() || names.match(button->text()).hasMatch();
}

// The buttons of a question that delete, discard or clear what the user has: a message box's
// destructive answers, and a sheet's buttons named so (the tasks' "Delete task").
std::vector<QAbstractButton*> destroyingAnswersOf(QWidget* window) {
    std::vector<QAbstractButton*> answers;
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::DestructiveRole) {
                answers.push_back(button);
            }
        }
        return answers;
    }
    if (qobject_cast<QDialog*>(window) == nullptr || qobject_cast<QFileDialog*>(window) != nullptr) {
        return answers;
    }
    static const QRegularExpression names(QStringLiteral("delete|remove|discard|clear"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression safe(QStringLiteral("cancel|keep|back"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isVisible() && names.match(button->objectName()).hasMatch() &&
            !safe.match(button->objectName()).hasMatch()) {
            answers.push_back(button);
        }
    }
    return answers;
}

// The window in front that is not `main`: a sheet, a dialog, a popover or a menu; null when none.
QWidget* windowOver(const QWidget* main) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != main) {
        return modal;
    }
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && active != main ? active : nullptr;
}

// Whether a control was turned off at some moment while this lives: the page's own work (Git
// reading its repository again) turning a button off as the key reaches it.
class TurnedOffMeanwhile : public QObject {
public:
    explicit TurnedOffMeanwhile(QWidget* control) : control_(control) { control->installEventFilter(this); }
    ~TurnedOffMeanwhile() override {
        if (control_ != nullptr) {
            control_->removeEventFilter(this);
        }
    }
    bool seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == control_ && event->type() == QEvent::EnabledChange && !control_->isEnabled()) {
            seen_ = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> control_;
    bool seen_ = false;
};

class KeyboardWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        running_ = new testing::SignedInApplication([](LattenmoorApp& app) {
            // Later starts hand their files to this process, as to the application main makes.
            instance_ = new SingleInstance;
            instance_->listen();
            QObject::connect(instance_, &SingleInstance::argumentsReceived, &app,
                             &LattenmoorApp::handOverArrived);
        });
        app_ = &running_->app();
        home_ = &running_->home();
        // Walked as a screen reader's user walks it: the accessibility bridge then holds every key
        // until the reader heard it, and posts it again.
        if (qEnvironmentVariableIsSet("BRIMVALE_WALK_WITH_A_SCREEN_READER")) {
            reader_ = new testing::ScreenReaderLog;
        }
    }

    static void TearDownTestSuite() {
        delete reader_;
        reader_ = nullptr;
        delete instance_;
        instance_ = nullptr;
        delete running_;
        running_ = nullptr;
        app_ = nullptr;
        home_ = nullptr;
    }

    void SetUp() override {
        if (reader_ != nullptr) {
            QString unheard;
            ASSERT_TRUE(reader_->listening(unheard)) << unheard.toStdString();
        }
        std::string failure;
        window_ = running_->mainWindowInFront(failure);
        ASSERT_NE(window_, nullptr) << failure;
        // Every move of the keyboard to a control, in order.
        QObject::connect(qApp, &QApplication::focusChanged, &movesContext_, [this](QWidget*, QWidget* now) {
            if (now != nullptr) {
                moves_.push_back({now, nameOf(now), now->window(), usable(now)});
            }
        });
    }

    void TearDown() override { QObject::disconnect(qApp, nullptr, &movesContext_, nullptr); }

    TolmSidebar* sidebar() const { return window_->content()->sidebarColumn()->sidebar(); }
    QScrollBar* sidebarScroll() const { return sidebar()->findChild<QScrollArea*>()->verticalScrollBar(); }

    // Shows section `id` with the keyboard on its entry, once the page has a control.
    QWidget* showWithKeyboardOnEntry(const QString& id) {
        window_->select(id);
        QWidget* page = window_->currentPage();
        EXPECT_TRUE(waitUntil([&] { return firstControlIn(page) != nullptr; }, kPatience))
            << id.toStdString() << ": no control of the page takes the keyboard";
        // The page done with what it does as it opens: its controls turned on as it loads, its web
        // pages loaded. A page made anew for a language may be replaced once more meanwhile.
        testing::letPageSettle([this] { return window_->currentPage(); }, kPatience);
        page = window_->currentPage();
        TolmSidebarRow* entry = sidebar()->selectedRow();
        // Ctrl+Tab goes from one terminal's pane to the next: one more try for each pane.
        const int panes = static_cast<int>(page->findChildren<SurfaceContainerView*>().size());
        std::string tried;
        clearMoves();
        for (int tries = 0; tries < 3 + panes && QApplication::focusWidget() != entry; ++tries) {
            QWidget* before = QApplication::focusWidget();
            tried += " [from " + nameOf(before).toStdString() + "]";
            EXPECT_TRUE(pressKeys(inTerminal(before) ? QStringLiteral("ctrl+Tab") : QStringLiteral("F6")));
            waitUntil([&] { return QApplication::focusWidget() != before; }, kPatience);
        }
        for (const Move& move : moves_) {
            tried += " " + move.name.toStdString();
        }
        EXPECT_EQ(QApplication::focusWidget(), entry)
            << id.toStdString() << ": F6 did not reach the entry (" << tried << "), on "
            << nameOf(QApplication::focusWidget()).toStdString() << "; the window in front is "
            << (QApplication::activeWindow() != nullptr ? nameOf(QApplication::activeWindow()).toStdString()
                                                        : "none");
        QCoreApplication::sendPostedEvents();
        return page;
    }

    // Presses `keys` and waits for the keyboard to move; what is wrong with where it went (empty
    // when nothing is): not one move, not onto a shown and turned-on control of `page` or onto the
    // section's entry, or the sidebar scrolled.
    QString step(const QString& keys, QWidget* page, int listAt) {
        QWidget* before = QApplication::focusWidget();
        clearMoves();
        if (!pressKeys(keys)) {
            return QStringLiteral("xdotool failed");
        }
        if (!waitUntil([&] { return QApplication::focusWidget() != before; })) {
            return keys + QStringLiteral(" moved the keyboard nowhere from ") +
                   (before != nullptr ? nameOf(before) : QStringLiteral("nothing"));
        }
        // What the move queued, run before it is judged.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        // A web view Tab entered may enter its page once more as it learns where the page put the
        // keyboard: the same stop, judged once the view knows, so the next key does not meet it.
        for (QWidget* up = QApplication::focusWidget(); up != nullptr; up = up->parentWidget()) {
            if (QPointer<WebView> web = qobject_cast<WebView*>(up)) {
                waitUntil([&] { return web == nullptr || !web->findingWhereTheKeyboardLanded(); }, kPatience);
                break;
            }
        }
        // A control the page's own work turned off as the key reached it (Tasks' refresh as the
        // page opens) holds its place until the work ends, then has the keyboard again.
        waitUntil([] { return QApplication::focusWidget() != nullptr; }, kPatience);
        QWidget* now = QApplication::focusWidget();
        QString wrong;
        if (now == nullptr) {
            return QStringLiteral("the keyboard is nowhere");
        }
        const bool entry = now == sidebar()->selectedRow();
        if (!entry && !page->isAncestorOf(now)) {
            wrong += QStringLiteral("left the page for ") + nameOf(now) + u' ';
        }
        if (!now->isVisible() || !now->isEnabled() || now->width() == 0 || now->height() == 0) {
            wrong += QStringLiteral("on a control hidden, off or of no size: ") + nameOf(now) + u' ';
        }
        // Straight there: no other control had the keyboard on the way (a web view's surface
        // taking it twice as its page starts is one control).
        // A control its page built anew while the keyboard was on it (a language switch redrawing
        // the page late on a loaded machine) hands it to the one of the same name made in its
        // place: the same stop.
        const QString nowName = nameOf(now);
        if (!std::all_of(moves_.begin(), moves_.end(), [&](const Move& move) {
                return move.to == now || (move.to == nullptr && move.name == nowName);
            })) {
            wrong += QStringLiteral("%1 moves:").arg(moves_.size());
            for (const Move& move : moves_) {
                wrong += u' ' + (move.to != nullptr ? move.name : move.name + QStringLiteral(" (gone)"));
            }
            wrong += u' ';
        }
        if (sidebarScroll()->value() != listAt) {
            wrong += QStringLiteral("the sidebar scrolled from %1 to %2").arg(listAt).arg(sidebarScroll()->value());
        }
        return wrong;
    }

    // Walks the page shown with Tab (or Shift+Tab) from its entry until the keyboard is on the
    // entry again, or on a control that keeps Tab; the controls passed, in order.
    using Stops = std::vector<QPointer<QWidget>>;

    Stops walk(bool forward, QWidget* page, const std::string& where) {
        const int listAt = sidebarScroll()->value();
        TolmSidebarRow* entry = sidebar()->selectedRow();
        Stops passed;
        stopKeys_.clear();
        for (int stop = 0; stop < kMostStops; ++stop) {
            const QString wrong = step(forward ? QStringLiteral("Tab") : QStringLiteral("shift+Tab"), page, listAt);
            EXPECT_EQ(wrong.toStdString(), "") << where << (forward ? ", Tab " : ", Shift+Tab ") << stop + 1;
            QWidget* now = QApplication::focusWidget();
            if (!wrong.isEmpty() || now == entry || now == nullptr) {
                return passed;
            }
            passed.push_back(now);
            stopKeys_.push_back(stopKey(now));
            if (testing::keepsTab(now)) {
                return passed;
            }
        }
        ADD_FAILURE() << where << ": the walk did not come back to the entry";
        return passed;
    }

    // What a stop of a walk is: the control, or in a table the cell it is at (the table itself,
    // a cell's editor or control), each cell a stop of its own.
    static QString stopKey(QWidget* now) {
        for (QWidget* up = now; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
            if (auto* table = qobject_cast<QTableView*>(up)) {
                QWidget* holder = now;
                while (holder != table && holder->parentWidget() != table->viewport()) {
                    holder = holder->parentWidget();
                }
                const QModelIndex cell =
                    holder == table ? table->currentIndex() : table->indexAt(holder->geometry().center());
                return QStringLiteral("%1 cell %2,%3")
                    .arg(QString::number(reinterpret_cast<quintptr>(table), 16))
                    .arg(cell.row())
                    .arg(cell.column());
            }
        }
        return QString::number(reinterpret_cast<quintptr>(now), 16);
    }

    // The stops of the last walk, as stopKey tells them.
    QStringList stopKeys_;

    void walkPages(int shard) {
        const QStringList ids = testing::everySidebarEntry();
        for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
            app_->language().setLanguage(language);
            for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
                ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
                // KEYBOARD_WALK_PAGES="git,account" walks those alone, to look at one closely.
                const QStringList only = qEnvironmentVariable("KEYBOARD_WALK_PAGES").split(u',', Qt::SkipEmptyParts);
                for (int at = shard; at < ids.size(); at += kShards) {
                    if (!only.isEmpty() && !only.contains(ids[at])) {
                        continue;
                    }
                    // The click on the entry is followed by Tab at one size, by Shift+Tab at the
                    // other.
                    walkPage(ids[at],
                             QStringLiteral("%1 %2 at %3")
                                 .arg(ids[at], AppLanguage(language).rawValue())
                                 .arg(size.width())
                                 .toStdString(),
                             size == window_->minimumSize());
                }
            }
        }
        app_->language().setLanguage(AppLanguage::english);
    }

    // The page entered with a click on its entry, which takes no keyboard, from wherever the
    // keyboard was (in the page walked before): the first Tab enters the page on its first
    // control, or the first Shift+Tab on its last, as from the entry, the sidebar left where it
    // was.
    void enterWithAClick(const QString& id, const std::string& where, bool forward) {
        TolmSidebarRow* row = sidebar()->rowFor(id);
        if (row == nullptr || !row->isVisible()) {
            return;  // in a closed group
        }
        auto* scroll = sidebar()->findChild<QScrollArea*>();
        scroll->ensureWidgetVisible(row);  // scrolled to it, as with the wheel
        QCoreApplication::processEvents();
        const QPoint middle = middleWhereItShows(row);
        // A click that activates the window gives it the keyboard where the window gives it as it
        // is activated (the program just started).
        const bool wasActive = window_->isActiveWindow();
        clearMoves();
        ASSERT_EQ(
            QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QString::number(middle.x()),
                               QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}),
            0);
        ASSERT_TRUE(waitUntil([&] { return window_->content()->model()->selection() == id; }, kPatience))
            << where << ": the click did not open the page";
        QWidget* page = window_->currentPage();
        ASSERT_TRUE(waitUntil([&] { return firstControlIn(page) != nullptr; }, kPatience)) << where;
        // What the click set off (the page turning its controls on as it loads) done.
        QElapsedTimer quiet;
        quiet.start();
        QWidget* first = firstControlIn(page);
        waitUntil(
            [&] {
                if (firstControlIn(page) != first) {
                    first = firstControlIn(page);
                    quiet.restart();
                }
                return quiet.elapsed() >= 500;
            },
            kPatience);
        QWidget* before = QApplication::focusWidget();
        // On the entry when the click was on the entry that had the keyboard: Tab goes from there.
        const bool nowhere = before == nullptr || !before->isVisible() || before == sidebar()->selectedRow();
        if (!nowhere && page->isAncestorOf(before) && testing::keepsTab(before)) {
            return;  // the page gave its editor the keyboard as it opened: Tab is the editor's
        }
        if (!wasActive && !nowhere) {
            EXPECT_EQ(step(QStringLiteral("Tab"), page, scroll->verticalScrollBar()->value()).toStdString(),
                      "")
                << where << ", the first Tab after a click that activated the window";
            return;
        }
        const QString key = forward ? QStringLiteral("Tab") : QStringLiteral("shift+Tab");
        const std::string after = where + ", the first " + key.toStdString() + " after a click on the entry";
        std::string trail;
        for (const Move& move : moves_) {
            trail += " " + move.name.toStdString();
        }
        EXPECT_TRUE(nowhere) << after << ": before it the keyboard is on " << nameOf(before).toStdString()
                             << " (since the click:" << trail << ")";
        EXPECT_EQ(step(key, page, scroll->verticalScrollBar()->value()).toStdString(), "") << after;
        QWidget* expected = forward ? firstControlIn(page) : lastControlIn(page);
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << after << " went to " << nameOf(QApplication::focusWidget()).toStdString() << ", not "
            << nameOf(expected).toStdString();
    }

    // Git's page with the repository added as a user adds it, through Add folder's dialog.
    void openRepositoryOnGitPage(QWidget* page) {
        static const QString folder = makeRepositoryWithAnOrigin(home_->path());
        auto* picker = page->findChild<QAbstractButton*>(QStringLiteral("gitRepositoryPicker"));
        ASSERT_NE(picker, nullptr);
        if (picker->text() == QFileInfo(folder).fileName()) {
            return;
        }
        ASSERT_EQ(testing::openFolderOnGitPage(page, folder, kPatience).toStdString(), "");
        ASSERT_TRUE(waitUntil([&] { return picker->text() == QFileInfo(folder).fileName(); }, kPatience))
            << "the repository did not open";
    }

    void walkPage(const QString& id, const std::string& where, bool tabAfterTheClick) {
        std::fprintf(stderr, "keyboard walk: %s\n", where.c_str());
        enterWithAClick(id, where, tabAfterTheClick);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        if (id == u"git") {
            window_->select(id);
            openRepositoryOnGitPage(window_->currentPage());
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
        // Its text boxes hold text and its tables rows, as a person's do, for the rounds below.
        const std::vector<QPointer<QWidget>> filled = fillTextBoxes(id);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        QWidget* page = showWithKeyboardOnEntry(id);
        if (::testing::Test::HasFailure() && QApplication::focusWidget() != sidebar()->selectedRow()) {
            return;
        }
        const Stops round = walk(true, page, where);
        expectEachShownControlOnce(page, round, where);
        // The ring on the entry once round, kept for a look (BRIMVALE_TEST_SCREENSHOTS).
        testing::keepScreenshot(window_->screen()->grabWindow(window_->winId()).toImage(),
                                QStringLiteral("keyboard-walk-%1").arg(QString::fromStdString(where)).replace(u' ', u'-'));
        ASSERT_FALSE(round.empty()) << where << ": Tab from the entry did not enter the page";
        EXPECT_EQ(round.front(), firstControlIn(page))
            << where << ": Tab from the entry went to " << nameOf(round.front()).toStdString();
        // Back on the entry, or on a control that keeps Tab: F6 leaves it for the entry, after
        // Ctrl+Tab out of a terminal.
        leaveForTheEntry(page, where);
        const Stops back = walk(false, page, where);
        if (!testing::keepsTab(round.back()) && (back.empty() || !testing::keepsTab(back.back()))) {
            // The whole ring both ways: one is the other read backwards.
            const Stops mirrored(back.rbegin(), back.rend());
            EXPECT_EQ(mirrored, round) << where << ": Shift+Tab does not undo Tab";
        } else if (!back.empty()) {
            // Up to a control that keeps Tab from each side.
            EXPECT_TRUE(std::find(round.begin(), round.end(), back.back()) != round.end() ||
                        testing::keepsTab(back.back()))
                << where;
        }
        // Emptied again before the buttons are pressed: Add links does not add a word.
        for (const QPointer<QWidget>& box : filled) {
            if (box != nullptr && usable(box) && keyboardTo(box)) {
                EXPECT_TRUE(pressKeys(QStringLiteral("ctrl+a BackSpace")));
                waitUntil([&] { return box == nullptr || box->inputMethodQuery(Qt::ImSurroundingText).toString().isEmpty(); },
                          kPatience);
            }
        }
        pressEachButton(id, round, where);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        walkWindowsOpenedLate(where);
        page = showWithKeyboardOnEntry(id);
        // F6 into the page where the keyboard left it, out to the entry and in again (out of a
        // terminal with Ctrl+Tab first: F6 there is its program's).
        leaveForTheEntry(page, where);
        const int listAt = sidebarScroll()->value();
        EXPECT_EQ(step(QStringLiteral("Tab"), page, listAt).toStdString(), "") << where;
        if (round.size() > 1 && !testing::keepsTab(round.front())) {
            EXPECT_EQ(step(QStringLiteral("Tab"), page, listAt).toStdString(), "") << where;
        }
        QWidget* left = QApplication::focusWidget();
        if (inTerminal(left)) {
            left = leaveTerminals(page, where);
        }
        if (QApplication::focusWidget() != sidebar()->selectedRow()) {
            EXPECT_EQ(step(QStringLiteral("F6"), page, listAt).toStdString(), "") << where << ", F6 out";
        }
        EXPECT_EQ(QApplication::focusWidget(), sidebar()->selectedRow()) << where << ": F6 did not reach the entry";
        EXPECT_EQ(step(QStringLiteral("F6"), page, listAt).toStdString(), "") << where << ", F6 in";
        // A page with a shell is entered in it, its typing surface, wherever else the keyboard left it.
        const QList<SurfaceContainerView*> shells = page->findChildren<SurfaceContainerView*>();
        const bool typedInto = std::any_of(shells.begin(), shells.end(), [](const QWidget* shell) {
            return shell->isVisible() && shell->property(FocusHandBack::kShowsADocument).toBool();
        });
        if (typedInto) {
            EXPECT_TRUE(inTerminal(QApplication::focusWidget()))
                << where << ": F6 entered the page on " << nameOf(QApplication::focusWidget()).toStdString()
                << ", not in its shell";
        } else {
            EXPECT_EQ(QApplication::focusWidget(), left)
                << where << ": F6 entered the page on " << nameOf(QApplication::focusWidget()).toStdString()
                << ", not where the keyboard left it, " << nameOf(left).toStdString();
        }
    }

    // Text typed key by key into each empty text box of the page `id` that is no code editor
    // (clicked first, as a person does), and the API debugger's request given rows in its tables;
    // the boxes typed into.
    std::vector<QPointer<QWidget>> fillTextBoxes(const QString& id) {
        window_->select(id);
        testing::letPageSettle([this] { return window_->currentPage(); }, kPatience);
        QWidget* page = window_->currentPage();
        // Once: the buttons pressed afterwards send, close and clear what it made.
        static bool debuggerFilled = false;
        if (id == u"utility.apiClient" && !debuggerFilled) {
            debuggerFilled = true;
            static testing::ApiTestServers* servers = new testing::ApiTestServers;
            fillTheDebugger(page, servers->url(QStringLiteral("http"), QStringLiteral("/status/200?a=1&b=two")));
            page = window_->currentPage();
        }
        std::vector<QPointer<QWidget>> filled;
        for (QWidget* box : page->findChildren<QWidget*>()) {
            auto* plain = qobject_cast<QPlainTextEdit*>(box);
            auto* rich = qobject_cast<QTextEdit*>(box);
            const bool editable = (plain != nullptr && !plain->isReadOnly()) || (rich != nullptr && !rich->isReadOnly());
            if (!editable || !usable(box) || box->property("brimvaleTypesTab").toBool() ||
                !box->inputMethodQuery(Qt::ImSurroundingText).toString().isEmpty()) {
                continue;
            }
            const QPoint middle = middleWhereItShows(box);
            EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                        {QStringLiteral("mousemove"), QString::number(middle.x()),
                                         QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}),
                      0);
            if (!waitUntil([box] { return box->hasFocus(); }, kPatience)) {
                continue;  // what shows over it took the click
            }
            EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                                    QStringLiteral("20"), QStringLiteral("walk")}),
                      0);
            EXPECT_TRUE(waitUntil([box] { return box->inputMethodQuery(Qt::ImSurroundingText).toString() == u"walk"; },
                                  kPatience))
                << id.toStdString() << ": the text typed did not reach " << nameOf(box).toStdString();
            filled.emplace_back(box);
        }
        return filled;
    }

    // Tab round the page came to each control it shows once: none twice, and none left out, up to
    // a control that keeps Tab (a terminal, a web view, a code editor). A table's cells stand for
    // it, and a control inside a scrolling area stands for the area.
    void expectEachShownControlOnce(QWidget* page, const Stops& round, const std::string& where) {
        std::set<const QWidget*> seen;
        std::set<QString> stops;
        for (std::size_t at = 0; at < round.size(); ++at) {
            seen.insert(round[at].data());
            EXPECT_TRUE(at >= static_cast<std::size_t>(stopKeys_.size()) || stops.insert(stopKeys_[at]).second)
                << where << ": Tab came to " << nameOf(round[at]).toStdString() << " twice on its way round";
        }
        if (round.empty() || testing::keepsTab(round.back())) {
            return;
        }
        const auto reachedWithin = [&](const QWidget* part) {
            return std::any_of(seen.begin(), seen.end(), [&](const QWidget* one) {
                return one != nullptr && (one == part || part->isAncestorOf(one));
            });
        };
        for (QWidget* control : page->findChildren<QWidget*>()) {
            if (!takesKeyboard(control) || control->focusProxy() != nullptr || seen.count(control) != 0 ||
                control->visibleRegion().isEmpty()) {
                continue;
            }
            if ((qobject_cast<QAbstractScrollArea*>(control) != nullptr || qobject_cast<QTabBar*>(control) != nullptr) &&
                reachedWithin(control)) {
                continue;
            }
            // In a part that keeps Tab, which the round does not go through.
            bool keeping = false;
            for (const QWidget* up = control; up != nullptr && up != page && !keeping; up = up->parentWidget()) {
                keeping = testing::keepsTab(up);
            }
            EXPECT_TRUE(keeping) << where << ": Tab round the page never came to " << nameOf(control).toStdString();
        }
    }

    // Ctrl+Tab out of a terminal, and out of the next one when it leads into another pane's; the
    // control of the page the keyboard was on last (where F6 comes back to).
    QWidget* leaveTerminals(QWidget* page, const std::string& where) {
        const int panes = static_cast<int>(page->findChildren<SurfaceContainerView*>().size());
        QWidget* last = QApplication::focusWidget();
        for (int pane = 0; pane <= panes && inTerminal(QApplication::focusWidget()); ++pane) {
            last = QApplication::focusWidget();
            EXPECT_EQ(step(QStringLiteral("ctrl+Tab"), page, sidebarScroll()->value()).toStdString(), "")
                << where << ", Ctrl+Tab out of the terminal";
        }
        EXPECT_FALSE(inTerminal(QApplication::focusWidget())) << where << ": Ctrl+Tab did not leave the terminals";
        return QApplication::focusWidget() == sidebar()->selectedRow() ? last : QApplication::focusWidget();
    }

    // From the page to the section's entry: Ctrl+Tab out of a terminal, then F6 unless that
    // reached the entry already.
    void leaveForTheEntry(QWidget* page, const std::string& where) {
        leaveTerminals(page, where);
        if (QApplication::focusWidget() != sidebar()->selectedRow()) {
            EXPECT_EQ(step(QStringLiteral("F6"), page, sidebarScroll()->value()).toStdString(), "") << where;
        }
    }

    // Whether a button opens a menu as it is pressed instead of being clicked.
    static bool opensAMenu(const QAbstractButton* button) {
        if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
            return tool->menu() != nullptr || tool->popupMode() == QToolButton::InstantPopup;
        }
        const auto* push = qobject_cast<const QPushButton*>(button);
        return push != nullptr && push->menu() != nullptr;
    }

    // The window in front over `under` (the main window or a sheet over it); null when `under`
    // is in front.
    QWidget* windowAbove(const QWidget* under) const {
        QWidget* front = windowOver(window_);
        return front == under ? nullptr : front;
    }

    // What a sheet's visits have pressed: a window a page's button opens is opened again until
    // each of its buttons has been pressed once.
    struct SheetPresses {
        std::set<QString> pressed;
        // On the last visit: whether a sheet opened, whether something in it was pressed, and
        // how much of it is still to press.
        bool opened = false;
        bool progress = false;
        int left = 0;
    };

    // Return on each button of the page met on the way round, with a Tab pressed at once while
    // what it does runs: Return presses it once, the keyboard stays on a shown, turned-on control
    // of the page (or of the sheet, dialog or menu it opened), never on the sidebar but for the
    // section's entry, and the sidebar does not scroll. A window it opened is walked (its buttons
    // pressed) and closed, and the keyboard comes back into the page.
    void pressEachButton(const QString& id, const Stops& round, const std::string& where) {
        std::vector<QPointer<QAbstractButton>> buttons;
        for (const QPointer<QWidget>& stop : round) {
            auto* button = qobject_cast<QAbstractButton*>(stop.data());
            if (button != nullptr && !leftUnpressed(button)) {
                buttons.emplace_back(button);
            }
        }
        std::stable_partition(buttons.begin(), buttons.end(), [](const QPointer<QAbstractButton>& button) {
            return !endsWhatThePageShows(button);
        });
        // Named now: a press may build the page again, the others with it.
        std::vector<QString> names;
        for (const QPointer<QAbstractButton>& button : buttons) {
            names.push_back(button != nullptr ? button->objectName() : QString());
        }
        // What each choice had on, put back once its every part was pressed.
        std::vector<QPointer<QAbstractButton>> chosen;
        for (const QPointer<QAbstractButton>& button : buttons) {
            for (QAbstractButton* part : partsOfItsChoice(button)) {
                if (part->isChecked() && std::find(chosen.begin(), chosen.end(), part) == chosen.end()) {
                    chosen.emplace_back(part);
                }
            }
        }
        for (std::size_t at = 0; at < buttons.size(); ++at) {
            QPointer<QAbstractButton> button = buttons[at];
            const QString& name = names[at];
            if (button != nullptr && isToggle(button)) {
                // Twice, a setting left as it was: each Return turns it over once.
                SheetPresses sheet;
                if (pressPageButton(id, button, name, where, sheet) && !::testing::Test::HasFatalFailure() &&
                    button != nullptr && !isOneOfAChoice(button)) {
                    pressPageButton(id, button, name, where, sheet);
                }
                if (::testing::Test::HasFatalFailure()) {
                    return;
                }
                continue;
            }
            SheetPresses sheet;
            for (int visit = 0; visit < kMostSheetVisits; ++visit) {
                sheet.opened = false;
                sheet.progress = false;
                sheet.left = 0;
                if (!pressPageButton(id, button, name, where, sheet) || ::testing::Test::HasFatalFailure() ||
                    !sheet.opened || !sheet.progress || sheet.left == 0) {
                    break;
                }
            }
        }
        for (const QPointer<QAbstractButton>& part : chosen) {
            if (part != nullptr && !part->isChecked()) {
                part->click();
            }
        }
    }

    // The buttons of the choice `button` is one of (itself alone when it is none).
    static std::vector<QAbstractButton*> partsOfItsChoice(QAbstractButton* button) {
        if (button == nullptr || !isToggle(button) || !isOneOfAChoice(button)) {
            return {};
        }
        if (button->group() != nullptr) {
            const QList<QAbstractButton*> parts = button->group()->buttons();
            return {parts.begin(), parts.end()};
        }
        std::vector<QAbstractButton*> parts;
        for (QAbstractButton* sibling : button->parentWidget()->findChildren<QAbstractButton*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (sibling->autoExclusive() && sibling->isCheckable()) {
                parts.push_back(sibling);
            }
        }
        return parts;
    }

    // Windows over the main window that came up after the keyboard had settled on the press that
    // opened them (a recording's player, a sheet asked for once the page's work ended): walked and
    // closed.
    void walkWindowsOpenedLate(const std::string& where) {
        for (int late = 0; late < 3 && windowAbove(window_) != nullptr && !::testing::Test::HasFatalFailure();
             ++late) {
            walkWindowOver(windowAbove(window_), window_, nullptr, where + ", a window opened late", 2,
                           nullptr);
        }
    }

    // One press of a page's button; false when it is gone or off after what an earlier one did.
    bool pressPageButton(const QString& id, QPointer<QAbstractButton>& button, const QString& name,
                         const std::string& where, SheetPresses& sheet) {
        if (window_->content()->model()->selection() != id) {
            window_->select(id);  // a button opened another section
        }
        // A window the last press opened after the keyboard had settled (a recording's player):
        // walked and closed now.
        walkWindowsOpenedLate(where);
        QWidget* page = window_->currentPage();
        // The one made anew in its place when the page was built again.
        const auto madeAnew = [&] {
            if (!name.isEmpty() && (button == nullptr || !button->isVisible())) {
                for (QAbstractButton* same : page->findChildren<QAbstractButton*>(name)) {
                    if (usable(same)) {
                        button = same;
                    }
                }
            }
        };
        madeAnew();
        // Off while the page is still at work after the last press (Git reading its repository
        // again on coming back from the terminal a button opened).
        waitUntil([&] { return button == nullptr || !button->isVisible() || button->isEnabled(); },
                  std::chrono::seconds(5));
        // What that work ended in (Git's New branch asks for the name once it has read the
        // repository again, a moment after its press had settled): walked and closed first.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        walkWindowsOpenedLate(where);
        madeAnew();
        if (button == nullptr || !button->isVisible()) {
            // An earlier one opened a part of the page in its place (Account's devices): back, as
            // a user goes back, with the part's Back button.
            for (QAbstractButton* back : page->findChildren<QAbstractButton*>()) {
                if (back->objectName().endsWith(QStringLiteral("-back")) && usable(back)) {
                    back->click();
                    waitUntil([&] {
                        madeAnew();
                        return button != nullptr && button->isVisible();
                    });
                    break;
                }
            }
        }
        if (button == nullptr || !button->isVisible() || !button->isEnabled() ||
            !page->isAncestorOf(button)) {
            std::fprintf(stderr, "keyboard walk: %s, %s is gone or off by now\n", where.c_str(),
                         (button != nullptr ? nameOf(button) : name).toUtf8().constData());
            return false;
        }
        // A check box's key is Space, as in every toolkit; Return is a page's or a sheet's own.
        const QString key = qobject_cast<const QCheckBox*>(button.data()) != nullptr ? QStringLiteral("space")
                                                                                       : QStringLiteral("Return");
        const std::string on = where + ", " + key.toStdString() + " on " + nameOf(button).toStdString();
        std::fprintf(stderr, "keyboard walk: %s\n", on.c_str());
        const int listAt = sidebarScroll()->value();
        int clicks = 0;
        QObject counter;
        QObject::connect(button, &QAbstractButton::clicked, &counter, [&clicks] { ++clicks; });
        const bool menu = opensAMenu(button);
        pressing_ = button.data();
        const TurnedOffMeanwhile off(button);
        const bool box = qobject_cast<const QCheckBox*>(button.data()) != nullptr;
        const bool wasOn = button->isChecked();
        pressReturnOn(button, window_, on, 0, &sheet, key);
        if (::testing::Test::HasFatalFailure()) {
            return false;
        }
        if (box && button != nullptr && clicks == 1) {
            EXPECT_NE(button->isChecked(), wasOn) << on << ": it is " << (wasOn ? "on" : "off") << " still";
        }
        if (!menu && !(clicks == 0 && off.seen())) {
            EXPECT_EQ(clicks, 1) << on << ": " << key.toStdString() << " pressed it " << clicks << " times";
        } else if (!menu) {
            // Off as the key came, for the page's own work: the key cannot press it, as for a user.
            std::fprintf(stderr, "keyboard walk: %s: turned off by its page as Return came\n", on.c_str());
        }
        if (signedBackIn(on)) {
            return false;  // the page is made anew
        }
        page = window_->currentPage();
        QWidget* now = QApplication::focusWidget();
        const bool entry = now == sidebar()->selectedRow();
        // A section it opened (a hub's card) brings its entry into view, as from anywhere.
        const bool opened = window_->content()->model()->selection() != id;
        EXPECT_TRUE(usable(now) && (entry || page->isAncestorOf(now)))
            << on << ": the keyboard is on " << (now != nullptr ? nameOf(now).toStdString() : "nothing");
        if (!opened) {
            EXPECT_EQ(sidebarScroll()->value(), listAt) << on << ": the sidebar scrolled";
        }
        return true;
    }

    // How many of the buttons shown in `area` are on.
    static int buttonsOnIn(const QWidget* area) {
        if (area == nullptr) {
            return 0;
        }
        const QList<QAbstractButton*> buttons = area->findChildren<QAbstractButton*>();
        return static_cast<int>(std::count_if(
            buttons.begin(), buttons.end(),
            [](const QAbstractButton* button) { return button->isVisible() && button->isEnabled(); }));
    }

    // Return on `control` of `window` (the main window or a sheet), given the keyboard as Tab
    // gives it, with a Tab at once, until the keyboard has settled. A window it opens meanwhile
    // may run a loop of its own (a question, a file dialog) until it is answered: it is walked
    // and closed from that loop.
    void pressReturnOn(QWidget* control, QWidget* in, const std::string& on, int depth, SheetPresses* sheet,
                       const QString& key = QStringLiteral("Return")) {
        // A sheet may close and go with what is pressed in it.
        const QPointer<QWidget> window(in);
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        control->setFocus(Qt::TabFocusReason);
        const QPointer<QWidget> pressed(control);
        ASSERT_TRUE(waitUntil([&] { return pressed == nullptr || QApplication::focusWidget() == pressed; }));
        // Where the keyboard is to come back to once a window it opens is closed: where it was as
        // that window opened; the control pressed when it turned off with the keyboard as it
        // opened it, or where the Tab took it when that came first (a button pressed by Return
        // acts a moment later, as when it is clicked).
        QPointer<QWidget> tabbedTo;
        bool left = false;
        QObject leaving;
        bool walked = false;
        QObject::connect(qApp, &QApplication::focusChanged, &leaving, [&](QWidget* old, QWidget* now) {
            if (walked) {
                return;  // where it was as the window opened is known
            }
            if (old != nullptr && old == pressed && !left) {
                left = true;
                if (old->isEnabled()) {
                    tabbedTo = now;
                }
            } else if (left && tabbedTo == nullptr && now != pressed && usable(now) && window != nullptr &&
                       now->window() == window) {
                // Left nowhere by the press (its control off while it works), then moved from its
                // place by the Tab.
                tabbedTo = now;
            }
        });
        const auto cameFrom = [&]() -> QWidget* {
            if (tabbedTo != nullptr) {
                return tabbedTo;
            }
            if (pressed != nullptr && pressed->isVisible() && !pressed->isEnabled()) {
                return pressed;
            }
            QWidget* had = window != nullptr ? window->focusWidget() : nullptr;
            return had != nullptr ? had : pressed.data();
        };
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            if (QWidget* over = window != nullptr ? windowAbove(window) : nullptr;
                over != nullptr && !walked) {
                walked = true;
                // Once it has the keyboard: the Tab pressed at once may have gone to the window
                // under it until then.
                const QPointer<QWidget> opened(over);
                waitUntil([&] { return opened == nullptr || opened->isActiveWindow(); },
                          std::chrono::seconds(5));
                QCoreApplication::processEvents();
                if (opened != nullptr && windowAbove(window) == opened) {
                    walkWindowOver(opened, window, cameFrom(), on, depth + 1, sheet);
                }
            }
        });
        watch.start(100);
        clearMoves();
        ASSERT_TRUE(pressKeys(key + QStringLiteral(" Tab")));
        // Settled: the keyboard on a shown control somewhere, its page or window done moving it
        // and done with the work the press set off (Git reading its repository again turns its
        // buttons off, then on; New branch reads it before its sheet shows).
        QPointer<QWidget> settledOn;
        int settledOnButtons = -1;
        QElapsedTimer steady;
        steady.start();
        waitUntil(
            [&] {
                QCoreApplication::sendPostedEvents();
                QWidget* now = QApplication::focusWidget();
                const int turnedOn = buttonsOnIn(window == window_ ? window_->currentPage() : window.data());
                if (now != settledOn || turnedOn != settledOnButtons || gitRunning()) {
                    settledOn = now;
                    settledOnButtons = turnedOn;
                    steady.restart();
                }
                return now != nullptr && steady.elapsed() >= 300;
            },
            kPatience);
        watch.stop();
        // What follows it (a recording's preparation, then its preview).
        for (int next = 0; next < 4 && window != nullptr && !::testing::Test::HasFatalFailure(); ++next) {
            QWidget* over = windowAbove(window);
            if (over == nullptr) {
                break;
            }
            walkWindowOver(over, window, cameFrom(), on, depth + 1, sheet);
        }
    }

    // After a sign-out (Account's Sign out, or its account deleted): the keyboard is on the sign-in
    // screen, and the walk signs in again with the stand-in's code, as the fixture does. False
    // while signed in.
    bool signedBackIn(const std::string& on) {
        if (AccountSession::shared().isSignedIn()) {
            return false;
        }
        EXPECT_TRUE(waitUntil([&] {
            QWidget* now = QApplication::focusWidget();
            return usable(now) && now->window() == window_;
        })) << on
            << ": signed out, the keyboard is on "
            << (QApplication::focusWidget() != nullptr ? nameOf(QApplication::focusWidget()).toStdString()
                                                       : "nothing");
        running_->signIn();
        std::string failure;
        EXPECT_TRUE(waitUntil([&] { return AccountSession::shared().isSignedIn(); }, kPatience))
            << on << ": the walk could not sign in again";
        window_ = running_->mainWindowInFront(failure);
        EXPECT_NE(window_, nullptr) << failure;
        return true;
    }

    // Stop & Save pressed with Return on the recording a card started, with a Tab at once: the
    // recording is saved, and the keyboard goes from Stop & Save to a control of the page (its
    // cards) with no stop on the way on the progress card shown meanwhile or on anything hidden,
    // the sidebar where it was.
    void stopAndSave(const std::string& on) {
        UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
        ASSERT_TRUE(waitUntil([&] { return coordinator->recorder().phase() == RecordingPhase::recording; },
                              kPatience))
            << on << ": the recording did not start: " << coordinator->messageText().toStdString();
        ASSERT_TRUE(waitUntil([&] { return window_->isActiveWindow(); }, kPatience))
            << on << ": the main window did not come back";
        QWidget* page = window_->currentPage();
        auto* stop = page->findChild<QWidget*>(QStringLiteral("utilitiesStopRecordingButton"));
        ASSERT_TRUE(stop != nullptr && waitUntil([&] { return usable(stop); })) << on << ": no Stop & Save";
        // The recording under way, the keyboard is in the page that started it (on Stop & Save
        // once that shows), never the sidebar's first entry.
        EXPECT_TRUE(waitUntil([&] {
            QWidget* now = QApplication::focusWidget();
            return usable(now) && (page->isAncestorOf(now) || now == sidebar()->selectedRow());
        })) << on << ": as the recording runs the keyboard is on "
            << (QApplication::focusWidget() != nullptr ? nameOf(QApplication::focusWidget()).toStdString()
                                                       : "nothing");
        const std::string what = on + ", Return on Stop & Save";
        const int listAt = sidebarScroll()->value();
        const std::size_t movies = coordinator->history().items().size();
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        stop->setFocus(Qt::TabFocusReason);
        // And kept there a moment: the recording's own windows coming and going as it starts take
        // the main window's activation away and give it back, the keyboard with it.
        QElapsedTimer held;
        held.start();
        ASSERT_TRUE(waitUntil(
            [&] {
                if (QApplication::focusWidget() != stop) {
                    held.restart();
                }
                return held.elapsed() >= 300;
            },
            kPatience))
            << what << ": the keyboard does not stay on Stop & Save";
        clearMoves();
        ASSERT_TRUE(pressKeys(QStringLiteral("Return Tab")));
        ASSERT_TRUE(waitUntil(
            [&] {
                return coordinator->recorder().phase() == RecordingPhase::idle &&
                       !coordinator->isFinishingRecording() && coordinator->history().items().size() > movies;
            },
            kPatience))
            << what << ": the recording was not saved: " << coordinator->messageText().toStdString();
        ASSERT_TRUE(waitUntil([&] { return usable(QApplication::focusWidget()); }, kPatience))
            << what << ": the keyboard is nowhere";
        QWidget* now = QApplication::focusWidget();
        EXPECT_TRUE(now == sidebar()->selectedRow() || page->isAncestorOf(now))
            << what << ": the keyboard is on " << nameOf(now).toStdString();
        // Moves in the main window (the recording's preview card is a window of its own).
        std::string trail;
        std::size_t inMain = 0;
        for (const Move& move : moves_) {
            trail += " " + move.name.toStdString();
            if (move.window != window_) {
                continue;
            }
            ++inMain;
            EXPECT_TRUE(move.usable && move.to != nullptr &&
                        (move.to == sidebar()->selectedRow() || page->isAncestorOf(move.to)))
                << what << ": the keyboard stopped on " << move.name.toStdString() << " on the way";
        }
        EXPECT_LE(inMain, 2U) << what << ": the keyboard came back in " << inMain << " moves:" << trail;
        EXPECT_EQ(sidebarScroll()->value(), listAt) << what << ": the sidebar scrolled";
    }

    // Return on a control of a sheet (a button, or its first text field, where Return presses the
    // sheet's default button), with a Tab at once: it presses that button once, and the keyboard
    // is on a shown control of the sheet while it stays open, or once it closed of the page (or
    // the section's entry), reached with no stop on a hidden control or one of no size on the way,
    // the sidebar where it was.
    void pressInSheet(QWidget* control, QWidget* sheet, const std::string& on) {
        const QPointer<QWidget> window(sheet);
        const QString id = window_->content()->model()->selection();
        const int listAt = sidebarScroll()->value();
        QPointer<QAbstractButton> button = qobject_cast<QAbstractButton*>(control);
        const bool field = button == nullptr;
        if (field) {
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            control->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == control; }));
            button = defaultButtonOf(sheet);
            // An empty field leaves its default button off until something is typed, as a user
            // types it, key by key.
            auto* edit = qobject_cast<QLineEdit*>(control);
            if (button == nullptr && edit != nullptr && edit->text().isEmpty()) {
                ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                            {QStringLiteral("type"), QStringLiteral("--delay"),
                                             QStringLiteral("20"), QStringLiteral("walk")}),
                          0);
                waitUntil([&] { return edit->text() == u"walk" && defaultButtonOf(sheet) != nullptr; },
                          std::chrono::seconds(2));
                button = defaultButtonOf(sheet);
            }
            if (button == nullptr) {
                return;
            }
        }
        const std::string what = on +
                                 (field ? ", Return in the sheet's field " : ", Return on the sheet's ") +
                                 nameOf(control).toStdString();
        std::fprintf(stderr, "keyboard walk: %s\n", what.c_str());
        const std::string buttonName = nameOf(button).toStdString();
        int clicks = 0;
        QObject counter;
        QObject::connect(button, &QAbstractButton::clicked, &counter, [&clicks] { ++clicks; });
        const bool menu = opensAMenu(button);
        pressReturnOn(control, sheet, what, 1, nullptr);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        if (!menu) {
            EXPECT_EQ(clicks, 1) << what << ": Return pressed " << buttonName << " " << clicks << " times";
        }
        QWidget* now = QApplication::focusWidget();
        const auto name = [](const QWidget* widget) {
            return widget != nullptr ? nameOf(widget).toStdString() : std::string("nothing");
        };
        if (window != nullptr && windowAbove(window_) == window) {
            EXPECT_TRUE(usable(now) && window->isAncestorOf(now))
                << what << ": the sheet stayed open with the keyboard on " << name(now);
            return;
        }
        if (windowAbove(window_) != nullptr) {
            return;  // what it opened in the sheet's place was walked and closed
        }
        if (signedBackIn(what)) {
            return;
        }
        QWidget* page = window_->currentPage();
        EXPECT_TRUE(usable(now) && (now == sidebar()->selectedRow() || page->isAncestorOf(now)))
            << what << ": once the sheet closed the keyboard is on " << name(now);
        int inMain = 0;
        for (const Move& move : moves_) {
            EXPECT_TRUE(move.usable) << what << ": the keyboard stopped on " << move.name.toStdString()
                                     << ", hidden, off or of no size, on the way";
            inMain += move.window == window_ ? 1 : 0;
        }
        // The hand-back, then the Tab.
        EXPECT_LE(inMain, 2) << what << ": the keyboard came back to the page in " << inMain << " moves";
        if (window_->content()->model()->selection() == id) {
            EXPECT_EQ(sidebarScroll()->value(), listAt) << what << ": the sidebar scrolled";
        }
    }

    // The sheet's default button, as Return in one of its fields presses it; null when it has
    // none that is on and may be pressed.
    static QAbstractButton* defaultButtonOf(QWidget* sheet) {
        for (QPushButton* button : sheet->findChildren<QPushButton*>()) {
            if (button->isDefault() && button->isVisible() && button->isEnabled() && !leftUnpressed(button) &&
                !isToggle(button)) {
                return button;
            }
        }
        return nullptr;
    }

    // Tab round the window in front (each stop a shown, turned-on control of it); in a sheet, Return
    // on each of its buttons not pressed on an earlier visit and in its first text field, for as
    // long as it stays open. Then Escape until `under` has the keyboard again: back on `cameFrom`
    // when that still takes it, in one move.
    void walkWindowOver(QWidget* over, QWidget* below, QWidget* cameFrom, const std::string& on, int depth,
                        SheetPresses* sheet) {
        const QPointer<QWidget> window(over);
        const QPointer<QWidget> under(below);
        const QPointer<QWidget> back(cameFrom);
        // A capture or a recording of the display, taken as a user takes it: a click on the
        // display, Return in the recording's preparation, then Stop & Save.
        if (over->objectName() == u"utilityCaptureSelection" && pressing_ != nullptr &&
            pressing_->objectName().endsWith(QStringLiteral(".display"))) {
            pressing_ = nullptr;
            const QPoint middle = middleWhereItShows(over);
            ASSERT_EQ(QProcess::execute(
                          QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(middle.x()),
                           QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}),
                      0);
            waitUntil([&] { return window == nullptr || !window->isVisible(); }, kPatience);
            return;
        }
        if (over->objectName() == u"utilityPreparationPanel") {
            ASSERT_TRUE(waitUntil([&] { return window == nullptr || window->isActiveWindow(); }, kPatience))
                << on << ": the recording's preparation did not take the keyboard";
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            stopAndSave(on);
            return;
        }
        // A question that deletes, discards or clears, on its first visit: Return as it opens, on
        // the button the keyboard opens on, answers it without destroying anything.
        const bool firstSheetVisit = depth == 1 && sheet != nullptr && sheet->pressed.empty();
        if (firstSheetVisit && !destroyingAnswersOf(over).empty()) {
            returnAsTheQuestionOpens(window, under, back, on, *sheet);
            return;
        }
        std::vector<QPointer<QWidget>> stops;
        for (int stop = 0; stop < 12 && window != nullptr && windowAbove(under) == window; ++stop) {
            QWidget* before = QApplication::focusWidget();
            ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            if (!waitUntil([&] { return QApplication::focusWidget() != before; }, std::chrono::seconds(2))) {
                break;  // a window with one stop, or one whose control keeps Tab
            }
            QWidget* now = QApplication::focusWidget();
            EXPECT_TRUE(window != nullptr && window->isAncestorOf(now) && usable(now))
                << on << ": Tab in " << nameOf(window).toStdString() << " went to "
                << (now != nullptr ? nameOf(now).toStdString() : "nothing");
            if (std::find(stops.begin(), stops.end(), now) != stops.end()) {
                break;  // round
            }
            stops.emplace_back(now);
        }
        // The application's own sheets and questions; Qt's file dialog is Qt's.
        const bool isSheet = depth == 1 && sheet != nullptr && window != nullptr &&
                             qobject_cast<QDialog*>(window.data()) != nullptr &&
                             qobject_cast<QFileDialog*>(window.data()) == nullptr &&
                             (window->windowType() & Qt::Popup) != Qt::Popup;
        if (isSheet) {
            sheet->opened = true;
            std::vector<QPointer<QWidget>> toPress;
            bool field = false;
            for (const QPointer<QWidget>& stop : stops) {
                auto* button = qobject_cast<QAbstractButton*>(stop.data());
                auto* edit = qobject_cast<QLineEdit*>(stop.data());
                if ((button != nullptr && !leftUnpressed(button) && !isToggle(button)) ||
                    (edit != nullptr && !field && !edit->isReadOnly())) {
                    field = field || edit != nullptr;
                    if (!sheet->pressed.contains(nameOf(stop))) {
                        toPress.push_back(stop);
                    }
                }
            }
            sheet->left = static_cast<int>(toPress.size());
            for (const QPointer<QWidget>& control : toPress) {
                if (window == nullptr || windowAbove(under) != window) {
                    break;  // what was pressed closed it
                }
                --sheet->left;
                if (control == nullptr || !usable(control)) {
                    continue;
                }
                sheet->pressed.insert(nameOf(control));
                sheet->progress = true;
                pressInSheet(control, window, on);
                if (::testing::Test::HasFatalFailure()) {
                    return;
                }
            }
        }
        if (window == nullptr || windowAbove(under) != window) {
            return;  // closed by what was pressed in it, and judged there
        }
        clearMoves();
        for (int tries = 0; tries < 4 && windowAbove(under) != nullptr; ++tries) {
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            waitUntil([&] { return windowAbove(under) == nullptr; }, std::chrono::seconds(5));
        }
        EXPECT_EQ(windowAbove(under), nullptr) << on << ": Escape did not close what it opened";
        expectKeyboardBackAfterAWindow(under, back, on);
    }

    // Return pressed on the question in front as it opens, where it put the keyboard: the
    // question is answered and closed, none of its answers that destroy was given, and the
    // keyboard is back where it was in one move. The question is opened again afterwards for its
    // other buttons.
    void returnAsTheQuestionOpens(const QPointer<QWidget>& window, const QPointer<QWidget>& under,
                                  const QPointer<QWidget>& back, const std::string& on, SheetPresses& sheet) {
        const std::string what = on + ", Return as the question opens";
        ASSERT_TRUE(waitUntil([&] { return window == nullptr || window->isActiveWindow(); }, kPatience))
            << what << ": the question did not take the keyboard";
        // Where it put the keyboard as it opened; the walk's Tab pressed at once may have moved it
        // on since, as a user's Tab would.
        QPointer<QWidget> opensOn;
        for (const Move& move : moves_) {
            if (move.window == window && move.to != nullptr) {
                opensOn = move.to;
                break;
            }
        }
        if (opensOn == nullptr) {
            opensOn = QApplication::focusWidget();
        }
        const std::string openedOn = opensOn != nullptr ? nameOf(opensOn).toStdString() : "nothing";
        if (opensOn != nullptr && QApplication::focusWidget() != opensOn) {
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            opensOn->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(
                waitUntil([&] { return opensOn == nullptr || QApplication::focusWidget() == opensOn; }));
        }
        std::fprintf(stderr, "keyboard walk: %s, on %s\n", what.c_str(), openedOn.c_str());
        std::vector<std::pair<QString, int>> destroying;
        QObject counter;
        for (QAbstractButton* answer : destroyingAnswersOf(window)) {
            destroying.emplace_back(nameOf(answer), 0);
            const std::size_t at = destroying.size() - 1;
            QObject::connect(answer, &QAbstractButton::clicked, &counter,
                             [&destroying, at] { ++destroying[at].second; });
        }
        sheet.opened = true;
        sheet.progress = true;
        sheet.left = 1;
        sheet.pressed.insert(QStringLiteral("Return as it opens"));
        clearMoves();
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        EXPECT_TRUE(waitUntil([&] { return window == nullptr || windowAbove(under) != window; }, kPatience))
            << what << ": Return on " << openedOn << " did not answer it";
        for (const auto& [answer, presses] : destroying) {
            EXPECT_EQ(presses, 0) << what << ": the question opened on " << openedOn << ", and Return gave "
                                  << answer.toStdString();
        }
        if (window != nullptr && windowAbove(under) == window) {
            for (int tries = 0; tries < 4 && windowAbove(under) != nullptr; ++tries) {
                ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
                waitUntil([&] { return windowAbove(under) == nullptr; }, std::chrono::seconds(5));
            }
            return;
        }
        expectKeyboardBackAfterAWindow(under, back, what);
    }

    // Once the window over `under` closed: the keyboard is on a shown control of `under`, on
    // `back` when that still takes it, reached in one move.
    void expectKeyboardBackAfterAWindow(const QPointer<QWidget>& under, const QPointer<QWidget>& back,
                                        const std::string& on) {
        const auto name = [](const QWidget* widget) {
            return widget != nullptr ? nameOf(widget).toStdString() : std::string("nothing");
        };
        EXPECT_TRUE(waitUntil([&] {
            QWidget* now = QApplication::focusWidget();
            return usable(now) && now->window() == under;
        })) << on
            << ": after the window it opened the keyboard is on " << name(QApplication::focusWidget());
        QWidget* now = QApplication::focusWidget();
        if (takesKeyboard(back)) {
            std::string trail;
            for (const Move& move : moves_) {
                trail += " " + move.name.toStdString();
            }
            EXPECT_EQ(now, back.data())
                << on << ": after the window it opened the keyboard is on " << name(now) << ", not back on "
                << name(back) << " (moves:" << trail << ")";
        }
        for (const Move& move : moves_) {
            EXPECT_TRUE(move.window != under || (move.to == now && move.usable))
                << on << ": after the window it opened the keyboard stopped on " << move.name.toStdString()
                << " on its way to " << name(now);
        }
    }

    // The shown one of `in`'s children named `name`: parts left from an earlier state of a page
    // linger hidden until they go.
    template <typename T = QWidget>
    static T* shownChild(const QWidget* in, const QString& name) {
        for (T* child : in->findChildren<T*>(name)) {
            if (child->isVisible()) {
                return child;
            }
        }
        return nullptr;
    }

    // The top-level window named `name` once it shows; null when it does not.
    static QWidget* shownWindow(const QString& name) {
        QWidget* found = nullptr;
        waitUntil(
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->objectName() == name && top->isVisible()) {
                        found = top;
                    }
                }
                return found != nullptr;
            },
            kPatience);
        return found;
    }

    // Gives `control` the keyboard as Tab gives it; false when it does not take it.
    static bool keyboardTo(QWidget* control) {
        if (control == nullptr || !pressKeys(QStringLiteral("shift"))) {
            return false;
        }
        control->setFocus(Qt::TabFocusReason);
        return waitUntil([&] { return QApplication::focusWidget() == control; }, kPatience);
    }

    // Opens a menu with `open` (a key, a click) and chooses the item `pick` finds in it as the arrow
    // keys reach it, with Return. The menu runs a loop of its own until it is answered: it is
    // answered from that loop.
    static void chooseInTheMenuItOpens(const std::function<void()>& open,
                                       const std::function<QAction*(QMenu*)>& pick) {
        bool chosen = false;
        QString failure;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (chosen || menu == nullptr || !menu->isVisible()) {
                return;
            }
            chosen = true;
            QAction* item = pick(menu);
            if (item == nullptr) {
                failure = QStringLiteral("the menu has no such item");
                pressKeys(QStringLiteral("Escape"));
                return;
            }
            menu->setActiveAction(item);
            pressKeys(QStringLiteral("Return"));
        });
        watch.start(50);
        open();
        ASSERT_TRUE(waitUntil([&] { return chosen && QApplication::activePopupWidget() == nullptr; }, kPatience))
            << (chosen ? "the menu did not close" : "no menu opened");
        EXPECT_EQ(failure.toStdString(), "");
    }

    // Presses `keys` on the control that has the keyboard and answers the folder dialog it opens
    // with `folder`, given in the dialog's name field and Return, from the dialog's own loop
    // (Qt's folder question runs one until it is answered).
    static void chooseFolderInTheDialogItOpens(const QString& keys, const QString& folder) {
        bool answered = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(top);
                auto* name = dialog != nullptr && dialog->isVisible()
                                 ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                                 : nullptr;
                if (!answered && name != nullptr) {
                    answered = true;
                    // Pasted, as typing would open the name completer's list over the field.
                    name->setFocus();
                    name->setText(folder);
                    QTest::keyClick(name, Qt::Key_Return);
                }
            }
        });
        watch.start(50);
        ASSERT_TRUE(pressKeys(keys));
        ASSERT_TRUE(waitUntil(
            [&] {
                const QWidgetList tops = QApplication::topLevelWidgets();
                return answered && std::none_of(tops.begin(), tops.end(), [](QWidget* top) {
                           return qobject_cast<QFileDialog*>(top) != nullptr && top->isVisible();
                       });
            },
            kPatience))
            << (answered ? "the folder dialog did not close" : "no folder dialog opened");
    }

    // A request to `address` typed into the debugger and sent with Return, then saved with Save's
    // sheet: the debugger holds a saved request and an entry of its history.
    static void fillTheDebugger(QWidget* page, const QString& address) {
        if (shownChild(page, QStringLiteral("apiHistoryEntry")) == nullptr) {
            if (shownChild(page, QStringLiteral("apiURLField")) == nullptr) {
                QAbstractButton* http = nullptr;
                ASSERT_TRUE(waitUntil(
                    [&] { return (http = shownChild<QAbstractButton>(page, QStringLiteral("apiEmptyNew_http"))); },
                    kPatience))
                    << "the debugger offers no new request";
                ASSERT_TRUE(keyboardTo(http));
                ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            }
            QLineEdit* field = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] { return (field = shownChild<QLineEdit>(page, QStringLiteral("apiURLField"))); }, kPatience));
            ASSERT_TRUE(keyboardTo(field));
            ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+a BackSpace")));
            ASSERT_TRUE(waitUntil([&] { return field->text().isEmpty(); }, kPatience));
            ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                                         address}),
                      0);
            ASSERT_TRUE(waitUntil([&] { return field->text() == address; }, kPatience))
                << "the address reads " << field->text().toStdString();
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil([&] { return shownChild(page, QStringLiteral("apiHistoryEntry")) != nullptr; },
                                  kPatience))
                << "the request sent is not in the history";
        }
        if (shownChild(page, QStringLiteral("apiSavedRequest")) == nullptr) {
            ASSERT_TRUE(keyboardTo(shownChild<QAbstractButton>(page, QStringLiteral("apiSaveButton"))));
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            QWidget* sheet = shownWindow(QStringLiteral("apiSaveSheet"));
            ASSERT_NE(sheet, nullptr) << "Save opened no sheet";
            ASSERT_TRUE(waitUntil([&] { return sheet->isAncestorOf(QApplication::focusWidget()); }, kPatience));
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil([&] { return shownChild(page, QStringLiteral("apiSavedRequest")) != nullptr; },
                                  kPatience))
                << "the request was not saved";
        }
    }

    // A question that deletes, discards or clears, and how the walk gets to it as a person does.
    struct Question {
        const char* what;
        const char* page;
        // Makes what the question would destroy; the control that asks.
        std::function<QWidget*(QWidget* page)> prepare;
        // Whether what the question would destroy still stands.
        std::function<bool()> stands;
        // Whether the keyboard comes back to the control that asked (it may have gone with the
        // popover or menu it stood in).
        bool backOnTheButton = true;
        // The key that presses the control.
        const char* press = "Return";
        // How the question is asked when that is more than a key on the control (a right click and
        // the item of its menu); empty for the key.
        std::function<void(QWidget* control)> ask = {};
        // Ends what the case started for the question (a recording), once it is answered.
        std::function<void()> after = {};
    };

    // Each question asked as its case says, at both sizes in both languages, then Return as it
    // opens, where it put the keyboard: the question is answered without destroying (what it would
    // delete, discard or clear still stands), and the keyboard is back on the control that asked
    // (or on the page) in one move.
    void answerEachWithReturn(const std::vector<Question>& cases) {
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            for (const Question& base : cases) {
                Question c = base;
                const std::string named = std::string(base.what) + " " +
                                          AppLanguage(language).rawValue().toStdString() + " at " +
                                          std::to_string(size.width());
                c.what = named.c_str();
                QWidget* page = showWithKeyboardOnEntry(QString::fromLatin1(c.page));
                QPointer<QWidget> asks;
                QWidget* asksIn = nullptr;
                QPointer<QWidget> question;
                const auto questionShows = [&] {
                    question = windowAbove(window_);
                    return question != nullptr && question != asksIn && question->isActiveWindow() &&
                           question->isAncestorOf(QApplication::focusWidget()) &&
                           !destroyingAnswersOf(question).empty();
                };
                // A button that the page takes away before the key reaches it (the branch picker's
                // rows made anew as the repository is read again, the picker closed as another
                // window is activated on a loaded machine) is reached again, as a person would;
                // one still there that asks nothing fails.
                // Return as the question opens, where it put the keyboard; from the question's own
                // loop when it runs one (the terminal's questions wait for their answer so).
                bool answered = false;
                std::string where;
                const auto answer = [&] {
                    answered = true;
                    QWidget* opensOn = QApplication::focusWidget();
                    where = std::string(c.what) + ", Return as its question opens on " + nameOf(opensOn).toStdString();
                    // The question with the ring on its safe answer, kept for a look
                    // (BRIMVALE_TEST_SCREENSHOTS).
                    testing::keepScreenshot(
                        window_->screen()->grabWindow(0).toImage(),
                        QStringLiteral("question-%1").arg(QString::fromStdString(named)).replace(u' ', u'-'));
                    ASSERT_FALSE(destroyingAnswersOf(question).empty())
                        << where << ": the question offers nothing that destroys";
                    for (QAbstractButton* destroys : destroyingAnswersOf(question)) {
                        EXPECT_NE(opensOn, destroys) << where;
                    }
                    clearMoves();
                    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
                    ASSERT_TRUE(waitUntil([&] { return question == nullptr || !question->isVisible(); }, kPatience))
                        << where << ": Return did not answer it";
                };
                QTimer watch;
                QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
                    if (!answered && questionShows()) {
                        answer();
                    }
                });
                watch.start(50);
                bool asked = false;
                for (int reach = 0; reach < 3 && !asked; ++reach) {
                    asks = c.prepare(page);
                    ASSERT_TRUE(asks != nullptr && usable(asks))
                        << c.what << ": the button that asks is not there";
                    asksIn = asks->window();
                    if (c.ask) {
                        clearMoves();
                        c.ask(asks);
                    } else {
                        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
                        asks->setFocus(Qt::TabFocusReason);
                        if (!waitUntil([&] { return QApplication::focusWidget() == asks || !usable(asks); })) {
                            break;
                        }
                        if (QApplication::focusWidget() != asks) {
                            continue;
                        }
                        clearMoves();
                        ASSERT_TRUE(pressKeys(QString::fromLatin1(c.press)));
                    }
                    ASSERT_TRUE(waitUntil([&] { return answered || questionShows() || !usable(asks); }, kPatience))
                        << c.what << ": Return asked nothing; above the window: " << nameOf(question).toStdString()
                        << ", the keyboard on " << nameOf(QApplication::focusWidget()).toStdString();
                    // The button may go as its question opens: that question still counts.
                    asked = waitUntil([&] { return answered; }, kPatience);
                    if (!asked) {
                        page = showWithKeyboardOnEntry(QString::fromLatin1(c.page));
                    }
                }
                watch.stop();
                ASSERT_TRUE(asked) << c.what << ": Return asked nothing; above the window: "
                                   << nameOf(question).toStdString() << ", the keyboard on "
                                   << nameOf(QApplication::focusWidget()).toStdString();
                if (::testing::Test::HasFatalFailure()) {
                    return;
                }
                if (c.backOnTheButton) {
                    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == asks; }, kPatience))
                        << where << ": the keyboard is on "
                        << nameOf(QApplication::focusWidget()).toStdString();
                } else {
                    EXPECT_TRUE(waitUntil(
                        [&] {
                            QWidget* now = QApplication::focusWidget();
                            return usable(now) &&
                                   (page->isAncestorOf(now) || now == sidebar()->selectedRow());
                        },
                        kPatience))
                        << where << ": the keyboard is on "
                        << nameOf(QApplication::focusWidget()).toStdString();
                }
                // What a destroying answer would have set off has had its time: the page read the
                // repository again.
                waitUntil([] { return !gitRunning(); }, kPatience);
                QCoreApplication::processEvents();
                EXPECT_TRUE(c.stands()) << where << ": it destroyed";
                QWidget* now = QApplication::focusWidget();
                for (const Move& move : moves_) {
                    EXPECT_TRUE(move.usable && move.window == window_ && move.to == now)
                        << where << ": the keyboard stopped on " << move.name.toStdString()
                        << " on its way back";
                }
                if (c.after) {
                    c.after();
                }
            }
        }
    }
        app_->language().setLanguage(AppLanguage::english);
    }

    static inline testing::SignedInApplication* running_ = nullptr;
    static inline testing::TemporaryHome* home_ = nullptr;
    static inline LattenmoorApp* app_ = nullptr;
    static inline SingleInstance* instance_ = nullptr;
    static inline testing::ScreenReaderLog* reader_ = nullptr;
    MainWindow* window_ = nullptr;
    // Every move of the keyboard since the last clearMoves(), and whether what it reached was
    // shown, on and of some size then.
    struct Move {
        QPointer<QWidget> to;
        QString name;
        const QWidget* window = nullptr;
        bool usable = false;
    };
    void clearMoves() { moves_.clear(); }

    // The page's button being pressed.
    QPointer<QWidget> pressing_;
    QObject movesContext_;
    std::vector<Move> moves_;
};

class KeyboardWalkShard : public KeyboardWalk, public ::testing::WithParamInterface<int> {};

TEST_P(KeyboardWalkShard, EveryPageIsOneRingWithTheSectionsEntryBothWaysAndF6GoesInAndOut) {
    walkPages(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Pages, KeyboardWalkShard, ::testing::Range(0, kShards));

// Return on a page's button that asks before it destroys, then Return as its question opens, where
// the question put the keyboard: the question is answered without destroying (what it would delete
// or discard still stands), and the keyboard is back on the button in one move. The walk meets
// only the questions its pages offer as they stand; these need the page to hold something first.
TEST_F(KeyboardWalk, ReturnAsAQuestionThatDestroysOpensDestroysNothing) {
    QString folder;
    const std::vector<Question> cases = {
        {"Git's Discard all", "git",
         [&](QWidget* page) -> QWidget* {
             openRepositoryOnGitPage(page);
             folder = QDir(home_->path()).filePath(QStringLiteral("Projects/walk-notes"));
             QFile notes(folder + QStringLiteral("/notes.txt"));
             notes.open(QIODevice::WriteOnly);
             notes.write("an edit\n");
             notes.close();
             QFile scratch(folder + QStringLiteral("/scratch.txt"));
             scratch.open(QIODevice::WriteOnly);
             scratch.write("untracked\n");
             scratch.close();
             // The page reads the repository again on a click in it, as every few seconds.
             QAbstractButton* discardAll = nullptr;
             waitUntil(
                 [&] {
                     discardAll = nullptr;
                     for (QAbstractButton* shown :
                          page->findChildren<QAbstractButton*>(QStringLiteral("gitDiscardAll"))) {
                         if (usable(shown)) {
                             discardAll = shown;
                         }
                     }
                     return discardAll != nullptr;
                 },
                 kPatience);
             return discardAll;
         },
         [&] {
             QFile notes(folder + QStringLiteral("/notes.txt"));
             return notes.open(QIODevice::ReadOnly) && notes.readAll() == "an edit\n" &&
                    QFileInfo::exists(folder + QStringLiteral("/scratch.txt"));
         }},
        {"Git's branch delete", "git",
         [&](QWidget* page) -> QWidget* {
             openRepositoryOnGitPage(page);
             folder = QDir(home_->path()).filePath(QStringLiteral("Projects/walk-notes"));
             EXPECT_TRUE(
                 git(folder, {QStringLiteral("branch"), QStringLiteral("-f"), QStringLiteral("spare")}));
             auto* picker = page->findChild<QAbstractButton*>(QStringLiteral("gitBranchPicker"));
             if (picker == nullptr) {
                 return nullptr;
             }
             // The popover lists the branch once the page has read the repository again: opened
             // with one Return once the page is done with git and shows nothing over it, waited for
             // until it shows with the keyboard in it, and opened again when it came up before the
             // page saw the branch.
             const auto trashIn = [](const QWidget* popover) -> QAbstractButton* {
                 QAbstractButton* found = nullptr;
                 for (QAbstractButton* shown :
                      popover->findChildren<QAbstractButton*>(QStringLiteral("gitPopoverTrash"))) {
                     if (usable(shown)) {
                         found = shown;
                     }
                 }
                 return found;
             };
             // Still open from the last reach, the branch in it.
             if (QWidget* open = windowAbove(window_);
                 open != nullptr && open->objectName() == u"gitBranchPopover" && trashIn(open) != nullptr) {
                 return trashIn(open);
             }
             QAbstractButton* trash = nullptr;
             for (int opening = 0; opening < 5 && trash == nullptr; ++opening) {
                 if (windowAbove(window_) != nullptr) {
                     pressKeys(QStringLiteral("Escape"));
                 }
                 EXPECT_TRUE(waitUntil(
                     [&] { return windowAbove(window_) == nullptr && usable(picker) && !gitRunning(); },
                     kPatience))
                     << "the branch picker stays off or covered";
                 pressKeys(QStringLiteral("shift"));
                 picker->setFocus(Qt::TabFocusReason);
                 if (!waitUntil([&] { return QApplication::focusWidget() == picker; }, kPatience)) {
                     continue;
                 }
                 pressKeys(QStringLiteral("Return"));
                 QWidget* popover = nullptr;
                 EXPECT_TRUE(waitUntil(
                     [&] {
                         popover = windowAbove(window_);
                         return popover != nullptr && popover->isAncestorOf(QApplication::focusWidget());
                     },
                     kPatience))
                     << "Return on the branch picker opened nothing that has the keyboard";
                 if (popover != nullptr) {
                     trash = trashIn(popover);
                 }
             }
             return trash;
         },
         [&] {
             return git(folder, {QStringLiteral("rev-parse"), QStringLiteral("--quiet"),
                                 QStringLiteral("--verify"), QStringLiteral("refs/heads/spare")});
         },
         false},
    };
    answerEachWithReturn(cases);
}

// The tools' questions that destroy, each on a page made to hold what it would destroy as a person
// makes it in the running application: the API debugger's history and a saved request (a request
// sent to a server on this computer, then saved), a recording under way, and a terminal project
// whose folder has gone.
TEST_F(KeyboardWalk, ReturnAsAToolsQuestionThatDestroysOpensDestroysNothing) {
    testing::ApiTestServers servers;
    const QString address = servers.url(QStringLiteral("http"), QStringLiteral("/status/200"));
    const auto debuggerHolds = [&](QWidget* page) { fillTheDebugger(page, address); };
    QPointer<QWidget> debugger;
    UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
    const auto recording = [coordinator] {
        const RecordingPhase phase = coordinator->recorder().phase();
        return (phase == RecordingPhase::recording || phase == RecordingPhase::paused) &&
               !coordinator->isFinishingRecording();
    };
    QPointer<QWidget> recorder;
    QPointer<QWidget> terminal;
    // The terminal page's history lists both commands run.
    const auto historyHolds = [](QWidget* page) {
        auto* list = page->findChild<QListWidget*>(QStringLiteral("terminalHistoryList"));
        if (list == nullptr) {
            return false;
        }
        QStringList commands;
        for (int row = 0; row < list->count(); ++row) {
            commands << list->item(row)->data(Qt::UserRole).toString();
        }
        return commands.contains(QStringLiteral("echo one")) && commands.contains(QStringLiteral("echo two"));
    };
    // A project added as a person adds it, with "+", Choose Folder… and the folder dialog.
    const auto addTerminalProject = [](QWidget* page, const QString& folder) {
        ASSERT_TRUE(keyboardTo(shownChild(page, QStringLiteral("terminalAddFolder"))));
        ASSERT_TRUE(pressKeys(QStringLiteral("space")));
        QWidget* choose = nullptr;
        waitUntil(
            [&] {
                QWidget* popover = QApplication::activePopupWidget();
                choose = popover != nullptr ? shownChild(popover, QStringLiteral("terminalChooseFolder")) : nullptr;
                return choose != nullptr;
            },
            kPatience);
        ASSERT_TRUE(keyboardTo(choose)) << "\"+\" offered no Choose Folder…";
        chooseFolderInTheDialogItOpens(QStringLiteral("Return"), folder);
        const QString name = QStringLiteral("terminalProject-") + QFileInfo(folder).fileName();
        ASSERT_TRUE(waitUntil([&] { return shownChild(page, name) != nullptr; }, kPatience))
            << "the project was not added";
    };
    // A click in the middle of `widget`, through the X server.
    const auto clickOn = [](QWidget* widget) {
        const QPoint middle = middleWhereItShows(widget);
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
                           QStringLiteral("click"), QStringLiteral("1")});
    };
    const std::vector<Question> cases = {
        {"the API debugger's Clear History", "utility.apiClient",
         [&](QWidget* page) -> QWidget* {
             debugger = page;
             debuggerHolds(page);
             return shownChild<QAbstractButton>(page, QStringLiteral("apiClearHistory"));
         },
         [&] { return debugger != nullptr && shownChild(debugger, QStringLiteral("apiHistoryEntry")) != nullptr; }},
        // A saved request's row reached from the filter with Down, and Delete on it.
        {"the API debugger's Delete", "utility.apiClient",
         [&](QWidget* page) -> QWidget* {
             debugger = page;
             debuggerHolds(page);
             return shownChild(page, QStringLiteral("apiSavedRequest"));
         },
         [&] { return debugger != nullptr && shownChild(debugger, QStringLiteral("apiSavedRequest")) != nullptr; },
         true, "Delete",
         [&](QWidget* row) {
             ASSERT_TRUE(keyboardTo(shownChild(debugger, QStringLiteral("apiSidebarFilter"))));
             clearMoves();
             ASSERT_TRUE(pressKeys(QStringLiteral("Down")));
             ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == row; }, kPatience))
                 << "Down from the filter went to " << nameOf(QApplication::focusWidget()).toStdString();
             clearMoves();
             ASSERT_TRUE(pressKeys(QStringLiteral("Delete")));
         }},
        // Started as a person starts it: Record display, a click on the display, Return in the
        // preparation; the recording's actions menu then offers its discard.
        {"the recording's Discard Recording", "utility.recording",
         [&](QWidget* page) -> QWidget* {
             recorder = page;
             if (!recording()) {
                 EXPECT_TRUE(keyboardTo(shownChild<QAbstractButton>(page, QStringLiteral("utilitiesRecord.display"))));
                 pressKeys(QStringLiteral("Return"));
                 QWidget* display = shownWindow(QStringLiteral("utilityCaptureSelection"));
                 if (display == nullptr) {
                     ADD_FAILURE() << "Record display offered no display to click";
                     return nullptr;
                 }
                 const QPoint middle = middleWhereItShows(display);
                 QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QString::number(middle.x()),
                                    QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")});
                 QWidget* preparation = shownWindow(QStringLiteral("utilityPreparationPanel"));
                 if (preparation == nullptr ||
                     !waitUntil([&] { return preparation->isActiveWindow(); }, kPatience)) {
                     ADD_FAILURE() << "the recording's preparation did not take the keyboard";
                     return nullptr;
                 }
                 pressKeys(QStringLiteral("Return"));
                 EXPECT_TRUE(waitUntil(recording, kPatience))
                     << "the recording did not start: " << coordinator->messageText().toStdString();
                 EXPECT_TRUE(waitUntil([&] { return window_->isActiveWindow(); }, kPatience))
                     << "the main window did not come back";
             }
             QWidget* actions = nullptr;
             waitUntil([&] { return (actions = shownChild(page, QStringLiteral("recordingActions"))) != nullptr; },
                       kPatience);
             return actions;
         },
         recording, false, "Return",
         [](QWidget* actions) {
             ASSERT_TRUE(keyboardTo(actions));
             chooseInTheMenuItOpens([] { pressKeys(QStringLiteral("space")); },
                                    [](QMenu* menu) {
                                        for (QAction* item : menu->actions()) {
                                            if (item->objectName() == u"discardRecording") {
                                                return item;
                                            }
                                        }
                                        return static_cast<QAction*>(nullptr);
                                    });
         },
         // Saved with Stop & Save, so the next size and language start a recording of their own.
         [&] {
             auto* stop = recorder != nullptr ? shownChild(recorder, QStringLiteral("utilitiesStopRecordingButton"))
                                              : nullptr;
             ASSERT_TRUE(keyboardTo(stop)) << "no Stop & Save";
             ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
             ASSERT_TRUE(waitUntil(
                 [&] {
                     return coordinator->recorder().phase() == RecordingPhase::idle &&
                            !coordinator->isFinishingRecording();
                 },
                 kPatience))
                 << "the recording was not saved: " << coordinator->messageText().toStdString();
             ASSERT_TRUE(waitUntil([&] { return window_->isActiveWindow(); }, kPatience))
                 << "the main window did not come back after the recording";
         }},
        // Commands run in a terminal of a project of its own, typed key by key, fill the page's
        // history; its options menu then offers Clear History….
        {"the terminal's Clear History", "terminal",
         [&](QWidget* page) -> QWidget* {
             terminal = page;
             const QString folder = QDir(home_->path()).filePath(QStringLiteral("Projects/walk-shell"));
             QDir().mkpath(folder);
             if (shownChild(page, QStringLiteral("terminalProject-walk-shell")) == nullptr) {
                 addTerminalProject(page, folder);
             }
             // Chosen again after the other terminal case left its own project shown.
             QWidget* row = shownChild(page, QStringLiteral("terminalProject-walk-shell"));
             if (row == nullptr) {
                 ADD_FAILURE() << "the project was not added";
                 return nullptr;
             }
             clickOn(row);
             // The keyboard in its terminal, where the page puts it as the project shows.
             QWidget* surface = nullptr;
             waitUntil([&] { return (surface = shownChild(page, QStringLiteral("terminalSurface-1"))); }, kPatience);
             if (surface == nullptr) {
                 ADD_FAILURE() << "the project shows no terminal";
                 return nullptr;
             }
             clickOn(surface);
             EXPECT_TRUE(waitUntil(
                 [&] {
                     QWidget* focused = QApplication::focusWidget();
                     return focused != nullptr && (focused == surface || surface->isAncestorOf(focused));
                 },
                 kPatience))
                 << "the terminal did not take the keyboard";
             if (!historyHolds(page)) {
                 for (const char* command : {"echo one", "echo two"}) {
                     EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                                 {QStringLiteral("type"), QStringLiteral("--delay"),
                                                  QStringLiteral("20"), QString::fromLatin1(command)}),
                               0);
                     pressKeys(QStringLiteral("Return"));
                 }
                 EXPECT_TRUE(waitUntil([&] { return historyHolds(page); }, kPatience))
                     << "the commands run are not in the history";
             }
             QWidget* options = nullptr;
             waitUntil([&] { return (options = shownChild(page, QStringLiteral("terminalHistoryOptions"))); },
                       kPatience);
             return options;
         },
         [&] { return terminal != nullptr && historyHolds(terminal); }, false, "Return",
         // Clicked, as the terminal keeps the keyboard for its program.
         [clickOn](QWidget* options) {
             chooseInTheMenuItOpens([&] { clickOn(options); },
                                    [](QMenu* menu) {
                                        for (QAction* item : menu->actions()) {
                                            if (item->text() == Localizer::tr("Clear History…") &&
                                                item->isEnabled()) {
                                                return item;
                                            }
                                        }
                                        return static_cast<QAction*>(nullptr);
                                    });
         }},
        // A project whose folder went while the application was elsewhere: the terminal shows
        // "Folder Unavailable" with Remove Project. The project is added as a person adds it, with
        // "+", Choose Folder… and the folder dialog.
        {"the terminal's Remove Project", "terminal",
         [&](QWidget* page) -> QWidget* {
             terminal = page;
             const auto removeProject = [page] {
                 for (QPushButton* button : page->findChildren<QPushButton*>()) {
                     if (usable(button) && button->text() == Localizer::tr("Remove Project")) {
                         return button;
                     }
                 }
                 return static_cast<QPushButton*>(nullptr);
             };
             if (removeProject() != nullptr) {
                 return removeProject();
             }
             const QString folder = QDir(home_->path()).filePath(QStringLiteral("Projects/walk-gone"));
             QDir().mkpath(folder);
             if (shownChild(page, QStringLiteral("terminalProject-walk-gone")) == nullptr) {
                 addTerminalProject(page, folder);
                 EXPECT_NE(shownChild(page, QStringLiteral("terminalProject-walk-gone")), nullptr)
                     << "the project was not added";
             }
             // Gone while the page was away: it finds so as it shows again.
             window_->select(QStringLiteral("git"));
             QDir(folder).removeRecursively();
             window_->select(QStringLiteral("terminal"));
             // Chosen again after the other terminal case left its own project shown.
             if (QWidget* row = shownChild(page, QStringLiteral("terminalProject-walk-gone")); row != nullptr) {
                 clickOn(row);
                 // The rows are made anew as the choice changes: the one shown now.
                 waitUntil(
                     [&] {
                         QWidget* focused = QApplication::focusWidget();
                         QWidget* shown = shownChild(page, QStringLiteral("terminalProject-walk-gone"));
                         return focused != nullptr && shown != nullptr &&
                                (focused == shown || focused->isAncestorOf(shown));
                     },
                     kPatience);
             }
             QPushButton* remove = nullptr;
             waitUntil([&] { return (remove = removeProject()) != nullptr; }, kPatience);
             return remove;
         },
         [&] {
             return terminal != nullptr && shownChild(terminal, QStringLiteral("terminalProject-walk-gone")) != nullptr;
         }},
    };
    answerEachWithReturn(cases);
}

// Lists and rows that open from the keyboard alone, as a person goes through them: the API
// debugger's history entry and saved request reached from its filter with the arrows and opened
// with Return (the keyboard stays on the row as the list is made anew, and each tab's Close Tab
// stays beside its tab in the Tab order), a file of Git's Files tab opened with Return, and a
// task's delete asked from its row's menu and cancelled, then Return again on the row: its menu
// opens, and the task is as it was.
// The request's parameters and headers are tables that edit each cell they make current. With two
// rows in each, Tab from the address goes into the table shown, through each of its cells once in
// reading order (the switch, the name's editor, the value's, the row's remove button, named for
// its row) and on out of it to its Add button; Shift+Tab goes the same way back and out before
// the first cell. A screen reader hears each stop once, both ways: the cell or its editor, never
// the table, the cell and then the editor. Return on Add Parameter, reached so, adds a row whose
// first cell takes the name typed, and Tab goes on to its value. In both languages. The app runs
// on: the keyboard coming into such a table had it recurse until the stack ran out.
TEST_F(KeyboardWalk, TabGoesThroughTheDebuggersTablesWithRowsAndReturnOnAddParameterEditsTheNewRow) {
    testing::ScreenReaderLog reader;
    {
        QString unheard;
        ASSERT_TRUE(reader.listening(unheard)) << unheard.toStdString();
    }
    testing::ApiTestServers servers;
    const QString address = servers.url(QStringLiteral("http"), QStringLiteral("/status/200?a=1&b=two"));
    QWidget* page = showWithKeyboardOnEntry(QStringLiteral("utility.apiClient"));
    fillTheDebugger(page, address);
    if (HasFatalFailure()) {
        return;
    }
    const auto panesOf = [&] { return shownChild<QTabBar>(window_->currentPage(), QStringLiteral("apiEditorPanes")); };
    const auto showPane = [&](const QString& pane) {
        QTabBar* panes = panesOf();
        for (int index = 0; panes != nullptr && index < panes->count(); ++index) {
            if (panes->tabData(index).toString() == QStringLiteral("apiEditorTabs.") + pane) {
                const QPoint middle = panes->mapToGlobal(panes->tabRect(index).center());
                return QProcess::execute(QStringLiteral("xdotool"),
                                         {QStringLiteral("mousemove"), QString::number(middle.x()),
                                          QString::number(middle.y()), QStringLiteral("click"),
                                          QStringLiteral("1")}) == 0 &&
                       waitUntil([&] { return panes->currentIndex() == index; }, kPatience);
            }
        }
        return false;
    };
    const auto rowsOf = [&](const QString& table) {
        QWidget* holder = shownChild(window_->currentPage(), table);
        return holder != nullptr ? holder->findChild<QTableWidget*>(QStringLiteral("apiKeyValueRows")) : nullptr;
    };
    const auto typeKeys = [](const QString& text) {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}) == 0;
    };
    // The cell of `rows` the keyboard is at: the current one, or the one its editor or control is in.
    const auto cellWithKeyboard = [](QTableWidget* rows) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == rows) {
            return rows->currentIndex();
        }
        QWidget* holder = focused;
        while (holder != nullptr && holder->parentWidget() != rows->viewport()) {
            holder = holder->parentWidget();
        }
        return holder != nullptr ? rows->indexAt(holder->geometry().center()) : QModelIndex();
    };
    // Two headers, added as a person adds them: Return on Add Header, its name, Tab, its value.
    ASSERT_TRUE(showPane(QStringLiteral("headers")));
    for (const char* header : {"X-One", "X-Two"}) {
        if (QTableWidget* rows = rowsOf(QStringLiteral("apiHeaders")); rows != nullptr && rows->rowCount() >= 2) {
            break;
        }
        ASSERT_TRUE(keyboardTo(shownChild(page, QStringLiteral("apiHeaders.add"))));
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        ASSERT_TRUE(waitUntil([&] { return rowsOf(QStringLiteral("apiHeaders")) != nullptr &&
                                           rowsOf(QStringLiteral("apiHeaders"))->isAncestorOf(QApplication::focusWidget()); },
                              kPatience));
        ASSERT_TRUE(typeKeys(QString::fromLatin1(header)) && pressKeys(QStringLiteral("Tab")) &&
                    typeKeys(QStringLiteral("1")));
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != nullptr &&
                                           QApplication::focusWidget()->inputMethodQuery(Qt::ImSurroundingText)
                                               .toString() == u"1"; }, kPatience));
        ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));  // the value kept as the keyboard moves on
        ASSERT_TRUE(waitUntil([&] { QTableWidget* rows = rowsOf(QStringLiteral("apiHeaders"));
                                    return rows != nullptr && rows->isAncestorOf(QApplication::focusWidget()) &&
                                           cellWithKeyboard(rows).column() == rows->columnCount() - 1; },
                              kPatience));
    }
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        testing::letPageSettle([this] { return window_->currentPage(); }, kPatience);
        page = window_->currentPage();
        for (const char* pane : {"params", "headers"}) {
            const std::string where = std::string(pane) + " in " + AppLanguage(language).rawValue().toStdString();
            SCOPED_TRACE(where);
            const QString table = QString::fromLatin1(pane) == u"params" ? QStringLiteral("apiParams")
                                                                           : QStringLiteral("apiHeaders");
            ASSERT_TRUE(showPane(QString::fromLatin1(pane)));
            QTableWidget* rows = rowsOf(table);
            ASSERT_NE(rows, nullptr);
            ASSERT_EQ(rows->rowCount(), 2) << "the table has not the two rows to Tab through";
            QWidget* add = shownChild(page, table + QStringLiteral(".add"));
            ASSERT_NE(add, nullptr);
            // Each row's remove button is named for its row.
            for (int row = 0; row < rows->rowCount(); ++row) {
                QWidget* remove = rows->cellWidget(row, rows->columnCount() - 1);
                ASSERT_NE(remove, nullptr);
                const QString key = rows->item(row, 1)->text();
                EXPECT_EQ(remove->accessibleName().toStdString(),
                          (table == u"apiParams" ? Localizer::tr("Remove parameter %@", key)
                                                 : Localizer::tr("Remove header %@", key))
                              .toStdString());
            }
            // Tab from the address into the table.
            ASSERT_TRUE(keyboardTo(shownChild<QLineEdit>(page, QStringLiteral("apiURLField"))));
            QWidget* before = nullptr;
            for (int stop = 0; stop < kMostStops && !rows->isAncestorOf(QApplication::focusWidget()); ++stop) {
                before = QApplication::focusWidget();
                reader.mark();
                ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
                ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != before; }, kPatience))
                    << "Tab left the keyboard on " << nameOf(before).toStdString();
                ASSERT_TRUE(page->isAncestorOf(QApplication::focusWidget()))
                    << "Tab passed the table by, on to " << nameOf(QApplication::focusWidget()).toStdString();
            }
            // Through each cell once, in reading order, and on to Add.
            std::vector<QModelIndex> order;
            for (int row = 0; row < rows->rowCount(); ++row) {
                for (int column = 0; column < rows->columnCount(); ++column) {
                    order.push_back(rows->model()->index(row, column));
                }
            }
            const auto through = [&](bool forward) {
                const QString key = forward ? QStringLiteral("Tab") : QStringLiteral("shift+Tab");
                for (std::size_t at = 0; at < order.size(); ++at) {
                    const QModelIndex expected = order[forward ? at : order.size() - 1 - at];
                    if (at > 0) {
                        QWidget* from = QApplication::focusWidget();
                        const QModelIndex cell = cellWithKeyboard(rows);
                        ASSERT_TRUE(pressKeys(key));
                        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != nullptr &&
                                                           (QApplication::focusWidget() != from ||
                                                            cellWithKeyboard(rows) != cell); },
                                              kPatience))
                            << key.toStdString() << " stayed on " << nameOf(from).toStdString();
                    }
                    ASSERT_TRUE(rows->isAncestorOf(QApplication::focusWidget()))
                        << key.toStdString() << " " << at + 1 << " left the table for "
                        << nameOf(QApplication::focusWidget()).toStdString();
                    EXPECT_EQ(cellWithKeyboard(rows), expected)
                        << key.toStdString() << " " << at + 1 << " reached row " << cellWithKeyboard(rows).row() + 1
                        << ", column " << cellWithKeyboard(rows).column() + 1;
                }
            };
            through(true);
            if (HasFatalFailure()) {
                return;
            }
            ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == add; }, kPatience))
                << "Tab from the last cell went to " << nameOf(QApplication::focusWidget()).toStdString();
            // Shown whole where it has the keyboard, under nothing (the splitter below the pane).
            EXPECT_TRUE(waitUntil([&] { return add->visibleRegion() == QRegion(add->rect()); }, kPatience))
                << "Add shows only " << add->visibleRegion().boundingRect().height() << " of its "
                << add->height() << " pixels' height";
            // Kept for a look (BRIMVALE_TEST_SCREENSHOTS).
            testing::keepScreenshot(window_->screen()->grabWindow(window_->winId()).toImage(),
                                    QStringLiteral("debugger-%1-%2").arg(QString::fromLatin1(pane),
                                                                         AppLanguage(language).rawValue()));
            // Heard once each, from the first cell: the cells, then Add.
            const QString addName = QAccessible::queryAccessibleInterface(add)->text(QAccessible::Name);
            ASSERT_TRUE(reader.waitFor(QStringLiteral("push button"), addName)) << reader.trail().toStdString();
            // What was heard from the table on: each cell once, by its value, its switch's name
            // or its control's, then Add; nothing of the table before its first cell.
            QStringList expected;
            for (const QModelIndex& cell : order) {
                if (QWidget* own = rows->indexWidget(cell)) {
                    expected << own->accessibleName();
                } else if (cell.column() == 0) {
                    expected << cell.data(Qt::AccessibleTextRole).toString();
                } else {
                    expected << cell.data().toString();
                }
            }
            expected << addName;
            const std::vector<testing::Announcement> heard = reader.announced();
            QStringList last;
            for (std::size_t at = heard.size() > order.size() + 1 ? heard.size() - order.size() - 1 : 0;
                 at < heard.size(); ++at) {
                last << heard[at].name;
            }
            EXPECT_EQ(last.join(QStringLiteral(" → ")).toStdString(), expected.join(QStringLiteral(" → ")).toStdString())
                << reader.trail().toStdString();
            if (heard.size() > order.size() + 1) {
                EXPECT_NE(heard[heard.size() - order.size() - 2].role.toStdString(), "table cell")
                    << reader.trail().toStdString();
            }
            EXPECT_FALSE(std::any_of(heard.begin(), heard.end(), [](const testing::Announcement& one) {
                return one.role == u"table";
            })) << "the table is heard: " << reader.trail().toStdString();
            // And back: Shift+Tab from Add goes through the cells from the last and out before the first.
            reader.mark();
            ASSERT_TRUE(pressKeys(QStringLiteral("shift+Tab")));
            ASSERT_TRUE(waitUntil([&] { return rows->isAncestorOf(QApplication::focusWidget()); }, kPatience))
                << "Shift+Tab from Add went to " << nameOf(QApplication::focusWidget()).toStdString();
            through(false);
            if (HasFatalFailure()) {
                return;
            }
            // Heard once each on the way back too, from the last cell to the first, and nothing else.
            ASSERT_TRUE(reader.heardAllSaidSoFar()) << reader.trail().toStdString();
            QStringList back;
            for (const testing::Announcement& one : reader.announced()) {
                back << one.name;
            }
            QStringList backwards(expected.rbegin() + 1, expected.rend());
            EXPECT_EQ(back.join(QStringLiteral(" → ")).toStdString(),
                      backwards.join(QStringLiteral(" → ")).toStdString())
                << reader.trail().toStdString();
            ASSERT_TRUE(pressKeys(QStringLiteral("shift+Tab")));
            EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == before; }, kPatience))
                << "Shift+Tab from the first cell went to " << nameOf(QApplication::focusWidget()).toStdString()
                << ", not back to " << nameOf(before).toStdString();
            EXPECT_TRUE(window_->isVisible());
        }
    }
    app_->language().setLanguage(AppLanguage::english);
    testing::letPageSettle([this] { return window_->currentPage(); }, kPatience);
    page = window_->currentPage();
    // Return on Add Parameter, reached with Tab from the table's last cell, a name typed and Tab.
    ASSERT_TRUE(showPane(QStringLiteral("params")));
    QTableWidget* params = rowsOf(QStringLiteral("apiParams"));
    ASSERT_NE(params, nullptr);
    QWidget* addParameter = shownChild(page, QStringLiteral("apiParams.add"));
    ASSERT_TRUE(keyboardTo(shownChild<QLineEdit>(page, QStringLiteral("apiURLField"))));
    for (int stop = 0; stop < kMostStops && QApplication::focusWidget() != addParameter; ++stop) {
        QWidget* from = QApplication::focusWidget();
        const QModelIndex cell = params->currentIndex();
        ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != nullptr &&
                                           (QApplication::focusWidget() != from || params->currentIndex() != cell); },
                              kPatience));
    }
    ASSERT_EQ(QApplication::focusWidget(), addParameter) << "Tab never reached Add Parameter";
    const int before = params->rowCount();
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] { params = rowsOf(QStringLiteral("apiParams"));
                                return params != nullptr && params->rowCount() == before + 1 &&
                                       params->isAncestorOf(QApplication::focusWidget()); }, kPatience));
    ASSERT_TRUE(typeKeys(QStringLiteral("key1")) && pressKeys(QStringLiteral("Tab")));
    EXPECT_TRUE(waitUntil([&] { params = rowsOf(QStringLiteral("apiParams"));
                                return params != nullptr && params->rowCount() == before + 1 &&
                                       params->item(before, 1) != nullptr && params->item(before, 1)->text() == u"key1" &&
                                       cellWithKeyboard(params) == params->model()->index(before, 2); },
                          kPatience));
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(KeyboardWalk, RowsOfListsOpenFromTheKeyboardAndACancelledTaskDeleteLeavesTheTask) {
    testing::ApiTestServers servers;
    const QString address = servers.url(QStringLiteral("http"), QStringLiteral("/status/200"));
    QWidget* debugger = showWithKeyboardOnEntry(QStringLiteral("utility.apiClient"));
    fillTheDebugger(debugger, address);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ApiDebuggerModel& requests = window_->content()->model()->apiDebugger();
    ASSERT_FALSE(requests.library().requests.empty());
    const QUuid saved = requests.library().requests.front().id;
    const auto focusedIs = [](const char* name) {
        QWidget* now = QApplication::focusWidget();
        return now != nullptr && now->objectName() == QLatin1String(name);
    };
    // Down from the filter into the saved requests, then Tab on to the history: each list is one
    // stop, its rows reached by the arrows inside it.
    ASSERT_TRUE(keyboardTo(shownChild(debugger, QStringLiteral("apiSidebarFilter"))));
    {
        QWidget* before = QApplication::focusWidget();
        ASSERT_TRUE(pressKeys(QStringLiteral("Down")));
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != before; }, kPatience))
            << "Down stays on " << nameOf(before).toStdString();
    }
    ASSERT_TRUE(focusedIs("apiSavedRequest")) << "the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
    for (int step = 0; step < 6 && !focusedIs("apiHistoryEntry"); ++step) {
        QWidget* before = QApplication::focusWidget();
        ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != before; }, kPatience))
            << "Tab stays on " << nameOf(before).toStdString();
    }
    ASSERT_TRUE(focusedIs("apiHistoryEntry")) << "the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
    const std::size_t tabs = requests.sessions().size();
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] { return requests.sessions().size() == tabs + 1; }, kPatience))
        << "Return on a history entry opened no tab";
    EXPECT_TRUE(waitUntil([&] { return focusedIs("apiHistoryEntry"); }, kPatience))
        << "the keyboard left the history for " << nameOf(QApplication::focusWidget()).toStdString();
    // Back to the saved requests, the list before the history.
    for (int step = 0; step < 6 && !focusedIs("apiSavedRequest"); ++step) {
        QWidget* before = QApplication::focusWidget();
        ASSERT_TRUE(pressKeys(QStringLiteral("shift+Tab")));
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != before; }, kPatience))
            << "Shift+Tab stays on " << nameOf(before).toStdString();
    }
    ASSERT_TRUE(focusedIs("apiSavedRequest")) << "Shift+Tab did not reach the saved request";
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    EXPECT_TRUE(waitUntil(
        [&] { return requests.selectedTab() != nullptr && requests.selectedTab()->request().id == saved; }, kPatience))
        << "Return on a saved request did not open it";
    // Sent again with Return in its address: the tabs are made anew for the spinner, the request
    // below them is not.
    const std::size_t sent = requests.library().history.size();
    ASSERT_TRUE(keyboardTo(shownChild(debugger, QStringLiteral("apiURLField"))));
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] { return requests.library().history.size() > sent; }, kPatience)) << "Return sent nothing";
    QCoreApplication::processEvents();
    // Each tab's Close Tab is followed in the Tab order by what comes after it as it is read: to
    // its right on its row, or below it; never back at the start of the window or the list.
    for (QWidget* close : debugger->findChildren<QWidget*>(QStringLiteral("apiTabClose"))) {
        if (!usable(close)) {
            continue;
        }
        QWidget* next = close->nextInFocusChain();
        while (next != close && !(usable(next) && (next->focusPolicy() & Qt::TabFocus) != 0)) {
            next = next->nextInFocusChain();
        }
        const QRect at(close->mapToGlobal(QPoint()), close->size());
        const QRect then(next->mapToGlobal(QPoint()), next->size());
        EXPECT_TRUE(then.left() >= at.right() || then.top() >= at.bottom())
            << "after a tab's Close Tab, Tab goes back to " << nameOf(next).toStdString();
    }

    // Git's Files tab: the tab chosen with the arrows, a file of the tree with Down, Return opens it,
    // and the tree stays on its row: the next Down goes on to the row below it.
    QWidget* git = showWithKeyboardOnEntry(QStringLiteral("git"));
    openRepositoryOnGitPage(git);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QString files = home_->path() + QStringLiteral("/Projects/walk-notes");
    ASSERT_TRUE(QDir(files).mkpath(QStringLiteral("sub")));
    for (const auto& [name, text] : {std::pair{"sub/inner.txt", "inner\n"}, std::pair{"f1.txt", "one\n"},
                                     std::pair{"f2.txt", "two\n"}}) {
        QFile file(files + u'/' + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    git = showWithKeyboardOnEntry(QStringLiteral("git"));
    auto* tabBar = shownChild<QTabBar>(git, QStringLiteral("gitWorkspaceTab"));
    ASSERT_TRUE(keyboardTo(tabBar));
    for (int step = 0; step < 3 && tabBar->currentIndex() != 2; ++step) {
        ASSERT_TRUE(pressKeys(QStringLiteral("Right")));
        waitUntil([&] { return tabBar->currentIndex() == 2; }, std::chrono::milliseconds(500));
    }
    ASSERT_EQ(tabBar->currentIndex(), 2);
    QTreeWidget* tree = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tree = shownChild<QTreeWidget>(git, QStringLiteral("gitFilesTree"))); }, kPatience));
    ASSERT_TRUE(waitUntil([&] { return tree->topLevelItemCount() > 0; }, kPatience));
    const auto rowIs = [&](const char* name) {
        return tree->currentItem() != nullptr && tree->currentItem()->text(0) == QLatin1String(name);
    };
    ASSERT_TRUE(waitUntil([&] { return tree->findItems(QStringLiteral("f2.txt"), Qt::MatchExactly).size() == 1; },
                          kPatience))
        << "the tree does not list f2.txt";
    ASSERT_TRUE(keyboardTo(tree));
    for (int step = 0; step < 8 && !rowIs("f2.txt"); ++step) {
        ASSERT_TRUE(pressKeys(QStringLiteral("Down")));
        waitUntil([&] { return rowIs("f2.txt"); }, std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(rowIs("f2.txt")) << "Down does not reach f2.txt";
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    const auto opened = [&](const char* start) {
        auto* text = shownChild<QPlainTextEdit>(git, QStringLiteral("gitFileText"));
        return text != nullptr && text->toPlainText().startsWith(QLatin1String(start));
    };
    ASSERT_TRUE(waitUntil([&] { return opened("two"); }, kPatience)) << "Return on f2.txt did not open it";
    ASSERT_TRUE(waitUntil([&] { return tree->isEnabled() && tree->hasFocus() && rowIs("f2.txt"); }, kPatience))
        << "the tree's row after f2.txt opened is "
        << (tree->currentItem() != nullptr ? tree->currentItem()->text(0).toStdString() : "none") << ", the keyboard on "
        << nameOf(QApplication::focusWidget()).toStdString();
    ASSERT_TRUE(pressKeys(QStringLiteral("Down")));
    EXPECT_TRUE(waitUntil([&] { return rowIs("notes.txt"); }, kPatience))
        << "Down after f2.txt opened went to "
        << (tree->currentItem() != nullptr ? tree->currentItem()->text(0).toStdString() : "no row");
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    EXPECT_TRUE(waitUntil([&] { return opened("first line"); }, kPatience)) << "Return on notes.txt did not open it";

    // Tasks, in their list: a task's delete cancelled from its row, then Return on the row again.
    QWidget* tasks = showWithKeyboardOnEntry(QStringLiteral("tasks"));
    if (auto* list = shownChild<QAbstractButton>(tasks, QStringLiteral("listMode")); list != nullptr) {
        list->click();
    }
    const auto firstRow = [&]() -> QWidget* {
        for (QWidget* shown : tasks->findChildren<QWidget*>()) {
            if (shown->objectName().startsWith(u"taskRow-") && usable(shown)) {
                return shown;
            }
        }
        return nullptr;
    };
    if (firstRow() == nullptr) {
        auto* create = shownChild<QAbstractButton>(tasks, QStringLiteral("createFirstTask"));
        create = create != nullptr ? create : shownChild<QAbstractButton>(tasks, QStringLiteral("newTask"));
        ASSERT_NE(create, nullptr) << "Tasks offers no way to add a task";
        create->click();
        TasksCreateView* sheet = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (auto* found = qobject_cast<TasksCreateView*>(top); found && found->isVisible()) {
                        sheet = found;
                    }
                }
                return sheet != nullptr;
            },
            kPatience));
        QTest::keyClicks(sheet->titleField()->editor(), QStringLiteral("Water the plants"));
        sheet->createButton()->click();
    }
    ASSERT_TRUE(waitUntil([&] { return firstRow() != nullptr; }, kPatience)) << "no task shows";
    const QString rowName = firstRow()->objectName();
    const auto completed = [&] {
        QWidget* row = shownChild(tasks, rowName);
        auto* circle = row != nullptr ? row->findChild<TasksCompletionButton*>(QStringLiteral("taskCompletion")) : nullptr;
        return circle != nullptr && circle->completed();
    };
    const bool wasCompleted = completed();
    QWidget* row = firstRow();
    ASSERT_TRUE(keyboardTo(row)) << "a task's row takes no keyboard";
    chooseInTheMenuItOpens([] { pressKeys(QStringLiteral("Return")); },
                           [](QMenu* menu) {
                               for (QAction* item : menu->actions()) {
                                   if (item->text() == Localizer::tr("Delete task…")) {
                                       return item;
                                   }
                               }
                               return static_cast<QAction*>(nullptr);
                           });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QWidget* question = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            question = windowAbove(window_);
            return question != nullptr && question->isActiveWindow() && question->isAncestorOf(QApplication::focusWidget());
        },
        kPatience))
        << "Delete task… asked nothing";
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] { return windowAbove(window_) == nullptr; }, kPatience)) << "Return did not answer it";
    ASSERT_TRUE(waitUntil([&] { QWidget* now = QApplication::focusWidget(); return now != nullptr && now->objectName() == rowName; }, kPatience))
        << "the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString() << ", not the task's row";
    bool menuShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu != nullptr && menu->isVisible()) {
            menuShown = true;
            pressKeys(QStringLiteral("Escape"));
        }
    });
    watch.start(50);
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    EXPECT_TRUE(waitUntil([&] { return menuShown && QApplication::activePopupWidget() == nullptr; }, kPatience))
        << "Return on the task's row opened no menu";
    watch.stop();
    EXPECT_NE(shownChild(tasks, rowName), nullptr) << "the task went";
    EXPECT_EQ(completed(), wasCompleted) << "Return after the cancelled delete changed the task";
}

// What each letter or digit the user types reaches, in order: the control that has the keyboard as the key
// comes (a key meeting no control, the window itself, is not counted: held for a control, it
// reaches one later).
class TypedKeys : public QObject {
public:
    TypedKeys() { qApp->installEventFilter(this); }
    ~TypedKeys() override { qApp->removeEventFilter(this); }
    struct Key {
        QPointer<QWidget> to;
        QString name;
        QString text;
        bool usable = false;
    };
    std::vector<Key> keys;
    QString text() const {
        QString all;
        for (const Key& key : keys) {
            all += key.text;
        }
        return all;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Letters and digits only: the Return that pressed the control is no typed text.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
            watched == QApplication::focusWidget() && static_cast<QKeyEvent*>(event)->text().size() == 1 &&
            static_cast<QKeyEvent*>(event)->text().front().isLetterOrNumber()) {
            auto* to = static_cast<QWidget*>(watched);
            keys.push_back({to, nameOf(to), static_cast<QKeyEvent*>(event)->text(), usable(to)});
        }
        return QObject::eventFilter(watched, event);
    }
};

class KeyboardWalkKeys : public KeyboardWalk {
protected:
    // The name of the window the X server gives the keys to.
    static QString xFocus() {
        QProcess name;
        name.start(QStringLiteral("xdotool"),
                   {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")});
        name.waitForFinished();
        return QString::fromUtf8(name.readAllStandardOutput()).trimmed();
    }

    // The busy bars with no end and the controls showing their work that show in `page`, named.
    static QString workShown(QWidget* page) {
        QString shown;
        for (QProgressBar* bar : page->findChildren<QProgressBar*>()) {
            if (bar->isVisible() && bar->maximum() == 0) {
                shown += u' ' + nameOf(bar) + u'/' + nameOf(bar->parentWidget());
            }
        }
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->property(FocusHandBack::kShowsItsWorkRunning).toBool()) {
                shown += u' ' + nameOf(widget);
            }
        }
        return shown;
    }

    // Gives `control` the keyboard as a user does: from the section's entry with Tab, else with
    // Shift+Tab, past controls that keep Tab as their own. True once it has it.
    bool reachWithTab(const QString& id, QWidget* control) {
        for (const bool forward : {true, false}) {
            QWidget* page = showWithKeyboardOnEntry(id);
            for (int stop = 0; stop < kMostStops && QApplication::focusWidget() != control; ++stop) {
                const QString wrong = step(forward ? QStringLiteral("Tab") : QStringLiteral("shift+Tab"),
                                           page, sidebarScroll()->value());
                EXPECT_EQ(wrong.toStdString(), "")
                    << id.toStdString() << (forward ? ", Tab " : ", Shift+Tab ") << stop + 1;
                if (!wrong.isEmpty() || QApplication::focusWidget() == sidebar()->selectedRow() ||
                    testing::keepsTab(QApplication::focusWidget())) {
                    break;
                }
            }
            if (QApplication::focusWidget() == control) {
                return true;
            }
        }
        return false;
    }

    // What a screen reader heard since `reader`'s mark, and the moves since clearMoves(): the
    // keyboard moved once, to `control`, heard where it shows.
    void expectHeardOnceOn(testing::ScreenReaderLog& reader, QWidget* control, const QString& role) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(read, nullptr);
        const QString heard = read->text(QAccessible::Name);
        ASSERT_TRUE(reader.waitFor(role, heard))
            << "“" << heard.toStdString() << "” is not announced: " << reader.trail().toStdString();
        EXPECT_EQ(reader.trail().toStdString(),
                  (role + QStringLiteral(" “") + heard + QStringLiteral("”")).toStdString());
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        for (const testing::Announcement& announcement : reader.announced()) {
            EXPECT_TRUE(announcement.showing && announcement.frame == onScreen)
                << announcement.described().toStdString() << " heard at " << announcement.frame.x() << ","
                << announcement.frame.y() << " " << announcement.frame.width() << "x"
                << announcement.frame.height();
        }
        for (const Move& move : moves_) {
            EXPECT_TRUE(move.usable && move.to == control)
                << "the keyboard stopped on " << move.name.toStdString() << " on its way";
        }
    }

    // After Return on a wrong sign-in code: the session's sentence, in the app's language, read out
    // once as it showed, as a notification.
    static void expectRefusalHeardOnce(testing::ScreenReaderLog& reader) {
        ASSERT_TRUE(AccountSession::shared().message().has_value());
        const QString sentence = localizedStringForAppLanguage(*AccountSession::shared().message());
        ASSERT_TRUE(reader.waitForNotice(sentence)) << "“" << sentence.toStdString() << "” is not heard";
        ASSERT_TRUE(reader.heardAllSaidSoFar());
        const std::vector<testing::Announcement> notices = reader.notices();
        QStringList said;
        for (const testing::Announcement& notice : notices) {
            said << notice.described();
        }
        ASSERT_EQ(notices.size(), 1U) << "said " << notices.size() << " times: " << said.join(u' ').toStdString();
        EXPECT_EQ(notices.front().role.toStdString(), "notification");
    }

    // Types `text` into `field` as a user does: a click on it, then key by key.
    static bool typeInto(QWidget* field, const QString& text) {
        const QPoint middle = middleWhereItShows(field);
        if (QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QString::number(middle.x()),
                               QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}) !=
                0 ||
            !waitUntil([field] { return field->hasFocus(); }, kPatience)) {
            return false;
        }
        return QProcess::execute(
                   QStringLiteral("xdotool"),
                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}) == 0 &&
               waitUntil(
                   [field, text] {
                       return field->inputMethodQuery(Qt::ImSurroundingText).toString().contains(text);
                   },
                   kPatience);
    }

    // Tasks' search field clicked and "m" typed into it, where a word typed after a menu closed is
    // looked for; null when it is not so.
    QLineEdit* tasksSearchWithTheKeyboard() {
        QWidget* page = showWithKeyboardOnEntry(QStringLiteral("tasks"));
        auto* search = page->findChild<QWidget*>(QStringLiteral("tasksSearch"));
        auto* field = search != nullptr ? search->findChild<QLineEdit*>() : nullptr;
        if (field == nullptr) {
            ADD_FAILURE() << "Tasks shows no search field";
            return nullptr;
        }
        field->clear();
        if (!typeInto(field, QStringLiteral("m"))) {
            ADD_FAILURE() << "Tasks' search field did not take the keyboard and a letter";
            return nullptr;
        }
        return field;
    }
};

// Return on a control whose action turns it off or takes it away, then letters typed 0.3, 1 and
// 3 s after, as a user goes on typing: every letter reaches a shown control of the page, in
// order, none lost while nothing has the keyboard; a field the action emptied (Add links, Clear)
// holds them all. The keyboard moves once, from the control to where it stays.
TEST_F(KeyboardWalkKeys, KeysTypedAfterAnActionThatTakesItsControlAwayReachWhereTheKeyboardGoes) {
    const struct Case {
        const char* what;
        const char* page;
        // Readies the page; the control pressed.
        std::function<QWidget*(QWidget* page)> prepare;
        // The field the letters go into, when the keyboard goes to one.
        const char* field = nullptr;
    } cases[] = {
        {"Downloads' Add links", "utility.downloads",
         [](QWidget* page) -> QWidget* {
             auto* links = page->findChild<QWidget*>(QStringLiteral("downloadsLinkField"));
             // Refused on loopback's discard port: nothing leaves the machine.
             return links != nullptr && typeInto(links, QStringLiteral("http://127.0.0.1:9/walk.bin"))
                        ? page->findChild<QWidget*>(QStringLiteral("downloadsAddLinks"))
                        : nullptr;
         },
         "downloadsLinkField"},
        {"the JSON page's Clear", "utility.jsonFormatter",
         [](QWidget* page) -> QWidget* {
             auto* editor = page->findChild<QWidget*>(QStringLiteral("jsonFormatterEditor"));
             return editor != nullptr && typeInto(editor, QStringLiteral("12"))
                        ? page->findChild<QWidget*>(QStringLiteral("jsonFormatterClear"))
                        : nullptr;
         },
         "jsonFormatterEditor"},
        {"Git's Fetch", "git",
         [this](QWidget* page) -> QWidget* {
             openRepositoryOnGitPage(page);
             // A commit on the origin that the fetch brings, for the pull after it.
             const QString other = home_->path() + QStringLiteral("/other-clone");
             EXPECT_TRUE(git(home_->path(), {QStringLiteral("clone"), QStringLiteral("-q"),
                                             home_->path() + QStringLiteral("/origin.git"), other}));
             EXPECT_TRUE(git(
                 other,
                 {QStringLiteral("-c"), QStringLiteral("user.name=Bo"), QStringLiteral("-c"),
                  QStringLiteral("user.email=bo@example.com"), QStringLiteral("commit"), QStringLiteral("-q"),
                  QStringLiteral("--allow-empty"), QStringLiteral("-m"), QStringLiteral("From elsewhere")}));
             EXPECT_TRUE(git(other, {QStringLiteral("push"), QStringLiteral("-q"), QStringLiteral("origin"),
                                     QStringLiteral("main")}));
             return page->findChild<QWidget*>(QStringLiteral("gitFetch"));
         }},
        {"Git's Pull", "git",
         [this](QWidget* page) -> QWidget* {
             openRepositoryOnGitPage(page);
             return page->findChild<QWidget*>(QStringLiteral("gitPull"));
         }},
        {"Git's Push", "git",
         [this](QWidget* page) -> QWidget* {
             openRepositoryOnGitPage(page);
             // A commit of the user's for the push to take.
             EXPECT_TRUE(git(home_->path() + QStringLiteral("/Projects/walk-notes"),
                             {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("--allow-empty"),
                              QStringLiteral("-m"), QStringLiteral("Mine")}));
             return page->findChild<QWidget*>(QStringLiteral("gitPush"));
         }},
    };
    const QString batches[] = {QStringLiteral("q w e"), QStringLiteral("r t y"), QStringLiteral("u i o")};
    const int after[] = {300, 1000, 3000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::fprintf(stderr, "keys after an action: %s\n", c.what);
        window_->select(QString::fromLatin1(c.page));
        QWidget* page = window_->currentPage();
        ASSERT_TRUE(waitUntil([&] { return firstControlIn(page) != nullptr; }, kPatience));
        QPointer<QWidget> control = c.prepare(page);
        ASSERT_NE(control, nullptr) << "the page was not readied";
        ASSERT_TRUE(waitUntil([&] { return usable(control); }, kPatience)) << "the control stays off";
        ASSERT_TRUE(reachWithTab(QString::fromLatin1(c.page), control))
            << "Tab did not reach it; the keyboard is on "
            << nameOf(QApplication::focusWidget()).toStdString();
        const TypedKeys typed;
        clearMoves();
        QElapsedTimer since;
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        since.start();
        for (int batch = 0; batch < 3; ++batch) {
            waitUntil([&] { return since.elapsed() >= after[batch]; }, kPatience);
            ASSERT_TRUE(pressKeys(batches[batch]));
        }
        const QString letters = QStringLiteral("qwertyuio");
        EXPECT_TRUE(waitUntil([&] { return typed.text().size() >= letters.size(); }, kPatience))
            << "only \"" << typed.text().toStdString() << "\" reached a control; the keyboard is on "
            << nameOf(QApplication::focusWidget()).toStdString() << ", the window in front is "
            << nameOf(windowOver(window_)).toStdString()
            << "; work shown running:" << workShown(page).toStdString() << "; the control is "
            << (control == nullptr     ? "gone"
                : control->isEnabled() ? "on"
                                       : "off")
            << "; the active window is " << nameOf(QApplication::activeWindow()).toStdString()
            << ", the X focus on " << xFocus().toStdString();
        waitUntil([] { return !gitRunning(); }, kPatience);
        EXPECT_EQ(typed.text().toStdString(), letters.toStdString());
        for (const TypedKeys::Key& key : typed.keys) {
            EXPECT_TRUE(key.usable && key.to != nullptr && page->isAncestorOf(key.to))
                << "\"" << key.text.toStdString() << "\" reached " << key.name.toStdString();
        }
        QWidget* now = QApplication::focusWidget();
        if (c.field != nullptr) {
            EXPECT_EQ(nameOf(now).toStdString(),
                      nameOf(page->findChild<QWidget*>(QString::fromLatin1(c.field))).toStdString());
            EXPECT_EQ(
                now != nullptr ? now->inputMethodQuery(Qt::ImSurroundingText).toString().toStdString() : "",
                letters.toStdString());
        }
        // Once, from the control to where it stays.
        for (const Move& move : moves_) {
            EXPECT_TRUE(move.usable && move.to == now)
                << "the keyboard stopped on " << move.name.toStdString() << " on its way to "
                << nameOf(now).toStdString();
        }
        testing::keepScreenshot(
            window_->screen()->grabWindow(window_->winId()).toImage(),
            QStringLiteral("keys-after-%1").arg(QString::fromLatin1(c.what)).replace(u' ', u'-'));
        if (c.field != nullptr && now != nullptr) {
            // Left empty for the next case, as the user would.
            pressKeys(QStringLiteral("ctrl+a BackSpace"));
        }
    }
}

// The app's language chosen on Account with the keyboard (Down to open the Language choice, Down
// or Up in its list, Return): the page
// is made anew in the other language, and the keyboard moves once, to the new page's Language
// choice where it shows, as a screen reader hears it; never through the old choice (gone, of no
// size) or the pages' stack on the way. Both ways, from English to Chinese and back.
TEST_F(KeyboardWalkKeys, ALanguageChosenWithTheKeyboardMovesItOnceToTheNewPagesChoice) {
    testing::ScreenReaderLog reader;
    QString failure;
    ASSERT_TRUE(reader.listening(failure)) << failure.toStdString();
    app_->language().setLanguage(AppLanguage::english);
    const QString id = testing::everySidebarEntry().back();  // Account
    const QString name = QStringLiteral("account-language-picker");
    const struct Switch {
        const char* key;
        AppLanguage::Value to;
    } switches[] = {{"Down", AppLanguage::simplifiedChinese}, {"Up", AppLanguage::english}};
    // The page's shown choice (the sign-in view it holds has one of its own).
    const auto shownChoice = [&](QWidget* in) -> QComboBox* {
        for (QComboBox* choice : in != nullptr ? in->findChildren<QComboBox*>(name) : QList<QComboBox*>()) {
            if (usable(choice)) {
                return choice;
            }
        }
        return nullptr;
    };
    window_->select(id);
    QWidget* page = window_->currentPage();
    ASSERT_TRUE(waitUntil([&] { return shownChoice(page) != nullptr; }, kPatience));
    ASSERT_TRUE(reachWithTab(id, shownChoice(page)))
        << "Tab does not reach " << nameOf(shownChoice(page)).toStdString() << "; the keyboard is on "
        << nameOf(QApplication::focusWidget()).toStdString();
    for (const Switch& change : switches) {
        SCOPED_TRACE(change.key);
        QPointer<QWidget> old = QApplication::focusWidget();
        // Heard on the choice before the key: what the listener tells late is not the key's.
        QAccessibleInterface* before = QAccessible::queryAccessibleInterface(old);
        ASSERT_NE(before, nullptr);
        ASSERT_TRUE(reader.waitFor(QStringLiteral("combo box"), before->text(QAccessible::Name)))
            << reader.trail().toStdString();
        // Opened with Down, the next language reached in its list and chosen with Return: a closed
        // choice changes only so.
        auto* opened = qobject_cast<QComboBox*>(old.data());
        ASSERT_NE(opened, nullptr);
        const int row = opened->currentIndex() + (QString::fromLatin1(change.key) == u"Down" ? 1 : -1);
        ASSERT_TRUE(pressKeys(QStringLiteral("Down")));
        ASSERT_TRUE(waitUntil([&] { return opened->view()->isVisible(); }, kPatience)) << "Down opened no list";
        ASSERT_TRUE(pressKeys(QString::fromLatin1(change.key)));
        ASSERT_TRUE(waitUntil([&] { return opened->view()->currentIndex().row() == row; }, kPatience));
        // Heard in the list before Return: what the listener tells late is not Return's.
        ASSERT_TRUE(reader.waitFor(QStringLiteral("list item"), opened->itemText(row))) << reader.trail().toStdString();
        clearMoves();
        reader.mark();
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        QComboBox* choice = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                page = window_->currentPage();
                choice = shownChoice(page);
                return app_->language().language() == change.to && choice != nullptr && choice != old &&
                       choice->hasFocus();
            },
            kPatience))
            << "the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
        expectHeardOnceOn(reader, choice, QStringLiteral("combo box"));
        testing::keepScreenshot(
            window_->screen()->grabWindow(window_->winId()).toImage(),
            QStringLiteral("language-chosen-by-keyboard-%1").arg(QString::fromLatin1(change.key)));
    }
    app_->language().setLanguage(AppLanguage::english);
}

// The language chosen with the mouse in the Account page's open list, as the keyboard walked
// there: the reader hears the new page's choice once, and nothing else it can still read on the
// way.
TEST_F(KeyboardWalkKeys, ALanguageChosenWithTheMouseIsHeardOnceOnTheNewPagesChoice) {
    testing::ScreenReaderLog reader;
    QString failure;
    ASSERT_TRUE(reader.listening(failure)) << failure.toStdString();
    app_->language().setLanguage(AppLanguage::english);
    const QString id = testing::everySidebarEntry().back();  // Account
    const QString name = QStringLiteral("account-language-picker");
    const auto shownChoice = [&](QWidget* in) -> QComboBox* {
        for (QComboBox* choice : in != nullptr ? in->findChildren<QComboBox*>(name) : QList<QComboBox*>()) {
            if (usable(choice)) {
                return choice;
            }
        }
        return nullptr;
    };
    const auto click = [](const QPoint& at) {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                  QStringLiteral("click"), QStringLiteral("1")}) == 0;
    };
    window_->select(id);
    QWidget* page = window_->currentPage();
    ASSERT_TRUE(waitUntil([&] { return shownChoice(page) != nullptr; }, kPatience));
    ASSERT_TRUE(reachWithTab(id, shownChoice(page)));
    for (const AppLanguage::Value to : {AppLanguage::simplifiedChinese, AppLanguage::english}) {
        SCOPED_TRACE(AppLanguage(to).rawValue().toStdString());
        QPointer<QComboBox> old = shownChoice(page);
        ASSERT_NE(old, nullptr);
        reader.mark();
        ASSERT_TRUE(click(middleWhereItShows(old)));
        ASSERT_TRUE(waitUntil([&] { return old != nullptr && old->view()->isVisible(); }, kPatience))
            << "the click opened no list";
        const int row = old->findData(AppLanguage(to).rawValue());
        ASSERT_GE(row, 0);
        QAbstractItemView* list = old->view();
        ASSERT_TRUE(waitUntil([&] { return !list->visualRect(old->model()->index(row, 0)).isEmpty(); }));
        // Heard in the list as it opened, and then nothing for a moment: what the listener tells
        // late is not the choice's.
        const QRect listShown(list->window()->mapToGlobal(QPoint()), list->window()->size());
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::vector<testing::Announcement> heard = reader.announced();
                return std::any_of(heard.begin(), heard.end(), [&](const testing::Announcement& h) {
                    return listShown.intersects(h.frame);
                });
            },
            kPatience))
            << "the open list was not heard: " << reader.trail().toStdString();
        std::size_t told = 0;
        QElapsedTimer quiet;
        quiet.start();
        waitUntil(
            [&] {
                if (reader.announced().size() != told) {
                    told = reader.announced().size();
                    quiet.restart();
                }
                return quiet.elapsed() >= 700;
            },
            kPatience);
        clearMoves();
        reader.mark();
        ASSERT_TRUE(click(list->viewport()->mapToGlobal(list->visualRect(old->model()->index(row, 0)).center())));
        QComboBox* choice = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                page = window_->currentPage();
                choice = shownChoice(page);
                return app_->language().language() == to && choice != nullptr && choice != old &&
                       choice->hasFocus();
            },
            kPatience))
            << "the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
        // The old choice must not take the keyboard back as its list closes: a reader asks its
        // name at once and hears the old page's choice (this listener asks only once it has gone,
        // so the keyboard's moves are what tell).
        expectHeardOnceOn(reader, choice, QStringLiteral("combo box"));
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Back from Account's "Signed-in devices" with Return on its back button: the keyboard moves
// once, to the row the user opened, where it shows, as a screen reader hears it.
TEST_F(KeyboardWalkKeys, BackFromSignedInDevicesMovesTheKeyboardOnceToTheRowOpened) {
    testing::ScreenReaderLog reader;
    QString failure;
    ASSERT_TRUE(reader.listening(failure)) << failure.toStdString();
    const QString id = testing::everySidebarEntry().back();  // Account
    const auto shown = [](QWidget* in, const QString& name) -> QWidget* {
        for (QWidget* widget : in != nullptr ? in->findChildren<QWidget*>(name) : QList<QWidget*>()) {
            if (usable(widget)) {
                return widget;
            }
        }
        return nullptr;
    };
    window_->select(id);
    QWidget* page = window_->currentPage();
    ASSERT_TRUE(
        waitUntil([&] { return shown(page, QStringLiteral("account-devices")) != nullptr; }, kPatience));
    QPointer<QWidget> row = shown(page, QStringLiteral("account-devices"));
    ASSERT_TRUE(reachWithTab(id, row)) << "Tab does not reach Signed-in devices";
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    QWidget* back = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            back = shown(page, QStringLiteral("account-back"));
            return back != nullptr && usable(QApplication::focusWidget()) &&
                   page->isAncestorOf(QApplication::focusWidget());
        },
        kPatience))
        << "the devices did not open with the keyboard in them";
    for (int stop = 0; stop < kMostStops && QApplication::focusWidget() != back; ++stop) {
        ASSERT_EQ(step(QStringLiteral("shift+Tab"), page, sidebarScroll()->value()).toStdString(), "");
    }
    QAccessibleInterface* onBack = QAccessible::queryAccessibleInterface(back);
    ASSERT_NE(onBack, nullptr);
    ASSERT_TRUE(reader.waitFor(QStringLiteral("push button"), onBack->text(QAccessible::Name)))
        << reader.trail().toStdString();
    clearMoves();
    reader.mark();
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil(
        [&] {
            row = shown(page, QStringLiteral("account-devices"));
            return row != nullptr && row->hasFocus();
        },
        kPatience))
        << "back, the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
    expectHeardOnceOn(reader, row, QStringLiteral("push button"));
}


// A wrong code at sign-in, sent with Return in the code field: the field hides while the code is
// checked and shows again as the service refuses it. Digits typed 0.3, 1 and 3 s after reach the
// code field, in order, none lost while it was away, and the keyboard moves once, back to it.
TEST_F(KeyboardWalkKeys, DigitsTypedWhileAWrongCodeIsCheckedReachTheCodeField) {
    QCoro::Task<> out = AccountSession::shared().signOut();
    ASSERT_TRUE(waitUntil([] { return !AccountSession::shared().isSignedIn(); }, kPatience));
    const auto shown = [this](const char* name) -> QWidget* {
        for (QWidget* widget : window_->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (usable(widget)) {
                return widget;
            }
        }
        return nullptr;
    };
    const auto click = [](QWidget* widget) {
        const QPoint middle = middleWhereItShows(widget);
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QString::number(middle.x()),
                                  QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0;
    };
    ASSERT_TRUE(waitUntil([&] { return shown("account-email-toggle") != nullptr; }, kPatience)) << "no login screen";
    ASSERT_TRUE(click(shown("account-email-toggle")));
    ASSERT_TRUE(waitUntil([&] { return shown("account-email") != nullptr; }, kPatience));
    ASSERT_TRUE(typeInto(shown("account-email"), QStringLiteral("ada@example.com")));
    ASSERT_TRUE(waitUntil([&] { return shown("account-send-code") != nullptr; }, kPatience))
        << "the verification page gave no token";
    ASSERT_TRUE(click(shown("account-send-code")));
    ASSERT_TRUE(waitUntil([&] { return shown("account-code") != nullptr; }, kPatience)) << "no code entry";
    QPointer<QWidget> codeField = shown("account-code");
    ASSERT_TRUE(typeInto(codeField, QStringLiteral("000000")));
    const TypedKeys typed;
    clearMoves();
    QElapsedTimer since;
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    since.start();
    const QString batches[] = {QStringLiteral("1 2"), QStringLiteral("3 4"), QStringLiteral("5 6")};
    const int after[] = {300, 1000, 3000};
    for (int batch = 0; batch < 3; ++batch) {
        waitUntil([&] { return since.elapsed() >= after[batch]; }, kPatience);
        ASSERT_TRUE(pressKeys(batches[batch]));
    }
    EXPECT_TRUE(waitUntil([&] { return typed.text().size() >= 6; }, kPatience))
        << "only \"" << typed.text().toStdString() << "\" reached a control; the keyboard is on "
        << nameOf(QApplication::focusWidget()).toStdString();
    EXPECT_EQ(typed.text().toStdString(), "123456");
    for (const TypedKeys::Key& key : typed.keys) {
        EXPECT_TRUE(key.usable && key.to == codeField)
            << "\"" << key.text.toStdString() << "\" reached " << key.name.toStdString();
    }
    for (const Move& move : moves_) {
        EXPECT_TRUE(move.usable && move.to == codeField)
            << "the keyboard stopped on " << move.name.toStdString() << " on its way back";
    }
    testing::keepScreenshot(window_->screen()->grabWindow(window_->winId()).toImage(),
                            QStringLiteral("keys-after-a-wrong-code"));
    running_->signIn();
    ASSERT_TRUE(waitUntil([] { return AccountSession::shared().isSignedIn(); }, kPatience));
    std::string failure;
    window_ = running_->mainWindowInFront(failure);
    ASSERT_NE(window_, nullptr) << failure;
}

// The keyboard after a window over the main window closes, reached as a user reaches it (Tab,
// Return, a path typed key by key, a click on the display): where it lands, and where the next
// key goes.
class KeyboardHandBack : public KeyboardWalk {
protected:
    // Tab from where the keyboard is until the control named `name` has it.
    static bool tabTo(const QString& name) {
        for (int stop = 0; stop < kMostStops; ++stop) {
            QWidget* before = QApplication::focusWidget();
            if (before != nullptr && before->objectName() == name) {
                return true;
            }
            if (!pressKeys(QStringLiteral("Tab")) ||
                !waitUntil([&] { return QApplication::focusWidget() != before; })) {
                return false;
            }
        }
        return false;
    }

    // The control the keyboard stays on once the page is done with what the last key set off
    // (Git reading its repository, its buttons off and on again); null when it stays nowhere.
    QWidget* settledFocus() const {
        QPointer<QWidget> seen;
        int seenOn = -1;
        QElapsedTimer steady;
        steady.start();
        waitUntil(
            [&] {
                QWidget* now = QApplication::focusWidget();
                const int on = buttonsOnIn(window_->currentPage());
                if (now != seen || on != seenOn || gitRunning()) {
                    seen = now;
                    seenOn = on;
                    steady.restart();
                }
                return steady.elapsed() >= 700;
            },
            kPatience);
        return seen.data();
    }

    // The name a screen reader reads for `control`.
    static QString readName(QWidget* control) {
        QAccessibleInterface* read =
            control != nullptr ? QAccessible::queryAccessibleInterface(control) : nullptr;
        return read != nullptr ? read->text(QAccessible::Name) : QString();
    }

    // Every name a screen reader can read in `window` (its fields, lists and their items).
    static QStringList namesIn(QWidget* window) {
        QStringList names;
        std::vector<QAccessibleInterface*> toRead{QAccessible::queryAccessibleInterface(window)};
        for (std::size_t at = 0; at < toRead.size() && at < 5000; ++at) {
            if (QAccessibleInterface* one = toRead[at]; one != nullptr && one->isValid()) {
                names << one->text(QAccessible::Name);
                for (int child = 0; child < one->childCount(); ++child) {
                    toRead.push_back(one->child(child));
                }
            }
        }
        return names;
    }

    // What is wrong with what a screen reader heard since its mark: anything but `landed` and
    // what `alsoHeard` names, or `landed` not last. Empty when nothing is.
    static QString heardOtherThan(testing::ScreenReaderLog& reader, QWidget* landed,
                                  const QStringList& alsoHeard = {}) {
        const QString name = readName(landed);
        if (!reader.waitFor(QStringLiteral("push button"), name)) {
            return QStringLiteral("“%1” is not announced: ").arg(name) + reader.trail();
        }
        const std::vector<testing::Announcement> heard = reader.announced();
        const bool others = std::any_of(heard.begin(), heard.end(), [&](const testing::Announcement& one) {
            return one.name != name && !alsoHeard.contains(one.name);
        });
        return others || heard.back().name != name ? QStringLiteral("heard ") + reader.trail() : QString();
    }

    // The widget the key `keys` names (as xdotool names it), typed through the X server, reaches
    // first as Qt delivers it (after the accessibility bridge has shown it to a screen reader):
    // the control that has the keyboard then; null when it reached none in time.
    static QWidget* keyReaches(const QString& keys, Qt::Key key) {
        struct FirstReached : QObject {
            Qt::Key key;
            QPointer<QWidget> reached;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::KeyPress && reached == nullptr && watched->isWidgetType() &&
                    static_cast<QKeyEvent*>(event)->key() == key) {
                    reached = static_cast<QWidget*>(watched);
                }
                return false;
            }
        } first;
        first.key = key;
        qApp->installEventFilter(&first);
        const bool pressed = pressKeys(keys);
        const bool arrived = pressed && waitUntil([&] { return first.reached != nullptr; });
        qApp->removeEventFilter(&first);
        return arrived ? first.reached.data() : nullptr;
    }
};

// Git's Add folder with the dialog answered as a user answers it: the path typed key by key and
// Return. The keyboard lands on the opened repository's first control, the same control whether
// a repository was open before or not, in one move, heard so by a screen reader, and the next key
// goes there. In both languages at both sizes.
TEST_F(KeyboardHandBack, AFolderAddedByItsDialogPutsTheKeyboardOnTheRepositorysFirstControl) {
    testing::ScreenReaderLog reader;
    QString failure;
    ASSERT_TRUE(reader.listening(failure)) << failure.toStdString();
    int added = 0;
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            // The first round adds the first repository, the others one more over it.
            const int rounds = added == 0 ? 2 : 1;
            for (int round = 0; round < rounds; ++round) {
                const QString name = QStringLiteral("added-%1").arg(++added);
                const std::string where = name.toStdString() + " " +
                                          AppLanguage(language).rawValue().toStdString() + " at " +
                                          std::to_string(size.width()) +
                                          (added == 1 ? ", no repository open before" : ", over an open one");
                const QString folder = home_->path() + QStringLiteral("/Projects/") + name;
                QDir().mkpath(folder);
                ASSERT_TRUE(git(folder, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"),
                                         QStringLiteral("main")}));
                QWidget* page = showWithKeyboardOnEntry(QStringLiteral("git"));
                auto* picker = page->findChild<QAbstractButton*>(QStringLiteral("gitRepositoryPicker"));
                ASSERT_NE(picker, nullptr);
                ASSERT_TRUE(tabTo(QStringLiteral("gitAddFolder")))
                    << where << ": Tab does not reach Add folder";
                ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
                QFileDialog* dialog = nullptr;
                ASSERT_TRUE(waitUntil(
                    [&] {
                        dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                        return dialog != nullptr && dialog->isVisible() && dialog->isActiveWindow();
                    },
                    kPatience))
                    << where << ": Add folder opened no folder dialog";
                auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(nameField, nullptr);
                ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == nameField; }))
                    << where << ": the dialog opens on " << nameOf(QApplication::focusWidget()).toStdString();
                ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+a")));
                ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                            {QStringLiteral("type"), QStringLiteral("--delay"),
                                             QStringLiteral("20"), folder}),
                          0);
                ASSERT_TRUE(waitUntil([&] { return nameField->text() == folder; }))
                    << where << ": the path typed reads " << nameField->text().toStdString();
                // The dialog's own parts may be heard as it closes (its field once the list of
                // completions goes).
                const QStringList alsoHeard = namesIn(dialog);
                clearMoves();
                reader.mark();
                // Return with the list of completions the path brought up open answers the dialog.
                ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
                const QPointer<QFileDialog> open(dialog);
                ASSERT_TRUE(waitUntil([&] { return open == nullptr || !open->isVisible(); }, kPatience))
                    << where << ": Return did not answer the dialog";
                ASSERT_TRUE(waitUntil([&] { return picker->text() == name; }, kPatience))
                    << where << ": the repository did not open";
                QWidget* landed = settledFocus();
                // The repository opened with the ring where the keyboard landed, kept for a look
                // (BRIMVALE_TEST_SCREENSHOTS).
                testing::keepScreenshot(
                    window_->screen()->grabWindow(window_->winId()).toImage(),
                    QStringLiteral("add-folder-%1").arg(QString::fromStdString(where)).replace(u' ', u'-'));
                std::string trail;
                for (const Move& move : moves_) {
                    if (move.window == window_) {
                        trail += " " + move.name.toStdString();
                    }
                }
                // The repository's part of the page: its action bar and what follows.
                auto* actions = page->findChild<QWidget*>(QStringLiteral("gitActionBar"));
                ASSERT_NE(actions, nullptr);
                QWidget* first = firstControlIn(actions->parentWidget());
                ASSERT_NE(first, nullptr) << where << ": the repository has no control";
                EXPECT_EQ(landed, first)
                    << where << ": the keyboard is on " << nameOf(landed).toStdString() << ", not "
                    << nameOf(first).toStdString() << " (moves:" << trail << ")";
                for (const Move& move : moves_) {
                    EXPECT_TRUE(move.window != window_ || move.to == landed)
                        << where << ": on its way the keyboard stopped on " << move.name.toStdString();
                }
                EXPECT_EQ(heardOtherThan(reader, landed, alsoHeard).toStdString(), "")
                    << where << ": a screen reader";
                EXPECT_EQ(keyReaches(QStringLiteral("x"), Qt::Key_X), landed)
                    << where << ": the key went elsewhere";
                EXPECT_EQ(QApplication::focusWidget(), landed) << where << ": the key moved the keyboard";
            }
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// A word typed at once after Return on a button that opens a dialog, through the X server with no
// pause: every key reaches the dialog's focused field, as the same word typed once the dialog
// shows does. Until the window manager gives the dialog the keyboard, the window system still
// sends the keys to the main window, which the dialog blocks, and Qt drops them there before any
// of the application's rules sees them; before the dialog shows they go to the pressed button.
// Git's Add folder with a repository open (its Directory field; the page first asks the
// repository to let go) and Text Compare's Open Original File… (its File name field), with a key
// every 12 ms (all of them while Return's click holds the button down), 40 ms and 150 ms, in both
// languages.
TEST_F(KeyboardHandBack, AWordTypedAtOnceAfterReturnOnAButtonThatOpensADialogReachesItsField) {
    struct Opener {
        const char* section;
        const char* button;
    };
    const Opener openers[] = {{"git", "gitAddFolder"}, {"utility.textDiff", "textDiffOpenOriginal"}};
    const auto openDialog = [&](const Opener& opener, const QStringList& typedAtOnce) -> QFileDialog* {
        showWithKeyboardOnEntry(QString::fromLatin1(opener.section));
        if (!tabTo(QString::fromLatin1(opener.button))) {
            ADD_FAILURE() << opener.button << ": Tab does not reach it";
            return nullptr;
        }
        // xdotool's options come before its keys. Run beside the application's loop, which takes
        // each key as it comes, as it does from a person's keyboard.
        QStringList keys = typedAtOnce;
        const qsizetype options = keys.startsWith(QStringLiteral("--delay")) ? 2 : 0;
        keys.insert(options, QStringLiteral("Return"));
        QProcess typing;
        typing.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
        EXPECT_TRUE(waitUntil([&] { return typing.state() == QProcess::NotRunning; }, kPatience));
        EXPECT_EQ(typing.exitCode(), 0);
        QFileDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil(
            [&] {
                dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return dialog != nullptr && dialog->isVisible() && dialog->isActiveWindow() &&
                       qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr &&
                       dialog->isAncestorOf(QApplication::focusWidget());
            },
            kPatience))
            << opener.button << ": no file dialog with the keyboard in a field";
        return dialog;
    };
    const auto fieldOf = [](QFileDialog* dialog) {
        return dialog != nullptr ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    };
    const auto closeDialog = [](QFileDialog* dialog) {
        const QPointer<QFileDialog> open(dialog);
        pressKeys(QStringLiteral("Escape"));
        EXPECT_TRUE(waitUntil([&] { return open == nullptr || !open->isVisible(); }, kPatience));
    };
    const QStringList word = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};
    // A repository open, as most Add folders are made over one.
    const QString open = home_->path() + QStringLiteral("/Projects/typed-over");
    QDir().mkpath(open);
    ASSERT_TRUE(git(open, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main")}));
    QWidget* gitPage = showWithKeyboardOnEntry(QStringLiteral("git"));
    ASSERT_TRUE(waitUntil(
        [&] {
            auto* add = gitPage->findChild<QAbstractButton*>(QStringLiteral("gitAddFolder"));
            return add != nullptr && add->isEnabled();
        },
        kPatience));
    ASSERT_EQ(testing::openFolderOnGitPage(gitPage, open, kPatience).toStdString(), "");
    ASSERT_TRUE(waitUntil(
        [&] {
            auto* picker = window_->currentPage()->findChild<QAbstractButton*>(QStringLiteral("gitRepositoryPicker"));
            return picker != nullptr && picker->text() == u"typed-over";
        },
        kPatience))
        << "the repository did not open";
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const Opener& opener : openers) {
            const std::string where = std::string(opener.button) + " in " + AppLanguage(language).rawValue().toStdString();
            // The word typed once the dialog has the keyboard: what the field then reads.
            QFileDialog* dialog = openDialog(opener, {});
            QLineEdit* field = fieldOf(dialog);
            ASSERT_NE(field, nullptr) << where;
            ASSERT_TRUE(pressKeys(word.join(u' ')));
            ASSERT_TRUE(waitUntil([&] { return field->text().endsWith(QStringLiteral("abcdef")); }))
                << where << ": typed into the shown dialog, the field reads " << field->text().toStdString();
            const QString typedLater = field->text();
            closeDialog(dialog);
            for (const char* delay : {"12", "40", "150"}) {
                dialog = openDialog(opener, QStringList{QStringLiteral("--delay"), QString::fromLatin1(delay)} + word);
                field = fieldOf(dialog);
                ASSERT_NE(field, nullptr) << where;
                EXPECT_TRUE(waitUntil([&] { return field->text() == typedLater; }))
                    << where << ", a key every " << delay << " ms: the field reads \"" << field->text().toStdString()
                    << "\", not \"" << typedLater.toStdString() << "\"";
                // Kept for a look (BRIMVALE_TEST_SCREENSHOTS), the field painted as it reads now.
                dialog->repaint();
                testing::keepScreenshot(dialog->screen()->grabWindow(dialog->winId()).toImage(),
                                        QStringLiteral("typed-as-a-dialog-opens-%1-%2")
                                            .arg(QString::fromStdString(where), QString::fromLatin1(delay))
                                            .replace(u' ', u'-'));
                closeDialog(dialog);
            }
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// A word typed at once after Return on a button that opens a popover with a field, through the X
// server: every key reaches the popover's field, in order, as the same word typed once the
// popover's field has the keyboard does. Before the popover shows (Git's branch picker first
// reads the repository again) the keys go to the pressed button and up to its window unused;
// once it shows, to the popover itself until its field has the keyboard; Qt drops both. Git's
// branch picker (its "Search branches" field) and the Terminal's Add project (its "Search
// repositories" field, once it has read the repositories), with a key every 12 ms (all of them
// before the popover shows) and 150 ms, in both languages.
TEST_F(KeyboardHandBack, AWordTypedAtOnceAfterReturnOnAButtonThatOpensAPopoverReachesItsField) {
    struct Opener {
        const char* section;
        const char* button;
        const char* field;
    };
    const Opener openers[] = {{"git", "gitBranchPicker", "gitBranchSearch"},
                              {"terminal", "terminalAddFolder", "terminalRepositorySearch"}};
    // The popover open with the keyboard in its field: that field.
    const auto fieldWithTheKeyboard = [](const Opener& opener) -> QLineEdit* {
        QWidget* popover = QApplication::activePopupWidget();
        auto* field = popover != nullptr ? popover->findChild<QLineEdit*>(QString::fromLatin1(opener.field)) : nullptr;
        return field != nullptr && field->isVisible() && field->hasFocus() ? field : nullptr;
    };
    const auto openPopover = [&](const Opener& opener, const QStringList& typedAtOnce) -> QLineEdit* {
        showWithKeyboardOnEntry(QString::fromLatin1(opener.section));
        if (!tabTo(QString::fromLatin1(opener.button))) {
            ADD_FAILURE() << opener.button << ": Tab does not reach it";
            return nullptr;
        }
        // xdotool's options come before its keys. Run beside the application's loop, which takes
        // each key as it comes, as it does from a person's keyboard.
        QStringList keys = typedAtOnce;
        const qsizetype options = keys.startsWith(QStringLiteral("--delay")) ? 2 : 0;
        keys.insert(options, QStringLiteral("Return"));
        QProcess typing;
        typing.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
        EXPECT_TRUE(waitUntil([&] { return typing.state() == QProcess::NotRunning; }, kPatience));
        EXPECT_EQ(typing.exitCode(), 0);
        QLineEdit* field = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (field = fieldWithTheKeyboard(opener)) != nullptr; }, kPatience))
            << opener.button << ": no popover with the keyboard in its field; the keyboard is on "
            << nameOf(QApplication::focusWidget()).toStdString();
        return field;
    };
    const auto closePopover = [] {
        const QPointer<QWidget> open = QApplication::activePopupWidget();
        pressKeys(QStringLiteral("Escape"));
        EXPECT_TRUE(waitUntil([&] { return open == nullptr || !open->isVisible(); }, kPatience));
    };
    const QStringList word = {QStringLiteral("r"), QStringLiteral("e"), QStringLiteral("l")};
    // A repository with a commit open, whose branches the picker lists and which the Terminal
    // offers; made in this suite's home.
    const QString repository = home_->path() + QStringLiteral("/Projects/picked-branches");
    if (!QDir(repository + QStringLiteral("/.git")).exists()) {
        QDir().mkpath(repository);
        ASSERT_TRUE(git(repository, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"),
                                     QStringLiteral("master")}));
        ASSERT_TRUE(git(repository, {QStringLiteral("-c"), QStringLiteral("user.name=Ada"), QStringLiteral("-c"),
                                     QStringLiteral("user.email=ada@example.com"), QStringLiteral("commit"),
                                     QStringLiteral("-q"), QStringLiteral("--allow-empty"), QStringLiteral("-m"),
                                     QStringLiteral("First")}));
    }
    QWidget* gitPage = showWithKeyboardOnEntry(QStringLiteral("git"));
    auto* picker = gitPage->findChild<QAbstractButton*>(QStringLiteral("gitRepositoryPicker"));
    ASSERT_NE(picker, nullptr);
    if (picker->text() != u"picked-branches") {
        ASSERT_EQ(testing::openFolderOnGitPage(gitPage, repository, kPatience).toStdString(), "");
        ASSERT_TRUE(waitUntil([&] { return picker->text() == u"picked-branches"; }, kPatience))
            << "the repository did not open";
    }
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const Opener& opener : openers) {
            const std::string where = std::string(opener.button) + " in " + AppLanguage(language).rawValue().toStdString();
            // The word typed once the field has the keyboard: what the field then reads.
            QLineEdit* field = openPopover(opener, {});
            ASSERT_NE(field, nullptr) << where;
            ASSERT_TRUE(pressKeys(word.join(u' ')));
            ASSERT_TRUE(waitUntil([&] { return field->text() == QStringLiteral("rel"); }))
                << where << ": typed into the open popover, the field reads " << field->text().toStdString();
            closePopover();
            for (const char* delay : {"12", "150"}) {
                std::fprintf(stderr, "typed as a popover opens: %s, a key every %s ms\n", where.c_str(), delay);
                field = openPopover(opener, QStringList{QStringLiteral("--delay"), QString::fromLatin1(delay)} + word);
                ASSERT_NE(field, nullptr) << where << ", a key every " << delay << " ms";
                EXPECT_TRUE(waitUntil([&] { return field->text() == QStringLiteral("rel"); }))
                    << where << ", a key every " << delay << " ms: the field reads \"" << field->text().toStdString()
                    << "\"";
                // Kept for a look (BRIMVALE_TEST_SCREENSHOTS), the field painted as it reads now.
                QWidget* popover = field->window();
                popover->repaint();
                testing::keepScreenshot(popover->screen()->grabWindow(popover->winId()).toImage(),
                                        QStringLiteral("typed-as-a-popover-opens-%1-%2")
                                            .arg(QString::fromStdString(where), QString::fromLatin1(delay))
                                            .replace(u' ', u'-'));
                closePopover();
            }
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// A click on a section's entry leaves the keyboard nowhere, for the first Tab to enter the page on
// its first control. Alt+Tab to another window of the desktop and back, through the window
// manager, keeps it so: the first Tab after it still lands on the page's first control (given the
// keyboard as the window came back, the page's first control had it, and the first Tab went to
// the second). Tasks, Shared Clipboard and the Office hub, in both languages.
TEST_F(KeyboardHandBack, AfterAClickOnAnEntryAndAltTabAwayAndBackTheFirstTabReachesThePagesFirstControl) {
    AnotherWindow elsewhere;
    ASSERT_TRUE(elsewhere.started());
    waitUntil([&] { return !window_->isActiveWindow(); }, std::chrono::seconds(5));
    {
        std::string failure;
        window_ = running_->mainWindowInFront(failure);
        ASSERT_NE(window_, nullptr) << failure;
    }
    const auto clickOn = [](const QWidget* widget) {
        const QPoint middle = widget->mapToGlobal(widget->rect().center());
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QString::number(middle.x()),
                                  QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0;
    };
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const char* section : {"tasks", "sharedNote", "office"}) {
            const std::string where = std::string(section) + " in " + AppLanguage(language).rawValue().toStdString();
            const QString id = QString::fromLatin1(section);
            // Clicked from another page, with the keyboard in it.
            showWithKeyboardOnEntry(id == u"tasks" ? QStringLiteral("git") : QStringLiteral("tasks"));
            ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            ASSERT_TRUE(waitUntil([] { return QApplication::focusWidget() != nullptr; }));
            TolmSidebarRow* row = sidebar()->rowFor(id);
            ASSERT_NE(row, nullptr) << where;
            sidebar()->findChild<QScrollArea*>()->ensureWidgetVisible(row);
            QCoreApplication::processEvents();
            ASSERT_TRUE(clickOn(row)) << where;
            ASSERT_TRUE(waitUntil([&] { return window_->content()->model()->selection() == id; }, kPatience)) << where;
            ASSERT_TRUE(testing::letPageSettle([this] { return window_->currentPage(); }, kPatience)) << where;
            QWidget* page = window_->currentPage();
            QWidget* first = firstControlIn(page);
            ASSERT_NE(first, nullptr) << where;
            ASSERT_TRUE(waitUntil([] { return QApplication::focusWidget() == nullptr; }))
                << where << ": the click left the keyboard on " << nameOf(QApplication::focusWidget()).toStdString();
            clearMoves();
            ASSERT_TRUE(pressKeys(QStringLiteral("alt+Tab")));
            ASSERT_TRUE(waitUntil([&] { return !window_->isActiveWindow(); }, kPatience))
                << where << ": Alt+Tab left the window in front";
            ASSERT_TRUE(pressKeys(QStringLiteral("alt+Tab")));
            ASSERT_TRUE(waitUntil([&] { return window_->isActiveWindow(); }, kPatience))
                << where << ": Alt+Tab did not bring the window back";
            for (int pass = 0; pass < 5; ++pass) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            std::string trail;
            for (const Move& move : moves_) {
                if (move.window == window_) {
                    trail += " " + move.name.toStdString();
                }
            }
            EXPECT_EQ(QApplication::focusWidget(), nullptr)
                << where << ": coming back, the window gave the keyboard to" << trail;
            QWidget* before = QApplication::focusWidget();
            ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            EXPECT_TRUE(waitUntil([&] {
                QWidget* now = QApplication::focusWidget();
                return now != nullptr && now != before;
            })) << where << ": the first Tab moved the keyboard nowhere";
            EXPECT_EQ(QApplication::focusWidget(), first)
                << where << ": the first Tab went to " << nameOf(QApplication::focusWidget()).toStdString()
                << ", not " << nameOf(first).toStdString();
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// A recording of the display started as a user starts it: Tab to Record display, Return, Return
// on the display, Return in its preparation. As it runs, the keyboard is on the recording's first
// control (Pause), whatever the list of recent captures holds (nothing yet, then the recordings
// made before), and Space there pauses it. In both languages at both sizes.
TEST_F(KeyboardHandBack, ARecordingStartedPutsTheKeyboardOnItsFirstControl) {
    testing::ScreenReaderLog reader;
    QString failure;
    ASSERT_TRUE(reader.listening(failure)) << failure.toStdString();
    UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
    ASSERT_NE(coordinator, nullptr);
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            const std::size_t movies = coordinator->history().items().size();
            const std::string where = AppLanguage(language).rawValue().toStdString() + " at " +
                                      std::to_string(size.width()) + " with " + std::to_string(movies) +
                                      " in the list";
            QWidget* page = showWithKeyboardOnEntry(QStringLiteral("utility.recording"));
            ASSERT_TRUE(tabTo(QStringLiteral("utilitiesRecord.display")))
                << where << ": Tab does not reach Record display";
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil(
                [] { return testing::shownWindow(QStringLiteral("utilityCaptureSelection")) != nullptr; }, kPatience))
                << where << ": no display to choose";
            // The display chosen with Return, where the keys are as it shows.
            QWidget* chooser = testing::shownWindow(QStringLiteral("utilityCaptureSelection"));
            ASSERT_TRUE(waitUntil([&] { return chooser != nullptr && chooser->hasFocus(); }, kPatience))
                << where << ": the display to choose does not have the keyboard";
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            QWidget* preparation = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    preparation = testing::shownWindow(QStringLiteral("utilityPreparationPanel"));
                    return preparation != nullptr && preparation->isActiveWindow();
                },
                kPatience))
                << where << ": the recording's preparation did not take the keyboard";
            // The preparation's own parts may be heard as it closes (the panel itself).
            const QStringList alsoHeard = namesIn(preparation);
            clearMoves();
            reader.mark();
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil(
                [&] { return coordinator->recorder().phase() == RecordingPhase::recording; }, kPatience))
                << where << ": the recording did not start: " << coordinator->messageText().toStdString();
            ASSERT_TRUE(waitUntil([&] { return window_->isActiveWindow(); }, kPatience))
                << where << ": the main window did not come back";
            auto* controls = page->findChild<QWidget*>(QStringLiteral("utilitiesRecordingControls"));
            ASSERT_TRUE(controls != nullptr && waitUntil([&] { return usable(controls); }))
                << where << ": the recording's controls do not show";
            auto* pause = page->findChild<QWidget*>(QStringLiteral("utilitiesPauseResumeRecordingButton"));
            ASSERT_EQ(firstControlIn(controls), pause) << where;
            QWidget* landed = settledFocus();
            // The recording running with the ring where the keyboard landed, kept for a look.
            testing::keepScreenshot(window_->screen()->grabWindow(window_->winId()).toImage(),
                                    QStringLiteral("recording-started-%1")
                                        .arg(QString::fromStdString(where))
                                        .replace(u' ', u'-'));
            std::string trail;
            for (const Move& move : moves_) {
                if (move.window == window_) {
                    trail += " " + move.name.toStdString();
                }
            }
            EXPECT_EQ(landed, pause) << where << ": the keyboard is on " << nameOf(landed).toStdString()
                                     << " (moves:" << trail << ")";
            for (const Move& move : moves_) {
                EXPECT_TRUE(move.window != window_ || move.to == landed)
                    << where << ": on its way the keyboard stopped on " << move.name.toStdString();
            }
            if (landed == pause) {
                EXPECT_EQ(heardOtherThan(reader, landed, alsoHeard).toStdString(), "")
                    << where << ": a screen reader";
                EXPECT_EQ(keyReaches(QStringLiteral("space"), Qt::Key_Space), pause)
                    << where << ": Space went elsewhere";
                EXPECT_TRUE(waitUntil([&] {
                    return coordinator->recorder().phase() == RecordingPhase::paused;
                })) << where
                    << ": Space did not pause the recording";
            }
            // Saved, so that the next round's list holds one more.
            coordinator->finishRecording(false);
            ASSERT_TRUE(waitUntil(
                [&] {
                    return coordinator->recorder().phase() == RecordingPhase::idle &&
                           !coordinator->isFinishingRecording() &&
                           coordinator->history().items().size() > movies;
                },
                kPatience))
                << where << ": the recording was not saved: " << coordinator->messageText().toStdString();
            if (waitUntil([] { return testing::shownWindow(QStringLiteral("utilityPreviewPanel")) != nullptr; })) {
                ASSERT_EQ(testing::closeShownPreviewCard(std::chrono::seconds(10)).toStdString(), "");
            }
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Text Compare's Open Original File… after a click on the section's entry, which leaves the
// keyboard nowhere, and a click on the button, which takes none: the path typed key by key into
// its dialog and Return. The file loads and the keyboard comes back to the button, where the user
// was, in one move, the sidebar where it was (Qt alone gave it to the sidebar's first entry,
// scrolled to the top, where the next Return opened Remote devices). Then a click on Open Changed
// File… with the keyboard still on the Original side's button: the keyboard comes back to the
// Changed side's button (it went back to the Original side's, whose Space then opened that side's
// dialog and replaced its text). In both languages.
TEST_F(KeyboardHandBack, TextComparesOpenDialogAfterAClickGivesTheKeyboardBackToItsButton) {
    struct Side {
        const char* button;
        const char* suffix;
        const char* file;
        const char* text;
    };
    const Side sides[] = {{"textDiffOpenOriginal", "Original", "compare-original.txt", "alpha\nbeta\n"},
                          {"textDiffOpenChanged", "Changed", "compare-changed.txt", "gamma\ndelta\n"}};
    const auto clickOn = [](const QWidget* widget) {
        const QPoint middle = middleWhereItShows(widget);
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QString::number(middle.x()),
                                  QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0;
    };
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        SCOPED_TRACE(AppLanguage(language).rawValue().toStdString());
        app_->language().setLanguage(language);
        showWithKeyboardOnEntry(QStringLiteral("tasks"));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        TolmSidebarRow* row = sidebar()->rowFor(QStringLiteral("utility.textDiff"));
        ASSERT_NE(row, nullptr);
        sidebar()->findChild<QScrollArea*>()->ensureWidgetVisible(row);
        QCoreApplication::processEvents();
        const int listAt = sidebarScroll()->value();
        ASSERT_TRUE(clickOn(row));
        ASSERT_TRUE(waitUntil([&] { return window_->content()->model()->selection() == u"utility.textDiff"; },
                              kPatience));
        ASSERT_TRUE(testing::letPageSettle([this] { return window_->currentPage(); }, kPatience));
        QWidget* page = window_->currentPage();
        for (const Side& side : sides) {
            SCOPED_TRACE(side.button);
            // A file of its own in each language, so each open shows anew.
            const QString name = AppLanguage(language).rawValue() + u'-' + QString::fromLatin1(side.file);
            const QString path = home_->path() + u'/' + name;
            {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(side.text);
            }
            auto* open = shownChild<QAbstractButton>(page, QString::fromLatin1(side.button));
            ASSERT_NE(open, nullptr);
            ASSERT_TRUE(clickOn(open));
            QPointer<QFileDialog> dialog = testing::waitForFileDialog();
            ASSERT_NE(dialog, nullptr) << "the folder button opened no dialog";
            ASSERT_TRUE(waitUntil([&] { return dialog->isActiveWindow() && dialog->isAncestorOf(QApplication::focusWidget()); },
                                  kPatience))
                << "the dialog has no keyboard";
            ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), path}),
                      0);
            ASSERT_TRUE(waitUntil(
                [&] {
                    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    return field != nullptr && field->text() == path;
                },
                kPatience))
                << "the path did not arrive in the dialog";
            clearMoves();
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil([&] { return dialog == nullptr || !dialog->isVisible(); }, kPatience));
            // Its side names the file once it shows (the editors give way to the comparison once
            // both sides hold text).
            const QString subtitle = QStringLiteral("textDiffSubtitle") + QString::fromLatin1(side.suffix);
            EXPECT_TRUE(waitUntil(
                [&] {
                    auto* label = shownChild<QLabel>(page, subtitle);
                    return label != nullptr && label->text().contains(name);
                },
                kPatience))
                << "the file did not load";
            EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == open; }, kPatience))
                << "after the dialog the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
            for (const Move& move : moves_) {
                EXPECT_TRUE(move.to == open) << "the keyboard stopped on " << move.name.toStdString() << " on its way";
            }
            EXPECT_EQ(sidebarScroll()->value(), listAt) << "the sidebar scrolled";
            testing::keepScreenshot(window_->screen()->grabWindow(window_->winId()).toImage(),
                                    QStringLiteral("text-compare-after-open-dialog-%1-%2")
                                        .arg(AppLanguage(language).rawValue(), QString::fromLatin1(side.button)));
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Git's Files tab with a file edited and a question about it answered with Return (Keep
// Editing): the one asked at a click on another file in the tree, and the quit question at Ctrl+Q.
// The keyboard goes back to the editor at its caret, so the words typed next go on the draft and
// Ctrl+S saves them (the keyboard stayed on the tree, whose type-ahead took the words, and Ctrl+S
// saved nothing). In both languages; keys and clicks through the X server.
TEST_F(KeyboardHandBack, KeepEditingGivesTheKeyboardBackToTheEditorAtItsCaret) {
    const QString folder = home_->path() + QStringLiteral("/Projects/kept-editing");
    QDir().mkpath(folder);
    ASSERT_TRUE(git(folder, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"),
                             QStringLiteral("main")}));
    for (const char* name : {"a.txt", "b.txt"}) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("alpha\n");
    }
    const auto clickAt = [](const QPoint& at) {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QString::number(at.x()),
                                  QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}) ==
               0;
    };
    const auto typeWord = [](const QString& word) {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), word}) == 0;
    };
    QWidget* page = showWithKeyboardOnEntry(QStringLiteral("git"));
    ASSERT_TRUE(waitUntil(
        [&] {
            auto* add = page->findChild<QAbstractButton*>(QStringLiteral("gitAddFolder"));
            return add != nullptr && add->isEnabled();
        },
        kPatience));
    ASSERT_EQ(testing::openFolderOnGitPage(page, folder, kPatience).toStdString(), "");
    // The Files tab, clicked; again while its view does not show, as on a loaded machine a click
    // may come while the page is still laid out anew for the repository read.
    const auto filesView = [&]() -> GitFilesView* {
        auto* view = qobject_cast<GitWorkspaceView*>(window_->currentPage());
        view = view != nullptr ? view : window_->currentPage()->findChild<GitWorkspaceView*>();
        return view != nullptr ? view->filesView() : nullptr;
    };
    const auto clickFilesTab = [&] {
        for (QTabBar* bar : window_->currentPage()->findChildren<QTabBar*>()) {
            for (int tab = 0; bar->isVisible() && tab < bar->count(); ++tab) {
                if (bar->tabText(tab) == u"Files") {
                    return clickAt(bar->mapToGlobal(bar->tabRect(tab).center()));
                }
            }
        }
        return false;
    };
    GitFilesView* files = nullptr;
    QElapsedTimer sinceClick;
    bool clicked = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            files = filesView();
            if (files != nullptr && files->isVisible()) {
                return true;
            }
            if (!clicked || sinceClick.elapsed() > 3000) {
                clicked = clickFilesTab() || clicked;
                sinceClick.start();
            }
            return false;
        },
        kPatience))
        << (clicked ? "the Files tab does not show" : "no Files tab");
    ASSERT_TRUE(waitUntil([&] { return files->itemFor(QStringLiteral("a.txt")) != nullptr; }, kPatience))
        << "the Files tab lists nothing";
    const auto clickFile = [&](const char* name) {
        QTreeWidget* tree = files->tree();
        QTreeWidgetItem* item = files->itemFor(QString::fromLatin1(name));
        return item != nullptr && clickAt(tree->viewport()->mapToGlobal(tree->visualItemRect(item).center()));
    };
    ASSERT_TRUE(clickFile("a.txt"));
    GitFileEditorSurface* editor = files->surface();
    ASSERT_TRUE(waitUntil(
        [&] { return editor->isVisible() && editor->isEnabled() && editor->toPlainText() == u"alpha\n"; },
        kPatience))
        << "a.txt did not open";

    // A wrong quit is told here instead of ending the test program.
    bool quit = false;
    app_->delegate().setExit([&] { quit = true; });
    const auto restore = qScopeGuard([] {
        app_->delegate().setExit([] { QCoreApplication::exit(0); });
        app_->language().setLanguage(AppLanguage::english);
    });
    // Ctrl+Q, its question answered with Return; what went wrong, or empty.
    const auto quitAndKeepEditing = [&]() -> QString {
        // The quit question runs its own loop: it is answered from a timer inside it, once it
        // has the keyboard.
        QString asked;
        QTimer answer;
        answer.setInterval(50);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isActiveWindow() || QApplication::focusWidget() == nullptr ||
                box->window() != QApplication::focusWidget()->window()) {
                return;
            }
            answer.stop();
            asked = box->text();
            pressKeys(QStringLiteral("Return"));
        });
        answer.start();
        if (!pressKeys(QStringLiteral("ctrl+q")) ||
            !waitUntil(
                [&] {
                    return quit || (!asked.isEmpty() && QApplication::activeModalWidget() == nullptr &&
                                    !app_->delegate().checkingTermination());
                },
                kPatience)) {
            return QStringLiteral("Ctrl+Q asked nothing");
        }
        if (quit) {
            return QStringLiteral("Ctrl+Q quit without a word");
        }
        if (asked != Localizer::tr("Quit without saving?")) {
            return QStringLiteral("Ctrl+Q asked “%1”").arg(asked);
        }
        return {};
    };
    struct Way {
        const char* name;
        // Asks the question and answers it with Return; what went wrong, or empty.
        std::function<QString()> askAndKeepEditing;
    };
    const Way ways[] = {
        {"another file clicked",
         [&]() -> QString {
             if (!clickFile("b.txt")) {
                 return QStringLiteral("b.txt is not listed");
             }
             QPointer<QMessageBox> question;
             if (!waitUntil(
                     [&] {
                         question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         return question != nullptr && question->isActiveWindow() &&
                                question->objectName() == u"gitLeavePrompt";
                     },
                     kPatience)) {
                 return QStringLiteral("no question before leaving the edited file");
             }
             if (!pressKeys(QStringLiteral("Return")) ||
                 !waitUntil([&] { return question == nullptr || !question->isVisible(); }, kPatience)) {
                 return QStringLiteral("Return left the question open");
             }
             return {};
         }},
        {"Ctrl+Q", quitAndKeepEditing},
        // The open file's row clicked after the words were typed: the keyboard is on the tree as
        // Ctrl+Q asks, and Keep Editing goes on in the editor all the same.
        {"Ctrl+Q from the file tree",
         [&]() -> QString {
             if (!clickFile("a.txt") ||
                 !waitUntil([&] { return QApplication::focusWidget() == files->tree(); }, kPatience)) {
                 return QStringLiteral("a click on the open file left the keyboard on ") +
                        nameOf(QApplication::focusWidget());
             }
             return quitAndKeepEditing();
         }},
    };
    QByteArray saved = "alpha\n";
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const Way& way : ways) {
            const std::string where = std::string(way.name) + " in " + AppLanguage(language).rawValue().toStdString();
            SCOPED_TRACE(where);
            // A word typed at the end and not saved, once the editor takes words (a save ends
            // after git has told the file's state).
            ASSERT_TRUE(waitUntil([&] { return !editor->isReadOnly(); }, kPatience)) << "the editor takes no words";
            ASSERT_TRUE(clickAt(editor->viewport()->mapToGlobal(editor->viewport()->rect().center())));
            ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor; }, kPatience));
            ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+End")));
            ASSERT_TRUE(typeWord(QStringLiteral(" more")));
            ASSERT_TRUE(waitUntil([&] { return editor->toPlainText().toUtf8() == saved + " more"; }, kPatience))
                << "the editor reads \"" << editor->toPlainText().toStdString() << "\", the keyboard on "
                << nameOf(QApplication::focusWidget()).toStdString();
            const QString failed = way.askAndKeepEditing();
            ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
            EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor; }, kPatience))
                << "after Keep Editing the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
            ASSERT_TRUE(typeWord(QStringLiteral(" kept")));
            ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+s")));
            saved += " more kept";
            EXPECT_TRUE(waitUntil(
                [&] {
                    QFile file(folder + QStringLiteral("/a.txt"));
                    return file.open(QIODevice::ReadOnly) && file.readAll() == saved;
                },
                kPatience))
                << "the editor reads \"" << editor->toPlainText().toStdString() << "\"";
            if (HasFailure()) {
                return;  // what follows starts from the draft this one left
            }
        }
    }
}

// The sidebar's more-below hint at 880×620, clicked through the X server until the list reaches
// its end, and then again 0.45 and 0.6 s after the click that reached it, the pointer resting on
// it: no click opens the entry that the hint stood over (Disk Cleanup opened; clicks up to 0.38 s
// apart were caught). Once the pointer leaves it, the hint goes and the entry takes clicks again.
TEST_F(KeyboardHandBack, ClicksOnTheSidebarsMoreBelowHintNeverOpenTheEntryUnderIt) {
    const QSize before = window_->size();
    ASSERT_TRUE(testing::resizeShownWindow(*window_, {880, 620}));
    showWithKeyboardOnEntry(QStringLiteral("tasks"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QString shown = window_->content()->model()->selection();
    QWidget* hint = sidebar()->moreBelowHint();
    ASSERT_NE(hint, nullptr);
    const auto pointer = [](const QStringList& commands) {
        return QProcess::execute(QStringLiteral("xdotool"), commands) == 0;
    };
    for (const char* pause : {"0.45", "0.6"}) {
        SCOPED_TRACE(pause);
        sidebarScroll()->setValue(0);
        ASSERT_TRUE(waitUntil([&] { return hint->isVisible(); }, kPatience)) << "no hint at 880×620";
        const QPoint at = middleWhereItShows(hint);
        ASSERT_TRUE(pointer({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
        // Clicked on until the list reaches its end, each click taken before the next.
        for (int click = 0; click < 40 && sidebarScroll()->value() < sidebarScroll()->maximum(); ++click) {
            const int was = sidebarScroll()->value();
            ASSERT_TRUE(pointer({QStringLiteral("click"), QStringLiteral("1")}));
            ASSERT_TRUE(waitUntil([&] { return sidebarScroll()->value() != was; }, kPatience))
                << "a click on the hint did not scroll the list";
        }
        ASSERT_EQ(sidebarScroll()->value(), sidebarScroll()->maximum());
        // The user's own rhythm: two more clicks, each `pause` after the one before.
        ASSERT_TRUE(pointer({QStringLiteral("sleep"), QString::fromLatin1(pause), QStringLiteral("click"),
                             QStringLiteral("1"), QStringLiteral("sleep"), QString::fromLatin1(pause),
                             QStringLiteral("click"), QStringLiteral("1")}));
        // Both clicks taken before the look: a move of the pointer made after them reaches the
        // window after them.
        struct LastMove : QObject {
            QPoint at;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::MouseMove) {
                    at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                }
                return false;
            }
        } moved;
        qApp->installEventFilter(&moved);
        ASSERT_TRUE(
            pointer({QStringLiteral("mousemove"), QString::number(at.x() + 1), QString::number(at.y())}));
        EXPECT_TRUE(waitUntil([&] { return moved.at == at + QPoint(1, 0); }, kPatience));
        qApp->removeEventFilter(&moved);
        EXPECT_TRUE(hint->isVisible()) << "the hint went with the pointer still on it";
        EXPECT_EQ(window_->content()->model()->selection().toStdString(), shown.toStdString())
            << "a click on the hint opened the entry under it";
        // The pointer leaves: the hint goes, and the entry under it takes clicks again.
        ASSERT_TRUE(pointer({QStringLiteral("mousemove"), QString::number(at.x() + window_->width()),
                             QString::number(at.y())}));
        EXPECT_TRUE(waitUntil([&] { return !hint->isVisible(); }, kPatience))
            << "the hint stays after the pointer left";
    }
    ASSERT_TRUE(testing::resizeShownWindow(*window_, before));
}

// Translation's Original is a text field, not a code editor: Tab leaves it and Shift+Tab comes back,
// every time, each in one move; the words typed in it stay as typed, with no tab among them. In
// both languages.
TEST_F(KeyboardHandBack, TabLeavesTranslationsOriginalEveryTime) {
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        SCOPED_TRACE(AppLanguage(language).rawValue().toStdString());
        app_->language().setLanguage(language);
        QWidget* page = showWithKeyboardOnEntry(QStringLiteral("translation"));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        auto* original = shownChild<QPlainTextEdit>(page, QStringLiteral("translationSourceEditor"));
        ASSERT_NE(original, nullptr);
        for (int stop = 0; stop < kMostStops && QApplication::focusWidget() != original; ++stop) {
            const QString wrong = step(QStringLiteral("Tab"), page, sidebarScroll()->value());
            ASSERT_EQ(wrong.toStdString(), "") << "Tab " << stop + 1;
            ASSERT_NE(QApplication::focusWidget(), sidebar()->selectedRow()) << "Tab went round past Original";
        }
        ASSERT_EQ(QApplication::focusWidget(), original);
        ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+a BackSpace")));
        ASSERT_TRUE(waitUntil([&] { return original->toPlainText().isEmpty(); }, kPatience));
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                    {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                                     QStringLiteral("milk")}),
                  0);
        ASSERT_TRUE(waitUntil([&] { return original->toPlainText() == u"milk"; }, kPatience));
        for (int round = 1; round <= 3; ++round) {
            EXPECT_EQ(step(QStringLiteral("Tab"), page, sidebarScroll()->value()).toStdString(), "")
                << "Tab " << round << " from Original";
            EXPECT_NE(QApplication::focusWidget(), original) << "Tab " << round << " stayed in Original";
            EXPECT_EQ(step(QStringLiteral("shift+Tab"), page, sidebarScroll()->value()).toStdString(), "")
                << "Shift+Tab " << round << " back";
            ASSERT_EQ(QApplication::focusWidget(), original)
                << "Shift+Tab " << round << " went to " << nameOf(QApplication::focusWidget()).toStdString();
        }
        EXPECT_EQ(original->toPlainText().toStdString(), "milk");
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Sign-in by the keyboard as a screen reader's user goes: Return in the email field (Continue),
// then a wrong code typed key by key and Return. The reader hears each field once, as the
// keyboard comes to it, where it shows: the email field is not heard again as it is taken away
// while the code is asked for, nor the code field twice (or of no size) while it is checked and
// refused.
// What `script` gives in the page of the document shown in `page` (its typing surface), as text;
// empty when none shows or it gives nothing in time.
QString inShownDocument(QWidget* page, const QString& script) {
    for (WebView* view : page->findChildren<WebView*>()) {
        if (!view->isVisible() || !view->property(FocusHandBack::kShowsADocument).toBool()) {
            continue;
        }
        auto result = std::make_shared<std::optional<QString>>();
        view->page()->runJavaScript(script, [result](const QVariant& value) { *result = value.toString(); });
        waitUntil([&] { return result->has_value(); }, std::chrono::seconds(10));
        return result->value_or(QString());
    }
    return {};
}

// The rows of the shown shell's screen in `page`, joined.
QString shownShellScreen(QWidget* page) {
    for (SurfaceContainerView* shell : page->findChildren<SurfaceContainerView*>()) {
        if (shell->isVisible() && shell->property(FocusHandBack::kShowsADocument).toBool()) {
            QStringList rows;
            for (int row = 0; row < shell->engine().rows(); ++row) {
                rows << shell->engine().lineText(shell->engine().lineRow(row));
            }
            return rows.join(u'\n');
        }
    }
    return {};
}

// The text of the shown plain text field named `name` in `page` (Translation's Original, a side of
// Text Compare); empty when none shows.
QString shownFieldText(QWidget* page, const char* name) {
    for (auto* field : page->findChildren<QPlainTextEdit*>(QString::fromLatin1(name))) {
        if (field->isVisible()) {
            return field->toPlainText();
        }
    }
    return {};
}

// Where the centre of the first element matching `selector` in the shown document of `page` is on
// the screen; nullopt when it does not show.
std::optional<QPoint> onScreenInDocument(QWidget* page, const QString& selector) {
    const QString at = inShownDocument(
        page, QStringLiteral("(() => { const e = document.querySelector('%1'); if (!e) { return ''; } "
                             "const r = e.getBoundingClientRect(); return `${r.left + r.width / 2},"
                             "${r.top + r.height / 2}`; })()")
                  .arg(selector));
    const QStringList parts = at.split(u',');
    for (WebView* view : page->findChildren<WebView*>()) {
        if (parts.size() == 2 && view->isVisible() &&
            view->property(FocusHandBack::kShowsADocument).toBool()) {
            const double zoom = view->zoomFactor();
            return view->mapToGlobal(
                QPoint(qRound(parts[0].toDouble() * zoom), qRound(parts[1].toDouble() * zoom)));
        }
    }
    return std::nullopt;
}

bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool clickAt(const QPoint& at) {
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

// A word typed through the X server at once after each way into a page typed into (a click on its
// entry from another page, Return on the entry, F6 from the entry, a menu opened with a click and
// closed by Escape, Alt+Tab to another window and back, New, Return on Open…'s path, a file handed
// over by a second `brimvale FILE`), in English and after a live change to Chinese, lands whole
// where the page is typed into, read back from the page itself: the shell's command line, Word's text, PowerPoint's slide, the spreadsheet's
// selected cell, whose value the word replaces instead of joining it, the mind map's selected topic
// (F2 before it), the whiteboard's text being placed, the note's text. A page with no typing
// surface (Translation, Text Compare) is entered on its first control, and the user's Tabs typed at
// once with the word take it on to the text field, as many as from there (one more after a click on
// the entry, which leaves the keyboard nowhere; none where the keyboard comes back to the field it
// left). No menu opens on the way (nor chooses an item), the map keeps its name and the app runs
// on.
TEST_F(KeyboardWalkKeys, AWordTypedAfterEachWayInLandsInThePagesTypingSurface) {
    const auto inDocument = [](const char* script) {
        return [script](QWidget* page) { return inShownDocument(page, QString::fromLatin1(script)); };
    };
    const auto alone = [](const QString& word) { return word; };
    const struct {
        const char* id;
        std::function<QString(QWidget* page)> holds;
        // Keys after the word, once it shows: the cell is left for the next one, the shell's line emptied.
        const char* after = "";
        // How the word shows in what the page holds: alone in a cell, anywhere in a text.
        std::function<QString(const QString& word)> shows = [](const QString& word) { return word; };
        // Whether the keys after it are done with.
        std::function<bool(QWidget* page, const QString& word)> leftBehind = nullptr;
        // Keys typed with the word, before and after it (the mind map's topic is renamed with F2).
        const char* before = "";
        const char* finish = "";
        // The text field a Tab from the page's first control reaches, where the page has no typing
        // surface of its own.
        const char* field = nullptr;
        // Made ready to be typed into once by hand, after a F6 into it: true once it is.
        std::function<bool(QWidget* page)> ready = nullptr;
        // The New button of the document, where it has one.
        const char* newButton = nullptr;
        // Which document the page shows, which New changes; none when not read.
        const char* shownDocument = nullptr;
        // The kind of file Open… opens, where the page has it (its library's files end so).
        const char* opens = nullptr;
        // What gives the name of the file the page shows, where a second start hands it files.
        const char* shownFile = nullptr;
    } pages[] = {
        {.id = "terminal",
         .holds = shownShellScreen,
         .after = "ctrl+u",
         .shows = alone,
         .leftBehind = [](QWidget* page,
                          const QString& word) { return !shownShellScreen(page).contains(word); }},
        {.id = "utility.word",
         .holds = inDocument("JSON.stringify(BV.state().editor)"),
         .newButton = "#newFile",
         .opens = "docx",
         .shownFile = "BV.state().current?.name"},
        {.id = "utility.powerPoint",
         .holds = inDocument("JSON.stringify(BV.state().editor)"),
         .newButton = "#newFile",
         .opens = "pptx",
         .shownFile = "BV.state().current?.name"},
        {.id = "utility.excel",
         .holds = inDocument("JSON.stringify(BV.state().editor)"),
         .after = "Return",
         .shows = [](const QString& word) { return u'"' + word + u'"'; },
         .leftBehind =
             [](QWidget* page, const QString& word) {
                 // On the next cell, selected whole (a file opened holds words in it): the next
                 // word replaces what it holds.
                 return inShownDocument(
                            page,
                            QStringLiteral("(() => { const cell = document.getElementById('editor')."
                                           "contentDocument.activeElement; return cell?.dataset?.ref && "
                                           "cell.value !== '%1' && cell.selectionStart === 0 && "
                                           "cell.selectionEnd === cell.value.length ? 'left' : ''; })()")
                                .arg(word)) == u"left";
             },
         .opens = "xlsx",
         .shownFile = "BV.state().current?.name"},
        {.id = "utility.mindMap",
         .holds = inDocument(
             "(() => { const topic = document.querySelector(`#map [data-id=\"${BV.state().selected}\"]`); "
             "return topic ? topic.textContent : ''; })()"),
         // Nothing else renamed: the map keeps its name.
         .leftBehind =
             [](QWidget* page, const QString&) {
                 return inShownDocument(page,
                                        QStringLiteral("document.getElementById('titleField').value")) == u"";
             },
         .before = "F2",
         .finish = "Return",
         .newButton = "#newMap"},
        {.id = "utility.whiteboard",
         .holds = inDocument("(() => { const entry = document.getElementById('textEntry'); "
                             "return entry.style.display === 'block' ? entry.value : ''; })()"),
         // The text tool chosen and the board clicked: the text to place there is typed into.
         .ready =
             [](QWidget* page) {
                 const std::optional<QPoint> tool = onScreenInDocument(page, QStringLiteral("#tool-text"));
                 const std::optional<QPoint> board = onScreenInDocument(page, QStringLiteral("#board"));
                 return tool && board && clickAt(*tool) && clickAt(*board) && waitUntil([&] {
                            return inShownDocument(page, QStringLiteral("document.activeElement.id")) ==
                                   u"textEntry";
                        });
             },
         .newButton = "#newBoard",
         .shownDocument = "BV.state().id"},
        {.id = "localNote",
         .holds = inDocument("document.getElementById('editor').value"),
         .ready =
             [](QWidget* page) {
                 return waitUntil([&] {
                     return inShownDocument(page, QStringLiteral("document.activeElement.id")) == u"editor";
                 });
             },
         .newButton = "#newNote",
         .shownDocument = "Note.state().current?.path",
         .shownFile = "Note.state().current?.path"},
        {.id = "translation",
         .holds = [](QWidget* page) { return shownFieldText(page, "translationSourceEditor"); },
         .field = "translationSourceEditor"},
        {.id = "utility.textDiff",
         .holds = [](QWidget* page) { return shownFieldText(page, "textDiffOriginalEditor"); },
         .field = "textDiffOriginalEditor"},
    };
    const auto centreOf = [](const QWidget* widget) {
        const QPoint at = middleWhereItShows(widget);
        return QStringList{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
    };
    const auto keys = [](const QString& names) {
        const QStringList each = names.split(u' ', Qt::SkipEmptyParts);
        return each.isEmpty() ? QStringList{} : QStringList{QStringLiteral("key")} + each;
    };
    AnotherWindow elsewhere;
    ASSERT_TRUE(elsewhere.started());
    waitUntil([&] { return !window_->isActiveWindow(); }, std::chrono::seconds(5));
    {
        std::string failure;
        window_ = running_->mainWindowInFront(failure);
        ASSERT_NE(window_, nullptr) << failure;
    }
    // The notes in a folder of their own, as once chosen: New Note makes its notes there.
    NoteHost* notes = LocalNotes::shared().currentEditor();
    ASSERT_NE(notes, nullptr);
    const QString notesFolder = home_->path() + QStringLiteral("/Walked notes");
    ASSERT_TRUE(QDir().mkpath(notesFolder));
    notes->activateRoot(notesFolder, false);
    notes->refresh();
    QMenuBar* bar = window_->menuBar();
    int round = 0;
    // Also after a live change of language, where other letters choose the menus' items.
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const auto& shown : pages) {
            const QString id = QString::fromLatin1(shown.id);
            QWidget* page = showWithKeyboardOnEntry(id);
            // Typed into once by hand first: the page has its document or shell ready.
            ASSERT_TRUE(pressKeys(QStringLiteral("F6")));
            ASSERT_TRUE(
                waitUntil([&] { return page->isAncestorOf(QApplication::focusWidget()); }, kPatience));
            // Tabs from the page's first control, where the keyboard enters it, to its text field,
            // counted with the user's Tabs as the page stands now (its Clear shows once the field
            // holds text); none when a Tab stays where it is.
            const auto tabsToField = [&]() -> std::optional<int> {
                firstControlIn(page)->setFocus(Qt::TabFocusReason);
                int tabs = 0;
                for (; tabs < kMostStops && QApplication::focusWidget() != nullptr &&
                       QApplication::focusWidget()->objectName() != QLatin1String(shown.field);
                     ++tabs) {
                    const QWidget* before = QApplication::focusWidget();
                    if (!pressKeys(QStringLiteral("Tab")) ||
                        !waitUntil([&] { return QApplication::focusWidget() != before; }, kPatience)) {
                        ADD_FAILURE() << shown.id << ": Tab stays on " << nameOf(before).toStdString();
                        return std::nullopt;
                    }
                }
                return tabs;
            };
            if (shown.field != nullptr) {
                ASSERT_TRUE(tabsToField().has_value());
            } else if (shown.ready) {
                ASSERT_TRUE(shown.ready(page)) << shown.id << ": not ready to be typed into";
            } else {
                ASSERT_TRUE(waitUntil([&] { return !shown.holds(page).isEmpty(); }, kPatience)) << shown.id;
            }
            const auto typing = [&](const QString& word, int tabsFirst) {
                QString before = QString::fromLatin1(shown.before);
                for (int tab = 0; tab < tabsFirst; ++tab) {
                    before = QStringLiteral("Tab ") + before;
                }
                // The keys after the word come with a call of their own: xdotool types every
                // word after "type" as text.
                return keys(before) + QStringList{QStringLiteral("type"), QStringLiteral("--delay"),
                                                  QStringLiteral("15"), word};
            };
            struct Way {
                const char* name;
                std::function<bool(const QString& word)> typeAfter;
            };
            std::vector<Way> ways = {
                {"a click on the entry from another page",
                 [&](const QString& word) {
                     const std::optional<int> tabs = shown.field != nullptr ? tabsToField() : 0;
                     showWithKeyboardOnEntry(QStringLiteral("tasks"));
                     // Scrolled to it, as with the wheel: the lower entries are out of view.
                     sidebar()->findChild<QScrollArea*>()->ensureWidgetVisible(sidebar()->rowFor(id));
                     QCoreApplication::processEvents();
                     return tabs && xdotool(centreOf(sidebar()->rowFor(id)) +
                                            QStringList{QStringLiteral("click"), QStringLiteral("1")} +
                                            typing(word, shown.field != nullptr ? *tabs + 1 : 0));
                 }},
                {"Return on the entry",
                 [&](const QString& word) {
                     const std::optional<int> tabs = shown.field != nullptr ? tabsToField() : 0;
                     showWithKeyboardOnEntry(QStringLiteral("tasks"));
                     sidebar()->rowFor(id)->setFocus(Qt::TabFocusReason);
                     return tabs && waitUntil([&] { return sidebar()->rowFor(id)->hasFocus(); }) &&
                            xdotool(QStringList{QStringLiteral("key"), QStringLiteral("Return")} +
                                    typing(word, *tabs));
                 }},
                {"F6 from the entry",
                 [&](const QString& word) {
                     showWithKeyboardOnEntry(id);
                     // Back where the user left the page: in the field, for a page without a
                     // typing surface.
                     return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("F6")} +
                                    typing(word, 0));
                 }},
                {"a menu opened with a click and closed by Escape",
                 [&](const QString& word) {
                     QMenu* file = bar->actions().first()->menu();
                     const QPoint title =
                         bar->mapToGlobal(bar->actionGeometry(bar->actions().first()).center());
                     return xdotool({QStringLiteral("mousemove"), QString::number(title.x()),
                                     QString::number(title.y()), QStringLiteral("click"),
                                     QStringLiteral("1")}) &&
                            waitUntil([&] { return file->isVisible(); }) &&
                            xdotool(QStringList{QStringLiteral("key"), QStringLiteral("Escape")} +
                                    typing(word, 0));
                 }},
                {"Alt+Tab to another window and back",
                 [&](const QString& word) {
                     return xdotool({QStringLiteral("key"), QStringLiteral("alt+Tab")}) &&
                            waitUntil([&] { return !window_->isActiveWindow(); }) &&
                            xdotool({QStringLiteral("key"), QStringLiteral("alt+Tab")}) &&
                            waitUntil([&] { return window_->isActiveWindow(); }) && xdotool(typing(word, 0));
                 }},
            };
            if (shown.newButton != nullptr) {
                ways.push_back({"New clicked", [&](const QString& word) {
                                    const QString document =
                                        shown.shownDocument != nullptr
                                            ? inShownDocument(page, QString::fromLatin1(shown.shownDocument))
                                            : QString();
                                    const std::optional<QPoint> button =
                                        onScreenInDocument(page, QString::fromLatin1(shown.newButton));
                                    if (!button) {
                                        ADD_FAILURE() << "no " << shown.newButton << " shows";
                                        return false;
                                    }
                                    // The word typed at once after the click; a new document shows by
                                    // the end.
                                    if (!clickAt(*button) || !xdotool(typing(word, 0))) {
                                        return false;
                                    }
                                    QString now;
                                    if (shown.shownDocument != nullptr &&
                                        !waitUntil(
                                            [&] {
                                                now = inShownDocument(page,
                                                                      QString::fromLatin1(shown.shownDocument));
                                                return !now.isEmpty() && now != document;
                                            },
                                            kPatience)) {
                                        ADD_FAILURE() << "New showed no other document than \""
                                                      << document.toStdString() << "\"";
                                        return false;
                                    }
                                    return true;
                                }});
            }
            // A file of the user's outside the library, named after `word`: the page's document saved
            // under a name of its own and copied out. Empty when there is none.
            const auto fileOutside = [&](const QString& word) -> QString {
                const QString name = QStringLiteral("Opened-") + word;
                const QString extension = QString::fromLatin1(shown.opens);
                inShownDocument(page, QStringLiteral("(document.getElementById('nameField')"
                                                     ".value = '%1', BV.save(), 'saving')")
                                          .arg(name));
                QString saved;
                waitUntil(
                    [&] {
                        QDirIterator files(CanvasTools::shared().host(CanvasToolKind::word).root(),
                                           {name + u'.' + extension}, QDir::Files, QDirIterator::Subdirectories);
                        saved = files.hasNext() ? files.next() : QString();
                        return !saved.isEmpty();
                    },
                    kPatience);
                const QString file =
                    home_->path() + QStringLiteral("/Opened/Outside-") + word + u'.' + extension;
                QDir().mkpath(QFileInfo(file).path());
                if (saved.isEmpty() || !QFile::copy(saved, file)) {
                    ADD_FAILURE() << "no file to open: " << saved.toStdString() << " in "
                                  << CanvasTools::shared().host(CanvasToolKind::word).root().toStdString() << ", "
                                  << inShownDocument(page, QStringLiteral("BV.state().status")).toStdString();
                    return {};
                }
                return file;
            };
            // Whether the page shows `file` once the word typed into it can be read.
            const auto showsFile = [&](const QString& file) {
                return waitUntil(
                    [&] {
                        return inShownDocument(page, QString::fromLatin1(shown.shownFile)) ==
                               QFileInfo(file).fileName();
                    },
                    kPatience);
            };
            if (shown.opens != nullptr) {
                ways.push_back({"Open… with a path typed into its dialog", [&](const QString& word) {
                                    const QString file = fileOutside(word);
                                    const std::optional<QPoint> open =
                                        onScreenInDocument(page, QStringLiteral("#openFile"));
                                    if (file.isEmpty() || !open || !clickAt(*open)) {
                                        ADD_FAILURE() << "Open… shows nowhere";
                                        return false;
                                    }
                                    QFileDialog* dialog = nullptr;
                                    QLineEdit* path = nullptr;
                                    if (!waitUntil(
                                            [&] {
                                                dialog = qobject_cast<QFileDialog*>(
                                                    QApplication::activeModalWidget());
                                                path = dialog != nullptr ? dialog->findChild<QLineEdit*>(
                                                                               QStringLiteral("fileNameEdit"))
                                                                         : nullptr;
                                                return path != nullptr && path->hasFocus();
                                            },
                                            kPatience) ||
                                        !xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"),
                                                  QStringLiteral("type"), QStringLiteral("--delay"),
                                                  QStringLiteral("20"), file}) ||
                                        !waitUntil([&] { return path->text() == file; }, kPatience)) {
                                        ADD_FAILURE() << "Open… gave no dialog to type the path into";
                                        return false;
                                    }
                                    // Return answers the dialog and the word follows at once, while
                                    // the file is still on its way; it is read once the file shows.
                                    return xdotool(
                                               QStringList{QStringLiteral("key"), QStringLiteral("Return")} +
                                               typing(word, 0)) &&
                                           showsFile(file);
                                }});
            }
            if (shown.shownFile != nullptr) {
                ways.push_back({"handed over by a second start", [&](const QString& word) {
                                    // A document of the user's outside the library, a note of the
                                    // notes' folder.
                                    const QString file =
                                        shown.opens != nullptr
                                            ? fileOutside(word)
                                            : notesFolder + QStringLiteral("/Handed-") + word +
                                                  QStringLiteral(".md");
                                    if (shown.opens == nullptr) {
                                        QFile note(file);
                                        if (!note.open(QIODevice::WriteOnly) || note.write("Handed over.\n") < 0) {
                                            ADD_FAILURE() << "no note " << file.toStdString();
                                            return false;
                                        }
                                    }
                                    if (file.isEmpty()) {
                                        return false;
                                    }
                                    // As a file manager starts it while the user types in the page: the
                                    // word typed the moment the application has the file, while it is
                                    // still on its way (the application waits for the keys), never
                                    // into the document it leaves.
                                    bool typed = false;
                                    QObject context;
                                    QObject::connect(instance_, &SingleInstance::argumentsReceived, &context,
                                                     [&] { typed = xdotool(typing(word, 0)); });
                                    QProcess second;
                                    second.setProcessChannelMode(QProcess::ForwardedChannels);
                                    second.start(QStringLiteral(BRIMVALE_EXECUTABLE), {file});
                                    if (!second.waitForStarted() || !waitUntil([&] { return typed; }, kPatience)) {
                                        ADD_FAILURE() << "the second start handed nothing over";
                                        return false;
                                    }
                                    if (!waitUntil([&] { return second.state() == QProcess::NotRunning; },
                                                   kPatience) ||
                                        second.exitCode() != 0) {
                                        ADD_FAILURE() << "the second start did not hand the file over and leave";
                                        return false;
                                    }
                                    return showsFile(file);
                                }});
            }
            for (const auto& way : ways) {
                const std::string where =
                    AppLanguage(language).rawValue().toStdString() + ", " + shown.id + ", " + way.name;
                // Letters of the menus' access keys among them ("f" opens File, "q" quits, and "b" in
                // Chinese), one word of its own for each way.
                const QString word =
                    QStringLiteral("qfbew") + QChar(u'a' + round % 26) + QChar(u'a' + round / 26);
                ++round;
                ASSERT_TRUE(way.typeAfter(word)) << where;
                if (*shown.finish != '\0') {
                    ASSERT_TRUE(pressKeys(QString::fromLatin1(shown.finish))) << where;
                }
                EXPECT_TRUE(
                    waitUntil([&] { return shown.holds(page).contains(shown.shows(word)); }, kPatience))
                    << where << ": " << shown.holds(page).toStdString() << ", the keyboard on "
                    << nameOf(QApplication::focusWidget()).toStdString();
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << where << ": a menu opened";
                EXPECT_TRUE(window_->isVisible()) << where;
                if (*shown.after != '\0') {
                    // Done with before the next way in, which may take the keyboard away meanwhile.
                    ASSERT_TRUE(pressKeys(QString::fromLatin1(shown.after)));
                }
                if (shown.leftBehind) {
                    EXPECT_TRUE(waitUntil([&] { return shown.leftBehind(page, word); }, kPatience))
                        << where << ": " << shown.holds(page).toStdString();
                }
            }
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

TEST_F(KeyboardWalkKeys, SignInByReturnHearsEachFieldOnceAsTheKeyboardComesToIt) {
    testing::ScreenReaderLog reader;
    QString failure;
    ASSERT_TRUE(reader.listening(failure)) << failure.toStdString();
    QCoro::Task<> out = AccountSession::shared().signOut();
    ASSERT_TRUE(waitUntil([] { return !AccountSession::shared().isSignedIn(); }, kPatience));
    const auto shown = [this](const char* name) -> QWidget* {
        for (QWidget* widget : window_->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (usable(widget)) {
                return widget;
            }
        }
        return nullptr;
    };
    // The login screen with the keyboard on one of its controls, as the sign-out leaves it; Tab to
    // "Sign in with email" and Space, as the reader's user goes. The window holds the keyboard
    // itself until the screen's buttons are usable and it hands it to the first: a Tab pressed
    // before that hand-back lands after it, one stop further than the walk counted.
    ASSERT_TRUE(waitUntil(
        [&] {
            QWidget* login = shown("account-login");
            return login != nullptr && shown("account-email-toggle") != nullptr &&
                   usable(QApplication::focusWidget()) && login->isAncestorOf(QApplication::focusWidget());
        },
        kPatience))
        << "no login screen with the keyboard; it is on "
        << nameOf(QApplication::focusWidget()).toStdString();
    for (int stop = 0; stop < kMostStops && QApplication::focusWidget() != shown("account-email-toggle");
         ++stop) {
        const QWidget* before = QApplication::focusWidget();
        ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != before; }, kPatience))
            << "Tab stays on " << nameOf(before).toStdString();
    }
    ASSERT_EQ(QApplication::focusWidget(), shown("account-email-toggle"));
    ASSERT_TRUE(pressKeys(QStringLiteral("space")));
    ASSERT_TRUE(waitUntil([&] { return shown("account-email") != nullptr; }, kPatience));
    QWidget* email = shown("account-email");
    ASSERT_TRUE(typeInto(email, QStringLiteral("ada@example.com")));
    QAccessibleInterface* onEmail = QAccessible::queryAccessibleInterface(email);
    ASSERT_NE(onEmail, nullptr);
    ASSERT_TRUE(reader.waitFor(QStringLiteral("text"), onEmail->text(QAccessible::Name)))
        << reader.trail().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown("account-send-code") != nullptr; }, kPatience))
        << "the verification page gave no token";
    {
        SCOPED_TRACE("Return in the email field");
        clearMoves();
        reader.mark();
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        ASSERT_TRUE(waitUntil(
            [&] {
                QWidget* code = shown("account-code");
                return code != nullptr && code->hasFocus();
            },
            kPatience))
            << "no code entry with the keyboard; it is on "
            << nameOf(QApplication::focusWidget()).toStdString();
        expectHeardOnceOn(reader, shown("account-code"), QStringLiteral("text"));
    }
    QPointer<QWidget> codeField = shown("account-code");
    ASSERT_TRUE(pressKeys(QStringLiteral("0 0 0 0 0 0")));
    ASSERT_TRUE(waitUntil(
        [&] {
            return codeField != nullptr &&
                   codeField->inputMethodQuery(Qt::ImSurroundingText).toString() == QStringLiteral("000000");
        },
        kPatience))
        << "the code field holds something else";
    {
        SCOPED_TRACE("Return on a wrong code");
        clearMoves();
        reader.mark();
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        ASSERT_TRUE(waitUntil(
            [&] {
                return !AccountSession::shared().busy() && AccountSession::shared().message().has_value() &&
                       codeField != nullptr && usable(codeField) && codeField->hasFocus();
            },
            kPatience))
            << "the code was not refused with the keyboard back on it; it is on "
            << nameOf(QApplication::focusWidget()).toStdString();
        expectHeardOnceOn(reader, codeField, QStringLiteral("text"));
    }
    testing::keepScreenshot(window_->screen()->grabWindow(window_->winId()).toImage(),
                            QStringLiteral("sign-in-by-return-wrong-code"));
    running_->signIn();
    ASSERT_TRUE(waitUntil([] { return AccountSession::shared().isSignedIn(); }, kPatience));
    std::string signInFailure;
    window_ = running_->mainWindowInFront(signInFailure);
    ASSERT_NE(window_, nullptr) << signInFailure;
}

// A wrong sign-in code, sent with a click on Sign in through the X server, with a screen reader
// listening: the keyboard goes back to the code field and the service's sentence is read out once,
// as it shows, in the app's language; a change of language says it no more, and the next wrong
// code's sentence is said once, in Chinese.
TEST_F(KeyboardWalkKeys, AWrongCodeIsHeardOnceInTheAppsLanguage) {
    testing::ScreenReaderLog reader;
    QString failure;
    ASSERT_TRUE(reader.listening(failure)) << failure.toStdString();
    QCoro::Task<> out = AccountSession::shared().signOut();
    ASSERT_TRUE(waitUntil([] { return !AccountSession::shared().isSignedIn(); }, kPatience));
    const auto shown = [this](const char* name) -> QWidget* {
        for (QWidget* widget : window_->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (usable(widget)) {
                return widget;
            }
        }
        return nullptr;
    };
    const auto click = [](QWidget* widget) {
        const QPoint middle = middleWhereItShows(widget);
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QString::number(middle.x()),
                                  QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0;
    };
    ASSERT_TRUE(waitUntil([&] { return shown("account-email-toggle") != nullptr; }, kPatience)) << "no login screen";
    ASSERT_TRUE(click(shown("account-email-toggle")));
    ASSERT_TRUE(waitUntil([&] { return shown("account-email") != nullptr; }, kPatience));
    ASSERT_TRUE(typeInto(shown("account-email"), QStringLiteral("ada@example.com")));
    ASSERT_TRUE(waitUntil([&] { return shown("account-send-code") != nullptr; }, kPatience))
        << "the verification page gave no token";
    ASSERT_TRUE(click(shown("account-send-code")));
    ASSERT_TRUE(waitUntil([&] { return shown("account-code") != nullptr; }, kPatience)) << "no code entry";
    QString english;
    for (const char* wrong : {"000000", "111111"}) {
        SCOPED_TRACE(std::string("the code ") + wrong);
        QPointer<QWidget> codeField = shown("account-code");
        ASSERT_NE(codeField, nullptr);
        ASSERT_TRUE(click(codeField));
        ASSERT_TRUE(waitUntil([&] { return codeField->hasFocus(); }, kPatience));
        QStringList digits;
        for (const char digit : std::string(wrong)) {
            digits << QString(QLatin1Char(digit));
        }
        ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+a ") + digits.join(u' ')));
        ASSERT_TRUE(waitUntil([&] { return codeField->inputMethodQuery(Qt::ImSurroundingText).toString() ==
                                           QString::fromLatin1(wrong); },
                              kPatience))
            << "the code field holds something else";
        ASSERT_TRUE(waitUntil([&] { return shown("account-verify") != nullptr; }, kPatience));
        reader.mark();
        ASSERT_TRUE(click(shown("account-verify")));
        ASSERT_TRUE(waitUntil(
            [&] {
                return !AccountSession::shared().busy() && AccountSession::shared().message().has_value() &&
                       codeField != nullptr && usable(codeField) && codeField->hasFocus();
            },
            kPatience))
            << "the code was not refused with the keyboard back on it; it is on "
            << nameOf(QApplication::focusWidget()).toStdString();
        expectRefusalHeardOnce(reader);
        if (english.isEmpty()) {
            english = localizedStringForAppLanguage(*AccountSession::shared().message());
            reader.mark();
            app_->language().setLanguage(AppLanguage::simplifiedChinese);
            ASSERT_TRUE(waitUntil([&] { return shown("account-code") != nullptr; }, kPatience));
            ASSERT_TRUE(reader.heardAllSaidSoFar());
            EXPECT_EQ(reader.notices().size(), 0U) << "the sentence was said again as the language changed";
        } else {
            EXPECT_NE(localizedStringForAppLanguage(*AccountSession::shared().message()), english)
                << "the sentence is not in Chinese";
        }
    }
    testing::keepScreenshot(window_->screen()->grabWindow(window_->winId()).toImage(),
                            QStringLiteral("sign-in-wrong-code-heard"));
    app_->language().setLanguage(AppLanguage::english);
    running_->signIn();
    ASSERT_TRUE(waitUntil([] { return AccountSession::shared().isSignedIn(); }, kPatience));
    std::string signInFailure;
    window_ = running_->mainWindowInFront(signInFailure);
    ASSERT_NE(window_, nullptr) << signInFailure;
}

// The address and Return typed at once on the sign-in screen, key by key through the X server as
// the form opens, before its verification page has handed over its token: the code is sent for
// that address all the same, the code page shows with the keyboard in its field, and the digits
// typed next go there, not onto the address. A key every 12 and every 150 ms.
TEST_F(KeyboardWalkKeys, ReturnTypedAtOnceAfterTheAddressSendsTheCode) {
    QCoro::Task<> out = AccountSession::shared().signOut();
    ASSERT_TRUE(waitUntil([] { return !AccountSession::shared().isSignedIn(); }, kPatience));
    const auto shown = [this](const char* name) -> QWidget* {
        for (QWidget* widget : window_->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (usable(widget)) {
                return widget;
            }
        }
        return nullptr;
    };
    const auto click = [](QWidget* widget) {
        const QPoint middle = middleWhereItShows(widget);
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QString::number(middle.x()),
                                  QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0;
    };
    ASSERT_TRUE(waitUntil([&] { return shown("account-email-toggle") != nullptr; }, kPatience)) << "no login screen";
    const QString address = QStringLiteral("ada@example.com");
    const QStringList keys = {"a", "d", "a", "at", "e", "x", "a", "m", "p", "l", "e", "period", "c", "o", "m", "Return"};
    for (const char* delay : {"12", "150"}) {
        SCOPED_TRACE(std::string("a key every ") + delay + " ms");
        if (shown("account-use-another-email") != nullptr) {
            ASSERT_TRUE(click(shown("account-use-another-email")));
        } else {
            ASSERT_TRUE(click(shown("account-email-toggle")));
        }
        ASSERT_TRUE(waitUntil([&] { return shown("account-email") != nullptr && shown("account-email")->hasFocus(); },
                              kPatience))
            << "the form opened with the keyboard on " << nameOf(QApplication::focusWidget()).toStdString();
        auto* email = qobject_cast<QLineEdit*>(shown("account-email"));
        ASSERT_NE(email, nullptr);
        // What "Use another email" put back is replaced by what is typed.
        ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+a")));
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                    QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                QString::fromLatin1(delay)} + keys),
                  0);
        ASSERT_TRUE(waitUntil(
            [&] {
                QWidget* code = shown("account-code");
                return code != nullptr && code->hasFocus();
            },
            kPatience))
            << "Return sent nothing: the address field reads \"" << email->text().toStdString()
            << "\", the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
        ASSERT_TRUE(AccountSession::shared().challenge().has_value());
        EXPECT_EQ(AccountSession::shared().challenge()->email.toStdString(), address.toStdString());
        auto* code = qobject_cast<QLineEdit*>(shown("account-code"));
        ASSERT_NE(code, nullptr);
        ASSERT_TRUE(pressKeys(QStringLiteral("1 2 3")));
        EXPECT_TRUE(waitUntil([&] { return code->text() == QStringLiteral("123"); }, kPatience))
            << "the code field reads \"" << code->text().toStdString() << "\"";
        EXPECT_EQ(email->text().toStdString(), address.toStdString());
    }
    running_->signIn();
    ASSERT_TRUE(waitUntil([] { return AccountSession::shared().isSignedIn(); }, kPatience));
    std::string failure;
    window_ = running_->mainWindowInFront(failure);
    ASSERT_NE(window_, nullptr) << failure;
}

// Escape on a menu opened with a click gives the keyboard back to the field it was in, and a word
// typed at once goes into the field: no letter opens a menu of the bar or chooses an item ("f"
// opened File and "q" chose Quit). Also with a screen reader listening, when the accessibility
// bridge holds every key until the reader heard it and posts it again.
TEST_F(KeyboardWalkKeys, AWordTypedAfterEscapeOnAMenuOpenedWithAClickGoesIntoTheField) {
    QMenuBar* bar = window_->menuBar();
    QMenu* file = bar->actions().first()->menu();
    const QPoint title = bar->mapToGlobal(bar->actionGeometry(bar->actions().first()).center());
    for (const bool reading : {false, true}) {
        SCOPED_TRACE(reading ? "with a screen reader" : "without a screen reader");
        std::unique_ptr<testing::ScreenReaderLog> reader;
        if (reading) {
            reader = std::make_unique<testing::ScreenReaderLog>();
            QString failure;
            ASSERT_TRUE(reader->listening(failure)) << failure.toStdString();
        }
        QLineEdit* field = tasksSearchWithTheKeyboard();
        ASSERT_NE(field, nullptr);
        for (const char* word : {"faq", "milk"}) {
            SCOPED_TRACE(word);
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("BackSpace")}) &&
                        waitUntil([&] { return field->text().isEmpty(); }, kPatience));
            ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y()),
                                 QStringLiteral("click"), QStringLiteral("1")}) &&
                        waitUntil([&] { return file->isVisible(); }, kPatience));
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("type"),
                                 QStringLiteral("--delay"), QStringLiteral("15"), QString::fromLatin1(word)}));
            EXPECT_TRUE(waitUntil([&] { return field->text() == QString::fromLatin1(word); }, kPatience))
                << "the field holds “" << field->text().toStdString() << "”, the keyboard on "
                << nameOf(QApplication::focusWidget()).toStdString();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
            EXPECT_TRUE(window_->isVisible() && field->hasFocus());
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}));
        }
        field->clear();
    }
}

// F10 takes the keyboard to the menu bar and opens no menu; a word typed at once by someone who
// thought the keyboard was still in the field never chooses an item ("f" opened File and "q"
// chose Quit, and the app was gone). A title's letter opens its menu; the first letter that names
// nothing there leaves the menus, and it and the rest of the word go into the field. In both
// languages, also with a screen reader listening, whose bridge holds every key and posts it again.
TEST_F(KeyboardWalkKeys, AWordTypedAfterF10NeverQuitsAndWhatNamesNothingGoesIntoTheField) {
    QMenuBar* bar = window_->menuBar();
    bool quit = false;
    app_->delegate().setExit([&] { quit = true; });
    struct Case {
        const char* word;
        const char* inTheField;
    };
    // "f" is File's letter: File opens, and "a" names none of its items. "abc" closed the window
    // ("c" chose Close Window), which left the app running with no window.
    const Case cases[] = {{"faq", "aq"}, {"quiet", "quiet"}, {"abc", "abc"}};
    for (const bool reading : {false, true}) {
        std::unique_ptr<testing::ScreenReaderLog> reader;
        if (reading) {
            reader = std::make_unique<testing::ScreenReaderLog>();
            QString failure;
            ASSERT_TRUE(reader->listening(failure)) << failure.toStdString();
        }
        for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
            app_->language().setLanguage(language);
            QLineEdit* field = tasksSearchWithTheKeyboard();
            ASSERT_NE(field, nullptr);
            // F10 alone: File's title shows chosen, no menu opens, and Escape gives the keyboard back.
            ASSERT_TRUE(pressKeys(QStringLiteral("F10")));
            EXPECT_TRUE(waitUntil([&] { return bar->hasFocus() && bar->activeAction() == bar->actions().first(); },
                                  kPatience))
                << "F10 did not take the keyboard to the first title";
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "F10 opened a menu";
            if (!reading) {
                testing::keepScreenshot(window_->screen()->grabWindow(window_->winId()).toImage(),
                                        QStringLiteral("f10-menu-bar-") + AppLanguage(language).rawValue());
            }
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            EXPECT_TRUE(waitUntil([&] { return field->hasFocus() && bar->activeAction() == nullptr; }, kPatience))
                << "Escape left the keyboard on " << nameOf(QApplication::focusWidget()).toStdString();
            for (const Case& c : cases) {
                const std::string where = std::string(reading ? "with a screen reader, " : "") +
                                          AppLanguage(language).rawValue().toStdString() + ", F10 " + c.word;
                ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("BackSpace")}) &&
                            waitUntil([&] { return field->text().isEmpty(); }, kPatience))
                    << where;
                ASSERT_TRUE(
                    xdotool({QStringLiteral("key"), QStringLiteral("F10"), QStringLiteral("type"),
                             QStringLiteral("--delay"), QStringLiteral("15"), QString::fromLatin1(c.word)}));
                EXPECT_TRUE(
                    waitUntil([&] { return field->text() == QString::fromLatin1(c.inTheField); }, kPatience))
                    << where << ": the field holds “" << field->text().toStdString() << "”, the keyboard on "
                    << nameOf(QApplication::focusWidget()).toStdString();
                EXPECT_FALSE(quit) << where << ": the app quit";
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << where << ": a menu is open";
                EXPECT_EQ(bar->activeAction(), nullptr) << where << ": the menu bar kept the keyboard";
                EXPECT_TRUE(window_->isVisible() && field->hasFocus()) << where;
                ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}));
            }
            field->clear();
        }
    }
    app_->language().setLanguage(AppLanguage::english);
    app_->delegate().setExit([] { QCoreApplication::exit(0); });
}

// Tab moves on from a text box that holds text and is no code editor, and Shift+Tab comes back to
// it, the text as it was typed: Downloads' "Links to download", Import cURL's command and Shared
// Clipboard's "Shared text", each clicked and typed into as a person does, in both languages. Qt's
// editors typed Tab as a tab character, and the keyboard never left them.
TEST_F(KeyboardWalkKeys, TabMovesOnFromATextBoxThatIsNoCodeEditorAndShiftTabComesBack) {
    const auto importCurl = [](QWidget* page) -> QWidget* {
        QToolButton* opener = nullptr;
        for (QToolButton* button : page->findChildren<QToolButton*>(QStringLiteral("apiNewRequest"))) {
            if (usable(button) && button->menu() != nullptr && opener == nullptr) {
                opener = button;
            }
        }
        if (opener == nullptr) {
            ADD_FAILURE() << "no menu offers Import cURL…";
            return nullptr;
        }
        chooseInTheMenuItOpens(
            [&] {
                keyboardTo(opener);
                pressKeys(QStringLiteral("Return"));
            },
            [](QMenu* menu) { return menu->findChild<QAction*>(QStringLiteral("apiImportCurl")); });
        QWidget* sheet = shownWindow(QStringLiteral("apiCurlImportSheet"));
        return sheet != nullptr ? shownChild(sheet, QStringLiteral("apiCurlCommand")) : nullptr;
    };
    const struct Case {
        const char* what;
        const char* page;
        // The text box, its window shown.
        std::function<QWidget*(QWidget* page)> box;
    } cases[] = {
        {"Downloads' links", "utility.downloads",
         [](QWidget* page) { return shownChild(page, QStringLiteral("downloadsLinkField")); }},
        {"Import cURL's command", "utility.apiClient", importCurl},
        {"Shared Clipboard's shared text", "sharedNote",
         [](QWidget* page) -> QWidget* {
             for (auto* box : page->findChildren<QPlainTextEdit*>()) {
                 if (usable(box) && box->accessibleName() == Localizer::tr("Shared text")) {
                     return box;
                 }
             }
             return nullptr;
         }},
    };
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const Case& one : cases) {
            const std::string where = std::string(one.what) + " in " + AppLanguage(language).rawValue().toStdString();
            SCOPED_TRACE(where);
            QWidget* page = showWithKeyboardOnEntry(QString::fromLatin1(one.page));
            QWidget* box = one.box(page);
            ASSERT_NE(box, nullptr) << "no text box";
            ASSERT_TRUE(typeInto(box, QStringLiteral("one two")));
            const QString typed = box->inputMethodQuery(Qt::ImSurroundingText).toString();
            ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() != box; }, kPatience))
                << "Tab stayed in the box, which holds “" << box->inputMethodQuery(Qt::ImSurroundingText).toString().toStdString() << "”";
            QWidget* next = QApplication::focusWidget();
            EXPECT_TRUE(next != nullptr && usable(next) && next->window() == box->window())
                << "Tab went to " << nameOf(next).toStdString();
            ASSERT_TRUE(pressKeys(QStringLiteral("shift+Tab")));
            EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == box; }, kPatience))
                << "Shift+Tab from " << nameOf(next).toStdString() << " went to "
                << nameOf(QApplication::focusWidget()).toStdString();
            EXPECT_EQ(box->inputMethodQuery(Qt::ImSurroundingText).toString().toStdString(), typed.toStdString())
                << "the text changed";
            // Left empty, as it was.
            ASSERT_TRUE(keyboardTo(box) && pressKeys(QStringLiteral("ctrl+a BackSpace")));
            EXPECT_TRUE(waitUntil([&] { return box->inputMethodQuery(Qt::ImSurroundingText).toString().isEmpty(); },
                                  kPatience));
            if (box->window() != window_) {
                QPointer<QWidget> sheet = box->window();
                ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
                ASSERT_TRUE(waitUntil([&] { return sheet == nullptr || !sheet->isVisible(); }, kPatience))
                    << "Escape did not close the sheet";
            }
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// A closed choice changes only when the user opens it and chooses: on Git's Files tab, Down on
// Refresh goes on to "Open files in", and Down there opens its list, the setting as it was; Escape
// closes it so. Up opens it too; Page Down and End leave it as it is. Down in the open list and
// Return choose the next setting, and the same way back sets it again. In both languages. Qt
// changed the setting with each arrow on its way past, with no list shown.
TEST_F(KeyboardWalk, DownOnAClosedChoiceOpensItsListAndChangesNothing) {
    QWidget* git = showWithKeyboardOnEntry(QStringLiteral("git"));
    openRepositoryOnGitPage(git);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        SCOPED_TRACE(AppLanguage(language).rawValue().toStdString());
        git = showWithKeyboardOnEntry(QStringLiteral("git"));
        auto* tabBar = shownChild<QTabBar>(git, QStringLiteral("gitWorkspaceTab"));
        ASSERT_NE(tabBar, nullptr);
        ASSERT_TRUE(keyboardTo(tabBar));
        for (int step = 0; step < 3 && tabBar->currentIndex() != 2; ++step) {
            ASSERT_TRUE(pressKeys(QStringLiteral("Right")));
            waitUntil([&] { return tabBar->currentIndex() == 2; }, std::chrono::milliseconds(500));
        }
        ASSERT_EQ(tabBar->currentIndex(), 2);
        QWidget* refresh = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (refresh = shownChild(git, QStringLiteral("gitFilesRefresh"))); },
                              kPatience));
        auto* mode = shownChild<QComboBox>(git, QStringLiteral("gitFileOpenMode"));
        ASSERT_NE(mode, nullptr);
        const int was = mode->currentIndex();
        ASSERT_TRUE(keyboardTo(refresh));
        ASSERT_TRUE(pressKeys(QStringLiteral("Down")));
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == mode; }, kPatience))
            << "Down on Refresh went to " << nameOf(QApplication::focusWidget()).toStdString();
        for (const char* key : {"Down", "Up"}) {
            ASSERT_TRUE(pressKeys(QString::fromLatin1(key)));
            EXPECT_TRUE(waitUntil([&] { return mode->view()->isVisible(); }, kPatience))
                << key << " on the closed choice showed no list";
            EXPECT_EQ(mode->currentIndex(), was) << key << " changed the setting";
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            ASSERT_TRUE(waitUntil([&] { return !mode->view()->isVisible() && QApplication::focusWidget() == mode; },
                                  kPatience))
                << "Escape left the keyboard on " << nameOf(QApplication::focusWidget()).toStdString();
            EXPECT_EQ(mode->currentIndex(), was) << "Escape after " << key << " changed the setting";
        }
        // Keys that Qt takes as a choice, each followed by Down and Escape: the list shows, so the
        // first key was met, and the setting is as it was.
        for (const char* key : {"Next", "End", "Home", "Prior"}) {
            ASSERT_TRUE(pressKeys(QString::fromLatin1(key) + QStringLiteral(" Down")));
            ASSERT_TRUE(waitUntil([&] { return mode->view()->isVisible(); }, kPatience));
            EXPECT_EQ(mode->currentIndex(), was) << key << " changed the setting";
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            ASSERT_TRUE(waitUntil([&] { return !mode->view()->isVisible(); }, kPatience));
        }
        // Opened and chosen: the next setting, then back.
        const int other = was + 1 < mode->count() ? was + 1 : was - 1;
        ASSERT_TRUE(pressKeys(QStringLiteral("Down")));
        ASSERT_TRUE(waitUntil([&] { return mode->view()->isVisible(); }, kPatience));
        ASSERT_TRUE(pressKeys(QString::fromLatin1(other > was ? "Down" : "Up") + QStringLiteral(" Return")));
        EXPECT_TRUE(waitUntil([&] { return !mode->view()->isVisible() && mode->currentIndex() == other; }, kPatience))
            << "choosing in the list set " << mode->currentIndex();
        ASSERT_TRUE(pressKeys(QStringLiteral("Down")));
        ASSERT_TRUE(waitUntil([&] { return mode->view()->isVisible(); }, kPatience));
        ASSERT_TRUE(pressKeys(QString::fromLatin1(other > was ? "Up" : "Down") + QStringLiteral(" Return")));
        EXPECT_TRUE(waitUntil([&] { return !mode->view()->isVisible() && mode->currentIndex() == was; }, kPatience))
            << "choosing in the list set " << mode->currentIndex();
    }
    app_->language().setLanguage(AppLanguage::english);
}

// The mouse wheel turned over a closed choice, down and up, through the X server: Git's Files tab's
// "Open files in" and the Account page's Theme, in the window at its least size, in both
// languages. The setting stays as it was, and the page the choice is on scrolls as it would
// anywhere else on it (Qt's choices took the wheel as a choice, and the page stood still).
TEST_F(KeyboardWalk, TheWheelOverAClosedChoiceScrollsThePageAndChangesNothing) {
    QWidget* git = showWithKeyboardOnEntry(QStringLiteral("git"));
    openRepositoryOnGitPage(git);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    // Every wheel event that reaches a choice, so that the test knows each turn arrived.
    struct WheelsSeen : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Wheel && watched->isWidgetType() && qobject_cast<QComboBox*>(watched)) {
                ++count;
            }
            return false;
        }
    } wheels;
    qApp->installEventFilter(&wheels);
    const auto stopSeeing = qScopeGuard([&] {
        qApp->removeEventFilter(&wheels);
        app_->language().setLanguage(AppLanguage::english);
    });
    struct Case {
        const char* page;
        const char* choice;
    };
    const Case cases[] = {{"git", "gitFileOpenMode"}, {"account", "account-theme-picker"}};
    int scrolled = 0;
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const Case& c : cases) {
            const std::string where = std::string(c.choice) + " in " + AppLanguage(language).rawValue().toStdString();
            SCOPED_TRACE(where);
            const QString id = QString::fromLatin1(c.page) == u"git" ? QStringLiteral("git")
                                                                     : testing::everySidebarEntry().back();
            window_->select(id);
            testing::letPageSettle([this] { return window_->currentPage(); }, kPatience);
            QWidget* page = window_->currentPage();
            if (id == u"git") {
                auto* tabs = shownChild<QTabBar>(page, QStringLiteral("gitWorkspaceTab"));
                ASSERT_NE(tabs, nullptr);
                tabs->setCurrentIndex(2);  // Files
            }
            QComboBox* choice = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    page = window_->currentPage();
                    choice = shownChild<QComboBox>(page, QString::fromLatin1(c.choice));
                    return usable(choice);
                },
                kPatience))
                << "no " << c.choice << " shows";
            QScrollArea* scroll = nullptr;
            for (QWidget* up = choice->parentWidget(); up != nullptr && scroll == nullptr; up = up->parentWidget()) {
                scroll = qobject_cast<QScrollArea*>(up);
            }
            QScrollBar* bar = scroll != nullptr ? scroll->verticalScrollBar() : nullptr;
            const int was = choice->currentIndex();
            // Down from the top of the page's scroll, then up from there; the choice under the
            // pointer each time. Each way the choice could take as a new setting.
            for (const char* button : {"5", "4"}) {
                const bool down = QString::fromLatin1(button) == u"5";
                if (scroll != nullptr) {
                    if (down) {
                        bar->setValue(bar->minimum());
                    }
                    scroll->ensureWidgetVisible(choice, 0, 0);
                }
                const int at = bar != nullptr ? bar->value() : 0;
                const bool room = bar != nullptr && (down ? at < bar->maximum() : at > bar->minimum());
                const QPoint middle = choice->mapToGlobal(choice->rect().center());
                const int seen = wheels.count;
                ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(middle.x()),
                                     QString::number(middle.y()), QStringLiteral("click"),
                                     QString::fromLatin1(button)}));
                ASSERT_TRUE(waitUntil([&] { return wheels.count > seen; }, kPatience))
                    << "the wheel never reached the choice";
                if (room) {
                    EXPECT_TRUE(waitUntil([&] { return down ? bar->value() > at : bar->value() < at; }, kPatience))
                        << "the page did not scroll " << (down ? "down" : "up") << " from " << at;
                    ++scrolled;
                }
                QCoreApplication::sendPostedEvents();
                EXPECT_EQ(choice->currentIndex(), was)
                    << "the wheel " << (down ? "down" : "up") << " changed the setting";
                EXPECT_FALSE(choice->view()->isVisible()) << "the wheel opened the list";
            }
        }
    }
    EXPECT_GT(scrolled, 0) << "no page scrolled under a choice at the window's least size";
}

}  // namespace
}  // namespace brimvale
