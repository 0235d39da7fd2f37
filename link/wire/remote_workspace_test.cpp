#include "link/wire/remote_workspace.h"

#include "core/json.h"
#include "core/json_reader.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

RemoteWorkspace workspace(const char* id, CaptureSelection selection, std::optional<QString> groupID = {}) {
    RemoteWorkspace result;
    result.id = QString::fromLatin1(id);
    result.name = result.id;
    result.configuration.selection = selection;
    result.groupID = std::move(groupID);
    return result;
}

TEST(RemoteWorkspace, WritesOptionalFieldsOnlyWhenPresent) {
    RemoteWorkspace bare = workspace("6F9619FF-8B86-D011-B42D-00C04FC964FF", CaptureSelection::window);
    bare.name = QStringLiteral("Mail");
    bare.size = {1440, 900};
    const nlohmann::ordered_json encoded = bare;
    EXPECT_EQ(
        json::dump(encoded),
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Mail","configuration":{"size":{"width":800,)"
        R"("height":640},"selection":"window","framesPerSecond":30,"quality":"balanced",)"
        R"("customBitRateMbps":4.0,"videoScale":"full","preferHEVC":true},"size":{"width":1440,"height":900}})");

    RemoteWorkspace full = bare;
    full.processID = -7;
    full.streamGeneration = 4294967295u;
    full.encoding = VideoEncoding{VideoCodec::h264, 1440, 900, 6000000};
    full.groupID = QStringLiteral("g");
    const nlohmann::ordered_json fullEncoded = full;
    EXPECT_TRUE(
        json::dump(fullEncoded)
            .endsWith(R"("size":{"width":1440,"height":900},"processID":-7,"streamGeneration":4294967295,)"
                      R"("encoding":{"codec":"h264","width":1440,"height":900,"targetBitRate":6000000},)"
                      R"("groupID":"g"})"));
    EXPECT_EQ(json::read<RemoteWorkspace>(json::parse(json::dump(fullEncoded)), {}), full);
    EXPECT_EQ(json::read<RemoteWorkspace>(json::parse(json::dump(encoded)), {}), bare);
}

TEST(RemoteWorkspace, DecodesMissingOrNullOptionalsAsAbsentAndFillsConfigurationDefaults) {
    const RemoteWorkspace decoded = json::read<RemoteWorkspace>(
        json::parse(R"({"id":"a","name":"b","size":{"width":1,"height":2},"groupID":null,"processID":null,)"
                    R"("configuration":{"size":{"width":2400,"height":1280},"selection":"appPanels",)"
                    R"("framesPerSecond":60}})"),
        {});
    EXPECT_EQ(decoded.groupID, std::nullopt);
    EXPECT_EQ(decoded.processID, std::nullopt);
    EXPECT_EQ(decoded.streamGeneration, std::nullopt);
    EXPECT_EQ(decoded.encoding, std::nullopt);
    EXPECT_EQ(decoded.configuration.quality, VideoQuality::balanced);
    EXPECT_TRUE(decoded.configuration.preferHEVC);
    EXPECT_EQ(decoded.size, (DesktopSize{1, 2}));
}

TEST(RemoteWorkspace, RefusesBrokenNestedRecordsNamingTheirPath) {
    struct Case {
        QByteArray text;
        QString error;
    };
    const QByteArray head = R"("id":"a","name":"b","size":{"width":1,"height":2})";
    const QByteArray configuration =
        R"("configuration":{"size":{"width":800,"height":640},"selection":"window","framesPerSecond":30})";
    const Case cases[] = {
        {"{" + head + "}", R"(The member "configuration" is missing.)"},
        {"{" + head +
             R"(,"configuration":{"size":{"width":800,"height":640},"selection":"tab","framesPerSecond":30}})",
         R"(The member "configuration.selection" must be one of "desktop", "application", "window", "display" or "appPanels".)"},
        {"{" + head + "," + configuration +
             R"(,"encoding":{"codec":"vp9","width":2,"height":2,"targetBitRate":1}})",
         R"(The member "encoding.codec" must be "h264" or "hevc".)"},
        {"{" + head + "," + configuration + R"(,"streamGeneration":-1})",
         R"(The member "streamGeneration" must be an integer from 0 to 4294967295.)"},
        {"{" + head + "," + configuration + R"(,"processID":2147483648})",
         R"(The member "processID" must be an integer from -2147483648 to 2147483647.)"},
        {R"({"id":"a","name":"b",)" + configuration + "}", R"(The member "size" is missing.)"},
    };
    for (const Case& c : cases) {
        try {
            (void)json::read<RemoteWorkspace>(json::parse(c.text), {});
            ADD_FAILURE() << "decoded " << c.text.constData();
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.message(), c.error) << c.text.constData();
        }
    }
}

TEST(RemoteWorkspace, DisplayAndAppSplitWorkspacesStandAlone) {
    using enum CaptureSelection;
    const std::vector<RemoteWorkspace> none;
    const std::vector<RemoteWorkspace> oneWindow{workspace("1", window)};
    const std::vector<RemoteWorkspace> oneDisplay{workspace("1", display)};
    const std::vector<RemoteWorkspace> panels{workspace("1", appPanels, QStringLiteral("g"))};
    const std::vector<RemoteWorkspace> windowThenDisplay{workspace("1", window), workspace("2", display)};
    struct Case {
        const std::vector<RemoteWorkspace>& list;
        const char* name;
        std::array<bool, 5> allowed;  // desktop, application, window, display, appPanels
    };
    const Case cases[] = {
        {none, "no workspaces", {true, true, true, true, true}},
        {oneWindow, "a window workspace", {true, true, true, false, false}},
        {oneDisplay, "a display workspace", {false, false, false, false, false}},
        {panels, "an App Split group", {false, false, false, false, false}},
        {windowThenDisplay, "a display behind a window", {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < kAllCaptureSelections.size(); ++i) {
            EXPECT_EQ(canAddWorkspace(kAllCaptureSelections[i], c.list), c.allowed[i])
                << c.name << ", adding " << rawValue(kAllCaptureSelections[i]).toStdString();
        }
    }
}

TEST(RemoteWorkspace, PanelIndexCountsOnlyPanelsOfTheSameGroup) {
    using enum CaptureSelection;
    const QString g = QStringLiteral("g");
    const QString h = QStringLiteral("h");
    const std::vector<RemoteWorkspace> list{workspace("1", appPanels, g), workspace("2", appPanels, h),
                                            workspace("3", appPanels, g), workspace("4", window, g),
                                            workspace("5", appPanels, g), workspace("6", appPanels),
                                            workspace("7", appPanels)};
    struct Case {
        RemoteWorkspace workspace;
        std::optional<std::size_t> expected;
        const char* why;
    };
    const Case cases[] = {
        {list[0], 0, "first of group g"},
        {list[1], 0, "alone in group h"},
        {list[2], 1, "second of group g"},
        {list[3], std::nullopt, "not a panel workspace"},
        {list[4], 2, "a window workspace of the group does not count"},
        {list[5], 0, "absent groups belong together"},
        {list[6], 1, "second without a group"},
        {workspace("9", appPanels, g), std::nullopt, "not in the list"},
        {workspace("1", appPanels, h), std::nullopt, "its id is in the list, but under another group"},
        {workspace("1", appPanels), std::nullopt, "an absent group is not group g"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(appSplitPanelIndex(c.workspace, list), c.expected) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
