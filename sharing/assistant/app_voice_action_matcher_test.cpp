/*
 * Runs the voice matcher through tables of labels with the operation expected from them, then
 * checks its normalizing, its app lookup and its test for voice mode controls. The last test does
 * the same for AppApprovalGroup, which reads approval and denial labels. In the tables a missing
 * expected value means that the labels must give no operation, and a failing case prints its
 * labels joined by a bar.
 */
#include "sharing/assistant/app_voice_action_matcher.h"

#include "sharing/assistant/app_approval_group.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;
using Application = AppVoiceActionMatcher::Application;

TEST(AppVoiceActionMatcher, PhraseTablesInEnglishAndChinese) {
    struct Case {
        QStringList labels;
        Application application;
        bool stopEndsVoiceChat;
        std::optional<Operation> expected;
    };
    // Some cases work in pairs. "Stop" ends a voice chat only for claude and only with the flag
    // set, and "Start Voice mode" is known to chatGPT and antigravity but not to claude. The
    // Chinese and English stop labels together name one operation, so they still give an answer,
    // while an empty label and "Send" add nothing.
    const Case cases[] = {
        {{QStringLiteral("Dictate")}, Application::claude, false, Operation::startDictation},
        {{QStringLiteral("Dictate"), QStringLiteral("Stop dictation")}, Application::claude, false, std::nullopt},
        {{QStringLiteral("Stop")}, Application::claude, true, Operation::endVoiceChat},
        {{QStringLiteral(" sTOP ")}, Application::claude, true, Operation::endVoiceChat},
        {{QStringLiteral("Stop")}, Application::claude, false, std::nullopt},
        {{QStringLiteral("Stop")}, Application::chatGPT, true, std::nullopt},
        {{QStringLiteral("START NEW VOICE CHAT")}, Application::chatGPT, false, Operation::startVoiceChat},
        {{QStringLiteral("Start Voice mode")}, Application::antigravity, false, Operation::startVoiceChat},
        {{QStringLiteral("Start Voice mode")}, Application::chatGPT, false, Operation::startVoiceChat},
        {{QStringLiteral("Start Voice mode")}, Application::claude, false, std::nullopt},
        {{QStringLiteral("Start-Voice_MODE ")}, Application::chatGPT, false, Operation::startVoiceChat},
        {{QStringLiteral("开始听写")}, Application::chatGPT, false, Operation::startDictation},
        {{QStringLiteral("結束語音聊天")}, Application::chatGPT, false, Operation::endVoiceChat},
        {{QStringLiteral("停止听写"), QStringLiteral("Stop dictation")}, Application::chatGPT, false, Operation::stopDictation},
        {{QStringLiteral("Record Audio")}, Application::antigravity, false, Operation::startDictation},
        {{QString(), QStringLiteral("Send")}, Application::chatGPT, false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppVoiceActionMatcher::operation(c.labels, c.application, c.stopEndsVoiceChat), c.expected)
            << c.labels.join(QLatin1Char('|')).toStdString();
    }
}

TEST(AppVoiceActionMatcher, DiacriticsAndCaseFoldAndVoiceModeControlsNeedBothKinds) {
    // Covers the folding steps at once: outer spaces go, the tab counts as white space, both
    // accents are dropped and capitals become lower case.
    EXPECT_EQ(AppVoiceActionMatcher::normalize(QStringLiteral("  Ďictáte\tNOW ")), QStringLiteral("dictate now"));
    EXPECT_TRUE(AppVoiceActionMatcher::hasVoiceModeControls({QStringLiteral("Turn off microphone"), QStringLiteral("Audio settings")}));
    // The microphone toggle alone is not enough without the audio settings label.
    EXPECT_FALSE(AppVoiceActionMatcher::hasVoiceModeControls({QStringLiteral("Turn off microphone")}));
    EXPECT_EQ(AppVoiceActionMatcher::application(QStringLiteral("com.openai.codex")), Application::chatGPT);
    EXPECT_EQ(AppVoiceActionMatcher::application(QStringLiteral("org.gnome.gedit")), std::nullopt);
}

TEST(AppApprovalGroup, LabelsNameApprovalsAndDenials) {
    struct Case {
        QStringList labels;
        std::optional<Operation> expected;
    };
    // A trailing return sign or the word "return" does not hide the phrase before it, and case and
    // extra spaces do not matter. "Allow" beside "Always allow" names two operations and so gives
    // none. "Deny" names no operation here; denials are asked about separately below.
    const Case cases[] = {
        {{QStringLiteral("ALLOW   ONCE")}, Operation::allowOnce},
        {{QStringLiteral("  Allow once  ")}, Operation::allowOnce},
        {{QStringLiteral("Allow once ↵")}, Operation::allowOnce},
        {{QStringLiteral("Allow once return")}, Operation::allowOnce},
        {{QStringLiteral("Allow")}, Operation::allow},
        {{QStringLiteral("Allow"), QStringLiteral("Always allow")}, std::nullopt},
        {{QStringLiteral("始終允許")}, Operation::allowAlways},
        {{QStringLiteral("授权选项")}, Operation::approvalOptions},
        {{QStringLiteral("Allow low-risk tools")}, Operation::allowLowRiskTools},
        {{QStringLiteral("Deny")}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppApprovalGroup::operation(c.labels), c.expected) << c.labels.join(QLatin1Char('|')).toStdString();
    }
    // The curly and the straight apostrophe must both be recognised.
    EXPECT_TRUE(AppApprovalGroup::containsDenyLabel({QStringLiteral("DON’T ALLOW")}));
    EXPECT_TRUE(AppApprovalGroup::containsDenyLabel({QStringLiteral("Don't allow")}));
    EXPECT_TRUE(AppApprovalGroup::containsDenyLabel({QStringLiteral("拒絕")}));
    EXPECT_FALSE(AppApprovalGroup::containsDenyLabel({QStringLiteral("Allow")}));
}

}  // namespace
}  // namespace brimvale
