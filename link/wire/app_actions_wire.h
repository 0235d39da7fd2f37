#pragma once

#include "link/wire/raw_value_table.h"

#include <QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// One remote button mirroring a control of an assistant app on the host: what pressing it does,
// whether the control can be pressed now, and the approval prompt it belongs to.
struct RemoteAppAction {
    // Case order matters: the four voice operations come first, then the approval choices; the
    // host lists its buttons in this order.
    enum class Operation {
        startDictation,
        stopDictation,
        startVoiceChat,
        endVoiceChat,
        allowOnce,
        allow,
        allowConversation,
        allowAlways,
        allowAllEdits,
        allowSimilarCommands,
        allowForSite,
        allowAllSites,
        allowAlwaysApp,
        allowLowRiskTools,
        approvalOptions,
    };

    Operation operation = Operation::startDictation;
    bool enabled = false;
    // Opaque to the controller; only takes part in equality.
    std::optional<QString> contextID;

    // Not on the wire: a start button and its stop button share one id, so a button keeps its
    // identity when the host flips it.
    QString id() const;

    static bool isApproval(Operation operation);
    static bool startsMicrophone(Operation operation);
    static bool stopsMicrophone(Operation operation);
    static bool isVoice(Operation operation) { return !isApproval(operation); }
    // The English button title and the symbol name a button shows.
    static QString title(Operation operation);
    static QString symbol(Operation operation);
    static QString rawValue(Operation operation);
    static std::optional<Operation> operationNamed(const QString& raw);
    // Every operation in case order.
    static const std::vector<Operation>& allOperations();

    friend bool operator==(const RemoteAppAction&, const RemoteAppAction&) = default;
};

inline constexpr RawValueTable<RemoteAppAction::Operation, 15> kRemoteAppOperationRawValues{{
    {RemoteAppAction::Operation::startDictation, "startDictation"},
    {RemoteAppAction::Operation::stopDictation, "stopDictation"},
    {RemoteAppAction::Operation::startVoiceChat, "startVoiceChat"},
    {RemoteAppAction::Operation::endVoiceChat, "endVoiceChat"},
    {RemoteAppAction::Operation::allowOnce, "allowOnce"},
    {RemoteAppAction::Operation::allow, "allow"},
    {RemoteAppAction::Operation::allowConversation, "allowConversation"},
    {RemoteAppAction::Operation::allowAlways, "allowAlways"},
    {RemoteAppAction::Operation::allowAllEdits, "allowAllEdits"},
    {RemoteAppAction::Operation::allowSimilarCommands, "allowSimilarCommands"},
    {RemoteAppAction::Operation::allowForSite, "allowForSite"},
    {RemoteAppAction::Operation::allowAllSites, "allowAllSites"},
    {RemoteAppAction::Operation::allowAlwaysApp, "allowAlwaysApp"},
    {RemoteAppAction::Operation::allowLowRiskTools, "allowLowRiskTools"},
    {RemoteAppAction::Operation::approvalOptions, "approvalOptions"},
}};

// "operation" and "enabled" written and required; "contextID" only when present. An operation
// outside the table fails the whole record.
void to_json(nlohmann::json& value, const RemoteAppAction& action);
void to_json(nlohmann::ordered_json& value, const RemoteAppAction& action);
void from_json(const nlohmann::json& value, RemoteAppAction& action);

// The payload of "appActions" messages: the controller sends "list" and "invoke", the host
// answers "snapshot" and "result".
struct AppActionsWire {
    QString op;
    QString id;
    std::optional<QString> revision;
    std::optional<std::vector<RemoteAppAction>> actions;
    std::optional<QString> actionID;
    std::optional<QString> status;
    std::optional<bool> includeApprovals;

    // The most actions a snapshot may hold: action ids are unique, and there are 13 of them.
    static constexpr std::size_t kMaxActions = 13;

    // A snapshot a controller may accept: a UUID revision, actions present, at most 13 of them,
    // no two sharing an id.
    bool isAcceptableSnapshot() const;

    friend bool operator==(const AppActionsWire&, const AppActionsWire&) = default;
};

void to_json(nlohmann::json& value, const AppActionsWire& wire);
void to_json(nlohmann::ordered_json& value, const AppActionsWire& wire);
void from_json(const nlohmann::json& value, AppActionsWire& wire);

// Whether `text` is a UUID in its canonical 8-4-4-4-12 form (either letter case).
bool isCanonicalUuidText(const QString& text);

}  // namespace brimvale
