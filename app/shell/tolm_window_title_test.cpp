/*
 * Runs the observer inside real, never shown widgets and records what its callback receives.
 * Delivery is queued, so the tests pump the event loop, mostly through waitUntil, before they
 * check the recorded titles. Each observer is a child of a window on the stack, which deletes it.
 */
#include "app/shell/tolm_window_title.h"

#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

struct Recorder {
    QStringList titles;
    // The callback holds this recorder's address, so the recorder must stay in place and outlive
    // every delivery.
    std::function<void(const QString&)> sink() {
        return [this](const QString& title) { titles.append(title); };
    }
};

TEST(TolmWindowTitle, ReportsTheWindowsTitleAtOnceThroughTheEventLoop) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tasks"));
    Recorder recorder;
    auto* observer = new TolmWindowTitle(&window);
    // Setting the receiver after construction is early enough, because the first title is still
    // waiting in the queue.
    observer->setTitleChanged(recorder.sink());
    // Not from inside the construction: the loop hands it on.
    EXPECT_TRUE(recorder.titles.isEmpty());
    ASSERT_TRUE(brimvale::testing::waitUntil([&] { return !recorder.titles.isEmpty(); }));
    EXPECT_EQ(recorder.titles, QStringList{QStringLiteral("Tasks")});
}

TEST(TolmWindowTitle, SkipsEmptyTitlesAndRepeats) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brimvale"));
    Recorder recorder;
    auto* observer = new TolmWindowTitle(&window);
    observer->setTitleChanged(recorder.sink());
    for (const char* title : {"Tasks", "Tasks", "", "Git repositories"}) {
        window.setWindowTitle(QString::fromUtf8(title));
        // Running the loop after each change delivers the titles one by one; the initial
        // "Brimvale" comes out in the first pass, ahead of "Tasks".
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(brimvale::testing::waitUntil([&] { return recorder.titles.size() >= 3; }));
    // One more pass gives a surplus title the chance to show up before the exact comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.titles, (QStringList{QStringLiteral("Brimvale"), QStringLiteral("Tasks"),
                                            QStringLiteral("Git repositories")}));
}

TEST(TolmWindowTitle, FollowsTheWindowItMovesToAndLeavesTitlesAlone) {
    QWidget first;
    first.setWindowTitle(QStringLiteral("First"));
    QWidget second;
    second.setWindowTitle(QStringLiteral("Second"));
    Recorder recorder;
    auto* observer = new TolmWindowTitle(&first);
    observer->setTitleChanged(recorder.sink());
    ASSERT_TRUE(brimvale::testing::waitUntil([&] { return recorder.titles.size() == 1; }));
    // Reparenting raises the ParentChange event that moves the observer to the second window,
    // whose current title is then queued without any title change.
    observer->setParent(&second);
    ASSERT_TRUE(brimvale::testing::waitUntil([&] { return recorder.titles.size() == 2; }));
    EXPECT_EQ(recorder.titles.last(), QStringLiteral("Second"));
    EXPECT_EQ(observer->observedWindow(), &second);
    // The old window's changes no longer arrive.
    first.setWindowTitle(QStringLiteral("First again"));
    // Changed after the first window, so a title still arriving from there would be queued ahead
    // of this one and upset the count of three.
    second.setWindowTitle(QStringLiteral("Second again"));
    ASSERT_TRUE(brimvale::testing::waitUntil([&] { return recorder.titles.size() == 3; }));
    EXPECT_EQ(recorder.titles.last(), QStringLiteral("Second again"));
    EXPECT_EQ(first.windowTitle(), QStringLiteral("First again"));
}

TEST(TolmWindowTitle, TheNewestReceiverGetsTheTitles) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("One"));
    Recorder old;
    Recorder current;
    auto* observer = new TolmWindowTitle(&window);
    observer->setTitleChanged(old.sink());
    // Replaced before the loop runs: the queued title goes to whichever receiver is set at
    // delivery, so the old one gets nothing.
    observer->setTitleChanged(current.sink());
    ASSERT_TRUE(brimvale::testing::waitUntil([&] { return !current.titles.isEmpty(); }));
    EXPECT_TRUE(old.titles.isEmpty());
}

}  // namespace
}  // namespace brimvale
