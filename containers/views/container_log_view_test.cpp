/*
 * Drives the log view with lines put straight into a session's pending buffer. The fixture's
 * feed() flushes them, passes the session's text and counters to display() and lets Qt process
 * events, after which the tests compare the document, the scroll bar and the first visible line.
 */
#include "containers/views/container_log_view.h"

#include "containers/backends/container_tool.h"
#include "containers/model/container_log_session.h"
#include "containers/tool/container_command_runner.h"
#include "containers/tool/container_process_registry.h"

#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

QStringList numbered(int from, int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        lines << QStringLiteral("log line %1").arg(from + i);
    }
    return lines;
}

class ContainerLogViewTest : public ::testing::Test {
protected:
    void feed(const QStringList& lines) {
        for (const QString& line : lines) {
            session_.pendingBuffer()->append(line);
        }
        session_.flush(session_.pendingBuffer());
        // Nothing connects the view to the session here, so the new text is handed over by hand.
        view_.display(session_.text(), session_.generation(), session_.trimmed());
        QCoreApplication::processEvents();
    }

    QString firstVisibleLine() const {
        return view_.cursorForPosition(QPoint(4, 4)).block().text();
    }

    ContainerLogSession session_{QStringLiteral("web"), makeContainerCommandTool(QStringLiteral("/bin/true")),
                                 std::make_shared<ContainerProcessRunner>()};
    ContainerLogView view_;
};

TEST_F(ContainerLogViewTest, ACutFromSevenToFiveThousandLinesKeepsTheReadingPlace) {
    view_.resize(700, 400);
    view_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    feed(numbered(0, 5990));
    EXPECT_EQ(view_.document()->blockCount(), 5990);
    // The reader scrolls up to line 3000 and reads there.
    view_.verticalScrollBar()->setValue(3000);
    QCoreApplication::processEvents();
    const QString reading = firstVisibleLine();
    EXPECT_EQ(reading, QStringLiteral("log line 3000"));
    feed(numbered(5990, 1010));  // 7,000 lines: cut back to the newest 5,000
    EXPECT_EQ(session_.lineCount(), 5000);
    EXPECT_EQ(view_.document()->blockCount(), 5000);
    EXPECT_EQ(view_.document()->toPlainText(), session_.text());
    EXPECT_EQ(firstVisibleLine(), reading);
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        view_.grab().save(QDir(QString::fromLocal8Bit(shot)).filePath("containers-log-view-cut.png"));
    }
}

TEST_F(ContainerLogViewTest, AReaderAtTheEndFollowsAndANewGenerationStartsAfresh) {
    view_.resize(700, 300);
    view_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    feed(numbered(0, 200));
    QScrollBar* bar = view_.verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    feed(numbered(200, 50));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(firstVisibleLine().isEmpty(), false);
    // After a restart the view must replace its text, not append to the 250 old lines. The
    // carriage return is shown as a space, which keeps the document at one block.
    session_.restart();
    session_.stop();
    feed({QStringLiteral("fresh\rline")});
    EXPECT_EQ(view_.document()->toPlainText(), QStringLiteral("fresh line"));
    EXPECT_EQ(view_.document()->blockCount(), 1);
}

}  // namespace
}  // namespace brimvale
