#include "foundation/controls/clipboard_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ClipboardControlsTest, WithoutAClipboardNothingIsShown) {
    ClipboardControls controls(std::nullopt);
    EXPECT_TRUE(controls.isHidden());
    EXPECT_EQ(controls.sendButton(), nullptr);
}

TEST(ClipboardControlsTest, TheButtonsDriveTheClipboardOnlyWhileItIsAvailable) {
    bool available = false;
    bool automatic = false;
    int sent = 0;
    int requested = 0;
    ClipboardControls controls(ClipboardControls::Clipboard{
        .available = [&] { return available; },
        .status = [] { return QStringLiteral("Shares text only, without images or files."); },
        .automatic = [&] { return automatic; },
        .setAutomatic = [&](bool on) { automatic = on; },
        .sendLocalText = [&] { ++sent; },
        .requestRemoteText = [&] { ++requested; }});
    EXPECT_FALSE(controls.sendButton()->isEnabled());
    EXPECT_TRUE(controls.statusShown().isEmpty());

    available = true;
    controls.refresh();
    EXPECT_EQ(controls.statusShown(), QStringLiteral("Shares text only, without images or files."));
    controls.sendButton()->click();
    controls.getButton()->click();
    controls.automaticSwitch()->click();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(requested, 1);
    EXPECT_TRUE(automatic);

    // The clipboard turning automatic mode off (its session ended) shows at the next refresh.
    automatic = false;
    controls.refresh();
    EXPECT_FALSE(controls.automaticSwitch()->isChecked());
}

}  // namespace
}  // namespace brimvale
