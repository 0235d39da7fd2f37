/*
 * Checks the lookup with the built-in table alone and again with setting entries on top, using a
 * settings file in a temporary home. The ids vary in case and suffix to exercise the normalising.
 */
#include "sharing/assistant/assistant_app_ids.h"

#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(AssistantAppIds, LinuxAppIdsNameTheAssistantsAndTheSettingWins) {
    testing::TemporaryHome home;
    UserDefaults defaults(home.path() + QStringLiteral("/defaults.ini"));
    EXPECT_EQ(AssistantAppIds::fromSettings(defaults).identifierFor({QStringLiteral("chatgpt"), QStringLiteral("ChatGPT")}),
              QStringLiteral("com.openai.chat"));
    EXPECT_EQ(AssistantAppIds().identifierFor({QStringLiteral("Claude.desktop")}), QStringLiteral("com.anthropic.claudefordesktop"));
    EXPECT_EQ(AssistantAppIds().identifierFor({QStringLiteral("gedit")}), QString());
    defaults.setStringList(QStringLiteral("assistantApps.appIds"),
                           {QStringLiteral("my-chat=com.openai.chat"), QStringLiteral("claude=none"), QStringLiteral("broken")});
    // The table is built once from the setting, so the entries are stored first. "broken" has no
    // "=" and is skipped, while "claude=none" replaces a built-in identifier.
    const AssistantAppIds ids = AssistantAppIds::fromSettings(defaults);
    EXPECT_EQ(ids.identifierFor({QStringLiteral("My-Chat")}), QStringLiteral("com.openai.chat"));
    EXPECT_EQ(ids.identifierFor({QStringLiteral("claude")}), QStringLiteral("none"));
}

}  // namespace
}  // namespace brimvale
