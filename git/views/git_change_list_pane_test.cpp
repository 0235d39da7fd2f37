#include "git/views/git_change_list_pane.h"

#include "foundation/keyboard/focus_ring.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using testing::waitUntil;

// The pointer put where a user's mouse would put it, through the X server.
bool pointerTo(QWidget* widget) {
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                         QString::number(at.y())}) == 0;
}

GitChangeListState changes(const std::vector<const char*>& paths) {
    GitChangeListState state;
    for (const char* path : paths) {
        state.lists.unstaged.push_back(
            GitChange{QString::fromUtf8(path), std::nullopt, QStringLiteral(" "), QStringLiteral("M")});
    }
    state.lists.unstagedCount = static_cast<std::int64_t>(paths.size());
    state.supportsDiscard = true;
    state.fileDiscardOffered = true;
    return state;
}

// The list beside another part of the window, on a desktop with a window manager; the pointer
// moved by the X server as a mouse would move it.
class GitChangeListPaneTest : public ::testing::Test {
protected:
    GitChangeListPaneTest() {
        window = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(window.get());
        pane = new GitChangeListPane;
        elsewhere = new QLabel(QStringLiteral("Preview"));
        elsewhere->setMinimumWidth(200);
        layout->addWidget(pane);
        layout->addWidget(elsewhere);
        pane->setState(changes({"README.md", "notes.txt", "todo.txt"}));
        window->resize(560, 420);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The pointer starts off the list, where the window system has seen it.
        EXPECT_TRUE(pointerTo(elsewhere));
        EXPECT_TRUE(waitUntil([&] { return elsewhere->underMouse(); }));
    }

    // The shown row of `path`: rows of an earlier state linger hidden until they are deleted.
    QWidget* row(const QString& path) const {
        for (QWidget* widget : pane->findChildren<QWidget*>(QStringLiteral("gitUnstagedRow:") + path)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    bool offersDiscard(const QString& path) const {
        QWidget* shown = row(path);
        if (shown == nullptr) {
            return false;
        }
        for (QWidget* discard : shown->findChildren<QWidget*>(QStringLiteral("gitDiscardFile"))) {
            if (discard->isVisible()) {
                return true;
            }
        }
        return false;
    }

    // The shown rows that show "Discard".
    QStringList discardShownOn() const {
        const QString prefix = QStringLiteral("gitUnstagedRow:");
        QStringList shown;
        for (const QWidget* widget : pane->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->objectName().startsWith(prefix) &&
                offersDiscard(widget->objectName().mid(prefix.size()))) {
                shown.append(widget->objectName().mid(prefix.size()));
            }
        }
        return shown;
    }

    // Waits until "Discard" shows on `path` alone (none at all for an empty one).
    ::testing::AssertionResult discardOnlyOn(const QString& path) const {
        const QStringList wanted = path.isEmpty() ? QStringList() : QStringList{path};
        if (waitUntil([&] { return discardShownOn() == wanted; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "Discard on [" << discardShownOn().join(u", ").toStdString() << "] with the pointer on "
               << (path.isEmpty() ? std::string("no row") : path.toStdString());
    }

    // A row asked to preview its file is selected at once, as the page selects it.
    void selectAsThePageDoes() {
        QObject::connect(pane, &GitChangeListPane::selectRequested, pane,
                         [this](const QString& path, bool staged) {
                             GitChangeListState state = pane->state();
                             state.selectedPath = path;
                             state.selectedStaged = staged;
                             pane->setState(state);
                         });
    }

    std::unique_ptr<QWidget> window;
    GitChangeListPane* pane = nullptr;
    QLabel* elsewhere = nullptr;
};

TEST_F(GitChangeListPaneTest, DiscardFollowsThePointerFromRowToRowAndLeavesWithIt) {
    ASSERT_TRUE(pointerTo(row(QStringLiteral("README.md"))));
    EXPECT_TRUE(discardOnlyOn(QStringLiteral("README.md")));
    ASSERT_TRUE(pointerTo(row(QStringLiteral("notes.txt"))));
    EXPECT_TRUE(discardOnlyOn(QStringLiteral("notes.txt")));
    ASSERT_TRUE(pointerTo(row(QStringLiteral("README.md"))));
    EXPECT_TRUE(discardOnlyOn(QStringLiteral("README.md")));
    ASSERT_TRUE(pointerTo(elsewhere));
    EXPECT_TRUE(discardOnlyOn(QString()));
    EXPECT_EQ(pane->hoveredUnstagedPath(), std::nullopt);
}

// New files come in (a refresh) while the pointer rests on a row: the row made anew under it
// offers Discard, and the pointer's next moves are followed.
TEST_F(GitChangeListPaneTest, RowsMadeAnewUnderARestingPointerKeepFollowingIt) {
    ASSERT_TRUE(pointerTo(row(QStringLiteral("notes.txt"))));
    ASSERT_TRUE(discardOnlyOn(QStringLiteral("notes.txt")));
    const QPointer<QWidget> before = row(QStringLiteral("notes.txt"));
    pane->setState(changes({"README.md", "notes.txt", "todo.txt", "zebra.txt"}));
    EXPECT_TRUE(discardOnlyOn(QStringLiteral("notes.txt")));
    EXPECT_NE(row(QStringLiteral("notes.txt")), before.data()) << "the row was not made anew";
    ASSERT_TRUE(pointerTo(row(QStringLiteral("todo.txt"))));
    EXPECT_TRUE(discardOnlyOn(QStringLiteral("todo.txt")));
    ASSERT_TRUE(pointerTo(elsewhere));
    EXPECT_TRUE(discardOnlyOn(QString()));
    // While Discard is not offered (no working-tree head known) no row shows it; once it is, the
    // row under the pointer does again.
    ASSERT_TRUE(pointerTo(row(QStringLiteral("README.md"))));
    ASSERT_TRUE(discardOnlyOn(QStringLiteral("README.md")));
    GitChangeListState held = pane->state();
    held.fileDiscardOffered = false;
    pane->setState(held);
    EXPECT_TRUE(discardOnlyOn(QString()));
    held.fileDiscardOffered = true;
    pane->setState(held);
    EXPECT_TRUE(discardOnlyOn(QStringLiteral("README.md")));
}

// Space on a row's name previews it; the keyboard stays on that name for the next key.
TEST_F(GitChangeListPaneTest, AFilePickedWithTheKeyboardKeepsTheKeyboard) {
    selectAsThePageDoes();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* open = row(QStringLiteral("notes.txt"))->findChild<QWidget*>(QStringLiteral("gitOpenChange"));
    open->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return open->hasFocus(); }));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("space")}),
              0);
    ASSERT_TRUE(waitUntil([&] { return pane->state().selectedPath == QStringLiteral("notes.txt"); }))
        << "Space did not pick the file";
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus != nullptr && row(QStringLiteral("notes.txt"))->isAncestorOf(focus))
        << "the keyboard is on " << (focus ? focus->objectName().toStdString() : std::string("nothing"));
}


// A file's name clicked with the mouse takes the keyboard (the next key goes on from it) but shows
// no focus mark; reached with the keyboard it shows one.
TEST_F(GitChangeListPaneTest, ANameClickedWithTheMouseShowsNoFocusMark) {
    FocusRing ring;
    selectAsThePageDoes();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* open = row(QStringLiteral("notes.txt"))->findChild<QWidget*>(QStringLiteral("gitOpenChange"));
    ASSERT_NE(open, nullptr);
    const QPoint at = open->mapToGlobal(open->rect().center());
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                            QString::number(at.y()), QStringLiteral("click"),
                                                            QStringLiteral("1")}),
              0);
    ASSERT_TRUE(waitUntil([&] { return pane->state().selectedPath == QStringLiteral("notes.txt"); }))
        << "the click did not pick the file";
    QWidget* name = QApplication::focusWidget();
    ASSERT_TRUE(name != nullptr && name->objectName() == u"gitOpenChange") << "the click took no focus";
    const QImage clicked = name->grab().toImage();
    name->clearFocus();
    const QImage plain = name->grab().toImage();
    EXPECT_EQ(clicked, plain) << "a focus mark stays where the mouse clicked";

    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift")}), 0);
    ASSERT_TRUE(waitUntil([] { return FocusRing::keyboardInUse(); }));
    name->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return name->hasFocus(); }));
    EXPECT_NE(name->grab().toImage(), plain) << "no focus mark for the keyboard";
}

}  // namespace
}  // namespace brimvale
