#include "link/wire/app_actions_wire.h"

#include "core/json_reader.h"

#include <QSet>
#include <QUuid>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;

template <typename Json>
Json encodeAction(const RemoteAppAction& action) {
    Json value = Json::object();
    value["operation"] = std::string(raw_values::rawValueIn(kRemoteAppOperationRawValues, action.operation));
    value["enabled"] = action.enabled;
    if (action.contextID) {
        value["contextID"] = *action.contextID;
    }
    return value;
}

template <typename Json>
Json encodeWire(const AppActionsWire& wire) {
    Json value = Json::object();
    value["op"] = wire.op;
    value["id"] = wire.id;
    if (wire.revision) {
        value["revision"] = *wire.revision;
    }
    if (wire.actions) {
        Json list = Json::array();
        for (const RemoteAppAction& action : *wire.actions) {
            list.push_back(encodeAction<Json>(action));
        }
        value["actions"] = std::move(list);
    }
    if (wire.actionID) {
        value["actionID"] = *wire.actionID;
    }
    if (wire.status) {
        value["status"] = *wire.status;
    }
    if (wire.includeApprovals) {
        value["includeApprovals"] = *wire.includeApprovals;
    }
    return value;
}

}  // namespace

QString RemoteAppAction::id() const {
    switch (operation) {
    case Operation::startDictation:
    case Operation::stopDictation:
        return QStringLiteral("dictation");
    case Operation::startVoiceChat:
    case Operation::endVoiceChat:
        return QStringLiteral("voiceChat");
    default:
        return rawValue(operation);
    }
}

bool RemoteAppAction::isApproval(Operation operation) {
    return static_cast<int>(operation) >= static_cast<int>(Operation::allowOnce);
}

bool RemoteAppAction::startsMicrophone(Operation operation) {
    return operation == Operation::startDictation || operation == Operation::startVoiceChat;
}

bool RemoteAppAction::stopsMicrophone(Operation operation) {
    return operation == Operation::stopDictation || operation == Operation::endVoiceChat;
}

QString RemoteAppAction::title(Operation operation) {
    switch (operation) {
    case Operation::startDictation: return QStringLiteral("Start dictation");
    case Operation::stopDictation: return QStringLiteral("Stop dictation");
    case Operation::startVoiceChat: return QStringLiteral("Start voice chat");
    case Operation::endVoiceChat: return QStringLiteral("End voice chat");
    case Operation::allowOnce: return QStringLiteral("Allow once");
    case Operation::allow: return QStringLiteral("Allow");
    case Operation::allowConversation: return QStringLiteral("Allow for this conversation");
    case Operation::allowAlways: return QStringLiteral("Always allow");
    case Operation::allowAllEdits: return QStringLiteral("Allow all edits in this conversation");
    case Operation::allowSimilarCommands: return QStringLiteral("Allow similar commands in this conversation");
    case Operation::allowForSite: return QStringLiteral("Allow for this site");
    case Operation::allowAllSites: return QStringLiteral("Allow all relevant sites");
    case Operation::allowAlwaysApp: return QStringLiteral("Always allow this app");
    case Operation::allowLowRiskTools: return QStringLiteral("Allow low-risk tools");
    case Operation::approvalOptions: return QStringLiteral("Show approval options");
    }
    return {};
}

QString RemoteAppAction::symbol(Operation operation) {
    switch (operation) {
    case Operation::startDictation: return QStringLiteral("mic.fill");
    case Operation::stopDictation: return QStringLiteral("stop.fill");
    case Operation::startVoiceChat: return QStringLiteral("waveform");
    case Operation::endVoiceChat: return QStringLiteral("xmark");
    case Operation::allowOnce:
    case Operation::allow:
    case Operation::allowLowRiskTools: return QStringLiteral("checkmark.shield");
    case Operation::allowConversation: return QStringLiteral("bubble.left.and.bubble.right");
    case Operation::allowAlways:
    case Operation::allowAlwaysApp: return QStringLiteral("infinity");
    case Operation::allowAllEdits: return QStringLiteral("doc.badge.checkmark");
    case Operation::allowSimilarCommands: return QStringLiteral("terminal");
    case Operation::allowForSite:
    case Operation::allowAllSites: return QStringLiteral("globe");
    case Operation::approvalOptions: return QStringLiteral("chevron.down");
    }
    return {};
}

QString RemoteAppAction::rawValue(Operation operation) {
    const std::string_view raw = raw_values::rawValueIn(kRemoteAppOperationRawValues, operation);
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

std::optional<Operation> RemoteAppAction::operationNamed(const QString& raw) {
    return raw_values::caseIn(kRemoteAppOperationRawValues, raw.toStdString());
}

const std::vector<Operation>& RemoteAppAction::allOperations() {
    static const std::vector<Operation> all = [] {
        std::vector<Operation> list;
        for (const auto& [operation, raw] : kRemoteAppOperationRawValues) {
            list.push_back(operation);
        }
        return list;
    }();
    return all;
}

void to_json(nlohmann::json& value, const RemoteAppAction& action) {
    value = encodeAction<nlohmann::json>(action);
}

void to_json(nlohmann::ordered_json& value, const RemoteAppAction& action) {
    value = encodeAction<nlohmann::ordered_json>(action);
}

void from_json(const nlohmann::json& value, RemoteAppAction& action) {
    json::requireObject(value, {});
    action.operation = raw_values::readCase(kRemoteAppOperationRawValues, json::requiredMember(value, "operation"));
    action.enabled = json::required<bool>(value, "enabled");
    action.contextID = json::optional<QString>(value, "contextID");
}

bool AppActionsWire::isAcceptableSnapshot() const {
    if (!revision || !isCanonicalUuidText(*revision) || !actions || actions->size() > kMaxActions) {
        return false;
    }
    QSet<QString> ids;
    for (const RemoteAppAction& action : *actions) {
        const QString id = action.id();
        if (ids.contains(id)) {
            return false;
        }
        ids.insert(id);
    }
    return true;
}

void to_json(nlohmann::json& value, const AppActionsWire& wire) {
    value = encodeWire<nlohmann::json>(wire);
}

void to_json(nlohmann::ordered_json& value, const AppActionsWire& wire) {
    value = encodeWire<nlohmann::ordered_json>(wire);
}

void from_json(const nlohmann::json& value, AppActionsWire& wire) {
    wire.op = json::required<QString>(value, "op");
    wire.id = json::required<QString>(value, "id");
    wire.revision = json::optional<QString>(value, "revision");
    wire.actions = json::optional<std::vector<RemoteAppAction>>(value, "actions");
    wire.actionID = json::optional<QString>(value, "actionID");
    wire.status = json::optional<QString>(value, "status");
    wire.includeApprovals = json::optional<bool>(value, "includeApprovals");
}

bool isCanonicalUuidText(const QString& text) {
    if (text.size() != 36) {
        return false;
    }
    return !QUuid::fromString(text).isNull() || text == QStringLiteral("00000000-0000-0000-0000-000000000000");
}

}  // namespace brimvale
