/*
 * Runs a real shell behind the terminal view and checks the whole round trip. Key events sent to
 * the view become bytes written to the process, and its output comes back on the application's
 * thread into the view's engine. Results are then read from engine cells, from line text or from a
 * grab of the widget's pixels. Output arrives in its own time, so a test has to wait for a marker
 * before it reads rows or cells. Markers such as end-42 are computed by the shell from $((6*7)),
 * so that the echo of the typed command can't be taken for its result.
 */
#include "terminal/plinket/local_pty_process.h"
#include "terminal/plinket/surface_container_view.h"
#include "terminal/plinket/terminal_controller.h"

#include "core/run_sync.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A real bash on a pseudo-terminal, shown by a surface in a window of the X server.
class ShellSurface {
public:
    // The callbacks are set before the window is shown and bash starts after it, so the shell's
    // terminal begins with the grid the view really has. The constructor ends by waiting for the
    // first prompt, which means that a test can type at once.
    ShellSurface() {
        auto* layout = new QVBoxLayout(&window_);
        layout->setContentsMargins(0, 0, 0, 0);
        view_ = new SurfaceContainerView(&controller_, {}, &window_);
        layout->addWidget(view_);
        window_.resize(700, 420);
        // invokeMethod runs the inner lambda on the application object's thread: directly if the
        // callback is already there, queued if not. A queued call can outlive the view, hence the
        // QPointer tested before use, and it carries its own QByteArray because the reference ends
        // with the callback.
        process_.onOutput = [view = QPointer<SurfaceContainerView>(view_)](const QByteArray& bytes) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [view, bytes] {
                if (view) {
                    view->feedOutput(bytes);
                }
            });
        };
        controller_.onTransportWrite = [this](const QByteArray& bytes) { process_.write(bytes); };
        // The count goes up after the process has been told, so a test that sees a higher count
        // knows resize() has been called.
        controller_.setOnSizeChange([this](const PlinketTerminalSize& size) {
            process_.resize({size.columns, size.rows});
            ++sizeChanges_;
        });
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        view_->setFocus();
        // currentSize() must hold a value here, which is why it is read after the window has been
        // exposed.
        const auto size = *view_->currentSize();
        // Without profile and rc files the machine's own settings can't change the prompt, and the
        // fixed PS1 is the text waited for below. HISTFILE and HOME keep the shell away from the
        // user's history and home directory.
        process_.start({QStringLiteral("/bin/bash"),
                        {QStringLiteral("--noprofile"), QStringLiteral("--norc"), QStringLiteral("-i")},
                        {{QStringLiteral("PS1"), QStringLiteral("bash$ ")},
                         {QStringLiteral("HISTFILE"), QStringLiteral("/dev/null")},
                         {QStringLiteral("HOME"), home_.path()}},
                        home_.path()},
                       {size.columns, size.rows});
        EXPECT_TRUE(waitForText(QStringLiteral("bash$")));
    }
    // The body runs before any member is destroyed, so bash is stopped while its HOME directory
    // and the objects used by the callbacks still exist.
    ~ShellSurface() { runSync(process_.stopAndWait()); }

    // Types a command with real key events and presses Return.
    void run(const QString& command) {
        QTest::keyClicks(view_, command);
        QTest::keyClick(view_, Qt::Key_Return);
    }
    // Looks through the scrollback as well as the screen, so text left by an earlier command also
    // satisfies it. Choose a text that appears neither before nor in the command as typed.
    bool waitForText(const QString& text) {
        return testing::waitUntil([&] { return allText().contains(text); }, std::chrono::seconds(30));
    }
    QString allText() const {
        QStringList lines;
        const TerminalEngine& engine = view_->engine();
        // Scrollback lines have negative rows: with 3 lines scrolled off and 24 rows on screen the
        // loop goes from -3 to 23. Joining with newlines lets a test match text that spans rows.
        for (int row = -engine.scrollbackSize(); row < engine.rows(); ++row) {
            lines << engine.lineText(row);
        }
        return lines.join(u'\n');
    }
    // The viewport row whose text contains `text`.
    std::optional<int> rowOf(const QString& text) const {
        for (int row = 0; row < view_->engine().rows(); ++row) {
            // lineRow() turns the viewport row into the row number lineText() takes. The search
            // goes from the top and the first match wins.
            if (view_->engine().lineText(view_->engine().lineRow(row)).contains(text)) {
                return row;
            }
        }
        return std::nullopt;
    }
    // The point is in the widget's logical pixels, as mouse events need it; for a grabbed image it
    // must be multiplied by the device pixel ratio.
    QPoint cellCentre(int row, int column) const {
        const auto& m = view_->metrics();
        return {SurfaceMetrics::kPadding + column * m.cellWidth + m.cellWidth / 2,
                SurfaceMetrics::kPadding + row * m.cellHeight + m.cellHeight / 2};
    }

    QWidget window_;
    // Owned by window_ as its Qt parent, so it is not deleted here.
    SurfaceContainerView* view_ = nullptr;
    PlinketTerminalController controller_;
    PlinketLocalPTYProcess process_;
    QTemporaryDir home_;
    int sizeChanges_ = 0;
};

TEST(SurfaceShell, ColoursAndWideCharactersReachCellsAndPixels) {
    ShellSurface shell;
    // The row printed has X in column 0, red blanks in 1 to 4, "green" in 6 to 10, the two wide
    // characters at 12 and 14 and the emoji at 17. All are sent as escapes that the shell's printf
    // expands, so only ASCII is typed.
    shell.run(
        QStringLiteral("printf 'X\\e[48;5;196m    \\e[0m \\e[38;2;0;255;0mgreen\\e[0m "
                       "\\xe6\\xbc\\xa2\\xe5\\xad\\x97 \\xf0\\x9f\\x98\\x80 end-%s\\n' $((6*7))"));
    ASSERT_TRUE(shell.waitForText(QStringLiteral("end-42")));
    const auto row = shell.rowOf(QStringLiteral("end-42"));
    ASSERT_TRUE(row);
    const TerminalEngine& engine = shell.view_->engine();
    EXPECT_EQ(engine.cell(*row, 1).background, (TerminalRgb{255, 0, 0}));
    EXPECT_EQ(engine.cell(*row, 6).foreground, (TerminalRgb{0, 255, 0}));
    EXPECT_EQ(engine.cell(*row, 12).text(), QStringLiteral("漢"));
    EXPECT_EQ(engine.cell(*row, 12).width, 2);
    // The right half of a wide character is a cell of its own, marked by width 0.
    EXPECT_EQ(engine.cell(*row, 13).width, 0);
    EXPECT_EQ(engine.cell(*row, 17).width, 2);

    const QImage image = shell.view_->grab().toImage();
    testing::keepScreenshot(image, QStringLiteral("terminal-surface-colours"));
    const qreal scale = image.devicePixelRatio();
    // Column 2 is a blank on red, so no glyph can cover the pixel that is compared.
    const QPoint red = shell.cellCentre(*row, 2) * scale;
    EXPECT_EQ(image.pixelColor(red), QColor(255, 0, 0));
    // The wide glyph draws into its second cell too.
    const auto& m = shell.view_->metrics();
    const QRect secondHalf(SurfaceMetrics::kPadding + 13 * m.cellWidth,
                           SurfaceMetrics::kPadding + *row * m.cellHeight, m.cellWidth, m.cellHeight);
    // One pixel of the cell is the reference, and any pixel of another colour counts as ink. The
    // check therefore holds even if the glyph happens to touch the reference pixel.
    const QColor background = image.pixelColor(QPoint(secondHalf.center().x(), secondHalf.top()) * scale);
    bool inked = false;
    for (int y = secondHalf.top(); y <= secondHalf.bottom() && !inked; ++y) {
        for (int x = secondHalf.left(); x <= secondHalf.right() && !inked; ++x) {
            inked = image.pixelColor(QPoint(x, y) * scale) != background;
        }
    }
    EXPECT_TRUE(inked);
}

TEST(SurfaceShell, SequencesLibvtermAloneGetsWrongAreDrawnRight) {
    ShellSurface shell;
    // An APC string, a character over the right half of a wide one, an underline colour.
    shell.run(
        QStringLiteral("printf '\\e_Gf=32;hidden\\e\\\\[\\xe6\\xbc\\xa2]\\e[2Dx\\e[2C\\e[58;5;3mA\\e[0m "
                       "end-%s\\n' $((6*7))"));
    ASSERT_TRUE(shell.waitForText(QStringLiteral("end-42")));
    const auto row = shell.rowOf(QStringLiteral("end-42"));
    ASSERT_TRUE(row);
    const TerminalEngine& engine = shell.view_->engine();
    // The APC string prints nothing. Then "[" goes to column 0, the wide character to 1 and 2, and
    // "]" to 3; two steps back from 4 put x on column 2, and two steps on from 3 put A on column
    // 5. Column 1 is left as a blank.
    EXPECT_EQ(engine.lineText(engine.lineRow(*row)), QStringLiteral("[ x] A end-42"));
    // The half that lost its partner has become an ordinary single cell.
    EXPECT_EQ(engine.cell(*row, 1).width, 1);
    // The parameters of 58;5;3 belong together. Read one by one, the 3 would switch on italics.
    EXPECT_FALSE(engine.cell(*row, 5).bold || engine.cell(*row, 5).italic || engine.cell(*row, 5).strike);

    // The erased half shows nothing: no piece of the wide glyph is left in its cell.
    const QImage image = shell.view_->grab().toImage();
    testing::keepScreenshot(image, QStringLiteral("terminal-surface-mended-sequences"));
    const qreal scale = image.devicePixelRatio();
    const auto& m = shell.view_->metrics();
    const QRect erased(SurfaceMetrics::kPadding + m.cellWidth, SurfaceMetrics::kPadding + *row * m.cellHeight,
                       m.cellWidth, m.cellHeight);
    // The cell's corner gives the background colour, and every other pixel of the cell has to
    // equal it.
    const QColor background = image.pixelColor(erased.topLeft() * scale);
    for (int y = erased.top(); y <= erased.bottom(); ++y) {
        for (int x = erased.left(); x <= erased.right(); ++x) {
            ASSERT_EQ(image.pixelColor(QPoint(x, y) * scale), background) << x << "," << y;
        }
    }
}

TEST(SurfaceShell, ControlEnterRunsTheLineAsEnterDoes) {
    ShellSurface shell;
    QTest::keyClicks(shell.view_, QStringLiteral("echo ran-$((6*7))"));
    QTest::keyClick(shell.view_, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(shell.waitForText(QStringLiteral("ran-42"))) << shell.allText().toStdString();
    // 13;5u is the tail of the extended encoding of Ctrl+Enter (key 13, modifier 5). It would show
    // up as text if the view sent that sequence in place of a plain return.
    EXPECT_FALSE(shell.allText().contains(QStringLiteral("13;5u"))) << shell.allText().toStdString();
}

TEST(SurfaceShell, ResizingTheWidgetResizesTheShellsTerminal) {
    ShellSurface shell;
    const int before = shell.sizeChanges_;
    shell.window_.resize(520, 300);
    ASSERT_TRUE(testing::waitUntil([&] { return shell.sizeChanges_ > before; }));
    const auto size = *shell.view_->currentSize();
    shell.run(QStringLiteral("echo size-$(stty size | tr ' ' x)-$(tput cols)-$(tput lines)"));
    // stty prints rows before columns, while the tput calls give columns and then lines. For 20
    // rows and 60 columns the text is size-20x60-60-20.
    const QString expected = QStringLiteral("size-%1x%2-%2-%1").arg(size.rows).arg(size.columns);
    EXPECT_TRUE(shell.waitForText(expected)) << expected.toStdString() << "\n"
                                             << shell.allText().toStdString();
}

TEST(SurfaceShell, PagerUsesTheAlternateScreenAndQuittingRestoresThePrompt) {
    ShellSurface shell;
    // An empty LESS drops options inherited from the environment, some of which would keep less
    // off the alternate screen or make it quit by itself.
    shell.run(QStringLiteral("seq 1 500 | LESS= less"));
    ASSERT_TRUE(testing::waitUntil([&] { return shell.view_->engine().alternateScreen(); }));
    ASSERT_TRUE(shell.waitForText(QStringLiteral("\n2\n3")));
    QTest::keyClick(shell.view_, Qt::Key_Q);
    // The next command must not be typed earlier, or less would take the keys as its own.
    ASSERT_TRUE(testing::waitUntil([&] { return !shell.view_->engine().alternateScreen(); }));
    shell.run(QStringLiteral("echo back-$((1+1))"));
    EXPECT_TRUE(shell.waitForText(QStringLiteral("back-2")));
    EXPECT_FALSE(shell.view_->visibleText().contains(QStringLiteral("\n250\n")));
}

TEST(SurfaceShell, ControlCStopsAForegroundCommandAndPipesEndQuietly) {
    ShellSurface shell;
    // A duration of its own, so that this test finds its sleep among others running beside it.
    const QString duration = QStringLiteral("100.%1").arg(QCoreApplication::applicationPid());
    shell.run(QStringLiteral("sleep ") + duration);
    // Once sleep has been executed the shell has given it the terminal, and Ctrl+C is sleep's.
    ASSERT_TRUE(testing::waitUntil([&] {
        QProcess pgrep;
        // The anchored pattern is matched against the full command line. A forked child still
        // carries bash's command line until it executes sleep, so a match proves that sleep itself
        // is running.
        pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), QStringLiteral("^sleep ") + duration});
        pgrep.waitForFinished(10000);
        return pgrep.exitCode() == 0;
    }));
    QTest::keyClick(shell.view_, Qt::Key_C, Qt::ControlModifier);
    shell.run(QStringLiteral("echo status=$?"));
    // 130 is 128 plus 2, the number of SIGINT: the command was ended by the signal.
    EXPECT_TRUE(shell.waitForText(QStringLiteral("status=130")));
    shell.run(QStringLiteral("yes | head -1; echo piped-$((2*3))"));
    ASSERT_TRUE(shell.waitForText(QStringLiteral("piped-6")));
    // yes is meant to die silently from SIGPIPE when head leaves. With that signal ignored it
    // would report a write error instead.
    EXPECT_FALSE(shell.allText().contains(QStringLiteral("Broken pipe")));
    // grep runs as the shell's own child; a command substitution would show bash's job-control
    // signals instead.
    shell.run(
        QStringLiteral("grep SigIgn /proc/self/status; ls /proc/self/fd | tr '\\n' ' '; echo fds-$((2))"));
    ASSERT_TRUE(shell.waitForText(QStringLiteral("fds-2")));
    // simplified() turns tabs and line ends into single spaces, which joins the output of grep, ls
    // and echo into one string. The zero mask means no signal is ignored; descriptors 0 to 2 are
    // the standard streams and 3 is the directory ls has open.
    const QString text = shell.allText().simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("SigIgn: 0000000000000000 0 1 2 3 fds-2")))
        << text.toStdString();
}

TEST(SurfaceShell, CopyAndPasteGoThroughTheXClipboard) {
    ShellSurface shell;
    shell.run(QStringLiteral("echo copy-$((40+2))-me"));
    ASSERT_TRUE(shell.waitForText(QStringLiteral("copy-42-me")));
    const auto row = *shell.rowOf(QStringLiteral("copy-42-me"));
    const int start = static_cast<int>(shell.view_->engine()
                                           .lineText(shell.view_->engine().lineRow(row))
                                           .indexOf(QStringLiteral("copy-42-me")));
    // A double click selects a word, and the hyphens have to count as part of it for the whole
    // marker to be copied.
    QTest::mouseDClick(shell.view_, Qt::LeftButton, {}, shell.cellCentre(row, start + 1));
    QTest::keyClick(shell.view_, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    // The clipboard's owner is this process, which must keep answering while xclip asks.
    ASSERT_TRUE(
        testing::waitUntil([&] { return xclip.state() == QProcess::NotRunning; }, std::chrono::seconds(30)));
    EXPECT_EQ(xclip.readAllStandardOutput(), QByteArray("copy-42-me"));

    QProcess setter;
    setter.start(QStringLiteral("xclip"),
                 {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    setter.write("echo pasted-$((3*3))");
    // xclip reads its input to the end, so it takes the selection only once the channel is closed.
    setter.closeWriteChannel();
    ASSERT_TRUE(
        testing::waitUntil([&] { return setter.state() == QProcess::NotRunning; }, std::chrono::seconds(30)));
    // The end of xclip's first process doesn't mean that this application has noticed the
    // clipboard's new owner, so the text itself is awaited.
    ASSERT_TRUE(testing::waitUntil(
        [] { return QGuiApplication::clipboard()->text().startsWith(QStringLiteral("echo pasted")); }));
    QTest::keyClick(shell.view_, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // The pasted text has no line end, so Return is needed to run it.
    QTest::keyClick(shell.view_, Qt::Key_Return);
    EXPECT_TRUE(shell.waitForText(QStringLiteral("pasted-9")));
}

}  // namespace
}  // namespace brimvale
