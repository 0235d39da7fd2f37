/*
 * Feeds the same byte strings to the engine and to a real tmux pane of equal size, and expects
 * both to show the same text. For each case a fresh server and a fresh engine are made, so no
 * modes or screen contents carry over. The bytes reach tmux through a file that a shell prints in
 * the pane. The text read back and the engine's visible text are both trimmed before they are
 * compared, so colours, attributes and the cursor's place are not checked.
 */
#include "platform/terminal_engine/terminal_engine.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

constexpr int kColumns = 40;
constexpr int kRows = 10;

// One private tmux server, started for a case and killed after it: tmux is the reference
// emulator the engine's visible text is compared with.
class TmuxServer {
public:
    TmuxServer() {
        socket_ = dir_.filePath(QStringLiteral("tmux.sock"));
        QFile config(dir_.filePath(QStringLiteral("tmux.conf")));
        config.open(QIODevice::WriteOnly);
        // A status line would take one of the rows, leaving the pane shorter than the engine's
        // screen. The file is flushed and closed when `config` goes out of scope, before `show`
        // starts a server that reads it.
        config.write("set -g status off\nset -g remain-on-exit on\n");
    }
    // Runs before the members are destroyed, so the socket's directory still exists when the
    // server is told to stop.
    ~TmuxServer() { run({QStringLiteral("kill-server")}); }

    // Runs `cat` of the bytes in a pane, with the driver passing them unchanged, and answers what
    // the pane shows.
    QString show(const QByteArray& bytes) {
        const QString path = dir_.filePath(QStringLiteral("bytes"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // Closing flushes the buffered bytes, without which `cat` could read a short or empty
        // file.
        file.close();
        // With output processing off, a bare line feed moves down without returning to the first
        // column, as it does in the engine. The signal comes after `cat` ends, and the sleep keeps
        // the pane's process alive while the pane is read.
        const QString script =
            QStringLiteral("stty -opost; cat '%1'; tmux -S '%2' wait-for -S fed; exec sleep 600")
                .arg(path, socket_);
        // This command starts the server, so the configuration is given here. The session is
        // detached because no terminal is attached, and so takes its size from -x and -y.
        run({QStringLiteral("-f"), dir_.filePath(QStringLiteral("tmux.conf")), QStringLiteral("new-session"),
             QStringLiteral("-d"), QStringLiteral("-x"), QString::number(kColumns), QStringLiteral("-y"),
             QString::number(kRows), QStringLiteral("/bin/sh"), QStringLiteral("-c"), script});
        // tmux remembers a signal sent before the wait begins, so it doesn't matter which comes
        // first.
        run({QStringLiteral("wait-for"), QStringLiteral("fed")});
        return QString::fromUtf8(run({QStringLiteral("capture-pane"), QStringLiteral("-p")}));
    }

private:
    // The options are prepended in reverse, giving `tmux -u -S <socket> ...`: they must stand
    // before the subcommand, and each call must name this socket to reach this server.
    QByteArray run(QStringList arguments) {
        arguments.prepend(socket_);
        arguments.prepend(QStringLiteral("-S"));
        arguments.prepend(QStringLiteral("-u"));
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("TERM"), QStringLiteral("xterm-256color"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("tmux"), arguments);
        // A guard only: tmux answers at once.
        process.waitForFinished(60000);
        return process.readAllStandardOutput();
    }

    QTemporaryDir dir_;
    QString socket_;
};

// Drops blanks at row ends and empty rows at the bottom, which the two sides may pad differently.
// Empty rows above text stay: "a  \n\nb\n\n" becomes "a\n\nb".
QString trimmedScreen(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        while (line.endsWith(u' ')) {
            line.chop(1);
        }
    }
    while (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    return lines.join(u'\n');
}

TEST(TmuxReference, EngineShowsWhatTmuxShows) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Several cases depend on the 40 by 10 size: 45 letters fill one row and put five on the next,
    // and REP after "ab" at column 30 has room for nine more.
    const Case cases[] = {
        {"cursor motion", "abc\x1b[2;5Hxy\x1b[Hz\x1b[3;1H\x1b[5Cq\x1b[2Aw\x1b[3Dv\x1b[10;40HE"},
        {"erase in line and display",
         "first line here\r\nsecond line here\r\nthird line here\r\nfourth\x1b[2;7H\x1b[K\x1b[1;6H\x1b[1K"
         "\x1b[3;4H\x1b[2K\x1b[4;3H\x1b[J"},
        {"scroll region",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\x1b[2;4r\x1b[4;1H\n\nX\x1b[2;1H\x1bMY\x1b[r\x1b[8;1Hend"},
        {"insert and delete lines", "a\r\nb\r\nc\r\nd\r\ne\x1b[2;1H\x1b[2L\x1b[5;1H\x1b[M\x1b[1;1H\x1b[S"},
        {"insert and delete characters", "abcdefgh\x1b[1;2H\x1b[2P\x1b[1;1H\x1b[3@X\x1b[1;6H\x1b[2X"},
        {"wide characters",
         "\xe6\xbc\xa2\xe5\xad\x97\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88\r\nab\xe6\xbc\xa2z\r\n"
         "\xf0\x9f\x98\x80!\x1b[3;1H\xe5\xad\x97\xe5\xad\x97"},
        {"line wrap", QByteArray(45, 'w') + "\r\nnext"},
        {"alternate screen left", "main text\x1b[?1049h\x1b[Halternate\x1b[?1049l\r\nback"},
        {"alternate screen shown", "main text\x1b[?1049h\x1b[H\x1b[2Jalternate\x1b[5;5Hbox"},
        {"many lines scroll",
         [] {
             QByteArray lines;
             for (int i = 0; i < 30; ++i) {
                 lines += "line " + QByteArray::number(i) + "\r\n";
             }
             return lines + "last";
         }()},
        {"tabs and backspace", "a\tb\tc\x08\x08X\r\n\t\tZ"},
        {"colours leave text alone", "\x1b[31mred\x1b[0m \x1b[38;2;1;2;3mrgb\x1b[48;5;200m bg \x1b[0m"},
        {"APC, PM and SOS strings are not text",
         "a\x1b_Gf=32,s=1;AAAA\x1b\\b\x1b^private\x1b\\c\x1bXstart of string\x1b\\d"},
        {"REP fills the rest of the line and no more", "\x1b[1;30Hab\x1b[999b\r\nx\x1b[3b\r\n\x1b[2b"},
        {"a scroll region of one line is ignored", "1\r\n2\r\n3\r\n4\x1b[2;2r\x1b[2;1H\nX\x1b[3;2r\nY"},
        {"underline colours leave text alone", "\x1b[58;2;1;3;9mA\x1b[58;5;3mB\x1b[4:3;58:2::9:9:9mC\x1b[0m"},
        // (tmux 3.3a keeps the left half when a plain character overwrites the right one; the
        // engine erases it, as xterm does: see LibvtermTerminalEngine.)
        {"writing over half of a wide character",
         "\xe6\xbc\xa2\xe5\xad\x97\x1b[1;3Hy\r\n\xe6\xbc\xa2\xe5\xad\x97\x1b[2;2H\xe3\x83\x86"},
    };
    for (const auto& c : cases) {
        TmuxServer tmux;
        auto engine = makeTerminalEngine(kRows, kColumns, {});
        engine->feed(c.bytes);
        EXPECT_EQ(trimmedScreen(engine->visibleText()), trimmedScreen(tmux.show(c.bytes))) << c.name;
    }
}

}  // namespace
}  // namespace brimvale
