#include "link/wire/remote_window.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "link/wire/remote_workspace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace brimvale {
namespace {

QString decodeWindowError(const QByteArray& text) {
    try {
        (void)json::read<RemoteWindow>(json::parse(text), {});
    } catch (const json::JsonError& error) {
        return error.message();
    }
    return QStringLiteral("(decoded)");
}

RemoteWorkspace workspace(std::optional<std::int32_t> processID, std::optional<std::uint32_t> windowID) {
    RemoteWorkspace result;
    result.id = QStringLiteral("W");
    result.processID = processID;
    result.configuration.windowID = windowID;
    return result;
}

TEST(RemoteWindow, TravelsAsAnObjectOfAllSevenFieldsInOrder) {
    const RemoteWindow window{4294967295u,
                              -2147483648,
                              QStringLiteral("Notes"),
                              QStringLiteral("Ünïcode “quotes”"),
                              QStringLiteral("com.example.notes"),
                              1440.5,
                              900};
    const nlohmann::ordered_json encoded = window;
    EXPECT_EQ(
        json::dump(encoded),
        QByteArray(R"({"id":4294967295,"processID":-2147483648,"appName":"Notes","title":"Ünïcode “quotes”",)"
                   R"("bundleID":"com.example.notes","width":1440.5,"height":900.0})"));
    EXPECT_EQ(json::read<RemoteWindow>(json::parse(json::dump(encoded)), {}), window);

    const RemoteWindow decoded = json::read<RemoteWindow>(
        json::parse(R"({"height":600,"width":800.25,"bundleID":"","title":"","appName":"Finder",)"
                    R"("processID":0,"id":0,"extra":null})"),
        {});
    EXPECT_EQ(decoded, (RemoteWindow{0, 0, QStringLiteral("Finder"), {}, {}, 800.25, 600}));
}

TEST(RemoteWindow, RefusesMissingFieldsAndNumbersOutsideTheirWidth) {
    const QByteArray valid = R"("appName":"A","title":"T","bundleID":"b","width":1,"height":1)";
    struct Case {
        QByteArray text;
        QString error;
    };
    const Case cases[] = {
        {R"({"id":1,"processID":2,"appName":"A","title":"T","width":1,"height":1})",
         R"(The member "bundleID" is missing.)"},
        {R"({"id":1,"processID":2,"appName":"A","title":"T","bundleID":null,"width":1,"height":1})",
         R"(The member "bundleID" must be a string.)"},
        {R"({"id":-1,"processID":2,)" + valid + "}",
         R"(The member "id" must be an integer from 0 to 4294967295.)"},
        {R"({"id":4294967296,"processID":2,)" + valid + "}",
         R"(The member "id" must be an integer from 0 to 4294967295.)"},
        {R"({"id":1,"processID":2147483648,)" + valid + "}",
         R"(The member "processID" must be an integer from -2147483648 to 2147483647.)"},
        {R"({"id":1,"processID":-2147483649,)" + valid + "}",
         R"(The member "processID" must be an integer from -2147483648 to 2147483647.)"},
        {R"({"id":1.0,"processID":2,)" + valid + "}", R"(The member "id" must be an integer.)"},
        {R"({"id":1,"processID":2,"appName":"A","title":"T","bundleID":"b","width":"1","height":1})",
         R"(The member "width" must be a number.)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeWindowError(c.text), c.error) << c.text.constData();
    }
}

TEST(RemoteWindow, IsInAWorkspaceOfItsProcessOrOpenedOnItsId) {
    const RemoteWindow window{42, 300, QStringLiteral("Mail"), QStringLiteral("Inbox"), QStringLiteral("m"),
                              1,  1};
    RemoteWindow orphan = window;
    orphan.processID = 0;
    RemoteWindow negative = window;
    negative.processID = -1;
    struct Case {
        RemoteWindow window;
        std::vector<RemoteWorkspace> workspaces;
        bool expected;
        const char* why;
    };
    const Case cases[] = {
        {window, {}, false, "no workspaces"},
        {window, {workspace(300, std::nullopt)}, true, "same process"},
        {window, {workspace(std::nullopt, 42)}, true, "opened on this window"},
        {window, {workspace(301, 41), workspace(std::nullopt, 42)}, true, "a later workspace matches"},
        {window, {workspace(301, 41)}, false, "another process and window"},
        {window, {workspace(std::nullopt, std::nullopt)}, false, "a workspace of nothing in particular"},
        {orphan, {workspace(0, std::nullopt)}, false, "process 0 never matches by process"},
        {orphan, {workspace(0, 42)}, true, "process 0 still matches by window"},
        {negative, {workspace(-1, std::nullopt)}, false, "nor does a negative process"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.window.isInWorkspace(c.workspaces), c.expected) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
