/*
 * Checks the records that mirror an assistant app's buttons and the messages that carry them, from
 * the ids that buttons share, through encoding and strict decoding, to the rules a snapshot must
 * pass. The acceptance cases start from the valid message snapshotOf builds and spoil the action
 * list or the revision.
 */
#include "link/wire/app_actions_wire.h"

#include "core/json_error.h"
#include "link/wire/tolm_message.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;

// Upper case without braces is one canonical form; the acceptance test lowers it to cover the
// other letter case.
QString uuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The default revision is made anew on each call and is valid, so a refused snapshot is refused
// for what the test itself passed or changed.
AppActionsWire snapshotOf(std::vector<RemoteAppAction> actions, QString revision = uuid()) {
    AppActionsWire wire;
    wire.op = QStringLiteral("snapshot");
    wire.id = uuid();
    wire.revision = std::move(revision);
    wire.actions = std::move(actions);
    return wire;
}

TEST(RemoteAppAction, StartAndStopShareOneIdAndOtherOperationsUseTheirName) {
    EXPECT_EQ((RemoteAppAction{Operation::stopDictation, true, {}}).id(), QStringLiteral("dictation"));
    EXPECT_EQ((RemoteAppAction{Operation::startDictation, true, {}}).id(), QStringLiteral("dictation"));
    EXPECT_EQ((RemoteAppAction{Operation::endVoiceChat, true, {}}).id(), QStringLiteral("voiceChat"));
    EXPECT_EQ((RemoteAppAction{Operation::allowAlwaysApp, true, {}}).id(), QStringLiteral("allowAlwaysApp"));
    EXPECT_EQ(RemoteAppAction::allOperations().size(), 15U);
    EXPECT_FALSE(RemoteAppAction::isApproval(Operation::endVoiceChat));
    EXPECT_TRUE(RemoteAppAction::isApproval(Operation::allowOnce));
    EXPECT_TRUE(RemoteAppAction::startsMicrophone(Operation::startVoiceChat));
    EXPECT_FALSE(RemoteAppAction::startsMicrophone(Operation::stopDictation));
}

TEST(RemoteAppAction, WithoutAContextItEncodesToExactlyTwoKeys) {
    // nlohmann::json keeps its keys sorted, so "enabled" comes before "operation" here whatever
    // order the encoder writes them in.
    const nlohmann::json value = RemoteAppAction{Operation::allowOnce, false, {}};
    EXPECT_EQ(value.dump(), R"({"enabled":false,"operation":"allowOnce"})");
    const nlohmann::json withContext = RemoteAppAction{Operation::allow, true, QStringLiteral("c1")};
    EXPECT_EQ(withContext.size(), 3U);
}

TEST(AppActionsWire, AnUnknownOperationFailsTheWholeRecordAndTheMessage) {
    // The first action is valid, so the throw shows that a bad entry is not just dropped from the
    // list.
    const auto raw = R"({"type":"appActions","appActions":{"op":"snapshot","id":"x","actions":[{"operation":"allowOnce","enabled":true},{"operation":"deleteEverything","enabled":true}]}})";
    EXPECT_THROW(TolmMessage::decoded(raw), json::JsonError);
    // An absent "enabled" is refused, not read as the member's default of false.
    const auto missingEnabled = R"({"op":"snapshot","id":"x","actions":[{"operation":"allowOnce"}]})";
    EXPECT_THROW(nlohmann::json::parse(missingEnabled).get<AppActionsWire>(), json::JsonError);
}

TEST(AppActionsWire, RoundTripsThroughTheEnvelope) {
    AppActionsWire wire = snapshotOf({{Operation::startDictation, true, {}}, {Operation::allowOnce, true, QStringLiteral("ctx")}});
    wire.includeApprovals = true;
    TolmMessage message(QStringLiteral("appActions"));
    message.appActions = wire;
    EXPECT_EQ(*TolmMessage::decoded(message.encoded()).appActions, wire);
}

TEST(AppActionsWire, SnapshotAcceptance) {
    std::vector<RemoteAppAction> thirteen;
    thirteen.push_back({Operation::startDictation, true, {}});
    thirteen.push_back({Operation::startVoiceChat, true, {}});
    // Relies on the approval cases being contiguous in the enum: values 4 to 14 give 11 ids, which
    // with the two voice starts make 13.
    for (int i = static_cast<int>(Operation::allowOnce); i <= static_cast<int>(Operation::approvalOptions); ++i) {
        thirteen.push_back({static_cast<Operation>(i), true, QStringLiteral("c")});
    }
    ASSERT_EQ(thirteen.size(), 13U);
    EXPECT_TRUE(snapshotOf(thirteen).isAcceptableSnapshot());

    // A fourteenth action has to repeat an id. Its different enabled flag and context do not make
    // it a separate button, so this list breaks both the count and the uniqueness rule.
    auto fourteen = thirteen;
    fourteen.push_back({Operation::allowOnce, false, QStringLiteral("other")});
    EXPECT_FALSE(snapshotOf(fourteen).isAcceptableSnapshot()) << "fourteen actions";

    EXPECT_FALSE(snapshotOf({{Operation::startDictation, true, {}}, {Operation::stopDictation, true, {}}}).isAcceptableSnapshot())
        << "start and stop dictation share an id";
    // The next line shows that an empty action list is accepted, so the revision alone decides
    // here.
    EXPECT_FALSE(snapshotOf({}, QStringLiteral("not-a-uuid")).isAcceptableSnapshot());
    EXPECT_TRUE(snapshotOf({}, uuid().toLower()).isAcceptableSnapshot());
    AppActionsWire noActions = snapshotOf({});
    // Absent differs from empty: a list with no actions passes, a missing list does not.
    noActions.actions.reset();
    EXPECT_FALSE(noActions.isAcceptableSnapshot());
}

TEST(AppActionsWire, UuidText) {
    EXPECT_TRUE(isCanonicalUuidText(QStringLiteral("123E4567-E89B-12D3-A456-426614174000")));
    EXPECT_TRUE(isCanonicalUuidText(QStringLiteral("123e4567-e89b-12d3-a456-426614174000")));
    EXPECT_FALSE(isCanonicalUuidText(QStringLiteral("{123e4567-e89b-12d3-a456-426614174000}")));
    EXPECT_FALSE(isCanonicalUuidText(QStringLiteral("123e4567e89b12d3a456426614174000")));
    EXPECT_FALSE(isCanonicalUuidText(QStringLiteral("abc")));
    // Length and hyphens are right and only the last character is not a hex digit.
    EXPECT_FALSE(isCanonicalUuidText(QStringLiteral("123e4567-e89b-12d3-a456-42661417400g")));
}

}  // namespace
}  // namespace brimvale
