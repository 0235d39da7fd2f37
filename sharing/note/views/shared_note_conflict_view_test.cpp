#include "sharing/note/views/shared_note_conflict_view.h"

#include "sharing/note/views/shared_note_conflict_card.h"
#include "sharing/note/views/shared_note_status.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/shown_window.h"
#include "testing/support/wait_until.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const SharedNoteDocument kLocal{QStringLiteral("# Plan\n- here, offline\n"), 4, QStringLiteral("here"), 0};
const SharedNoteDocument kRemote{QString(1536, QLatin1Char('r')), 5, QStringLiteral("there"),
                                 1'700'000'000'000};

// The view sized so that its card area gets exactly `area`.
void fit(SharedNoteConflictView& view, QSize area) {
    QWidget* cards = view.findChild<QWidget*>(QStringLiteral("sharedNoteConflictCards"));
    for (int round = 0; round < 4 && cards->size() != area; ++round) {
        ASSERT_TRUE(testing::resizeShownWindow(view, view.size() + area - cards->size()));
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(cards->size(), area);
}

QPushButton* button(QWidget& view, const char* name) {
    return view.findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST(SharedNoteConflictView, CardsSitSideBySideFrom560By260AndStackBelow) {
    SharedNoteConflictView view(kLocal, kRemote, QStringLiteral("Studio Workstation"));
    view.resize(700, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testing::kWindowSystemPatienceMs));
    struct Case {
        QSize area;
        bool sideBySide;
        const char* screenshot;
    };
    const Case cases[] = {
        {QSize(560, 260), true, "shared-note-conflict-side-by-side"},
        {QSize(559, 260), false, nullptr},
        {QSize(560, 259), false, "shared-note-conflict-stacked"},
        {QSize(800, 600), true, nullptr},
    };
    for (const Case& c : cases) {
        fit(view, c.area);
        EXPECT_EQ(view.sideBySide(), c.sideBySide) << c.area.width() << "x" << c.area.height();
        QWidget* local = view.findChild<QWidget*>(QStringLiteral("sharedNoteLocalCard"));
        QWidget* remote = view.findChild<QWidget*>(QStringLiteral("sharedNoteRemoteCard"));
        const QPoint localAt = local->mapTo(&view, QPoint(0, 0));
        const QPoint remoteAt = remote->mapTo(&view, QPoint(0, 0));
        if (c.sideBySide) {
            EXPECT_LT(localAt.x(), remoteAt.x());
            EXPECT_EQ(localAt.y(), remoteAt.y());
        } else {
            EXPECT_LT(localAt.y(), remoteAt.y());
        }
        if (c.screenshot != nullptr) {
            testing::keepScreenshot(view.grab().toImage(), QString::fromLatin1(c.screenshot));
        }
    }
}

TEST(SharedNoteConflictView, KeepButtonsChooseAndCopyButtonsCopyTheWholeVersion) {
    SharedNoteConflictView view(kLocal, kRemote, QStringLiteral("Studio"));
    view.resize(800, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testing::kWindowSystemPatienceMs));
    QSignalSpy keptLocal(&view, &SharedNoteConflictView::keepLocal);
    QSignalSpy keptRemote(&view, &SharedNoteConflictView::keepRemote);
    EXPECT_EQ(button(view, "sharedNoteKeepRemote")->text(), QStringLiteral("Keep Studio"));
    QTest::mouseClick(button(view, "sharedNoteKeepRemote"), Qt::LeftButton);
    EXPECT_EQ(keptRemote.count(), 1);
    EXPECT_EQ(keptLocal.count(), 0);
    QTest::mouseClick(button(view, "sharedNoteCopyLocal"), Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([] { return QGuiApplication::clipboard()->text() == kLocal.text; }));
}

TEST(SharedNoteConflictCard, DetailsShowSizeAndAKnownSaveTime) {
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(SharedNoteConflictCard::details(SharedNoteDocument{}, now), QStringLiteral("0.0 KB"));
    EXPECT_TRUE(SharedNoteConflictCard::details(kRemote, now).startsWith(QStringLiteral("1.5 KB · ")));
    const SharedNoteDocument future{QStringLiteral("x"), 1, QStringLiteral("a"),
                                    now.addDays(3).toMSecsSinceEpoch()};
    EXPECT_EQ(SharedNoteConflictCard::details(future, now),
              QStringLiteral("0.0 KB · ") + QLocale().toString(now.time(), QLocale::ShortFormat));
    EXPECT_EQ(SharedNoteConflictView::stackedTextMaximum(300), 160);
    EXPECT_EQ(SharedNoteConflictView::stackedTextMaximum(700), 250);
}

TEST(SharedNoteStatus, EachStateHasItsWord) {
    using State = SharedNoteSession::State;
    const std::pair<State, const char*> cases[] = {
        {State::disconnected, "Saved locally"}, {State::unsupported, "Update the other device"},
        {State::local, "Saved locally"},        {State::syncing, "Syncing…"},
        {State::conflict, "Choose version"},    {State::synced, "Synced"},
        {State::failed, "Sync failed"},
    };
    for (const auto& [state, word] : cases) {
        EXPECT_EQ(SharedNoteStatus::textKey(state), QString::fromUtf8(word));
    }
    EXPECT_EQ(SharedNoteStatus::color(State::disconnected), SharedNoteStatus::color(State::local));
    QTemporaryDir dir;
    SharedNoteStore store(dir.filePath(QStringLiteral("note.json")), QStringLiteral("here"));
    SharedNoteSession session(store, [] { return std::int64_t{1}; });
    SharedNoteStatus label(&session);
    EXPECT_EQ(label.text(), QStringLiteral("Saved locally"));
    session.start(QStringLiteral("Old"), false, false, nullptr);
    EXPECT_EQ(label.text(), QStringLiteral("Update the other device"));
}

}  // namespace
}  // namespace brimvale
