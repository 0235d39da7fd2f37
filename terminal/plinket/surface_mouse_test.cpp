/*
 * Drives a shown surface view with synthetic mouse and wheel events and checks what comes out: the
 * engine's viewport and selection, the primary selection of the clipboard, and the bytes written
 * towards the shell. A test builds its own MouseWindow, feeds output to set the scene, sends
 * events at cell centres and compares. Bytes collected in the window's buffer tell a gesture
 * reported to the program from one the view handled itself. The last test counts paints instead.
 */
#include "terminal/plinket/surface_container_view.h"

#include "testing/support/wait_until.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

struct MouseWindow {
    MouseWindow() : view(&controller) {
        controller.onTransportWrite = [this](const QByteArray& bytes) { sent += bytes; };
        view.resize(500, 300);
        view.show();
        // Waits until the window is really on screen, so that the view has its size before a test
        // computes positions in it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Rows and columns count from 0, and the result is x, then y. With cells of 8 by 16 pixels,
    // row 0 and column 4 give x = 4 + 32 + 4 = 40 and y = 4 + 0 + 8 = 12.
    QPoint cellCenter(int row, int column) const {
        const SurfaceMetrics& m = view.metrics();
        return {SurfaceMetrics::kPadding + column * m.cellWidth + m.cellWidth / 2,
                SurfaceMetrics::kPadding + row * m.cellHeight + m.cellHeight / 2};
    }
    // Callers fill one of the two deltas and leave the other null: pixels for a touchpad, angle
    // for a wheel, where 120 is one notch. sendEvent delivers at once, so the result can be
    // checked on return.
    void wheel(QPoint pixels, QPoint angle) {
        const QPointF at = cellCenter(1, 1);
        QWheelEvent event(at, view.mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &event);
    }
    // Far more lines than a view 300 pixels high shows at the default font; without history above
    // the screen the viewport could not move.
    void fillScrollback() {
        QByteArray lines;
        for (int i = 0; i < 200; ++i) {
            lines += "line " + QByteArray::number(i) + "\r\n";
        }
        view.feedOutput(lines);
    }
    // Declared before the view because members are built in this order and the view is given its
    // address; it also outlives the view on destruction.
    PlinketTerminalController controller;
    SurfaceContainerView view;
    QByteArray sent;
};

TEST(SurfaceMouse, SmallWheelStepsAndTouchpadPixelsAddUpToLines) {
    MouseWindow window;
    window.fillScrollback();
    // A fine wheel sends a sixth of a notch at a time: six of them are one notch, three lines.
    for (int i = 0; i < 6; ++i) {
        // A step of 20 is worth half a line, so a view that threw fractions away would never
        // scroll here.
        window.wheel({}, {0, 20});
    }
    EXPECT_EQ(window.view.engine().viewportOffset(), 3);
    // A touchpad's pixels count double: one cell's height is two lines.
    const int cell = window.view.metrics().cellHeight;
    window.wheel({0, cell / 2}, {});
    window.wheel({0, cell / 2}, {});
    EXPECT_EQ(window.view.engine().viewportOffset(), 5);
    window.wheel({0, -cell}, {});
    EXPECT_EQ(window.view.engine().viewportOffset(), 3);
    EXPECT_TRUE(window.sent.isEmpty());
}

TEST(SurfaceMouse, DraggingSelectsIntoThePrimarySelection) {
    MouseWindow window;
    window.view.feedOutput("hello world\r\n");
    QTest::mousePress(&window.view, Qt::LeftButton, Qt::NoModifier, window.cellCenter(0, 0));
    // NoButton is the button that changed, LeftButton the one still held, which is how Qt reports
    // a drag rather than a click.
    QMouseEvent move(QEvent::MouseMove, window.cellCenter(0, 4),
                     window.view.mapToGlobal(window.cellCenter(0, 4)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&window.view, &move);
    QTest::mouseRelease(&window.view, Qt::LeftButton, Qt::NoModifier, window.cellCenter(0, 4));
    // The cell where the drag ends belongs to the selection: columns 0 to 4 are the five letters.
    EXPECT_EQ(window.view.engine().selectionText(), QStringLiteral("hello"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("hello"));
    EXPECT_TRUE(window.sent.isEmpty());
}

// However the cursor reached the last column (letters, a cursor movement, a tab), a wide
// character there goes on at the start of the next row, and a copy of the two rows is one line.
TEST(SurfaceMouse, DraggingAcrossTheRowAWideCharacterWrappedToCopiesOneLine) {
    MouseWindow window;
    const QString wide = QStringLiteral("中文");
    for (const int width : {500, 360}) {
        window.view.resize(width, 300);
        const int inner = width - 2 * SurfaceMetrics::kPadding;
        // The row contents below depend on the column count, so the new grid must be in place
        // first. With cells 8 pixels wide, 500 gives 492 / 8 = 61 columns and 360 gives 44.
        ASSERT_TRUE(testing::waitUntil(
            [&] { return window.view.engine().columns() == inner / window.view.metrics().cellWidth; }));
        const int columns = window.view.engine().columns();
        // One cell stays free at the end of the row, too little for a wide character, which
        // therefore wraps.
        const QString letters(columns - 1, u'a');
        const QString nearlyFull(columns - 2, u'a');
        // After "ab" the cursor is at column 2; moving it columns - 3 further reaches the last
        // column, and the skipped cells are copied as spaces.
        const QString gap = QStringLiteral("ab") + QString(columns - 3, u' ');
        const struct {
            QByteArray bytes;
            QString copy;
            const char* why;
        } cases[] = {
            {letters.toUtf8(), letters, "letters up to the last column"},
            {"ab\x1b[" + QByteArray::number(columns - 3) + "C", gap, "cursor forward"},
            {"ab\x1b[1;" + QByteArray::number(columns) + "H", gap, "cursor position"},
            {nearlyFull.toUtf8() + "\t", nearlyFull + u' ', "a tab"},
        };
        for (const auto& c : cases) {
            // Clears the screen and homes the cursor, so that a case starts in row 0 whatever the
            // one before it left.
            window.view.feedOutput("\x1b[2J\x1b[H" + c.bytes + wide.toUtf8() + "\r\n");
            QTest::mousePress(&window.view, Qt::LeftButton, Qt::NoModifier, window.cellCenter(0, 0));
            // The two wide characters fill columns 0 to 3 of the second row, so the drag ends on
            // the last of them.
            QMouseEvent move(QEvent::MouseMove, window.cellCenter(1, 3),
                             window.view.mapToGlobal(window.cellCenter(1, 3)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(&window.view, &move);
            QTest::mouseRelease(&window.view, Qt::LeftButton, Qt::NoModifier, window.cellCenter(1, 3));
            EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection).toStdString(),
                      (c.copy + wide).toStdString())
                << c.why << " at " << columns << " columns";
        }
    }
}

TEST(SurfaceMouse, ProgramsThatAskGetClicksAndTheWheelReported) {
    MouseWindow window;
    window.view.feedOutput("\x1b[?1000h");
    QTest::mouseClick(&window.view, Qt::LeftButton, Qt::NoModifier, window.cellCenter(1, 2));
    // Press and release of button 1 at column 3, row 2, in the X10 form: 32 is added to each.
    EXPECT_EQ(window.sent, QByteArray("\x1b[M\x20\x23\x22\x1b[M\x23\x23\x22"));
    window.sent.clear();
    window.wheel({}, {0, 120});
    // One notch is three lines and gives three reports. Wheel up is button 64, sent as 64 + 32 =
    // 0x60, at column 2, row 2.
    EXPECT_EQ(window.sent, QByteArray("\x1b[M\x60\x22\x22").repeated(3));
    EXPECT_EQ(window.view.engine().viewportOffset(), 0);
    EXPECT_FALSE(window.view.engine().hasSelection());
}

// Not a mouse matter, but the same window: a flood of output handed over in many pieces is drawn
// at most once a frame, and its end is on screen.
TEST(SurfaceDrawing, OutputInManyPiecesIsDrawnAtMostOnceAFrame) {
    MouseWindow window;
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    // Lets the paints of showing the window pass before counting starts.
    QTest::qWait(50);
    window.view.installEventFilter(&counter);
    QElapsedTimer timer;
    timer.start();
    const int pieces = 200;
    for (int piece = 1; piece <= pieces; ++piece) {
        window.view.feedOutput("line " + QByteArray::number(piece) + "\r\n");
        // Gives the view a chance to paint after each piece; without it Qt would merge the updates
        // and the count would prove nothing.
        QCoreApplication::processEvents();
    }
    // One paint per 16 ms, plus two to spare: a run of 160 ms may paint 12 times for its 200
    // pieces.
    EXPECT_LE(counter.paints, timer.elapsed() / 16 + 2) << timer.elapsed() << " ms";
    const QString last = QStringLiteral("line %1").arg(pieces);
    EXPECT_TRUE(testing::waitUntil([&] { return window.view.visibleText().contains(last); }));
    const int before = counter.paints;
    EXPECT_TRUE(testing::waitUntil([&] { return counter.paints > before; }));
}

}  // namespace
}  // namespace brimvale
