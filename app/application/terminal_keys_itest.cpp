// The terminal page of the running application, its keys from the X server: while the terminal
// has the keyboard every function key (with Shift, Ctrl or Alt too) and every Alt key reaches the
// program as xterm sends it, not the window's menus or its F6; htop and mc quit with F10; Ctrl+Tab
// takes the keyboard out, and the rest of the window keeps F6, F10 and its access keys. Also what
// the shell's screen shows after `clear` and after a resize while a pager runs. The application as
// main makes it, signed in to the stand-in service, on a desktop with icewm that leaves Alt and
// the function keys to the windows.
#include "app/application/lattenmoor_app.h"
#include "app/menus/menu_mnemonics.h"
#include "app/shell/main_window.h"
#include "app/shell/tolm_sidebar.h"
#include "app/shell/tolm_sidebar_column.h"
#include "app/shell/tolm_view.h"
#include "app/testsupport/signed_in_application.h"

#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/app_language_model.h"
#include "terminal/plinket/surface_container_view.h"
#include "terminal/plinket/surface_metrics.h"
#include "terminal/workspace/terminal_history_panel.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/screen_reader_log.h"
#include "testing/support/shown_window.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>

#include <csignal>
#include <sys/types.h>

namespace brimvale {
namespace {

using testing::waitUntil;

constexpr std::chrono::seconds kPatience{60};

// Keys as the X server delivers them, one after the other ("Return Tab").
bool pressKeys(const QString& keys) {
    return QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"),
                                                                   QStringLiteral("--clearmodifiers")} +
                                                            keys.split(u' ', Qt::SkipEmptyParts)) == 0;
}

// Text typed key by key through the X server.
bool typeText(const QString& text) {
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text}) == 0;
}

// A click of the pointer through the X server at `at`, on the screen.
bool clickAt(const QPoint& at) {
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                        QString::number(at.y()), QStringLiteral("click"),
                                                        QStringLiteral("1")}) == 0;
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TerminalKeys : public ::testing::Test {
protected:
    static void SetUpTestSuite() { running_ = new testing::SignedInApplication; }

    static void TearDownTestSuite() {
        delete running_;
        running_ = nullptr;
    }

    void SetUp() override {
        std::string failure;
        window_ = running_->mainWindowInFront(failure);
        ASSERT_NE(window_, nullptr) << failure;
        ASSERT_TRUE(window_->select(QStringLiteral("terminal")));
        page_ = window_->currentPage();
        ASSERT_TRUE(waitUntil([&] { return (surface_ = shownSurface()) != nullptr; }, kPatience));
        ASSERT_TRUE(waitUntil([&] { return (surface_ = shownSurface()) != nullptr; }, kPatience))
            << "no shell shown";
        ASSERT_TRUE(waitUntil([&] { return !screen().trimmed().isEmpty(); }, kPatience)) << "no prompt";
        surface_->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitUntil([&] { return surface_->hasFocus(); }));
        // A prompt of its own, so the screens below read the same whatever the shell's start-up.
        // The last test may have left the screen as a bare "$" too: a line no earlier screen holds
        // shows that the shell has run this command, and only then is its next "$" awaited, so
        // no key is typed while the shell is still busy and the tty echoes it.
        const QString ready = QStringLiteral("ready %1").arg(++setUps_);
        run(QStringLiteral("PS1='$ '; clear; echo '%1'").arg(ready));
        ASSERT_TRUE(waitUntil([&] { return screen() == ready + QStringLiteral("\n$"); }, kPatience))
            << screen().toStdString();
        run(QStringLiteral("clear"));
        ASSERT_TRUE(waitUntil([&] { return screen() == u"$"; }, kPatience)) << screen().toStdString();
    }

    SurfaceContainerView* shownSurface() const {
        for (SurfaceContainerView* surface : page_->findChildren<SurfaceContainerView*>()) {
            if (surface->isVisible()) {
                return surface;
            }
        }
        return nullptr;
    }

    // Types a command into the shell, key by key, and presses Return.
    void run(const QString& command) {
        ASSERT_TRUE(typeText(command));
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    }

    // The rows of the shell's screen, without trailing blanks and empty rows at the end.
    QString screen() const {
        const TerminalEngine& engine = surface_->engine();
        QStringList rows;
        for (int row = 0; row < engine.rows(); ++row) {
            QString text = engine.lineText(engine.lineRow(row));
            while (text.endsWith(u' ')) {
                text.chop(1);
            }
            rows << text;
        }
        while (!rows.isEmpty() && rows.back().isEmpty()) {
            rows.removeLast();
        }
        return rows.join(u'\n');
    }

    // `cat -v` on a raw terminal, writing to a file every byte the keys send, Ctrl+C and Ctrl+Z
    // included; `before` runs first. Its path is empty when it did not start.
    struct KeyLog {
        QString path;
        pid_t pid = 0;
    };
    KeyLog startKeyLog(const QString& before = {}) {
        const QString path = files_.filePath(QStringLiteral("keys-%1").arg(++keyLogs_));
        const QString pidPath = path + QStringLiteral(".pid");
        run(before + QStringLiteral("stty raw -echo; sh -c 'echo $$ > %1; exec cat -v' > %2").arg(pidPath, path));
        if (!waitUntil([&] { return contentsOf(pidPath).endsWith('\n'); }, kPatience)) {
            return {};
        }
        return {path, static_cast<pid_t>(contentsOf(pidPath).trimmed().toInt())};
    }
    void stopKeyLog(const KeyLog& log, const QString& after = {}) {
        ASSERT_EQ(::kill(log.pid, SIGTERM), 0);
        ASSERT_TRUE(waitUntil([&] { return screen().endsWith(u'$'); }, kPatience)) << screen().toStdString();
        run(after + QStringLiteral("stty sane; clear"));
        ASSERT_TRUE(waitUntil([&] { return screen() == u"$"; }, kPatience)) << screen().toStdString();
    }

    // Presses every key of `keys`, each followed by `end`, and expects the log to read each key's
    // bytes between the `ending` characters `end` writes; the log is read whole at the end.
    void expectKeysLogged(const std::vector<std::pair<QString, QByteArray>>& keys, const KeyLog& log,
                          const QString& end, char ending) {
        QStringList presses;
        for (const auto& key : keys) {
            presses << key.first << end;
        }
        ASSERT_TRUE(pressKeys(presses.join(u' ')));
        EXPECT_TRUE(waitUntil([&] { return contentsOf(log.path).count(ending) >= static_cast<qsizetype>(keys.size()); },
                              kPatience))
            << contentsOf(log.path).toStdString();
        const QList<QByteArray> got = contentsOf(log.path).split(ending);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(got.value(static_cast<qsizetype>(i)).toStdString(), keys[i].second.toStdString())
                << keys[i].first.toStdString();
        }
        EXPECT_TRUE(surface_->hasFocus());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    QWidget* sidebarEntry() const { return window_->content()->sidebarColumn()->sidebar()->selectedRow(); }

    static inline testing::SignedInApplication* running_ = nullptr;
    static inline int setUps_ = 0;
    MainWindow* window_ = nullptr;
    QWidget* page_ = nullptr;
    SurfaceContainerView* surface_ = nullptr;
    QTemporaryDir files_;
    int keyLogs_ = 0;
};

// What xterm 379 (with metaSendsEscape, so Alt is an ESC before the key) writes for each key,
// read by `cat -v` in it on the same kind of desktop.
TEST_F(TerminalKeys, FunctionAndAltKeysReachTheProgramAsXtermSendsThem) {
    struct Key {
        QString keys;
        QByteArray seen;
    };
    std::vector<Key> table;
    const char* plain[] = {"^[OP",    "^[OQ",    "^[OR",    "^[OS",    "^[[15~", "^[[17~",
                           "^[[18~",  "^[[19~",  "^[[20~",  "^[[21~",  "^[[23~", "^[[24~"};
    const struct {
        const char* name;
        char number;
    } modifiers[] = {{"shift+", '2'}, {"ctrl+", '5'}, {"alt+", '3'}};
    for (int f = 1; f <= 12; ++f) {
        const QByteArray bare(plain[f - 1]);
        table.push_back({QStringLiteral("F%1").arg(f), bare});
        for (const auto& modifier : modifiers) {
            // ^[OP becomes ^[[1;2P, ^[[15~ becomes ^[[15;2~.
            QByteArray with = f <= 4 ? "^[[1;" + QByteArray(1, modifier.number) + bare.right(1)
                                     : bare.chopped(1) + ';' + modifier.number + '~';
            table.push_back({QString::fromLatin1(modifier.name) + QStringLiteral("F%1").arg(f), with});
        }
    }
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        table.push_back({QStringLiteral("alt+") + QChar::fromLatin1(letter), "^[" + QByteArray(1, letter)});
    }
    table.push_back({QStringLiteral("alt+shift+f"), "^[F"});
    table.push_back({QStringLiteral("alt+shift+w"), "^[W"});
    table.push_back({QStringLiteral("alt+period"), "^[."});

    const QString log = files_.filePath(QStringLiteral("keys"));
    run(QStringLiteral("stty -icanon -echo; cat -v > %1").arg(log));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(log); }, kPatience));
    QByteArray expected;
    for (const Key& key : table) {
        ASSERT_TRUE(pressKeys(key.keys));
        ASSERT_TRUE(pressKeys(QStringLiteral("bar")));
        expected += key.seen + '|';
        EXPECT_TRUE(waitUntil([&] { return contentsOf(log) == expected; }, std::chrono::seconds(15)))
            << key.keys.toStdString() << " gave " << contentsOf(log).mid(expected.size() - key.seen.size() - 1).toStdString()
            << ", xterm " << key.seen.toStdString();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << key.keys.toStdString() << " opened a menu";
        EXPECT_TRUE(surface_->hasFocus()) << key.keys.toStdString() << " took the keyboard out of the terminal";
        if (contentsOf(log) != expected) {
            // Start again after a key that went astray, so the rest are still told apart.
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            }
            surface_->setFocus(Qt::OtherFocusReason);
            waitUntil([&] { return surface_->hasFocus(); });
            expected = contentsOf(log);
        }
    }
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+c")));
    ASSERT_TRUE(waitUntil([&] { return screen().endsWith(u'$'); }, kPatience))
        << "cat did not end: " << screen().toStdString();
    run(QStringLiteral("stty sane; clear"));
    ASSERT_TRUE(waitUntil([&] { return screen() == u"$"; }, kPatience)) << screen().toStdString();
}

// A table recorded in xterm (testing/desktop/record-xterm-keys): each key with what `cat -v` read
// in column `column`, unescaped (\t, \n, \\), but for the keys in `left`.
std::vector<std::pair<QString, QByteArray>> recordedKeys(const char* path, int column, const QStringList& left) {
    std::vector<std::pair<QString, QByteArray>> keys;
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return keys;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() <= column || left.contains(QString::fromLatin1(fields[0]))) {
            continue;
        }
        const QByteArray& shown = fields[column];
        QByteArray bytes;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i] == '\\' && i + 1 < shown.size()) {
                const char escaped = shown[++i];
                bytes += escaped == 't' ? '\t' : escaped == 'n' ? '\n' : escaped;
            } else {
                bytes += shown[i];
            }
        }
        keys.emplace_back(QString::fromLatin1(fields[0]), bytes);
    }
    return keys;
}

// The terminal's own Ctrl keys (the font's size) and the window's Ctrl+, stay out of the tables.
const QStringList kOurKeys{QStringLiteral("ctrl+minus"), QStringLiteral("ctrl+equal"), QStringLiteral("ctrl+plus"),
                           QStringLiteral("ctrl+0"), QStringLiteral("ctrl+comma")};

// What xterm 379 writes for every Ctrl and Ctrl+Alt letter, digit and sign, and for Ctrl+Alt+Tab
// and Ctrl+Alt+Shift+Tab (the program's, unlike Ctrl+Tab), read by `cat -v` on a raw terminal
// (testing/desktop/record-xterm-keys made the table): the control character, or the key's own
// character where Ctrl makes none, never the extended form a shell types as text. The terminal's
// own Ctrl keys (the font's size) and the window's Ctrl+, are left out.
TEST_F(TerminalKeys, ControlKeysReachTheProgramAsXtermSendsThem) {
    const auto keys = recordedKeys(XTERM_CONTROL_KEYS, 1, kOurKeys);
    ASSERT_GT(keys.size(), 100u) << XTERM_CONTROL_KEYS;
    KeyLog log = startKeyLog();
    ASSERT_FALSE(log.path.isEmpty());
    expectKeysLogged(keys, log, QStringLiteral("bar"), '|');
    stopKeyLog(log);
}

// At modifyOtherKeys' levels 1 and 2, as a program asks for them, every key of the table recorded
// in xterm 379 at those levels: level 1 keeps Ctrl+J, M, I, [ and the other control characters,
// level 2 sends CSI 27 ; m ; k ~. Left out, besides the terminal's own keys: Ctrl+Tab and
// Ctrl+Shift+Tab, which leave the terminal (with Alt too they are the program's, and go in);
// Ctrl+Shift with a letter, the window's and the surface's; and the keys icewm keeps on the
// test's desktop (Escape and Alt+Space with modifiers, Alt+Tab).
TEST_F(TerminalKeys, ModifyOtherKeysReachTheProgramAsXtermSendsThemAtEachLevel) {
    QStringList left = kOurKeys;
    left << QStringLiteral("ctrl+Tab") << QStringLiteral("ctrl+shift+Tab") << QStringLiteral("ctrl+shift+a")
         << QStringLiteral("ctrl+shift+j") << QStringLiteral("ctrl+alt+shift+a") << QStringLiteral("alt+Tab")
         << QStringLiteral("alt+shift+Tab") << QStringLiteral("alt+space") << QStringLiteral("alt+shift+space")
         << QStringLiteral("ctrl+alt+space");
    for (const QString& modifiers : {QStringLiteral("shift+"), QStringLiteral("ctrl+"), QStringLiteral("alt+"),
                                     QStringLiteral("ctrl+alt+"), QStringLiteral("ctrl+shift+"),
                                     QStringLiteral("alt+shift+"), QStringLiteral("ctrl+alt+shift+")}) {
        left << modifiers + QStringLiteral("Escape");
    }
    for (const int level : {1, 2}) {
        const auto keys = recordedKeys(XTERM_OTHER_KEYS, level, left);
        ASSERT_GT(keys.size(), 150u) << XTERM_OTHER_KEYS;
        KeyLog log = startKeyLog(QStringLiteral("printf '\\e[>4;%1m'; ").arg(level));
        ASSERT_FALSE(log.path.isEmpty());
        // At level 2 a bar (Shift+\\) comes as CSI 27 ; 2 ; 124 ~: a grave ends each key there.
        if (level == 1) {
            expectKeysLogged(keys, log, QStringLiteral("bar"), '|');
        } else {
            expectKeysLogged(keys, log, QStringLiteral("grave"), '`');
        }
        stopKeyLog(log, QStringLiteral("printf '\\e[>4m'; "));
    }
}

// readline in bash reads Ctrl+J as the end of the line and Ctrl+[ as Meta's prefix (Ctrl+[ f a
// word forward), as in xterm.
TEST_F(TerminalKeys, ReadlineTakesCtrlJAndCtrlBracket) {
    ASSERT_TRUE(typeText(QStringLiteral("echo two")));
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+a ctrl+bracketleft f")));
    ASSERT_TRUE(typeText(QStringLiteral(" one")));
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+j")));
    EXPECT_TRUE(waitUntil([&] { return screen() == QStringLiteral("$ echo one two\none two\n$"); }, kPatience))
        << screen().toStdString();
    run(QStringLiteral("clear"));
    ASSERT_TRUE(waitUntil([&] { return screen() == u"$"; }, kPatience)) << screen().toStdString();
}

// A selection made on the shell's screen ends when a full-screen program's screen comes, as in
// xterm: nothing of it stays painted over less, and Ctrl+Shift+C then copies none of less's lines.
TEST_F(TerminalKeys, ASelectionOfTheShellsScreenEndsWhenLessComes) {
    run(QStringLiteral("seq 1 3"));
    ASSERT_TRUE(waitUntil([&] { return screen() == QStringLiteral("$ seq 1 3\n1\n2\n3\n$"); }, kPatience))
        << screen().toStdString();
    const TerminalEngine& engine = surface_->engine();
    const SurfaceMetrics& metrics = surface_->metrics();
    const auto at = [&](int row, int column) {
        return surface_->mapToGlobal(QPoint(SurfaceMetrics::kPadding + column * metrics.cellWidth + metrics.cellWidth / 2,
                                            SurfaceMetrics::kPadding + row * metrics.cellHeight + metrics.cellHeight / 2));
    };
    const QPoint from = at(1, 0);
    const QPoint to = at(2, 0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                                 QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                                 QString::number(to.x()), QString::number(to.y()), QStringLiteral("mouseup"),
                                 QStringLiteral("1")}),
              0);
    ASSERT_TRUE(waitUntil([&] { return engine.selectionText() == QStringLiteral("1\n2"); }, kPatience))
        << engine.selectionText().toStdString();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    surface_->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return surface_->hasFocus(); }));
    run(QStringLiteral("less /etc/services"));
    ASSERT_TRUE(waitUntil([&] { return engine.alternateScreen() && screen().contains(u'#'); }, kPatience))
        << screen().toStdString();
    EXPECT_FALSE(engine.hasSelection());
    for (int row = 0; row < engine.rows(); ++row) {
        for (int column = 0; column < engine.columns(); ++column) {
            EXPECT_FALSE(engine.isSelected(row, column)) << row << ", " << column;
        }
    }
    // Copied, then less goes to its last line: once that shows, the copy has been handled.
    const QString first = screen();
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+shift+c G")));
    ASSERT_TRUE(waitUntil([&] { return screen() != first; }, kPatience));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "kept");
    ASSERT_TRUE(pressKeys(QStringLiteral("q")));
    ASSERT_TRUE(waitUntil([&] { return !engine.alternateScreen(); }, kPatience));
    run(QStringLiteral("clear"));
    ASSERT_TRUE(waitUntil([&] { return screen() == u"$"; }, kPatience)) << screen().toStdString();
}

// Shift+PageUp and Shift+PageDown go half a screen through the scrollback, Shift+Home to its
// oldest line and Shift+End back, with nothing sent to the shell; on the alternate screen the
// program gets them as xterm sends them. Shift+Insert pastes the primary selection.
TEST_F(TerminalKeys, ShiftPageUpScrollsTheScrollbackAndTheAlternateScreenGetsIt) {
    run(QStringLiteral("seq 1 200"));
    ASSERT_TRUE(waitUntil([&] { return screen().endsWith(QStringLiteral("200\n$")); }, kPatience))
        << screen().toStdString();
    const TerminalEngine& engine = surface_->engine();
    const int half = engine.rows() / 2;
    const struct {
        const char* keys;
        int offset;
    } steps[] = {{"shift+Prior", half}, {"shift+Prior", 2 * half}, {"shift+Next", half},
                 {"shift+Home", engine.scrollbackSize()}, {"shift+End", 0}};
    for (const auto& step : steps) {
        ASSERT_TRUE(pressKeys(QString::fromLatin1(step.keys)));
        EXPECT_TRUE(waitUntil([&] { return engine.viewportOffset() == step.offset; }))
            << step.keys << ": " << engine.viewportOffset() << " lines up, not " << step.offset;
    }
    EXPECT_TRUE(screen().endsWith(QStringLiteral("200\n$"))) << "the keys reached the shell: " << screen().toStdString();

    QGuiApplication::clipboard()->setText(QStringLiteral("chosen"), QClipboard::Selection);
    KeyLog log = startKeyLog(QStringLiteral("printf '\\e[?1049h'; "));
    ASSERT_FALSE(log.path.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return engine.alternateScreen(); }, kPatience));
    ASSERT_TRUE(pressKeys(QStringLiteral("shift+Prior shift+Next shift+Home shift+End shift+Insert bar")));
    EXPECT_TRUE(waitUntil([&] { return contentsOf(log.path).endsWith('|'); }, kPatience));
    EXPECT_EQ(contentsOf(log.path).toStdString(), "^[[5;2~^[[6;2~^[[1;2H^[[1;2Fchosen|");
    EXPECT_EQ(engine.viewportOffset(), 0);
    stopKeyLog(log, QStringLiteral("printf '\\e[?1049l'; "));
}

// Full-screen programs read F6 and F10: htop sorts and quits, mc moves and quits.
TEST_F(TerminalKeys, HtopAndMidnightCommanderTakeF6AndQuitWithF10) {
    struct Program {
        QString command;
        QString ready;
        QString afterF6;
    };
    const Program programs[] = {
        {QStringLiteral("htop"), QStringLiteral("Help"), QStringLiteral("Sort by")},
        {QStringLiteral("mc -u"), QStringLiteral("Help"), QStringLiteral("Move")},
    };
    // Something for mc to move.
    run(QStringLiteral("touch moved; clear"));
    for (const Program& program : programs) {
        const std::string name = program.command.toStdString();
        run(program.command);
        ASSERT_TRUE(waitUntil(
            [&] { return surface_->engine().alternateScreen() && screen().contains(program.ready); }, kPatience))
            << name << ": " << screen().toStdString();
        // mc's cursor starts on "..", which is not moved: down to the file first.
        ASSERT_TRUE(pressKeys(program.command.startsWith(u"mc") ? QStringLiteral("End F6") : QStringLiteral("F6")));
        EXPECT_TRUE(waitUntil([&] { return screen().contains(program.afterF6); }, kPatience))
            << name << ": F6 did not reach it: " << screen().toStdString();
        EXPECT_TRUE(surface_->hasFocus()) << name;
        // Out of the sort list and the move dialog again.
        ASSERT_TRUE(pressKeys(QStringLiteral("Escape Escape")));
        EXPECT_TRUE(waitUntil([&] { return !screen().contains(program.afterF6); }, kPatience))
            << name << ": " << screen().toStdString();
        ASSERT_TRUE(pressKeys(QStringLiteral("F10")));
        EXPECT_TRUE(waitUntil([&] { return !surface_->engine().alternateScreen(); }, kPatience))
            << name << " did not quit with F10: " << screen().toStdString();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << name << ": F10 opened a menu";
        run(QStringLiteral("clear"));
        ASSERT_TRUE(waitUntil([&] { return screen() == u"$"; }, kPatience)) << screen().toStdString();
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab take the keyboard out of the terminal; out of it F6 goes between
// the sidebar and the page, and F10 and Alt with a title's letter open the menus.
TEST_F(TerminalKeys, CtrlTabLeavesTheTerminalAndTheWindowKeepsItsKeys) {
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+Tab")));
    ASSERT_TRUE(waitUntil([&] { return !surface_->hasFocus(); }));
    // On to the control after it, or round to the section's entry when it is the page's last.
    QWidget* after = QApplication::focusWidget();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after == sidebarEntry() || page_->isAncestorOf(after)) << "Ctrl+Tab left the ring";
    // The shell stands in the Tab order where it is on screen: after its tab bar's row, before
    // the history panel beside it.
    const auto* history = page_->findChild<TerminalHistoryPanel*>();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(history->isVisible());
    EXPECT_TRUE(history->isAncestorOf(after))
        << "Ctrl+Tab from the shell went to " << after->objectName().toStdString() << " of "
        << after->metaObject()->className() << ", not into the history panel";

    QMenuBar* bar = window_->menuBar();
    ASSERT_TRUE(pressKeys(QStringLiteral("F10")));
    EXPECT_TRUE(waitUntil([&] { return bar->activeAction() == bar->actions().first(); }))
        << "F10 outside the terminal did not go to the first menu";
    // Escape closes the menu, then leaves the bar, as a person presses it.
    const auto escapeTo = [&](QWidget* control) {
        const auto back = [&] {
            return QApplication::focusWidget() == control && QApplication::activePopupWidget() == nullptr &&
                   bar->activeAction() == nullptr;
        };
        for (int press = 0; press < 3 && !back(); ++press) {
            pressKeys(QStringLiteral("Escape"));
            waitUntil(back, std::chrono::seconds(3));
        }
        return back();
    };
    ASSERT_TRUE(escapeTo(after));
    QMenu* file = bar->actions().first()->menu();
    ASSERT_TRUE(pressKeys(QStringLiteral("alt+f")));
    EXPECT_TRUE(waitUntil([&] { return file->isVisible(); })) << "Alt+F outside the terminal did not open File";
    ASSERT_TRUE(escapeTo(after));

    // F6 goes between the entry and the page, into the page where the keyboard left it.
    QWidget* other = after == sidebarEntry() ? static_cast<QWidget*>(surface_) : sidebarEntry();
    ASSERT_TRUE(pressKeys(QStringLiteral("F6")));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == other; }))
        << "F6 from " << (after == sidebarEntry() ? "the entry did not go back to the terminal" : "the page did not reach the entry");
    if (other == sidebarEntry()) {
        ASSERT_TRUE(pressKeys(QStringLiteral("F6")));
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == surface_; }))
            << "F6 from the entry did not go back to the shell";
    }

    // Out of the terminal backwards.
    surface_->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return surface_->hasFocus(); }));
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+shift+Tab")));
    ASSERT_TRUE(waitUntil([&] { return !surface_->hasFocus(); }));
    QWidget* const before = page_->findChild<QWidget*>(QStringLiteral("terminalToggleHistory"));
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(before->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), before)
        << "Ctrl+Shift+Tab went to " << QApplication::focusWidget()->objectName().toStdString()
        << ", not to the tab bar's last control";
    // And Tab from there is back in the shell.
    ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
    EXPECT_TRUE(waitUntil([&] { return surface_->hasFocus(); }))
        << "Tab from the tab bar's last control went to " << QApplication::focusWidget()->objectName().toStdString();
    // Nothing of these keys reached the shell.
    EXPECT_EQ(screen(), QStringLiteral("$"));
}

// The shell is the page's typing surface: a click on the Terminal entry from another page gives
// it the keyboard, and what is typed at once reaches it.
TEST_F(TerminalKeys, AClickOnTheTerminalEntryGivesTheShellTheKeyboard) {
    TolmSidebar* sidebar = window_->content()->sidebarColumn()->sidebar();
    const auto clickOn = [](QWidget* row) { return clickAt(row->mapToGlobal(row->rect().center())); };
    ASSERT_TRUE(clickOn(sidebar->rowFor(QStringLiteral("tasks"))));
    ASSERT_TRUE(waitUntil([&] { return window_->content()->model()->selection() == u"tasks"; }, kPatience));
    // The command typed in the same breath as the click, before the page is even shown: held for
    // the shell and typed into it in order.
    QWidget* row = sidebar->rowFor(QStringLiteral("terminal"));
    const QPoint at = row->mapToGlobal(row->rect().center());
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                 QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("type"),
                                 QStringLiteral("--delay"), QStringLiteral("15"), QStringLiteral("echo held")}),
              0);
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] { return surface_->hasFocus(); }, kPatience))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing")
        << " " << window_->content()->model()->selection().toStdString() << " "
        << surface_->property(FocusHandBack::kShowsADocument).toBool() << surface_->isVisible();
    EXPECT_TRUE(waitUntil([&] { return screen().contains(QStringLiteral("\nheld\n$")); }, kPatience))
        << screen().toStdString();
    EXPECT_TRUE(surface_->hasFocus());
}

// `clear` sends CSI 3 J after clearing the screen: nothing is left to scroll back to.
TEST_F(TerminalKeys, ClearEmptiesTheScrollback) {
    run(QStringLiteral("seq 1 200"));
    ASSERT_TRUE(waitUntil([&] { return screen().contains(QStringLiteral("200\n$")); }, kPatience))
        << screen().toStdString();
    ASSERT_GT(surface_->engine().scrollbackSize(), 100);
    run(QStringLiteral("clear"));
    EXPECT_TRUE(waitUntil([&] { return surface_->engine().scrollbackSize() == 0 && screen() == u"$"; }, kPatience))
        << surface_->engine().scrollbackSize() << " lines kept; " << screen().toStdString();
}

// The shell's screen after less, split down and the new pane closed while it ran: the lines where
// they were, the prompt under them (xterm 379 drops them, less's cursor being on the bottom row). The screen is
// cleared without `clear`'s CSI 3 J, so the scrollback still holds `seq`'s first lines.
TEST_F(TerminalKeys, TheShellsScreenSurvivesASplitWhileAPagerRuns) {
    run(QStringLiteral("printf '\\e[H\\e[2J'; seq 1 60; printf '\\e[H\\e[2J'; echo one; echo two; less /etc/services"));
    ASSERT_TRUE(waitUntil([&] { return surface_->engine().alternateScreen(); }, kPatience));
    ASSERT_GT(surface_->engine().scrollbackSize(), 0);
    const int rows = surface_->engine().rows();
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+alt+shift+d")));
    ASSERT_TRUE(waitUntil([&] { return surface_->engine().rows() < rows; }, kPatience)) << "Split Down did not split";
    QToolButton* close = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (close = page_->findChild<QToolButton*>(QStringLiteral("terminalClosePane-2"))) != nullptr && close->isVisible(); }, kPatience));
    close->click();
    ASSERT_TRUE(waitUntil([&] { return surface_->engine().rows() == rows; }, kPatience)) << "the pane did not grow back";
    surface_->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return surface_->hasFocus(); }));
    ASSERT_TRUE(pressKeys(QStringLiteral("q")));
    ASSERT_TRUE(waitUntil([&] { return !surface_->engine().alternateScreen(); }, kPatience));
    EXPECT_TRUE(waitUntil([&] { return screen() == QStringLiteral("one\ntwo\n$"); }, kPatience)) << screen().toStdString();
    EXPECT_EQ(surface_->engine().cursor(), (TerminalPoint{2, 2}));
}

// A reversed screen reaches the pane's edges: the padding round the grid is drawn reversed too.
TEST_F(TerminalKeys, AReversedScreenReachesThePanesEdges) {
    run(QStringLiteral("printf '\\e[?5h'"));
    ASSERT_TRUE(waitUntil([&] { return surface_->engine().reverseScreen(); }, kPatience));
    const TerminalRgb foreground = surface_->engine().colors().foreground;
    QImage shown;
    const auto edgesReversed = [&] {
        shown = window_->screen()->grabWindow(window_->winId()).toImage();
        const QRect area(surface_->mapTo(window_, QPoint(0, 0)), surface_->size());
        for (const QPoint& at : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
            const QColor pixel = shown.pixelColor(at);
            if (pixel.red() != foreground.red || pixel.green() != foreground.green || pixel.blue() != foreground.blue) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(waitUntil(edgesReversed, kPatience)) << "the padding stays in the background colour";
    testing::keepScreenshot(shown, QStringLiteral("terminal-reversed-screen"));
    run(QStringLiteral("printf '\\e[?5l'; clear"));
    ASSERT_TRUE(waitUntil([&] { return !surface_->engine().reverseScreen() && screen() == u"$"; }, kPatience));
}

// A change of language makes the page anew and moves the shell's surface into it: every line of
// the screen and the scrollback comes through whole, a line one column short of the width too.
// The surface was laid out in the new page while hidden, narrower than it then showed, and the
// shell's lines had been cut to that width. So do they through the window made as small as it
// goes and wide again (xterm 379 keeps only the narrow width's part of each line).
TEST_F(TerminalKeys, TheShellsLinesSurviveAChangeOfLanguageAndANarrowWindowWhole) {
    const QSize wide(1270, 760);
    const QSize was = window_->size();
    ASSERT_TRUE(testing::resizeShownWindow(*window_, wide));
    const TerminalEngine* engine = &surface_->engine();
    ASSERT_TRUE(waitUntil([&] { return engine->columns() > 45; }, kPatience)) << engine->columns();
    const int columns = engine->columns();
    run(QStringLiteral("seq 1 ") + QString::number(engine->rows()) +
        QStringLiteral("; echo back; printf '%0") + QString::number(columns - 1) +
        QStringLiteral("d\\n' 0 | tr 0 z"));
    const QString longLine = QString(columns - 1, u'z');
    ASSERT_TRUE(waitUntil(
        [&] { return screen().endsWith(QStringLiteral("back\n") + longLine + QStringLiteral("\n$")); },
        kPatience))
        << screen().toStdString();
    ASSERT_GT(engine->scrollbackSize(), 0);
    // Every line, the oldest first, without the empty rows under the prompt.
    const auto allLines = [&] {
        QStringList lines;
        for (int row = -engine->scrollbackSize(); row < engine->rows(); ++row) {
            lines << engine->lineText(row);
        }
        while (!lines.isEmpty() && lines.back().isEmpty()) {
            lines.removeLast();
        }
        return lines.join(u'\n').toStdString();
    };
    const std::string before = allLines();
    for (const AppLanguage::Value language : {AppLanguage::simplifiedChinese, AppLanguage::english}) {
        const QPointer<QWidget> oldPage = page_;
        running_->app().language().setLanguage(language);
        ASSERT_TRUE(waitUntil(
            [&] {
                page_ = window_->currentPage();
                surface_ = shownSurface();
                return oldPage.isNull() && surface_ != nullptr && surface_->engine().columns() == columns;
            },
            kPatience))
            << "the page was not made anew at the same width";
        engine = &surface_->engine();
        EXPECT_EQ(allLines(), before)
            << "after the change to " << AppLanguage(language).rawValue().toStdString();
    }
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    ASSERT_TRUE(waitUntil([&] { return engine->columns() < columns - 8; }, kPatience)) << engine->columns();
    ASSERT_TRUE(testing::resizeShownWindow(*window_, wide));
    ASSERT_TRUE(waitUntil([&] { return engine->columns() == columns; }, kPatience)) << engine->columns();
    EXPECT_EQ(allLines(), before) << "after the window was made narrow and wide again";
    ASSERT_TRUE(testing::resizeShownWindow(*window_, was));
    run(QStringLiteral("clear"));
    ASSERT_TRUE(waitUntil([&] { return screen() == u"$"; }, kPatience)) << screen().toStdString();
}

// The way out is said in the Terminal menu, beside its key, in both languages at the window's
// smallest size and at 1024 x 700; chosen there with the mouse it takes the keyboard out too.
// Last, as the change of language makes the pages anew.
TEST_F(TerminalKeys, TheTerminalMenuSaysTheWayOut) {
    QMenuBar* bar = window_->menuBar();
    const auto* ring = running_->app().findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    const struct {
        AppLanguage::Value language;
        QString title;
        QString item;
    } languages[] = {{AppLanguage::english, QStringLiteral("Terminal"), QStringLiteral("Leave Terminal")},
                     {AppLanguage::simplifiedChinese, QStringLiteral("终端"), QStringLiteral("离开终端")}};
    const QSize before = window_->size();
    for (const auto& language : languages) {
        running_->app().language().setLanguage(language.language);
        // The pages are made anew in the new language; the shell's surface moves into the new one.
        ASSERT_TRUE(waitUntil([&] {
            page_ = window_->currentPage();
            surface_ = shownSurface();
            return surface_ != nullptr && screen() == u"$";
        }, kPatience));
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            const std::string where = language.item.toStdString() + " at " + std::to_string(size.width());
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            surface_->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(waitUntil([&] { return surface_->hasFocus(); }));
            QAction* title = nullptr;
            for (QAction* action : bar->actions()) {
                if (withoutMnemonic(action->text()).startsWith(language.title)) {
                    title = action;
                }
            }
            ASSERT_NE(title, nullptr) << where;
            ASSERT_TRUE(clickAt(bar->mapToGlobal(bar->actionGeometry(title).center())));
            // Shown on the X server, not only on Qt's side, before it is looked at and clicked.
            ASSERT_TRUE(waitUntil([&] {
                QWindow* shown = title->menu()->windowHandle();
                return title->menu()->isVisible() && shown != nullptr && shown->isExposed();
            })) << where;
            QAction* leave = nullptr;
            for (QAction* item : title->menu()->actions()) {
                if (withoutMnemonic(item->text()) == language.item) {
                    leave = item;
                }
            }
            ASSERT_NE(leave, nullptr) << where;
            EXPECT_EQ(leave->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Tab")) << where;
            EXPECT_TRUE(leave->isEnabled()) << where;
            testing::keepScreenshot(window_->screen()->grabWindow(0).toImage(),
                                    QStringLiteral("terminal-menu-%1-%2")
                                        .arg(AppLanguage(language.language).rawValue())
                                        .arg(size.width()));
            if (language.language != AppLanguage::english) {
                // Said in Chinese too; chosen in English below.
                ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
                ASSERT_TRUE(waitUntil([&] { return !title->menu()->isVisible(); })) << where;
                continue;
            }
            const QRect item = title->menu()->actionGeometry(leave);
            ASSERT_TRUE(clickAt(title->menu()->mapToGlobal(item.center())));
            EXPECT_TRUE(waitUntil([&] { return !title->menu()->isVisible() && !surface_->hasFocus(); }))
                << where << ": the item did not take the keyboard out of the terminal";
            EXPECT_TRUE(QApplication::focusWidget() == sidebarEntry() || page_->isAncestorOf(QApplication::focusWidget()))
                << where;
            // Chosen with a click, the command still moved the keyboard: the control it reached
            // wears the ring.
            QWidget* now = QApplication::focusWidget();
            EXPECT_TRUE(FocusRing::keyboardInUse()) << where << ": no ring after the item";
            EXPECT_TRUE(now != nullptr && (now->property(FocusRing::kOwnRingProperty).toBool() || ring->target() == now))
                << where << ": the ring is not on the control the keyboard reached";
        }
    }
    running_->app().language().setLanguage(AppLanguage::english);
    ASSERT_TRUE(testing::resizeShownWindow(*window_, before));
    EXPECT_EQ(screen(), QStringLiteral("$"));
}

// The terminal's question before a paste of several lines, which may run commands: it opens with
// the keyboard on Cancel, and no key typed on at once after the paste answers it (Space pressed
// its focused answer, so `echo t0` typed with Ctrl+Shift+V pasted the lines and a "1" of the
// shell's history into `cat`): typed at once, 0.3 and 0.6 s after, after a Return, and after a
// click on the terminal behind the question. None of those keys reaches the terminal either, half
// a word after the question; a click on Cancel answers it, nothing is pasted, and the next word
// reaches the program. Last in the file: a screen reader listens through it, hears no answer of
// the question but Cancel, and its bridge, which then holds every key, stays on.
TEST_F(TerminalKeys, KeysTypedOnAfterAPasteOfSeveralLinesNeverAnswerItsQuestion) {
    struct Case {
        const char* why;
        QStringList before;  // xdotool commands between Ctrl+Shift+V and the keys typed on
        bool clickBehind = false;
    };
    const Case cases[] = {
        {"typed at once", {}},
        {"0.3 s after", {QStringLiteral("sleep"), QStringLiteral("0.3")}},
        {"0.6 s after", {QStringLiteral("sleep"), QStringLiteral("0.6")}},
        {"after a Return", {QStringLiteral("key"), QStringLiteral("Return")}},
        {"after a click on the terminal behind it", {}, true},
    };
    testing::ScreenReaderLog reader;
    QString failure;
    ASSERT_TRUE(waitUntil([&] { return reader.listening(failure); }, kPatience)) << failure.toStdString();
    const QString words = QStringLiteral("echo t0");
    for (const Case& c : cases) {
        const QString path = files_.filePath(QStringLiteral("pasted-%1").arg(&c - cases));
        run(QStringLiteral("cat > %1").arg(path));
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); }, kPatience)) << c.why;
        QGuiApplication::clipboard()->setText(QStringLiteral("echo one\necho two\n"));
        reader.mark();
        if (c.clickBehind) {
            ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+shift+v")));
            ASSERT_TRUE(waitUntil(
                [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                kPatience))
                << c.why;
            ASSERT_TRUE(clickAt(surface_->mapToGlobal(surface_->rect().center())));
        }
        // One run of xdotool, as a person's hands type on without a look at the screen.
        QStringList typing;
        if (!c.clickBehind) {
            typing << QStringLiteral("key") << QStringLiteral("--delay") << QStringLiteral("12")
                   << QStringLiteral("ctrl+shift+v");
        }
        typing << c.before << QStringLiteral("type") << QStringLiteral("--delay") << QStringLiteral("12")
               << words;
        // Beside the application's loop, which takes each key as it comes and shows the question
        // meanwhile, as it does for a person's keyboard.
        QProcess typist;
        typist.start(QStringLiteral("xdotool"), typing);
        ASSERT_TRUE(waitUntil([&] { return typist.state() == QProcess::NotRunning; }, kPatience)) << c.why;
        ASSERT_EQ(typist.exitCode(), 0) << c.why;
        QMessageBox* question = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return question != nullptr && question->isActiveWindow();
            },
            kPatience))
            << c.why << ": no question, or it was answered";
        QAbstractButton* cancel = nullptr;
        QString pasteName;
        for (QAbstractButton* button : question->buttons()) {
            if (question->buttonRole(button) == QMessageBox::RejectRole) {
                cancel = button;
            } else if (question->buttonRole(button) == QMessageBox::AcceptRole) {
                pasteName = button->text();
            }
        }
        ASSERT_NE(cancel, nullptr) << c.why;
        ASSERT_FALSE(pasteName.isEmpty()) << c.why;
        QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused, cancel) << c.why << ": the question has the keyboard on "
                                   << (focused != nullptr ? focused->metaObject()->className() : "nothing")
                                   << " "
                                   << (qobject_cast<QAbstractButton*>(focused) != nullptr
                                           ? qobject_cast<QAbstractButton*>(focused)->text().toStdString()
                                           : std::string());
        // Where the X server shows the question: Qt's idea of its place may lag the window manager's.
        std::optional<testing::WindowOnScreen> shown;
        ASSERT_TRUE(
            waitUntil([&] { return (shown = testing::windowOnScreen(*question)).has_value(); }, kPatience))
            << c.why;
        ASSERT_TRUE(clickAt(shown->contents.topLeft() + cancel->mapTo(question, cancel->rect().center())));
        const QPointer<QMessageBox> asked(question);
        ASSERT_TRUE(waitUntil([&] { return asked == nullptr || !asked->isVisible(); }, kPatience)) << c.why;
        ASSERT_TRUE(waitUntil([&] { return surface_->hasFocus(); }, kPatience)) << c.why;
        ASSERT_TRUE(typeText(QStringLiteral("after")));
        EXPECT_TRUE(waitUntil([&] { return screen().endsWith(QStringLiteral("after")); }, kPatience))
            << c.why << ": the terminal reads " << screen().toStdString();
        ASSERT_TRUE(pressKeys(QStringLiteral("Return ctrl+d")));
        ASSERT_TRUE(waitUntil([&] { return screen().endsWith(u'$'); }, kPatience)) << screen().toStdString();
        const QByteArray written = contentsOf(path);
        EXPECT_FALSE(written.contains("one") || written.contains("two"))
            << c.why << ": pasted after all: " << written.toStdString();
        EXPECT_EQ(written.toStdString(), "after\n") << c.why;
        for (const testing::Announcement& heard : reader.announced()) {
            // The keyboard never passed over Paste on its way anywhere.
            EXPECT_FALSE(heard.role == u"push button" && heard.name == pasteName)
                << c.why << ": a screen reader heard " << heard.described().toStdString();
        }
        run(QStringLiteral("clear"));
        ASSERT_TRUE(waitUntil([&] { return screen() == u"$"; }, kPatience)) << screen().toStdString();
    }
}

}  // namespace
}  // namespace brimvale
