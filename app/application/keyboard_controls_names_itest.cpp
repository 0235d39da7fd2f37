// Every control that can take the keyboard, on every page of the running application and in the
// windows its pages open, as a screen reader that has just started reads it over AT-SPI: the
// application as main makes it, signed in to the stand-in service, on a desktop with the icewm
// window manager and an accessibility bus of its own, in English and in Chinese. Each control is
// listed with its role and name; none may be unnamed, named by the value it shows or by a glyph,
// share its name with another control of its page or window, or take the keyboard as a filler or
// panel, the roles of what only groups controls. Pop-ups (Git's branch picker, the terminal's "+",
// the language picker's list) are judged by what the reader is told as the keyboard walks them.
// Each page is walked with Tab, each Tab heard once, on what it reached; and nothing of a page not
// shown reads as showing to a reader that walks the whole tree.
// The pages are read in shards, one process each.
#include "app/application/lattenmoor_app.h"
#include "app/shell/main_window.h"
#include "app/testsupport/page_inspection.h"
#include "app/testsupport/running_app_steps.h"
#include "app/testsupport/signed_in_application.h"

#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localization_bundle.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/run_git.h"
#include "testing/support/screen_reader_log.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace brimvale {
namespace {

using testing::ReadControl;
using testing::waitUntil;

constexpr std::chrono::seconds kPatience{60};
// How many processes read the pages between them.
constexpr int kShards = 4;
// How many times a page is read before the reads must have agreed.
constexpr int kMostReads = 6;

// The roles of what only groups controls: readers pass over them, and announce one that takes
// the keyboard with nothing to say.
bool groupsOnly(const QString& role) {
    return role == u"filler" || role == u"panel" || role == u"layered pane" || role == u"unknown";
}

// Whether `name` is, or carries, a glyph in place of words: no letter or digit at all ("+", "⋯"),
// a symbol among the words ("⊕  Import Files"), or the spacing that sets one apart.
bool glyphIn(const QString& name) {
    bool letters = false;
    for (const QChar c : name) {
        letters = letters || c.isLetterOrNumber();
        const QChar::Category category = c.category();
        if (category == QChar::Symbol_Other || category == QChar::Symbol_Math ||
            category == QChar::Other_PrivateUse) {
            return true;
        }
    }
    return !letters || name.contains(QStringLiteral("  ")) || name.trimmed() != name;
}

// Whether `text` is, or starts with, a name of the program's own in place of words: an object's
// name ("jsonFormatterTree") or an id made of one ("gitTreeEntry:f2.txt").
bool internalNameIn(const QString& text) {
    static const QRegularExpression identifier(QStringLiteral("^[a-z][a-z0-9]*(?:[A-Z][a-z0-9]*)+(?::|$)"));
    return identifier.match(text).hasMatch();
}

// Whether `control` is described as the opposite of what its name says it does ("Hide Command
// History" described as "Show Command History"): a description left from its other state.
bool describedAsItsOpposite(const ReadControl& control) {
    static const std::pair<const char*, const char*> opposites[] = {
        {"Show", "Hide"}, {"Open", "Close"}, {"Start", "Stop"}, {"Expand", "Collapse"}, {"Pause", "Resume"},
        {"显示", "隐藏"}, {"打开", "关闭"}, {"开始", "停止"}, {"展开", "折叠"}, {"暂停", "继续"},
    };
    for (const auto& [one, other] : opposites) {
        for (const auto& [from, to] : {std::pair{one, other}, std::pair{other, one}}) {
            const QString said = QString::fromUtf8(from);
            if (control.name.startsWith(said) &&
                control.description == QString::fromUtf8(to) + control.name.mid(said.size())) {
                return true;
            }
        }
    }
    return false;
}

// Words of the user's own that pages show as values: the repository's folder and its branches,
// the requests' names. A picker is named by what it picks, then its value ("Branch: main").
const QStringList& usersValues() {
    static const QStringList values{QStringLiteral("sweep-notes"), QStringLiteral("main"),
                                    QStringLiteral("release"), QStringLiteral("feature")};
    return values;
}

// Whether `name` is the value the control shows rather than what it is for; `listsValues` for a
// pop-up whose rows are the values to choose from (the terminal's repositories), each named by
// its value as a menu's items are.
bool nameIsItsValue(const ReadControl& control, bool listsValues) {
    if (!control.value.isEmpty() && control.name == control.value) {
        return true;
    }
    if (!listsValues && usersValues().contains(control.name)) {
        return true;
    }
    // A tab bar named as its current tab.
    if (control.role == u"page tab list" && !control.selectedTab.isEmpty() && control.name == control.selectedTab) {
        return true;
    }
    // A measure in the name ("Project total · 0.23 MB"): it changes as the value does.
    static const QRegularExpression measure(QStringLiteral("\\d\\s?(?:B|KB|MB|GB|TB|%)(?:$|\\W)"));
    if (measure.match(control.name).hasMatch()) {
        return true;
    }
    return control.role == u"combo box" && control.choices.contains(control.name);
}

// Whether `name` is a text of the string tables left in English while the app speaks Chinese:
// a key whose Chinese text differs from it.
bool englishInChinese(const QString& name) {
    return !name.isEmpty() &&
           LocalizationBundle::main().string(name, QStringLiteral("zh-Hans")) != name;
}

// Whether `name` is written in Latin letters alone, no Chinese among them.
bool latinOnly(const QString& name) {
    bool latin = false;
    for (const QChar c : name) {
        if (c.script() == QChar::Script_Han) {
            return false;
        }
        latin = latin || (c.script() == QChar::Script_Latin && c.isLetter());
    }
    return latin;
}

// What is wrong with the controls read in one window, as lines of a failure message; `chinese`
// while the app speaks Chinese, `listsValues` as nameIsItsValue takes it.
QStringList faultsOf(const std::vector<ReadControl>& controls, bool chinese, bool listsValues) {
    QStringList faults;
    std::map<std::pair<bool, QString>, int> named;
    // The tabs of the window's tab bars, by name: a reader hears a tab of a bar with its name.
    std::map<QString, int> tabsNamed;
    for (const ReadControl& control : controls) {
        const QString heard = control.name;
        if (control.role == u"page tab list") {
            if (control.name.isEmpty()) {
                faults << QStringLiteral("a tab bar named by its current tab “%1”: ").arg(control.selectedTab) +
                              control.described();
            }
            for (const QString& tab : control.tabs) {
                ++tabsNamed[tab];
            }
        }
        if (chinese) {
            for (const QString& said : QStringList{control.name, control.description} + control.tabs) {
                if (englishInChinese(said)) {
                    faults << QStringLiteral("English in Chinese “%1”: ").arg(said) + control.described();
                }
            }
            // A web document's own words are its page's, not the tables'.
            for (const QString& document : control.documents) {
                if (latinOnly(document)) {
                    faults << QStringLiteral("a document or frame named in English “%1” in: ").arg(document) +
                                  control.described();
                }
            }
        }
        for (const QString& role : control.unnamedInside) {
            faults << QStringLiteral("an unnamed %1 in: ").arg(role) + control.described();
        }
        if (control.role == u"page tab list" && control.name.isEmpty()) {
            continue;
        }
        if (groupsOnly(control.role) && !control.holdsDocument) {
            faults << QStringLiteral("a %1 takes the keyboard: %2").arg(control.role, control.described());
        }
        if (heard.isEmpty()) {
            faults << QStringLiteral("unnamed: ") + control.described() +
                          (control.value.isEmpty() ? QString()
                                                   : QStringLiteral(" showing “%1”").arg(control.value));
            continue;
        }
        if (nameIsItsValue(control, listsValues)) {
            faults << QStringLiteral("named by its value: ") + control.described();
        } else if (internalNameIn(heard)) {
            faults << QStringLiteral("named by an internal name: ") + control.described();
        } else if (glyphIn(heard)) {
            faults << QStringLiteral("named by a glyph: ") + control.described();
        }
        if (internalNameIn(control.description)) {
            faults << QStringLiteral("described by an internal name “%1”: ").arg(control.description) +
                          control.described();
        }
        if (describedAsItsOpposite(control)) {
            faults << QStringLiteral("described as its opposite “%1”: ").arg(control.description) +
                          control.described();
        }
        // Told apart by role from the page's controls: the sidebar's entries (page tabs), one of
        // which is named as the page is.
        ++named[{control.role == u"page tab", heard}];
    }
    for (const auto& [name, times] : named) {
        if (times > 1) {
            faults << QStringLiteral("%1 controls named “%2”").arg(times).arg(name.second);
        }
    }
    for (const auto& [name, times] : tabsNamed) {
        if (times > 1) {
            faults << QStringLiteral("%1 tabs of the tab bars named “%2”").arg(times).arg(name);
        }
    }
    return faults;
}

// The controls as one line each, for the log the test leaves (what a reader hears, to look at).
QString listed(const std::vector<ReadControl>& controls) {
    QStringList lines;
    for (const ReadControl& control : controls) {
        lines << QStringLiteral("    ") + control.described() +
                     QStringLiteral(" at %1,%2 %3×%4")
                         .arg(control.frame.x())
                         .arg(control.frame.y())
                         .arg(control.frame.width())
                         .arg(control.frame.height()) +
                     (control.description.isEmpty() ? QString()
                                                    : QStringLiteral(" — ") + control.description);
    }
    return lines.join(u'\n');
}

// Whether two announcements are of one control: the same one, or a control and a part of it (a
// tab bar and its current tab, a list and its current item, which may reach under the list's
// scroll bar), which a reader hears as one stop.
bool oneControl(const testing::Announcement& one, const testing::Announcement& other) {
    if (one.role == other.role && one.name == other.name && one.frame == other.frame) {
        return true;
    }
    return one.frame.intersects(other.frame);
}

// Keys as the X server delivers them, one after the other.
bool pressKeys(const QString& keys) {
    return QProcess::execute(QStringLiteral("xdotool"),
                             QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} +
                                 keys.split(u' ', Qt::SkipEmptyParts)) == 0;
}

// Waits until every key typed so far has been delivered. With a screen reader listening, the
// accessibility bridge holds each key until the reader's key listeners have answered and then
// sends it on; one still held as the program ends is never freed. Keys come through in order, so
// a Shift released last and seen sent on by the bridge (no longer as it came from the X server)
// means none is held any more.
void waitForTheKeysOnTheirWay() {
    struct ShiftReleased : QObject {
        bool seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::KeyRelease && !event->spontaneous() &&
                static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) {
                seen = true;
            }
            return QObject::eventFilter(watched, event);
        }
    } released;
    qApp->installEventFilter(&released);
    if (pressKeys(QStringLiteral("shift"))) {
        testing::waitUntil([&] { return released.seen; }, std::chrono::seconds(10));
    }
    qApp->removeEventFilter(&released);
}

// A click of the first button in the middle of `widget`, from the X server.
bool clickOn(const QWidget* widget) {
    const QPoint middle = widget->mapToGlobal(widget->rect().center());
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(middle.x()),
                              QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}) ==
           0;
}

// The window in front of the main window (a sheet, a dialog, a popover or a menu); null when none.
QWidget* windowOver(const QWidget* main) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && active != main && active->isVisible() ? active : nullptr;
}

// A repository of the user's with a commit, a change and a new file, so that Git's lists of
// changes and of history have rows.
QString makeRepositoryWithChanges(const QString& home) {
    const QString folder = home + QStringLiteral("/Projects/sweep-notes");
    QDir().mkpath(folder);
    const auto git = [&](const QStringList& arguments) { EXPECT_TRUE(testing::runGit(folder, arguments)); };
    git({QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main")});
    git({QStringLiteral("config"), QStringLiteral("user.name"), QStringLiteral("Ada")});
    git({QStringLiteral("config"), QStringLiteral("user.email"), QStringLiteral("ada@example.com")});
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(folder + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("notes.txt"), "first line\n");
    git({QStringLiteral("add"), QStringLiteral("notes.txt")});
    git({QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("First")});
    // Branches beside the current one, each a row of Git's branch picker with its buttons.
    git({QStringLiteral("branch"), QStringLiteral("release")});
    git({QStringLiteral("branch"), QStringLiteral("feature")});
    write(QStringLiteral("notes.txt"), "first line\nsecond line\n");
    write(QStringLiteral("todo.txt"), "call Bob\n");
    return folder;
}

// A window a page's button opens, read as the page is: the page and the button's object name.
struct Sheet {
    const char* page;
    const char* opener;
};

// Pop-ups are read apart (kPopovers): AT-SPI lists no pop-up among an application's windows, so a
// reader that has just started cannot walk one.
const Sheet kSheets[] = {
    {"control", "connectByAddress"},
    {"tasks", "newTask"},
    {"git", "gitCloneRepository"},
    {"git", "gitNewBranch"},
    // Qt's own file dialog, as every Open… shows it.
    {"utility.jsonFormatter", "jsonFormatterOpen"},
};

// A pop-up a page's button opens, read as a reader hears it while the keyboard walks it: what each
// key (a Tab, an arrow) hands the keyboard to is told with its name and role.
struct Popover {
    const char* page;
    const char* opener;
    const char* key;
};

const Popover kPopovers[] = {
    {"git", "gitBranchPicker", "Tab"},
    {"terminal", "terminalAddFolder", "Tab"},
    // The language picker's open list, walked from choice to choice.
    {"account", "account-language-picker", "Down"},
};

// How many keys a pop-up's walk presses at most; it ends sooner where it comes round.
constexpr int kMostPopoverKeys = 12;
// How many Tabs a page's walk presses at most; it ends sooner where it leaves the page or comes round.
constexpr int kMostTabs = 40;

class KeyboardControlNames : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        running_ = new testing::SignedInApplication;
        // Accessibility switched on as a screen reader's start does.
        reader_ = new testing::ScreenReaderLog;
    }

    static void TearDownTestSuite() {
        waitForTheKeysOnTheirWay();
        delete reader_;
        reader_ = nullptr;
        delete running_;
        running_ = nullptr;
    }

    void SetUp() override {
        QString failure;
        ASSERT_TRUE(reader_->listening(failure)) << failure.toStdString();
        std::string notShown;
        window_ = running_->mainWindowInFront(notShown);
        ASSERT_NE(window_, nullptr) << notShown;
        // CONTROL_NAMES_SIZE="880x620" reads the pages with the window at that size, made so by
        // the window manager as a user's drag makes it.
        const QStringList size = qEnvironmentVariable("CONTROL_NAMES_SIZE").split(u'x');
        if (size.size() == 2) {
            const QSize wanted(size[0].toInt(), size[1].toInt());
            ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                        {QStringLiteral("windowsize"), QString::number(window_->winId()),
                                         QString::number(wanted.width()), QString::number(wanted.height())}),
                      0);
            ASSERT_TRUE(waitUntil([&] { return window_->size() == wanted; }, kPatience))
                << "the window stayed " << window_->width() << "×" << window_->height();
        }
    }

    void TearDown() override { running_->app().language().setLanguage(AppLanguage::english); }

    // The page of `id` shown and done with what it does as it opens: a control of it takes the
    // keyboard, and that control and its web pages have stayed as they are for a moment.
    QWidget* showSettled(const QString& id) {
        window_->select(id);
        // Read anew each time: a change of language makes the pages anew as it is taken in.
        const auto page = [this] { return window_->currentPage(); };
        EXPECT_TRUE(waitUntil([&] { return firstControlIn(page()) != nullptr; }, kPatience))
            << id.toStdString() << ": no control of the page takes the keyboard";
        testing::letPageSettle(page, kPatience);
        return page();
    }

    // The controls of `window` as a reader reads them, once two reads in a row agree (a page
    // still building reads differently each time).
    std::vector<ReadControl> readWindow(const QWidget* window, const std::string& where) {
        const QRect frame(window->mapToGlobal(QPoint()), window->size());
        std::vector<ReadControl> last;
        QStringList lastSaid;
        for (int read = 0; read < kMostReads; ++read) {
            QString failure;
            std::vector<ReadControl> all = reader_->keyboardControls(failure);
            EXPECT_TRUE(failure.isEmpty()) << where << ": " << failure.toStdString();
            std::vector<ReadControl> inFront;
            for (const ReadControl& control : all) {
                if (control.windowFrame == frame) {
                    inFront.push_back(control);
                }
            }
            QStringList said;
            for (const ReadControl& control : inFront) {
                said << control.described() + control.selectedTab + control.value;
            }
            if (read > 0 && said == lastSaid && !said.isEmpty()) {
                return inFront;
            }
            last = std::move(inFront);
            lastSaid = std::move(said);
        }
        QStringList windows;
        QString failure;
        for (const ReadControl& control : reader_->keyboardControls(failure)) {
            const QString seen = QStringLiteral("%1 “%2” at %3,%4 %5×%6")
                                     .arg(control.windowRole, control.windowName)
                                     .arg(control.windowFrame.x())
                                     .arg(control.windowFrame.y())
                                     .arg(control.windowFrame.width())
                                     .arg(control.windowFrame.height());
            if (!windows.contains(seen)) {
                windows << seen;
            }
        }
        ADD_FAILURE() << where << ": the reads of the window at " << frame.x() << ',' << frame.y() << ' '
                      << frame.width() << "×" << frame.height() << " never agreed; the windows read: "
                      << windows.join(QStringLiteral("; ")).toStdString() << "; the last:\n"
                      << listed(last).toStdString();
        return last;
    }

    void judge(const std::vector<ReadControl>& controls, const QWidget* window, const std::string& where,
               bool listsValues = false) {
        std::fprintf(stderr, "%s:\n%s\n", where.c_str(), listed(controls).toUtf8().constData());
        EXPECT_FALSE(controls.empty()) << where << ": nothing there takes the keyboard";
        QStringList faults =
            faultsOf(controls, running_->app().language().language() == AppLanguage::simplifiedChinese, listsValues);
        // The widgets read so, for whoever mends them.
        for (QString& fault : faults) {
            for (const ReadControl& control : controls) {
                if (fault.endsWith(control.described())) {
                    fault += QStringLiteral(" (%1)").arg(widgetsAt(window, control.frame));
                }
            }
        }
        // Nothing of a page not shown reads as showing: a web document is over a web view shown
        // now, and only the control with the keyboard reads as focused.
        QWidget* keyboard = QApplication::focusWidget();
        const QRect keyboardAt = keyboard != nullptr && keyboard->window() == window
                                     ? QRect(keyboard->mapToGlobal(QPoint()), keyboard->size())
                                     : QRect();
        for (const ReadControl& control : controls) {
            if (control.role == u"document web") {
                const auto views = window->findChildren<QWidget*>();
                // Shown and not covered where the document is: what lies on top there is the view's.
                QWidget* onTop = QApplication::widgetAt(control.frame.center());
                const bool overAShownView = std::any_of(views.begin(), views.end(), [&](const QWidget* view) {
                    return view->inherits("QWebEngineView") && view->isVisible() && onTop != nullptr &&
                           (onTop == view || view->isAncestorOf(onTop)) &&
                           QRect(view->mapToGlobal(QPoint()), view->size()).contains(control.frame.center());
                });
                if (!overAShownView) {
                    faults << QStringLiteral("a web document of a page not shown reads as showing: ") +
                                  control.described();
                }
            }
            // A web document is left aside: the engine reads the document of every view focused
            // while nothing inside it is, wherever the keyboard is; of a page not shown it is
            // judged above.
            if (control.focused && control.role != u"document web" && !keyboardAt.intersects(control.frame)) {
                faults << QStringLiteral("reads as focused where the keyboard is not: ") + control.described() +
                              QStringLiteral(" (the keyboard is on %1)")
                                  .arg(keyboard != nullptr ? testing::describeWidget(keyboard) +
                                                                 QStringLiteral(" at %1,%2 %3×%4")
                                                                     .arg(keyboardAt.x())
                                                                     .arg(keyboardAt.y())
                                                                     .arg(keyboardAt.width())
                                                                     .arg(keyboardAt.height())
                                                           : QStringLiteral("nothing"));
            }
        }
        // A button that is one of a choice (Delay's Now, 3 s, 5 s) reads as one: a radio button,
        // or a page tab (the sidebar's entries).
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const bool oneOfAChoice =
                button->isCheckable() &&
                (button->autoExclusive() || (button->group() != nullptr && button->group()->exclusive()));
            if (!oneOfAChoice || !button->isVisible() || !button->isEnabled()) {
                continue;
            }
            const QRect frame(button->mapToGlobal(QPoint()), button->size());
            for (const ReadControl& control : controls) {
                if (control.frame == frame && control.role != u"radio button" &&
                    control.role != u"page tab") {
                    faults << QStringLiteral("one of a choice read as a %1: %2 (%3)")
                                  .arg(control.role, control.described(), testing::describeWidget(button));
                }
            }
        }
        EXPECT_TRUE(faults.isEmpty())
            << where << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }

    // The widgets of `window` that take the keyboard and cover `frame` on the screen.
    static QString widgetsAt(const QWidget* window, const QRect& frame) {
        QStringList found;
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->focusPolicy() != Qt::NoFocus &&
                QRect(widget->mapToGlobal(QPoint()), widget->size()) == frame) {
                found << testing::describeWidget(widget) + u' ' +
                             QString::fromLatin1(widget->metaObject()->className());
            }
        }
        return found.isEmpty() ? QStringLiteral("no widget") : found.join(QStringLiteral(", "));
    }

    // Git's page with the repository added as a user adds it, through Add folder's dialog.
    void openRepositoryOnGitPage(QWidget* page) {
        static const QString folder = makeRepositoryWithChanges(running_->home().path());
        auto* picker = page->findChild<QAbstractButton*>(QStringLiteral("gitRepositoryPicker"));
        ASSERT_NE(picker, nullptr);
        if (picker->text() == QFileInfo(folder).fileName()) {
            return;
        }
        ASSERT_EQ(testing::openFolderOnGitPage(page, folder, kPatience).toStdString(), "");
        ASSERT_TRUE(waitUntil([&] { return picker->text() == QFileInfo(folder).fileName(); }, kPatience))
            << "the repository did not open";
    }

    // The window `opener` opens read, then closed with Escape.
    void readSheet(QWidget* page, const Sheet& sheet, const std::string& where) {
        QWidget* opener = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                opener = page->findChild<QWidget*>(QString::fromLatin1(sheet.opener));
                return opener != nullptr && opener->isVisible() && opener->isEnabled();
            },
            kPatience))
            << where << ": no " << sheet.opener << " to press";
        ASSERT_TRUE(clickOn(opener));
        QWidget* over = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                over = windowOver(window_);
                return over != nullptr && over->isActiveWindow() &&
                       (firstControlIn(over) != nullptr || over->hasFocus());
            },
            kPatience))
            << where << ": " << sheet.opener << " opened nothing";
        judge(readWindow(over, where), over, where);
        // Kept for a look (BRIMVALE_TEST_SCREENSHOTS).
        testing::keepScreenshot(over->screen()->grabWindow(0).toImage(),
                                QStringLiteral("control-names-%1").arg(QString::fromStdString(where)).replace(u' ', u'-'));
        for (int tries = 0; tries < 4 && windowOver(window_) != nullptr; ++tries) {
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            waitUntil([&] { return windowOver(window_) == nullptr; }, std::chrono::seconds(5));
        }
        ASSERT_EQ(windowOver(window_), nullptr) << where << ": Escape did not close it";
        ASSERT_TRUE(waitUntil([&] { return window_->isActiveWindow(); }, kPatience));
    }

    // The pop-up `opener` opens walked with its key, each control heard there judged (the opener is
// the page's), then closed.
    void readPopover(QWidget* page, const Popover& popover, const std::string& where) {
        QWidget* opener = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                opener = page->findChild<QWidget*>(QString::fromLatin1(popover.opener));
                return opener != nullptr && opener->isVisible() && opener->isEnabled();
            },
            kPatience))
            << where << ": no " << popover.opener << " to press";
        // Opened from the keyboard, as a reader's user opens it: the opener reached, then Space.
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        opener->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return opener->hasFocus(); }));
        const QRect openerAt(opener->mapToGlobal(QPoint()), opener->size());
        // What the reader is still told of the page (the control a closed sheet gave the keyboard
        // back to) is told before the pop-up opens.
        for (std::size_t heard = reader_->announced().size();
             waitUntil([&] { return reader_->announced().size() != heard; }, std::chrono::milliseconds(700));
             heard = reader_->announced().size()) {
        }
        reader_->mark();
        ASSERT_TRUE(pressKeys(QStringLiteral("space")));
        QWidget* popup = nullptr;
        // Its keys are the pop-up's, whether a control of it has the keyboard yet or not.
        ASSERT_TRUE(waitUntil(
            [&] {
                popup = QApplication::activePopupWidget();
                return popup != nullptr && popup->isVisible();
            },
            kPatience))
            << where << ": " << popover.opener << " opened no pop-up";
        testing::letPageSettle([&] { return popup; }, kPatience);
        // The keyboard walked until it comes round to a control it was on, or stays.
        std::vector<QWidget*> walked{QApplication::focusWidget()};
        for (int key = 0; key < kMostPopoverKeys; ++key) {
            QWidget* before = QApplication::focusWidget();
            const std::size_t heardBefore = reader_->announced().size();
            ASSERT_TRUE(pressKeys(QString::fromLatin1(popover.key)));
            // A list's arrow moves its current row, heard as the row, the widget staying.
            waitUntil([&] { return reader_->announced().size() > heardBefore; }, std::chrono::seconds(3));
            QWidget* now = QApplication::focusWidget();
            if (QApplication::activePopupWidget() != popup || now == nullptr ||
                (now != before && std::find(walked.begin(), walked.end(), now) != walked.end()) ||
                reader_->announced().size() == heardBefore) {
                break;
            }
            walked.push_back(now);
        }
        // Told once each, in the pop-up's place on the screen.
        const QRect shownAt(popup->mapToGlobal(QPoint()), popup->size());
        std::vector<ReadControl> heard;
        for (const testing::Announcement& told : reader_->announced()) {
            if ((!shownAt.intersects(told.frame) && !told.frame.isEmpty()) || told.frame == openerAt) {
                continue;
            }
            const bool again = std::any_of(heard.begin(), heard.end(), [&](const ReadControl& one) {
                return one.role == told.role && one.name == told.name && one.frame == told.frame;
            });
            if (!again) {
                ReadControl control;
                control.role = told.role;
                control.name = told.name;
                control.frame = told.frame;
                heard.push_back(control);
            }
        }
        judge(heard, popup, where, true);
        for (int tries = 0; tries < 4 && QApplication::activePopupWidget() != nullptr; ++tries) {
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            waitUntil([] { return QApplication::activePopupWidget() == nullptr; }, std::chrono::seconds(5));
        }
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << where << ": Escape did not close it";
        ASSERT_TRUE(waitUntil([&] { return window_->isActiveWindow(); }, kPatience));
    }

    // Nothing below a part not shown (the pages left, their web documents) reads as showing to a
    // reader that walks the whole tree, as one just started does.
    void expectNothingHiddenShowing(const std::string& where) {
        QString failure;
        const std::vector<ReadControl> showing = reader_->controlsShowingUnderHiddenParts(failure);
        EXPECT_TRUE(failure.isEmpty()) << where << ": " << failure.toStdString();
        QStringList faults;
        for (const ReadControl& control : showing) {
            faults << QStringLiteral("a control of a part not shown reads as showing: ") + control.described() +
                          (control.focused ? QStringLiteral(", focused") : QString()) +
                          QStringLiteral(" (%1)").arg(widgetsAt(window_, control.frame));
        }
        EXPECT_TRUE(faults.isEmpty()) << where << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }

    // The page walked with Tab from its first control until the keyboard leaves the page, comes
    // round or reaches a control that keeps Tab (a shell, a web page, an editor): each Tab is
    // heard once, on what it reached, never as a control and then a part of it (a tab bar and
    // its current tab, a list and its current item) nor as one control twice.
    void walkWithTab(QWidget* page, const std::string& where) {
        QWidget* first = firstControlIn(page);
        ASSERT_NE(first, nullptr) << where << ": nothing to walk";
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        first->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == first; }));
        heardSettled();
        std::vector<QWidget*> walked{first};
        for (int key = 0; key < kMostTabs && !testing::keepsTab(walked.back()); ++key) {
            reader_->mark();
            ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            waitUntil([&] { return QApplication::focusWidget() != walked.back(); }, std::chrono::seconds(5));
            const std::vector<testing::Announcement> heard = heardSettled();
            QWidget* now = QApplication::focusWidget();
            QStringList said;
            for (const testing::Announcement& told : heard) {
                said << told.described() + QStringLiteral(" at %1,%2 %3×%4")
                                               .arg(told.frame.x())
                                               .arg(told.frame.y())
                                               .arg(told.frame.width())
                                               .arg(told.frame.height());
            }
            const QString reached = now != nullptr ? testing::describeWidget(now) : QStringLiteral("nothing");
            // Kept in the log, to look at what each Tab says.
            std::fprintf(stderr, "%s, Tab %d to %s: %s\n", where.c_str(), key + 1, reached.toUtf8().constData(),
                         said.join(QStringLiteral(" → ")).toUtf8().constData());
            bool twice = false;
            for (std::size_t one = 0; one < heard.size(); ++one) {
                for (std::size_t other = one + 1; other < heard.size(); ++other) {
                    twice = twice || oneControl(heard[one], heard[other]);
                }
            }
            EXPECT_FALSE(twice) << where << ", Tab " << key + 1 << " to " << reached.toStdString()
                                << ": one control heard twice, " << said.join(QStringLiteral(" → ")).toStdString();
            if (now == nullptr || !page->isAncestorOf(now) ||
                std::find(walked.begin(), walked.end(), now) != walked.end()) {
                break;
            }
            walked.push_back(now);
        }
    }

    // What the reader was told since its mark, once it was told of where the keyboard is (inside
    // the control that has it: a bar's tab, a list's item, a web page's own control) and nothing
    // more has come for a moment; what it was told by then when it never was.
    std::vector<testing::Announcement> heardSettled() {
        std::vector<testing::Announcement> since;
        QElapsedTimer steady;
        steady.start();
        waitUntil(
            [&] {
                std::vector<testing::Announcement> now = reader_->announced();
                if (now.size() != since.size()) {
                    since = std::move(now);
                    steady.restart();
                }
                const QWidget* keyboard = QApplication::focusWidget();
                const QRect keyboardAt = keyboard != nullptr
                                             ? QRect(keyboard->mapToGlobal(QPoint()), keyboard->size())
                                             : QRect();
                const bool told = std::any_of(since.begin(), since.end(), [&](const testing::Announcement& one) {
                    return one.frame.intersects(keyboardAt);
                });
                return told && steady.elapsed() >= 700;
            },
            std::chrono::seconds(10));
        return since;
    }

    void readPages(int shard) {
        const QStringList ids = testing::everySidebarEntry();
        // CONTROL_NAMES_PAGES="git,account" reads those alone, to look at one closely.
        const QStringList only = qEnvironmentVariable("CONTROL_NAMES_PAGES").split(u',', Qt::SkipEmptyParts);
        for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
            running_->app().language().setLanguage(language);
            for (int at = shard; at < ids.size(); at += kShards) {
                const QString& id = ids[at];
                if (!only.isEmpty() && !only.contains(id)) {
                    continue;
                }
                const std::string where = (id + u' ' + AppLanguage(language).rawValue()).toStdString();
                if (id == u"utility.screenshot") {
                    // After the office pages and the note were shown, as a user who came from
                    // them: nothing of theirs is read on the page shown now.
                    for (const char* office : {"utility.word", "utility.excel", "utility.powerPoint", "localNote"}) {
                        showSettled(QString::fromLatin1(office));
                    }
                }
                QWidget* page = showSettled(id);
                if (id == u"git") {
                    openRepositoryOnGitPage(page);
                    ASSERT_FALSE(HasFatalFailure());
                    page = showSettled(id);
                }
                ASSERT_TRUE(waitUntil([&] { return window_->isActiveWindow(); }, kPatience));
                judge(readWindow(window_, where), window_, where);
                expectNothingHiddenShowing(where);
                walkWithTab(page, where);
                ASSERT_FALSE(HasFatalFailure());
                if (id == u"git") {
                    // Its Files tab too, chosen with a click: the tree of files and the editor.
                    auto* tabs = page->findChild<QTabBar*>(QStringLiteral("gitWorkspaceTab"));
                    ASSERT_TRUE(tabs != nullptr && tabs->count() > 2);
                    const QPoint files = tabs->mapToGlobal(tabs->tabRect(2).center());
                    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                                {QStringLiteral("mousemove"), QString::number(files.x()),
                                                 QString::number(files.y()), QStringLiteral("click"),
                                                 QStringLiteral("1")}),
                              0);
                    ASSERT_TRUE(waitUntil(
                        [&] {
                            auto* tree = page->findChild<QWidget*>(QStringLiteral("gitFilesTree"));
                            return tree != nullptr && tree->isVisible();
                        },
                        kPatience))
                        << where << ": the Files tab shows no tree";
                    testing::letPageSettle([&] { return page; }, kPatience);
                    judge(readWindow(window_, where + ", Files"), window_, where + ", Files");
                    tabs->setCurrentIndex(0);
                }
                if (id == u"utility.jsonFormatter") {
                    // With a document typed in, as its tree then shows; emptied again after.
                    auto* editor = page->findChild<QWidget*>(QStringLiteral("jsonFormatterEditor"));
                    ASSERT_TRUE(editor != nullptr && clickOn(editor));
                    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                                {QStringLiteral("type"), QStringLiteral("--delay"),
                                                 QStringLiteral("20"), QStringLiteral("[1, 2]")}),
                              0);
                    ASSERT_TRUE(waitUntil(
                        [&] {
                            auto* tree = page->findChild<QWidget*>(QStringLiteral("jsonFormatterTree"));
                            return tree != nullptr && tree->isVisible();
                        },
                        kPatience))
                        << where << ": the typed document shows no tree";
                    testing::letPageSettle([&] { return page; }, kPatience);
                    judge(readWindow(window_, where + ", with a document"), window_, where + ", with a document");
                    ASSERT_TRUE(clickOn(editor));
                    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+a BackSpace")));
                }
                for (const Sheet& sheet : kSheets) {
                    if (id == QLatin1String(sheet.page)) {
                        readSheet(page, sheet, where + ", " + sheet.opener);
                        ASSERT_FALSE(HasFatalFailure());
                    }
                }
                for (const Popover& popover : kPopovers) {
                    if (id == QLatin1String(popover.page)) {
                        readPopover(page, popover, where + ", " + popover.opener);
                        ASSERT_FALSE(HasFatalFailure());
                    }
                }
            }
        }
    }

    static inline testing::SignedInApplication* running_ = nullptr;
    static inline testing::ScreenReaderLog* reader_ = nullptr;
    MainWindow* window_ = nullptr;
};

TEST_P(KeyboardControlNames, EachControlThatTakesTheKeyboardSaysWhatItIsForOnceInARoleThatFits) {
    readPages(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Pages, KeyboardControlNames, ::testing::Range(0, kShards));

}  // namespace
}  // namespace brimvale
