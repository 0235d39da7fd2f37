/*
 * Turns the app ids reported for a window into one identifier by lookup in a hash. The constructor
 * copies the built-in table and lays the overrides over it; fromSettings() builds those overrides
 * from text entries. Lookups and override keys are both lower-cased, so letter case in an id makes
 * no difference.
 */
#include "sharing/assistant/assistant_app_ids.h"

#include "core/user_defaults.h"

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
        // insert() replaces a built-in entry with the same key. The key is lower-cased to match
        // what identifierFor() looks up; the value keeps its case.
        table_.insert(it.key().toLower(), it.value());
    }
}

AssistantAppIds AssistantAppIds::fromSettings(const UserDefaults& defaults) {
    QHash<QString, QString> overrides;
    for (const QString& entry : defaults.stringListValue(QStringLiteral("assistantApps.appIds"))) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // Skips an entry without "=" (-1) or starting with one (0). "a=b=c" splits at the first,
        // giving "a" and "b=c".
        if (equals > 0) {
            overrides.insert(entry.left(equals).trimmed(), entry.mid(equals + 1).trimmed());
        }
    }
    return AssistantAppIds(std::move(overrides));
}

QString AssistantAppIds::identifierFor(const QStringList& appIds) const {
    for (const QString& id : appIds) {
        QString key = id.toLower();
        if (key.endsWith(QLatin1String(".desktop"))) {
            // Eight is the length of ".desktop": "claude.desktop" becomes "claude".
            key.chop(8);
        }
        if (const auto found = table_.constFind(key); found != table_.constEnd()) {
            return *found;
        }
    }
    return {};
}

}  // namespace brimvale
