#include "sharing/assistant/assistant_app_ids.h"

#include <QStringList>

namespace brimvale {

const QHash<QString, QString>& AssistantAppIds::defaults() {
    static const QHash<QString, QString> table = {
        {QStringLiteral("chatgpt"), QStringLiteral("com.openai.chat")},
        {QStringLiteral("com.openai.chat"), QStringLiteral("com.openai.chat")},
        {QStringLiteral("codex"), QStringLiteral("com.openai.codex")},
        {QStringLiteral("com.openai.codex"), QStringLiteral("com.openai.codex")},
        {QStringLiteral("claude"), QStringLiteral("com.anthropic.claudefordesktop")},
        {QStringLiteral("claude-desktop"), QStringLiteral("com.anthropic.claudefordesktop")},
        {QStringLiteral("com.anthropic.claude"), QStringLiteral("com.anthropic.claudefordesktop")},
        {QStringLiteral("antigravity"), QStringLiteral("com.google.antigravity")},
        {QStringLiteral("com.google.antigravity"), QStringLiteral("com.google.antigravity")},
    };
    return table;
}

AssistantAppIds::AssistantAppIds(QHash<QString, QString> overrides) : table_(defaults()) {
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        table_.insert(it.key().toLower(), it.value());
    }
}

QString AssistantAppIds::identifierFor(const QStringList& appIds) const {
    for (const QString& id : appIds) {
        QString key = id.toLower();
        if (key.endsWith(QLatin1String(".desktop"))) {
            key.chop(8);
        }
        if (const auto found = table_.constFind(key); found != table_.constEnd()) {
            return *found;
        }
    }
    return {};
}

}  // namespace brimvale
