#include "utilities/model/capture_target.h"
#include "utilities/model/recording_types.h"
#include "utilities/model/utility_capture_item.h"
#include "utilities/model/utility_shortcut.h"

#include "core/json_error.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Json = nlohmann::json;

TEST(UtilityShortcutText, ShowsModifierSymbolsInTheirFixedOrderThenTheKey) {
    struct Case {
        UtilityShortcut shortcut;
        const char* text;
    };
    const Case cases[] = {
        {{0, QStringLiteral("a"), 0x100 | 0x200 | 0x800 | 0x1000, true}, "Ctrl+Alt+Shift+Super+A"},
        {{23, QStringLiteral("5"), 0x200 | 0x100, true}, "Shift+Super+5"},
        {{21, QStringLiteral("4"), 0x1900, false}, "Ctrl+Alt+Super+4"},
        {{0, QString(), 0x1900, true}, "Not Set"},
        {{0, QString(), 0, false}, "Not Set"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shortcut.displayText(), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(UtilityShortcutText, DefaultsReadAsTheirKeysAndPauseHasNone) {
    const char* expected[] = {"Ctrl+Alt+Super+4", "Ctrl+Alt+Super+3", "Ctrl+Alt+Super+5", "Ctrl+Alt+Super+6", "Not Set"};
    for (std::size_t i = 0; i < kUtilityShortcutActions.size(); ++i) {
        EXPECT_EQ(defaultShortcut(kUtilityShortcutActions[i]).displayText(), QString::fromUtf8(expected[i]));
    }
    EXPECT_FALSE(defaultShortcut(UtilityShortcutAction::recordingPauseResume).enabled);
    EXPECT_EQ(defaultShortcut(UtilityShortcutAction::screenshotArea).modifiers, 6400u);
}

TEST(UtilityShortcutStoredForm, RoundTripsAndRequiresAllFourKeys) {
    const UtilityShortcut shortcut = defaultShortcut(UtilityShortcutAction::screenshotWindow);
    const Json stored = shortcut;
    EXPECT_EQ(stored, Json::parse(R"({"keyCode":22,"key":"6","modifiers":6400,"enabled":true})"));
    EXPECT_EQ(stored.get<UtilityShortcut>(), shortcut);
    for (const char* key : {"keyCode", "key", "modifiers", "enabled"}) {
        Json missing = stored;
        missing.erase(key);
        EXPECT_THROW(missing.get<UtilityShortcut>(), json::JsonError) << key;
    }
    EXPECT_THROW(Json::parse(R"({"keyCode":"22","key":"6","modifiers":6400,"enabled":true})").get<UtilityShortcut>(),
                 json::JsonError);
}

TEST(CaptureTargetStoredForm, KeepsTheRectAsOriginAndSizeAndLeavesAnAbsentWindowOut) {
    const CaptureTarget window{CaptureMode::window, 412, std::nullopt, QRectF(10.5, 20, 300, 200), 2};
    const Json stored = window;
    EXPECT_FALSE(stored.contains("windowID"));
    EXPECT_EQ(stored["rect"], Json::parse("[[10.5,20.0],[300.0,200.0]]"));
    EXPECT_EQ(stored["mode"], "window");
    EXPECT_EQ(stored.get<CaptureTarget>(), window);

    CaptureTarget withWindow = window;
    withWindow.windowID = 0x2a00007;
    EXPECT_EQ(Json(withWindow).get<CaptureTarget>(), withWindow);

    Json unknownMode = stored;
    unknownMode["mode"] = "screen";
    EXPECT_THROW(unknownMode.get<CaptureTarget>(), json::JsonError);
    Json shortRect = stored;
    shortRect["rect"] = Json::parse("[[1,2]]");
    EXPECT_THROW(shortRect.get<CaptureTarget>(), json::JsonError);
}

TEST(RecordingPhaseActivity, OnlyIdleAndFailedAreInactive) {
    for (const RecordingPhase phase : {RecordingPhase::preparing, RecordingPhase::recording, RecordingPhase::paused,
                                       RecordingPhase::stopping}) {
        EXPECT_TRUE(isActive(phase)) << rawValueOf(phase).toStdString();
    }
    EXPECT_FALSE(isActive(RecordingPhase::idle));
    EXPECT_FALSE(isActive(RecordingPhase::failed));
}

const char* const kStoredItem =
    R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"screenshot","createdAt":788918400.25,)"
    R"("url":"file:///home/ann/Pictures/Screenshot/Screenshot_2026-01-01.png","pixelWidth":2880,"pixelHeight":1800})";

TEST(UtilityCaptureItemStoredForm, OptionalFieldsAbsentStayAbsentWhenWrittenAgain) {
    const auto item = Json::parse(kStoredItem).get<UtilityCaptureItem>();
    EXPECT_FALSE(item.duration);
    EXPECT_FALSE(item.fileRevision);
    EXPECT_EQ(item.url.toLocalFile(), QStringLiteral("/home/ann/Pictures/Screenshot/Screenshot_2026-01-01.png"));
    EXPECT_EQ(item.createdAt, QDateTime::fromString(QStringLiteral("2026-01-01T00:00:00.250Z"), Qt::ISODateWithMs));
    const Json written = item;
    EXPECT_EQ(written, Json::parse(kStoredItem));
    EXPECT_EQ(written.get<UtilityCaptureItem>(), item);

    Json withNulls = Json::parse(kStoredItem);
    withNulls["duration"] = nullptr;
    withNulls["fileRevision"] = nullptr;
    EXPECT_EQ(withNulls.get<UtilityCaptureItem>(), item);
}

TEST(UtilityCaptureItemStoredForm, RefusesDamagedRecords) {
    struct Case {
        const char* key;
        Json value;  // null: the key is removed
    };
    const Case cases[] = {
        {"pixelWidth", nullptr}, {"id", nullptr},         {"kind", "video"},        {"kind", nullptr},
        {"url", "not a url"},    {"url", ""},             {"pixelHeight", "1800"},  {"createdAt", "2026"},
        {"id", "not-a-uuid"},    {"pixelWidth", 2880.5},  {"duration", "long"},
    };
    for (const auto& c : cases) {
        Json damaged = Json::parse(kStoredItem);
        if (c.value.is_null()) {
            damaged.erase(c.key);
        } else {
            damaged[c.key] = c.value;
        }
        EXPECT_THROW(damaged.get<UtilityCaptureItem>(), json::JsonError) << c.key << " " << c.value.dump();
    }
}

TEST(UtilityCaptureItemStoredForm, WritesTheIdUpperCaseAndTheOptionalFieldsWhenSet) {
    UtilityCaptureItem item = Json::parse(kStoredItem).get<UtilityCaptureItem>();
    item.id = QUuid::fromString(QStringLiteral("{a1b2c3d4-0000-4000-8000-00000000abcd}"));
    item.kind = UtilityMediaKind::recording;
    item.duration = 12.5;
    item.fileRevision = QStringLiteral("stat:1:2:3:4:5:6:7");
    const Json written = item;
    EXPECT_EQ(written["id"], "A1B2C3D4-0000-4000-8000-00000000ABCD");
    EXPECT_EQ(written["kind"], "recording");
    EXPECT_EQ(written["duration"], 12.5);
    EXPECT_EQ(written["fileRevision"], "stat:1:2:3:4:5:6:7");
    EXPECT_EQ(written.get<UtilityCaptureItem>(), item);
}

}  // namespace
}  // namespace brimvale
