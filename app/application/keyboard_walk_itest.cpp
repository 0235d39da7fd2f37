// The keyboard's one model, walked over every page of the running application as a user walks it
// with the keyboard alone: the application as main makes it, signed in to the stand-in service, on
// a desktop with the icewm window manager, keys from the X server. On each page, at the window's
// smallest size and at 1024 x 700, in English and in Chinese: Tab from the section's entry all the
// way round the page and back to the entry, Shift+Tab all the way back (the two walks mirror each
// other), F6 out to the entry and in again to where the keyboard was. On every step the keyboard
// is on one shown, turned-on control of the page or on the section's entry, got there in one move
// (no stop on another control on the way), and the sidebar's list did not scroll. The pages are
// walked in shards, one process each, so the walk runs side by side (KEYBOARD_WALK_SHARD).
#include "app/application/lattenmoor_app.h"
#include "app/application/scene_windows.h"
#include "app/shell/main_window.h"
#include "app/shell/tolm_sidebar.h"
#include "app/shell/tolm_sidebar_column.h"
#include "app/shell/tolm_view.h"
#include "app/testsupport/page_inspection.h"
#include "app/testsupport/signed_in_application.h"

#include "account/session/account_session.h"
#include "foundation/controls/focus_hand_back.h"
#include "foundation/localization/app_language_model.h"
#include "terminal/plinket/surface_container_view.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/run_git.h"
#include "testing/support/shown_window.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QAbstractScrollArea>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace brimvale {
namespace {

using testing::describeWidget;
using testing::waitUntil;

constexpr std::chrono::seconds kPatience{60};
// How many stops a walk round a page may take before it counts as lost.
constexpr int kMostStops = 120;
// How many processes walk the pages between them.
constexpr int kShards = 4;

// Keys as the X server delivers them, one after the other ("Return Tab").
bool pressKeys(const QString& keys) {
    return QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"),
                                                                   QStringLiteral("--clearmodifiers")} +
                                                            keys.split(u' ', Qt::SkipEmptyParts)) == 0;
}

// A control that keeps Tab as its own (a shell, a web page, a text editor that takes Tab as a
// character): the walk's Tab goes no further through it.
bool keepsTab(const QWidget* widget) {
    for (const QWidget* up = widget; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const SurfaceContainerView*>(up) != nullptr ||
            qobject_cast<const QWebEngineView*>(up) != nullptr) {
            return true;
        }
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->tabChangesFocus();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
        return !rich->tabChangesFocus();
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

// Buttons the walk leaves unpressed: what ends the session or the program, deletes the user's
// things or hands the screen to a capture (each has a test of its own).
bool leftUnpressed(const QAbstractButton* button) {
    static const QRegularExpression names(
        QStringLiteral("logout|signout|sign-out|delete|remove|quit|record|capture|screenshot|"
                       "uninstall|erase|clean|reset|disconnect|share|forward|trash"),
        QRegularExpression::CaseInsensitiveOption);
    return names.match(button->objectName()).hasMatch() ||
           names.match(button->accessibleName()).hasMatch() || names.match(button->text()).hasMatch() ||
           qobject_cast<const QCheckBox*>(button) != nullptr ||
           qobject_cast<const QRadioButton*>(button) != nullptr || button->isCheckable();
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

class KeyboardWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        running_ = new testing::SignedInApplication;
        app_ = &running_->app();
        home_ = &running_->home();
    }

    static void TearDownTestSuite() {
        delete running_;
        running_ = nullptr;
        app_ = nullptr;
        home_ = nullptr;
    }

    void SetUp() override {
        std::string failure;
        window_ = running_->mainWindowInFront(failure);
        ASSERT_NE(window_, nullptr) << failure;
        // Every move of the keyboard to a control, in order.
        QObject::connect(qApp, &QApplication::focusChanged, &moves_, [this](QWidget*, QWidget* now) {
            if (now != nullptr) {
                moved_.emplace_back(now);
            }
        });
    }

    void TearDown() override { QObject::disconnect(qApp, nullptr, &moves_, nullptr); }

    TolmSidebar* sidebar() const { return window_->content()->sidebarColumn()->sidebar(); }
    QScrollBar* sidebarScroll() const { return sidebar()->findChild<QScrollArea*>()->verticalScrollBar(); }

    // Shows section `id` with the keyboard on its entry, once the page has a control.
    QWidget* showWithKeyboardOnEntry(const QString& id) {
        window_->select(id);
        QWidget* page = window_->currentPage();
        EXPECT_TRUE(waitUntil([&] { return firstControlIn(page) != nullptr; }, kPatience))
            << id.toStdString() << ": no control of the page takes the keyboard";
        // The page done with what it does as it opens: its controls turned on as it loads, its web
        // pages loaded (a web view's surface is made anew once its page has loaded).
        QElapsedTimer steady;
        steady.start();
        const auto opening = [page] {
            std::vector<const QObject*> state{firstControlIn(page)};
            for (QWebEngineView* view : page->findChildren<QWebEngineView*>()) {
                if (view->isVisible()) {
                    state.push_back(view->page() != nullptr && view->page()->isLoading() ? nullptr : view);
                    state.push_back(view->focusProxy());
                }
            }
            return state;
        };
        std::vector<const QObject*> seen = opening();
        waitUntil(
            [&] {
                std::vector<const QObject*> now = opening();
                if (now != seen || std::find(now.begin(), now.end(), nullptr) != now.end()) {
                    seen = std::move(now);
                    steady.restart();
                }
                return steady.elapsed() >= 500;
            },
            kPatience);
        TolmSidebarRow* entry = sidebar()->selectedRow();
        for (int tries = 0; tries < 3 && QApplication::focusWidget() != entry; ++tries) {
            QWidget* before = QApplication::focusWidget();
            EXPECT_TRUE(pressKeys(QStringLiteral("F6")));
            waitUntil([&] { return QApplication::focusWidget() != before; });
        }
        EXPECT_EQ(QApplication::focusWidget(), entry) << id.toStdString() << ": F6 did not reach the entry";
        QCoreApplication::sendPostedEvents();
        return page;
    }

    // Presses `keys` and waits for the keyboard to move; what is wrong with where it went (empty
    // when nothing is): not one move, not onto a shown and turned-on control of `page` or onto the
    // section's entry, or the sidebar scrolled.
    QString step(const QString& keys, QWidget* page, int listAt) {
        QWidget* before = QApplication::focusWidget();
        moved_.clear();
        if (!pressKeys(keys)) {
            return QStringLiteral("xdotool failed");
        }
        if (!waitUntil([&] { return QApplication::focusWidget() != before; })) {
            return keys + QStringLiteral(" moved the keyboard nowhere from ") + describeWidget(before);
        }
        // What the move queued, run before it is judged.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QWidget* now = QApplication::focusWidget();
        QString wrong;
        if (now == nullptr) {
            return QStringLiteral("the keyboard is nowhere");
        }
        const bool entry = now == sidebar()->selectedRow();
        if (!entry && !page->isAncestorOf(now)) {
            wrong += QStringLiteral("left the page for ") + describeWidget(now) + u' ';
        }
        if (!now->isVisible() || !now->isEnabled() || now->width() == 0 || now->height() == 0) {
            wrong += QStringLiteral("on a control hidden, off or of no size: ") + describeWidget(now) + u' ';
        }
        // Straight there: no other control had the keyboard on the way (a web view's surface
        // taking it twice as its page starts is one control).
        if (std::any_of(moved_.begin(), moved_.end(), [now](const QPointer<QWidget>& move) { return move != now; })) {
            wrong += QStringLiteral("%1 moves:").arg(moved_.size());
            for (const QPointer<QWidget>& move : moved_) {
                wrong += u' ' + (move != nullptr ? describeWidget(move) : QStringLiteral("(gone)"));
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
        for (int stop = 0; stop < kMostStops; ++stop) {
            const QString wrong = step(forward ? QStringLiteral("Tab") : QStringLiteral("shift+Tab"), page, listAt);
            EXPECT_EQ(wrong.toStdString(), "") << where << (forward ? ", Tab " : ", Shift+Tab ") << stop + 1;
            QWidget* now = QApplication::focusWidget();
            if (!wrong.isEmpty() || now == entry || now == nullptr) {
                return passed;
            }
            passed.push_back(now);
            if (keepsTab(now)) {
                return passed;
            }
        }
        ADD_FAILURE() << where << ": the walk did not come back to the entry";
        return passed;
    }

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
                    walkPage(ids[at], QStringLiteral("%1 %2 at %3").arg(ids[at], AppLanguage(language).rawValue())
                                          .arg(size.width())
                                          .toStdString());
                }
            }
        }
        app_->language().setLanguage(AppLanguage::english);
    }

    // The page entered with a click on its entry, which takes no keyboard, from wherever the
    // keyboard was: the first Tab enters the page on its first control, the sidebar left where it
    // was.
    void enterWithAClick(const QString& id, const std::string& where) {
        TolmSidebarRow* row = sidebar()->rowFor(id);
        if (row == nullptr || !row->isVisible()) {
            return;  // in a closed group
        }
        auto* scroll = sidebar()->findChild<QScrollArea*>();
        scroll->ensureWidgetVisible(row);  // scrolled to it, as with the wheel
        QCoreApplication::processEvents();
        const QPoint middle = row->mapToGlobal(row->rect().center());
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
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
        const bool nowhere = before == nullptr || !before->isVisible();
        if (!nowhere && page->isAncestorOf(before) && keepsTab(before)) {
            return;  // the page gave its editor the keyboard as it opened: Tab is the editor's
        }
        EXPECT_EQ(step(QStringLiteral("Tab"), page, scroll->verticalScrollBar()->value()).toStdString(), "")
            << where << ", the first Tab after a click on the entry";
        if (nowhere) {
            EXPECT_EQ(QApplication::focusWidget(), firstControlIn(page))
                << where << ": the first Tab after a click went to "
                << describeWidget(QApplication::focusWidget()).toStdString();
        }
    }

    // Git's page with the repository added as a user adds it, through Add folder's dialog.
    void openRepositoryOnGitPage(QWidget* page) {
        static const QString folder = makeRepositoryWithAnOrigin(home_->path());
        auto* picker = page->findChild<QAbstractButton*>(QStringLiteral("gitRepositoryPicker"));
        ASSERT_NE(picker, nullptr);
        if (picker->text() == QFileInfo(folder).fileName()) {
            return;
        }
        auto* add = page->findChild<QAbstractButton*>(QStringLiteral("gitAddFolder"));
        ASSERT_NE(add, nullptr);
        add->click();
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return dialog != nullptr && dialog->isVisible();
            },
            kPatience))
            << "Add folder opened no folder dialog";
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->setText(folder);
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return picker->text() == QFileInfo(folder).fileName(); }, kPatience))
            << "the repository did not open";
    }

    void walkPage(const QString& id, const std::string& where) {
        std::fprintf(stderr, "keyboard walk: %s\n", where.c_str());
        enterWithAClick(id, where);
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
        QWidget* page = showWithKeyboardOnEntry(id);
        if (::testing::Test::HasFailure() && QApplication::focusWidget() != sidebar()->selectedRow()) {
            return;
        }
        const Stops round = walk(true, page, where);
        // The ring on the entry once round, kept for a look (BRIMVALE_TEST_SCREENSHOTS).
        testing::keepScreenshot(window_->screen()->grabWindow(window_->winId()).toImage(),
                                QStringLiteral("keyboard-walk-%1").arg(QString::fromStdString(where)).replace(u' ', u'-'));
        ASSERT_FALSE(round.empty()) << where << ": Tab from the entry did not enter the page";
        EXPECT_EQ(round.front(), firstControlIn(page))
            << where << ": Tab from the entry went to " << describeWidget(round.front()).toStdString();
        // Back on the entry, or on a control that keeps Tab: F6 leaves it for the entry.
        if (QApplication::focusWidget() != sidebar()->selectedRow()) {
            EXPECT_EQ(step(QStringLiteral("F6"), page, sidebarScroll()->value()).toStdString(), "") << where;
        }
        const Stops back = walk(false, page, where);
        if (!keepsTab(round.back()) && (back.empty() || !keepsTab(back.back()))) {
            // The whole ring both ways: one is the other read backwards.
            const Stops mirrored(back.rbegin(), back.rend());
            EXPECT_EQ(mirrored, round) << where << ": Shift+Tab does not undo Tab";
        } else if (!back.empty()) {
            // Up to a control that keeps Tab from each side.
            EXPECT_TRUE(std::find(round.begin(), round.end(), back.back()) != round.end() ||
                        keepsTab(back.back()))
                << where;
        }
        pressEachButton(id, round, where);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        page = showWithKeyboardOnEntry(id);
        // F6 into the page where the keyboard left it, out to the entry and in again.
        if (QApplication::focusWidget() != sidebar()->selectedRow()) {
            EXPECT_EQ(step(QStringLiteral("F6"), page, sidebarScroll()->value()).toStdString(), "") << where;
        }
        const int listAt = sidebarScroll()->value();
        EXPECT_EQ(step(QStringLiteral("Tab"), page, listAt).toStdString(), "") << where;
        if (round.size() > 1 && !keepsTab(round.front())) {
            EXPECT_EQ(step(QStringLiteral("Tab"), page, listAt).toStdString(), "") << where;
        }
        QWidget* left = QApplication::focusWidget();
        EXPECT_EQ(step(QStringLiteral("F6"), page, listAt).toStdString(), "") << where << ", F6 out";
        EXPECT_EQ(QApplication::focusWidget(), sidebar()->selectedRow()) << where << ": F6 did not reach the entry";
        EXPECT_EQ(step(QStringLiteral("F6"), page, listAt).toStdString(), "") << where << ", F6 in";
        EXPECT_EQ(QApplication::focusWidget(), left)
            << where << ": F6 entered the page on " << describeWidget(QApplication::focusWidget()).toStdString()
            << ", not where the keyboard left it, " << describeWidget(left).toStdString();
    }

    // Return on each button of the page met on the way round, with a Tab pressed at once while
    // what it does runs: the keyboard stays on a shown, turned-on control of the page (or of the
    // sheet, dialog or menu it opened), never on the sidebar but for the section's entry, and the
    // sidebar does not scroll. A window it opened is walked with Tab and closed with Escape, and
    // the keyboard comes back into the page.
    void pressEachButton(const QString& id, const Stops& round, const std::string& where) {
        std::vector<QPointer<QAbstractButton>> buttons;
        for (const QPointer<QWidget>& stop : round) {
            auto* button = qobject_cast<QAbstractButton*>(stop.data());
            if (button != nullptr && !leftUnpressed(button)) {
                buttons.emplace_back(button);
            }
        }
        for (const QPointer<QAbstractButton>& button : buttons) {
            if (window_->content()->model()->selection() != id) {
                window_->select(id);  // a button opened another section
            }
            QWidget* page = window_->currentPage();
            if (button == nullptr || !button->isVisible() || !button->isEnabled() || !page->isAncestorOf(button)) {
                continue;  // gone or off after what an earlier one did
            }
            const std::string on = where + ", Return on " + describeWidget(button).toStdString();
            const int listAt = sidebarScroll()->value();
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([&] { return button == nullptr || QApplication::focusWidget() == button; }));
            // A window it opens may run a loop of its own (a question, a file dialog) until it is
            // answered: it is walked and closed from that loop.
            bool walked = false;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
                if (QWidget* over = windowOver(window_); over != nullptr && !walked) {
                    walked = true;
                    walkWindowOver(over, on);
                }
            });
            watch.start(100);
            ASSERT_TRUE(pressKeys(QStringLiteral("Return Tab")));
            // Settled: the keyboard on a shown control somewhere, its page or window done moving it.
            QPointer<QWidget> settledOn;
            QElapsedTimer steady;
            steady.start();
            waitUntil(
                [&] {
                    QCoreApplication::sendPostedEvents();
                    QWidget* now = QApplication::focusWidget();
                    if (now != settledOn) {
                        settledOn = now;
                        steady.restart();
                    }
                    return now != nullptr && steady.elapsed() >= 300;
                },
                kPatience);
            watch.stop();
            if (QWidget* over = windowOver(window_)) {
                walkWindowOver(over, on);
            }
            page = window_->currentPage();
            QWidget* now = QApplication::focusWidget();
            const bool entry = now == sidebar()->selectedRow();
            // A section it opened (a hub's card) brings its entry into view, as from anywhere.
            const bool opened = window_->content()->model()->selection() != id;
            EXPECT_TRUE(now != nullptr && now->isVisible() && now->isEnabled() && (entry || page->isAncestorOf(now)))
                << on << ": the keyboard is on " << (now != nullptr ? describeWidget(now).toStdString() : "nothing");
            if (!opened) {
                EXPECT_EQ(sidebarScroll()->value(), listAt) << on << ": the sidebar scrolled";
            }
        }
    }

    // Tab round the window in front (each stop a shown, turned-on control of it), then Escape
    // until the main window has the keyboard again.
    void walkWindowOver(QWidget* over, const std::string& on) {
        const QPointer<QWidget> window(over);
        for (int stop = 0; stop < 12 && window != nullptr && windowOver(window_) == window; ++stop) {
            QWidget* before = QApplication::focusWidget();
            ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            if (!waitUntil([&] { return QApplication::focusWidget() != before; }, std::chrono::seconds(2))) {
                break;  // a window with one stop, or one whose control keeps Tab
            }
            QWidget* now = QApplication::focusWidget();
            EXPECT_TRUE(now != nullptr && window != nullptr && window->isAncestorOf(now) && now->isVisible() &&
                        now->isEnabled() && now->width() > 0 && now->height() > 0)
                << on << ": Tab in " << describeWidget(window).toStdString() << " went to "
                << (now != nullptr ? describeWidget(now).toStdString() : "nothing");
        }
        for (int tries = 0; tries < 4 && windowOver(window_) != nullptr; ++tries) {
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            waitUntil([&] { return windowOver(window_) == nullptr; }, std::chrono::seconds(5));
        }
        EXPECT_EQ(windowOver(window_), nullptr) << on << ": Escape did not close what it opened";
        EXPECT_TRUE(waitUntil([&] {
            QWidget* now = QApplication::focusWidget();
            return now != nullptr && now->window() == window_ && now->isVisible() && now->isEnabled();
        })) << on << ": after the window it opened the keyboard is on "
            << (QApplication::focusWidget() != nullptr ? describeWidget(QApplication::focusWidget()).toStdString()
                                                       : "nothing");
    }

    static inline testing::SignedInApplication* running_ = nullptr;
    static inline testing::TemporaryHome* home_ = nullptr;
    static inline LattenmoorApp* app_ = nullptr;
    MainWindow* window_ = nullptr;
    QObject moves_;
    std::vector<QPointer<QWidget>> moved_;
};

class KeyboardWalkShard : public KeyboardWalk, public ::testing::WithParamInterface<int> {};

TEST_P(KeyboardWalkShard, EveryPageIsOneRingWithTheSectionsEntryBothWaysAndF6GoesInAndOut) {
    walkPages(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Pages, KeyboardWalkShard, ::testing::Range(0, kShards));

}  // namespace
}  // namespace brimvale
