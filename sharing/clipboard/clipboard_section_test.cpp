#include "sharing/clipboard/clipboard_section.h"

#include "foundation/controls/clipboard_controls.h"
#include "foundation/controls/tolm_label.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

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

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

// With a copy from the host waiting and the automatic switch on, a live switch of the app
// language says the section's title, question, answers and the clipboard's status again; the
// question still waits, the switch stays on and the answer still copies.
TEST_F(ClipboardSectionTest, ALiveLanguageSwitchSaysTheSectionAgainAndKeepsTheQuestion) {
    testing::TemporaryHome home;
    testing::TestLanguages language;
    language.use(AppLanguage::english);
    ClipboardSection section(text_, &desktop_);
    section.resize(300, 260);
    section.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    QTest::mouseClick(section.controls()->sendButton(), Qt::LeftButton);  // nothing copied here yet
    QTest::mouseClick(section.controls()->automaticSwitch(), Qt::LeftButton);
    peerBoard_.put({PasteboardContent::Kind::text, QStringLiteral("copied on the studio"), {}});
    peer_.poll();
    ASSERT_FALSE(section.prompt()->isHidden());
    auto* title = section.findChild<TolmLabel*>();
    ASSERT_NE(title, nullptr);

    struct Case {
        AppLanguage::Value language;
        const char* title;
        const char* question;
        const char* accept;
        const char* decline;
        const char* status;
    };
    const Case cases[] = {
        {AppLanguage::simplifiedChinese, "剪贴板", "来自 Studio 的文本 – 要复制吗？", "复制", "以后再说",
         "本机剪贴板上没有文本。"},
        {AppLanguage::english, "Clipboard", "Text from Studio – Copy?", "Copy", "Not Now",
         "No text on this device’s clipboard."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AppLanguage(c.language).rawValue().toStdString());
        language.use(c.language);
        EXPECT_TRUE(testing::waitUntil([&] {
            return section.prompt()->text() == QString::fromUtf8(c.question);
        })) << section.prompt()->text().toStdString();
        EXPECT_EQ(title->shownText(), QString::fromUtf8(c.title));
        EXPECT_EQ(section.controls()->statusShown(), QString::fromUtf8(c.status));
        const std::pair<QWidget*, const char*> named[] = {{section.prompt(), c.question},
                                                          {section.acceptButton(), c.accept},
                                                          {section.declineButton(), c.decline}};
        for (const auto& [widget, name] : named) {
            EXPECT_EQ(accessibleName(widget), QString::fromUtf8(name));
        }
        EXPECT_FALSE(section.prompt()->isHidden()) << "the question still waits";
        EXPECT_TRUE(section.controls()->automaticSwitch()->isChecked());
        EXPECT_TRUE(text_.automatic());
        if (c.language == AppLanguage::simplifiedChinese) {
            testing::keepScreenshot(section.grab().toImage(), QStringLiteral("clipboard-section-zh-Hans"));
        }
    }
    QTest::mouseClick(section.acceptButton(), Qt::LeftButton);
    EXPECT_EQ(board_.readContent().text, QStringLiteral("copied on the studio"));
    EXPECT_TRUE(section.prompt()->isHidden());
}

// Each status the text clipboard can come to, its own sentences and those of a transfer that
// failed, shows in the app language and follows a live switch of it.
TEST_F(ClipboardSectionTest, EveryClipboardStatusFollowsTheAppLanguage) {
    testing::TemporaryHome home;
    testing::TestLanguages language;
    const auto answered = [this](const char* op) {
        return [this, op] {
            text_.receive(ClipboardWire{QString::fromLatin1(op), QStringLiteral("A1"), {}, {}, {}, {}, {}});
        };
    };
    struct Case {
        std::function<void()> reach;
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {
        {[] {}, "仅共享文本，不含图片或文件。", "Shares text only, without images or files."},
        {[this] { text_.sendLocalText(); }, "本机剪贴板上没有文本。", "No text on this device’s clipboard."},
        {[this] {
             board_.put({PasteboardContent::Kind::text, QStringLiteral("words"), {}});
             text_.sendLocalText();
         },
         "文本已发送到另一台设备的剪贴板。", "Text sent to the other device’s clipboard."},
        {[this] {
             board_.put(
                 {PasteboardContent::Kind::text, QString(kClipboardTextLimit + 1, QLatin1Char('x')), {}});
             text_.sendLocalText();
         },
         "剪贴板文本不能超过 1 MB。", "Clipboard text cannot exceed 1 MB."},
        {[this] { text_.requestRemoteText(); }, "正在获取远程剪贴板…", "Getting remote clipboard…"},
        {answered("unavailable"), "请在另一台设备上点按“发送本机文本”。",
         "Tap Send local text on the other device."},
        {answered("empty"), "另一台设备的剪贴板上没有文本。", "No text on the other device’s clipboard."},
        {answered("oversize"), "远程剪贴板超过 1 MB。请复制较小的部分。",
         "The remote clipboard exceeds 1 MB. Copy smaller sections."},
        {[this] {
             text_.receive(ClipboardWire{
                 QStringLiteral("commit"), QStringLiteral("A2"), {}, {}, {}, QStringLiteral("00"), {}});
         },
         "剪贴板文本校验失败。请重试。", "Clipboard text verification failed. Try again."},
    };
    ClipboardSection section(text_, &desktop_);
    section.resize(300, 260);
    section.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        language.use(AppLanguage::simplifiedChinese);
        c.reach();
        EXPECT_TRUE(testing::waitUntil([&] {
            return section.controls()->statusShown() == QString::fromUtf8(c.chinese);
        })) << section.controls()->statusShown().toStdString();
        language.use(AppLanguage::english);
        EXPECT_TRUE(testing::waitUntil([&] {
            return section.controls()->statusShown() == QString::fromUtf8(c.english);
        })) << section.controls()->statusShown().toStdString();
    }
}

}  // namespace
}  // namespace brimvale
