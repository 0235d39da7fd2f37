/*
 * Checks the workspace payload in both directions: the exact bytes written, the fields read back,
 * and the sentence for each refused input. Two small helpers go through real JSON text, so parser
 * and writer are covered along with the conversions. The last test fixes the list of message types
 * that belong to the shown stream.
 */
#include "link/wire/workspace_wire.h"

#include "core/json.h"
#include "core/json_reader.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Throws json::JsonError for bad text or bad fields; the refusal test relies on that.
WorkspaceWire decodeWorkspace(const QByteArray& text) {
    return json::read<WorkspaceWire>(json::parse(text), {});
}

// Uses ordered_json so the result can be compared byte for byte; nlohmann::json would sort the
// keys.
QByteArray encode(const WorkspaceWire& wire) {
    const nlohmann::ordered_json value = wire;
    return json::dump(value);
}

TEST(WorkspaceWire, AnOperationAloneComesBackAsItsOneKey) {
    const WorkspaceWire dialogs = decodeWorkspace(R"({"op":"dialogs"})");
    EXPECT_EQ(dialogs, WorkspaceWire{QStringLiteral("dialogs")});
    EXPECT_EQ(encode(dialogs), R"({"op":"dialogs"})");

    // All eight optional keys given as null must equal a message that never had them.
    const WorkspaceWire nulls =
        decodeWorkspace(R"({"op":"dialogs","requestID":null,"id":null,"configuration":null,)"
               R"("workspaces":null,"activeID":null,"generation":null,"encoding":null,"text":null})");
    EXPECT_EQ(nulls, dialogs);
}

TEST(WorkspaceWire, WritesEveryPresentFieldInOrderAndReadsItBack) {
    WorkspaceWire state{QStringLiteral("state")};
    state.requestID = QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    state.id = QStringLiteral("w");
    // Only the selection is set. The size of 800 by 640, the 30 frames and the other values
    // expected below are the defaults of SessionConfiguration.
    SessionConfiguration configuration;
    configuration.selection = CaptureSelection::desktop;
    state.configuration = configuration;
    RemoteWorkspace workspace;
    workspace.id = QStringLiteral("w");
    workspace.name = QStringLiteral("Desktop");
    workspace.configuration = configuration;
    workspace.size = {1920, 1080};
    state.workspaces = std::vector<RemoteWorkspace>{workspace};
    state.activeID = QStringLiteral("w");
    state.generation = 3;
    state.encoding = VideoEncoding{VideoCodec::hevc, 1920, 1080, 10000000};
    state.text = QStringLiteral("Ready.");

    // This text occurs twice in the result, once for the message's own configuration and once
    // inside the listed workspace, as both hold the same value.
    const QByteArray configurationText =
        R"({"size":{"width":800,"height":640},"selection":"desktop","framesPerSecond":30,"quality":"balanced",)"
        R"("customBitRateMbps":4.0,"videoScale":"full","preferHEVC":true})";
    // A whole-text comparison, so a changed key order or number format fails here even though the
    // message would still read back equal.
    EXPECT_EQ(encode(state),
              R"({"op":"state","requestID":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","id":"w",)"
              R"("configuration":)" +
                  configurationText + R"(,"workspaces":[{"id":"w","name":"Desktop","configuration":)" +
                  configurationText +
                  R"(,"size":{"width":1920,"height":1080}}],"activeID":"w","generation":3,)"
                  R"("encoding":{"codec":"hevc","width":1920,"height":1080,"targetBitRate":10000000},)"
                  R"("text":"Ready."})");
    EXPECT_EQ(decodeWorkspace(encode(state)), state);

    // An empty list is a list, not an absent one.
    WorkspaceWire empty{QStringLiteral("state")};
    empty.workspaces = std::vector<RemoteWorkspace>{};
    EXPECT_EQ(encode(empty), R"({"op":"state","workspaces":[]})");
    EXPECT_EQ(decodeWorkspace(encode(empty)), empty);
}

TEST(WorkspaceWire, AcceptsUnknownOperationsButNotBrokenFields) {
    // A newer peer may send an operation or a key that is not known here: the operation is kept as
    // it came, and the extra key is skipped.
    EXPECT_EQ(decodeWorkspace(R"({"op":"teleport","future":1})").op, QStringLiteral("teleport"));

    struct Case {
        QByteArray text;
        QString error;
    };
    // A null `op` counts as a wrong type, not as missing, unlike the optional fields, where null
    // means absent. Errors inside a list or a nested object carry the full path, as in
    // workspaces[0].configuration.
    const Case cases[] = {
        {R"({"id":"w"})", R"(The member "op" is missing.)"},
        {R"({"op":null})", R"(The member "op" must be a string.)"},
        {R"({"op":"ready","generation":4294967296})",
         R"(The member "generation" must be an integer from 0 to 4294967295.)"},
        {R"({"op":"state","workspaces":[{"id":"a","name":"b","size":{"width":1,"height":2}}]})",
         R"(The member "workspaces[0].configuration" is missing.)"},
        {R"({"op":"state","workspaces":{}})", R"(The member "workspaces" must be an array.)"},
        {R"({"op":"create","configuration":{"size":{"width":1,"height":2},"selection":"desktop"}})",
         R"(The member "configuration.framesPerSecond" is missing.)"},
    };
    for (const Case& c : cases) {
        // A row that decodes is recorded as a failure and the loop goes on, so one run shows every
        // row that went wrong.
        try {
            (void)decodeWorkspace(c.text);
            ADD_FAILURE() << "decoded " << c.text.constData();
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.message(), c.error) << c.text.constData();
        }
    }
}

TEST(WorkspaceWire, TargetsExactlyTheTwelveStreamMessageTypes) {
    // The extra parentheses keep the preprocessor from splitting the braced list into separate
    // macro arguments at its commas. Order is compared too.
    EXPECT_EQ(workspaceTargetedMessageTypes(),
              (QStringList{"pointer", "mouse", "scroll", "text", "key", "keyboard", "windowsKeyboard",
                           "releaseInput", "focusedText", "appActions", "screenshot", "keyframe"}));
    for (const char* type : {"pointer", "keyframe", "windowsKeyboard"}) {
        EXPECT_TRUE(isWorkspaceTargetedMessageType(QString::fromLatin1(type))) << type;
    }
    // Covers a capital letter, message types that are not aimed at a stream, an empty string and a
    // trailing space, which is not trimmed.
    for (const char* type : {"Pointer", "workspace", "hello", "clipboard", "", "key "}) {
        EXPECT_FALSE(isWorkspaceTargetedMessageType(QString::fromLatin1(type))) << type;
    }
}

}  // namespace
}  // namespace brimvale
