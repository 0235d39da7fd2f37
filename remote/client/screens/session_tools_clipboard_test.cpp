#include "remote/client/screens/session_tools_view.h"

#include "foundation/controls/clipboard_controls.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "remote/client/screens/screen_shots.h"
#include "sharing/clipboard/clipboard_section.h"
#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(SessionToolsClipboard, TheToolsShowTheSessionsClipboardRowsOnce) {
    FakePasteboard board;
    TextClipboard text(TextClipboard::hooksFor(board));
    DesktopClipboard desktop(DesktopClipboard::hooksFor(board), &DesktopClipboard::Clock::now, false);
    text.start([](const TolmMessage&) {}, QStringLiteral("Studio"));
    desktop.start(true, [](const TolmMessage&) {}, [](const QStringList&, const QString&, std::function<void()> done) { done(); },
                  QStringLiteral("Studio"));

    SessionToolsView tools({}, nullptr, nullptr);
    EXPECT_EQ(tools.clipboardSection(), nullptr) << "no rows without the session's clipboards";
    tools.addClipboard(text, &desktop);
    ClipboardSection* section = tools.clipboardSection();
    ASSERT_NE(section, nullptr);
    tools.addClipboard(text, &desktop);
    EXPECT_EQ(tools.findChildren<ClipboardSection*>().size(), 1);
    tools.setFixedWidth(260);
    tools.resize(260, 420);
    tools.show();
    EXPECT_TRUE(section->isVisible());
    EXPECT_TRUE(section->controls()->sendButton()->isEnabled());
    EXPECT_EQ(section->controls()->statusShown(), text.status());
    EXPECT_TRUE(section->prompt()->isHidden()) << "nothing waits for an answer yet";
    // Below the stream buttons, above the closing stretch.
    auto* restore = tools.findChild<QPushButton*>(QStringLiteral("restoreWindows"));
    ASSERT_NE(restore, nullptr);
    EXPECT_GT(section->geometry().top(), restore->geometry().bottom());
    session_screens_test::saveShot(tools, QStringLiteral("session-tools-clipboard"));

    text.stop();
    desktop.stop();
    EXPECT_FALSE(section->controls()->sendButton()->isEnabled());
}

}  // namespace
}  // namespace brimvale
