#include "sharing/input/capture/input_sharing_shortcuts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

constexpr std::uint64_t kShift = InputSharingShortcut::kShift;
constexpr std::uint64_t kControl = InputSharingShortcut::kControl;
constexpr std::uint64_t kOption = InputSharingShortcut::kOption;
constexpr std::uint64_t kCommand = InputSharingShortcut::kCommand;

TEST(InputSharingShortcuts, TheRulesForOneShortcut) {
    struct Case {
        const char* name;
        InputSharingShortcut shortcut;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"plain letter", {0, 0, QStringLiteral("A")}, false},
        {"shift letter", {0, kShift, QStringLiteral("A")}, false},
        {"F5 alone", {96, 0, QStringLiteral("F5")}, true},
        {"shift F5", {96, kShift, QStringLiteral("F5")}, true},
        {"option 3", {20, kOption, QStringLiteral("3")}, true},
        {"control option escape", {53, kControl | kOption, QStringLiteral("⎋")}, false},
        {"command escape", {53, kCommand, QStringLiteral("⎋")}, true},
        {"modifier key", {55, kOption, QStringLiteral("Cmd")}, false},
        {"caps lock", {57, kOption, QStringLiteral("Caps")}, false},
        {"code above 127", {128, kOption, QStringLiteral("X")}, false},
        {"foreign flag", {20, kOption | 0x800000, QStringLiteral("3")}, false},
        {"13-character name", {20, kOption, QStringLiteral("ABCDEFGHIJKLM")}, false},
        {"12-character name", {20, kOption, QStringLiteral("ABCDEFGHIJKL")}, true},
        {"empty name", {20, kOption, QString()}, false},
        {"control character", {20, kOption, QStringLiteral("3\n")}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shortcut.isAllowed(), c.allowed) << c.name;
    }
}

TEST(InputSharingShortcuts, SettingRefusesTakenCombinationsAndTargetsBeyondTheList) {
    InputSharingShortcuts shortcuts;
    const InputSharingShortcut thisComputer = shortcuts.controller;
    EXPECT_FALSE(shortcuts.set(thisComputer, InputSharingTarget::receiverDisplay(0)));
    EXPECT_TRUE(shortcuts.set(shortcuts.receiver, InputSharingTarget::receiverDisplay(0)));
    // With no further display there are only the two targets.
    EXPECT_FALSE(shortcuts.set({96, 0, QStringLiteral("F5")}, InputSharingTarget::receiverDisplay(2)));
    EXPECT_FALSE(shortcuts.set({96, 0, QStringLiteral("F5")}, InputSharingTarget::receiverDisplay(1)));
    EXPECT_EQ(shortcuts, InputSharingShortcuts());
}

TEST(InputSharingShortcuts, FurtherDisplaysTakeTheNextFreeDefaults) {
    InputSharingShortcuts shortcuts;
    ASSERT_TRUE(shortcuts.set({20, kOption, QStringLiteral("3")}, InputSharingTarget::receiverDisplay(0)));
    shortcuts.extendAdditionalDisplays(3);
    ASSERT_EQ(shortcuts.additionalDisplays.size(), 2u);
    EXPECT_EQ(shortcuts.additionalDisplays[0]->keyName, QStringLiteral("4"));
    EXPECT_EQ(shortcuts.additionalDisplays[1]->keyName, QStringLiteral("5"));
    // The list runs out at Alt+0; later displays get none, and at most 63 entries exist.
    shortcuts.extendAdditionalDisplays(100);
    EXPECT_EQ(shortcuts.additionalDisplays.size(), 63u);
    EXPECT_FALSE(shortcuts.additionalDisplays.back().has_value());
    EXPECT_TRUE(shortcuts.isValid());

}

TEST(InputSharingShortcuts, MatchingTriesThisComputerFirstAndOnlyPresentSlots) {
    InputSharingShortcuts shortcuts;
    shortcuts.extendAdditionalDisplays(2);
    InputEventFields press;
    press.type = InputSharingMessage::keyDown;
    press.keyCode = 20;
    press.flags = kOption | 0x20;  // a device bit beside the family bit
    EXPECT_EQ(shortcuts.match(press, {0, 1}), InputSharingTarget::receiverDisplay(1));
    EXPECT_FALSE(shortcuts.match(press, {0}));
    press.keyCode = 18;
    EXPECT_EQ(shortcuts.match(press, {}), InputSharingTarget{});
    press.flags = kOption | kShift;
    EXPECT_FALSE(shortcuts.match(press, {0, 1}));
}

TEST(InputSharingShortcuts, TextsAndRows) {
    InputSharingShortcuts shortcuts;
    EXPECT_EQ(shortcuts.controller.displayText(), QStringLiteral("Alt+1"));
    EXPECT_EQ((InputSharingShortcut{96, kCommand | kShift | kControl, QStringLiteral("F5")}.displayText()),
              QStringLiteral("Ctrl+Shift+Super+F5"));
    shortcuts.extendAdditionalDisplays(3);
    const auto rows = shortcuts.rows(std::set<int>{0, 1});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows[0].isOffline);
    EXPECT_FALSE(rows[2].isOffline);
    EXPECT_TRUE(rows[3].isOffline);
    EXPECT_FALSE(shortcuts.rows(std::nullopt)[3].isOffline);
}

TEST(InputSharingShortcuts, StoredJsonLoadsAndBadOrLegacyValuesFallBack) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    InputSharingShortcuts changed;
    changed.extendAdditionalDisplays(2);
    ASSERT_TRUE(changed.set({96, 0, QStringLiteral("F5")}, InputSharingTarget{}));
    changed.save(defaults);
    EXPECT_EQ(InputSharingShortcuts::load(defaults), changed);

    struct Case {
        const char* name;
        QByteArray stored;
        std::optional<QByteArray> legacy;
        InputSharingShortcut receiver;
        std::size_t additional;
    };
    const InputSharingShortcut option2{19, kOption, QStringLiteral("2")};
    const QByteArray tooMany = [] {
        QByteArray list = "[";
        for (int i = 0; i < 64; ++i) {
            list += i == 0 ? "null" : ",null";
        }
        return R"({"controller":{"keyCode":18,"flags":524288,"keyName":"1"},)"
               R"("receiver":{"keyCode":19,"flags":524288,"keyName":"2"},"additionalDisplays":)" +
               list + "]}";
    }();
    const std::vector<Case> cases = {
        {"no additional key",
         R"({"controller":{"keyCode":18,"flags":524288,"keyName":"1"},"receiver":{"keyCode":96,"flags":0,"keyName":"F5"}})",
         std::nullopt,
         {96, 0, QStringLiteral("F5")},
         0},
        {"64 additional entries", tooMany, std::nullopt, option2, 0},
        {"damaged", "{not json", std::nullopt, option2, 0},
        {"legacy old default", "", QByteArray(R"({"keyCode":46,"flags":786432,"keyName":"M"})"), option2, 0},
        {"legacy F6", "", QByteArray(R"({"keyCode":97,"flags":0,"keyName":"F6"})"), {97, 0, QStringLiteral("F6")}, 0},
    };
    for (const auto& c : cases) {
        QTemporaryDir caseFolder;
        UserDefaults caseDefaults(caseFolder.filePath(QStringLiteral("defaults.ini")));
        if (!c.stored.isEmpty()) {
            caseDefaults.setData(InputSharingShortcuts::kKey, c.stored);
        }
        if (c.legacy) {
            caseDefaults.setData(InputSharingShortcuts::kLegacyKey, *c.legacy);
        }
        const auto loaded = InputSharingShortcuts::load(caseDefaults);
        EXPECT_EQ(loaded.receiver, c.receiver) << c.name;
        EXPECT_EQ(loaded.additionalDisplays.size(), c.additional) << c.name;
        // Loading writes nothing back.
        EXPECT_EQ(caseDefaults.dataValue(InputSharingShortcuts::kKey), c.stored) << c.name;
    }
}

}  // namespace
}  // namespace brimvale
