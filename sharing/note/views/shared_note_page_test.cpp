#include "sharing/note/views/shared_note_page.h"

#include "sharing/note/views/shared_note_conflict_view.h"
#include "testing/support/wait_until.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class SharedNotePageTest : public ::testing::Test {
protected:
    SharedNotePageTest()
        : store_(dir_.filePath(QStringLiteral("note.json")), QStringLiteral("here")),
          session_(store_, [] { return std::int64_t{1'700'000'000'000}; }) {}

    QString label(QWidget& page, const char* name) {
        return page.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QPushButton* button(QWidget& page, const char* name) {
        return page.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    QTemporaryDir dir_;
    SharedNoteStore store_;
    SharedNoteSession session_;
};

TEST_F(SharedNotePageTest, WithoutAPeerEverythingIsLocalAndTheCounterCountsBytes) {
    int connects = 0;
    SharedNotePage page(&session_, true, [&connects] { ++connects; });
    page.resize(640, 480);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(label(page, "sharedNoteTitle"), QStringLiteral("This device"));
    EXPECT_EQ(label(page, "sharedNoteConnectionLine"), QStringLiteral("Not connected · Saved locally"));
    EXPECT_EQ(label(page, "sharedNoteFooter"), QStringLiteral("Saved on this device"));
    EXPECT_EQ(label(page, "sharedNoteSize"), QStringLiteral("0.0 / 128 KB"));
    EXPECT_TRUE(page.findChild<QLabel*>(QStringLiteral("sharedNotePlaceholder"))->isVisible());
    EXPECT_FALSE(button(page, "sharedNoteClear")->isEnabled());
    QTest::mouseClick(button(page, "sharedNoteConnect"), Qt::LeftButton);
    EXPECT_EQ(connects, 1);

    ASSERT_TRUE(session_.applyEdit(QString(768, QChar(0x00e9))));  // 1,536 bytes
    EXPECT_EQ(label(page, "sharedNoteSize"), QStringLiteral("1.5 / 128 KB"));
    EXPECT_TRUE(button(page, "sharedNoteClear")->isEnabled());
    EXPECT_FALSE(page.findChild<QLabel*>(QStringLiteral("sharedNotePlaceholder"))->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.grab().save(QStringLiteral("shared-note-page.png")));
}

TEST_F(SharedNotePageTest, ClearAsksFirstAndForgetsTheQuestionWhenTheTextChanges) {
    ASSERT_TRUE(session_.applyEdit(QStringLiteral("to be cleared")));
    SharedNotePage page(&session_, true);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QString asked = page.revisionKey();
    page.requestClear();
    EXPECT_EQ(page.clearConfirmation(),
              QStringLiteral("This clears the saved shared clipboard text on this device."));
    ASSERT_TRUE(session_.applyEdit(QStringLiteral("changed meanwhile")));
    EXPECT_TRUE(page.clearConfirmation().isEmpty());
    page.confirmClear(asked);
    EXPECT_EQ(session_.document().text, QStringLiteral("changed meanwhile"));

    page.requestClear();
    auto* confirm = page.findChild<QPushButton*>(QStringLiteral("sharedNoteConfirmClear"));
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(session_.document().text, QString());
}

TEST_F(SharedNotePageTest, APeerWithoutTheFeatureAndAConflictShowWhatTheyMean) {
    SharedNotePage page(&session_, true, [] {});
    page.resize(640, 520);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    session_.start(QStringLiteral("Old Laptop"), false, false, nullptr);
    EXPECT_EQ(label(page, "sharedNoteTitle"), QStringLiteral("Old Laptop"));
    EXPECT_EQ(label(page, "sharedNoteConnectionLine"),
              QStringLiteral("Update Brimvale on the other device to sync Shared Clipboard."));
    EXPECT_FALSE(button(page, "sharedNoteConnect")->isVisible());

    // A conflict: the other device's version arrives while both changed since they last agreed.
    store_.save(QStringLiteral("here"), 1);
    store_.setSyncedRevision(QStringLiteral("0::none"));
    session_.start(QStringLiteral("Studio"), true, true, [](const SharedNoteWire&) {});
    ASSERT_EQ(session_.state(), SharedNoteSession::State::syncing);
    SharedNoteWire theirs{QStringLiteral("initial"),
                          QStringLiteral("t"),
                          7,
                          QStringLiteral("there"),
                          2,
                          5,
                          sharedNoteDigest(QStringLiteral("there")),
                          0,
                          QStringLiteral("dGhlcmU="),
                          {},
                          {},
                          {}};
    session_.receive(theirs);
    ASSERT_EQ(session_.state(), SharedNoteSession::State::conflict);
    EXPECT_NE(page.findChild<SharedNoteConflictView*>(), nullptr);
    EXPECT_EQ(label(page, "sharedNoteFooter"), QStringLiteral("Choose version"));
    EXPECT_FALSE(button(page, "sharedNoteCopy")->isEnabled());
    QCoreApplication::processEvents();  // let the layouts take the new texts
    EXPECT_TRUE(page.grab().save(QStringLiteral("shared-note-page-conflict.png")));
    QTest::mouseClick(button(page, "sharedNoteKeepRemote"), Qt::LeftButton);
    EXPECT_EQ(session_.document().text, QStringLiteral("there"));
    EXPECT_EQ(label(page, "sharedNoteFooter"), QStringLiteral("Updated from Studio"));
}

}  // namespace
}  // namespace brimvale
