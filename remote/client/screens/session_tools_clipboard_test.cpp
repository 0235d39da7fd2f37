/*
 * Runs the session tools panel with real clipboard objects over a fake pasteboard and reads the
 * result from its widgets. The first test covers adding the clipboard rows, their place in the
 * panel and their state once the clipboards stop. The second carries one panel through a waiting
 * host copy, two languages, the answer to the prompt and two sends, so its steps build on each
 * other and their order matters.
 */
#include "remote/client/screens/session_tools_view.h"

#include "core/user_defaults.h"
#include "foundation/controls/clipboard_controls.h"
#include "platform/notifications/fake_desktop_notifications.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "remote/client/screens/screen_shots.h"
#include "sharing/assistant/local_approval_notifications.h"
#include "sharing/clipboard/clipboard_section.h"
#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"
#include "testing/support/cut_texts.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(SessionToolsClipboard, TheToolsShowTheSessionsClipboardRowsOnce) {
    // Both clipboards work on this one board. Board and clipboards are declared before the view,
    // so they are destroyed after it, as addClipboard requires.
    FakePasteboard board;
    TextClipboard text(TextClipboard::hooksFor(board));
    DesktopClipboard desktop(DesktopClipboard::hooksFor(board), &DesktopClipboard::Clock::now, false);
    text.start([](const TolmMessage&) {}, QStringLiteral("Studio"));
    // The third argument calls done at once, so no step that waits for that callback stays open
    // during the test.
    desktop.start(true, [](const TolmMessage&) {}, [](const QStringList&, const QString&, std::function<void()> done) { done(); },
                  QStringLiteral("Studio"));

    SessionToolsView tools({}, nullptr, nullptr);
    EXPECT_EQ(tools.clipboardSection(), nullptr) << "no rows without the session's clipboards";
    tools.addClipboard(text, &desktop);
    ClipboardSection* section = tools.clipboardSection();
    ASSERT_NE(section, nullptr);
    // The second call returns early because the view already holds a section; without that check
    // findChildren would count two.
    tools.addClipboard(text, &desktop);
    EXPECT_EQ(tools.findChildren<ClipboardSection*>().size(), 1);
    tools.setFixedWidth(260);
    tools.resize(260, 420);
    // isVisible() is true only when every ancestor is shown as well, so the panel has to be shown
    // before the next check.
    tools.show();
    EXPECT_TRUE(section->isVisible());
    EXPECT_TRUE(section->controls()->sendButton()->isEnabled());
    EXPECT_EQ(section->controls()->statusShown(), text.status());
    EXPECT_TRUE(section->prompt()->isHidden()) << "nothing waits for an answer yet";
    // Below the stream buttons, above the closing stretch.
    auto* restore = tools.findChild<QPushButton*>(QStringLiteral("restoreWindows"));
    ASSERT_NE(restore, nullptr);
    // The layout makes both widgets children of the same content widget, so their geometries share
    // one coordinate system and can be compared directly.
    EXPECT_GT(section->geometry().top(), restore->geometry().bottom());
    session_screens_test::saveShot(tools, QStringLiteral("session-tools-clipboard"));

    // The view is still alive here: its send button has to follow the clipboards when they stop,
    // with no call to the view.
    text.stop();
    desktop.stop();
    EXPECT_FALSE(section->controls()->sendButton()->isEnabled());
}

// The whole Tools panel of a session, its clipboard rows and approval setting included, switched
// live to Chinese while a copy from the host waits and the automatic switch is on: no English
// text is left, nothing is cut in the narrow panel, and the clipboard and the setting keep their
// state; back in English every text reads as before.
TEST(SessionToolsClipboard, TheToolsPanelFollowsALiveLanguageSwitchWholeAndKeepsItsState) {
    testing::TemporaryHome home;
    testing::TestLanguages language;
    language.use(AppLanguage::english);
    // The settings file lies in the temporary home, so the approval setting starts from its
    // default and the user's own settings stay untouched.
    UserDefaults defaults(home.path() + QStringLiteral("/defaults.ini"));
    FakeDesktopNotifications notices;
    LocalApprovalNotifications notifications(notices, defaults);
    FakePasteboard board;
    TextClipboard text(TextClipboard::hooksFor(board));
    DesktopClipboard desktop(DesktopClipboard::hooksFor(board), &DesktopClipboard::Clock::now, false);
    text.start([](const TolmMessage&) {}, QStringLiteral("Studio"));
    desktop.start(
        true, [](const TolmMessage&) {},
        [](const QStringList&, const QString&, std::function<void()> done) { done(); },
        QStringLiteral("Studio"));
    SessionToolsView tools({}, nullptr, nullptr, &notifications);
    tools.addClipboard(text, &desktop);
    tools.setFixedWidth(260);
    tools.resize(260, 640);
    tools.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));
    ClipboardSection* section = tools.clipboardSection();
    // A check box takes clicks only on its indicator and label, not on the empty space beside
    // them. In a wide row the centre may miss both, so the click goes 8 pixels from the left edge,
    // at half the height.
    QTest::mouseClick(section->controls()->automaticSwitch(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, section->controls()->automaticSwitch()->height() / 2));
    ASSERT_TRUE(text.automatic());
    // The host's copy arrives as its desktop clipboard sends it.
    desktop.receive(ClipboardWire{QStringLiteral("begin"), QStringLiteral("H1"), 5, {}, {}, {}, {}});
    desktop.receive(ClipboardWire{
        QStringLiteral("chunk"), QStringLiteral("H1"), {}, 0, QStringLiteral("aGVsbG8="), {}, {}});
    desktop.receive(
        ClipboardWire{QStringLiteral("commit"),
                      QStringLiteral("H1"),
                      {},
                      {},
                      {},
                      QStringLiteral("2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824"),
                      {}});
    ASSERT_FALSE(section->prompt()->isHidden());

    // Lists the button texts first and then the label texts, each in child order, so two calls can
    // be compared entry by entry. isVisibleTo(&tools) leaves out hidden rows but keeps those
    // scrolled out of view, so text below the fold is checked too. Empty labels are skipped; empty
    // buttons are not.
    const auto shownTexts = [&tools] {
        QStringList texts;
        for (const QAbstractButton* button : tools.findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(&tools)) {
                texts << button->text();
            }
        }
        for (const QLabel* label : tools.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&tools) && !label->text().isEmpty()) {
                texts << label->text();
            }
        }
        return texts;
    };
    // Taken while the host's copy waits, so the prompt is part of the list. The English texts are
    // compared with it again further down, before the prompt is answered.
    const QStringList english = shownTexts();
    ASSERT_TRUE(english.contains(QStringLiteral("Text from Studio – Copy?")))
        << english.join(u'|').toStdString();
    testing::keepScreenshot(tools.grab().toImage(), QStringLiteral("session-tools-clipboard-en"));

    language.use(AppLanguage::simplifiedChinese);
    // Polling lets the event loop run until the section has taken up the new language; the other
    // texts are read only after that.
    ASSERT_TRUE(testing::waitUntil([&] {
        return section->prompt()->text() == QStringLiteral("来自 Studio 的文本 – 要复制吗？");
    })) << section->prompt()->text().toStdString();
    const QStringList chinese = shownTexts();
    // Equal counts show that the switch neither dropped a text nor added one.
    EXPECT_EQ(chinese.size(), english.size());
    for (const QString& said : chinese) {
        // The device name and the unit stay in Latin letters in Chinese, so they are removed
        // first. "来自 Studio 的文本" then has no Latin letters left, while a forgotten "Send" would
        // match the pattern of two or more letters.
        const QString words = QString(said).remove(QStringLiteral("Studio")).remove(QStringLiteral("MB"));
        EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))))
            << said.toStdString();
    }
    // The new words are laid out by the layouts' own posted requests, which a loaded machine
    // delivers after the text changed: nothing is cut once they have run.
    QStringList cut;
    // The assignment inside the condition keeps the last result, so a timeout prints the texts
    // that were still cut.
    EXPECT_TRUE(testing::waitUntil([&] { return (cut = testing::cutTexts(tools)).isEmpty(); }))
        << cut.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(section->controls()->automaticSwitch()->isChecked());
    EXPECT_TRUE(notifications.enabled());
    EXPECT_FALSE(section->prompt()->isHidden()) << "the host's copy still waits";
    testing::keepScreenshot(tools.grab().toImage(), QStringLiteral("session-tools-clipboard-zh-Hans"));
    session_screens_test::saveShot(tools, QStringLiteral("session-tools-clipboard-zh-Hans"));

    // Send local text pressed, its sentence added, in a panel shorter than its rows (as in the
    // session window at its first size, with the audio and microphone rows too): every line
    // whole, no button pressed flat; what no longer fits scrolls.
    const auto faults = [&tools] {
        QStringList found = testing::cutTexts(tools);
        for (const QAbstractButton* button : tools.findChildren<QAbstractButton*>()) {
            // A layout short of room can press a button below the height it asks for without its
            // text counting as cut, so the height is compared with the size hint as well.
            if (button->isVisibleTo(&tools) && button->height() < button->sizeHint().height()) {
                found << QStringLiteral("flattened: ") + button->text();
            }
        }
        return found;
    };
    // An ASSERT inside this lambda returns from the lambda only, so after a failure in the first
    // call the test still goes on to the second language.
    const auto sendAndLook = [&](const QString& button, const QString& sent, const QString& shot) {
        tools.resize(260, 320);
        // Callers may switch the language just before this call; waiting for the button's new
        // label makes sure the click and the sentence belong to that language.
        ASSERT_TRUE(testing::waitUntil([&] { return section->controls()->sendButton()->text() == button; }));
        // Gives the send button a text to send. It replaces what the board held, which is why the
        // accepted "hello" is checked before the first call.
        board.writeText(QStringLiteral("a note"));
        QTest::mouseClick(section->controls()->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(testing::waitUntil([&] { return section->controls()->statusShown() == sent; }))
            << section->controls()->statusShown().toStdString();
        QStringList found;
        EXPECT_TRUE(testing::waitUntil([&] { return (found = faults()).isEmpty(); }))
            << found.join(QLatin1Char('\n')).toStdString();
        testing::keepScreenshot(tools.grab().toImage(), shot);
    };

    language.use(AppLanguage::english);
    ASSERT_TRUE(testing::waitUntil(
        [&] { return section->prompt()->text() == QStringLiteral("Text from Studio – Copy?"); }));
    // Compares order as well as wording, so a row that moved or kept a Chinese text fails here.
    EXPECT_EQ(shownTexts(), english);
    // Answered while the panel still has its full 640 pixels of height; sendAndLook shrinks it to
    // 320 afterwards.
    QTest::mouseClick(section->acceptButton(), Qt::LeftButton);
    EXPECT_EQ(board.readContent().text, QStringLiteral("hello"));

    sendAndLook(QStringLiteral("Send local text"), QStringLiteral("Text sent to the other device’s clipboard."),
                QStringLiteral("session-tools-sent-en"));
    language.use(AppLanguage::simplifiedChinese);
    sendAndLook(QStringLiteral("发送本机文本"), QStringLiteral("文本已发送到另一台设备的剪贴板。"),
                QStringLiteral("session-tools-sent-zh-Hans"));
}

}  // namespace
}  // namespace brimvale
