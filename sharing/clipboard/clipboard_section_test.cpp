#include "sharing/clipboard/clipboard_section.h"

#include "foundation/controls/clipboard_controls.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The section over this side's clipboards, whose peer is a desktop clipboard of its own that
// the messages reach directly.
class ClipboardSectionTest : public ::testing::Test {
protected:
    ClipboardSectionTest()
        : text_(TextClipboard::hooksFor(board_)),
          desktop_(DesktopClipboard::hooksFor(board_), &DesktopClipboard::Clock::now, false),
          peer_(DesktopClipboard::hooksFor(peerBoard_), &DesktopClipboard::Clock::now, false) {
        const auto deliver = [](DesktopClipboard& to) {
            return [&to](const TolmMessage& message) { to.receive(*TolmMessage::decoded(message.encoded()).clipboard); };
        };
        const auto noUpload = [](const QStringList&, const QString&, std::function<void()> done) { done(); };
        desktop_.start(true, deliver(peer_), noUpload, QStringLiteral("Studio"));
        peer_.start(false, deliver(desktop_), noUpload, QStringLiteral("Desk"));
        text_.start([this](const TolmMessage& message) { textSent_.push_back(message.clipboard->op); },
                    QStringLiteral("Studio"));
    }

    FakePasteboard board_;
    FakePasteboard peerBoard_;
    TextClipboard text_;
    DesktopClipboard desktop_;
    DesktopClipboard peer_;
    QStringList textSent_;
};

TEST_F(ClipboardSectionTest, ACopyFromTheHostWaitsForTheUsersAnswer) {
    ClipboardSection section(text_, &desktop_);
    section.resize(260, section.sizeHint().height());
    section.show();
    EXPECT_TRUE(section.prompt()->isHidden());
    EXPECT_TRUE(section.acceptButton()->isHidden());

    peerBoard_.put({PasteboardContent::Kind::text, QStringLiteral("copied on the studio"), {}});
    peer_.poll();
    ASSERT_FALSE(section.prompt()->isHidden());
    EXPECT_EQ(section.prompt()->text(), QStringLiteral("Text from Studio – Copy?"));
    EXPECT_EQ(board_.readContent().kind, PasteboardContent::Kind::empty);
    // Saved for a look when asked for.
    if (const QByteArray folder = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !folder.isEmpty()) {
        EXPECT_TRUE(section.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("clipboard-section.png"))));
    }
    QTest::mouseClick(section.acceptButton(), Qt::LeftButton);
    EXPECT_EQ(board_.readContent().text, QStringLiteral("copied on the studio"));
    EXPECT_TRUE(section.prompt()->isHidden());

    // Declined, a later copy leaves this clipboard as it was.
    peerBoard_.put({PasteboardContent::Kind::text, QStringLiteral("not wanted"), {}});
    peer_.poll();
    ASSERT_FALSE(section.prompt()->isHidden());
    QTest::mouseClick(section.declineButton(), Qt::LeftButton);
    EXPECT_EQ(board_.readContent().text, QStringLiteral("copied on the studio"));
    EXPECT_TRUE(section.prompt()->isHidden());
}

TEST_F(ClipboardSectionTest, TheTextClipboardsButtonsFollowItsSession) {
    ClipboardSection section(text_, &desktop_);
    ClipboardControls& controls = *section.controls();
    ASSERT_TRUE(controls.sendButton()->isEnabled());
    board_.put({PasteboardContent::Kind::text, QStringLiteral("local words"), {}});
    QTest::mouseClick(controls.sendButton(), Qt::LeftButton);
    EXPECT_EQ(textSent_.value(0), QStringLiteral("begin"));
    QTest::mouseClick(controls.getButton(), Qt::LeftButton);
    EXPECT_EQ(textSent_.last(), QStringLiteral("read"));
    controls.automaticSwitch()->click();
    EXPECT_TRUE(text_.automatic());

    text_.stop();
    EXPECT_FALSE(controls.sendButton()->isEnabled()) << "the section follows the clipboard's end";
    EXPECT_FALSE(controls.getButton()->isEnabled());
}

}  // namespace
}  // namespace brimvale
